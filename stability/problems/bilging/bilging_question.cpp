// Bilging: the question reader, the permeability of a space and the balance
// of volumes that finds the new draught.

#include "stability/problems/bilging/bilging_question.h"

#include "stability/errors.h"
#include "stability/figures/bilging.h"
#include "stability/given/given.h"
#include "stability/given/needs.h"
#include "stability/numfmt.h"
#include "stability/problems/bilging/bilging.h"
#include "stability/ship/ship.h"
#include "stability/tables/table.h"

#include <cmath>
#include <initializer_list>

namespace stability::problems::bilging {
namespace {

// A space bilged: its length; a side space its breadth too.
constexpr given::Need SPACE_NEEDS[] = {{{&figures::bilging_space_length}}};
constexpr given::Route SPACE = {"the bilging of the compartment", SPACE_NEEDS};
constexpr given::Need SIDE_SPACE_NEEDS[] = {
    {{&figures::bilging_space_breadth, &figures::bilging_space_inboard, &figures::bilging_space_breadth_named}}};
constexpr given::Route SIDE_SPACE = {"the list from bilging a side compartment", SIDE_SPACE_NEEDS};
constexpr given::Need END_SPACE_NEEDS[] = {{{&figures::bilging_space_position, &figures::bilging_space_end}}};
constexpr given::Route END_SPACE = {"the trim from bilging an end compartment", END_SPACE_NEEDS};
constexpr given::Need BOX_BREADTH_NEEDS[] = {{{&figures::bilging_breadth}}};

// The name the question gives the space's mapping.
std::string space_key(const Json& gq, bool own)
{
    return (own ? given::key_of(gq, figures::bilging_space) : given::key_of(gq, figures::bilging_db_tank))
        .value_or("compartment");
}

using given::num;

/// Inclusive tests on figures formed in doubles take this margin.
constexpr double MARGIN = 1e-9;

bool is_alnum(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

bool starts_with(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

/// `word` in `text` with neither neighbour a letter or digit.
bool has_word(std::string_view text, std::string_view word)
{
    for (std::size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1)) {
        const bool open = at == 0 || !is_alnum(text[at - 1]);
        const std::size_t end = at + word.size();
        const bool close = end == text.size() || !is_alnum(text[end]);
        if (open && close) {
            return true;
        }
    }
    return false;
}

/// Some word of `text` (split at anything not a letter or digit) begins with `prefix`.
bool word_starts_with(std::string_view text, std::string_view prefix)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((i == 0 || !is_alnum(text[i - 1])) && starts_with(text.substr(i), prefix)) {
            return true;
        }
    }
    return false;
}

bool any_of_words(std::string_view text, std::initializer_list<std::string_view> words)
{
    for (std::string_view w : words) {
        if (given::contains(text, w)) {
            return true;
        }
    }
    return false;
}

/// Some name of the row is present in `m`, whatever it holds.
bool states(const Json& m, const given::FigureDef& row)
{
    return given::key_of(m, row).has_value();
}

/// The texts of the rows in `m`, each as joined_text gives it, joined by
/// single blanks in the order of the rows.
std::string joined_words(const Json& m, std::initializer_list<const given::FigureDef*> rows)
{
    std::string out;
    for (const given::FigureDef* row : rows) {
        const std::string text = given::joined_text(m, *row);
        if (!text.empty()) {
            out += (out.empty() ? "" : " ") + text;
        }
    }
    return out;
}

/// A cargo figure: a stated zero reads as not stated; a negative one is refused.
std::optional<double> cargo_figure(std::optional<double> x, const char* what)
{
    if (!x || *x == 0.0) {
        return std::nullopt;
    }
    if (*x < 0.0) {
        throw ValueError(std::string("a cargo ") + what + " of " + gen(*x) + " is not possible; it must be above zero");
    }
    return x;
}

void require_positive(std::optional<double> x, const char* what, const char* unit = " m")
{
    if (x && *x <= 0.0) {
        throw ValueError(std::string("the ") + what + " must be above zero (the question gives " + gen(*x) + unit +
                         ")");
    }
}

/// The floor, the cap and their words of the compartment mapping `c` in
/// the question `gq`: over a flat or a tank top, under one, or full depth.
void compartment_extent(const Json& c, const Json& gq, Compartment& out, std::vector<std::string>& raised)
{
    auto flat = num(c, figures::bilging_flat);
    if (!flat) {
        flat = num(gq, figures::bilging_flat_stated);
    }
    // A flat named as below the space is its tank top, and puts the space above it.
    auto tank_top = num(c, figures::bilging_tank_top);
    const bool flat_below = !tank_top && states(c, figures::bilging_flat_below);
    if (!tank_top) {
        tank_top = num(c, figures::bilging_flat_below);
    }
    if (!tank_top) {
        tank_top = num(gq, figures::bilging_tank_top_stated);
    }
    if (flat && tank_top && *flat < *tank_top) {
        throw ValueError("the watertight flat at " + gen(*flat) +
                         " m above the keel lies below the top of the tank it stands over, at " + gen(*tank_top) +
                         " m: a flat over a tank cannot be lower than the tank top");
    }
    auto height = num(c, figures::bilging_space_height);
    if (!height) {
        height = num(gq, figures::bilging_space_height_stated);
    }
    const std::string extent = joined_words(c, {&figures::bilging_bilged_words, &figures::bilging_space_type,
                                                &figures::bilging_extent, &figures::bilging_space_position,
                                                &figures::bilging_space_state}) +
                               " " +
                               given::joined_text(gq, figures::bilging_extent_stated);
    const bool above = any_of_words(extent, {"above", "hold", "freeboard deck"}) ||
                       is_set(c, figures::bilging_to_deck) || is_set(c, figures::bilging_tank_top_to_deck) ||
                       is_set(gq, figures::bilging_tank_top_to_deck) || flat_below;
    const bool full_depth = is_set(c, figures::bilging_full_depth) || is_set(gq, figures::bilging_full_depth_stated);
    // Where nothing says which side of a flat or tank top the space lies,
    // or nothing bounds it at all, the reading taken is said to be assumed.
    const bool placed = above || any_of_words(extent, {"below", "under", "beneath", "double bottom", "tank"});
    if (!full_depth && flat && above) {
        out.floor_m = *flat;
        out.extent_words = "above a watertight flat " + gen(*flat) + " m above the keel, open to the waterline";
    } else if (!full_depth && flat) {
        out.top_m = flat;
        out.extent_words = "below a watertight flat " + gen(*flat) + " m above the keel";
        if (!placed) {
            raised.push_back("Nothing states whether the space lies above or below the flat at " + gen(*flat) +
                             " m; it is assumed to lie below it, from the keel up to the flat.");
        }
    } else if (!full_depth && tank_top && above) {
        out.floor_m = *tank_top;
        out.extent_words = "from the tank top " + gen(*tank_top) + " m above the keel up to the waterline";
    } else if (!full_depth && tank_top) {
        out.top_m = tank_top;
        out.extent_words = "the tank itself, keel to tank top " + gen(*tank_top) + " m";
        if (!placed) {
            raised.push_back("Nothing states whether the space lies above or below the tank top at " +
                             gen(*tank_top) + " m; the tank itself, below it, is assumed bilged.");
        }
    } else if (!full_depth && height) {
        out.top_m = height;
        out.extent_words = gen(*height) + " m high from the keel, capped by a watertight flat";
    } else {
        out.extent_words = "full depth, keel to waterline";
        if (!full_depth) {
            raised.push_back("No flat, tank top or height bounds the space; it is assumed to run full depth, from "
                             "the keel up to the waterline.");
        }
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// Figures and readers

std::string fix(double x, int decimals)
{
    std::string text = fixed(x, decimals);
    if (!text.empty() && text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) {
        text.erase(0, 1);
    }
    return text;
}

std::string sfix(double x, int decimals)
{
    std::string text = fix(x, decimals);
    return text[0] == '-' ? text : "+" + text;
}

std::string gen(double x)
{
    std::string text = general(x);
    return text == "-0" ? "0" : text;
}

bool is_set(const Json& m, const given::FigureDef& row)
{
    return given::flag(m, row).value_or(false);
}

std::optional<std::string> deg_key(double angle)
{
    const double whole = std::round(angle);
    if (std::fabs(angle - whole) > 1e-9 || std::fabs(whole) > 1e6) {
        return std::nullopt;
    }
    return std::to_string(static_cast<long long>(whole));
}

// ---------------------------------------------------------------------------
// Permeability and the balance of volumes

Permeability permeability_from_cargo(double rd, double sf, int dp)
{
    Permeability p;
    p.source = "derived";
    p.rd = rd;
    p.sf_m3_per_t = sf;
    p.solid_dp = dp;
    p.solid_exact_m3_per_t = 1.0 / rd;
    p.solid_used_m3_per_t = round_half_up(*p.solid_exact_m3_per_t, dp);
    p.mu = (sf - *p.solid_used_m3_per_t) / sf;
    p.mu_exact = (sf - *p.solid_exact_m3_per_t) / sf;
    p.broken_stowage_m3_per_t = sf - *p.solid_used_m3_per_t;
    return p;
}

Sinkage solve_sinkage(double L, double B, double d, double a, double z_lo, std::optional<double> z_hi)
{
    Sinkage s;
    s.footprint_m2 = a;
    s.waterplane_m2 = L * B;
    s.draught_m = d;
    s.floor_m = z_lo;
    s.top_m = z_hi;
    if (a >= s.waterplane_m2) {
        throw ValueError("the flooded footprint exceeds the waterplane");
    }
    if (z_hi && *z_hi <= z_lo) {
        throw ValueError("the top of the space (" + gen(*z_hi) + " m above the keel) is not above its floor (" +
                         gen(z_lo) + " m)");
    }
    if (z_lo >= d) {
        s.mode = "dry";
        s.draught_final_m = d;
        s.lost_initial_m3 = 0.0;
        s.waterplane_intact_m2 = s.waterplane_m2;
        return s;
    }
    const double trial = (s.waterplane_m2 * d - a * z_lo) / (s.waterplane_m2 - a);
    if (!z_hi || trial <= *z_hi + 1e-12) {
        s.mode = "holed";
        s.draught_final_m = trial;
        s.lost_initial_m3 = a * (d - z_lo);
        s.waterplane_intact_m2 = s.waterplane_m2 - a;
        return s;
    }
    const double lost_full = a * (*z_hi - z_lo);
    s.draught_final_m = d + lost_full / s.waterplane_m2;
    s.waterplane_intact_m2 = s.waterplane_m2;
    if (*z_hi > d) {
        s.mode = "two-stage";
        s.lost_initial_m3 = a * (d - z_lo);
        s.recoverable_m3 = (s.waterplane_m2 - a) * (*z_hi - d);
        s.balance_m3 = s.lost_initial_m3 - *s.recoverable_m3;
        s.further_sinkage_m = *s.balance_m3 / s.waterplane_m2;
    } else {
        s.mode = "intact";
        s.lost_initial_m3 = lost_full;
    }
    return s;
}

std::optional<double> case_draught(const Question& q, const Json& case_map)
{
    const auto own = num(case_map, figures::bilging_case_draught);
    if (own && *own != 0.0) {
        return own;
    }
    return q.draught_m;
}

// ---------------------------------------------------------------------------
// The question

Question::Question(std::string problem_id, const Json& question_map)
    : problem(std::move(problem_id)), given_map(question_map.is_object() ? question_map : Json::object())
{
    length_m = num(given_map, figures::bilging_length);
    breadth_m = num(given_map, figures::bilging_breadth);
    draught_m = num(given_map, figures::bilging_draught);
    depth_m = num(given_map, figures::bilging_depth);
    kg_m = num(given_map, figures::bilging_kg);

    if (const auto rd = num(given_map, figures::bilging_water_rd)) {
        water = Water(*rd);
        water_stated = true;
    } else if (const auto named = water_from(given::value_of(given_map, figures::bilging_water_word))) {
        water = *named;
        water_stated = true;
    } else {
        notes.push_back("No water density stated; salt water (RD 1.025) assumed.");
    }
    // The hull is the question's own: a ship it names that is no book is
    // said so, and no book is read.
    if (auto note = unknown_ship_note(given_map)) {
        notes.push_back(*note);
    }
    // A box figure the question leaves out but the book it names prints in
    // her principal dimensions is taken from there, and said so.
    if (!length_m || !breadth_m || !depth_m) {
        const given::ShipExtent book = book_extent(given_map);
        auto take = [&](std::optional<double>& figure, const std::optional<double>& printed, const char* name,
                        const char* what) {
            if (!figure && printed) {
                figure = printed;
                notes.push_back(std::string(name) + " is not stated; " + book.book + "'s " + what + " of " +
                                gen(*printed) + " m, as her book's principal dimensions print it, is taken for "
                                "the box's.");
            }
        };
        if (!book.book.empty()) {
            take(length_m, book.lbp_m, "length_m", "length between perpendiculars");
            take(breadth_m, book.breadth_m, "breadth_m", "moulded breadth");
            take(depth_m, book.depth_m, "depth_m", "moulded depth");
        }
    }

    // A heel is signed by its side (to port negative); a box bilged on its
    // centreline rights alike to either side, so its size is worked.
    heel_deg = num(given_map, figures::bilging_heel);
    if (heel_deg) {
        heel_deg = std::fabs(*heel_deg);
    }
    wall_sided = given::flag(given_map, figures::bilging_wall_sided);
    // The depth over a bar she must cross, else the depth of water she lies in.
    water_depth_m = num(given_map, figures::bilging_bar_depth);
    if (!water_depth_m) {
        water_depth_m = num(given_map, figures::bilging_water_depth);
    }
    if (water_depth_m) {
        water_depth_from = "the question";
    }
    mctc_tm_per_cm = num(given_map, figures::bilging_mctc);
    mctc_sw_tm_per_cm = num(given_map, figures::bilging_mctc_sw);
    method = given::joined_text(given_map, figures::bilging_method);
    if (const auto dp = num(given_map, figures::bilging_solid_factor_dp)) {
        // A whole number of decimals, truncated toward zero; a negative or an
        // absurd count is held to what a solid factor can be printed to.
        solid_dp = static_cast<int>(std::clamp(std::trunc(*dp), 0.0, 9.0));
        solid_dp_stated = true;
    }
    // The lettered cases in the order the question states them (the names
    // of figures::bilging_cases).
    for (const auto& [key, value] : given_map.items()) {
        if (key.size() == 6 && starts_with(key, "case_") && key[5] >= 'a' && key[5] <= 'z' && value.is_object()) {
            given::note_read(key);
            cases.emplace_back(key[5], value);
        }
    }
    // A double-bottom tank is the question's when no other mapping of a
    // space comes before it.
    const Json& db = given::value_of(given_map, figures::bilging_db_tank);
    const Json& space = given::value_of(given_map, figures::bilging_space);
    if (db.is_object() && !space.is_object()) {
        tank = db;
    }
    ullage_m = num(given_map, figures::bilging_ullage);

    check_box();
    if (!tank) {
        bilged = compartment(given_map, nullptr, notes);
    }
}

void Question::check_box() const
{
    require_positive(length_m, "box's length");
    require_positive(breadth_m, "box's breadth");
    require_positive(draught_m, "draught");
    require_positive(depth_m, "depth");
    if (draught_m && depth_m && *draught_m >= *depth_m) {
        throw ValueError("the draught of " + gen(*draught_m) + " m is not below the depth of " + gen(*depth_m) +
                         " m: the deck would be under water before any damage");
    }
    if (heel_deg && (*heel_deg < 0.0 || *heel_deg > MAX_HEEL_DEG)) {
        throw ValueError("an angle of heel of " + sentence_figure(*heel_deg) + " degrees is outside 0 to " +
                         gen(MAX_HEEL_DEG) + " degrees, the heels at which a bilged box's righting moment is worked");
    }
    if (mctc_tm_per_cm && *mctc_tm_per_cm <= 0.0) {
        throw ValueError("an MCTC of " + gen(*mctc_tm_per_cm) + " t m/cm is not possible; it must be above zero");
    }
    if (mctc_sw_tm_per_cm && *mctc_sw_tm_per_cm <= 0.0) {
        throw ValueError("an MCTC of " + gen(*mctc_sw_tm_per_cm) + " t m/cm is not possible; it must be above zero");
    }
}

void Question::check_compartment(const Compartment& c) const
{
    if (c.length_m <= 0.0) {
        throw ValueError("the compartment's length must be above zero (the question gives " + gen(c.length_m) + " m)");
    }
    if (length_m && c.length_m > *length_m + MARGIN) {
        throw ValueError("the compartment is " + gen(c.length_m) + " m long, longer than the vessel's length of " +
                         gen(*length_m) + " m");
    }
    if (c.breadth_m && *c.breadth_m <= 0.0) {
        throw ValueError("the compartment's breadth must be above zero (the question gives " + gen(*c.breadth_m) +
                         " m)");
    }
    if (c.breadth_m && breadth_m && *c.breadth_m > *breadth_m + MARGIN) {
        throw ValueError("the compartment is " + gen(*c.breadth_m) + " m wide, wider than the vessel's breadth of " +
                         gen(*breadth_m) + " m");
    }
    if (c.floor_m < 0.0) {
        throw ValueError("the floor of the space (" + gen(c.floor_m) + " m) is below the keel");
    }
    if (c.top_m && *c.top_m <= c.floor_m) {
        throw ValueError("the top of the space (" + gen(*c.top_m) + " m above the keel) is not above its floor (" +
                         gen(c.floor_m) + " m)");
    }
}

std::optional<Compartment> Question::compartment(const Json& gq, const Json* extra,
                                                 std::vector<std::string>& raised) const
{
    // 1. The compartment mapping, or a description of it in words.
    Json c = Json::object();
    std::string description;
    bool described = false;
    // The space's own mapping, else the double-bottom tank's.
    const bool own = given::key_of(gq, figures::bilging_space).has_value();
    const Json& stated = own ? given::value_of(gq, figures::bilging_space) : given::value_of(gq, figures::bilging_db_tank);
    if (stated.is_object()) {
        c = stated;
    } else if (stated.is_string()) {
        description = given::lower(stated.get<std::string>());
        described = true;
    } else if (const auto name = own ? given::key_of(gq, figures::bilging_space)
                                     : given::key_of(gq, figures::bilging_db_tank)) {
        throw ValueError(*name + " = " + stated.dump() +
                         " cannot be a damaged space: it must be a mapping of its figures or a description in words");
    }
    if (extra && extra->is_object()) {
        // A case's figure stands in place of the space's under any of its
        // names: the space's own statement of it goes.
        for (const auto& [key, value] : extra->items()) {
            for (const given::FigureDef* row : given::figures_named(given::lower(key), false)) {
                for (std::string_view other : row->all_names()) {
                    if (other != key && !extra->contains(std::string(other))) {
                        c.erase(std::string(other));
                    }
                }
            }
            c[key] = value;
        }
    }
    // A description stands as the space's position unless a case gives one.
    if (described && !given::key_of(c, figures::bilging_space_position)) {
        c["position"] = description;
    }

    // 2. No length, no compartment.
    auto length = num(c, figures::bilging_space_length);
    if (!length) {
        length = num(gq, figures::bilging_space_length_stated);
    }
    if (!length) {
        // A space stated by its figures is bilged by its length.
        if (stated.is_object() && !stated.empty()) {
            given::refuse_missing(SPACE_NEEDS[0], SPACE, space_key(gq, own));
        }
        return std::nullopt;
    }
    Compartment out;
    out.length_m = *length;

    // 3 to 6. Position words, the kind and the side.
    const std::string own_words = joined_words(c, {&figures::bilging_space_position, &figures::bilging_space_end,
                                                   &figures::bilging_space_side, &figures::bilging_space_type});
    const std::string words =
        own_words + " " +
        joined_words(gq, {&figures::bilging_space_position_stated, &figures::bilging_space_side_stated,
                          &figures::bilging_space_end_stated});
    const Json& side_value = given::value_of(c, figures::bilging_space_side);
    const std::string side_text = given::lower(given::trimmed(given::text_of(side_value)));
    // A bulkhead named, or a breadth measured from the side, makes it a side space.
    const bool side_flag =
        states(c, figures::bilging_bulkhead) || states(c, figures::bilging_one_side_only) ||
        states(c, figures::bilging_space_inboard) || states(gq, figures::bilging_wing_bulkheads) ||
        states(gq, figures::bilging_centreline_bulkhead) ||
        (side_value.is_string() && (side_text == "port" || side_text == "starboard" || side_text == "stbd"));
    // The words are tested as written; "fore" opens the words themselves,
    // whether they came from the compartment or from the question.
    const std::string trimmed_words = given::trimmed(words);
    if (side_flag || has_word(words, "side") || given::contains(words, "outboard") || problem == SIDE_ID) {
        out.kind = "side";
    } else if (any_of_words(words, {"forward", "fore ", "fwd", "for'd"}) || starts_with(trimmed_words, "fore")) {
        out.kind = "forward";
    } else if (word_starts_with(words, "aft") || word_starts_with(words, "after")) {
        out.kind = "aft";
    }
    if (out.kind == "midship" && problem == END_ID && trimmed_words.empty()) {
        // An end compartment bilged at neither end named: which end trims her
        // down cannot be told.
        given::refuse_missing(END_SPACE_NEEDS[0], END_SPACE, space_key(gq, own), std::nullopt,
                              "compartment_position or compartment_end");
    }
    if (out.kind == "side") {
        const std::string where = (side_value.is_string() ? side_text : std::string()) + " " + words;
        if (given::contains(where, "port")) {
            out.side = "port";
        } else if (given::contains(where, "starboard") || given::contains(where, "stbd")) {
            out.side = "starboard";
        }
    }

    // 7. Breadth.
    // The space's own breadth, its breadth from the side, its breadth named
    // for it; then the question's, and the wing bulkheads' distance from the side.
    std::optional<double> breadth;
    for (const given::FigureDef* row : {&figures::bilging_space_breadth, &figures::bilging_space_inboard,
                                        &figures::bilging_space_breadth_named}) {
        breadth = breadth ? breadth : num(c, *row);
    }
    for (const given::FigureDef* row : {&figures::bilging_space_breadth_stated, &figures::bilging_wing_bulkheads}) {
        breadth = breadth ? breadth : num(gq, *row);
    }
    if (out.kind == "side") {
        const std::string bulkhead = given::joined_text(c, figures::bilging_bulkhead);
        const bool centreline = starts_with(bulkhead, "centre") || is_set(gq, figures::bilging_centreline_bulkhead);
        if (!breadth && centreline && breadth_m) {
            out.breadth_m = *breadth_m / 2.0;
            out.breadth_words = "a centreline bulkhead, so the space is half the beam";
        } else if (breadth && given::contains(bulkhead, "wing")) {
            out.breadth_m = breadth;
            out.breadth_words = "wing bulkheads " + gen(*breadth) + " m inboard from the side";
        } else if (breadth) {
            out.breadth_m = breadth;
            out.breadth_words = gen(*breadth) + " m from the side";
        } else if (centreline) {
            given::refuse_missing(BOX_BREADTH_NEEDS[0], SIDE_SPACE, {}, std::nullopt,
                                  "a breadth of the space itself, to halve at the centreline bulkhead");
        } else {
            given::refuse_missing(SIDE_SPACE_NEEDS[0], SIDE_SPACE, space_key(gq, own), std::nullopt,
                                  "longitudinal_bulkheads_from_side_m, nor centreline_bulkhead to make it half her "
                                  "breadth");
        }
    } else if (breadth) {
        out.breadth_m = breadth;
    } else {
        out.breadth_words = "full breadth";
        raised.push_back("No breadth is stated for the space; it is assumed to run the full breadth of the box.");
    }

    // 8 to 10. The vertical extent.
    compartment_extent(c, gq, out, raised);

    // 11, 12. The waterplane hint and the permeability.
    out.hint_intact = given::flag(c, figures::bilging_waterplane_intact);
    out.permeability = permeability(c, gq, raised);
    check_compartment(out);
    return out;
}

Permeability Question::permeability(const Json& c, const Json& gq, std::vector<std::string>& raised) const
{
    auto stated = num(c, figures::bilging_permeability);
    if (!stated) {
        stated = num(gq, figures::bilging_permeability);
    }
    if (stated && (*stated < -MARGIN || *stated > 1.0 + MARGIN)) {
        throw ValueError("a permeability of " + gen(*stated) +
                         " is outside 0 to 1; state it as a fraction (0.6 for 60 per cent)");
    }
    const auto [rd, sf] = cargo_figures(c, gq);
    if (rd && sf) {
        Permeability p = permeability_from_cargo(*rd, *sf, solid_dp);
        if (p.mu < 0.0) {
            throw ValueError("the stowage factor of " + gen(*sf) + " m3/t is smaller than the solid factor of " +
                             gen(*p.solid_used_m3_per_t) + " m3/t, so the cargo leaves no room for water");
        }
        if (stated && std::fabs(*stated - p.mu) > 0.01 + MARGIN) {
            raised.push_back("Permeability " + fix(*stated, 3) + " is stated and " + fix(p.mu, 4) +
                             " follows from the cargo; the stated figure is used.");
            p.mu = *stated;
            p.source = "stated";
        }
        return p;
    }
    if (rd || sf) {
        // A cargo stated by one of its two figures gives no permeability.
        const std::string missing = rd ? "stowage factor (stowage_factor_m3_per_t)" : "relative density (cargo_rd)";
        const std::string present = rd ? "relative density" : "stowage factor";
        if (!stated) {
            throw ValueError("the cargo's " + missing + " is not stated beside its " + present +
                             ", and the permeability of a space filled with it cannot be worked without it");
        }
        raised.push_back("The cargo's " + missing + " is not stated beside its " + present +
                         ", so the stated permeability " + gen(*stated) + " is used.");
    }
    Permeability p;
    if (stated) {
        p.mu = *stated;
        p.source = "stated";
    } else if (is_set(c, figures::bilging_empty) || is_set(gq, figures::bilging_empty_stated)) {
        p.mu = 1.0;
        p.source = "stated";
    } else {
        raised.push_back("No permeability stated and no cargo described; the space is taken as empty, mu = 1.");
    }
    return p;
}

std::pair<std::optional<double>, std::optional<double>> Question::cargo_figures(const Json& c, const Json& gq) const
{
    // The space's own figures, the question's, then the cargo mapping's.
    const Json& cargo = given::value_of(gq, figures::bilging_cargo);
    auto rd = cargo_figure(num(c, figures::bilging_cargo_rd), "relative density");
    if (!rd) {
        rd = cargo_figure(num(gq, figures::bilging_cargo_rd_stated), "relative density");
    }
    if (!rd) {
        rd = cargo_figure(num(cargo, figures::bilging_cargo_rd), "relative density");
    }
    auto sf = cargo_figure(num(c, figures::bilging_cargo_sf), "stowage factor");
    if (!sf) {
        sf = cargo_figure(num(gq, figures::bilging_cargo_sf_stated), "stowage factor");
    }
    if (!sf) {
        sf = cargo_figure(num(cargo, figures::bilging_cargo_sf), "stowage factor");
    }
    return {rd, sf};
}

std::optional<Permeability> Question::cargo_only() const
{
    std::vector<std::string> ignored;
    Permeability p = permeability(Json::object(), given_map, ignored);
    if (p.source != "derived") {
        return std::nullopt;
    }
    return p;
}

}  // namespace stability::problems::bilging
