// "P-TURN": the heel a ship takes in a steady turn, tan(heel) = v^2 x lever /
// (g x r x GM), outward from the centre of the turn; or, in reverse, the
// radius a stated heel implies; then her greatest draught in the turn.
//
//   KM 8.0, KG 7.0, KB 3.6, d 7.0, B 20 m, 18 kn, r 500 m:
//   v = 9.26 m/s, BG 3.4 m, tan(heel) = 9.26^2 x 3.4 / (9.81 x 500 x 1.0)
//   = 0.059438, heel 3.40 deg (3.50 deg on the KG - d/2 lever), and the heeled
//   draught 7.0 cos 3.4 + 10 sin 3.4 = 7.581 m.
//
// The lever has two lawful forms, from two editions of the formula sheet: BG
// = KG - KB ("sqa", July 2018) and KG - d/2 ("course", September 2020). The
// working names the one used and the results carry the other beside it.

#include "stability/problems/special/special_common.h"
#include "stability/problems/special/special_solvers.h"

#include "stability/errors.h"
#include "stability/figures/shared.h"
#include "stability/figures/special.h"
#include "stability/given/needs.h"
#include "stability/numfmt.h"

#include <cmath>

namespace stability::problems::special {
namespace {

constexpr double DEFAULT_NAUTICAL_MILE_M = 1852.0;
constexpr double DEFAULT_G = 9.81;
/// The sea mile at the equator, the shortest a mile is taken.
constexpr double SHORTEST_MILE_M = 1843.0;

const char* const SQA_RULE = "BG = KG - KB (SQA, July 2018 sheet)";
const char* const COURSE_RULE = "KG - d/2 (September 2020 sheet)";

bool holds(const std::string& text, std::string_view fragment)
{
    return text.find(fragment) != std::string::npos;
}

/// "sqa", "course" or empty: the lever the question's words ask for.
std::string lever_asked(const Json& given)
{
    const std::string text = given::joined_text(given, figures::turn_lever_words);
    if (text.empty()) {
        return {};
    }
    if (holds(text, "kg - kb") || holds(text, "kg-kb") || holds(text, "bg = kg") || holds(text, "bg=kg")) {
        return "sqa";
    }
    if (holds(text, "d/2") || holds(text, "d / 2")) {
        return "course";
    }
    return {};
}

class TurnSolver : SolverBase {
public:
    TurnSolver(const Json& given, const Settings& unit_settings);

    Json run();

private:
    void read_question();
    void stage_book();
    void form_levers();
    void choose_lever();
    void read_speed();
    void stage_setup();
    void stage_radius();
    void stage_heel();
    void read_side();
    void stage_draught();
    void heel_on_other_lever();
    void publish();

    const Json& question;
    const Settings& settings;
    Water water;
    std::string variant;
    std::optional<double> draught_upright_m;
    std::optional<double> displacement_t;
    std::optional<double> km_m;
    std::optional<double> kb_m;
    /// How the question states her KM ("KM = KB + BM = ... from the question").
    std::string km_words;
    /// Where her KM was read from a book no question named ("Ship A's book,
    /// the default"), for a GM that comes out at none.
    std::string km_from_default;
    std::optional<double> kg_m;
    std::optional<double> beam_m;
    std::optional<double> speed_kn;
    double nautical_mile_m = DEFAULT_NAUTICAL_MILE_M;
    double g_m_s2 = DEFAULT_G;
    std::optional<double> diameter_m;
    std::optional<double> radius_m;
    bool radius_stated = false;
    std::optional<double> heel_stated_deg;
    std::optional<double> water_depth_m;

    double gm_m = 0.0;
    std::optional<double> lever_sqa_m;
    std::optional<double> lever_course_m;
    std::string lever_used;
    double lever_m = 0.0;
    std::optional<double> other_lever_m;
    std::optional<double> speed_m_s;
    std::optional<double> speed_exact_m_s;
    bool reverse = false;

    double heel_deg = 0.0;
    double tan_theta = 0.0;
    Stage* heel_stage = nullptr;
    std::optional<std::string> turn_side;
    std::optional<std::string> heel_side;
    std::optional<double> draught_heeled_m;
    std::optional<double> ukc_m;
    std::optional<double> heel_other_lever_deg;
};

TurnSolver::TurnSolver(const Json& given, const Settings& unit_settings)
    : SolverBase(TURN_ID), question(given), settings(unit_settings), water(water_of(given))
{
}

void TurnSolver::read_question()
{
    note_unknown_ship(question, notes);
    draught_upright_m = num(question, figures::special_draught);
    displacement_t = num(question, figures::special_displacement);
    km_m = num(question, figures::special_km);
    kb_m = num(question, figures::turn_kb);
    if (!km_m) {
        // A KM stated as KB + BM is a stated KM, judged against the book as one.
        const StatedKm sum = stated_km(std::nullopt, kb_m, num(question, figures::bm));
        km_m = sum.km_m;
        km_words = sum.words;
    } else {
        km_words = stated_km(km_m, std::nullopt, std::nullopt).words;
    }
    kg_m = num(question, figures::special_kg);
    beam_m = num(question, figures::turn_beam);
    speed_kn = num(question, figures::turn_speed);
    nautical_mile_m = num(question, figures::turn_nautical_mile).value_or(0.0);
    if (nautical_mile_m == 0.0) {
        nautical_mile_m = DEFAULT_NAUTICAL_MILE_M;
    } else if (nautical_mile_m < SHORTEST_MILE_M) {
        throw ValueError("P-TURN needs a nautical mile of at least " + general(SHORTEST_MILE_M) +
                         " m, the sea mile at the equator (0 keeps the standard 1852 m): " +
                         *given::first_key(question, figures::turn_nautical_mile) + " = " +
                         sentence_figure(nautical_mile_m) + " m is shorter");
    }
    g_m_s2 = num(question, figures::special_gravity).value_or(0.0);
    if (g_m_s2 == 0.0) {
        g_m_s2 = DEFAULT_G;
    }
    diameter_m = num(question, figures::turn_diameter);
    radius_m = num(question, figures::turn_radius);
    radius_stated = radius_m.has_value();
    if (!radius_m && diameter_m) {
        radius_m = *diameter_m / 2.0;
    }
    if (!diameter_m && radius_m) {
        diameter_m = *radius_m * 2.0;
    }
    heel_stated_deg = num(question, figures::turn_heel);
    water_depth_m = num(question, figures::turn_water_depth);
    variant = given::joined_text(question, figures::turn_variant);
}

// The book fills what the question leaves out; an inferred book never
// supplies KB.
void TurnSolver::stage_book()
{
    const bool named = ship_hint(question).has_value();
    const bool missing = !km_m || !draught_upright_m || (!beam_m && displacement_t) || (!kb_m && named);
    if (!missing || !(draught_upright_m || displacement_t)) {
        return;
    }
    auto ship = ship_for(question, displacement_t, draught_upright_m, water, &notes,
                         "the figures the question leaves out (KM, the draught or the beam)");
    if (!ship) {
        return;
    }
    std::optional<Hydrostatics> read;
    try {
        read = draught_upright_m ? ship->at_draught(*draught_upright_m, water)
                                 : ship->at_displacement(*displacement_t, water);
    } catch (const OutOfRangeError&) {
        if (named || !km_m) {
            throw;
        }
        // Her stated KM describes a ship the default book does not reach.
        notes.push_back(km_words + "; the condition lies outside " + ship->title() +
                        "'s book, so no figure is read from it.");
        return;
    }
    const Hydrostatics& h = *read;
    // A stated KM judged against the book at the same condition: within
    // 0.05 m the book describes her; otherwise a book no question named
    // is not hers, and none of its figures is read.
    const bool km_agrees = km_m && book_km_agrees(*km_m, h.km_m);
    if (km_m && !km_agrees && !named) {
        notes.push_back(km_words + "; " + ship->title() + "'s book gives " + fmt(h.km_m, 3, "m") +
                        " at the same condition, so the book does not describe this ship and no figure is read "
                        "from it.");
        return;
    }
    // The condition read in the book, named or found by her figures, is
    // one she can be in: never lighter than its lightship.
    ship->refuse_below_lightship(h.displacement_t, draught_upright_m
                                                       ? "the displacement at her upright draught"
                                                       : "the displacement");
    Stage& s1 = working.stage(1, "book", "The hydrostatic particulars for this condition",
                              draught_upright_m ? "entered on draught" : "entered on displacement");
    s1.line("Book", "",
            ship->title() + (named       ? " (ship stated in the question)"
                             : km_agrees ? " (no ship named; her stated KM agrees with this book's within 0.05 m)"
                                         : " (no ship named; this book is the default)"));
    if (km_m) {
        s1.note(km_words + "; " + ship->title() + "'s book gives " + fmt(h.km_m, 3, "m") + " at the same condition" +
                (km_agrees ? ", so the book describes this ship." : ", and the question's KM is held."));
    }
    s1.read(h, "KM, KB and the draught");
    if (draught_upright_m && displacement_t) {
        s1.note("The book is entered on the draught stated, " + fixed(*draught_upright_m, 3) +
                " m; the displacement stated beside it, " + fixed(*displacement_t, 1) + " t, is not used.");
    }
    const Table& table = ship->hydrostatics();
    if (!named) {
        s1.note("No ship is named (ship): " + ship->title() + "'s book is " +
                (km_agrees ? "the one her stated KM agrees with." : "the default."));
    }
    if (!draught_upright_m) {
        draught_upright_m = h.tmd_m;
        s1.line("Draught", "", fmt(draught_upright_m, 3, "m"));
        s1.note("No upright draught is stated (draught_m), so it is read from the book at the displacement.");
    }
    if (!km_m) {
        km_m = h.lookup.get("km_m");
        s1.line("KM", "", fmt(km_m, table.decimals_of("km_m"), "m"));
        if (!named) {
            km_from_default = ship->title() + "'s book, the default with no ship named (ship)";
        }
        s1.note("No KM is stated (km_m), so it is read from the book at her " +
                std::string(draught_upright_m && num(question, figures::special_draught) ? "draught." : "displacement."));
    }
    if (!kb_m && named && h.lookup.contains("kb_m")) {
        kb_m = h.lookup.get("kb_m");
        s1.line("KB", "", fmt(kb_m, table.decimals_of("kb_m"), "m"));
    }
    if (!beam_m) {
        if (auto b = ship->breadth_m()) {
            beam_m = b;
            s1.line("Beam", "", fmt(beam_m, 2, "m"));
            s1.note("No beam is stated (beam_m): the beam is the moulded breadth from the principal dimensions, not "
                    "a figure from the hydrostatic table.");
        }
    }
    s1.result("draught_upright_m", draught_upright_m);
    s1.result("km_m", km_m);
    s1.result("kb_m", kb_m);
    s1.result("beam_m", beam_m);
}

// The heel when turning: her KM (stated, or read at her draught or her
// displacement), her KG, the speed and the radius (or diameter) of the turn.
constexpr given::Need TURN_NEEDS[] = {
    {{&figures::special_draught, &figures::special_displacement, &figures::special_km}},
    {{&figures::special_kg}},
    {{&figures::turn_speed}},
    {{&figures::turn_radius, &figures::turn_diameter}}};
constexpr given::Route TURN = {"the heel when turning", TURN_NEEDS};
// The turn a stated heel implies: the heel and the speed it was taken at.
constexpr given::Need RADIUS_NEEDS[] = {{{&figures::turn_heel}}, {{&figures::turn_speed}}};
constexpr given::Route RADIUS = {"the radius of the turn a heel implies", RADIUS_NEEDS};

void TurnSolver::form_levers()
{
    given::found(km_m.has_value(), question, TURN_NEEDS[0], TURN);
    given::found(kg_m.has_value(), question, TURN_NEEDS[1], TURN);
    gm_m = *km_m - *kg_m;
    if (kb_m) {
        lever_sqa_m = *kg_m - *kb_m;
    }
    if (draught_upright_m) {
        lever_course_m = *kg_m - *draught_upright_m / 2.0;
    }
    if (!lever_sqa_m && !lever_course_m) {
        throw ValueError("P-TURN needs KB (kb_m) or the upright draught (draught_m) for the lever of the turn");
    }
    if (gm_m <= 0.0 && !km_from_default.empty()) {
        throw ValueError("P-TURN needs a positive GM: the KM of " + general(*km_m) + " m read from " + km_from_default +
                         ", less the KG of " + general(*kg_m) + " m, leaves none");
    }
    if (gm_m <= 0.0) {
        throw ValueError("P-TURN needs a positive GM");
    }
}

void TurnSolver::choose_lever()
{
    std::string wanted = lever_asked(question);
    if (wanted.empty()) {
        wanted = settings.turn_lever == "course" ? "course" : "sqa";
    }
    lever_used = wanted;
    if (wanted == "sqa" && !lever_sqa_m) {
        lever_used = "course";
        notes.push_back("The SQA lever BG = KG - KB is the default, but this question prints no KB, so the September "
                        "2020 formula sheet's KG - d/2 is used and named.");
    } else if (wanted == "course" && !lever_course_m) {
        lever_used = "sqa";
    }
    lever_m = lever_used == "sqa" ? *lever_sqa_m : *lever_course_m;
    other_lever_m = lever_used == "sqa" ? lever_course_m : lever_sqa_m;
}

void TurnSolver::read_speed()
{
    if (speed_kn) {
        speed_exact_m_s = *speed_kn * nautical_mile_m / 3600.0;
        speed_m_s = r(*speed_exact_m_s, 2);
        // The speed is squared as the working prints it, to the hundredth.
        if (*speed_m_s <= 0.0) {
            throw ValueError("P-TURN needs a speed to turn at: " + *given::first_key(question, figures::turn_speed) +
                             " = " + sentence_figure(*speed_kn) +
                             " kn is under 0.01 m/s, and a ship stopped does not heel in a turn");
        }
    }
    reverse = holds(variant, "radius") || (!radius_m && heel_stated_deg);
}

void TurnSolver::stage_setup()
{
    Stage& s2 = working.stage(2, "setup", "GM, the lever and the speed", "tan(heel) = v^2 x BG / (g x r x GM)");
    s2.line("GM = KM - KG", general(*km_m) + " - " + general(*kg_m), fmt(gm_m, 3, "m"));
    if (lever_sqa_m) {
        s2.line("BG = KG - KB (July 2018 formula sheet)", general(*kg_m) + " - " + general(*kb_m),
                fmt(lever_sqa_m, 3, "m"));
    }
    if (lever_course_m) {
        s2.line("KG - d/2 (September 2020 formula sheet)",
                general(*kg_m) + " - " + general(*draught_upright_m) + " / 2", fmt(lever_course_m, 3, "m"));
    }
    s2.note(std::string("The lever used here is the ") +
            (lever_used == "sqa" ? "SQA form BG = KG - KB" : "September 2020 form KG - d/2") +
            ". The two are editions of the same MCA formula sheet, July 2018 and September 2020; on one and the same "
            "ship and turn they can differ by most of a degree, and both are returned.");
    if (speed_m_s) {
        s2.line("Speed", general(*speed_kn) + " x " + general(nautical_mile_m) + " / 3600",
                fixed(*speed_exact_m_s, 4) + " -> " + fixed(*speed_m_s, 2) + " m/s");
        s2.note("The speed is rounded to two decimals before it is squared, which every model answer in the corpus "
                "does.");
    }
}

void TurnSolver::stage_radius()
{
    if (!heel_stated_deg) {
        given::refuse_missing(RADIUS_NEEDS[0], RADIUS);
    }
    if (!speed_m_s) {
        given::refuse_missing(RADIUS_NEEDS[1], RADIUS);
    }
    // A heel to port is stated negative, as everywhere: the radius goes by
    // its size, the side she turns to by the question's words.
    if (*heel_stated_deg == 0.0) {
        throw ValueError("P-TURN in reverse needs a heel above zero");
    }
    if (std::fabs(*heel_stated_deg) >= 90.0) {
        throw ValueError("P-TURN in reverse needs a heel below 90 degrees");
    }
    if (lever_m <= 0.0) {
        throw ValueError("P-TURN in reverse needs a lever above zero, G above the point the lever is taken from");
    }
    heel_deg = std::fabs(*heel_stated_deg);
    tan_theta = tan_deg(heel_deg);
    radius_m = *speed_m_s * *speed_m_s * lever_m / (g_m_s2 * tan_theta * gm_m);
    // A heel so slight implies a circle wider than any ship turns on, one
    // so steep a circle tighter.
    if (const auto range = figures::turn_radius.range(std::nullopt); !range.contains(*radius_m)) {
        const char* why = *radius_m < range.low ? figures::turn_radius.low.reason : figures::turn_radius.high.reason;
        throw ValueError("P-TURN in reverse finds no turn for " + *given::first_key(question, figures::turn_heel) +
                         " = " + sentence_figure(heel_deg) + " deg: it implies a radius of " +
                         sentence_figure(*radius_m, 1) + " m, and " + why);
    }
    diameter_m = 2.0 * *radius_m;
    heel_stage = &working.stage(3, "radius", "The turn the stated heel implies", "r = v^2 x BG / (g x GM x tan(heel))");
    const Shown radius = shown_for(
        [&](const Shown& p) {
            const double v = p(*speed_m_s, 2);
            return v * v * p(lever_m, 3) / (g_m_s2 * p(gm_m, 3) * p(tan_theta, 5));
        },
        *radius_m, 1);
    heel_stage->line("Radius",
                     radius.text(*speed_m_s, 2) + "^2 x " + radius.text(lever_m, 3) + " / (" + general(g_m_s2) + " x " +
                         radius.text(gm_m, 3) + " x " + radius.text(tan_theta, 5) + ")",
                     fmt(radius_m, 1, "m"));
    heel_stage->line("Diameter", "", fmt(diameter_m, 1, "m"));
}

void TurnSolver::stage_heel()
{
    given::found(speed_m_s.has_value(), question, TURN_NEEDS[2], TURN);
    if (!radius_m) {
        // Nor a heel stated to find the radius from.
        given::refuse_missing(TURN_NEEDS[3], TURN, {}, std::nullopt, "a heel_deg to find the radius from");
    }
    given::found(radius_m.has_value(), question, TURN_NEEDS[3], TURN);
    if (*radius_m <= 0.0) {
        throw ValueError("P-TURN needs a radius above zero");
    }
    tan_theta = *speed_m_s * *speed_m_s * lever_m / (g_m_s2 * *radius_m * gm_m);
    heel_deg = atan_deg(tan_theta);
    heel_stage = &working.stage(3, "heel", "The angle of heel in the turn", "tan(heel) = v^2 x BG / (g x r x GM)");
    heel_stage->line("tan(heel)",
                     fixed(*speed_m_s, 2) + "^2 x " + fixed(lever_m, 3) + " / (" + general(g_m_s2) + " x " +
                         general(*radius_m) + " x " + fixed(gm_m, 3) + ")",
                     fmt(tan_theta, 6));
    heel_stage->line("Heel", "", fmt(heel_deg, 2, "deg"));
    // With only a radius stated there is no diameter to halve; the warning
    // is worded so it stays true.
    heel_stage->note(radius_stated
                         ? "The radius is the figure the formula wants, not the diameter; using the diameter is "
                           "the error the markers' reports name."
                         : "The radius is half the stated diameter; using the diameter is the error the "
                           "markers' reports name.");
}

// The side: she heels outward, away from the centre of the turn.
void TurnSolver::read_side()
{
    const std::string direction = given::joined_text(question, figures::turn_direction);
    if (holds(direction, "port")) {
        turn_side = "port";
        heel_side = "starboard";
    } else if (holds(direction, "starboard") || holds(direction, "stbd")) {
        turn_side = "starboard";
        heel_side = "port";
    }
    if (!heel_side) {
        heel_stage->note("The side of the turn is not stated (turn_direction), so the side she heels to is not "
                         "given.");
    } else {
        heel_stage->note("The ship heels OUTWARD, away from the centre of the turn, so a turn to " + *turn_side +
                         " heels her to " + *heel_side + ".");
    }
}

void TurnSolver::stage_draught()
{
    if (!(draught_upright_m && beam_m)) {
        heel_stage->note(std::string("Her greatest draught in the turn is not found: ") +
                         (draught_upright_m ? "no beam is stated (beam_m) nor read from a book."
                                            : "no upright draught is stated (draught_m) nor read from a book."));
        return;
    }
    // The heel rounded to the tenth of a degree the papers print before the
    // draught is formed.
    const double h1 = r(heel_deg, 1);
    draught_heeled_m = *draught_upright_m * cos_deg(h1) + *beam_m / 2.0 * sin_deg(h1);
    const double unrounded = *draught_upright_m * cos_deg(heel_deg) + *beam_m / 2.0 * sin_deg(heel_deg);
    Stage& s4 = working.stage(4, "draught", "The greatest draught in the turn", "d cos(heel) + (B/2) sin(heel)");
    s4.line("Heeled draught",
            general(*draught_upright_m) + " cos " + fixed(h1, 1) + " + " + general(*beam_m / 2.0) + " sin " +
                fixed(h1, 1),
            fmt(draught_heeled_m, 3, "m"));
    s4.note("The angle is taken to the tenth of a degree the papers print before the draught is formed; "
            "carrying it unrounded moves the answer to " +
            fixed(unrounded, 3) + " m.");
    if (!water_depth_m) {
        s4.note("No depth of water is stated (depth_of_water_m), so no under keel clearance is found.");
    } else {
        ukc_m = *water_depth_m - *draught_heeled_m;
        s4.line("Under keel clearance", general(*water_depth_m) + " - " + fixed(*draught_heeled_m, 3),
                fmt(ukc_m, 3, "m"));
        s4.result("ukc_m", ukc_m);
    }
}

void TurnSolver::heel_on_other_lever()
{
    if (other_lever_m && radius_m && *radius_m != 0.0 && speed_m_s) {
        heel_other_lever_deg = atan_deg(*speed_m_s * *speed_m_s * *other_lever_m / (g_m_s2 * *radius_m * gm_m));
    }
}

void TurnSolver::publish()
{
    put(out, {"ukc_m"}, ukc_m);
    put(out, {"km_m"}, km_m);
    put(out, {"kg_m"}, kg_m);
    put(out, {"gm_m"}, gm_m);
    put(out, {"kb_m"}, kb_m);
    put(out, {"draught_upright_m"}, draught_upright_m);
    put(out, {"beam_m"}, beam_m);
    put(out, {"lever_m"}, lever_m);
    put(out, {"lever_rule_used"}, Json(lever_used == "sqa" ? SQA_RULE : COURSE_RULE));
    put(out, {"tan_theta"}, tan_theta);
    put(out, {"heel_deg"}, heel_deg);
    put(out, {"radius_m"}, radius_m);
    put(out, {"diameter_m"}, diameter_m);
    put(out, {"bg_m", "lever_sqa_m"}, lever_sqa_m);
    put(out, {"lever_course_m"}, lever_course_m);
    put(out, {"v_ms", "speed_ms", "speed_m_s", "speed_m_per_s"}, speed_m_s);
    if (heel_side) {
        put(out, {"heel_side", "heel_direction"}, Json(*heel_side));
    }
    put(out, {"draught_heeled_m", "heeled_draught_m", "max_draught_in_turn_m", "max_draught_m"}, draught_heeled_m);
    put(out, {"heel_other_lever_deg"}, heel_other_lever_deg);
}

Json TurnSolver::run()
{
    read_question();
    stage_book();
    form_levers();
    choose_lever();
    read_speed();
    stage_setup();
    if (reverse) {
        stage_radius();
    } else {
        stage_heel();
    }
    read_side();
    stage_draught();
    heel_on_other_lever();
    publish();
    return finish();
}

}  // namespace

Json solve_turn(const Json& given, const Settings& settings) { return TurnSolver(given, settings).run(); }

}  // namespace stability::problems::special
