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
#include "stability/numfmt.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace stability::problems::special {
namespace {

constexpr double DEFAULT_NAUTICAL_MILE_M = 1852.0;
constexpr double DEFAULT_G = 9.81;

const char* const SQA_RULE = "BG = KG - KB (SQA, July 2018 sheet)";
const char* const COURSE_RULE = "KG - d/2 (September 2020 sheet)";

/// The entries of `given` whose keys pass the test, as one mapping.
template <typename Test>
Json entries_where(const Json& given, Test test)
{
    Json picked = Json::object();
    if (given.is_object()) {
        for (const auto& [key, value] : given.items()) {
            if (test(key)) {
                picked[key] = value;
            }
        }
    }
    return picked;
}

bool holds(const std::string& text, std::string_view fragment)
{
    return text.find(fragment) != std::string::npos;
}

/// "sqa", "course" or empty: the lever the question's words ask for.
std::string lever_asked(const Json& given)
{
    static const std::array<std::string_view, 5> keys = {"lever", "lever_rule", "lever_convention", "formula",
                                                         "method"};
    const std::string text = all_text(entries_where(
        given, [](const std::string& key) { return std::find(keys.begin(), keys.end(), key) != keys.end(); }));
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

}  // namespace

Json solve_turn(const Json& given, const Settings& settings)
{
    Working working;
    std::vector<std::string> notes;
    Json out = Json::object();
    out["problem"] = TURN_ID;

    auto d = num(given, {"draught_upright_m", "draught_m", "draught_even_keel_m", "even_keel_draught_m",
                         "draught_moulded_m"});
    auto W = num(given, {"displacement_t"});
    auto km = num(given, {"km_m", "kmt_m"});
    auto kb = num(given, {"kb_m"});
    auto kg = num(given, {"kg_m"});
    auto beam = num(given, {"beam_m", "breadth_m", "breadth_max_m", "breadth_moulded_m"});
    auto knots = num(given, {"speed_kn", "speed_kt", "speed_knots", "speed_kts"});
    double nautical_mile = num(given, {"nm_m", "nautical_mile_m", "nautical_mile"}).value_or(0.0);
    if (nautical_mile == 0.0) {
        nautical_mile = DEFAULT_NAUTICAL_MILE_M;
    }
    double g = num(given, {"g", "g_m_per_s2", "g_m_s2"}).value_or(0.0);
    if (g == 0.0) {
        g = DEFAULT_G;
    }
    auto diameter = num(given, {"diameter_m", "turn_diameter_m", "turning_circle_diameter_m", "rudder_to_pivot_m"});
    auto radius = num(given, {"radius_m", "turn_radius_m"});
    const bool radius_stated = radius.has_value();
    if (!radius && diameter) {
        radius = *diameter / 2.0;
    }
    if (!diameter && radius) {
        diameter = *radius * 2.0;
    }
    auto heel_stated = num(given, {"heel_deg"});
    auto depth = num(given, {"depth_of_water_m", "water_depth_m"});
    const Water water = water_of(given);
    const std::string variant =
        given::value_of(given, "variant").is_string() ? given::lower(given::value_of(given, "variant").get<std::string>())
                                                      : std::string();

    // The book fills what the question leaves out; an inferred book never
    // supplies KB.
    const bool named = ship_hint(given).has_value();
    const bool missing = !km || !d || (!beam && W) || (!kb && named);
    if (missing && (d || W)) {
        if (auto ship = ship_for(given, W, d, water, &notes)) {
            const Hydrostatics h = d ? ship->at_draught(*d, water) : ship->at_displacement(*W, water);
            Stage& s1 = working.stage(1, "book", "The hydrostatic particulars for this condition",
                                      d ? "entered on draught" : "entered on displacement");
            s1.read(h, "KM, KB and the draught");
            const Table& table = ship->hydrostatics();
            if (!d) {
                d = h.tmd_m;
                s1.line("Draught", "", fmt(d, 3, "m"));
            }
            if (!km) {
                km = h.lookup.get("km_m");
                s1.line("KM", "", fmt(km, table.decimals_of("km_m"), "m"));
            }
            if (!kb && named && h.lookup.contains("kb_m")) {
                kb = h.lookup.get("kb_m");
                s1.line("KB", "", fmt(kb, table.decimals_of("kb_m"), "m"));
            }
            if (!beam) {
                if (auto b = ship->particular("breadth_moulded")) {
                    beam = b;
                    s1.line("Beam", "", fmt(beam, 2, "m"));
                    s1.note("The beam is the moulded breadth from the principal dimensions, not a figure from the "
                            "hydrostatic table.");
                }
            }
            s1.result("draught_upright_m", d);
            s1.result("km_m", km);
            s1.result("kb_m", kb);
            s1.result("beam_m", beam);
        }
    }

    if (!km || !kg) {
        throw ValueError("P-TURN needs KM and KG");
    }
    const double gm = *km - *kg;
    std::optional<double> lever_sqa;
    std::optional<double> lever_course;
    if (kb) {
        lever_sqa = *kg - *kb;
    }
    if (d) {
        lever_course = *kg - *d / 2.0;
    }
    if (!lever_sqa && !lever_course) {
        throw ValueError("P-TURN needs either KB or the upright draught");
    }
    if (gm <= 0.0) {
        throw ValueError("P-TURN needs a positive GM");
    }

    std::string wanted = lever_asked(given);
    if (wanted.empty()) {
        wanted = settings.turn_lever == "course" ? "course" : "sqa";
    }
    std::string used = wanted;
    if (wanted == "sqa" && !lever_sqa) {
        used = "course";
        notes.push_back("The SQA lever BG = KG - KB is the default, but this question prints no KB, so the September "
                        "2020 formula sheet's KG - d/2 is used and named.");
    } else if (wanted == "course" && !lever_course) {
        used = "sqa";
    }
    const double lever = used == "sqa" ? *lever_sqa : *lever_course;
    const std::optional<double> other_lever = used == "sqa" ? lever_course : lever_sqa;

    std::optional<double> v;
    std::optional<double> v_exact;
    if (knots) {
        v_exact = *knots * nautical_mile / 3600.0;
        v = r(*v_exact, 2);
    }
    const bool reverse = holds(variant, "radius") || (!radius && heel_stated);

    Stage& s2 = working.stage(2, "setup", "GM, the lever and the speed", "tan(heel) = v^2 x BG / (g x r x GM)");
    s2.line("GM = KM - KG", general(*km) + " - " + general(*kg), fmt(gm, 3, "m"));
    if (lever_sqa) {
        s2.line("BG = KG - KB (July 2018 formula sheet)", general(*kg) + " - " + general(*kb), fmt(lever_sqa, 3, "m"));
    }
    if (lever_course) {
        s2.line("KG - d/2 (September 2020 formula sheet)", general(*kg) + " - " + general(*d) + " / 2",
                fmt(lever_course, 3, "m"));
    }
    s2.note(std::string("The lever used here is the ") +
            (used == "sqa" ? "SQA form BG = KG - KB" : "September 2020 form KG - d/2") +
            ". The two are editions of the same MCA formula sheet, July 2018 and September 2020; on one and the same "
            "ship and turn they can differ by most of a degree, and both are returned.");
    if (v) {
        s2.line("Speed", general(*knots) + " x " + general(nautical_mile) + " / 3600",
                fixed(*v_exact, 4) + " -> " + fixed(*v, 2) + " m/s");
        s2.note("The speed is rounded to two decimals before it is squared, which every model answer in the corpus "
                "does.");
    }

    double heel = 0.0;
    double tan_theta = 0.0;
    Stage* s3 = nullptr;
    if (reverse) {
        if (!heel_stated || !v) {
            throw ValueError("P-TURN in reverse needs the heel and the speed");
        }
        if (*heel_stated <= 0.0) {
            throw ValueError("P-TURN in reverse needs a heel above zero");
        }
        if (*heel_stated >= 90.0) {
            throw ValueError("P-TURN in reverse needs a heel below 90 degrees");
        }
        if (lever <= 0.0) {
            throw ValueError("P-TURN in reverse needs a lever above zero, G above the point the lever is taken from");
        }
        heel = *heel_stated;
        tan_theta = tan_deg(heel);
        radius = *v * *v * lever / (g * tan_theta * gm);
        diameter = 2.0 * *radius;
        s3 = &working.stage(3, "radius", "The turn the stated heel implies", "r = v^2 x BG / (g x GM x tan(heel))");
        s3->line("Radius",
                 fixed(*v, 2) + "^2 x " + fixed(lever, 3) + " / (" + general(g) + " x " + fixed(gm, 3) + " x " +
                     fixed(tan_theta, 5) + ")",
                 fmt(radius, 1, "m"));
        s3->line("Diameter", "", fmt(diameter, 1, "m"));
    } else {
        if (!radius || !v) {
            throw ValueError("P-TURN needs the radius (or diameter) and the speed");
        }
        if (*radius <= 0.0) {
            throw ValueError("P-TURN needs a radius above zero");
        }
        tan_theta = *v * *v * lever / (g * *radius * gm);
        heel = atan_deg(tan_theta);
        s3 = &working.stage(3, "heel", "The angle of heel in the turn", "tan(heel) = v^2 x BG / (g x r x GM)");
        s3->line("tan(heel)",
                 fixed(*v, 2) + "^2 x " + fixed(lever, 3) + " / (" + general(g) + " x " + general(*radius) + " x " +
                     fixed(gm, 3) + ")",
                 fmt(tan_theta, 6));
        s3->line("Heel", "", fmt(heel, 2, "deg"));
        // With only a radius stated there is no diameter to halve; the warning
        // is worded so it stays true.
        s3->note(radius_stated ? "The radius is the figure the formula wants, not the diameter; using the diameter is "
                                 "the error the markers' reports name."
                               : "The radius is half the stated diameter; using the diameter is the error the "
                                 "markers' reports name.");
    }

    // The side: she heels outward, away from the centre of the turn.
    std::optional<std::string> turn_side;
    std::optional<std::string> heel_side;
    const std::string direction = all_text(entries_where(
        given, [](const std::string& key) { return key == "direction" || holds(key, "turn"); }));
    if (holds(direction, "port")) {
        turn_side = "port";
        heel_side = "starboard";
    } else if (holds(direction, "starboard") || holds(direction, "stbd")) {
        turn_side = "starboard";
        heel_side = "port";
    }
    if (heel_side) {
        s3->note("The ship heels OUTWARD, away from the centre of the turn, so a turn to " + *turn_side +
                 " heels her to " + *heel_side + ".");
    }

    std::optional<double> heeled;
    std::optional<double> ukc;
    if (d && beam) {
        const double h1 = r(heel, 1);
        heeled = *d * cos_deg(h1) + *beam / 2.0 * sin_deg(h1);
        const double unrounded = *d * cos_deg(heel) + *beam / 2.0 * sin_deg(heel);
        Stage& s4 = working.stage(4, "draught", "The greatest draught in the turn", "d cos(heel) + (B/2) sin(heel)");
        s4.line("Heeled draught",
                general(*d) + " cos " + fixed(h1, 1) + " + " + general(*beam / 2.0) + " sin " + fixed(h1, 1),
                fmt(heeled, 3, "m"));
        s4.note("The angle is taken to the tenth of a degree the papers print before the draught is formed; carrying "
                "it unrounded moves the answer to " +
                fixed(unrounded, 3) + " m.");
        if (depth) {
            ukc = *depth - *heeled;
            s4.line("Under keel clearance", general(*depth) + " - " + fixed(*heeled, 3), fmt(ukc, 3, "m"));
            s4.result("ukc_m", ukc);
        }
    }

    std::optional<double> heel_other;
    if (other_lever && radius && *radius != 0.0 && v) {
        heel_other = atan_deg(*v * *v * *other_lever / (g * *radius * gm));
    }

    put(out, {"ukc_m"}, ukc);
    put(out, {"km_m"}, km);
    put(out, {"kg_m"}, kg);
    put(out, {"gm_m"}, gm);
    put(out, {"kb_m"}, kb);
    put(out, {"draught_upright_m"}, d);
    put(out, {"beam_m"}, beam);
    put(out, {"lever_m"}, lever);
    put(out, {"lever_rule_used"}, Json(used == "sqa" ? SQA_RULE : COURSE_RULE));
    put(out, {"tan_theta"}, tan_theta);
    put(out, {"heel_deg"}, heel);
    put(out, {"radius_m"}, radius);
    put(out, {"diameter_m"}, diameter);
    put(out, {"bg_m", "lever_sqa_m"}, lever_sqa);
    put(out, {"lever_course_m"}, lever_course);
    put(out, {"v_ms", "speed_ms", "speed_m_s", "speed_m_per_s"}, v);
    if (heel_side) {
        put(out, {"heel_side", "heel_direction"}, Json(*heel_side));
    }
    put(out, {"draught_heeled_m", "heeled_draught_m", "max_draught_in_turn_m", "max_draught_m"}, heeled);
    put(out, {"heel_other_lever_deg"}, heel_other);

    replay_notes(working, notes);
    out["_working"] = std::move(working).to_list();
    return out;
}

}  // namespace stability::problems::special
