// Bilging: the question reader, the permeability of a space and the balance
// of volumes that finds the new draught.

#include "stability/problems/bilging/bilging_question.h"

#include "stability/errors.h"
#include "stability/given.h"
#include "stability/numfmt.h"
#include "stability/tables/table.h"

#include <cmath>

namespace stability::problems::bilging {
namespace {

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

bool has_any_key(const Json& m, std::initializer_list<std::string_view> keys)
{
    if (!m.is_object()) {
        return false;
    }
    for (std::string_view k : keys) {
        if (m.contains(std::string(k))) {
            return true;
        }
    }
    return false;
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
void compartment_extent(const Json& c, const Json& gq, Compartment& out)
{
    auto flat = num(c, {"watertight_flat_m", "flat_height_m", "watertight_flat_height_m", "flat_above_keel_m"});
    if (!flat) {
        flat = num(gq, {"flat_height_m", "watertight_flat_m", "height_of_flat_m"});
    }
    auto tank_top = num(c, {"tank_top_m", "tanktop_above_keel_m", "tank_top_height_m", "watertight_flat_below_m",
                            "tank_top_above_keel_m"});
    if (!tank_top) {
        tank_top = num(gq, {"height_of_watertight_tank_top_m", "tank_top_m", "tank_top_height_m"});
    }
    if (flat && tank_top && *flat < *tank_top) {
        throw ValueError("the watertight flat at " + gen(*flat) +
                         " m above the keel lies below the top of the tank it stands over, at " + gen(*tank_top) +
                         " m: a flat over a tank cannot be lower than the tank top");
    }
    auto height = num(c, {"height_m", "depth_m", "compartment_height_m", "compartment_depth_m"});
    if (!height) {
        height = num(gq, {"compartment_height_m", "compartment_depth_m", "db_height_m", "tank_height_m"});
    }
    const std::string extent = join_text(c, {"bilged", "type", "extent", "position", "state"}) + " " +
                               join_text(gq, {"compartment_extent"});
    const bool above = any_of_words(extent, {"above", "hold", "freeboard deck"}) ||
                       any_true(c, {"to_deck", "from_watertight_tank_top_to_freeboard_deck"}) ||
                       any_true(gq, {"from_watertight_tank_top_to_freeboard_deck"}) ||
                       c.contains("watertight_flat_below_m");
    const bool full_depth = any_true(c, {"full_depth"}) || any_true(gq, {"compartment_full_depth"});
    if (!full_depth && flat && above) {
        out.floor_m = *flat;
        out.extent_words = "above a watertight flat " + gen(*flat) + " m above the keel, open to the waterline";
    } else if (!full_depth && flat) {
        out.top_m = flat;
        out.extent_words = "below a watertight flat " + gen(*flat) + " m above the keel";
    } else if (!full_depth && tank_top && above) {
        out.floor_m = *tank_top;
        out.extent_words = "from the tank top " + gen(*tank_top) + " m above the keel up to the waterline";
    } else if (!full_depth && tank_top) {
        out.top_m = tank_top;
        out.extent_words = "the tank itself, keel to tank top " + gen(*tank_top) + " m";
    } else if (!full_depth && height) {
        out.top_m = height;
        out.extent_words = gen(*height) + " m high from the keel, capped by a watertight flat";
    } else {
        out.extent_words = "full depth, keel to waterline";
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

std::string join_text(const Json& m, std::initializer_list<std::string_view> keys)
{
    std::string out;
    for (const std::string& t : given::texts(m, keys)) {
        if (!out.empty()) {
            out += ' ';
        }
        out += given::lower(t);
    }
    return out;
}

bool any_true(const Json& m, std::initializer_list<std::string_view> keys)
{
    for (std::string_view k : keys) {
        const Json& v = given::value_of(m, k);
        if (v.is_boolean() && v.get<bool>()) {
            return true;
        }
    }
    return false;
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
    const auto own = num(case_map, {"draught_m"});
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
    length_m = num(given_map, {"length_m", "lbp_m", "length_bp_m"});
    breadth_m = num(given_map, {"breadth_m", "beam_m", "breadth_moulded_m"});
    draught_m = num(given_map, {"draught_m", "draft_m", "initial_draught_m", "draught_initial_m", "even_keel_draught_m",
                            "draught_even_keel_m"});
    depth_m = num(given_map, {"depth_m", "moulded_depth_m", "depth_moulded_m"});
    kg_m = num(given_map, {"kg_m", "kg_initial_m", "initial_kg_m", "kg_solid_m"});

    if (const auto rd = num(given_map, {"water_rd", "rd", "density", "water_density"})) {
        water = Water(*rd);
        water_stated = true;
    } else if (const auto named = water_from(given::value_of(given_map, "water"))) {
        water = *named;
        water_stated = true;
    } else {
        notes.push_back("No water density stated; salt water (RD 1.025) assumed.");
    }

    heel_deg = num(given_map, {"heel_deg", "heel_for_righting_moment_deg", "heel_for_rm_deg", "angle_of_heel_deg",
                           "heel_angle_deg", "angle_deg"});
    const Json& ws = given::value_of(given_map, "use_wall_sided");
    if (ws.is_boolean()) {
        wall_sided = ws.get<bool>();
    }
    water_depth_m = num(given_map,
                        {"sand_bar_depth_m", "depth_of_water_m", "water_depth_m", "depth_over_bar_m", "bar_depth_m"});
    if (water_depth_m) {
        water_depth_from = "the question";
    }
    mctc_tm_per_cm = num(given_map, {"mctc_tm_per_cm", "mctc_given", "mctc_tmcm"});
    mctc_sw_tm_per_cm = num(given_map, {"mctc_sw_tm_per_cm", "mctc_salt_tm_per_cm", "mctc_sw_tmcm"});
    method = join_text(given_map, {"method"});
    if (const auto dp = num(given_map, {"solid_factor_dp"})) {
        // A whole number of decimals, truncated toward zero; a negative or an
        // absurd count is held to what a solid factor can be printed to.
        solid_dp = static_cast<int>(std::clamp(std::trunc(*dp), 0.0, 9.0));
        solid_dp_stated = true;
    }
    for (const auto& [key, value] : given_map.items()) {
        if (key.size() == 6 && starts_with(key, "case_") && key[5] >= 'a' && key[5] <= 'z' && value.is_object()) {
            cases.emplace_back(key[5], value);
        }
    }
    const Json& db = given::value_of(given_map, "db_tank");
    if (db.is_object() && !given::value_of(given_map, "compartment").is_object() &&
        !given::value_of(given_map, "bilged_compartment").is_object()) {
        tank = db;
    }
    ullage_m = num(given_map, {"part_c_ullage_m", "ullage_m", "tank_ullage_m"});

    check_box();
    if (!tank) {
        bilged = compartment(given_map, nullptr, notes);
    }
    if (!water_depth_m && depth_m && bilged && bilged->kind == "side") {
        water_depth_m = depth_m;
        water_depth_from = "depth_m, read as the depth of water (a clearance is only meaningful against one)";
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
    if (heel_deg && (*heel_deg < 0.0 || *heel_deg >= 90.0)) {
        throw ValueError("an angle of heel of " + gen(*heel_deg) + " degrees is outside 0 to 90 degrees");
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
    for (const char* key : {"compartment", "bilged_compartment", "damaged_compartment", "db_tank"}) {
        const Json& v = given::value_of(gq, key);
        if (v.is_object()) {
            c = v;
            break;
        }
        if (v.is_string()) {
            description = given::lower(v.get<std::string>());
            described = true;
            break;
        }
    }
    if (extra && extra->is_object()) {
        for (const auto& [key, value] : extra->items()) {
            c[key] = value;
        }
    }
    if (described) {
        if (!c.contains("position")) {
            c["position"] = description;
        }
        if (!c.contains("full_breadth") &&
            any_of_words(description, {"full beam", "full breadth", "full width"})) {
            c["full_breadth"] = true;
        }
    }

    // 2. No length, no compartment.
    auto length = num(c, {"length_m", "compartment_length_m"});
    if (!length) {
        length = num(gq, {"compartment_length_m", "db_length_m", "tank_length_m"});
    }
    if (!length) {
        return std::nullopt;
    }
    Compartment out;
    out.length_m = *length;

    // 3 to 6. Position words, the kind and the side.
    const std::string own_words = join_text(c, {"position", "end", "side", "type"});
    const std::string words =
        own_words + " " + join_text(gq, {"compartment_position", "compartment_side", "compartment_end"});
    const std::string side_text = given::lower(given::trimmed(given::text_of(given::value_of(c, "side"))));
    const bool side_flag =
        has_any_key(c, {"bulkhead", "one_side_only", "inboard_from_side_m"}) ||
        has_any_key(gq, {"longitudinal_bulkheads_from_side_m", "longitudinal_bulkheads_from_each_side_m",
                         "centreline_bulkhead", "continuous_watertight_centreline_bulkhead"}) ||
        (given::value_of(c, "side").is_string() &&
         (side_text == "port" || side_text == "starboard" || side_text == "stbd"));
    // The words are tested as written; "fore" opens the words themselves,
    // whether they came from the compartment or from the question.
    const std::string trimmed_words = given::trimmed(words);
    if (side_flag || has_word(words, "side") || given::contains(words, "outboard") || problem == "P-BILGE-SIDE") {
        out.kind = "side";
    } else if (any_of_words(words, {"forward", "fore ", "fwd", "for'd"}) || starts_with(trimmed_words, "fore")) {
        out.kind = "forward";
    } else if (word_starts_with(words, "aft") || word_starts_with(words, "after")) {
        out.kind = "aft";
    }
    if (out.kind == "side") {
        const std::string where = (given::value_of(c, "side").is_string() ? side_text : std::string()) + " " + words;
        if (given::contains(where, "port")) {
            out.side = "port";
        } else if (given::contains(where, "starboard") || given::contains(where, "stbd")) {
            out.side = "starboard";
        }
    }

    // 7. Breadth.
    auto breadth = num(c, {"breadth_m", "width_m", "inboard_from_side_m", "compartment_breadth_m"});
    if (!breadth) {
        breadth = num(gq, {"compartment_breadth_m", "compartment_width_m", "longitudinal_bulkheads_from_side_m",
                           "longitudinal_bulkheads_from_each_side_m"});
    }
    if (out.kind == "side") {
        const std::string bulkhead = join_text(c, {"bulkhead"});
        const bool centreline = starts_with(bulkhead, "centre") ||
                                any_true(gq, {"centreline_bulkhead", "continuous_watertight_centreline_bulkhead"});
        if (!breadth && centreline && breadth_m) {
            out.breadth_m = *breadth_m / 2.0;
            out.breadth_words = "a centreline bulkhead, so the space is half the beam";
        } else if (breadth && given::contains(bulkhead, "wing")) {
            out.breadth_m = breadth;
            out.breadth_words = "wing bulkheads " + gen(*breadth) + " m inboard from the side";
        } else if (breadth) {
            out.breadth_m = breadth;
            out.breadth_words = gen(*breadth) + " m from the side";
        }
    } else if (breadth) {
        out.breadth_m = breadth;
    } else {
        out.breadth_words = "full breadth";
    }

    // 8 to 10. The vertical extent.
    compartment_extent(c, gq, out);

    // 11, 12. The waterplane hint and the permeability.
    const Json& hint = given::value_of(c, "waterplane_intact");
    if (hint.is_boolean()) {
        out.hint_intact = hint.get<bool>();
    }
    out.permeability = permeability(c, gq, raised);
    check_compartment(out);
    return out;
}

Permeability Question::permeability(const Json& c, const Json& gq, std::vector<std::string>& raised) const
{
    auto stated = num(c, {"permeability", "mu"});
    if (!stated) {
        stated = num(gq, {"permeability", "mu"});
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
    Permeability p;
    if (stated) {
        p.mu = *stated;
        p.source = "stated";
    } else if (any_true(c, {"empty"}) || any_true(gq, {"compartment_empty"})) {
        p.mu = 1.0;
        p.source = "stated";
    } else {
        raised.push_back("No permeability stated and no cargo described; the space is taken as empty, mu = 1.");
    }
    return p;
}

std::pair<std::optional<double>, std::optional<double>> Question::cargo_figures(const Json& c, const Json& gq) const
{
    const Json& cargo = given::value_of(gq, "cargo");
    auto rd = cargo_figure(num(c, {"cargo_rd", "rd", "relative_density"}), "relative density");
    if (!rd) {
        rd = cargo_figure(num(gq, {"cargo_rd", "cargo_relative_density"}), "relative density");
    }
    if (!rd) {
        rd = cargo_figure(num(cargo, {"relative_density", "rd", "cargo_rd"}), "relative density");
    }
    auto sf = cargo_figure(num(c, {"stowage_factor", "stowage_factor_m3_per_t", "sf_m3_per_t", "cargo_sf_m3_per_t"}),
                           "stowage factor");
    if (!sf) {
        sf = cargo_figure(num(gq, {"cargo_sf_m3_per_t", "stowage_factor_m3_per_t", "stowage_factor", "sf_m3_per_t"}),
                          "stowage factor");
    }
    if (!sf) {
        sf = cargo_figure(num(cargo, {"stowage_factor_m3_per_t", "stowage_factor", "sf_m3_per_t"}), "stowage factor");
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
