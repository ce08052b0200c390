// "P-GRAIN-KN": grain by the intact criteria of the Grain Code, worked on the
// righting lever curve.
//
//   lambda_0 = VHM / (SF x W), lambda_40 = 0.8 lambda_0, the heeling arm a
//   straight line between them; the heel where the arm meets the GZ curve;
//   the residual area by Simpson's first rule from the heel to the least of
//   40 degrees, the angle of flooding and (once the curve has turned) the
//   angle of greatest difference. GM >= 0.30 m, heel <= 12 degrees (or the
//   deck edge angle, if less), area >= 0.075 m rad; all three are judged.
//
//   lambda_0 0.1200 m: lambda_40 0.0960 m, and at 20 degrees 0.1080 m.

#include "stability/problems/special/grain.h"
#include "stability/problems/special/special_solvers.h"

#include "stability/errors.h"
#include "stability/numfmt.h"

#include <algorithm>
#include <cmath>

namespace stability::problems::special {
namespace {

using gz::angle_key;
using gz::Curve;
using gz::DEG_PER_RAD;

constexpr const char* LAMBDA_NOTE =
    "lambda_0 is carried UNROUNDED into lambda_40; rounding it first moves the 40 degree arm in the third decimal.";
constexpr const char* LIMIT_NOTE =
    "The Grain Code takes the residual area up to the LEAST of 40 degrees, the angle of flooding and the angle of "
    "maximum difference between the two curves. Ignoring the angle of maximum difference is an error the markers' "
    "report names by name.";
constexpr const char* CUBIC_NOTE =
    "The middle ordinate is read off the drawn curve in every printed answer; here it is taken from a cubic through "
    "the tabulated GZ, which is the same reading to within the width of a pencil line.";
constexpr const char* ALL_THREE_NOTE =
    "All three criteria are evaluated and the area is computed even when the heel has already failed; stopping at "
    "the first failure loses the marks for the rest.";
constexpr const char* NO_CROSSING_NOTE = "The two curves do not cross within the tabulated range.";
constexpr const char* NO_EQUILIBRIUM =
    "The heeling arm stays above the righting lever over the whole tabulated range: she finds no equilibrium within "
    "the tabulated range, so the heel criterion is not met and no residual area is formed.";

/// P-GRAIN-KN worked on the book's KN, or on `fitted` in its place; `read`
/// gets the book's KN when the curve was formed on it.
Json grain_kn_on(const Json& given, const Settings& settings, const gz::KNSet* fitted, Working& working,
                 std::optional<gz::KNSet>& read)
{
    std::vector<std::string> notes;
    Json out = Json::object();
    out["problem"] = GRAIN_KN_ID;

    auto sf = num(given, {"sf_m3_per_t", "stowage_factor_m3_per_t"});
    auto W = num(given, {"displacement_t", "displacement_final_t"});
    auto kg = num(given, {"kg_m"});
    auto vhm = num(given, {"total_vhm_m4", "volumetric_heeling_moment_m4"});
    auto draught = num(given, {"draught_m", "tmd_m"});
    auto km = num(given, {"km_m", "kmt_m"});
    auto gm = num(given, {"gm_m"});
    const Water water = water_of(given);
    const auto ship = ship_for(given, W, draught, water, &notes);

    std::optional<GrainLoading> loading;
    const bool wants_table = !given::value_of(given, "holds_full").is_null() ||
                             !given::value_of(given, "compartments").is_null() ||
                             !given::value_of(given, "tween_decks").is_null();
    if (wants_table) {
        if (!sf) {
            throw ValueError("P-GRAIN-KN needs the stowage factor");
        }
        if (*sf <= 0.0) {
            throw ValueError("P-GRAIN-KN needs a stowage factor above zero");
        }
        loading = grain_loading(given, ship, *sf, working, notes, settings, GRAIN_KN_ID);
        if (loading) {
            W = loading->final_displacement_t;
            vhm = loading->total_vhm_m4;
            kg = loading->final_kg_m + num(given, {"fsm_tm"}).value_or(0.0) / *W;
        }
    }
    if (!W || !kg) {
        throw ValueError("P-GRAIN-KN needs the displacement and the KG");
    }
    if (*W <= 0.0) {
        throw ValueError("P-GRAIN-KN needs a displacement above zero");
    }

    // The loaded condition from the book, where the question leaves it out.
    if ((!km || !draught) && ship) {
        const Hydrostatics h = ship->at_displacement(*W, water);
        Stage& s2 = working.stage(2, "km", "Draught, KM and GM in the loaded condition", "GM = KM - KG");
        s2.read(h, "the loaded condition");
        const bool km_read = !km;
        if (!draught) {
            draught = h.tmd_m;
        }
        if (!km) {
            km = h.km_m;
        }
        if (draught) {
            s2.line("Draught", "", fmt(draught, 3, "m"));
        }
        if (km) {
            s2.line("KM", km_read ? ship->title() + " at " + fixed(*W, 0) + " t" : "stated in the question",
                    fmt(km, 3, "m"));
        }
        if (gm) {
            s2.line("GM", "stated in the question", fmt(gm, 3, "m"));
        } else if (km) {
            gm = *km - *kg;
            s2.line("GM = KM - KG", fixed(*km, 3) + " - " + fixed(*kg, 3), fmt(gm, 3, "m"));
        }
        s2.result("tmd_m", draught);
        s2.result("km_m", km);
    }
    if (!gm && km) {
        gm = *km - *kg;
    }

    // The heeling arms.
    std::optional<double> l0 = num(given, {"lambda_0_m"});
    auto shifted = num(given, {"grain_volume_shifted_m3"});
    auto shift = num(given, {"transverse_shift_m"});
    if (!l0 && shifted && shift && sf && *sf != 0.0) {
        l0 = *shifted * *shift / (*sf * *W);
    }
    if (!l0 && vhm && sf && *sf != 0.0) {
        l0 = *vhm / (*sf * *W);
    }
    if (!l0) {
        throw ValueError("P-GRAIN-KN needs the heeling arm at the upright");
    }
    if (*l0 < 0.0) {
        throw ValueError("P-GRAIN-KN needs a heeling arm at the upright that is not below zero");
    }
    const double l40 = num(given, {"lambda_40_m"}).value_or(0.8 * *l0);
    const double lambda_0 = *l0;
    auto arm = [lambda_0, l40](double t) { return lambda_0 + (l40 - lambda_0) * t / 40.0; };
    Stage& s3 = working.stage(3, "arms", "The grain heeling arms",
                              "lambda_0 = volumetric heeling moment / (SF x W);  lambda_40 = 0.8 lambda_0");
    s3.line("lambda_0",
            vhm && sf ? fixed(*vhm, 0) + " / (" + general(*sf) + " x " + fixed(*W, 0) + ")" : std::string(),
            fmt(lambda_0, 4, "m"));
    s3.line("lambda_40", "0.8 x " + fixed(lambda_0, 4), fmt(l40, 4, "m"));
    s3.note(LAMBDA_NOTE);

    // The righting lever curve.
    std::vector<std::pair<double, double>> points;
    Json kn_list = Json::array();
    std::vector<std::pair<std::string, double>> other_chain;
    const std::string chain = settings.grain_gz_chain == "printed" ? "printed" : "exact";
    const Json& stated_curve = given::value_of(given, "gz_curve");
    if (!stated_curve.is_null()) {
        Stage& s4 = working.stage(4, "gz", "The righting lever curve", "GZ as the question prints it");
        for (const auto& [angle, value] : pairs_from_curve(stated_curve)) {
            if (angle <= 0.0 || (!points.empty() && std::abs(points.back().first - angle) <= 1e-9)) {
                continue;
            }
            points.emplace_back(angle, value);
            s4.line("  " + general(angle) + " deg", "", fmt(value, 3, "m"));
        }
        if (points.empty()) {
            throw ValueError("P-GRAIN-KN: the GZ curve has no angle above 0 degrees");
        }
    } else {
        if (!ship) {
            throw ValueError("P-GRAIN-KN needs either a GZ curve or a book");
        }
        const gz::KNSet kn = fitted ? *fitted : gz::kn_from_book(*ship, W, draught, water);
        read = kn;
        Stage& s4 = working.stage(4, "gz", "The righting lever curve", "GZ = KN - KG sin(heel), with the FLUID KG");
        s4.line("KN source", "", kn.source);
        for (const std::string& w : kn.warnings) {
            s4.note("Table warning: " + w);
        }
        for (const std::string& n : kn.notes) {
            s4.note(n);
        }
        const int dp = kn.decimals;
        for (std::size_t i = 0; i < kn.size(); ++i) {
            const double angle = kn.angles[i];
            if (!kn.exact[i]) {
                s4.note("The KN table is blank at " + general(angle) + " degrees; that angle is left out of the "
                        "curve.");
                continue;
            }
            const double exact = *kn.exact[i] - *kg * sin_deg(angle);
            const double printed = r(*kn.printed[i] - r(*kg * sin_deg(angle), dp), dp);
            const double carried = chain == "printed" ? printed : exact;
            kn_list.push_back(*kn.printed[i]);
            points.emplace_back(angle, carried);
            other_chain.emplace_back(angle_key(angle), chain == "printed" ? exact : printed);
            s4.line("  " + general(angle) + " deg",
                    fixed(*kn.exact[i], 3) + " - " + fixed(*kg, 3) + " sin " + general(angle), fmt(carried, 3, "m"));
            if (std::abs(carried - exact) > 0.0005) {
                s4.note("At " + general(angle) + " degrees the printed chain gives " + fixed(printed, 3) +
                        " and the exact chain " + fixed(exact, 4) + "; the " + chain + " chain carries the answer.");
            }
        }
        if (points.empty()) {
            throw ValueError("P-GRAIN-KN: the KN table gives no ordinate at this condition");
        }
    }
    const double largest = points.back().first;

    // Flooding and deck edge angles.
    auto flooding = num(given, {"theta_f_deg", "angle_of_flooding_deg"});
    auto deck_edge = num(given, {"theta_de_deg", "angle_deck_edge_immersion_deg"});
    if ((!flooding || !deck_edge) && ship) {
        try {
            const auto table = book_table(*ship, "angle_of_heel_data");
            std::vector<std::string> wanted;
            for (const char* c : {"angle_of_flooding_deg", "angle_deck_edge_immersion_deg"}) {
                if (table->has_column(c)) {
                    wanted.emplace_back(c);
                }
            }
            const Lookup l = table->interpolate("displacement_t", *W, wanted);
            if (!flooding && table->has_column("angle_of_flooding_deg")) {
                flooding = l.get("angle_of_flooding_deg", true);
            }
            if (!deck_edge && table->has_column("angle_deck_edge_immersion_deg")) {
                deck_edge = l.get("angle_deck_edge_immersion_deg", true);
            }
        } catch (const OutOfRangeError&) {
            // Outside the table (or in a book without one) the angles are not
            // known and the heel limit governs; a damaged table fails the solve.
        } catch (const TableNotFoundError&) {
        }
    }

    // The angle of heel.
    std::vector<std::pair<double, double>> with_origin = {{0.0, 0.0}};
    with_origin.insert(with_origin.end(), points.begin(), points.end());
    std::optional<double> slope0;
    if (gm && *gm != 0.0) {
        slope0 = *gm / DEG_PER_RAD;
    }
    const Curve curve(with_origin, slope0);
    std::optional<double> heel;
    if (lambda_0 == 0.0 && l40 <= 0.0) {
        heel = 0.0;
    } else {
        heel = cross([&](double t) { return curve(t); }, arm, 0.0, std::min(60.0, largest));
    }
    const auto read_off = pairs_from_curve(given::value_of(given, "residual_gz_read_from_graph"));
    Stage& s5 = working.stage(5, "heel", "The angle of heel the shifted grain causes",
                              "where the heeling arm curve meets the righting arm curve");
    if (!read_off.empty() && std::abs(read_off.front().second) <= 1e-9) {
        const double at = read_off.front().first;
        s5.note("The question supplies the residual levers read off its own plot, and the first of them is zero at " +
                general(at) + " degrees, which is where the plot shows the two curves crossing. " +
                (heel ? "Computed from the tabulated ordinates the intersection is at " + fixed(*heel, 2) +
                            " degrees; the reading the question gives is used."
                      : std::string("The reading the question gives is used.")));
        heel = at;
    }
    if (!heel) {
        s5.note(NO_CROSSING_NOTE);
        s5.note(NO_EQUILIBRIUM);
    } else {
        s5.line("Angle of heel", "", fmt(*heel, 2, "deg"));
        s5.line("Heeling arm there", "", fmt(arm(*heel), 4, "m"));
    }

    // The upper limit of the residual area.
    std::optional<double> max_diff;
    double limit = 40.0;
    std::string limit_words = "40 degrees";
    if (flooding && *flooding < limit) {
        limit = *flooding;
        limit_words = "the angle of flooding";
    }
    if (heel) {
        const double top = std::min(largest, flooding && *flooding != 0.0 ? *flooding : 90.0);
        double best = -1e300;
        const int steps = static_cast<int>(std::floor((top - *heel) / 0.1 + 1e-9));
        for (int i = 0; i <= steps; ++i) {
            const double t = *heel + 0.1 * i;
            const double diff = curve(t) - arm(t);
            if (diff > best + 1e-12) {
                best = diff;
                max_diff = t;
            }
        }
        std::vector<double> upto_40;
        for (const auto& [a, v] : points) {
            if (a <= 40.0 + 1e-9) {
                upto_40.push_back(v);
            }
        }
        const bool turned = upto_40.size() >= 2 && upto_40.back() < upto_40[upto_40.size() - 2];
        if (max_diff && turned && *max_diff < limit) {
            limit = *max_diff;
            limit_words = "the angle of maximum difference";
        }
    }

    // The residual area.
    std::optional<double> area;
    Stage& s6 = working.stage(6, "area", "The residual dynamical stability",
                              "Simpson's first rule on three ordinates, in metre radians");
    s6.line("Upper limit of the area", "", fixed(limit, 1) + " deg, " + limit_words);
    s6.note(LIMIT_NOTE);
    if (read_off.size() == 3) {
        const double h = read_off[1].first - read_off[0].first;
        std::vector<double> ords = {read_off[0].second, read_off[1].second, read_off[2].second};
        const gz::SimpsonResult sr = gz::simpson(ords, h, "first");
        area = sr.area_mrad;
        s6.line("Ordinates read from the graph",
                fixed(ords[0], 3) + ", " + fixed(ords[1], 3) + ", " + fixed(ords[2], 3), "");
        s6.line("Area", "1/3 x " + general(h) + "/57.3 x " + fixed(sr.sum_of_products, 3), fmt(area, 4, "m rad"));
    } else if (heel && limit > *heel + 1e-9) {
        const double h = (limit - *heel) / 2.0;
        const double stations[3] = {*heel, *heel + h, limit};
        std::vector<double> ords = {0.0, curve(stations[1]) - arm(stations[1]), curve(stations[2]) - arm(stations[2])};
        const gz::SimpsonResult sr = gz::simpson(ords, h, "first");
        area = sr.area_mrad;
        for (int i = 0; i < 3; ++i) {
            s6.line("  " + fixed(stations[i], 2) + " deg", "", fmt(ords[static_cast<std::size_t>(i)], 4, "m"));
        }
        s6.line("Area", "1/3 x " + fixed(h, 3) + "/57.3 x " + fixed(sr.sum_of_products, 4), fmt(area, 4, "m rad"));
        s6.note(CUBIC_NOTE);
    }

    // The three criteria.
    const double heel_limit =
        deck_edge && *deck_edge < settings.grain_heel_limit_deg ? *deck_edge : settings.grain_heel_limit_deg;
    std::optional<bool> gm_ok;
    std::optional<bool> area_ok;
    if (gm) {
        gm_ok = *gm >= settings.grain_min_gm_m - 1e-12;
    }
    // With no crossing the heel criterion fails outright.
    const bool heel_ok = heel ? *heel <= heel_limit + 1e-12 : false;
    if (area) {
        area_ok = *area >= settings.grain_min_area_mrad - 1e-12;
    }
    const bool all = (!gm_ok || *gm_ok) && heel_ok && (!area_ok || *area_ok);
    Stage& s7 = working.stage(7, "criteria", "The three Grain Code criteria",
                              "GM not less than 0.30 m;  heel not more than 12 degrees;  residual area not less than "
                              "0.075 m rad");
    if (gm) {
        s7.line("Initial GM", fixed(*gm, 3) + " against 0.30", ok(*gm_ok));
    }
    if (heel) {
        s7.line("Angle of heel", fixed(*heel, 2) + " against " + fixed(heel_limit, 0), ok(heel_ok));
        s7.note(grain_verdict(*heel, heel_limit, settings.heel_reading_margin));
    } else {
        s7.line("Angle of heel", "no equilibrium within the tabulated range", ok(false));
    }
    if (area) {
        s7.line("Residual area", fixed(*area, 4) + " against 0.075", ok(*area_ok));
    }
    s7.note(ALL_THREE_NOTE);

    if (loading) {
        put(out, {"displacement_final_t"}, loading->final_displacement_t);
        put(out, {"kg_final_m"}, kg);
        put(out, {"total_moment_tm"}, loading->total_moment_tm);
        put(out, {"total_vhm_m4"}, loading->total_vhm_m4);
        put(out, {"grain_volume_m3"}, loading->total_volume_m3);
    }
    put(out, {"displacement_t"}, W);
    put(out, {"kg_m"}, kg);
    put(out, {"km_m"}, km);
    put(out, {"gm_m"}, gm);
    put(out, {"tmd_m", "draught_m"}, draught);
    if (vhm && sf && *sf != 0.0) {
        put(out, {"grain_heeling_moment_tm"}, *vhm / *sf);
    }
    put(out, {"lambda_0_m"}, lambda_0);
    put(out, {"lambda_40_m"}, l40);
    for (const auto& [angle, value] : points) {
        const std::string k = angle_key(angle);
        put(out, {"gz_" + k + "_m", "gz_" + k + "deg_m"}, value);
    }
    if (!kn_list.empty()) {
        out["kn_m"] = kn_list;
        const std::string tag = chain == "printed" ? "_exact_" : "_printed_";
        for (const auto& [k, value] : other_chain) {
            put(out, {"gz_" + k + tag + "m"}, value);
        }
    }
    put(out, {"theta_f_deg", "angle_of_flooding_deg"}, flooding);
    put(out, {"theta_de_deg", "angle_deck_edge_immersion_deg"}, deck_edge);
    if (heel) {
        put(out, {"angle_of_maximum_difference_deg"}, max_diff);
    }
    put(out, {"limit_angle_deg"}, limit);
    if (heel) {
        put(out, {"heel_deg", "angle_of_heel_deg", "heel_due_to_grain_shift_deg"}, *heel);
        put(out, {"heel_limit_deg"}, heel_limit);
        put(out, {"heel_margin_deg"}, heel_limit - *heel);
    }
    put(out, {"residual_area_m_rad", "residual_area_mrad"}, area);
    if (gm_ok) {
        out["gm_criterion_met"] = ok(*gm_ok);
    }
    out["heel_criterion_met"] = ok(heel_ok);
    if (area_ok) {
        out["area_criterion_met"] = ok(*area_ok);
    }
    if (gm_ok) {
        out["complies_gm"] = yes(*gm_ok);
    }
    out["complies_heel"] = yes(heel_ok);
    if (area_ok) {
        out["complies_area"] = yes(*area_ok);
    }
    out["complies"] = yes(all);
    out["verdict"] = all ? "complies" : "does not comply";

    replay_notes(working, notes);
    return out;
}

const std::vector<ShownFigure> GRAIN_FIGURES = {
    {"heel_deg", "the angle of heel", 1, "deg"},
    {"angle_of_maximum_difference_deg", "the angle of greatest difference", 1, "deg"},
    {"residual_area_m_rad", "the residual area", 4, "m rad"},
};

const std::vector<ShownVerdict> GRAIN_VERDICTS = {
    {"complies_heel", "the heel criterion"},
    {"complies_area", "the residual area criterion"},
    {"complies", "the verdict"},
};

}  // namespace

Json solve_grain_kn(const Json& given, const Settings& settings)
{
    Working working;
    std::optional<gz::KNSet> read;
    Json out = grain_kn_on(given, settings, nullptr, working, read);
    if (read && !working.stages().empty()) {
        auto again = [&given, &settings](const gz::KNSet& fit) {
            Working unused;
            std::optional<gz::KNSet> ignored;
            return grain_kn_on(given, settings, &fit, unused, ignored);
        };
        if (auto note = erratum_flag(*read, out, again, GRAIN_FIGURES, GRAIN_VERDICTS)) {
            working.stages().back().note(*note);
        }
    }
    out["_working"] = working.to_list();
    return out;
}

}  // namespace stability::problems::special
