// The rules that judge the figures of a question against each other (a
// figure's own range is its row's in the table of figures). The screens that
// run them over a question are in given_screens.cpp.

#include "stability/given_rules.h"

#include "stability/errors.h"
#include "stability/given_screens.h"
#include "stability/numfmt.h"

#include <cmath>

namespace stability::given {
namespace {

bool ends_with(std::string_view text, std::string_view part)
{
    // The length is compared first because the subtraction is unsigned: with a longer `part` it
    // would wrap round and substr() would throw.
    return text.size() >= part.size() && text.substr(text.size() - part.size()) == part;
}

// Matches anywhere inside the text, so a stem is enough: "consum" is found in both "consumed_t"
// and "fuel_consumption". Callers lower-case the text beforehand, as the comparison heeds case.
bool holds_any(std::string_view text, std::initializer_list<std::string_view> parts)
{
    for (std::string_view part : parts) {
        if (contains(text, part)) {
            return true;
        }
    }
    return false;
}

// Needs the whole name to be equal, where holds_any() takes a part of it: "cargo" does not match
// "cargo_t" here.
bool is_one_of(std::string_view name, std::initializer_list<std::string_view> names)
{
    for (std::string_view candidate : names) {
        if (name == candidate) {
            return true;
        }
    }
    return false;
}

// A plain function pointer is enough because the rules capture nothing. A rule reports by throwing
// ValueError, and returning means the question passed it.
struct QuestionRule {
    void (*check)(const Json& given);
};

/// The first of `names` in `given` that holds a number, with its name.
std::optional<std::pair<std::string, double>> named_figure(const Json& given, std::span<const std::string_view> names)
{
    for (std::string_view name : names) {
        if (auto figure = number(value_of(given, name))) {
            return std::make_pair(std::string(name), *figure);
        }
    }
    return std::nullopt;
}

// Declared ahead because the table of rules below calls them, while their bodies follow it.
void check_removals(const Json& given);
void check_curve_angles(const Json& given);
void check_barge_holds(const Json& given);

// Rules run in this order and the first to throw ends the check, so the order decides which
// message a question with several faults gets.
const QuestionRule QUESTION_RULES[] = {
    // KB above KM: BM = KM - KB would be negative.
    {[](const Json& g) {
        static constexpr std::string_view KB[] = {"kb_m", "kb_initial_m"};
        // Row i belongs to KB[i], so an initial KB is judged against the initial KM and not
        // against a later one. The second row repeats its name only to fill the fixed width of
        // two.
        static constexpr std::string_view KM[][2] = {{"km_m", "kmt_m"}, {"km_initial_m", "km_initial_m"}};
        for (std::size_t i = 0; i < 2; ++i) {
            const std::string_view kb_names[] = {KB[i]};
            const std::string_view km_names[] = {KM[i][0], KM[i][1]};
            const auto kb = named_figure(g, kb_names);
            const auto km = named_figure(g, km_names);
            // Both figures must be stated for the rule to speak, and equal ones pass: KB 4.0 with
            // KM 4.0 is let through, 4.1 with 4.0 is refused.
            if (kb && km && kb->second > km->second) {
                throw ValueError(kb->first + " = " + sentence_figure(kb->second) + " m lies above " + km->first +
                                 " = " + sentence_figure(km->second) +
                                 " m: the centre of buoyancy is always below the metacentre, so KB cannot exceed KM");
            }
        }
    }},
    // Weights consumed and discharged cannot come to all she weighs: what
    // leaves the ship is less than what she was and what was loaded.
    {[](const Json& g) { check_removals(g); }},
    // A curve's ordinates stand at angles of heel from upright to 90 degrees.
    {[](const Json& g) { check_curve_angles(g); }},
    // Cargo for a hold the barge does not have.
    {[](const Json& g) { check_barge_holds(g); }},
};

// What leaves the ship (the weights of lists of consumption or discharge,
// a discharge stated as a negative weight, a stated consumption) against her
// initial displacement and what is loaded; refused when it is all of her.
void check_removals(const Json& given)
{
    // In order of preference: named_figure() takes the first that holds a number, so
    // displacement_t counts only when no initial displacement is stated.
    static constexpr std::string_view INITIAL[] = {"initial_displacement_t", "displacement_t",
                                                   "displacement_departure_t"};
    const auto initial = named_figure(given, INITIAL);
    // With no displacement stated there is nothing to compare the removals with, so the question
    // passes.
    if (!initial) {
        return;
    }
    double removed = 0.0;
    double loaded = 0.0;
    for (const auto& [key, value] : given.items()) {
        const std::string name = lower(key);
        const bool removal = holds_any(name, {"consum", "discharg"});
        // A single figure counts as a removal when its name holds one of the stems and ends in
        // "_t"; the ending keeps out figures in other units, such as a consumption per day. The
        // size alone is added, so 200 and -200 remove the same.
        if (auto figure = number(value); figure && removal && ends_with(name, "_t")) {
            removed += std::fabs(*figure);
        }
        if (!value.is_array()) {
            continue;
        }
        // Loading goes by exact list names. Positive weights in a list of any other name, unless
        // it is a removal list, add to neither sum.
        const bool loading = is_one_of(name, {"weights", "loaded", "cargo", "cargo_operations", "to_be_fitted"});
        for (const Json& item : value) {
            // An item that is not a mapping, or has no numeric w_t, gives nothing here and is
            // skipped.
            const auto w = number(value_of(item, "w_t"));
            if (!w) {
                continue;
            }
            // The sign decides before the list's name does: -300 in "weights" is a discharge of
            // 300 t, while +300 in a list of discharges is a removal too.
            if (removal || *w < 0.0) {
                removed += std::fabs(*w);
            } else if (loading) {
                loaded += *w;
            }
        }
    }
    const double total = initial->second + loaded;
    // Equality is refused, since nothing of her would be left: 5000 t initially and 1000 t loaded
    // fail at 6000 t removed and pass at 5999 t. The test for a removal above zero keeps a
    // question that removes nothing from being refused here when its total is zero.
    if (removed > 0.0 && removed >= total) {
        throw ValueError("the weights consumed and discharged come to " + sentence_figure(removed, 1) +
                         " t, at least the " + sentence_figure(total, 1) + " t of " + initial->first +
                         (loaded > 0.0 ? " and the weights loaded" : "") +
                         ": she cannot lose all she weighs, so the question's figures cannot all be right");
    }
}

// The curves a question states as ordinates keyed by angle of heel: the
// curve of statical stability, its KN and Simpson's ordinates. Every key is
// an angle from 0 to 90 degrees: the curves are drawn to 90 degrees, and an
// ordinate past it would be integrated or assessed as if she could heel so far.
void check_curve_angles(const Json& given)
{
    for (const char* name : {"gz_curve", "gz_m", "gz_ordinates_m", "kn_m", "ordinates_m"}) {
        const Json& curve = value_of(given, name);
        // Ordinates given as a plain list carry no angles, so there is nothing to judge.
        if (!curve.is_object()) {
            continue;
        }
        for (const auto& [key, value] : curve.items()) {
            const auto angle = number(Json(key));
            double parsed = 0.0;
            bool is_angle = false;
            if (angle) {
                parsed = *angle;
                is_angle = true;
            } else {
                try {
                    std::size_t used = 0;
                    parsed = std::stod(key, &used);
                    // stod() stops at the first character it cannot use, so the count of
                    // characters read must equal the key's length: "30" is an angle, "30deg" is
                    // not. A key that is no angle is passed over by this rule.
                    is_angle = used == key.size();
                } catch (const std::exception&) {
                    is_angle = false;
                }
            }
            // stod() also reads "nan" and "inf". A nan fails both comparisons, so it takes the
            // test for a finite value to refuse it. 0 and 90 themselves pass.
            if (is_angle && (!std::isfinite(parsed) || parsed < 0.0 || parsed > 90.0)) {
                throw ValueError(std::string(name) + " has an ordinate at " + clip_text(key) +
                                 " degrees: a curve of statical stability is drawn from upright to 90 degrees of "
                                 "heel, so no ordinate stands outside 0 to 90 degrees");
            }
        }
    }
}

// A barge's cargo is keyed by hold number, from 1 to the number of holds.
void check_barge_holds(const Json& given)
{
    const auto holds = number(value_of(given, "holds"));
    const Json& cargo = value_of(given, "cargo_t");
    // Both the number of holds and a mapping of cargo are needed; a question with only one of them
    // passes.
    if (!holds || !cargo.is_object()) {
        return;
    }
    for (const auto& [key, value] : cargo.items()) {
        double hold = 0.0;
        try {
            std::size_t used = 0;
            hold = std::stod(key, &used);
            // A key that is not wholly a number, such as "3 port", names no hold number and is
            // left out of this rule.
            if (used != key.size()) {
                continue;
            }
        } catch (const std::exception&) {
            continue;
        }
        // With 5 holds, "1" to "5" pass, while "0", "6" and "2.5" are refused. The comparison with
        // floor() also catches a nan, which the two range tests let by.
        if (hold < 1.0 || hold > *holds || hold != std::floor(hold)) {
            // A whole count is printed as an integer, so the message reads "5 holds"; a fractional
            // one goes through sentence_figure() as stated.
            const std::string count = *holds == std::floor(*holds)
                                          ? std::to_string(static_cast<long long>(*holds))
                                          : sentence_figure(*holds);
            throw ValueError("cargo_t names hold " + clip_text(key) + ", but the barge has " + count +
                             " holds, numbered 1 to " + count + ": there is no such hold to load");
        }
    }
}

}  // namespace

void refuse_kg_at_keel(double kg_m, std::string_view what)
{
    // Written as a negation so that a nan, for which every comparison is false, is refused along
    // with zero and negative values.
    if (!(kg_m > 0.0)) {
        throw ValueError(std::string(what) + " works out at " + sentence_figure(kg_m, 3) +
                         " m, at or below the keel: no ship's centre of gravity lies there, so the question's "
                         "figures cannot all be right");
    }
}

void refuse_below_lightship(double displacement_t, double lightship_t, std::string_view what, std::string_view book)
{
    // Equality passes, as a ship floating at exactly her lightship is light but possible.
    if (displacement_t < lightship_t) {
        throw ValueError(std::string(what) + " of " + sentence_figure(displacement_t, 1) + " t is below " +
                         std::string(book) + "'s lightship of " + sentence_figure(lightship_t, 1) +
                         " t: she never weighs less than her light ship, so the question's figures cannot all be "
                         "right");
    }
}

void refuse_removal_of_ship(double removed_t, double displacement_t, std::string_view what)
{
    // Equality is refused here, unlike in refuse_below_lightship(): removing all of the
    // displacement leaves no ship to work.
    if (removed_t >= displacement_t) {
        throw ValueError(std::string(what) + " come to " + sentence_figure(removed_t, 1) + " t, at least the " +
                         sentence_figure(displacement_t, 1) +
                         " t she displaces: she cannot lose all she weighs, so the question's figures cannot all be "
                         "right");
    }
}

void refuse_upthrust_of_ship(double upthrust_t, double displacement_t)
{
    // At P = W the remaining displacement W - P is zero, so equality is refused as well.
    if (upthrust_t >= displacement_t) {
        throw ValueError("the upthrust P works out at " + sentence_figure(upthrust_t, 1) + " t, at least her " +
                         sentence_figure(displacement_t, 1) +
                         " t displacement: the blocks would carry the whole ship (W - P at or below zero), so she is "
                         "no longer afloat and her GM cannot be worked");
    }
}

void refuse_tank_over_capacity(std::string_view tank, double capacity_m3, double rd, double weight_t, bool drawn)
{
    // over_capacity_words() both decides and words the matter: it gives nothing when the tank
    // holds the weight, and its sum becomes the middle of this refusal.
    if (const std::optional<std::string> words = over_capacity_words(capacity_m3, rd, weight_t, drawn)) {
        throw ValueError(std::string(tank) + ": " + *words +
                         ", so she cannot be in the condition assessed and no verdict is given on it");
    }
}

void refuse_draught_at_keel(double draught_m, std::string_view what)
{
    // The negated test refuses a nan too, as in refuse_kg_at_keel().
    if (!(draught_m > 0.0)) {
        throw ValueError("the required draught works out at " + sentence_figure(draught_m, 3) + " m from " +
                         std::string(what) + ": a draught is above zero, so the question's figures cannot all be "
                         "right");
    }
}

void refuse_unknown_spaces(const std::vector<std::string>& names, const std::vector<std::string>& known,
                           std::string_view kind, std::string_view book)
{
    std::vector<std::string> seen;
    for (const std::string& name : names) {
        // Names are compared in lower case throughout, so "Hold 1" and "hold 1" are one space,
        // both when looked up in the book and when looking for repeats.
        const std::string wanted = lower(name);
        bool found = false;
        for (const std::string& candidate : known) {
            found = found || lower(candidate) == wanted;
        }
        // Judged before repeats, so an unknown name given twice is reported as unknown.
        if (!found) {
            throw ValueError(clip_text(name) + ": " + std::string(book) + "'s book has no row for this " +
                             std::string(kind) + ", so it cannot be worked");
        }
        for (const std::string& before : seen) {
            if (before == wanted) {
                throw ValueError(clip_text(name) + " is named twice: each " + std::string(kind) +
                                 " is counted once, so the question's spaces cannot all be right");
            }
        }
        // Added after the search, or each name would be found as a repeat of itself.
        seen.push_back(wanted);
    }
}

namespace {

// An item off the ship by its own words: on the quay, or hung over the side
// at a derrick's or crane's outreach.
bool off_the_ship(const Json& item)
{
    for (const auto& [key, value] : item.items()) {
        const std::string name = lower(key);
        // The key alone is enough, whatever its value: an item with "outreach_m" is off the ship
        // even if that holds no number.
        if (holds_any(name, {"quay", "outreach", "overside"})) {
            return true;
        }
        if (value.is_string() && holds_any(lower(value.get<std::string>()), {"quay", "outreach", "overside",
                                                                            "over the side"})) {
            return true;
        }
    }
    return false;
}

void check_item_positions(const Json& item, const std::string& where, const ShipExtent& ship)
{
    // Leaves the whole item unjudged, its height and position along the ship as well as its
    // distance off the centreline.
    if (off_the_ship(item)) {
        return;
    }
    for (const auto& [key, value] : item.items()) {
        const auto figure = number(value);
        if (!figure) {
            continue;
        }
        const std::string name = lower(key);
        // The path comes from the caller, so the message points at the item: "weights[2].kg_m = 40
        // m". The key keeps the question's own spelling; the lower-cased copy serves the
        // comparisons.
        const std::string stated = where + "." + key + " = " + sentence_figure(*figure) + " m";
        // Each of the three checks runs only when the ship's matching dimension is known;
        // otherwise that figure passes unjudged.
        if (ship.lbp_m && is_one_of(name, {"lcg_foap_m", "lcg_m", "lcg_from_ap_m", "foap_m", "position_foap_m",
                                           "distance_foap_m", "x_foap_m"})) {
            // With an LBP of 150 m the overhang is 7.5 m, so positions from -7.5 m to 157.5 m
            // pass, both ends included.
            const double overhang = 0.05 * *ship.lbp_m;
            if (*figure < -overhang || *figure > *ship.lbp_m + overhang) {
                throw ValueError(stated + " from the after perpendicular lies outside her length: " + ship.book +
                                 "'s LBP is " + sentence_figure(*ship.lbp_m) +
                                 " m, and no point of her lies more than 5 % of it (" + sentence_figure(overhang, 2) +
                                 " m) abaft the after perpendicular or forward of the forward one, so the question's "
                                 "figures cannot all be right");
            }
        }
        if (ship.breadth_m && is_one_of(name, {"tcg_m", "tcg_from_centreline_m", "distance_from_cl_m"})) {
            const double side = *ship.breadth_m / 2.0;
            // The distance is measured to either side, so its sign does not matter: with a breadth
            // of 20 m, 10 m and -10 m pass and 10.5 m is refused. The 1e-9 m keeps rounding from
            // refusing a weight right at her side.
            if (std::fabs(*figure) > side + 1e-9) {
                throw ValueError(stated + " off the centreline lies outside her breadth: " + ship.book +
                                 "'s moulded breadth of " + sentence_figure(*ship.breadth_m) +
                                 " m puts her side " + sentence_figure(side, 3) +
                                 " m from it, and only a weight on the quay or hung over the side lies further out, "
                                 "so the question's figures cannot all be right");
            }
        }
        if (ship.depth_m && is_one_of(name, {"kg_m", "vcg_m", "tank_kg_m", "kg", "cgz_m", "kg_above_bl_m",
                                             "tabulated_kg_m", "kg_of_grain_m"})) {
            // One depth up to the deck and two more above it: a depth of 12 m allows a KG up to 36
            // m. Only the upper limit is judged here.
            const double top = 3.0 * *ship.depth_m;
            if (*figure > top) {
                throw ValueError(stated + " above the keel lies above her: " + ship.book +
                                 "'s moulded depth is " + sentence_figure(*ship.depth_m) +
                                 " m, and nothing aboard stands more than twice her depth above her deck (" +
                                 sentence_figure(top, 1) + " m above the keel), so the question's figures cannot "
                                 "all be right");
            }
        }
    }
}

// Walks mappings and lists to their full depth, recursing once per level, and builds the path as
// it goes. Figures are judged in mappings that stand in a list; those at the question's own level,
// or in a mapping outside any list, are walked through but not judged.
void check_positions_in(const Json& node, const std::string& where, const ShipExtent& ship)
{
    if (node.is_object()) {
        for (const auto& [key, value] : node.items()) {
            // Passes over everything beneath such a key, lists of items included, since those
            // weights stand off the ship.
            if (holds_any(lower(key), {"quay", "outreach"})) {
                continue;
            }
            // The first level has no path yet, so its key stands alone without a leading dot:
            // "holds", then "holds.weights", then "holds.weights[1]".
            check_positions_in(value, where.empty() ? key : where + "." + key, ship);
        }
    } else if (node.is_array()) {
        for (std::size_t i = 0; i < node.size(); ++i) {
            // Counted from 1 for the reader, so node[1] appears as "[2]".
            const std::string at = where + "[" + std::to_string(i + 1) + "]";
            if (node[i].is_object()) {
                check_item_positions(node[i], at, ship);
            }
            // Runs after the item's own figures are judged, to reach lists nested inside it; an
            // item exempted as off the ship is still walked.
            check_positions_in(node[i], at, ship);
        }
    }
}

}  // namespace

void refuse_positions_outside(const Json& given, const ShipExtent& ship)
{
    if (given.is_object()) {
        check_positions_in(given, "", ship);
    }
}

void refuse_stated_below_lightship(const Json& given, const ShipExtent& ship)
{
    // Without a known light displacement there is no floor to compare with, so the question
    // passes.
    if (!ship.light_displacement_t || !given.is_object()) {
        return;
    }
    static constexpr std::string_view STATED[] = {
        "displacement_t",          "initial_displacement_t",    "displacement_initial_t",
        "final_displacement_t",    "displacement_final_t",      "displacement_departure_t",
        "displacement_arrival_t",  "displacement_sailing_t",    "displacement_expected_t",
        "displacement_on_entry_t", "displacement_before_lift_t", "displacement_after_loss_t",
        "displacement_dw_t",       "displacement_dock_water_t", "target_displacement_t"};
    // Every stated displacement is judged, not just the first as named_figure() would give,
    // because a sound initial one says nothing of the final one. The name found goes into the
    // message, and names that are absent or hold no number are skipped.
    for (std::string_view name : STATED) {
        if (const auto figure = number(value_of(given, name))) {
            refuse_below_lightship(*figure, *ship.light_displacement_t, name, ship.book);
        }
    }
}

void check_question_rules(const Json& given)
{
    for (const QuestionRule& rule : QUESTION_RULES) {
        rule.check(given);
    }
}

}  // namespace stability::given
