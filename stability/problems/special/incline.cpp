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

#include "stability/problems/special/incline_items.h"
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


/// One chain's figures from a GM.
struct Chain {
    double gm_m = 0.0;
    // KM less GM, with the free surface still in it.
    double kg_fluid_m = 0.0;
    // The FSM of what was aboard at the test, over the displacement as inclined.
    double fsc_present_m = 0.0;
    // The same division for the FSM that leaves with the removed weights.
    double fsc_removed_m = 0.0;
    // Fluid KG less the whole free surface correction present at the test.
    double kg_solid_m = 0.0;
    // Fluid KG less the removed part of the correction alone, so it differs from the solid KG when
    // some free surface belongs to the lightship.
    double kg_after_removed_m = 0.0;
    // Taken on the solid KG. The lightship moment does not start from it but from the fluid KG.
    double vertical_moment_tm = 0.0;
    double light_moment_tm = 0.0;
    double light_displacement_t = 0.0;
    // Empty when the lightship displacement comes to zero, as there is then nothing to divide by.
    std::optional<double> light_kg_m;
};

// Free surface moments summed over the items by sum_free_surface. The kept part is what was
// present less what is removed, so 120 present and 80 removed leave 40 with the lightship.
struct FreeSurface {
    double present_tm = 0.0;
    double removed_tm = 0.0;
    double kept_tm = 0.0;
    double added_tm = 0.0;
};

// Carries one GM through to a lightship KG; it is called once with the GM in full and once with it
// rounded. For W 5000 t and a fluid KG of 6.72 m the moment is 33600 t m; removing 50 t at 10 m
// with 20 t m of FSM leaves 33600 - 20 - 500 = 33080 t m on 4950 t, a KG of 6.6828 m.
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
    // Starts from the fluid KG and takes out the removed free surface alone. Starting from the
    // solid KG would also strip the free surface that stays with the lightship.
    c.light_moment_tm = w * c.kg_fluid_m - fs.removed_tm;
    c.light_displacement_t = w;
    double removed_t = 0.0;
    for (const InclineItem& item : items) {
        if (item.action == "remove") {
            // Magnitudes are summed, so one removal entered as negative cannot offset another in
            // the check that follows. Removals without a Kg count here too.
            removed_t += std::fabs(item.w_t);
        }
    }
    given::refuse_removal_of_ship(removed_t, w, "the weights to be taken off her as inclined");
    for (const InclineItem& item : items) {
        auto moment = item.moment_tm();
        // An item with no moment is passed over whole. Changing the displacement without the
        // moment would shift the KG falsely; stage_lightship tells the reader about such an item.
        if (!moment || item.action == "keep") {
            continue;
        }
        // Only "remove" subtracts. Once "keep" has been passed over, any other action is treated
        // as weight put aboard.
        const double sign = item.action == "remove" ? -1.0 : 1.0;
        c.light_displacement_t += sign * item.w_t;
        c.light_moment_tm += sign * *moment;
    }
    // The free surface of added weights enters the moment by the setting; that of removed weights
    // has gone out above whatever the setting says.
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

    // Meant for one call per solver, since the free surface sums and the notes build up in
    // members.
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
    // Meaningful only after work_chains has run; before that both chains hold zeros. The stages
    // read from here so that the working and the published figures follow the same chain.
    const Chain& carried_chain() const { return exact_carries ? exact_chain : printed_chain; }
    const Chain& other_chain() const { return exact_carries ? printed_chain : exact_chain; }

    // Held by reference, as are the settings, so both must outlive the solver.
    const Json& question;
    const Settings& settings;
    double displacement_t = 0.0;
    Water water;
    std::vector<InclineItem> items;

    double km_m = 0.0;
    // Decimals of KM as stated or as the book's column prints it; work_chains uses them to settle
    // how far the printed chain rounds its GM.
    int km_decimals = 0;
    // This and the heel stay empty when the question states the GM, because no pendulum figures
    // are then worked.
    std::optional<double> tan_theta;
    std::optional<double> heel_deg;
    // The GM in full, stated or measured, before any rounding.
    double gm_m = 0.0;
    /// The decimals the question prints its figures to.
    int printed_decimals = 0;
    // The same GM rounded to `printed_decimals`, which starts the printed chain.
    double gm_printed_m = 0.0;
    FreeSurface free_surface;
    bool exact_carries = true;
    Chain exact_chain;
    Chain printed_chain;
    // The lightship KG had the added free surface been treated the other way. It stays empty when
    // there is none, or when the lightship displacement is zero.
    std::optional<double> other_convention_kg_m;
};

// Members are initialised in the order they are declared, so the displacement is validated before
// the items are built. build_items is handed the base class's `notes`, which exists by then.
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

// Static because it runs while the solver is still being constructed. The displacement divides
// both the GM and the free surface corrections, so zero or less is refused here, before any stage
// is opened.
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
    // For a KM that is not stated this value is replaced below by the decimals of the book's
    // column.
    km_decimals = decimals(km_opt);
    if (stated.from_kb_bm) {
        notes.push_back(stated.words + ".");
    }
    // Stage 1 is opened in this branch alone, so the working of a question with its own KM begins
    // at stage 2.
    if (!km_opt) {
        auto ship = ship_for(question, displacement_t, std::nullopt, water, &notes,
                             "KM at the displacement as inclined");
        if (!ship) {
            throw ValueError("P-INCLINE needs KM, and no book was identified");
        }
        std::optional<Hydrostatics> read;
        // The range error is thrown again with the same type, so handlers for it still match, but
        // with the reason the book was consulted and her title put in front. Declaring `read`
        // outside lets the result outlive the try block.
        try {
            read = ship->at_displacement(displacement_t, water);
        } catch (const OutOfRangeError& error) {
            throw OutOfRangeError("km_m is not stated, and " + ship->title() +
                                  "'s book cannot give KM at the displacement as inclined: " + error.what());
        }
        const Hydrostatics& h = *read;
        // The looked-up table value is what the solve carries. The full interpolation in `h.km_m`
        // appears in the note for comparison and goes no further.
        km_opt = h.lookup.get("km_m");
        // Being within the table's range does not ensure a KM, as the cell itself may be blank.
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

// A stated GM takes precedence even where pendulum figures are given as well; they are then not
// used. Otherwise the GM is measured, and a question with neither is refused. Later stages start
// from `gm_m` whichever way it came.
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
        // One pendulum figure is enough to take the measuring route, where given::require deals
        // with the rest. With none at all, the refusal is framed around the GM itself.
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

// GM is the heeling moment over W tan(heel), with tan(heel) put as deflection over length. A
// deflection of 0.15 m on 8 m gives 0.018750 and a heel of 1.07 degrees. Deflection and length
// must be in the same unit for that ratio to hold.
void InclineSolver::measured_gm(Stage& s2)
{
    // The weight shifted is the one moved across, never the whole set of
    // inclining weights aboard.
    given::require(question, MEASURED_GM);
    // The four values are dereferenced without a further test, so the require above must stay
    // ahead of them.
    auto w = num(question, figures::incline_weight_moved);
    auto d = num(question, figures::incline_shift);
    auto length = num(question, figures::incline_pendulum);
    auto deflection = num(question, figures::incline_deflection);
    // Length divides in tan(heel) and deflection divides in the GM, so both are checked before
    // either is used.
    if (*length <= 0.0) {
        throw ValueError("P-INCLINE needs a pendulum length above zero");
    }
    if (*deflection <= 0.0) {
        throw ValueError("P-INCLINE needs a deflection above zero");
    }
    tan_theta = *deflection / *length;
    heel_deg = atan_deg(*tan_theta);
    // Worked from the raw readings and not from a rounded tangent, so the full GM carries no
    // rounding from the printed lines.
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
    // The finest Kg among the items can raise the number of decimals above what KM gives.
    for (const InclineItem& item : items) {
        printed_decimals = std::max(printed_decimals, decimals(item.kg_m));
    }
    // The floor of 2 is already met, so in effect this caps the rounding at 3 decimals. A GM of
    // 1.2847 becomes 1.28 at two decimals and 1.285 at three.
    printed_decimals = std::clamp(printed_decimals, 2, 3);
    gm_printed_m = r(gm_m, printed_decimals);
    // Must come before the two chains, which read these sums.
    sum_free_surface();
    // Any setting other than "printed" lets the exact chain carry the answer.
    exact_carries = settings.incline_chain != "printed";
    // Both chains share KM, items and free surface, so a difference between them comes from the
    // rounding of the GM and nothing else.
    exact_chain = work_chain(gm_m, km_m, displacement_t, free_surface, items, settings.added_fsm_into_lightship);
    printed_chain = work_chain(gm_printed_m, km_m, displacement_t, free_surface, items,
                               settings.added_fsm_into_lightship);
}

// Adds into the member sums without clearing them first, so a second call would double them. One
// item can count twice by design: a weight present at the test and then removed belongs to both
// the present and the removed sums.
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

// Needs work_chains to have run, as the correction shown comes from the carried chain. The
// correction is the one for the whole free surface present, not merely the removed part.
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
    // The lambda repeats the subtraction on the GM as it will be shown, and the chain's full
    // figure is passed beside it, so operands and result are settled together.
    const PrintedLine fluid = printed_line([&](const Shown& p) { return km_m - p(carry.gm_m, 4); }, carry.kg_fluid_m,
                                           4);
    s4.line("KG fluid", general(km_m) + " - " + fluid.operands.text(carry.gm_m, 4), fluid.result + " m");
    const PrintedLine solid = printed_line(
        [&](const Shown& p) { return p(carry.kg_fluid_m, 4) - p(carry.fsc_present_m, 4); }, carry.kg_solid_m, 4);
    s4.line("KG solid as inclined",
            solid.operands.text(carry.kg_fluid_m, 4) + " - " + solid.operands.text(carry.fsc_present_m, 4),
            solid.result + " m");
    // With a common KM this gap is the rounding error of the GM. 1.2847 taken as 1.28 differs by
    // 0.0047 m and is noted; taken as 1.285 it differs by 0.0003 m and is not. The other chain is
    // published in either case.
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

// Sets out the sum that work_chain has already done and reads the totals from the carried chain. A
// change to which items count, or to their signs, has to be made in both places.
void InclineSolver::stage_lightship()
{
    const Chain& carry = carried_chain();
    Stage& s5 = working.stage(5, "lightship", "The lightship condition",
                              "take off what is not lightship, put on what is not yet aboard");
    // The KG is multiplied by the displacement, so its decimals depend on it: at 5000 t, 0.0001 m
    // of KG is already 0.5 t m, visible in a moment shown to one decimal.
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
        // The same test as in work_chain, so an item listed here with a moment is one that entered
        // the total. An item with neither moment nor weight is passed over without a note.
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
    // Called between the item lines and the totals so that an added free surface line stands among
    // the moments it belongs with.
    other_fsm_convention(s5);
    s5.line("Lightship displacement", "", fmt(carry.light_displacement_t, 1, "t"));
    s5.line("Lightship moment", "", fmt(carry.light_moment_tm, 1, "t m"));
    s5.line("Lightship KG", "", fmt(carry.light_kg_m, 3, "m"));
    s5.result("light_displacement_t", carry.light_displacement_t);
    s5.result("light_kg_m", carry.light_kg_m);
}

// Moves the carried moment by the added free surface, opposite to what the setting did, and leaves
// the displacement alone. With 33080 t m on 4950 t, 49.5 t m more raises the KG by 0.01 m, from
// 6.6828 to 6.6928 m. With no added free surface it does nothing.
void InclineSolver::other_fsm_convention(Stage& s5)
{
    const Chain& carry = carried_chain();
    if (free_surface.added_tm != 0.0) {
        // The carried moment already contains the added part when the setting is on, so the other
        // reading is found by taking it out; when off, by putting it in.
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

// Writes one figure under several names where callers may ask for it differently. Canonical names
// come from the carried chain, and the few tagged ones from the other chain.
void InclineSolver::publish()
{
    const Chain& carry = carried_chain();
    const Chain& other = other_chain();
    double deductible = 0.0;
    for (const InclineItem& item : items) {
        if (item.action == "remove") {
            // Counts removed weights without a Kg as well, though the lightship sum leaves those
            // in. The displacement less this total therefore need not equal the lightship
            // displacement.
            deductible += item.w_t;
        }
    }

    put(out, {"km_m"}, km_m);
    put(out, {"tan_theta"}, tan_theta);
    put(out, {"heel_deg"}, heel_deg);
    // Taken from the carried chain, so under the printed chain this is the rounded GM, while stage
    // 2 shows the GM in full.
    put(out, {"gm_fluid_m", "gm_m"}, carry.gm_m);
    put(out, {"kg_fluid_m", "fluid_kg_m", "kg_at_experiment_m", "kg_fluid_as_inclined_m"}, carry.kg_fluid_m);
    put(out, {"fsc_m"}, carry.fsc_present_m);
    put(out, {"total_fsm_tm", "fsm_total_tm", "fsm_present_tm"}, free_surface.present_tm);
    // These names carry the removed part of the free surface alone; the total present at the test
    // is under the names above.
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
    // The tag names the chain that does not carry. When the exact chain carries, its rival goes
    // out as gm_printed_m, kg_fluid_printed_m and so on.
    const std::string tag = exact_carries ? "printed" : "exact";
    put(out, "gm_" + tag + "_m", other.gm_m);
    put(out, "kg_fluid_" + tag + "_m", other.kg_fluid_m);
    put(out, "light_moment_" + tag + "_tm", other.light_moment_tm);
    put(out, "light_kg_" + tag + "_m", other.light_kg_m);
    put(out, {"light_kg_other_fsm_convention_m"}, other_convention_kg_m);
}

// The order matters: stage_gm needs nothing from KM, but work_chains needs both, and the stages
// after it read the finished chains. publish comes last because other_convention_kg_m is filled
// during stage_lightship.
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

// The temporary solver lives until run() has returned, so the references it holds to the question
// and settings stay valid throughout.
Json solve_incline(const Json& given, const Settings& settings) { return InclineSolver(given, settings).run(); }

}  // namespace stability::problems::special
