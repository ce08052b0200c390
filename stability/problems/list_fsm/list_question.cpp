// Reading a list question: the ship and the water, the initial condition,
// the stated free surfaces, a divided tank and the requirements, with the
// small readers the other files share; the weight table's rows and a derrick
// lift are read in their own files (list_question_rows.cpp,
// list_question_derrick.cpp), in read_question()'s fixed order.

#include "stability/problems/list_fsm/list_question.h"

#include "stability/errors.h"
#include "stability/figures/list.h"
#include "stability/figures/loll.h"
#include "stability/figures/shared.h"
#include "stability/given/given.h"
#include "stability/given/needs.h"
#include "stability/numfmt.h"
#include "stability/problems/list_fsm/list_question_parts.h"
#include "stability/problems/list_fsm/list_text.h"
#include "stability/problems/list_fsm/transverse.h"

#include <algorithm>
#include <cmath>

namespace stability::problems::list_fsm {
namespace {

using given::lower;
using given::num;
using given::text_of;
using given::trimmed;
using given::value_of;

}  // namespace

namespace reading {

// The figure's names are tried in order and the first with usable text wins. A null, an object or
// an empty string under one name is passed over, so it does not hide a value stated under a later
// name.
std::optional<std::string> stated_text(const Json& d, const given::FigureDef& figure)
{
    for (std::string_view name : figure.all_names()) {
        const Json& value = value_of(d, name);
        if (!value.is_null() && !value.is_object() && !text_of(value).empty()) {
            return text_of(value);
        }
    }
    return std::nullopt;
}

// The key is looked up exactly as given, with no alternative names tried. A row that is not an
// object, or that lacks the key, gives nullopt rather than an error.
std::optional<double> book_number(const Json& row, std::string_view name)
{
    if (!row.is_object()) {
        return std::nullopt;
    }
    auto found = row.find(std::string(name));
    return found == row.end() ? std::nullopt : given::number(*found);
}

// Both figures are read before one is chosen, so a second one that is no number is refused even
// where the first already answers. The first wins when both are stated.
std::optional<double> item_weight(const Json& d, const given::FigureDef& first, const given::FigureDef& second)
{
    const auto one = num(d, first);
    const auto other = num(d, second);
    return one ? one : other;
}

const Json& mapping_or_empty(const Json& value)
{
    // The empty object is static because a reference to it is returned and must outlive the call.
    // In the other case the reference is to the caller's own value, which has to stay alive while
    // the result is used.
    static const Json empty = Json::object();
    return value.is_object() ? value : empty;
}

/// A figure where a stated 0 counts as not stated.
std::optional<double> nonzero(std::optional<double> x)
{
    if (x && *x == 0.0) {
        return std::nullopt;
    }
    return x;
}

// A null list is accepted and the text is dropped. Otherwise the text is added only if the same
// words are not there yet, so a remark raised by several items appears once.
void note_once(std::vector<std::string>* notes, const std::string& text)
{
    if (notes && std::find(notes->begin(), notes->end(), text) == notes->end()) {
        notes->push_back(text);
    }
}

/// The side a word gives; starboard, with the note, for a stated word that
/// gives none; `fallback` when nothing is stated.
int side_or_starboard(const Json& word, int fallback, std::vector<std::string>* notes)
{
    if (auto side = side_sign(word)) {
        return *side;
    }
    // A word made of blanks only counts as nothing stated: it gives the fallback and leaves no
    // note.
    if (!word.is_null() && !trimmed(text_of(word)).empty()) {
        note_once(notes, SIDE_NOT_RECOGNISED);
        return STBD;
    }
    return fallback;
}

}  // namespace reading

namespace {

using reading::mapping_or_empty;
using reading::nonzero;
using reading::note_once;
using reading::side_or_starboard;
using reading::stated_side;

bool is_letter(char c)
{
    // Only lower-case a to z count, so the text must be lowered first, as says_loading does.
    // Digits, underscores and spaces therefore act as word breaks.
    return c >= 'a' && c <= 'z';
}

// Settles which ship is meant, a box hull if there is one, and the water. It has to run before the
// other readers, because read_stated_fsm, read_tank_geometry and the row context all take the
// density from q.water.
void read_book_and_water(const Json& g, Question& q)
{
    q.named = named_ship(g);
    if (q.named.kind == NamedShip::Kind::book) {
        q.ship_key = q.named.key;
        q.ship_named = true;
    } else if (q.named.kind == NamedShip::Kind::unknown) {
        // Only the question's figures are used; a route that needs her
        // book refuses where it reads it (ListSolver::ship).
        q.notes.push_back(unknown_ship_note(q.named));
    }
    q.lbp_m = num(g, figures::lbp);
    q.breadth_m = num(g, figures::list_breadth);
    // A box by her dimensions under the box's own names (her length_m alone
    // names a book by its LBP), where no book is named, or by the hull words.
    const auto box_key = given::first_key(g, figures::loll_box_length);
    // Only the first of the figure's names marks a box. A length found under one of its other
    // names leaves the question without a box unless the ship is named as one.
    const bool box_dimensions = box_key && *box_key == figures::loll_box_length.all_names().front();
    if (q.named.kind == NamedShip::Kind::box || (box_dimensions && q.named.kind == NamedShip::Kind::none)) {
        const auto length = num(g, figures::loll_box_length);
        const auto breadth = num(g, figures::loll_breadth);
        // Both dimensions are needed once the hull is taken as a box. When neither is stated the
        // message speaks of the length alone.
        if (!length || !breadth) {
            throw ValueError("A box-shaped vessel is worked from her length and breadth (box_length_m, "
                             "box_breadth_m), and the question states " +
                             std::string(length ? "no breadth" : "no length") + ".");
        }
        q.box = Question::BoxHull{*length, *breadth};
        // The box's own breadth replaces whatever breadth was read above, so that the hull and
        // q.breadth_m agree.
        q.breadth_m = breadth;
    }

    std::optional<Water> water;
    // A density stated as a number wins over words. Failing that, the names for the water are
    // tried in order until one gives a water, and words that give none are passed over.
    if (auto rd = num(g, figures::list_water_rd)) {
        water = Water(*rd);
    } else {
        for (std::string_view name : figures::list_water_text.all_names()) {
            if (auto found = water_from(value_of(g, name))) {
                water = *found;
                break;
            }
        }
    }
    // This must be taken before the default is filled in: q.water holds a value either way, and
    // only this flag tells a stated water from assumed salt water.
    q.water_stated = water.has_value();
    q.water = water.value_or(Water(SALT_WATER_RD));
}

void read_initial(const Json& g, Question& q)
{
    q.draught_fwd_m = num(g, figures::list_draught_fwd);
    q.draught_aft_m = num(g, figures::list_draught_aft);
    q.draught_even_m = num(g, figures::list_draught);
    q.displacement_t = num(g, figures::list_displacement);
    q.displacement_after_loss_t = num(g, figures::list_displacement_after_loss);
    q.tmd_after_loss_m = num(g, figures::list_tmd_after_loss);

    // Both KGs are read, so that a stated one that is no number is refused.
    const auto fluid = num(g, figures::list_kg_fluid);
    const auto solid = num(g, figures::list_kg_solid);
    const auto flagged = given::flag(g, figures::list_kg_is_fluid);
    // A fluid KG wins over a solid one. The flag saying that the KG is fluid has effect only on a
    // figure stated under the solid KG's names, and without the flag that figure counts as solid.
    if (fluid) {
        q.kg_m = fluid;
        q.kg_is_fluid = true;
    } else if (solid) {
        q.kg_m = solid;
        q.kg_is_fluid = flagged.value_or(false);
    }
    q.gm_solid_given_m = num(g, figures::list_gm_solid);
    q.gm_m = num(g, figures::list_gm);
    q.km_m = num(g, figures::list_km);

    q.list_initial_deg = num(g, figures::list_initial_list);
    // Each side stated sets it, a later name winning; one that names no side clears it.
    for (std::string_view name : figures::list_initial_list_side.all_names()) {
        if (const Json& word = value_of(g, name); !word.is_null()) {
            q.list_initial_side = side_sign(word);
        }
    }
    if (!q.list_initial_deg && q.list_initial_side && !given::flag(g, figures::list_initially_upright)) {
        q.notes.push_back("The initial list is not stated (initial_list_deg), though its side is: she is taken upright "
                          "to begin with (assumed).");
    }
    if (q.list_initial_deg && !q.list_initial_side) {
        q.list_initial_side = STBD;
        q.notes.push_back("The side of the initial list is not stated; starboard assumed.");
    }
    // An upright ship overrides any degrees stated: an initial list of 3 with this flag true
    // becomes 0. It comes after the side is defaulted, so a ship said only to be upright gets no
    // note about an assumed starboard list.
    if (given::flag(g, figures::list_initially_upright).value_or(false)) {
        q.list_initial_deg = 0.0;
    }
    q.listing_moment_given_tm = num(g, figures::list_listing_moment);
    q.gg_h_given_m = num(g, figures::list_gg_h);
    const auto list = num(g, figures::list_list);
    const auto heel = num(g, figures::list_heel);
    q.list_given_deg = list ? list : heel;

    // With no KM stated, KM is built as KG + GM, taking the GM of the KG's own kind first. A solid
    // KG of 7.20 m with a solid GM of 0.80 m gives a KM of 8.00 m. km_derived marks that the
    // question did not state it.
    if (!q.km_m && q.kg_m) {
        const auto same = q.kg_is_fluid ? q.gm_m : q.gm_solid_given_m;
        const auto other = q.kg_is_fluid ? q.gm_solid_given_m : q.gm_m;
        if (auto gm = same ? same : other) {
            q.km_m = *q.kg_m + *gm;
            q.km_derived = true;
        }
    }
    // Reached with a KM still missing only when the question states none and KG + GM could not
    // give one, so KB + BM is the last resort.
    if (!q.km_m) {
        // A KM stated as KB + BM is a stated KM, judged against the book as one.
        const StatedKm sum = stated_km(std::nullopt, num(g, figures::kb), num(g, figures::bm));
        if (sum.km_m) {
            q.km_m = sum.km_m;
            q.km_from_kb_bm = true;
        }
    }
}

void read_stated_fsm(const Json& g, Question& q)
{
    if (auto fsm = num(g, figures::free_surface_moment)) {
        // A stated moment of 0 adds no entry, so the list of free surfaces holds no empty line for
        // it.
        if (*fsm != 0.0) {
            q.fsm_extra.push_back({"free surface moment stated", *fsm, fx(*fsm, 1) + " t m as stated", true});
        }
    }
    // A stated inertia becomes a moment when multiplied by the liquid's relative density: 500 m4
    // in water of 1.025 gives 512.5 t m. The ship's own water is used unless a density for the
    // tank's liquid is stated. This entry is added beside a stated moment, not in place of it.
    if (auto i = stated_inertia(g, true)) {
        double rd = q.water.rd();
        std::string described = "the water the tank is open to";
        if (auto liquid = num(g, figures::list_tank_liquid_rd)) {
            rd = *liquid;
            described = "RD of the liquid";
        }
        const double fsm = *i * rd;
        q.fsm_extra.push_back({"free surface created, i = " + gx(*i) + " m4", fsm,
                               gx(*i) + " x " + fx(rd, 3) + " (" + described + ") = " + fx(fsm, 1) + " t m"});
    }
    // The tabulated moment and the tabulated inertia share one field. The inertia is read only
    // when no moment is stated.
    q.tabulated_fsm_top = num(g, figures::list_tabulated_fsm);
    if (!q.tabulated_fsm_top) {
        q.tabulated_fsm_top = num(g, figures::list_tabulated_inertia);
    }
    // A density of 0 counts as not stated and leaves the default in place. The value must be
    // settled before read_question builds the row context from it.
    if (auto assumed = nonzero(num(g, figures::list_table_assumed_rd))) {
        q.table_assumed_rd = *assumed;
    }
}

// The condition she lists from: her displacement (or a draught that gives
// it), and her KG (or a GM stated for her).
constexpr given::Need CONDITION_NEEDS[] = {
    {{&figures::list_displacement, &figures::list_draught, &figures::list_draught_fwd}},
    {{&figures::list_kg_solid, &figures::list_kg_fluid, &figures::list_gm, &figures::list_gm_solid}},
};
// Each entry of the needs is one thing required, and the figures inside it are alternatives.
// require_condition_impl picks entries by position, 0 for the displacement and 1 for the KG, so
// their order must not change.
constexpr given::Route CONDITION = {"the condition she lists from", CONDITION_NEEDS};
// The forward draught is entry 0 and the aft draught entry 1. The check for a lone draught uses
// these positions to name the one that is absent.
constexpr given::Need DRAUGHT_NEEDS[] = {{{&figures::list_draught_fwd}}, {{&figures::list_draught_aft}}};
constexpr given::Route DRAUGHTS = {"her true mean draught from the draughts forward and aft", DRAUGHT_NEEDS};

// The condition she lists from, where the question works anything on her:
// her displacement (or her draughts), and her KG unless the permitted list
// answers for it. Each need met is recorded as the question states it.
void require_condition_impl(const Json& g, Question& q)
{
    // One end draught without the other cannot give a mean, unless an even draught is stated as
    // well. With only the forward draught stated, index 1 is chosen and the aft draught is asked
    // for.
    if (q.draught_fwd_m.has_value() != q.draught_aft_m.has_value() && !q.draught_even_m) {
        given::refuse_missing(DRAUGHT_NEEDS[q.draught_fwd_m ? 1 : 0], DRAUGHTS);
    }
    const bool kg_given = q.kg_m || q.gm_m || q.gm_solid_given_m;
    const bool floating = q.displacement_t || q.displacement_after_loss_t || (q.draught_fwd_m && q.draught_aft_m) ||
                          q.draught_even_m;
    // A tank, a permitted list or a grab weight counts as work on the ship only when a KG or GM is
    // also given. A question about a tank's free surface alone is thus not asked for her
    // displacement.
    const bool worked_on_her = !q.items.empty() || !q.then_items.empty() || q.shift || q.derrick() ||
                               q.flooded || q.deep_tank || q.transfer || q.list_initial_deg.value_or(0.0) != 0.0 ||
                               q.listing_moment_given_tm || !q.compare_tanks.empty() ||
                               (kg_given && (q.tank || q.max_list_deg || q.grab_weight_t));
    if (worked_on_her && !q.displacement_after_loss_t) {
        given::found(floating, g, CONDITION_NEEDS[0], CONDITION);
    }
    // A stated GG_h removes the need for a KG here. Otherwise, with no KG or GM but a permitted
    // list, the KG is marked as following from that list, and only without one is the KG need put
    // to the question.
    if (floating && !q.gg_h_given_m) {
        q.kg_by_permitted_list = !kg_given && q.max_list_deg.has_value();
        if (!q.kg_by_permitted_list) {
            given::found(kg_given, g, CONDITION_NEEDS[1], CONDITION);
        }
    }
}

// A slack tank stated by its dimensions.
constexpr given::Need TANK_NEEDS[] = {{{&figures::space_length, &figures::slack_tank_length_stated}, "length_m"},
                                      {{&figures::space_breadth, &figures::slack_tank_breadth_stated}, "breadth_m"}};
// This route serves a db_tank entry, where the general length and breadth names are accepted too.
// TANK_TOP serves figures stated beside the rest of the question and takes only the slack tank's
// own names.
constexpr given::Route TANK = {"the free surface of the tank", TANK_NEEDS};
constexpr given::Need TANK_TOP_NEEDS[] = {{{&figures::slack_tank_length_stated}}, {{&figures::slack_tank_breadth_stated}}};
constexpr given::Route TANK_TOP = {"the free surface of the tank", TANK_TOP_NEEDS};
// What the tank's figures are for: the compartments emptied, and the liquid
// loaded into one of them.
constexpr given::Need EMPTIED_NEEDS[] = {{{&figures::list_sounding, &figures::list_ullage}}};
constexpr given::Route EMPTIED = {"the compartments emptied", EMPTIED_NEEDS};
constexpr given::Need FILL_NEEDS[] = {{{&figures::list_tank_fill}}, {{&figures::list_fill_side}}};
// Entry 0 is the amount loaded and entry 1 the side it goes into. read_tank_geometry refuses with
// whichever of the two is absent.
constexpr given::Route FILL = {"the liquid loaded into one compartment of the tank", FILL_NEEDS};

// The figures of a tank's liquid the question states without a tank to
// hold it: the compartments emptied, the side filled, the liquid loaded,
// its sounding or ullage, or (where nothing else is of a tank) its RD.
std::optional<std::string> tank_figure_without_tank(const Json& g)
{
    // The key is returned as the question spells it, so the refusal can quote it. When several are
    // stated, the order of this row decides which one is named.
    for (const given::FigureDef* row : {&figures::list_emptied, &figures::list_fill_side, &figures::list_tank_fill,
                                        &figures::list_sounding, &figures::list_ullage}) {
        if (const auto key = given::key_of(g, *row)) {
            return key;
        }
    }
    // A liquid density may belong to another tank or to a stated inertia, so it counts as stray
    // only when none of these is present.
    const bool other_tank = stated_inertia(g, true) || value_of(g, figures::list_tank).is_object() ||
                            given::key_of(g, figures::list_transfer_weight) ||
                            value_of(g, figures::list_transfer_from).is_object() ||
                            value_of(g, figures::list_transfer_to).is_object() ||
                            value_of(g, figures::list_deep_tank).is_object();
    if (!other_tank) {
        return given::key_of(g, figures::list_tank_liquid_rd);
    }
    return std::nullopt;
}

void read_tank_geometry(const Json& g, Question& q)
{
    const Json& db = value_of(g, figures::list_db_tank);
    // The tank's own figures come from db_tank when that is an object, and otherwise from the
    // question itself. The liquid's density, the emptied compartments and the filling are read
    // from the question in both cases.
    const Json& source = db.is_object() ? db : g;
    const std::optional<StatedTank> stated =
        read_stated_tank(db, g);
    // Without a usable length and breadth there are four ways out: an incomplete db_tank is
    // checked against its needs, then a lone top-level length or breadth, then a stray tank figure
    // is refused by name. If none applies, the question has no such tank and q.tank stays unset.
    if (!stated) {
        if (db.is_object()) {
            given::require(db, TANK, "db_tank");
        }
        const bool half = given::key_of(g, figures::slack_tank_length_stated) ||
                          given::key_of(g, figures::slack_tank_breadth_stated);
        if (half) {
            given::require(g, TANK_TOP);
        }
        if (const auto figure = tank_figure_without_tank(g)) {
            throw ValueError("db_tank is not stated, and the " + *figure +
                             " the question gives is of a tank it does not describe: its free surface cannot be "
                             "worked without the tank's length and breadth");
        }
        return;
    }
    TankGeometry tank;
    tank.length_m = stated->length_m;
    tank.breadth_m = stated->breadth_m;
    tank.compartment_count = stated->compartments;
    // An empty plane is not copied, so TankGeometry keeps its own default.
    if (!stated->plane.empty()) {
        tank.plane = stated->plane;
    }
    if (!given::key_of(source, figures::slack_tank_compartments) &&
        !given::key_of(source, figures::slack_tank_bulkheads)) {
        q.notes.push_back("The tank's division is not stated (n_compartments, longitudinal_bulkheads): one undivided "
                          "compartment is assumed.");
    }
    tank.depth_m = db.is_object() ? num(db, figures::list_tank_depth) : num(g, figures::list_tank_depth_stated);

    // The density is taken from a stated number first, then from words for the contents, and last
    // from the water she floats in, which is noted as an assumption.
    if (auto rd = num(g, figures::list_tank_liquid_rd)) {
        q.tank_rd = *rd;
    } else if (auto contents = water_from(value_of(source, figures::list_tank_contents))) {
        q.tank_rd = contents->rd();
    } else {
        q.tank_rd = q.water.rd();
        q.notes.push_back("No density for the liquid in the tank; the water the ship floats in is assumed.");
    }
    // The test is written as not above 0, rather than as 0 or below, so that a NaN is refused too.
    if (!(q.tank_rd > 0.0)) {
        throw ValueError("the relative density of the liquid in the tank must be above 0, not " + gx(q.tank_rd));
    }
    q.tank_ullage_m = num(source, figures::list_ullage);
    q.tank_sounding_m = num(source, figures::list_sounding);
    const Json& emptied = value_of(g, figures::list_emptied);
    // Several compartments come as an array and a single one may come as a plain string. Both end
    // up in the same list.
    if (emptied.is_array()) {
        for (const Json& name : emptied) {
            q.tank_emptied.push_back(text_of(name));
        }
    } else if (emptied.is_string()) {
        q.tank_emptied.push_back(emptied.get<std::string>());
    }
    const Json& fill_side = value_of(g, figures::list_fill_side);
    q.tank_fill_side = side_sign(fill_side);
    // A side that is stated but not recognised is filled to starboard, so the filling still has a
    // side to go to.
    if (!q.tank_fill_side && !fill_side.is_null()) {
        q.tank_fill_side = side_or_starboard(fill_side, STBD, &q.notes);
    }
    q.tank_fill_t = num(g, figures::list_tank_fill);
    // One branch applies at most. Emptied compartments need a sounding or ullage, a side needs an
    // amount, and an amount needs a side only if the tank is divided, since an undivided tank has
    // one compartment to fill. A sounding with neither emptying nor filling is noted as unused.
    if (!q.tank_emptied.empty()) {
        if (!given::meets(source, EMPTIED_NEEDS[0])) {
            given::refuse_missing(EMPTIED_NEEDS[0], EMPTIED, db.is_object() ? "db_tank" : "");
        }
    } else if (!fill_side.is_null() && !q.tank_fill_t) {
        given::refuse_missing(FILL_NEEDS[0], FILL);
    } else if (q.tank_fill_t && fill_side.is_null() && tank.divided()) {
        given::refuse_missing(FILL_NEEDS[1], FILL);
    } else if (q.tank_sounding_m || q.tank_ullage_m) {
        q.notes.push_back("No compartment is stated emptied (emptied): every compartment is taken slack (assumed), "
                          "and the sounding is not used.");
    }
    // The tank is stored last, after the refusals above, so q.tank is set only when its figures
    // have passed them.
    q.tank = tank;
}

// The grabs worked within a permitted list: the list, and where they take
// the cargo. A split of cargo between two spaces: its weight, and the
// spaces' distance off the centreline. GM from a list: its lever and list.
constexpr given::Need GRAB_NEEDS[] = {{{&figures::list_max_list}}, {{&figures::quay_distance, &figures::quay_tcg}}};
constexpr given::Route GRABS = {"the grabs worked within the permitted list", GRAB_NEEDS};
constexpr given::Need SPLIT_NEEDS[] = {{{&figures::list_split_cargo}}, {{&figures::list_split_offset}}};
constexpr given::Route SPLIT = {"the cargo split between the spaces each side", SPLIT_NEEDS};
constexpr given::Need GM_FROM_LIST_NEEDS[] = {{{&figures::list_gg_h}}, {{&figures::list_list, &figures::list_heel}}};
constexpr given::Route GM_FROM_LIST = {"the GM from the list", GM_FROM_LIST_NEEDS};

// q.derrick_kg_m is tested below, so this has to run after the readers that can fill it.
// read_question therefore calls it last.
void read_requirements(const Json& g, Question& q)
{
    q.max_list_deg = num(g, figures::list_max_list);
    q.grab_weight_t = num(g, figures::list_grab_weight);
    q.grab_distance_m = num(g, figures::quay_distance);
    if (!q.grab_distance_m) {
        if (auto tcg = num(g, figures::quay_tcg)) {
            // Only the distance off the centreline is kept, not the side: a quay TCG of -12 m
            // gives 12 m.
            q.grab_distance_m = std::fabs(*tcg);
        }
    }
    q.grab_count_total = num(g, figures::list_grabs_total);
    if (const Json& tank = value_of(g, figures::list_ballast_tank); tank.is_object()) {
        q.ballast_tank = tank;
    }
    q.transfer_tcg_m = num(g, figures::list_transfer_tcg);
    // Failing a lever stated on its own, the one in the transfer tanks' entry is used, the figure
    // for each tank coming before an ordinary TCG or distance. If that entry is not an object, an
    // empty one stands in and the lever stays unset.
    if (!q.transfer_tcg_m) {
        const Json& tanks = mapping_or_empty(value_of(g, figures::list_transfer_tanks));
        const auto each = num(tanks, figures::list_transfer_tcg_each);
        const auto tcg = item_tcg_stated(tanks);
        q.transfer_tcg_m = each ? each : tcg;
    }
    q.cargo_split_t = num(g, figures::list_split_cargo);
    q.cargo_split_offset_m = num(g, figures::list_split_offset);
    q.cargo_split_kg_m = num(g, figures::list_split_kg);
    q.heavy_unit_t = num(g, figures::list_heavy_unit);
    // A grab weight brings in the need for a permitted list and a quay distance, except where a
    // derrick KG is set.
    if (q.grab_weight_t && !q.derrick_kg_m) {
        given::require(g, GRABS);
    }
    // Any one of the three figures shows that a split is meant, and the weight and the offset are
    // then both needed. The KG can start this check but is not itself required.
    if (q.cargo_split_t || q.cargo_split_offset_m || q.cargo_split_kg_m) {
        given::require(g, SPLIT);
    }
    const bool floating = q.displacement_t || q.draught_even_m || (q.draught_fwd_m && q.draught_aft_m);
    // A list with neither a floating condition nor a KG can only serve to find GM, so GG_h is then
    // required. A stated GG_h in turn requires a list or heel, whatever else is given.
    if (q.gg_h_given_m || (q.list_given_deg && !floating && !q.kg_m)) {
        given::require(g, GM_FROM_LIST);
    }

}

}  // namespace


// ---------------------------------------------------------------------------
// Readers

std::optional<int> side_in_name(std::string_view name)
{
    // The underscore is part of the match, so a name such as tcg_port_m gives port while
    // transport_m gives no side.
    if (given::contains(name, "_port")) {
        return PORT;
    }
    if (given::contains(name, "_stbd") || given::contains(name, "_starboard")) {
        return STBD;
    }
    return std::nullopt;
}

// The side is looked for first in the name of the lever's key, then in the side words in the order
// given. With no side found, the figure is returned with the sign it was stated with.
std::optional<double> signed_lever(const Json& d, const given::FigureDef& lever,
                                   std::initializer_list<const given::FigureDef*> sides,
                                   std::vector<std::string>* notes)
{
    const auto key = given::first_key(d, lever);
    if (!key) {
        return std::nullopt;
    }
    // The dereference relies on num giving a figure whenever first_key has found a key for the
    // same definition.
    const double figure = *num(d, lever);
    if (const std::optional<int> named = side_in_name(*key)) {
        return figure * *named;
    }
    bool stated = false;
    for (const given::FigureDef* side : sides) {
        for (std::string_view name : side->all_names()) {
            const Json& word = value_of(d, name);
            stated = stated || (!word.is_null() && !trimmed(text_of(word)).empty());
            if (const std::optional<int> sign = side_sign(word)) {
                return given::across(figure, sign, *key, name);
            }
        }
    }
    // A lever of 0 lies on the centreline, where the side makes no difference, so an unrecognised
    // side word is noted only for other figures.
    if (stated && figure != 0.0) {
        note_once(notes, SIDE_NOT_RECOGNISED);
    }
    return figure;
}

std::optional<double> item_lever(const Json& d, std::vector<std::string>* notes)
{
    // The distance is looked up (and refused when it is no number) even where a TCG is stated.
    const auto tcg = signed_lever(d, figures::list_item_tcg, {&figures::item_side}, notes);
    const auto distance = num(d, figures::list_item_offset);
    if (tcg || !distance) {
        return tcg;
    }
    return signed_lever(d, figures::list_item_offset, {&figures::item_side}, notes);
}

// Unlike item_lever, this applies no side word and no side in the key's name: the figure comes
// back as stated, with the TCG before the distance.
std::optional<double> item_tcg_stated(const Json& d)
{
    const auto tcg = num(d, figures::list_item_tcg);
    const auto distance = num(d, figures::list_item_offset);
    return tcg ? tcg : distance;
}

std::string name_of(const Json& d, const std::string& fallback)
{
    return reading::stated_text(d, figures::list_item_name).value_or(fallback);
}

// Finds load, loads, loaded or loading as a whole word, in upper or lower case. "Loading 200 t"
// matches; "unloading" fails on the letter before, and "loader" fails because a letter follows
// once no ending fits.
bool says_loading(std::string_view words)
{
    const std::string text = lower(words);
    for (std::size_t at = text.find("load"); at != std::string::npos; at = text.find("load", at + 1)) {
        if (at > 0 && is_letter(text[at - 1])) {
            continue;
        }
        std::size_t end = at + 4;
        for (std::string_view ending : {"ing", "ed", "s"}) {
            // A match at `at` guarantees four characters, so `end` is at most the length of the
            // text, and compare at that position cannot throw.
            if (text.compare(end, ending.size(), ending) == 0) {
                end += ending.size();
                break;
            }
        }
        if (end >= text.size() || !is_letter(text[end])) {
            return true;
        }
    }
    return false;
}

// read_question does not call this itself. It needs a Question already filled by it, since it
// judges the fields read there, and it sets kg_by_permitted_list on it.
void require_condition(const Json& given, Question& q)
{
    require_condition_impl(given.is_object() ? given : Json::object(), q);
}

Question read_question(const Json& given)
{
    // Anything that is not an object is read as an empty question, so the readers can look up
    // names without checking first.
    const Json g = given.is_object() ? given : Json::object();
    Question q;
    read_book_and_water(g, q);
    read_initial(g, q);
    q.quay_side = stated_side(g, figures::quay_side);
    read_stated_fsm(g, q);
    read_tank_geometry(g, q);
    // The context takes the water's density, the table's assumed density and whether a KG is
    // stated as they are now, so the steps that set them must come before it. Its notes pointer
    // leads into the local q, so the context must not outlive this call.
    reading::RowContext ctx{q.water.rd(), q.table_assumed_rd, &q.notes, q.kg_m.has_value()};
    reading::read_rows(g, q, ctx);
    reading::read_derrick(g, q);
    read_requirements(g, q);
    return q;
}

}  // namespace stability::problems::list_fsm
