// "P-MAXKG": one, two or three loading conditions built by moments about the
// keel from a lightship or a stated condition, each condition's fluid KG held
// against the maximum KG its book tabulates at that displacement, with the
// margin, the verdict, and flags for a margin within reading distance of the
// limit and for a verdict that rounding the KG would reverse.
//
// Routes, the first that applies: ballast to the summer displacement (read,
// condition_a, ballast, condition_b); a voyage (read, condition_departure,
// condition_arrival); a single condition (read, condition_final).

#include "stability/problems/gz_curves/gz_family.h"

#include "stability/errors.h"
#include "stability/figures/gz.h"
#include "stability/given/given.h"
#include "stability/given/needs.h"
#include "stability/numfmt.h"
#include "stability/problems/gz_curves/gz_curve.h"
#include "stability/problems/gz_curves/gz_limits.h"
#include "stability/ship/ship.h"
#include "stability/solver_base.h"
#include "stability/tables/store.h"
#include "stability/tables/table.h"
#include "stability/working.h"

#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace stability::problems::gz {
namespace {

// The condition the weights are built on: her displacement (or her light
// ship), and its KG.
constexpr given::Need BASE_NEEDS[] = {{{&figures::gz_displacement, &figures::gz_lightship}},
                                      {{&figures::gz_kg_solid, &figures::gz_kg_fluid}},
                                      {{&figures::gz_lightship_kg}}};
constexpr given::Route BASE = {"the condition built from the weights", BASE_NEEDS};
// Ballast to her summer displacement: the displacement and the ballast's Kg,
// each useless without the other.
constexpr given::Need BALLAST_NEEDS[] = {{{&figures::gz_summer_displacement}}, {{&figures::gz_ballast_kg}}};
constexpr given::Route BALLAST = {"the ballast to her summer displacement", BALLAST_NEEDS};
// A weight used on passage stated by itself: its tonnes, where its Kg or the
// free surface it leaves is stated.
constexpr given::Need CONSUMED_NEEDS[] = {{{&figures::gz_consumed_on_passage}}};
constexpr given::Route CONSUMED = {"the condition on arrival", CONSUMED_NEEDS};

/// A margin this close to the limit is within the accuracy of a reading.
constexpr double READING_DISTANCE = 0.05;
constexpr double TOLERANCE = 1e-12;

struct WeightRow {
    std::string name;
    double w_t = 0.0;
    double kg_m = 0.0;
    double fsm_tm = 0.0;
};

struct Condition {
    double displacement_t = 0.0;
    double moment_tm = 0.0;
    double fsm_tm = 0.0;
    double kg_solid_m = 0.0;
    double fsc_m = 0.0;
    double kg_fluid_m = 0.0;
    double max_kg_m = 0.0;
    double margin_m = 0.0;
    bool ok = false;
};

class MaxKGSolver : SolverBase {
public:
    MaxKGSolver(const Json& given, const TableStore* store_, bool with_criteria_ = true)
        : SolverBase(MAXKG_ID), question(given.is_object() ? given : Json::object()), store(store_),
          with_criteria(with_criteria_)
    {
    }

    Json run()
    {
        read();
        stage_read();
        Condition last;
        const auto summer = num(question, figures::gz_summer_displacement);
        const auto ballast_kg = num(question, figures::gz_ballast_kg);
        const auto consumed = num(question, figures::gz_consumed_on_passage);
        if (summer && ballast_kg) {
            last = ballast_route(*summer, *ballast_kg);
        } else if (!weights_consumed.empty() || consumed) {
            last = voyage_route(consumed);
        } else {
            last = condition("as loaded", displacement_t, moment_tm, fsm_tm, "final");
        }
        Stage& s = working.stages().back();
        set(s, "displacement_final_t", last.displacement_t);
        set(s, "kg_solid_m", last.kg_solid_m);
        if (last.fsm_tm != 0.0) {
            set(s, "fsc_m", last.fsc_m);
        }
        for (const char* name : {"kg_fluid_m", "kg_effective_m", "actual_kg_m", "kg_final_m"}) {
            set(s, name, last.kg_fluid_m);
        }
        set(s, "max_kg_m", last.max_kg_m);
        set(s, "max_kg_permitted_m", last.max_kg_m);
        set(s, "margin_m", last.margin_m);
        set(s, "complies", last.ok);
        set(s, "satisfactory", last.ok);
        set(s, "complies_word", yes(last.ok));
        // The notes join the question's stage, the first.
        return finish();
    }

private:
    Stage& stage(const std::string& key, const std::string& title, const std::string& formula)
    {
        return working.stage(++stage_count, key, title, formula);
    }

    /// The rows of each key, in order, each list with the sign its name
    /// gives its weights (+1 on, -1 off, 0 as each is signed); a row with a
    /// weight and no Kg refuses the question.
    std::vector<WeightRow> rows_of(std::initializer_list<std::pair<const given::FigureDef*, int>> lists,
                                   bool consumed = false)
    {
        std::vector<WeightRow> rows;
        for (const auto& [list, sign] : lists) {
            const std::string key(list->main_name());
            const Json& value = given::value_of(question, *list);
            std::vector<const Json*> entries;
            if (value.is_object()) {
                entries.push_back(&value);
            } else if (value.is_array()) {
                for (const Json& e : value) {
                    entries.push_back(&e);
                }
            }
            std::size_t read_here = 0;
            for (std::size_t index = 0; index < entries.size(); ++index) {
                const Json* e = entries[index];
                const auto weight = item_weight(*e, key);
                if (!weight) {
                    continue;
                }
                const std::optional<std::string> named = text_of_row(*e, figures::gz_item_name);
                const auto kg = num(*e, figures::gz_item_kg);
                if (!kg) {
                    throw ValueError(named.value_or(key) + " has no Kg: its kg_m is not stated");
                }
                // An item's free surface: its moment, else its tank's inertia x its liquid's RD.
                const FreeSurface surface = free_surface_of(*e, false);
                const double fsm = surface.moment_tm ? *surface.moment_tm : surface.tank_tm(water.rd()).value_or(0.0);
                // A weight used on passage leaves a free surface unless it
                // empties its tank: none stated, none is taken.
                if (consumed && !surface.moment_tm && !surface.inertia_m4) {
                    notes.push_back(key + (value.is_array() ? "[" + std::to_string(index + 1) + "]" : std::string()) +
                                    " (" + named.value_or("weight") +
                                    ") states no free surface moment; none is assumed for it.");
                }
                ++read_here;
                rows.push_back({named.value_or("weight"), sign == 0 ? *weight : sign * std::fabs(*weight), *kg, fsm});
                if (auto load = tank_load_of(*e, rows.back().w_t, consumed)) {
                    tank_loads.push_back(std::move(*load));
                }
            }
            weight_lists.emplace_back(key, read_here);
        }
        return rows;
    }

    void read()
    {
        if (const auto rd = num(question, figures::gz_water_rd)) {
            water = Water(*rd);
        } else if (const auto named = water_from(given::value_of(question, figures::gz_water_name))) {
            water = *named;
        }
        weights_loaded = rows_of({{&figures::gz_loaded_list, 1},
                                  {&figures::gz_added_list, 1},
                                  {&figures::gz_on_board_list, 1},
                                  {&figures::gz_discharged_list, -1},
                                  {&figures::gz_weights_list, 0},
                                  {&figures::gz_items_list, 0}});
        weights_consumed = rows_of({{&figures::gz_consumed_list, 0},
                                    {&figures::gz_consumption_list, 0},
                                    {&figures::gz_fuel_consumed_list, 0}},
                                   true);
        const bool summer = given::key_of(question, figures::gz_summer_displacement).has_value();
        const bool ballast_kg = given::key_of(question, figures::gz_ballast_kg).has_value();
        if (summer != ballast_kg) {
            given::require(question, BALLAST);
        }
        if (!given::key_of(question, figures::gz_consumed_on_passage) &&
            (given::key_of(question, figures::gz_consumed_kg) ||
             num(question, figures::gz_fsm_increase).value_or(0.0) != 0.0)) {
            given::refuse_missing(CONSUMED_NEEDS[0], CONSUMED);
        }
        if (given::key_of(question, figures::gz_consumed_on_passage) &&
            !given::key_of(question, figures::gz_fsm_increase)) {
            notes.push_back("No free surface created on passage is stated (fsm_increase_tm); none is assumed.");
        }
    }

    Stage& stage_read()
    {
        Stage& s = stage("read", "Read the question",
                         "Build each condition from the weights; the maximum KG table is entered on displacement and "
                         "compared with the FLUID KG");
        s.line("Water", "", water.label());
        const auto light = num(question, figures::gz_lightship);
        const auto light_kg = num(question, figures::gz_lightship_kg);
        const auto W0 = num(question, figures::gz_displacement);
        // A solid KG first, then a fluid one (the condition's KG as stated).
        auto kg0 = num(question, figures::gz_kg_solid);
        const bool kg0_fluid = !kg0;
        if (!kg0) {
            kg0 = num(question, figures::gz_kg_fluid);
        }
        if (light && light_kg) {
            displacement_t = *light;
            moment_tm = *light * *light_kg;
            s.line("Lightship", fixed(displacement_t, 1) + " x " + fixed(*light_kg, 2), fixed(moment_tm, 1) + " t m");
        } else if (W0 && kg0) {
            displacement_t = *W0;
            moment_tm = *W0 * *kg0;
            s.line("Stated condition", fixed(displacement_t, 1) + " t x KG " + fixed(*kg0, 3),
                   fixed(moment_tm, 1) + " t m");
        } else {
            given::refuse_missing(!W0 && !light ? BASE_NEEDS[0] : W0 ? BASE_NEEDS[1] : BASE_NEEDS[2], BASE);
        }
        // The question's own free surface: a moment (or an FSC on the stated
        // displacement) and a tank's inertia x its liquid's RD.
        const FreeSurface surface = free_surface_of(question, true, W0);
        fsm_tm = surface.moment_tm.value_or(0.0) + surface.tank_tm(water.rd()).value_or(0.0);
        if (!kg0_fluid && !surface.moment_tm && !surface.inertia_m4) {
            s.note("No free surface moment is stated for her condition (fsm_tm); none is assumed.");
        }
        if (kg0_fluid && fsm_tm != 0.0 && !(light && light_kg)) {
            // A fluid KG already holds her free surface: the solid moment is
            // the fluid one less the FSM, so that it is counted once.
            s.line("Solid moment = W x KG_fluid - FSM", fixed(moment_tm, 1) + " - " + fixed(fsm_tm, 1),
                   fixed(moment_tm - fsm_tm, 1) + " t m");
            moment_tm -= fsm_tm;
        }
        for (const WeightRow& r : weights_loaded) {
            displacement_t += r.w_t;
            moment_tm += r.w_t * r.kg_m;
            fsm_tm += r.fsm_tm;
            s.line("  " + r.name, signed_fixed(r.w_t, 1) + " x " + fixed(r.kg_m, 2),
                   signed_fixed(r.w_t * r.kg_m, 1) + " t m" +
                       (r.fsm_tm != 0.0 ? ";  FSM " + fixed(r.fsm_tm, 0) + " t m" : ""));
        }
        s.note(weight_lists_note(weight_lists));
        displacement_t = require_finite(displacement_t, "the displacement");
        moment_tm = require_finite(moment_tm, "the moment");
        s.line("Displacement", "", fixed(displacement_t, 1) + " t");
        s.line("Moment", "", fixed(moment_tm, 1) + " t m");
        if (fsm_tm != 0.0) {
            s.line("Free surface moment", "", fixed(fsm_tm, 1) + " t m");
        }
        set(s, "moment_tm", moment_tm);
        set(s, "vertical_moment_tm", moment_tm);
        if (const std::string criteria = given::joined_text(question, figures::gz_criteria); !criteria.empty()) {
            s.line("Criteria named", "", criteria);
        }
        return s;
    }

    Condition ballast_route(double summer, double ballast_kg)
    {
        const Condition a = condition("as loaded (A)", displacement_t, moment_tm, fsm_tm, "a");
        publish(a, "a");
        Stage& s = stage("ballast", "Ballast to the summer displacement",
                         "ballast = summer displacement - displacement as loaded, at the ballast Kg; the free surface "
                         "is carried unchanged");
        const double ballast = summer - displacement_t;
        if (ballast < 0.0) {
            throw ValueError("the displacement as loaded, " + fixed(displacement_t, 1) +
                             " t, is above the summer displacement of " + fixed(summer, 1) +
                             " t; there is no room for ballast");
        }
        s.line("Ballast = W_summer - W_A", fixed(summer, 1) + " - " + fixed(displacement_t, 1),
               fixed(ballast, 1) + " t at Kg " + fixed(ballast_kg, 2) + " m");
        set(s, "ballast_t", ballast);
        const Condition b = condition("ballasted to the summer displacement (B)", summer,
                                      moment_tm + ballast * ballast_kg, fsm_tm, "b");
        publish(b, "b");
        return b;
    }

    Condition voyage_route(std::optional<double> consumed)
    {
        const Condition dep = condition("departure", displacement_t, moment_tm, fsm_tm, "departure");
        Stage& d = working.stages().back();
        set(d, "displacement_departure_t", dep.displacement_t);
        set(d, "actual_kg_departure_m", dep.kg_fluid_m);
        set(d, "kg_departure_fluid_m", dep.kg_fluid_m);
        set(d, "max_kg_departure_m", dep.max_kg_m);
        set(d, "satisfactory_departure", dep.ok);
        set(d, "departure_complies", dep.ok);
        set(d, "margin_departure_m", dep.margin_m);
        double Wa = displacement_t;
        double Ma = moment_tm;
        double Fa = fsm_tm;
        for (const WeightRow& r : weights_consumed) {
            Wa -= std::fabs(r.w_t);
            Ma -= std::fabs(r.w_t) * r.kg_m;
            Fa += r.fsm_tm;
        }
        if (consumed) {
            const auto consumed_kg = num(question, figures::gz_consumed_kg);
            if (!consumed_kg) {
                throw ValueError("consumed on passage has no Kg: consumed_kg_m is not stated");
            }
            Wa -= std::fabs(*consumed);
            Ma -= std::fabs(*consumed) * *consumed_kg;
        }
        Fa += num(question, figures::gz_fsm_increase).value_or(0.0);
        if (const auto stated = num(question, figures::gz_fsm_arrival)) {
            Fa = *stated;
        }
        const Condition arr = condition("arrival", Wa, Ma, Fa, "arrival");
        Stage& s = working.stages().back();
        set(s, "displacement_arrival_t", arr.displacement_t);
        set(s, "kg_arrival_solid_m", arr.kg_solid_m);
        if (arr.fsm_tm != 0.0) {
            set(s, "fsc_arrival_m", arr.fsc_m);
        }
        set(s, "kg_arrival_fluid_m", arr.kg_fluid_m);
        set(s, "actual_kg_arrival_m", arr.kg_fluid_m);
        set(s, "max_kg_arrival_m", arr.max_kg_m);
        set(s, "satisfactory_arrival", arr.ok);
        set(s, "arrival_complies", arr.ok);
        set(s, "margin_arrival_m", arr.margin_m);
        return arr;
    }

    /// The lettered conditions' results: W, fluid KG, maximum, verdict, margin.
    void publish(const Condition& c, const std::string& key)
    {
        Stage& s = working.stages().back();
        set(s, "displacement_" + key + "_t", c.displacement_t);
        set(s, "actual_kg_" + key + "_m", c.kg_fluid_m);
        set(s, "max_kg_" + key + "_m", c.max_kg_m);
        set(s, "satisfactory_" + key, c.ok);
        set(s, "margin_" + key + "_m", c.margin_m);
    }

    Condition condition(const std::string& label, double W_c, double M_c, double FSM_c, const std::string& key)
    {
        Stage& s = stage("condition_" + key, "Condition: " + label,
                         "KG_solid = M / W;  FSC = FSM / W;  KG_fluid = KG_solid + FSC;  enter the maximum KG table "
                         "with the FLUID KG;  margin = max KG - actual");
        if (!(W_c > 0.0)) {
            throw ValueError("the condition " + label + " has a displacement of " + fixed(W_c, 1) +
                             " t; it must be above zero");
        }
        Condition c;
        c.displacement_t = W_c;
        c.moment_tm = M_c;
        c.fsm_tm = FSM_c;
        c.kg_solid_m = M_c / W_c;
        c.fsc_m = FSM_c / W_c;
        c.kg_fluid_m = c.kg_solid_m + c.fsc_m;
        s.line("Displacement", "", fixed(W_c, 1) + " t");
        const PrintedLine solid = printed_line([&](const Shown& p) { return p(M_c, 1) / p(W_c, 1); }, c.kg_solid_m, 4);
        s.line("KG_solid = M / W", solid.operands.text(M_c, 1) + " / " + solid.operands.text(W_c, 1),
               solid.result + " m");
        if (FSM_c != 0.0) {
            const PrintedLine fsc = printed_line([&](const Shown& p) { return p(FSM_c, 1) / p(W_c, 1); }, c.fsc_m, 4);
            s.line("FSC = FSM / W", fsc.operands.text(FSM_c, 1) + " / " + fsc.operands.text(W_c, 1), fsc.result + " m");
            const PrintedLine sum = printed_line([&](const Shown& p) { return p(c.kg_solid_m, 5) + p(c.fsc_m, 5); },
                                                 c.kg_fluid_m, 4);
            s.line("KG_fluid", sum.operands.text(c.kg_solid_m, 5) + " + " + sum.operands.text(c.fsc_m, 5),
                   sum.result + " m");
        } else {
            s.note("No free surface stated; the fluid KG equals the solid KG.");
        }
        auto [max_kg, words] = max_kg_at(W_c);
        criteria_beside(W_c, max_kg, words);
        c.max_kg_m = max_kg;
        c.margin_m = max_kg - c.kg_fluid_m;
        c.ok = c.margin_m >= -TOLERANCE;
        s.line("Maximum permissible KG", words, fixed(max_kg, 3) + " m");
        const Shown margin = shown_for([&](const Shown& p) { return p(max_kg, 3) - p(c.kg_fluid_m, 3); }, c.margin_m, 3);
        s.line("Margin = max KG - actual fluid KG", margin.text(max_kg, 3) + " - " + margin.text(c.kg_fluid_m, 3),
               signed_fixed(c.margin_m, 3) + " m: " + (c.ok ? "complies" : "does not comply"));
        if (std::fabs(c.margin_m) <= READING_DISTANCE) {
            s.note("WITHIN READING DISTANCE OF THE LIMIT: actual " + fixed(c.kg_fluid_m, 3) +
                   " m against a maximum of " + fixed(max_kg, 3) + " m, a margin of " + signed_fixed(c.margin_m, 3) +
                   " m. Print the margin, not just the verdict.");
        }
        const double rounded = round_half_up(c.kg_fluid_m, 2);
        if ((max_kg - rounded >= -TOLERANCE) != c.ok) {
            s.note("ROUNDING FLAG: with the fluid KG rounded to " + fixed(rounded, 2) + " m the verdict would reverse.");
        }
        return c;
    }

    /// The book's maximum KG at W, at full precision, and the words of its reading.
    std::pair<double, std::string> max_kg_at(double W_c)
    {
        if (!ship) {
            ship = infer_ship(question, W_c, std::nullopt, water, notes, store);
            if (!ship) {
                refuse_if_unknown_ship(question, "her maximum KG at the displacement", store);
                throw ValueError("no book can be entered at this displacement for a maximum KG");
            }
        }
        // Before the first verdict: a tank that cannot hold its weight
        // leaves no condition to judge.
        refuse_tanks_over_capacity(tank_loads, &*ship);
        std::shared_ptr<const Table> table;
        try {
            table = ship->book().table("max_kg_imo");
        } catch (const TableNotFoundError&) {
            table = ship->book().table("imo_intact_stability_limits");
        }
        std::vector<std::string> columns = {"max_kg_m"};
        const bool has_min_gm = table->has_column("min_gm_m");
        if (has_min_gm) {
            columns.push_back("min_gm_m");
        }
        // A maximum KG table may print a row beyond the hydrostatics (entries up
        // to her deepest displacement interpolate on it); past that displacement
        // the book has nothing to say and its hydrostatics say so.
        const ColumnChoice choice = ship->columns_for(water);
        if (W_c > ship->hydrostatics().printed_range(choice.disp).second * choice.disp_factor) {
            static_cast<void>(ship->at_displacement(W_c, water));
        }
        // The table is formed from the KN and the hydrostatics, functions of
        // her underwater volume: off salt water it is entered on the salt
        // water equivalent displacement, as the KN are.
        const bool converted = water.kind() != "salt";
        const double entry = converted ? W_c / water.rd() * SALT_WATER_RD : W_c;
        if (converted) {
            working.stages().back().note(
                "The maximum KG table is formed from the KN, a function of the underwater volume, so it is "
                "entered on the salt water equivalent displacement W / " +
                fixed(water.rd(), 3) + " x 1.025 = " + fixed(entry, 1) + " t.");
        }
        const Lookup look = table->interpolate("displacement_t", entry, columns);
        const auto max_kg = look.get("max_kg_m", true);
        if (!max_kg) {
            throw ValueError(table->name() + ": max_kg_m is blank at " + fixed(W_c, 0) + " t");
        }
        auto at = [](const stability::Row& row, const char* column) {
            const Cell* cell = row.find(column);
            return cell ? cell_number(*cell) : std::nullopt;
        };
        std::string words;
        if (look.on_printed_row) {
            words = table->name() + ": " + fixed(entry, 0) + " t is a printed row, " + fixed(*max_kg, 3) + " m";
        } else {
            words = table->name() + ": between " + fmt(at(look.lower, "displacement_t"), 0) + " t (" +
                    fmt(at(look.lower, "max_kg_m"), 3) + ") and " + fmt(at(look.upper, "displacement_t"), 0) + " t (" +
                    fmt(at(look.upper, "max_kg_m"), 3) + "), f = " + fixed(look.fraction, 4) + ", " +
                    fixed(*max_kg, 4) + " m";
        }
        double limit = *max_kg;
        if (!look.on_printed_row) {
            limit = bend_onto_least_gm(W_c, limit, words);
        }
        if (has_min_gm) {
            if (const auto min_gm = look.get("min_gm_m", true)) {
                set(working.stages().back(), "min_gm_table_m", *min_gm);
            }
        }
        for (const stability::Row* row : {&look.lower, &look.upper}) {
            note_misprinted_kn(*table, at(*row, "displacement_t"), at(*row, "draught_m"));
        }
        return {limit, words};
    }

    /// Where the criteria worked on her own KN allow another KG at W than the
    /// book's table reads, by more than the book prints, the reading's words
    /// give both, and the book governs.
    void criteria_beside(double W_c, double book_kg, std::string& words)
    {
        if (!with_criteria || !ship) {
            return;
        }
        const std::optional<double> own = criteria_max_kg(ship->key(), W_c, water.rd(), book_kg, store);
        const std::optional<double> precision = book_precision(*ship);
        if (own && precision && maxima_part(book_kg, *own, *precision)) {
            words += "; the criteria on her own KN allow " + fixed(*own, 3) +
                     " m here: the book governs, as the examination uses it";
        }
    }

    /// Between rows the table's straight line can stand above the criteria's least
    /// GM, where the curve of maximum KG bends onto KM - 0.15 m (KM read as the
    /// criteria read it, to the hydrostatic table's decimals): the lower is the limit.
    double bend_onto_least_gm(double W_c, double line_kg, std::string& words)
    {
        const Hydrostatics h = ship->at_displacement(W_c, water);
        if (!h.km_m) {
            return line_kg;
        }
        const Table& hydro = ship->hydrostatics();
        const int decimals = hydro.has_column("km_m") ? hydro.decimals_of("km_m") : 4;
        const double km = hydro.has_column("km_m") ? round_half_up(*h.km_m, decimals) : *h.km_m;
        const double least_gm = LOAD_LINE_1998.gm_m;
        const double on_gm = km - least_gm;
        if (on_gm >= line_kg - TOLERANCE) {
            return line_kg;
        }
        words += "; KM " + fixed(km, decimals) + " - " + fixed(least_gm, 2) + " = " + fixed(on_gm, 4) + " m";
        working.stages().back().note(
            "BEND: between these rows the maximum KG curve bends onto the least GM of " + fixed(least_gm, 2) +
            " m, so the straight line between them (" + fixed(line_kg, 4) + " m) stands above the limit; the limit is KM " +
            fixed(km, decimals) + " - " + fixed(least_gm, 2) + " = " + fixed(on_gm, 4) + " m.");
        return on_gm;
    }

    /// A maximum-KG row whose KN reading passes through misprinted cells is set
    /// on them as printed, as the criteria read them: said on the stage that reads it.
    void note_misprinted_kn(const Table& table, std::optional<double> W_row, std::optional<double> draught_row)
    {
        if (!W_row || !draught_row || !table.has_column("draught_m")) {
            return;
        }
        std::vector<std::string> misprints;
        try {
            if (!kn_on_fit(kn_from_book(*ship, *W_row, *draught_row, Water(SALT_WATER_RD)), &misprints)) {
                return;
            }
        } catch (const ValueError&) {
            return;
        }
        std::string list;
        for (const std::string& misprint : misprints) {
            list += (list.empty() ? "" : "; ") + misprint;
        }
        const std::string note = "ERRATUM FLAG: the book's maximum KG at " + fixed(*W_row, 0) +
                                 " t is read from KN cells that are misprinted (" + list +
                                 "); the table keeps them as printed and its row is set on them as printed, as the criteria read "
                                 "them, so the two agree; on the figures that fit both would allow more.";
        working.stages().back().note(note);
    }

    Json question;
    const TableStore* store = nullptr;
    bool with_criteria = true;
    int stage_count = 0;
    Water water{SALT_WATER_RD};
    std::optional<Ship> ship;
    std::vector<WeightRow> weights_loaded;
    std::vector<WeightRow> weights_consumed;
    /// Each list of weights the reader knows, in its order, and how many
    /// weights the question gives in it (none where it states no such list).
    std::vector<std::pair<std::string, std::size_t>> weight_lists;
    std::vector<TankLoad> tank_loads;
    double displacement_t = 0.0;
    double moment_tm = 0.0;
    double fsm_tm = 0.0;
};

}  // namespace

Json solve_maxkg(const Json& given, const TableStore* store)
{
    return MaxKGSolver(given, store).run();
}

Json solve_maxkg_alone(const Json& given, const TableStore* store)
{
    return MaxKGSolver(given, store, false).run();
}

}  // namespace stability::problems::gz
