// "P-INCLINE": the GM the pendulum measures at the displacement as inclined,
// the KG at the experiment, and the lightship once what is not lightship is
// taken off and what is not yet aboard is put on.
//
//   W 5000 t, w 10 t moved 12 m, pendulum 8 m, deflection 0.15 m, KM 8.0 m:
//   tan(heel) 0.018750, GM = 10 x 12 x 8 / (5000 x 0.15) = 1.2800 m,
//   fluid KG 6.7200 m; with nothing to take off, the lightship is that condition.
//
// Every figure from the GM on is worked twice: on the GM in full (the exact
// chain) and on the GM rounded to the decimals the question prints (the
// printed chain). The setting incline_chain picks the one that carries the
// canonical names; the other is returned beside it.

#include "stability/problems/special/special_common.h"
#include "stability/problems/special/special_solvers.h"

#include "stability/errors.h"
#include "stability/given/needs.h"
#include "stability/given/rules.h"
#include "stability/figures/incline.h"
#include "stability/figures/special.h"
#include "stability/numfmt.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace stability::problems::special {
namespace {

/// Two fluid KGs further apart than this are reported as two chains.
constexpr double CHAIN_DIFFERENCE_M = 0.0005;

struct InclineItem {
    std::string name;
    double w_t = 0.0;
    std::optional<double> kg_m;
    double fsm_tm = 0.0;
    /// "remove", "keep" or "add".
    std::string action = "remove";
    std::string reason;
    /// Where the question states it ("items[2]"), for a figure it lacks.
    std::string where;

    /// The weight, and so its free surface, was aboard at the test.
    bool present_at_test() const { return action != "add"; }
    std::optional<double> moment_tm() const
    {
        return kg_m ? std::optional<double>(w_t * *kg_m) : std::nullopt;
    }
    Json row() const
    {
        return Json{{"name", name},
                    {"w_t", w_t},
                    {"kg_m", kg_m ? Json(*kg_m) : Json(nullptr)},
                    {"fsm_tm", fsm_tm},
                    {"action", action},
                    {"reason", reason}};
    }
};

struct Action {
    std::string action;
    std::string reason;
};

bool starts_with(const std::string& text, std::string_view head)
{
    return text.rfind(head, 0) == 0;
}

bool contains_any(const std::string& text, auto const& words)
{
    return std::any_of(std::begin(words), std::end(words),
                       [&](std::string_view w) { return text.find(w) != std::string::npos; });
}

/// The action a listed item asks for, the first rule that applies.
Action incline_action(const Json& item, const std::string& fallback)
{
    const Json& stated = given::value_of(item, figures::incline_item_action);
    if (stated.is_string()) {
        const std::string text = given::lower(given::trimmed(stated.get<std::string>()));
        if (starts_with(text, "add")) {
            return {"add", "the question puts this weight on"};
        }
        if (starts_with(text, "remove") || starts_with(text, "deduct")) {
            return {"remove", "the question takes this weight off"};
        }
        if (starts_with(text, "ignore") || starts_with(text, "keep")) {
            return {"keep", "the question leaves this weight in place"};
        }
    }
    // A weight to deduct is taken off; one to keep stays.
    for (const given::FigureDef* row : {&figures::incline_item_deduct, &figures::incline_item_keep}) {
        const Json& value = given::value_of(item, *row);
        if (!value.is_boolean()) {
            continue;
        }
        const bool set = value.get<bool>();
        const bool keep = row == &figures::incline_item_keep ? set : !set;
        return {keep ? "keep" : "remove", "the question's own '" + *given::key_of(item, *row) + "' flag"};
    }
    if (given::value_of(item, figures::incline_item_add) == Json(true)) {
        return {"add", "the question's own 'add' flag"};
    }
    if (given::value_of(item, figures::incline_in_lightship) == Json(true)) {
        return {"keep", "the question says it belongs to the lightship"};
    }
    std::string words = given::joined_text(item, figures::incline_item_name);
    const std::string note = given::joined_text(item, figures::incline_item_note);
    words += (words.empty() || note.empty() ? "" : " ") + note;
    if (contains_any(words, TO_ADD_WORDS)) {
        return {"add", "the item is still ashore and is to be fitted"};
    }
    if (fallback == "remove" && contains_any(words, LIGHTSHIP_WORDS)) {
        return {"keep",
                "water in boilers to working level is part of the lightship condition, so neither it nor its free "
                "surface is taken out (Nov 2008 markers' report)"};
    }
    return {fallback, ""};
}

std::string name_of(const Json& mapping, const std::string& fallback)
{
    const Json& value = given::value_of(mapping, figures::incline_item_name);
    if (value.is_null()) {
        return fallback;
    }
    return given::text_of(value);
}

/// An item's weight: its signed w_t, else its weight under another name.
std::optional<double> weight_of(const Json& item)
{
    if (auto w = num(item, figures::incline_item_w)) {
        return w;
    }
    return num(item, figures::incline_item_weight);
}

/// An item that states no weight is refused, naming it, when it names
/// itself: without a weight it can be neither taken off nor put on. An
/// entry with nothing to name it is passed over.
[[noreturn]] void refuse_weightless(const std::string& where, const Json& item)
{
    const Json& name = given::value_of(item, figures::incline_item_name);
    throw ValueError("P-INCLINE needs the weight of " + where +
                     (name.is_null() ? std::string() : " (" + given::text_of(name) + ")") + ": " + where +
                     ".w_t is not stated, so it can be neither taken off nor put on");
}

/// The figures of an item (its weight, Kg, free surface) stated nearer
/// zero than a question prints are refused, named as `where` (items[2])
/// places the item.
void refuse_tiny_figures(const Json& entry, const std::string& where, std::span<const given::FigureDef* const> rows)
{
    for (const given::FigureDef* row : rows) {
        if (auto key = given::first_key(entry, *row)) {
            refuse_unprinted(entry, *row, num(entry, *row), INCLINE_ID, where + "." + *key);
        }
    }
}

/// An item's own figures.
const given::FigureDef* const ITEM_FIGURES[] = {&figures::incline_item_w, &figures::incline_item_weight,
                                                &figures::incline_item_kg, &figures::incline_item_fsm};
const given::FigureDef* const RELOCATED_FIGURES[] = {&figures::incline_item_w, &figures::incline_item_weight,
                                                     &figures::incline_from_kg, &figures::incline_to_kg};

/// The weight table, in the order the question's lists give it.
// A weight aboard at the experiment, or to come aboard or go ashore: its
// size (one with no Kg is left in the lightship, with a note saying so).
constexpr given::Need ITEM_NEEDS[] = {{{&figures::incline_item_w, &figures::incline_item_weight}}};
constexpr given::Route ITEM = {"the lightship from the weights aboard at the experiment", ITEM_NEEDS};

// A slack tank gives its free surface by its length and breadth; a weight
// moved to a new height needs both heights.
constexpr given::Need SLACK_TANK_NEEDS[] = {{{&figures::incline_tank_length}}, {{&figures::incline_tank_breadth}}};
constexpr given::Route SLACK_TANK = {"the free surface of the slack tank", SLACK_TANK_NEEDS};
constexpr given::Need RELOCATED_NEEDS[] = {{{&figures::incline_from_kg}}, {{&figures::incline_to_kg}}};
constexpr given::Route RELOCATED = {"the weight moved to a new height", RELOCATED_NEEDS};

/// The weight table; `notes` says what was taken for a figure an item
/// leaves out (no name, no free surface) and which lists the question states
/// none of.
std::vector<InclineItem> build_items(const Json& given, std::vector<std::string>& notes)
{
    std::string without_fsm;
    struct ListRow {
        const given::FigureDef& row;
        const char* action;
        bool forced;
    };
    static const ListRow LISTS[] = {
        {figures::incline_items_aboard, "remove", false},
        {figures::incline_deductibles, "remove", true},
        {figures::incline_to_add, "add", true},
    };
    std::vector<InclineItem> items;
    for (const ListRow& list : LISTS) {
        // Every list the row names is read, not only the first present.
        for (std::string_view key : list.row.all_names()) {
            const Json& stated = given::value_of(given, key);
            auto take = [&](const Json& entry, const std::string& where, std::optional<std::size_t> index) {
                auto w = weight_of(entry);
                if (!w) {
                    if (given::value_of(entry, figures::incline_item_name).is_null()) {
                        return;
                    }
                    refuse_weightless(where, entry);
                }
                given::require(entry, ITEM, key, index);
                if (given::value_of(entry, figures::incline_item_name).is_null()) {
                    notes.push_back(where + " is not named (name): it is " +
                                    (list.forced ? std::string(list.action == "add" ? "put on" : "taken off")
                                                 : "taken off as a weight aboard at the experiment") +
                                    ", as its list has it.");
                }
                if (!num(entry, figures::incline_item_fsm)) {
                    without_fsm += (without_fsm.empty() ? "" : ", ") + where;
                }
                InclineItem item;
                item.name = name_of(entry, "weight");
                item.where = where;
                item.w_t = *w;
                item.kg_m = num(entry, figures::incline_item_kg);
                item.fsm_tm = num(entry, figures::incline_item_fsm).value_or(0.0);
                refuse_tiny_figures(entry, where, ITEM_FIGURES);
                if (list.forced) {
                    item.action = list.action;
                } else {
                    Action a = incline_action(entry, list.action);
                    item.action = a.action;
                    item.reason = a.reason;
                }
                items.push_back(item);
            };
            // A list's items are named by their place in it (items[2]); a
            // single mapping is a list of one. Entries that are not mappings
            // are passed over.
            if (stated.is_object()) {
                take(stated, std::string(key), std::nullopt);
            } else if (stated.is_array()) {
                for (std::size_t i = 0; i < stated.size(); ++i) {
                    if (stated[i].is_object()) {
                        take(stated[i], std::string(key) + "[" + std::to_string(i + 1) + "]", i);
                    }
                }
            }
        }
    }

    const Json& boiler = given::value_of(given, figures::incline_boiler_water);
    if (boiler.is_object()) {
        auto w = weight_of(boiler);
        if (!w) {
            refuse_weightless(*given::key_of(given, figures::incline_boiler_water), boiler);
        }
        InclineItem item;
        item.name = name_of(boiler, "boiler water");
        item.where = *given::key_of(given, figures::incline_boiler_water);
        item.w_t = *w;
        item.kg_m = num(boiler, figures::incline_item_kg);
        item.fsm_tm = num(boiler, figures::incline_item_fsm).value_or(0.0);
        if (!num(boiler, figures::incline_item_fsm)) {
            without_fsm += (without_fsm.empty() ? "" : ", ") + item.where;
        }
        refuse_tiny_figures(boiler, *given::key_of(given, figures::incline_boiler_water), ITEM_FIGURES);
        const Json& in_lightship = given::value_of(boiler, figures::incline_in_lightship);
        if (in_lightship == Json(false)) {
            item.action = "remove";
            item.reason = "the question says this water is not part of the lightship";
        } else {
            item.action = "keep";
            item.reason = "water in boilers to working level is part of the lightship";
            if (in_lightship.is_null()) {
                item.reason += " (" + item.where + ".include_in_lightship is not stated)";
            }
        }
        items.push_back(item);
    }

    const Json& moved = given::value_of(given, figures::incline_relocated);
    if (moved.is_object()) {
        auto w = weight_of(moved);
        if (!w) {
            refuse_weightless(*given::key_of(given, figures::incline_relocated), moved);
        }
        auto from = num(moved, figures::incline_from_kg);
        auto to = num(moved, figures::incline_to_kg);
        given::require(moved, RELOCATED, *given::key_of(given, figures::incline_relocated));
        refuse_tiny_figures(moved, *given::key_of(given, figures::incline_relocated), RELOCATED_FIGURES);
        if (from && to) {
            items.push_back({"relocated weight, from", *w, from, 0.0, "remove", "the weight leaves its old height"});
            items.push_back({"relocated weight, to", *w, to, 0.0, "add", "and is refitted at the new one"});
        }
    }

    const Json& tank = given::value_of(given, figures::incline_slack_tank);
    auto length = num(tank, figures::incline_tank_length);
    auto breadth = num(tank, figures::incline_tank_breadth);
    if (tank.is_object()) {
        given::require(tank, SLACK_TANK, *given::key_of(given, figures::incline_slack_tank));
    }
    if (tank.is_object() && length && breadth && *length != 0.0 && *breadth != 0.0) {
        const auto stated_rd = num(tank, figures::incline_tank_rd);
        const double rd = stated_rd.value_or(1.0);
        if (!stated_rd) {
            notes.push_back(*given::key_of(given, figures::incline_slack_tank) +
                            ".rd is not stated: its liquid is taken as fresh water, RD 1.000.");
        }
        const double fsm = fsm_from_inertia(*length * std::pow(*breadth, 3) / 12.0, rd);
        const Json& tank_name = given::value_of(tank, figures::incline_item_name);
        InclineItem* match = nullptr;
        if (!tank_name.is_null()) {
            const std::string wanted = given::lower(given::trimmed(given::text_of(tank_name)));
            for (InclineItem& item : items) {
                if (given::lower(given::trimmed(item.name)) == wanted) {
                    match = &item;
                    break;
                }
            }
        }
        if (match) {
            match->fsm_tm = fsm;
        } else {
            items.push_back({tank_name.is_null() ? "slack tank" : given::text_of(tank_name), 0.0, std::nullopt, fsm,
                             "remove", "free surface from the tank dimensions"});
        }
    }
    if (!without_fsm.empty()) {
        notes.push_back("No free surface is stated for " + without_fsm + " (fsm_tm): none is taken for them.");
    }
    // The lists the question states none of are none: nothing of them is
    // taken off, put on or moved.
    std::string none;
    for (const given::FigureDef* row : {&figures::incline_items_aboard, &figures::incline_deductibles,
                                        &figures::incline_to_add, &figures::incline_boiler_water,
                                        &figures::incline_slack_tank, &figures::incline_relocated}) {
        if (given::value_of(given, *row).is_null()) {
            none += (none.empty() ? "" : ", ") + std::string(row->main_name());
        }
    }
    if (!none.empty()) {
        notes.push_back("Not stated, and taken as none: " + none + ".");
    }
    return items;
}

/// One chain's figures from a GM.
struct Chain {
    double gm_m = 0.0;
    double kg_fluid_m = 0.0;
    double fsc_present_m = 0.0;
    double fsc_removed_m = 0.0;
    double kg_solid_m = 0.0;
    double kg_after_removed_m = 0.0;
    double vertical_moment_tm = 0.0;
    double light_moment_tm = 0.0;
    double light_displacement_t = 0.0;
    std::optional<double> light_kg_m;
};

struct FreeSurface {
    double present_tm = 0.0;
    double removed_tm = 0.0;
    double kept_tm = 0.0;
    double added_tm = 0.0;
};

Chain work_chain(double gm, double km, double w, const FreeSurface& fs, const std::vector<InclineItem>& items,
                 bool added_fsm_in)
{
    Chain c;
    c.gm_m = gm;
    c.kg_fluid_m = km - gm;
    c.fsc_present_m = fs.present_tm / w;
    c.fsc_removed_m = fs.removed_tm / w;
    c.kg_solid_m = c.kg_fluid_m - c.fsc_present_m;
    c.kg_after_removed_m = c.kg_fluid_m - c.fsc_removed_m;
    c.vertical_moment_tm = w * c.kg_solid_m;
    c.light_moment_tm = w * c.kg_fluid_m - fs.removed_tm;
    c.light_displacement_t = w;
    double removed_t = 0.0;
    for (const InclineItem& item : items) {
        if (item.action == "remove") {
            removed_t += std::fabs(item.w_t);
        }
    }
    given::refuse_removal_of_ship(removed_t, w, "the weights to be taken off her as inclined");
    for (const InclineItem& item : items) {
        auto moment = item.moment_tm();
        if (!moment || item.action == "keep") {
            continue;
        }
        const double sign = item.action == "remove" ? -1.0 : 1.0;
        c.light_displacement_t += sign * item.w_t;
        c.light_moment_tm += sign * *moment;
    }
    if (added_fsm_in) {
        c.light_moment_tm += fs.added_tm;
    }
    c.light_displacement_t = clean(c.light_displacement_t);
    if (c.light_displacement_t != 0.0) {
        c.light_kg_m = c.light_moment_tm / c.light_displacement_t;
    }
    return c;
}

/// One inclining solve, stage by stage: 1 km (only when the book supplies
/// KM), 2 gm, 3 fsm, 4 kg, 5 lightship.
class InclineSolver : SolverBase {
public:
    InclineSolver(const Json& given, const Settings& unit_settings);

    Json run();

private:
    /// The displacement as inclined, refused when absent or not above zero.
    static double displacement_of(const Json& given);
    void stage_km();
    void stage_gm();
    void measured_gm(Stage& s2);
    void work_chains();
    void sum_free_surface();
    void stage_fsm();
    void stage_kg();
    void stage_lightship();
    void other_fsm_convention(Stage& s5);
    void publish();
    const Chain& carried_chain() const { return exact_carries ? exact_chain : printed_chain; }
    const Chain& other_chain() const { return exact_carries ? printed_chain : exact_chain; }

    const Json& question;
    const Settings& settings;
    double displacement_t = 0.0;
    Water water;
    std::vector<InclineItem> items;

    double km_m = 0.0;
    int km_decimals = 0;
    std::optional<double> tan_theta;
    std::optional<double> heel_deg;
    double gm_m = 0.0;
    /// The decimals the question prints its figures to.
    int printed_decimals = 0;
    double gm_printed_m = 0.0;
    FreeSurface free_surface;
    bool exact_carries = true;
    Chain exact_chain;
    Chain printed_chain;
    std::optional<double> other_convention_kg_m;
};

InclineSolver::InclineSolver(const Json& given, const Settings& unit_settings)
    : SolverBase(INCLINE_ID),
      question(given),
      settings(unit_settings),
      displacement_t(displacement_of(given)),
      water(water_of(given)),
      items(build_items(given, notes))
{
}

// Every route of the experiment: the displacement as inclined.
constexpr given::Need AS_INCLINED_NEEDS[] = {{{&figures::incline_displacement}}};
constexpr given::Route AS_INCLINED = {"the inclining experiment", AS_INCLINED_NEEDS};

double InclineSolver::displacement_of(const Json& given)
{
    auto w_opt = num(given, figures::incline_displacement);
    given::found(w_opt.has_value(), given, AS_INCLINED_NEEDS[0], AS_INCLINED);
    if (*w_opt <= 0.0) {
        throw ValueError("P-INCLINE needs a displacement as inclined above zero");
    }
    return *w_opt;
}

void InclineSolver::stage_km()
{
    // KM: stated, else the printed KM of the book at the displacement as inclined.
    const StatedKm stated = question_km(question);
    auto km_opt = stated.km_m;
    km_decimals = decimals(km_opt);
    if (stated.from_kb_bm) {
        notes.push_back(stated.words + ".");
    }
    if (!km_opt) {
        auto ship = ship_for(question, displacement_t, std::nullopt, water, &notes,
                             "KM at the displacement as inclined");
        if (!ship) {
            throw ValueError("P-INCLINE needs KM, and no book was identified");
        }
        std::optional<Hydrostatics> read;
        try {
            read = ship->at_displacement(displacement_t, water);
        } catch (const OutOfRangeError& error) {
            throw OutOfRangeError("km_m is not stated, and " + ship->title() +
                                  "'s book cannot give KM at the displacement as inclined: " + error.what());
        }
        const Hydrostatics& h = *read;
        km_opt = h.lookup.get("km_m");
        if (!km_opt) {
            throw TableError(h.lookup.table + ": km_m is blank at this entry");
        }
        km_decimals = ship->hydrostatics().decimals_of("km_m");
        Stage& s = working.stage(1, "km", "KM at the displacement as inclined", "read from the hydrostatic table");
        s.read(h, "KM at the inclined displacement");
        if (!water_stated(question)) {
            s.note("No water density stated (water_rd); salt water (RD 1.025) assumed for her KM.");
        }
        s.line("KM", "", fmt(*km_opt, km_decimals, "m"));
        s.note("The question states no KM (km_m), so it is read from " + ship->title() + "'s book as the table prints "
               "it, " + fmt(*km_opt, km_decimals, "m") + "; the interpolation in full gives " + fmt(h.km_m, 4, "m") +
               ".");
        s.result("km_m", *km_opt);
    }
    km_m = *km_opt;
}

// The GM measured by the pendulum, where the question does not state it: the
// weight shifted, how far, the pendulum's length and its deflection.
constexpr given::Need MEASURED_GM_NEEDS[] = {{{&figures::incline_weight_moved}},
                                             {{&figures::incline_shift}},
                                             {{&figures::incline_pendulum}},
                                             {{&figures::incline_deflection}}};
constexpr given::Route MEASURED_GM = {"the GM measured by the pendulum", MEASURED_GM_NEEDS};

// The GM as the question states it, where it states nothing to measure it by.
constexpr given::Need STATED_GM_NEEDS[] = {{{&figures::incline_gm}}};
constexpr given::Route STATED_GM = {"the inclining experiment", STATED_GM_NEEDS};

void InclineSolver::stage_gm()
{
    // The GM: stated, or measured by the pendulum.
    auto gm_stated = num(question, figures::incline_gm);
    Stage& s2 = working.stage(2, "gm", "The GM the experiment measures",
                              "GM = w x d x pendulum length / (W x deflection)");
    if (gm_stated) {
        gm_m = *gm_stated;
        s2.line("GM stated by the question", "", fmt(gm_m, 4, "m"));
    } else {
        // A question that states neither the GM nor anything to measure it
        // by lacks the GM itself.
        const bool any_measured = std::any_of(std::begin(MEASURED_GM_NEEDS), std::end(MEASURED_GM_NEEDS),
                                              [&](const given::Need& need) { return given::meets(question, need); });
        if (!any_measured) {
            given::refuse_missing(STATED_GM_NEEDS[0], STATED_GM, {}, std::nullopt,
                                  "the weight shifted, its distance, the pendulum and its deflection to measure it by");
        }
        measured_gm(s2);
    }
    s2.note("The GM comes out at the displacement AS INCLINED, not at the lightship displacement; using the "
            "lightship figure is the error the markers' reports name most often.");
    s2.note("The conditions the examiner expects to see stated: the ship upright and free of the quay, all moorings "
            "slack, no free surfaces beyond those recorded, the tanks either pressed up or empty, still water and no "
            "wind, the correct weights and distances checked, and only the essential personnel aboard at known "
            "positions.");
    s2.result("gm_fluid_m", gm_m);
}

void InclineSolver::measured_gm(Stage& s2)
{
    // The weight shifted is the one moved across, never the whole set of
    // inclining weights aboard.
    given::require(question, MEASURED_GM);
    auto w = num(question, figures::incline_weight_moved);
    auto d = num(question, figures::incline_shift);
    auto length = num(question, figures::incline_pendulum);
    auto deflection = num(question, figures::incline_deflection);
    if (*length <= 0.0) {
        throw ValueError("P-INCLINE needs a pendulum length above zero");
    }
    if (*deflection <= 0.0) {
        throw ValueError("P-INCLINE needs a deflection above zero");
    }
    tan_theta = *deflection / *length;
    heel_deg = atan_deg(*tan_theta);
    gm_m = *w * *d * *length / (displacement_t * *deflection);
    s2.line("tan(heel)", general(*deflection) + " / " + general(*length), fmt(*tan_theta, 6));
    s2.line("Heel", "", fmt(*heel_deg, 2, "deg"));
    s2.line("GM",
            general(*w) + " x " + general(*d) + " x " + general(*length) + " / (" + general(displacement_t) + " x " +
                general(*deflection) + ")",
            fmt(gm_m, 4, "m"));
}

void InclineSolver::work_chains()
{
    // The decimals the question prints its figures to fix the printed chain.
    printed_decimals = std::max(km_decimals, 2);
    for (const InclineItem& item : items) {
        printed_decimals = std::max(printed_decimals, decimals(item.kg_m));
    }
    printed_decimals = std::clamp(printed_decimals, 2, 3);
    gm_printed_m = r(gm_m, printed_decimals);
    sum_free_surface();
    exact_carries = settings.incline_chain != "printed";
    exact_chain = work_chain(gm_m, km_m, displacement_t, free_surface, items, settings.added_fsm_into_lightship);
    printed_chain = work_chain(gm_printed_m, km_m, displacement_t, free_surface, items,
                               settings.added_fsm_into_lightship);
}

void InclineSolver::sum_free_surface()
{
    for (const InclineItem& item : items) {
        if (item.present_at_test()) {
            free_surface.present_tm += item.fsm_tm;
        }
        if (item.action == "remove") {
            free_surface.removed_tm += item.fsm_tm;
        }
        if (item.action == "add") {
            free_surface.added_tm += item.fsm_tm;
        }
    }
    free_surface.present_tm = clean(free_surface.present_tm);
    free_surface.removed_tm = clean(free_surface.removed_tm);
    free_surface.added_tm = clean(free_surface.added_tm);
    free_surface.kept_tm = clean(free_surface.present_tm - free_surface.removed_tm);
}

void InclineSolver::stage_fsm()
{
    const Chain& carry = carried_chain();
    Stage& s3 = working.stage(3, "fsm", "Free surface at the experiment", "FSC = FSM / W");
    Json rows = Json::array();
    for (const InclineItem& item : items) {
        rows.push_back(item.row());
    }
    s3.table = Json{{"columns", {"name", "w_t", "kg_m", "fsm_tm", "action"}}, {"rows", rows}};
    s3.line("Free surface present at the test", "", fmt(free_surface.present_tm, 1, "t m"));
    s3.line("of which removed with its weight", "", fmt(free_surface.removed_tm, 1, "t m"));
    if (free_surface.kept_tm != 0.0) {
        s3.line("and belonging to the lightship", "", fmt(free_surface.kept_tm, 1, "t m"));
    }
    for (const InclineItem& item : items) {
        if (!item.reason.empty()) {
            s3.note(item.name + ": " + item.reason + ".");
        }
    }
    s3.line("FSC used to reach the solid KG", general(free_surface.present_tm) + " / " + general(displacement_t),
            fmt(carry.fsc_present_m, 4, "m"));
    s3.result("total_fsm_tm", free_surface.present_tm);
    s3.result("fsc_m", carry.fsc_present_m);
}

void InclineSolver::stage_kg()
{
    const Chain& carry = carried_chain();
    Stage& s4 = working.stage(4, "kg", "The KG at the experiment", "KG fluid = KM - GM;  KG solid = KG fluid - FSC");
    s4.line("KG fluid", general(km_m) + " - " + fixed(carry.gm_m, 4), fmt(carry.kg_fluid_m, 4, "m"));
    const Shown solid = shown_for([&](const Shown& p) { return p(carry.kg_fluid_m, 4) - p(carry.fsc_present_m, 4); },
                                  carry.kg_solid_m, 4);
    s4.line("KG solid as inclined", solid.text(carry.kg_fluid_m, 4) + " - " + solid.text(carry.fsc_present_m, 4),
            fmt(carry.kg_solid_m, 4, "m"));
    if (std::fabs(exact_chain.kg_fluid_m - printed_chain.kg_fluid_m) > CHAIN_DIFFERENCE_M) {
        s4.note("Two chains. Carrying the measured GM in full gives a fluid KG of " + fixed(exact_chain.kg_fluid_m, 4) +
                " m; rounding it to " + std::to_string(printed_decimals) +
                " decimals first, as the printed answers do, gives " + fixed(printed_chain.kg_fluid_m, 4) + " m. The " +
                (exact_carries ? "exact" : "printed") +
                " chain carries the answer and the other is returned beside it.");
    }
    s4.result("kg_fluid_m", carry.kg_fluid_m);
    s4.result("kg_solid_m", carry.kg_solid_m);
}

void InclineSolver::stage_lightship()
{
    const Chain& carry = carried_chain();
    Stage& s5 = working.stage(5, "lightship", "The lightship condition",
                              "take off what is not lightship, put on what is not yet aboard");
    const int kg_decimals = factor_decimals(displacement_t, 1);
    const Shown moment = shown_for(
        [&](const Shown& p) {
            return displacement_t * p(carry.kg_fluid_m, kg_decimals) - p(free_surface.removed_tm, 1);
        },
        displacement_t * carry.kg_fluid_m - free_surface.removed_tm, 1);
    s5.line("Moment at the experiment, free surface out",
            general(displacement_t) + " x " + moment.text(carry.kg_fluid_m, kg_decimals) + " - " +
                moment.text(free_surface.removed_tm, 1),
            fmt(displacement_t * carry.kg_fluid_m - free_surface.removed_tm, 1, "t m"));
    for (const InclineItem& item : items) {
        if (item.action == "keep") {
            continue;
        }
        if (auto moment = item.moment_tm()) {
            s5.line(std::string("  ") + (item.action == "remove" ? "-" : "+") + " " + item.name,
                    general(item.w_t) + " x " + general(*item.kg_m), fmt(*moment, 2, "t m"));
        } else if (item.w_t != 0.0) {
            // Without a Kg the weight cannot be moved by moments; say so, so
            // that the lightship below is not read as a clean answer.
            const std::string lacks = item.where.empty() ? std::string(" has no Kg")
                                                         : " has no Kg (" + item.where + ".kg_m is not stated)";
            s5.note(item.name + lacks +
                    (item.action == "remove" ? ", so its weight is left in the lightship."
                                             : ", so its weight is not added to the lightship."));
        }
    }
    other_fsm_convention(s5);
    s5.line("Lightship displacement", "", fmt(carry.light_displacement_t, 1, "t"));
    s5.line("Lightship moment", "", fmt(carry.light_moment_tm, 1, "t m"));
    s5.line("Lightship KG", "", fmt(carry.light_kg_m, 3, "m"));
    s5.result("light_displacement_t", carry.light_displacement_t);
    s5.result("light_kg_m", carry.light_kg_m);
}

void InclineSolver::other_fsm_convention(Stage& s5)
{
    const Chain& carry = carried_chain();
    if (free_surface.added_tm != 0.0) {
        const double shifted = settings.added_fsm_into_lightship ? carry.light_moment_tm - free_surface.added_tm
                                                                 : carry.light_moment_tm + free_surface.added_tm;
        if (carry.light_displacement_t != 0.0) {
            other_convention_kg_m = shifted / carry.light_displacement_t;
        }
        if (settings.added_fsm_into_lightship) {
            s5.line("  + free surface of the weight put back", "", fmt(free_surface.added_tm, 1, "t m"));
        } else {
            // With free surface of her own kept in the lightship moment, her KG
            // is not a solid figure, and the note does not call it one.
            const std::string why = free_surface.kept_tm == 0.0
                                        ? std::string(
                                              "because the lightship KG is a solid figure and each service condition "
                                              "applies its own free surface correction")
                                        : "because each service condition applies its own free surface correction (the "
                                          "lightship KG here keeps the " +
                                              fixed(free_surface.kept_tm, 0) +
                                              " t m of free surface that belongs to her, and no more)";
            s5.note("The boiler water put back carries " + fixed(free_surface.added_tm, 0) +
                    " t m of free surface. It is used "
                    "NOWHERE here, " +
                    why +
                    "; SQA Jul 2010 and Nov 2014 both read it that way. SQA Oct 2019 and "
                    "the alternative teaching carry it into the lightship moment instead, which would give " +
                    fmt(other_convention_kg_m, 3) + " m. Both are returned.");
        }
    }
}

void InclineSolver::publish()
{
    const Chain& carry = carried_chain();
    const Chain& other = other_chain();
    double deductible = 0.0;
    for (const InclineItem& item : items) {
        if (item.action == "remove") {
            deductible += item.w_t;
        }
    }

    put(out, {"km_m"}, km_m);
    put(out, {"tan_theta"}, tan_theta);
    put(out, {"heel_deg"}, heel_deg);
    put(out, {"gm_fluid_m", "gm_m"}, carry.gm_m);
    put(out, {"kg_fluid_m", "fluid_kg_m", "kg_at_experiment_m", "kg_fluid_as_inclined_m"}, carry.kg_fluid_m);
    put(out, {"fsc_m"}, carry.fsc_present_m);
    put(out, {"total_fsm_tm", "fsm_total_tm", "fsm_present_tm"}, free_surface.present_tm);
    put(out, {"fsm_corrected_tm", "fsm_applied_tm", "total_fsm_removed_tm", "fsm_removed_tm", "fsm_tm"},
        free_surface.removed_tm);
    put(out, {"kg_solid_m", "kg_solid_as_inclined_m"}, carry.kg_solid_m);
    put(out, {"kg_after_fsc_m"}, carry.kg_after_removed_m);
    put(out, {"vertical_moment_tm"}, carry.vertical_moment_tm);
    put(out, {"light_displacement_t", "lightship_t", "lightship_displacement_t", "lightship_weight_t"},
        carry.light_displacement_t);
    put(out, {"light_moment_tm", "lightship_moments_tm", "lightship_moment_tm"}, carry.light_moment_tm);
    put(out, {"light_kg_m", "lightship_kg_m"}, carry.light_kg_m);
    put(out, {"deductible_weight_t"}, clean(deductible));
    put(out, {"chain"}, Json(exact_carries ? "exact" : "printed"));
    const std::string tag = exact_carries ? "printed" : "exact";
    put(out, "gm_" + tag + "_m", other.gm_m);
    put(out, "kg_fluid_" + tag + "_m", other.kg_fluid_m);
    put(out, "light_moment_" + tag + "_tm", other.light_moment_tm);
    put(out, "light_kg_" + tag + "_m", other.light_kg_m);
    put(out, {"light_kg_other_fsm_convention_m"}, other_convention_kg_m);
}

Json InclineSolver::run()
{
    note_unknown_ship(question, notes);
    stage_km();
    stage_gm();
    work_chains();
    stage_fsm();
    stage_kg();
    stage_lightship();
    publish();
    return finish();
}

}  // namespace

Json solve_incline(const Json& given, const Settings& settings) { return InclineSolver(given, settings).run(); }

}  // namespace stability::problems::special
