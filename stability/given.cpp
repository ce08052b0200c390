#include "stability/given.h"

#include "stability/errors.h"
#include "stability/numfmt.h"

#include <array>
#include <cmath>

namespace stability::given {
namespace {

const Json& null_value()
{
    static const Json nothing = nullptr;
    return nothing;
}

bool is_blank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

Names as_names(std::initializer_list<std::string_view> names)
{
    return Names(names.begin(), names.size());
}

}  // namespace

bool is_number(const Json& value)
{
    if (value.is_number_integer() || value.is_number_unsigned()) {
        return true;
    }
    return value.is_number_float() && std::isfinite(value.get<double>());
}

std::optional<double> number(const Json& value)
{
    if (!is_number(value)) {
        return std::nullopt;
    }
    return value.get<double>();
}

const Json& value_of(const Json& given, std::string_view name)
{
    if (!given.is_object()) {
        return null_value();
    }
    auto found = given.find(std::string(name));
    return found == given.end() ? null_value() : *found;
}

std::optional<double> num(const Json& given, Names names)
{
    for (std::string_view name : names) {
        if (auto figure = number(value_of(given, name))) {
            return figure;
        }
    }
    return std::nullopt;
}

std::optional<double> num(const Json& given, std::initializer_list<std::string_view> names)
{
    return num(given, as_names(names));
}

std::optional<std::string> first_key(const Json& given, Names names)
{
    for (std::string_view name : names) {
        if (is_number(value_of(given, name))) {
            return std::string(name);
        }
    }
    return std::nullopt;
}

std::optional<std::string> first_key(const Json& given, std::initializer_list<std::string_view> names)
{
    return first_key(given, as_names(names));
}

std::vector<std::string> texts(const Json& given, Names names)
{
    std::vector<std::string> found;
    for (std::string_view name : names) {
        const Json& value = value_of(given, name);
        if (value.is_string()) {
            found.push_back(value.get<std::string>());
        }
    }
    return found;
}

std::vector<std::string> texts(const Json& given, std::initializer_list<std::string_view> names)
{
    return texts(given, as_names(names));
}

std::string joined_text(const Json& given, Names names)
{
    std::string out;
    for (const std::string& text : texts(given, names)) {
        if (!out.empty()) {
            out += ' ';
        }
        out += lower(text);
    }
    return out;
}

std::string joined_text(const Json& given, std::initializer_list<std::string_view> names)
{
    return joined_text(given, as_names(names));
}

std::optional<bool> flag(const Json& given, Names names)
{
    std::optional<bool> state;
    for (std::string_view name : names) {
        const Json& value = value_of(given, name);
        if (value.is_boolean()) {
            state = value.get<bool>();
        }
    }
    return state;
}

std::optional<bool> flag(const Json& given, std::initializer_list<std::string_view> names)
{
    return flag(given, as_names(names));
}

bool truthy(const Json& value)
{
    if (value.is_boolean()) {
        return value.get<bool>();
    }
    if (value.is_number()) {
        return value.get<double>() != 0.0;
    }
    if (value.is_string()) {
        return !value.get_ref<const std::string&>().empty();
    }
    if (value.is_array() || value.is_object()) {
        return !value.empty();
    }
    return false;
}

std::string text_of(const Json& value)
{
    if (value.is_string()) {
        return value.get<std::string>();
    }
    if (value.is_null()) {
        return {};
    }
    if (value.is_boolean()) {
        return value.get<bool>() ? "true" : "false";
    }
    if (value.is_number_integer()) {
        return shortest(static_cast<std::int64_t>(value.get<std::int64_t>()));
    }
    if (value.is_number_unsigned()) {
        return std::to_string(value.get<std::uint64_t>());
    }
    if (value.is_number_float()) {
        return shortest(value.get<double>());
    }
    return value.dump();
}

std::string trimmed(std::string_view text)
{
    std::size_t start = 0;
    std::size_t end = text.size();
    while (start < end && is_blank(text[start])) {
        ++start;
    }
    while (end > start && is_blank(text[end - 1])) {
        --end;
    }
    return std::string(text.substr(start, end - start));
}

std::string lower(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

bool contains(std::string_view text, std::string_view word)
{
    return text.find(word) != std::string_view::npos;
}

std::vector<std::string> words(std::string_view text)
{
    std::vector<std::string> out;
    std::string current;
    for (char c : text) {
        if (is_blank(c)) {
            if (!current.empty()) {
                out.push_back(std::move(current));
                current.clear();
            }
        } else {
            current.push_back(c);
        }
    }
    if (!current.empty()) {
        out.push_back(std::move(current));
    }
    return out;
}

}  // namespace stability::given

// ---------------------------------------------------------------------------
// Figures no ship can have

namespace stability::given {
namespace {

bool starts_with(std::string_view text, std::string_view part)
{
    return text.substr(0, part.size()) == part;
}

bool ends_with(std::string_view text, std::string_view part)
{
    return text.size() >= part.size() && text.substr(text.size() - part.size()) == part;
}

bool holds_any(std::string_view text, std::initializer_list<std::string_view> parts)
{
    for (std::string_view part : parts) {
        if (contains(text, part)) {
            return true;
        }
    }
    return false;
}

// Names of a change or a distance rather than of the figure itself.
bool names_a_change(std::string_view name)
{
    return holds_any(name, {"change", "increase", "decrease", "reduction", "difference", "distance", "sinkage",
                            "rise", "shift", "max", "min", "required", "limit", "permitted", "allowable"});
}

bool is_draught(std::string_view name)
{
    return ends_with(name, "_m") && (contains(name, "draught") || starts_with(name, "tmd")) &&
           !contains(name, "air_draught") && !names_a_change(name);
}

bool is_displacement(std::string_view name)
{
    return ends_with(name, "_t") && (starts_with(name, "displacement") || contains(name, "_displacement")) &&
           !names_a_change(name);
}

bool is_ship_kg(std::string_view name)
{
    if (!ends_with(name, "_m") || names_a_change(name)) {
        return false;
    }
    for (std::string_view head : {"kg_", "initial_kg_", "final_kg_", "light_kg_", "lightship_kg_", "actual_kg_"}) {
        if (starts_with(name, head)) {
            return true;
        }
    }
    return false;
}

bool is_km(std::string_view name)
{
    return starts_with(name, "km") && ends_with(name, "_m") && !names_a_change(name);
}

bool is_lever(std::string_view name)
{
    return ends_with(name, "_m") && holds_any(name, {"lcg", "lcb", "lcf"}) &&
           holds_any(name, {"foap", "from_ap"}) && !names_a_change(name) && !contains(name, "midships");
}

bool is_density(std::string_view name)
{
    return name == "rd" || ends_with(name, "_rd") || contains(name, "_rd_") || contains(name, "density");
}

bool is_stowage_factor(std::string_view name)
{
    return (contains(name, "stowage_factor") || contains(name, "sf_m3_per_t")) && !contains(name, "broken");
}

bool is_one_of(std::string_view name, std::initializer_list<std::string_view> names)
{
    for (std::string_view candidate : names) {
        if (name == candidate) {
            return true;
        }
    }
    return false;
}

bool is_lbp(std::string_view name)
{
    return name == "lbp_m" || name == "lbp";
}

bool is_box_length(std::string_view name)
{
    return is_one_of(name, {"box_length_m", "length_m"});
}

bool is_breadth(std::string_view name)
{
    return is_one_of(name, {"box_breadth_m", "breadth_m", "breadth_moulded_m", "beam_m"});
}

bool is_depth(std::string_view name)
{
    return is_one_of(name, {"box_depth_m", "depth_m", "moulded_depth_m", "depth_moulded_m"});
}

bool is_gm(std::string_view name)
{
    return ends_with(name, "_m") && (starts_with(name, "gm") || contains(name, "_gm_")) && !names_a_change(name);
}

bool is_lightship(std::string_view name)
{
    return is_one_of(name, {"lightship_t", "lightweight_t"});
}

bool is_nautical_mile(std::string_view name)
{
    return is_one_of(name, {"nm_m", "nautical_mile_m", "nautical_mile"});
}

bool is_deck_length(std::string_view name)
{
    return is_one_of(name, {"deck_length_m", "deck_breadth_m", "deck_width_m"});
}

bool is_deck_water_depth(std::string_view name)
{
    return name == "water_depth_on_deck_m";
}

bool is_head_kg(std::string_view name)
{
    return is_one_of(name, {"derrick_head_kg_m", "derrick_head_above_keel_m", "derrick_head_m",
                            "derrick_head_height_above_keel_m", "kg_of_derrick_head_m", "crane_head_kg_m",
                            "crane_head_above_keel_m", "crane_head_height_above_keel_m", "grab_kg_when_swung_m"});
}

// ---------------------------------------------------------------------------
// The rule list. Every solve runs it over the question's figures after the
// solver (so a solver's own refusal, in its own words, comes first).
//
// A FigureRule judges one named figure on its own: when `names` knows the
// figure's name (lower-cased) and `why` gives a reason, the question is
// refused with "{where} = {figure} {unit} {reason}". `top_only` rules judge
// the question's own figures, not those inside an item (a weight's Kg is not
// her KG). A QuestionRule judges figures against each other and throws its
// own ValueError. To refuse a new impossible figure, append a rule to the
// list it belongs to; the order of the list is the order the refusals win.

using Reason = std::optional<std::string>;

struct FigureRule {
    bool top_only;
    bool (*names)(std::string_view name);
    const char* unit;
    Reason (*why)(double value, std::optional<double> lbp);
};

const FigureRule FIGURE_RULES[] = {
    {true, is_draught, "m",
     [](double v, std::optional<double>) -> Reason {
         if (v <= 0.0) return "cannot be a draught: a stated draught must be above zero";
         if (v > 60.0) return "cannot be a draught: no ship in these books draws more than 60 m";
         return std::nullopt;
     }},
    {true, is_displacement, "t",
     [](double v, std::optional<double>) -> Reason {
         if (v <= 0.0) return "cannot be a displacement: a stated displacement must be above zero";
         return std::nullopt;
     }},
    {true, is_lbp, "m",
     [](double v, std::optional<double>) -> Reason {
         if (v < 10.0 || v > 400.0) return "cannot be a ship's length between perpendiculars: it must lie from 10 m to 400 m";
         return std::nullopt;
     }},
    {true, is_box_length, "m",
     [](double v, std::optional<double>) -> Reason {
         if (v < 10.0 || v > 400.0) return "cannot be the length of a vessel: it must lie from 10 m to 400 m";
         return std::nullopt;
     }},
    {true, is_breadth, "m",
     [](double v, std::optional<double>) -> Reason {
         if (v <= 0.0) return "cannot be a breadth: it must be above zero";
         if (v > 60.0) return "cannot be a breadth: it must be at most 60 m";
         return std::nullopt;
     }},
    {true, is_depth, "m",
     [](double v, std::optional<double>) -> Reason {
         if (v <= 0.0) return "cannot be a depth: it must be above zero";
         if (v > 60.0) return "cannot be a depth: it must be at most 60 m";
         return std::nullopt;
     }},
    {true, is_ship_kg, "m",
     [](double v, std::optional<double>) -> Reason {
         if (v <= 0.0) return "cannot be a KG: the centre of gravity lies above the keel, so KG is above zero";
         if (v > 60.0) return "cannot be a KG: it must be at most 60 m";
         return std::nullopt;
     }},
    {true, is_km, "m",
     [](double v, std::optional<double>) -> Reason {
         if (v <= 0.0) return "cannot be a KM: the metacentre lies above the keel, so KM is above zero";
         if (v > 60.0) return "cannot be a KM: it must be at most 60 m";
         return std::nullopt;
     }},
    {true, is_gm, "m",
     [](double v, std::optional<double>) -> Reason {
         if (std::fabs(v) > 60.0) return "cannot be a GM: no ship's GM is more than 60 m either way";
         return std::nullopt;
     }},
    {true, is_lightship, "t",
     [](double v, std::optional<double>) -> Reason {
         if (v <= 0.0) return "cannot be a lightship: the ship herself weighs something, so it is above zero";
         return std::nullopt;
     }},
    // A nautical mile of 0 keeps meaning the standard one.
    {true, is_nautical_mile, "m",
     [](double v, std::optional<double>) -> Reason {
         if (v < 0.0) return "cannot be a nautical mile: it is a length, and not below zero";
         return std::nullopt;
     }},
    // A zero deck figure is left to the solvers: several read it as not stated.
    {true, is_deck_length, "m",
     [](double v, std::optional<double>) -> Reason {
         if (v < 0.0) return "cannot be a length or breadth: it is not below zero";
         return std::nullopt;
     }},
    {true, is_deck_water_depth, "m",
     [](double v, std::optional<double>) -> Reason {
         if (v < 0.0) return "cannot be a depth: it is not below zero";
         return std::nullopt;
     }},
    {false, is_head_kg, "m",
     [](double v, std::optional<double>) -> Reason {
         if (v > 60.0) return "cannot be the height of a derrick or crane head: it must be at most 60 m above the keel";
         return std::nullopt;
     }},
    {false, is_lever, "m foap",
     [](double v, std::optional<double> lbp) -> Reason {
         if (!lbp || !(*lbp > 0.0)) return std::nullopt;
         const double half = *lbp / 2.0;
         if (v < -half) return "lies more than half the LBP (" + shortest(half) + " m) abaft the after perpendicular";
         if (v > *lbp + half) return "lies more than half the LBP (" + shortest(half) + " m) forward of the forward perpendicular";
         return std::nullopt;
     }},
    {false, is_density, "",
     [](double v, std::optional<double>) -> Reason {
         if (v <= 0.0) return "cannot be a relative density: it must be above zero";
         return std::nullopt;
     }},
    {false, is_stowage_factor, "m3/t",
     [](double v, std::optional<double>) -> Reason {
         if (v <= 0.0) return "cannot be a stowage factor: it must be above zero";
         return std::nullopt;
     }},
};

struct QuestionRule {
    void (*check)(const Json& given);
};

/// The first of `names` in `given` that holds a number, with its name.
std::optional<std::pair<std::string, double>> named_figure(const Json& given, Names names)
{
    for (std::string_view name : names) {
        if (auto figure = number(value_of(given, name))) {
            return std::make_pair(std::string(name), *figure);
        }
    }
    return std::nullopt;
}

[[noreturn]] void refuse(const std::string& where, double value, const std::string& unit, const std::string& why);

const QuestionRule QUESTION_RULES[] = {
    // KB above KM: BM = KM - KB would be negative.
    {[](const Json& g) {
        static constexpr std::string_view KB[] = {"kb_m", "kb_initial_m"};
        static constexpr std::string_view KM[][2] = {{"km_m", "kmt_m"}, {"km_initial_m", "km_initial_m"}};
        for (std::size_t i = 0; i < 2; ++i) {
            const std::string_view kb_names[] = {KB[i]};
            const std::string_view km_names[] = {KM[i][0], KM[i][1]};
            const auto kb = named_figure(g, kb_names);
            const auto km = named_figure(g, km_names);
            if (kb && km && kb->second > km->second) {
                throw ValueError(kb->first + " = " + sentence_figure(kb->second) + " m lies above " + km->first +
                                 " = " + sentence_figure(km->second) +
                                 " m: the centre of buoyancy is always below the metacentre, so KB cannot exceed KM");
            }
        }
    }},
    // A vehicle deck's own figures: no length, breadth or depth of water below
    // zero (a zero is left to the solvers, which read it as not stated).
    {[](const Json& g) {
        const Json& deck = value_of(g, "deck");
        if (!deck.is_object()) {
            return;
        }
        for (const auto& [key, value] : deck.items()) {
            const auto figure = number(value);
            if (!figure || *figure >= 0.0) {
                continue;
            }
            const std::string name = lower(key);
            if (is_one_of(name, {"length_m", "width_m", "breadth_m"})) {
                refuse("deck." + key, *figure, "m", "cannot be a length or breadth of the deck: it is not below zero");
            }
            if (is_one_of(name, {"depth_of_water_m", "water_depth_m"})) {
                refuse("deck." + key, *figure, "m", "cannot be a depth of water on the deck: it is not below zero");
            }
        }
    }},
};

[[noreturn]] void refuse(const std::string& where, double value, const std::string& unit, const std::string& why)
{
    throw ValueError(where + " = " + sentence_figure(value) + (unit.empty() ? "" : " " + unit) + " " + why);
}

// The figure rules that judge one named figure; `top` for a figure of the
// question itself rather than of an item inside it.
void check_figure(const std::string& name, const std::string& where, double value, bool top,
                  std::optional<double> lbp)
{
    for (const FigureRule& rule : FIGURE_RULES) {
        if ((top || !rule.top_only) && rule.names(name)) {
            if (Reason reason = rule.why(value, lbp)) {
                refuse(where, value, rule.unit, *reason);
            }
        }
    }
}

void check_members(const Json& mapping, const std::string& prefix, bool top, std::optional<double> lbp)
{
    for (const auto& [key, value] : mapping.items()) {
        const std::string where = prefix.empty() ? key : prefix + "." + key;
        if (auto figure = number(value)) {
            check_figure(lower(key), where, *figure, top, lbp);
        } else if (value.is_object()) {
            check_members(value, where, false, lbp);
        } else if (value.is_array()) {
            for (std::size_t i = 0; i < value.size(); ++i) {
                if (value[i].is_object()) {
                    check_members(value[i], where + "[" + std::to_string(i + 1) + "]", false, lbp);
                }
            }
        }
    }
}

std::string kind_of_value(const Json& value)
{
    if (value.is_number()) {
        return "a number";
    }
    if (value.is_string()) {
        return "a text";
    }
    if (value.is_boolean()) {
        return "true or false";
    }
    if (value.is_array()) {
        return "a list";
    }
    if (value.is_null()) {
        return "nothing";
    }
    return "a mapping";
}

}  // namespace

std::optional<double> stated_lbp(const Json& given)
{
    return num(given, {"lbp_m", "lbp"});
}

Screened screen(const Json& given, std::optional<double> lbp_m)
{
    Screened out = reshape_weights(given);
    check_figures(out.given ? *out.given : given, lbp_m);
    return out;
}

void check_figures(const Json& given, std::optional<double> lbp_m)
{
    if (given.is_object()) {
        check_members(given, "", true, lbp_m);
        for (const QuestionRule& rule : QUESTION_RULES) {
            rule.check(given);
        }
    }
}

namespace {

bool is_non_finite(const Json& value)
{
    return value.is_number_float() && !std::isfinite(value.get<double>());
}

// True when the text prints a figure that is not finite: a word "nan" or
// "inf", signed or not, standing on its own.
bool prints_non_finite(const Json& text)
{
    if (!text.is_string()) {
        return false;
    }
    std::string word;
    for (char c : text.get_ref<const std::string&>() + " ") {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            word += static_cast<char>(c | 0x20);
            continue;
        }
        if (word == "nan" || word == "inf" || word == "infinity") {
            return true;
        }
        word.clear();
    }
    return false;
}

std::string stage_name(const Json& stage)
{
    std::string name = "stage";
    if (auto number = given::number(value_of(stage, "stage"))) {
        name += " " + shortest(static_cast<std::int64_t>(*number));
    }
    const Json& title = value_of(stage, "title");
    if (title.is_string() && !title.get_ref<const std::string&>().empty()) {
        name += " (" + title.get<std::string>() + ")";
    }
    return name;
}

[[noreturn]] void refuse_result(const std::string& what)
{
    throw ArithmeticError(what + " gives no finite value, so the question's figures cannot all be right");
}

}  // namespace

std::optional<std::string> over_capacity_note(double capacity_m3, double rd, double weight_t, bool drawn)
{
    const double holds = capacity_m3 * rd;
    const double weight = std::fabs(weight_t);
    if (!(weight > holds + 1e-6)) {
        return std::nullopt;
    }
    return "the tank holds " + general(capacity_m3) + " m3 x " + fixed(rd, 3) + " = " + sentence_figure(holds, 1) +
           " t and the question " + (drawn ? "draws " : "puts ") + sentence_figure(weight, 1) +
           (drawn ? " t from it, " : " t into it, ") + sentence_figure(weight - holds, 1) +
           " t more than it can contain (an erratum in the question; " +
           (drawn ? "the tank is slack either way)" : "the weight is worked as stated)");
}

std::optional<std::string> over_capacity_sentence(double capacity_m3, double rd, double weight_t, bool drawn)
{
    std::optional<std::string> note = over_capacity_note(capacity_m3, rd, weight_t, drawn);
    if (note) {
        note->front() = 'T';
        *note += ".";
    }
    return note;
}

void check_depth(const Json& given)
{
    if (nesting_depth(given) > MAX_JSON_DEPTH) {
        throw ValueError("the question's figures are nested too deeply to read (more than " +
                         std::to_string(MAX_JSON_DEPTH) + " levels)");
    }
}

void check_results(const Json& results)
{
    if (!results.is_object()) {
        return;
    }
    for (const auto& [key, value] : results.items()) {
        if (is_non_finite(value)) {
            refuse_result("The result " + key);
        }
    }
    const Json& stages = value_of(results, "_working");
    if (!stages.is_array()) {
        return;
    }
    for (const Json& stage : stages) {
        if (!stage.is_object()) {
            continue;
        }
        const Json& lines = value_of(stage, "lines");
        if (lines.is_array()) {
            for (const Json& line : lines) {
                if (prints_non_finite(value_of(line, "expression")) || prints_non_finite(value_of(line, "result"))) {
                    refuse_result("The line \"" + text_of(value_of(line, "label")) + "\" of " + stage_name(stage));
                }
            }
        }
        const Json& stage_results = value_of(stage, "results");
        if (stage_results.is_object()) {
            for (const auto& [key, value] : stage_results.items()) {
                if (is_non_finite(value)) {
                    refuse_result("The result " + key + " of " + stage_name(stage));
                }
            }
        }
    }
}

void refuse_impossible_results(const Json& results)
{
    if (!results.is_object()) {
        return;
    }
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 6> FINAL_DRAUGHTS{{
        {"draught_fwd_final_m", "forward"},
        {"draught_aft_final_m", "aft"},
        {"draught_final_m", "at her mean"},
        {"final_draught_m", "at her mean"},
        {"draught_mean_final_m", "at her mean"},
        {"final_draught_even_keel_m", "on an even keel"},
    }};
    for (const auto& [name, end] : FINAL_DRAUGHTS) {
        auto found = results.find(std::string(name));
        if (found == results.end()) {
            continue;
        }
        if (auto draught = number(*found); draught && *draught <= 0.0) {
            throw ValueError("the final draught " + std::string(end) + " works out at " + sentence_figure(*draught, 3) +
                             " m, at or below zero: she cannot float so, so the question's figures cannot all be "
                             "right");
        }
    }
}

void add_screen_notes(Json& results, const std::vector<std::string>& notes)
{
    if (!notes.empty() && results.is_object()) {
        auto stages = results.find("_working");
        if (stages != results.end() && stages->is_array() && !stages->empty() && stages->front().is_object()) {
            Json& stage_notes = stages->front()["notes"];
            if (!stage_notes.is_array()) {
                stage_notes = Json::array();
            }
            for (const auto& note : notes) {
                stage_notes.push_back(note);
            }
        }
    }
}

Screened reshape_weights(const Json& given)
{
    Screened out;
    if (!given.is_object()) {
        return out;
    }
    const Json& weights = value_of(given, "weights");
    if (weights.is_object()) {
        out.given = given;
        (*out.given)["weights"] = Json::array({weights});
        out.notes.push_back("The weights were given as one weight rather than a list; it is taken as a list of one.");
    } else if (!weights.is_null() && !weights.is_array()) {
        throw ValueError("weights must be a list of weights, each a mapping such as {\"w_t\": 200, "
                         "\"lcg_foap_m\": 60.0}; the question gives " + kind_of_value(weights));
    } else if (weights.is_array()) {
        for (std::size_t i = 0; i < weights.size(); ++i) {
            if (!weights[i].is_object()) {
                throw ValueError("weights must be a list of weights, each a mapping such as {\"w_t\": 200, "
                                 "\"lcg_foap_m\": 60.0}; item " + std::to_string(i + 1) + " of the list is " +
                                 kind_of_value(weights[i]));
            }
        }
    }
    return out;
}

}  // namespace stability::given
