// Relations every answer keeps, over every worked example and catalogue
// question, one test per problem type:
//   rows       a zero-weight row changes nothing, two half rows are one row,
//              the rows' order changes nothing, and a weight loaded and
//              discharged at one place returns her to where she was;
//   agreement  an answer agrees with itself: no listing moment beside a GM
//              at or below zero, a heeled draught formed at the heel it
//              publishes, a deck cargo total the sum of its rows, the side
//              of a list the side of the moment that makes it;
//   direction  a higher KG never a larger GM, a larger permitted list never
//              a larger required GM, more flooding never less sinkage.
// A relation that cannot hold for a type is exempted below, with its reason.

#include "support/stored_questions.h"

#include "stability/figures/shared.h"
#include "stability/given/given.h"
#include "stability/json.h"
#include "stability/registry.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

using namespace stability;

namespace {

using testsupport::StoredQuestion;

struct Exemption {
    const char* problem;  // a type, or a prefix of types ending in '*'
    const char* relation;
    const char* reason;
};

const Exemption EXEMPT[] = {
    // The compartments of the longitudinal strength types are stretches of
    // her length, not weights: a second row over one stretch overlaps it, and
    // the rows are read in the order they lie along her.
    {"P-STRENGTH", "order", "compartments are read in the order they lie along her, from the after end"},
    {"P-STRENGTH", "zero row", "a second compartment over one stretch of her length overlaps the first"},
    {"P-STRENGTH", "two halves", "a second compartment over one stretch of her length overlaps the first"},
    {"P-STRENGTH", "load and discharge", "a second compartment over one stretch of her length overlaps the first"},
    {"P-STRESS-CURVES", "order", "compartments are read in the order they lie along her, from the after end"},
    {"P-STRESS-CURVES", "zero row", "a second compartment over one stretch of her length overlaps the first"},
    {"P-STRESS-CURVES", "two halves", "a second compartment over one stretch of her length overlaps the first"},
    {"P-STRESS-CURVES", "load and discharge", "a second compartment over one stretch of her length overlaps the first"},
};

bool exempt(const std::string& problem, const std::string& relation)
{
    for (const Exemption& e : EXEMPT) {
        const std::string type = e.problem;
        const bool matches = type.back() == '*' ? problem.rfind(type.substr(0, type.size() - 1), 0) == 0
                                                : problem == type;
        if (matches && relation == e.relation) {
            return true;
        }
    }
    return false;
}

/// The results without the working, or nothing when the question is refused.
std::optional<Json> results_of(const std::string& problem, const Json& given, Json* working = nullptr)
{
    try {
        Json out = solve(problem, given);
        if (working && out.contains("_working")) {
            *working = out["_working"];
        }
        out.erase("_working");
        return out;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool near(double a, double b)
{
    return std::fabs(a - b) <= 1e-6 + 1e-7 * std::max(std::fabs(a), std::fabs(b));
}

// Gross totals a load and its discharge both add to, one to each side or
// one each way: the condition they leave is hers again, these totals are not.
const char* const GROSS_TOTALS[] = {"port_moments_tm", "starboard_moments_tm", "stbd_moments_tm",
                                    "total_loaded_t", "total_discharged_t"};

bool gross(const std::string& key)
{
    for (const char* name : GROSS_TOTALS) {
        if (key == name) {
            return true;
        }
    }
    return false;
}

/// The first figure the two answers both publish and differ in; "" when none.
std::string first_numeric_difference(const Json& a, const Json& b, bool skip_gross = false)
{
    for (const auto& [key, value] : a.items()) {
        if (skip_gross && gross(key)) {
            continue;
        }
        if (!value.is_number() || !b.contains(key) || !b.at(key).is_number()) {
            continue;
        }
        if (!near(value.get<double>(), b.at(key).get<double>())) {
            return key + ": " + value.dump() + " became " + b.at(key).dump();
        }
    }
    return "";
}

std::optional<double> number(const Json& r, const char* name)
{
    if (r.contains(name) && r.at(name).is_number()) {
        return r.at(name).get<double>();
    }
    return std::nullopt;
}

const char* const WEIGHT_NAMES[] = {"w_t", "weight_t", "cargo_t"};
// A row with its own free surface or capacity is not two halves of itself.
const char* const WHOLE_ROW_NAMES[] = {"fsm_tm", "inertia_m4", "i_m4", "capacity_m3", "hold_capacity_m3"};
// Lists whose weights are magnitudes by the list's own name.
const char* const MAGNITUDE_LISTS[] = {"discharged", "consumed", "consumption", "fuel_consumed", "deductibles",
                                       "loaded", "on_board", "to_be_fitted"};

/// The row under a name of its own, so that no reader takes it for the row
/// it was copied from.
Json renamed(Json row, const std::string& suffix)
{
    for (const char* name : {"name", "item", "tank", "description"}) {
        if (row.contains(name) && row.at(name).is_string()) {
            row[name] = row.at(name).get<std::string>() + " " + suffix;
            return row;
        }
    }
    row["name"] = "row " + suffix;
    return row;
}

const char* weight_name(const Json& row)
{
    for (const char* name : WEIGHT_NAMES) {
        if (row.contains(name) && row.at(name).is_number()) {
            return name;
        }
    }
    return nullptr;
}

bool whole_row(const Json& row)
{
    for (const char* name : WHOLE_ROW_NAMES) {
        if (row.contains(name)) {
            return true;
        }
    }
    return false;
}

/// The lists of weighed rows in the question: (name, index of a row that may
/// be halved or is nothing).
std::vector<std::string> weighed_lists(const Json& given)
{
    std::vector<std::string> lists;
    for (const auto& [key, value] : given.items()) {
        if (value.is_array() && !value.empty() && value[0].is_object() && weight_name(value[0])) {
            lists.push_back(key);
        }
    }
    return lists;
}

struct Tally {
    std::map<std::string, int> checked;
    std::map<std::string, int> exempted;
    std::vector<std::string> failures;

    void check(const std::string& problem, const std::string& relation, const std::string& id,
               const std::string& fault)
    {
        if (exempt(problem, relation)) {
            ++exempted[relation];
            return;
        }
        ++checked[relation];
        if (!fault.empty()) {
            failures.push_back(id + " [" + relation + "] " + fault);
        }
    }
};

/// The list reversed.
Json reversed_list(const Json& rows)
{
    Json out = Json::array();
    for (std::size_t i = rows.size(); i-- > 0;) {
        out.push_back(rows[i]);
    }
    return out;
}

void row_relations(const StoredQuestion& q, const Json& base, Tally& tally)
{
    // A list of parcels by weight alone: the order they are stated in is no
    // part of where they go.
    if (q.given.contains("parcels_t") && q.given["parcels_t"].is_array() && q.given["parcels_t"].size() > 1) {
        Json given = q.given;
        given["parcels_t"] = reversed_list(q.given["parcels_t"]);
        const auto other = results_of(q.problem, given);
        tally.check(q.problem, "order", q.id + " parcels_t", other ? first_numeric_difference(base, *other) : "refused");
    }
    for (const std::string& list : weighed_lists(q.given)) {
        const Json rows = q.given.at(list);
        const Json& row = rows[0];
        const char* w = weight_name(row);
        const double weight = row.at(w).get<double>();
        auto compare = [&](const char* relation, const Json& changed_rows) {
            Json given = q.given;
            given[list] = changed_rows;
            const auto other = results_of(q.problem, given);
            tally.check(q.problem, relation, q.id + " " + list,
                        other ? first_numeric_difference(base, *other, std::string(relation) == "load and discharge")
                              : "refused");
        };
        if (!whole_row(row)) {
            Json zero = rows;
            Json nil = renamed(row, "(nil)");
            nil[w] = 0.0;
            zero.push_back(nil);
            compare("zero row", zero);
            Json halves = Json::array();
            Json half = row;
            half[w] = weight / 2.0;
            halves.push_back(half);
            halves.push_back(renamed(half, "(second half)"));
            for (std::size_t i = 1; i < rows.size(); ++i) {
                halves.push_back(rows[i]);
            }
            compare("two halves", halves);
            bool magnitudes = false;
            for (const char* name : MAGNITUDE_LISTS) {
                magnitudes = magnitudes || list == name;
            }
            if (!magnitudes && weight != 0.0) {
                Json back = rows;
                // Under plain names: a name that says "discharge" would make
                // the loaded row a discharge too.
                Json on = row;
                Json off = row;
                for (const char* name : {"name", "item", "tank", "description"}) {
                    on.erase(name);
                    off.erase(name);
                }
                on["name"] = "parcel on";
                off["name"] = "parcel off";
                off[w] = -weight;
                back.push_back(on);
                back.push_back(off);
                compare("load and discharge", back);
            }
        }
        if (rows.size() > 1) {
            compare("order", reversed_list(rows));
        }
    }
}

double radians(double deg)
{
    return deg * 3.14159265358979323846 / 180.0;
}

void agreement(const StoredQuestion& q, const Json& r, Tally& tally)
{
    if (number(r, "initial_listing_moment_tm") || number(r, "listing_moment_initial_tm")) {
        std::string fault;
        for (const char* gm : {"gm_before_lift_m", "gm_initial_m"}) {
            if (auto value = number(r, gm); value && !(*value > 0.0)) {
                fault = std::string("a listing moment beside ") + gm + " " + std::to_string(*value);
            }
        }
        tally.check(q.problem, "no moment on no GM", q.id, fault);
    }
    const auto heeled = number(r, "heeled_draught_m");
    const auto draught = number(r, "draught_m");
    const auto breadth = q.given.contains("breadth_m") && q.given["breadth_m"].is_number()
                             ? std::optional<double>(q.given["breadth_m"].get<double>())
                             : std::nullopt;
    if (heeled && draught && breadth) {
        auto heel = number(r, "max_heel_with_prelist_deg");
        if (!heel) {
            heel = number(r, "list_deg");
        }
        std::string fault;
        if (heel) {
            const double expected = *draught * std::cos(radians(*heel)) + *breadth / 2.0 * std::sin(radians(*heel));
            if (std::fabs(expected - *heeled) > 5e-4) {
                fault = "heeled draught " + std::to_string(*heeled) + " where the published heel gives " +
                        std::to_string(expected);
            }
        }
        tally.check(q.problem, "heeled draught", q.id, fault);
    }
    // No angle of list or loll published past the deck edge the answer
    // states (the small-angle and wall-sided notes hold to it).
    std::optional<double> edge = number(r, "deck_edge_immersion_deg");
    if (!edge) {
        edge = number(r, "theta_deck_edge_deg");
    }
    if (edge) {
        std::string fault;
        for (const char* name : {"list_deg", "heel_deg", "max_list_deg", "angle_of_loll_deg", "loll_deg",
                                 "max_heel_with_prelist_deg"}) {
            if (auto angle = number(r, name); angle && std::fabs(*angle) > *edge + 0.5) {
                fault = std::string(name) + " " + std::to_string(*angle) + " past the deck edge at " +
                        std::to_string(*edge);
            }
        }
        tally.check(q.problem, "within the deck edge", q.id, fault);
    }
    // Her final displacement is the start, plus the loads, less the
    // discharges, where every row is a weight of its own.
    const auto w0 = number(r, "displacement_initial_t");
    const auto w1 = number(r, "displacement_final_t");
    if (w0 && w1 && q.given.contains("weights") && q.given["weights"].is_array()) {
        double sum = *w0;
        // Only where the weights' rows are all she loads and discharges: no
        // other list, tank or ballast the solve sizes or fills.
        bool plain = weighed_lists(q.given) == std::vector<std::string>{"weights"};
        for (const auto& [key, value] : q.given.items()) {
            plain = plain && !(value.is_object() || (value.is_array() && key != "weights"));
        }
        for (const Json& row : plain ? q.given["weights"] : Json::array()) {
            if (!row.is_object() || !row.contains("w_t") || !row["w_t"].is_number() || whole_row(row) ||
                row.contains("absorption_fraction")) {
                plain = false;
                break;
            }
            const std::string name = row.value("name", std::string());
            const bool off = name.find("ischarg") != std::string::npos;
            sum += off ? -std::fabs(row["w_t"].get<double>()) : row["w_t"].get<double>();
        }
        if (plain) {
            tally.check(q.problem, "final displacement", q.id,
                        std::fabs(sum - *w1) < 1e-6 ? "" : "final " + std::to_string(*w1) + ", rows give " +
                                                               std::to_string(sum));
        }
    }
    // The GM her initial stage prints is the GM the next stage works on: the
    // list unit's initial condition, the loll unit's lift where nothing is
    // loaded or discharged before it (her free surface however stated in
    // both).
    if (const auto printed = number(r, "gm_initial_m")) {
        std::optional<double> next = number(r, "initial_gm_m");
        const char* name = "initial_gm_m";
        if (!next && weighed_lists(q.given).empty()) {
            next = number(r, "gm_before_lift_m");
            name = "gm_before_lift_m";
        }
        if (next) {
            tally.check(q.problem, "initial GM used next", q.id,
                        std::fabs(*printed - *next) < 1e-9 ? ""
                                                           : "gm_initial_m " + std::to_string(*printed) + " beside " +
                                                                 name + " " + std::to_string(*next));
        }
    }
    // A free surface stated for her as she lies (a moment, or the rise of G
    // it makes) is in the GM her initial stage prints: no more than KM less
    // her solid KG less that rise.
    const auto stated_fsm = stability::given::num(q.given, stability::figures::free_surface_moment);
    const auto stated_fsc = stability::given::num(q.given, stability::figures::free_surface_correction);
    const auto km0 = number(r, "km_initial_m");
    const auto kg0 = number(r, "kg_solid_initial_m");
    const auto gm0 = number(r, "gm_initial_m");
    if ((stated_fsm || stated_fsc) && w0 && *w0 > 0.0 && km0 && kg0 && gm0) {
        const double rise = stated_fsm ? *stated_fsm / *w0 : *stated_fsc;
        const double most = *km0 - *kg0 - rise;
        tally.check(q.problem, "initial GM with the stated free surface", q.id,
                    *gm0 <= most + 1e-9 ? "" : "gm_initial_m " + std::to_string(*gm0) + " above KM - KG_solid - FSC " +
                                                   std::to_string(most));
    }
    if (auto arrival = number(r, "deck_cargo_arrival_t"); arrival && q.given.contains("weights")) {
        double sum = 0.0;
        for (const Json& row : q.given["weights"]) {
            if (row.is_object() && row.contains("absorption_fraction") && row.contains("w_t")) {
                sum += row["w_t"].get<double>() * (1.0 + row["absorption_fraction"].get<double>());
            }
        }
        tally.check(q.problem, "sum of rows", q.id,
                    near(sum, *arrival) ? "" : "deck cargo " + std::to_string(*arrival) + ", rows " +
                                                   std::to_string(sum));
    }
}

/// The side a line's result names after its figure ("735.7 t m to
/// starboard", "4.45 degrees to STARBOARD", "0.00 degrees, upright"), as
/// +1, -1 or 0 for upright; nothing where it names none.
std::optional<int> side_named(const std::string& text)
{
    std::string lower;
    for (char c : text) {
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    const auto port = lower.find("port");
    const auto starboard = lower.find("starboard");
    if (port != std::string::npos && (starboard == std::string::npos || port < starboard)) {
        return -1;
    }
    if (starboard != std::string::npos) {
        return 1;
    }
    if (lower.find("upright") != std::string::npos) {
        return 0;
    }
    return std::nullopt;
}

std::string text_at(const Json& line, const char* field)
{
    return line.contains(field) && line.at(field).is_string() ? line.at(field).get<std::string>() : "";
}

/// A moment's line: a figure in t m (not a vertical moment, nor a moment the
/// working sets out to cancel, remove or allow).
bool moment_line(const Json& line)
{
    const std::string label = text_at(line, "label");
    const std::string result = text_at(line, "result");
    for (const char* aside : {"cancel", "remove", "allow", "vertical", "to shift", "opposite"}) {
        if (label.find(aside) != std::string::npos) {
            return false;
        }
    }
    return label.find("oment") != std::string::npos && result.find(" t m") != std::string::npos;
}

bool angle_line(const Json& line)
{
    return text_at(line, "result").find("degrees") != std::string::npos;
}

/// The side of a list or heel agrees with the sign of the moment that makes
/// it: in each stage the nearest moment line before an angle line names the
/// angle's side (upright for a nil moment); a listing moment formed from an
/// initial list (W x GM x tan) lies to the side of that list; and the list's
/// side is the side of the starboard moments less the port ones.
void sides_agree(const StoredQuestion& q, const Json& r, const Json& working, Tally& tally)
{
    std::optional<int> initial;
    for (const Json& stage : working) {
        for (const Json& line : stage.value("lines", Json::array())) {
            if (text_at(line, "label").rfind("Initial list", 0) == 0 && angle_line(line)) {
                initial = side_named(text_at(line, "result"));
            }
        }
    }
    for (const Json& stage : working) {
        std::optional<int> moment;
        std::string moment_text;
        for (const Json& line : stage.value("lines", Json::array())) {
            const std::string result = text_at(line, "result");
            if (moment_line(line)) {
                moment = side_named(result);
                moment_text = result;
                if (moment && initial && *moment != 0 &&
                    text_at(line, "expression").find("tan") != std::string::npos &&
                    text_at(line, "label").find("W x GM") != std::string::npos) {
                    tally.check(q.problem, "side of the moment", q.id,
                                *moment == *initial ? ""
                                                    : "stage " + stage.value("key", std::string()) + ": '" + result +
                                                          "' against the initial list's side");
                }
                continue;
            }
            if (angle_line(line) && moment) {
                const auto side = side_named(result);
                if (side && *moment != 0 && *side != 0) {
                    tally.check(q.problem, "side of the moment", q.id,
                                *side == *moment ? ""
                                                 : "stage " + stage.value("key", std::string()) + ": '" + result +
                                                       "' after '" + moment_text + "'");
                }
                moment.reset();
            }
        }
    }
    const auto starboard = number(r, "stbd_moments_tm");
    const auto port = number(r, "port_moments_tm");
    if (starboard && port && r.contains("list_side") && r["list_side"].is_string()) {
        const double net = *starboard - *port;
        const auto side = side_named(r["list_side"].get<std::string>());
        if (side && std::fabs(net) > 1e-6) {
            const int expected = net > 0.0 ? 1 : -1;
            tally.check(q.problem, "side of the moment", q.id,
                        *side == expected ? ""
                                          : "list_side " + r["list_side"].get<std::string>() + " beside moments " +
                                                std::to_string(*starboard) + " starboard and " +
                                                std::to_string(*port) + " port");
        }
    }
}

/// An angle worked by the tangent rule (a line "arctan ...") past the
/// small-angle limit of 10 degrees is published with the sentence that the
/// rule is not defensible there.
void small_angle_sentence(const StoredQuestion& q, const Json& working, Tally& tally)
{
    std::string past;
    bool sentence = false;
    for (const Json& stage : working) {
        for (const Json& line : stage.value("lines", Json::array())) {
            const std::string worked = text_at(line, "label") + " " + text_at(line, "expression");
            const std::string result = text_at(line, "result");
            const auto degrees = result.find(" degrees");
            // The deck edge's angle is a geometry of the section, not a list
            // worked by its tangent: the small-angle limit is not its.
            if (worked.find("arctan") == std::string::npos || degrees == std::string::npos ||
                worked.find("deck edge") != std::string::npos) {
                continue;
            }
            try {
                if (std::fabs(std::stod(result.substr(0, degrees))) > 10.0 && past.empty()) {
                    past = "stage " + stage.value("key", std::string()) + ": " + result;
                }
            } catch (const std::exception&) {
                // A result that names no figure before its degrees.
            }
        }
        for (const Json& note : stage.value("notes", Json::array())) {
            const std::string text = note.is_string() ? note.get<std::string>() : "";
            sentence = sentence || text.find("is beyond the range where tan(list)") != std::string::npos;
        }
    }
    if (!past.empty()) {
        tally.check(q.problem, "small-angle sentence", q.id, sentence ? "" : past + " without its sentence");
    }
}

/// Whether no figure of `names` grew from `before` to `after`.
std::string none_grew(const Json& before, const Json& after, std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        const auto a = number(before, name);
        const auto b = number(after, name);
        // A figure the answer carries at a printed precision may move in its
        // last place: a growth below 1e-4 is no growth.
        if (a && b && *b > *a + 1e-4) {
            return std::string(name) + " " + std::to_string(*a) + " grew to " + std::to_string(*b);
        }
    }
    return "";
}

/// The list starboard positive, from its size and side; nothing without one.
std::optional<double> signed_list(const Json& r)
{
    const auto list = number(r, "list_deg");
    if (!list) {
        return std::nullopt;
    }
    const bool port = r.contains("list_side") && r["list_side"] == "port";
    return port ? -std::fabs(*list) : std::fabs(*list);
}

/// The side a weight row lies to, starboard positive, and whether it is
/// discharged; nothing for a row on the centreline or of no side.
std::optional<int> row_side(const Json& row)
{
    if (!row.contains("tcg_m") || !row["tcg_m"].is_number() || row["tcg_m"].get<double>() == 0.0) {
        return std::nullopt;
    }
    int side = row["tcg_m"].get<double>() > 0.0 ? 1 : -1;
    if (row.contains("side") && row["side"].is_string()) {
        const std::string word = row["side"].get<std::string>();
        side = word.rfind("port", 0) == 0 ? -1 : word.rfind("s", 0) == 0 ? 1 : side;
    }
    const std::string name = row.contains("name") && row["name"].is_string() ? row["name"].get<std::string>() : "";
    const bool discharged = name.find("ischarg") != std::string::npos || row.value("w_t", 0.0) < 0.0;
    return discharged ? -side : side;
}

void directions(const StoredQuestion& q, const Json& base, Tally& tally)
{
    // A weight placed farther out to its side never lists her less to it.
    if (q.given.contains("weights") && q.given["weights"].is_array() && !q.given["weights"].empty() &&
        q.given["weights"][0].is_object()) {
        const Json& row = q.given["weights"][0];
        const auto side = row_side(row);
        const auto before = signed_list(base);
        if (side && before) {
            Json given = q.given;
            given["weights"][0]["tcg_m"] = row["tcg_m"].get<double>() * 1.1;
            if (const auto farther = results_of(q.problem, given)) {
                const auto after = signed_list(*farther);
                std::string fault;
                if (after && *after * *side < *before * *side - 1e-9) {
                    fault = "list " + std::to_string(*before) + " became " + std::to_string(*after) +
                            " (starboard positive) with the weight farther to " + (*side > 0 ? "starboard" : "port");
                }
                tally.check(q.problem, "farther to a side", q.id, fault);
            }
        }
    }
    if (q.given.contains("kg_m") && q.given["kg_m"].is_number()) {
        Json given = q.given;
        given["kg_m"] = q.given["kg_m"].get<double>() + 0.05;
        if (const auto higher = results_of(q.problem, given)) {
            tally.check(q.problem, "higher KG", q.id,
                        none_grew(base, *higher, {"gm_m", "gm_final_m", "gm_fluid_m", "gm_initial_m", "gz_m"}));
        }
    }
    if (q.given.contains("max_list_deg") && q.given["max_list_deg"].is_number()) {
        Json given = q.given;
        given["max_list_deg"] = q.given["max_list_deg"].get<double>() + 0.5;
        if (const auto wider = results_of(q.problem, given)) {
            tally.check(q.problem, "larger permitted list", q.id,
                        none_grew(base, *wider, {"required_gm_m", "gm_required_at_lift_m", "gm_initial_required_m"}));
        }
    }
    if (q.given.contains("compartment") && q.given["compartment"].is_object() &&
        q.given["compartment"].contains("permeability") && q.given["compartment"]["permeability"].is_number()) {
        const double p = q.given["compartment"]["permeability"].get<double>();
        if (p < 0.95) {
            Json given = q.given;
            given["compartment"]["permeability"] = p + 0.05;
            if (const auto more = results_of(q.problem, given)) {
                std::string fault;
                for (const char* name : {"sinkage_m", "bodily_sinkage_m", "parallel_sinkage_m"}) {
                    const auto a = number(base, name);
                    const auto b = number(*more, name);
                    if (a && b && *b < *a - 1e-9) {
                        fault = std::string(name) + " " + std::to_string(*a) + " fell to " + std::to_string(*b);
                    }
                }
                tally.check(q.problem, "more flooding", q.id, fault);
            }
        }
    }
}

class Relations : public ::testing::TestWithParam<std::string> {};

TEST_P(Relations, EveryAnswerKeepsItsRelations)
{
    const std::string& problem = GetParam();
    Tally tally;
    for (const StoredQuestion& q : testsupport::stored_questions()) {
        if (q.problem != problem) {
            continue;
        }
        Json working;
        const auto base = results_of(problem, q.given, &working);
        if (!base) {
            continue;
        }
        row_relations(q, *base, tally);
        agreement(q, *base, tally);
        sides_agree(q, *base, working, tally);
        small_angle_sentence(q, working, tally);
        directions(q, *base, tally);
    }
    for (const std::string& failure : tally.failures) {
        ADD_FAILURE() << failure;
    }
    for (const auto& [relation, count] : tally.checked) {
        std::printf("%s: %s %d checked\n", problem.c_str(), relation.c_str(), count);
    }
    for (const auto& [relation, count] : tally.exempted) {
        std::printf("%s: %s %d exempted\n", problem.c_str(), relation.c_str(), count);
    }
}

INSTANTIATE_TEST_SUITE_P(Catalogue, Relations, ::testing::ValuesIn(testsupport::stored_problem_types()),
                         testsupport::type_test_name);

}  // namespace
