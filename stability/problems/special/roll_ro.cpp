// "P-ROLL-RO": water trapped on a vehicle deck, worked as weight taken aboard
// that brings a large free surface with it (never as lost buoyancy).
//
//   W 10000 t, KG 8.0 m, a deck of 40 x 20 m under 0.2 m of salt water, 10.0 m
//   above the keel, KM 9.0 m: the water weighs 40 x 20 x 0.2 x 1.025 = 164.00 t
//   at Kg 10.100 m; solid KG 8.034 m; FSM 40 x 20^3 / 12 x 1.025 = 27333 t m,
//   FSC 2.689 m, fluid KG 10.723 m: solid GM 0.966 m, fluid GM -1.723 m. One
//   centreline bulkhead quarters the FSM and leaves a fluid GM of 0.294 m.

#include "stability/problems/special/special_common.h"
#include "stability/problems/special/special_solvers.h"

#include "stability/errors.h"
#include "stability/figures/special.h"
#include "stability/given/needs.h"
#include "stability/numfmt.h"

#include <cmath>

namespace stability::problems::special {
namespace {

/// A divided deck's GM this close to zero is reported as about zero.
constexpr double ABOUT_ZERO_GM_M = 0.005;

/// The deck mapping's figures under the names the screen judges them by: its
/// length_m is deck_length_m.
Json deck_figures(const Json& deck)
{
    Json view = Json::object();
    if (deck.is_object()) {
        for (const auto& [key, value] : deck.items()) {
            view["deck_" + key] = value;
        }
    }
    return view;
}

/// The deck's own name of a figure's name: deck_length_m is its length_m.
std::string_view in_deck(std::string_view name) { return name.substr(std::string_view("deck_").size()); }

/// A deck figure: from the deck mapping (`deck` as deck_figures() gives it),
/// unless absent or zero there, else stated apart in `given`. A figure stated
/// above zero and under `least` is refused: `why` says why it cannot be so.
std::optional<double> deck_figure(const Json& deck, const Json& given, const given::FigureDef& row, double least,
                                  const char* why)
{
    for (std::string_view name : row.all_names()) {
        if (name.starts_with("deck_")) {
            given::note_read(in_deck(name));
        }
    }
    std::string where;
    std::optional<double> figure;
    try {
        figure = num(deck, row);
    } catch (const ValueError& error) {
        // Named as the question places it: deck.width_m, not deck_width_m.
        throw ValueError("deck." + std::string(error.what()).substr(std::string_view("deck_").size()));
    }
    if (figure && *figure != 0.0) {
        where = "deck." + std::string(in_deck(*given::first_key(deck, row)));
    } else {
        figure = num(given, row);
        where = figure ? *given::first_key(given, row) : std::string();
    }
    if (figure && *figure > 0.0 && *figure < least) {
        throw ValueError("P-ROLL-RO needs " + std::string(row.what) + " of at least " + general(least) +
                         " m: " + where + " = " + sentence_figure(*figure) + " m is less, and " + why);
    }
    return figure;
}

/// One roll-on/roll-off solve, stage by stage: 1 initial (only when the book
/// gives her displacement), 2 water, 3 kg, 4 final (unless KM is held
/// constant), 5 gm.
class RollRoSolver : SolverBase {
public:
    explicit RollRoSolver(const Json& given);

    Json run();

private:
    void read_question();
    void stage_initial();
    void check_condition() const;
    void read_deck();
    void stage_water();
    void stage_kg();
    void stage_final();
    void stage_gm();
    void publish();

    const Json& question;
    Water water;
    std::optional<double> displacement_t;
    std::optional<double> draught_m;
    std::optional<double> kg_m;
    std::optional<double> km_m;
    bool km_constant = false;
    std::optional<Ship> ship;

    std::optional<double> deck_length_m;
    std::optional<double> deck_breadth_m;
    std::optional<double> water_depth_m;
    std::optional<double> deck_height_above_keel_m;
    double water_rd = 0.0;

    double water_weight_t = 0.0;
    double water_kg_m = 0.0;
    double displacement_final_t = 0.0;
    double kg_solid_m = 0.0;
    double fsm_tm = 0.0;
    double fsc_m = 0.0;
    double kg_fluid_m = 0.0;
    std::optional<double> draught_final_m;
    std::optional<double> km_final_m;
    std::optional<double> kb_final_m;
    double fsm_one_bulkhead_tm = 0.0;
    double fsc_one_bulkhead_m = 0.0;
    std::optional<double> gm_solid_m;
    std::optional<double> gm_fluid_m;
    std::optional<double> gm_fluid_one_bulkhead_m;
    /// The question divides the deck by a centreline bulkhead: that is the
    /// deck she has, and the undivided one the comparison.
    bool bulkhead_stated = false;
};

RollRoSolver::RollRoSolver(const Json& given) : SolverBase(ROLL_RO_ID), question(given), water(water_noted(given, notes))
{
}

void RollRoSolver::read_question()
{
    displacement_t = num(question, figures::special_displacement);
    draught_m = num(question, figures::special_draught);
    kg_m = num(question, figures::special_kg);
    km_m = num(question, figures::special_km);
    km_constant = given::truthy(given::value_of(question, figures::roro_km_constant));
    bulkhead_stated = given::truthy(given::value_of(question, figures::roro_centreline_bulkhead));
    ship = ship_for(question, displacement_t, draught_m, water, &notes, "KM at the flooded displacement");
}

void RollRoSolver::stage_initial()
{
    const Hydrostatics h = ship->at_draught(*draught_m, water);
    displacement_t = h.displacement_t;
    Stage& s1 = working.stage(1, "initial", "The condition she starts in");
    s1.read(h, "displacement at the even keel draught");
    s1.line("Displacement at " + fixed(*draught_m, 3) + " m", "", fmt(displacement_t, 1, "t"));
    if (!km_m && km_constant) {
        km_m = h.lookup.get("km_m");
        s1.line("KM, held constant", "", fmt(km_m, ship->hydrostatics().decimals_of("km_m"), "m"));
    }
}

// Water on a vehicle deck: her condition (a displacement, or a draught to
// read it at, and her KG) and the deck's figures, in its own mapping or
// beside it at the question's level.
constexpr given::Need ROLL_CONDITION_NEEDS[] = {{{&figures::special_displacement, &figures::special_draught}},
                                               {{&figures::special_kg}}};
constexpr given::Need DECK_NEEDS[] = {{{&figures::roro_deck_length}, "length_m"},
                                      {{&figures::roro_deck_breadth}, "width_m"},
                                      {{&figures::roro_deck_water_depth}, "depth_of_water_m"},
                                      {{&figures::roro_deck_height}, "height_above_keel_m"}};
constexpr given::Route ROLL_WATER = {"the free surface of water on the vehicle deck", ROLL_CONDITION_NEEDS};
constexpr given::Route DECK_WATER = {"the free surface of water on the vehicle deck", DECK_NEEDS};

void RollRoSolver::check_condition() const
{
    given::found(displacement_t.has_value(), question, ROLL_CONDITION_NEEDS[0], ROLL_WATER);
    given::found(kg_m.has_value(), question, ROLL_CONDITION_NEEDS[1], ROLL_WATER);
    if (*displacement_t <= 0.0) {
        throw ValueError("P-ROLL-RO needs a displacement above zero");
    }
}

void RollRoSolver::read_deck()
{
    const Json deck = deck_figures(given::value_of(question, figures::roro_deck));
    deck_length_m = deck_figure(deck, question, figures::roro_deck_length, 1.0, "no vehicle deck is so short");
    deck_breadth_m = deck_figure(deck, question, figures::roro_deck_breadth, 1.0, "no vehicle deck is so narrow");
    water_depth_m = deck_figure(deck, question, figures::roro_deck_water_depth, 0.01,
                                "a film of water thinner than a centimetre does not flow as a free surface");
    deck_height_above_keel_m = deck_figure(deck, question, figures::roro_deck_height, 1.0,
                                           "a vehicle deck stands at least a metre above her keel");
    given::note_read(in_deck(figures::roro_deck_water_rd.main_name()));
    const auto deck_rd = num(deck, figures::roro_deck_water_rd);
    water_rd = deck_rd.value_or(water.rd());
    if (!deck_rd && !deck.empty()) {
        notes.push_back("The water on the deck is taken as the water she floats in, RD " + general(water_rd) +
                        " (deck.water_rd is not stated).");
    }
    // The deck's figures named as the question states them: in its own
    // mapping ("deck.length_m") or at the question's level.
    const bool own = !deck.empty();
    if (own) {
        given::record_need(std::string(figures::roro_deck.main_name()));
    }
    const std::optional<double>* read[] = {&deck_length_m, &deck_breadth_m, &water_depth_m, &deck_height_above_keel_m};
    for (std::size_t i = 0; i < std::size(DECK_NEEDS); ++i) {
        if (own) {
            given::record_need("deck." + std::string(DECK_NEEDS[i].say));
            if (!read[i]->has_value()) {
                given::refuse_missing(DECK_NEEDS[i], DECK_WATER, "deck");
            }
        } else {
            // At the question's level the figure goes by its own name.
            const given::Need top = {DECK_NEEDS[i].any};
            given::found(read[i]->has_value(), question, top, DECK_WATER);
        }
    }
}

void RollRoSolver::stage_water()
{
    water_weight_t = *deck_length_m * *deck_breadth_m * *water_depth_m * water_rd;
    water_kg_m = *deck_height_above_keel_m + *water_depth_m / 2.0;
    Stage& s2 = working.stage(2, "water", "The water on the deck",
                              "w = l x b x depth x rd;  its Kg is the deck plus half the depth");
    s2.line("Weight of water",
            general(*deck_length_m) + " x " + general(*deck_breadth_m) + " x " + general(*water_depth_m) + " x " +
                general(water_rd),
            fmt(water_weight_t, 2, "t"));
    s2.line("Kg of the water", general(*deck_height_above_keel_m) + " + " + general(*water_depth_m) + " / 2",
            fmt(water_kg_m, 3, "m"));
    s2.note("This is ADDED WEIGHT WITH FREE SURFACE and not a bilging problem. The markers' report is emphatic: "
            "candidates who treated it as bilging produced 'a completely confused calculation with absurd "
            "results'.");
}

void RollRoSolver::stage_kg()
{
    displacement_final_t = *displacement_t + water_weight_t;
    kg_solid_m = (*displacement_t * *kg_m + water_weight_t * water_kg_m) / displacement_final_t;
    fsm_tm = fsm_from_inertia(*deck_length_m * std::pow(*deck_breadth_m, 3) / 12.0, water_rd);
    fsc_m = fsm_tm / displacement_final_t;
    kg_fluid_m = kg_solid_m + fsc_m;
    Stage& s3 = working.stage(3, "kg", "The new KG", "FSM = l x b^3 / 12 x rd;  FSC = FSM / W");
    s3.line("Final displacement", general(*displacement_t) + " + " + fixed(water_weight_t, 2),
            fmt(displacement_final_t, 2, "t"));
    s3.line("Solid KG",
            "(" + general(*displacement_t) + " x " + general(*kg_m) + " + " + fixed(water_weight_t, 2) + " x " +
                fixed(water_kg_m, 3) + ") / " + fixed(displacement_final_t, 2),
            fmt(kg_solid_m, 3, "m"));
    s3.line("Free surface moment",
            general(*deck_length_m) + " x " + general(*deck_breadth_m) + "^3 / 12 x " + general(water_rd),
            fmt(fsm_tm, 0, "t m"));
    const Shown fsc_quotient =
        shown_for([&](const Shown& p) { return p(fsm_tm, 0) / p(displacement_final_t, 2); }, fsc_m, 3);
    s3.line("Free surface correction",
            fsc_quotient.text(fsm_tm, 0) + " / " + fsc_quotient.text(displacement_final_t, 2), fmt(fsc_m, 3, "m"));
    const Shown kg_sum = shown_for([&](const Shown& p) { return p(kg_solid_m, 3) + p(fsc_m, 3); }, kg_fluid_m, 3);
    s3.line("Fluid KG", kg_sum.text(kg_solid_m, 3) + " + " + kg_sum.text(fsc_m, 3), fmt(kg_fluid_m, 3, "m"));
    s3.note("The breadth in b^3 is the width of the DECK the question gives, not the ship's moulded breadth, unless "
            "the question says the water spreads over the full breadth.");
}

// The book at the flooded displacement, unless the question holds KM constant.
void RollRoSolver::stage_final()
{
    ship->refuse_below_lightship(displacement_final_t, "the flooded displacement");
    const Hydrostatics h = ship->at_displacement(displacement_final_t, water);
    Stage& s4 = working.stage(4, "final", "The condition she ends in");
    s4.read(h, "the flooded condition");
    draught_final_m = h.tmd_m;
    km_final_m = h.lookup.get("km_m");
    if (h.lookup.contains("kb_m")) {
        kb_final_m = h.lookup.get("kb_m");
    }
    const Table& table = ship->hydrostatics();
    // KM and KB name the book and the displacement they were read at.
    const std::string source = ship->title() + " at " + fixed(displacement_final_t, 2) + " t";
    s4.line("Draught", "", fmt(draught_final_m, 3, "m"));
    s4.line("KM", source, fmt(km_final_m, table.decimals_of("km_m"), "m"));
    if (kb_final_m) {
        s4.line("KB", source, fmt(kb_final_m, table.decimals_of("kb_m"), "m"));
    }
    if (!km_m) {
        km_m = km_final_m;
        s4.note("No KM is stated (km_m) nor held constant (km_constant), so the GM is formed on the book's KM at "
                "the flooded displacement.");
    } else {
        s4.note("The KM stated (km_m) is not held constant (km_constant), so the book is read at the "
                "flooded displacement beside it; the GM is formed on the stated KM.");
    }
}

void RollRoSolver::stage_gm()
{
    fsm_one_bulkhead_tm = fsm_tm / 4.0;
    fsc_one_bulkhead_m = fsm_one_bulkhead_tm / displacement_final_t;
    Stage& s5 = working.stage(5, "gm", "The GM she is left with");
    if (!bulkhead_stated) {
        s5.note("No centreline bulkhead is stated (centreline_bulkhead): the deck is worked undivided, and divided "
                "by one beside it.");
    }
    if (km_m) {
        gm_solid_m = *km_m - kg_solid_m;
        gm_fluid_m = *km_m - kg_fluid_m;
        gm_fluid_one_bulkhead_m = *gm_solid_m - fsc_one_bulkhead_m;
        const Shown solid = shown_for([&](const Shown& p) { return p(*km_m, 3) - p(kg_solid_m, 3); }, *gm_solid_m, 3);
        s5.line("Solid GM", solid.text(*km_m, 3) + " - " + solid.text(kg_solid_m, 3), fmt(gm_solid_m, 3, "m"));
        const Shown fluid = shown_for([&](const Shown& p) { return p(*km_m, 3) - p(kg_fluid_m, 3); }, *gm_fluid_m, 3);
        s5.line("Fluid GM", fluid.text(*km_m, 3) + " - " + fluid.text(kg_fluid_m, 3), fmt(gm_fluid_m, 3, "m"));
        // Negative only of the deck as the question has it.
        if ((bulkhead_stated ? *gm_fluid_one_bulkhead_m : *gm_fluid_m) < 0.0) {
            s5.note("The fluid GM is NEGATIVE: she is unstable and will loll or capsize. That is the whole point of "
                    "the question.");
        }
        const Shown quarter = shown_for([&](const Shown& p) { return p(fsm_tm, 0) / 4.0; }, fsm_one_bulkhead_tm, 0);
        s5.line("With one centreline bulkhead, n = 2, FSM / n^2", quarter.text(fsm_tm, 0) + " / 4",
                fmt(fsm_one_bulkhead_tm, 0, "t m"));
        const Shown divided = shown_for([&](const Shown& p) { return p(*gm_solid_m, 3) - p(fsc_one_bulkhead_m, 3); },
                                        *gm_fluid_one_bulkhead_m, 3);
        s5.line("  fluid GM", divided.text(*gm_solid_m, 3) + " - " + divided.text(fsc_one_bulkhead_m, 3),
                fmt(gm_fluid_one_bulkhead_m, 3, "m"));
        if (std::fabs(*gm_fluid_one_bulkhead_m) <= ABOUT_ZERO_GM_M) {
            s5.note("One centreline bulkhead divides the free surface moment by n^2 = 4, which leaves her at about "
                    "zero GM (" +
                    signed_fixed(*gm_fluid_one_bulkhead_m, 3) + " m), with no margin of stability.");
        } else if (*gm_fluid_m < 0.0 && *gm_fluid_one_bulkhead_m > 0.0) {
            s5.note("One centreline bulkhead divides the free surface moment by n^2 = 4, which is what turns a "
                    "negative GM back into a positive one.");
        } else if (*gm_fluid_one_bulkhead_m <= 0.0) {
            s5.note("One centreline bulkhead divides the free surface moment by n^2 = 4, and still leaves a fluid GM "
                    "of " +
                    fixed(*gm_fluid_one_bulkhead_m, 3) + " m: one bulkhead does not make her stable.");
        } else {
            s5.note("One centreline bulkhead divides the free surface moment by n^2 = 4, raising the fluid GM from " +
                    fixed(*gm_fluid_m, 3) + " to " + fixed(*gm_fluid_one_bulkhead_m, 3) + " m.");
        }
    }
}

void RollRoSolver::publish()
{
    put(out, {"displacement_initial_t"}, displacement_t);
    put(out, {"draught_final_m"}, draught_final_m);
    put(out, {"kmt_final_m"}, km_final_m);
    put(out, {"kb_final_m"}, kb_final_m);
    put(out, {"weight_of_water_t", "water_weight_t"}, water_weight_t);
    put(out, {"kg_of_water_m", "water_kg_m"}, water_kg_m);
    put(out, {"displacement_final_t"}, displacement_final_t);
    put(out, {"kg_solid_m"}, kg_solid_m);
    put(out, {"fsm_tm"}, fsm_tm);
    put(out, {"fsc_m"}, fsc_m);
    put(out, {"kg_fluid_m"}, kg_fluid_m);
    // Held as null without a KM, so a reader sees that no GM was formed: put
    // passes an absent figure over, so each name is first opened as null.
    for (const auto& [name, value] :
         {std::pair{"km_m", km_m}, {"kmt_m", km_m}, {"gm_solid_m", gm_solid_m}, {"gm_fluid_m", gm_fluid_m}}) {
        out[name] = nullptr;
        put(out, name, value);
    }
    put(out, {"fsm_one_bulkhead_tm"}, fsm_one_bulkhead_tm);
    put(out, {"fsc_one_bulkhead_m"}, fsc_one_bulkhead_m);
    put(out, {"gm_fluid_one_bulkhead_m"}, gm_fluid_one_bulkhead_m);
    if (bulkhead_stated) {
        // The deck as the question has it, for what draws her.
        put(out, {"deck_divided"}, Json(true));
        put(out, {"kg_fluid_one_bulkhead_m"}, kg_solid_m + fsc_one_bulkhead_m);
    }
}

Json RollRoSolver::run()
{
    read_question();
    if (!displacement_t && ship && draught_m) {
        stage_initial();
    }
    check_condition();
    read_deck();
    stage_water();
    stage_kg();
    if (!(km_m && km_constant) && ship) {
        stage_final();
    }
    stage_gm();
    publish();
    return finish();
}

}  // namespace

Json solve_roll_ro(const Json& given, const Settings& /*settings*/) { return RollRoSolver(given).run(); }

}  // namespace stability::problems::special
