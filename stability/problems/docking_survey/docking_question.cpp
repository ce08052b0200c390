/*
 * Turns the JSON of a docking question into typed fields, and holds the record of hydrostatic
 * figures for one floating condition together with its effective KG. The constructor runs the
 * readers in a fixed order, because the later ones lean on fields the earlier ones set, such as
 * the water, the book key and the KM. Choices made for the question, such as an assumed density,
 * are recorded as notes, while some unusable input raises a ValueError. The check that enough was
 * stated is a separate call, made on the finished fields, and what is asked is derived from those
 * same fields.
 */
#include "stability/problems/docking_survey/docking_question.h"

#include "stability/errors.h"
#include "stability/figures/shared.h"
#include "stability/figures/trim.h"
#include "stability/given/needs.h"
#include "stability/numfmt.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <regex>

namespace stability::problems::docking {

// ---------------------------------------------------------------------------
// Condition

std::optional<double> Condition::fsc() const
{
    // With no free surface moment the correction is zero even when the displacement is unknown, so
    // kg_eff() still works for a question that states only a KG.
    if (fsm_tm == 0.0) {
        return 0.0;
    }
    // A moment of 600 t-m on 6000 t raises the effective KG by 0.100 m. A zero displacement is
    // treated like a missing one.
    if (displacement_t && *displacement_t != 0.0) {
        return fsm_tm / *displacement_t;
    }
    return std::nullopt;
}

// Worked afresh on each call from the current displacement, so the result can change after fill()
// has replaced that displacement.
std::optional<double> Condition::kg_eff() const
{
    std::optional<double> correction = fsc();
    if (!kg_m || !correction) {
        return std::nullopt;
    }
    return *kg_m + *correction;
}

namespace {

// An absent column gives an empty value whether contains() denies it or the lookup throws. That
// lets fill() leave an optional field blank instead of failing over a book that lacks it; other
// errors still pass through.
std::optional<double> exact_column(const Lookup& lookup, std::string_view column)
{
    try {
        return lookup.contains(column) ? lookup.get(column, true) : std::nullopt;
    } catch (const ColumnNotFoundError&) {
        // The book does not print the column.
        return std::nullopt;
    }
}

} // namespace

// Replaces the hydrostatic figures only. The KG and the free surface moment are not touched, so
// the caller has to set those itself before asking for kg_eff().
Condition& Condition::fill(const Hydrostatics& h)
{
    hydro = h;
    water = h.water;
    tmd_m = h.tmd_m;
    displacement_t = h.displacement_t;
    displacement_sw_t = h.displacement_sw_t;
    volume_m3 = h.volume_m3;
    mctc_tm_per_cm = h.mctc_tm_per_cm;
    lcf_foap_m = h.lcf_foap_m;
    lcb_foap_m = h.lcb_foap_m;
    km_m = h.km_m;
    tpc_t_per_cm = h.tpc_t_per_cm;
    displacement_fw_t = exact_column(h.lookup, "displacement_fw_t");
    mctc_sw_tm_per_cm = exact_column(h.lookup, "mctc_sw_tm_per_cm");
    mctc_fw_tm_per_cm = exact_column(h.lookup, "mctc_fw_tm_per_cm");
    // Cleared first because the same record may be filled again: without this, hydrostatics
    // lacking a KM would leave the printed figure and its source from the previous fill.
    km_printed_m.reset();
    km_source.clear();
    if (km_m) {
        // Whenever km_m is known, km_printed_m ends up with a value as well, the interpolated KM
        // standing in if the lookup has none. The text built below dereferences it on that ground.
        try {
            km_printed_m = h.lookup.get("km_m");
        } catch (const ColumnNotFoundError&) {
            km_printed_m = km_m;
        }
        if (!km_printed_m) {
            km_printed_m = km_m;
        }
        km_source = h.lookup.table + " at " + fmt(tmd_m) + " m: " + fixed(*km_m, 4);
        km_source += std::abs(*km_printed_m - *km_m) > 1e-9
                         ? ", read to the table's decimals as " + fixed(*km_printed_m, 3)
                         : " (a printed row)";
    }
    return *this;
}

// ---------------------------------------------------------------------------
// Reading the question

namespace {

/// Lower-case words split at anything but a letter, a digit or a full stop.
std::vector<std::string> tokens(const std::string& text)
{
    // The added blank closes the last word, which would otherwise never be pushed. The full stop
    // is kept as part of a word so that "F.P." arrives at end_of() as "f.p.", a spelling listed
    // there.
    std::vector<std::string> out;
    std::string word;
    for (char c : text + " ") {
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '.') {
            word += char(std::tolower(static_cast<unsigned char>(c)));
        } else if (!word.empty()) {
            out.push_back(word);
            word.clear();
        }
    }
    return out;
}

/// +1 for a word naming the fore end, -1 for the after end, 0 otherwise.
int end_of(const std::string& word)
{
    // Words are compared whole and in lower case, as tokens() delivers them, so a new spelling
    // must be added here in lower case.
    static const std::vector<std::string> fore = {"fore", "forward", "fwd", "fp", "f.p.", "forepeak", "bow"};
    static const std::vector<std::string> aft = {"aft", "after", "ap", "a.p.", "afterpeak", "aftpeak", "stern"};
    if (std::find(fore.begin(), fore.end(), word) != fore.end()) {
        return 1;
    }
    if (std::find(aft.begin(), aft.end(), word) != aft.end()) {
        return -1;
    }
    return 0;
}

/// The first end named after the token `marker`, or 0.
int end_after(const std::vector<std::string>& ws, const std::string& marker)
{
    // The search runs from the marker to the end of the text, passing over words that name no end:
    // in "from the after peak" it skips "the" and gives -1. A marker that does not occur gives 0.
    auto it = std::find(ws.begin(), ws.end(), marker);
    for (; it != ws.end(); ++it) {
        if (int e = end_of(*it)) {
            return e;
        }
    }
    return 0;
}

// Absent and null values both come back empty, which lets callers supply a default with value_or.
// Values that are not strings pass through text_form.
std::optional<std::string> text_under(const Json& given, const given::FigureDef& figure)
{
    const Json& value = given::value_of(given, figure);
    if (value.is_null()) {
        return std::nullopt;
    }
    return text_form(value);
}

/// The KM rule a text directs: "constant", "refined", or empty.
std::string rule_from_text(const std::string& text)
{
    // The negation must stand in the same clause as "constant", with no full stop, comma or
    // semicolon between them. "KM is not re-read, constant throughout" therefore still counts as
    // constant.
    static const std::regex negated(R"((\bnot\b|\bnever\b|n't)[^.;,]*constant)");
    std::string t = lower(text);
    bool constant = t.find("constant") != std::string::npos;
    // "do not assume KM constant" directs the opposite of what the bare word says.
    if (constant && !std::regex_search(t, negated)) {
        return "constant";
    }
    if (constant) {
        return "refined";
    }
    // Reached only when the text does not mention "constant". "KM at W minus P" is matched by
    // "minus p", since the text was put in lower case beforehand.
    for (const char* word : {"refin", "re-read", "re-enter", "reread", "minus p", "less p"}) {
        if (t.find(word) != std::string::npos) {
            return "refined";
        }
    }
    // An empty result means the text says nothing about the KM, and read_km_rule then goes on to
    // the next one.
    return {};
}

/// An item's weight: its w_t (negative when discharged), else its mass.
std::optional<double> item_weight(const Json& item)
{
    if (auto w = num(item, figures::dock_item_w)) {
        return w;
    }
    return num(item, figures::dock_item_mass);
}

// A weight discharged before she takes the blocks: its size, and its Kg for
// her KG (the ship's KG stated is no Kg of the weight).
constexpr given::Need CARGO_NEEDS[] = {{{&figures::dock_item_w, &figures::dock_item_mass}}, {{&figures::dock_item_kg}}};
constexpr given::Route CARGO = {"the condition she takes the blocks in", CARGO_NEEDS};

/// One cargo-operation weight from a mapping, the `index`-th of `holder`
/// (a single mapping when nothing).
DockWeight read_weight(const Json& item, const std::string& default_name, const std::string& holder,
                       std::optional<std::size_t> index)
{
    DockWeight w;
    w.name = text_under(item, figures::dock_item_name).value_or(default_name);
    std::optional<double> weight = item_weight(item);
    // A weight without a size is refused rather than counted as zero. The name was read first so
    // that the message can say which weight it is.
    if (!weight) {
        throw ValueError("weight '" + w.name + "' has no w_t");
    }
    // A weight discharged on its own needs its Kg; a list of weights keeps
    // its reading.
    if (!index && figures::dock_discharged_weight.has_name(holder)) {
        given::require(item, CARGO, holder, index);
    }
    w.w_t = *weight;
    // A name beginning with "discharge" makes a positive figure negative: 200 t under "Discharged
    // cargo" becomes -200 t. A figure already negative is left alone, so the sign is not turned
    // twice.
    if (lower(trimmed(w.name)).rfind("discharge", 0) == 0 && w.w_t > 0) {
        w.w_t = -w.w_t;
    }
    // The lever and the Kg stay empty when unstated, so later code can tell "not given" from zero.
    // A missing free surface moment is simply zero.
    w.lcg_foap_m = num(item, figures::dock_item_lcg);
    w.kg_m = num(item, figures::dock_item_kg);
    w.fsm_tm = num(item, figures::dock_item_fsm).value_or(0.0);
    return w;
}

std::string blanks_for_underscores(std::string text)
{
    std::replace(text.begin(), text.end(), '_', ' ');
    return text;
}

} // namespace

bool transfer_leaves_after_peak(const std::string& words)
{
    // The clues are tried from the clearest down: the end after "from", then the end after "to" or
    // "into", then the ends named anywhere. "aft to fore" has no "from", so "to" finds the fore
    // end and the answer is true; "fore to aft" gives false.
    std::vector<std::string> ws = tokens(words);
    if (int source = end_after(ws, "from")) {
        return source < 0;
    }
    for (const char* to : {"to", "into"}) {
        if (std::find(ws.begin(), ws.end(), to) != ws.end()) {
            if (int destination = end_after(ws, to)) {
                return destination > 0;
            }
        }
    }
    // A marker with no end named after it falls through to here, where the words are weighed
    // without regard to "from" and "to".
    std::vector<int> ends;
    for (const auto& w : ws) {
        if (int e = end_of(w)) {
            ends.push_back(e);
        }
    }
    if (ends.size() == 1) {
        // A single word is the way the ballast goes: "forward" leaves the after peak.
        return ends.front() > 0;
    }
    // With several ends named the first is taken as the source, so "aft, fore" leaves the after
    // peak. Text that names no end counts as leaving the after peak too.
    return ends.empty() || ends.front() < 0;
}

// Input that is not an object becomes an empty one, so the readers find nothing instead of failing
// on the type. The order of the calls matters: read_stability uses the KM from read_hydrostatics,
// and read_ballast and read_pre_transfer use the water set by read_water.
DockQuestion::DockQuestion(const Json& given_, std::string problem_id_)
    : given(given_.is_object() ? given_ : Json::object()), problem_id(std::move(problem_id_))
{
    read_identity();
    read_water();
    read_draughts();
    read_trim();
    read_hydrostatics();
    read_stability();
    read_km_rule();
    read_weights();
    read_ballast();
    read_pre_transfer();
    read_tanks();
}

namespace {

// The condition she floats in before docking: both draughts, or a draught
// at an even keel, or a displacement with the trim she floats at.
constexpr given::Need FORWARD_DRAUGHT[] = {{{&figures::dock_draught_fwd}}};
constexpr given::Need AFT_DRAUGHT[] = {{{&figures::dock_draught_aft}}};
constexpr given::Need EVEN_KEEL_DRAUGHT[] = {{{&figures::dock_draught_even_keel}}};
constexpr given::Need DISPLACEMENT[] = {{{&figures::dock_displacement}}};
constexpr given::Need TRIM[] = {{{&figures::dock_trim_by_stern, &figures::dock_trim_by_head, &figures::dock_trim_m,
                                  &figures::dock_trim_cm, &figures::dock_trim_after_transfer}}};
constexpr given::Need ANY_CONDITION[] = {
    {{&figures::dock_draught_fwd, &figures::dock_draught_aft, &figures::dock_draught_even_keel,
      &figures::dock_displacement}}};
constexpr given::Route CONDITION = {"the condition she floats in before docking", {}};
// The greatest trim she may dock at: her KG, and the GM she must keep at the
// critical instant.
constexpr given::Need MAX_TRIM_NEEDS[] = {
    {{&figures::dock_kg_solid, &figures::dock_kg_fluid, &figures::dock_gm_initial}, "kg_m"},
    {{&figures::dock_gm_required, &figures::dock_gm_stated}, "gm_required_m"}};
// require_needs picks these needs by position, the KG at index 0 and the GM required at index 1,
// so their order must not change. An initial GM is accepted for the KG because read_stability can
// derive one from it and the KM.
constexpr given::Route MAX_TRIM = {"the greatest trim she may dock at", MAX_TRIM_NEEDS};
constexpr given::Need KG[] = {{{&figures::dock_kg_solid, &figures::dock_kg_fluid, &figures::dock_gm_initial}, "kg_m"}};
constexpr given::Route GM_AT_CI = {"the GM at the critical instant", KG};

} // namespace

// Judges by the fields the readers have filled and not by the raw JSON, so a KG derived from KM
// and GM counts as found. The constructor does not call it.
void DockQuestion::require_needs()
{
    // An even keel draught settles the condition only when neither end draught is stated. One end
    // draught alone leads to the next branch, which asks for both: with only a forward draught,
    // the after one is reported as not found.
    if (draught_even_keel_m && !draught_forward_m && !draught_aft_m) {
        given::found(true, given, EVEN_KEEL_DRAUGHT[0], CONDITION);
    } else if (draught_forward_m || draught_aft_m) {
        given::found(draught_forward_m.has_value(), given, FORWARD_DRAUGHT[0], CONDITION);
        given::found(draught_aft_m.has_value(), given, AFT_DRAUGHT[0], CONDITION);
    } else if (displacement_t) {
        // A displacement fixes how deep she floats but not how she is trimmed, so this route asks
        // for a trim as well.
        given::found(true, given, DISPLACEMENT[0], CONDITION);
        given::found(trim_given_m.has_value(), given, TRIM[0], CONDITION);
    } else {
        given::refuse_missing(ANY_CONDITION[0], CONDITION);
    }
    switch (mode()) {
    case Mode::max_trim:
        given::found(kg_m.has_value(), given, MAX_TRIM_NEEDS[0], MAX_TRIM);
        given::found(gm_required_m.has_value(), given, MAX_TRIM_NEEDS[1], MAX_TRIM);
        break;
    case Mode::gm_at_ci:
        // The GM at the critical instant is formed from her KG; without one
        // only P is found, and the solver says so naming it.
        if (kg_m) {
            given::found(true, given, KG[0], GM_AT_CI);
        } else {
            notes.push_back("The question states no KG (kg_m, nor kg_fluid_m), so the GM at the critical instant "
                            "cannot be formed.");
        }
        break;
    // Nothing more is demanded here; stage_transfer skips with its own reason when a trim or the
    // MCTC is lacking.
    case Mode::transfer:
        break;
    }
}

void DockQuestion::read_identity()
{
    BookChoice book = choose_book(given);
    ship_key = std::move(book.key);
    book_reason = std::move(book.reason);
    // The wording of the reason is what marks the default choice, so the comparison must be made
    // with the same function that supplies the text.
    if (book_reason == default_book_reason()) {
        notes.push_back("No ship is named, and no stated LBP points to a book: the MCA Ship A book is the default.");
    }
    if (auto note = unknown_ship_note(given)) {
        notes.push_back(*note);
    }
    for (const auto& [name, value] : stated(given, figures::ship)) {
        ship_stated = ship_stated || truthy(*value);
    }
    lbp_m = num(given, figures::lbp);
    // Written as a negated comparison so that a NaN is refused along with zero and negative
    // lengths.
    if (lbp_m && !(*lbp_m > 0.0)) {
        throw ValueError("the LBP must be greater than zero");
    }
}

void DockQuestion::read_water()
{
    // A relative density given as a number outranks any words about the water. Among the words,
    // the first that water_from can read decides, and salt water is assumed only when none can be
    // read.
    if (auto rd = num(given, figures::dock_water_rd)) {
        water = Water(*rd);
        return;
    }
    for (const auto& [name, value] : stated(given, figures::dock_water_words)) {
        if (auto w = water_from(*value)) {
            water = *w;
            return;
        }
    }
    water = Water(SALT_WATER_RD);
    notes.push_back("No water density stated; salt water (RD 1.025) assumed.");
}

void DockQuestion::read_draughts()
{
    draught_forward_m = num(given, figures::dock_draught_fwd);
    draught_aft_m = num(given, figures::dock_draught_aft);
    draught_even_keel_m = num(given, figures::dock_draught_even_keel);
    displacement_t = num(given, figures::dock_displacement);
}

void DockQuestion::read_trim()
{
    // From here on trim_given_m is positive by the stern and in metres, so 0.30 m by the head is
    // stored as -0.30. stage_transfer relies on that sign.
    if (auto t = num(given, figures::dock_trim_by_stern)) {
        trim_given_m = *t;
        trim_given_label = "trim by the stern";
    }
    if (auto t = num(given, figures::dock_trim_by_head)) {
        trim_given_m = -*t;
        trim_given_label = "trim by the head";
    }
    // A trim whose name already tells the end needs no direction word, so the general forms below
    // are not consulted.
    if (trim_given_m) {
        return;
    }
    // A trim in metres, else in centimetres; its end in the word stated under
    // its own name with "_direction" for the unit ("trim_cm" takes
    // "trim_direction"), by the stern when there is none.
    std::vector<std::pair<std::string, const Json*>> directions = stated(given, figures::dock_trim_direction);
    for (auto& stated_after : stated(given, figures::dock_trim_after_transfer_direction)) {
        directions.push_back(stated_after);
    }
    // The direction must be stated under exactly the same stem as the trim. A direction given for
    // another trim is ignored, and the factor 1 then means by the stern.
    auto end_of_trim = [&](const std::string& stem) {
        for (const auto& [name, value] : directions) {
            if (name == stem + "_direction") {
                return stern_sign(*value);
            }
        }
        return 1;
    };
    // A trim in metres is taken as a size; one in centimetres keeps its sign.
    struct Unit {
        const given::FigureDef& figure;
        const char* suffix;
        double per_metre;
        bool as_size;
    };
    // The entries are tried in this order and the first one stated wins. A "trim_cm" of -30 with
    // no direction gives -30 / 100 = -0.30 m, by the head, whereas -0.30 in metres becomes a size
    // of 0.30 and takes its end from the direction word.
    for (const Unit& unit :
         {Unit{figures::dock_trim_m, "_m", 1.0, true}, Unit{figures::dock_trim_after_transfer, "_m", 1.0, true},
          Unit{figures::dock_trim_cm, "_cm", 100.0, false}}) {
        std::optional<std::string> name = given::first_key(given, unit.figure);
        if (!name) {
            continue;
        }
        // Cuts the unit off by length without looking at it, "trim_m" becoming "trim", so each
        // name of these figures has to end in the suffix given beside it.
        const std::string stem = name->substr(0, name->size() - std::string_view(unit.suffix).size());
        const double size = *num(given, unit.figure);
        trim_given_m = (unit.as_size ? std::abs(size) : size) / unit.per_metre * end_of_trim(stem);
        trim_given_label = blanks_for_underscores(stem);
        return;
    }
}

// Plain reads with no defaults, so an unstated figure stays empty. The KM must be in place before
// read_stability, which may subtract a GM from it.
void DockQuestion::read_hydrostatics()
{
    km_m = num(given, figures::dock_km);
    km_at_ci_m = num(given, figures::dock_km_at_ci);
    mctc_tm_per_cm = num(given, figures::dock_mctc);
    lcf_foap_m = num(given, figures::dock_lcf);
    tpc_t_per_cm = num(given, figures::dock_tpc);
}

void DockQuestion::read_stability()
{
    // A fluid KG is preferred and marked as such; the solid one is looked for only when there is
    // no fluid one.
    if ((kg_m = num(given, figures::dock_kg_fluid))) {
        kg_is_fluid = true;
    } else {
        kg_m = num(given, figures::dock_kg_solid);
    }
    fsm_extra_tm = num(given, figures::free_surface_moment).value_or(0.0);
    gm_required_m = num(given, figures::dock_gm_required);
    gm_initial_m = num(given, figures::dock_gm_initial);
    // A bare GM is read by what stands beside it. With a KG of 7.300 m and no requirement, a GM of
    // 0.300 m becomes the GM required, which also makes mode() answer max_trim; otherwise it
    // becomes the initial GM, unless one is already stated.
    if (auto gm = num(given, figures::dock_gm_stated)) {
        if (kg_m && !gm_required_m) {
            gm_required_m = gm;
            notes.push_back("With the KG stated, the GM in the question is read as the GM required at the "
                            "critical instant.");
        } else if (!gm_initial_m) {
            gm_initial_m = gm;
        }
    }
    // Has to follow the reading of the bare GM, which may just have supplied gm_initial_m. A
    // stated KG is never replaced: only without one does KM 8.000 less GM 0.700 give 7.300 m.
    if (!kg_m && gm_initial_m && km_m) {
        kg_m = *km_m - *gm_initial_m;
        notes.push_back("KG = KM - GM = " + fixed(*km_m) + " - " + fixed(*gm_initial_m) + " = " + fixed(*kg_m) + " m.");
    }
    // Metres come first, and a figure in centimetres is used only without them, 50 cm becoming
    // 0.50 m.
    required_trim_m = num(given, figures::dock_required_trim_m);
    if (!required_trim_m) {
        if (auto cm = num(given, figures::trim_required_trim_cm)) {
            required_trim_m = *cm / 100.0;
        }
    }
    p_first_pass_t = num(given, figures::dock_p_first_pass);
    heel_deg = num(given, figures::dock_heel);
}

// Texts are tried before the yes or no figures, and the first that gives a rule ends the search.
// When none does, km_rule is left as it was and the choice is not made here.
void DockQuestion::read_km_rule()
{
    for (const auto& [name, value] : stated(given, figures::dock_km_rule_text)) {
        if (!value->is_string()) {
            continue;
        }
        std::string rule = rule_from_text(value->get<std::string>());
        if (!rule.empty()) {
            km_rule = rule;
            km_rule_source = name + ": " + value->get<std::string>();
            return;
        }
    }
    // Only true booleans count: true means constant and false means refined. A number or a string
    // under these names is passed over.
    for (const auto& [name, value] : stated(given, figures::dock_km_constant)) {
        if (value->is_boolean()) {
            km_rule = value->get<bool>() ? "constant" : "refined";
            km_rule_source = name + ": " + text_form(*value);
            return;
        }
    }
}

void DockQuestion::read_weights()
{
    // Entries of a list that are not objects are skipped. The index handed on tells read_weight
    // that the weight came from a list, which spares it the demand for a Kg made of a weight
    // discharged on its own.
    for (const auto& [list, items] : stated(given, figures::dock_weight_lists)) {
        if (!items->is_array()) {
            continue;
        }
        for (std::size_t i = 0; i < items->size(); ++i) {
            if ((*items)[i].is_object()) {
                weights.push_back(read_weight((*items)[i], list, list, i));
            }
        }
    }
    // A single weight discharged, then one loaded, each named by its row.
    for (const auto& [row, sign] : {std::pair<const given::FigureDef&, int>{figures::dock_discharged_weight, -1},
                                    std::pair<const given::FigureDef&, int>{figures::dock_loaded_weight, 1}}) {
        // The key is passed on with no index, and that is what makes read_weight insist on the Kg
        // of a discharged weight.
        for (const auto& [key, item] : stated(given, row)) {
            if (item->is_object()) {
                DockWeight w =
                    read_weight(*item, blanks_for_underscores(std::string(row.all_names().front())), key, std::nullopt);
                // The row fixes the sign whatever the question wrote: 250 or -250 under the
                // discharged weight both become -250 t, and under the loaded one both become 250
                // t.
                w.w_t = std::abs(w.w_t) * sign;
                weights.push_back(w);
            }
        }
    }
}

void DockQuestion::read_ballast()
{
    const Json& b = given::value_of(given, figures::dock_ballast);
    if (!b.is_object()) {
        return;
    }
    std::optional<std::string> name = text_under(b, figures::dock_item_tank);
    if (!name) {
        name = text_under(b, figures::dock_item_name);
    }
    // A stated weight or mass is preferred. Failing that the tank is taken as full and its weight
    // worked from the capacity, and without a capacity either the ballast is refused.
    std::optional<double> w = item_weight(b);
    std::string note;
    if (!w) {
        std::optional<double> capacity = num(b, figures::dock_item_capacity);
        if (!capacity) {
            throw ValueError("ballast '" + name.value_or("ballast") +
                             "' has no w_t and no capacity_m3 to work one from");
        }
        // The density is taken from the tank itself, then from the question's ballast density,
        // then from the words on its contents, and last from the water she floats in.
        std::optional<double> rd = num(b, figures::dock_item_rd);
        if (!rd) {
            rd = num(given, figures::dock_ballast_rd);
        }
        if (!rd) {
            const Json& filled = given::value_of(b, figures::dock_item_contents);
            std::string text = filled.is_null() ? std::string() : lower(text_form(filled));
            bool sea = text.find("salt") != std::string::npos || text.find("sea") != std::string::npos;
            rd = sea ? SALT_WATER_RD : water.rd();
        }
        // A tank of 120 m3 at RD 1.025 gives 123 t. The note written next also serves as the sign
        // that the weight was derived.
        w = *capacity * *rd;
        note = general(*capacity) + " m3 x RD " + fixed(*rd) + " = " + fixed(*w, 2) +
               " t (the tank is pressed full, no free surface)";
    }
    // An empty note means the weight was stated. A weight derived from the capacity needs no
    // comparison with that same capacity.
    if (note.empty()) {
        // A stated weight against what the tank holds: the question's
        // capacity, else the book's row for the tank.
        std::optional<Ship> ship;
        // The book is opened only when there is a tank name to look up and the question gives no
        // capacity of its own.
        if (name && !num(b, figures::dock_item_capacity) && !ship_key.empty()) {
            try {
                (void)store().book(ship_key);
                ship.emplace(ship_key);
            } catch (const TableNotFoundError& error) {
                // A book that cannot be found is tolerated and the check goes on without a ship.
                // One that is there but damaged is reported by passing the error on.
                if (is_damaged_book_error(error)) {
                    throw;
                }
            }
        }
        std::optional<double> rd = num(b, figures::dock_item_rd);
        if (!rd) {
            rd = num(given, figures::dock_ballast_rd);
        }
        const TankCapacity held = tank_capacity(ship ? &*ship : nullptr, name, num(b, figures::dock_item_capacity), rd,
                                                *w, false);
        if (held.note) {
            note = *held.note;
        }
    }
    // The ballast joins the same list as the cargo weights, so it is handled with them, while
    // ballast_t keeps its size separately.
    DockWeight record;
    record.name = name.value_or("ballast");
    record.w_t = *w;
    record.lcg_foap_m = num(b, figures::dock_item_lcg);
    record.kg_m = num(b, figures::dock_item_kg);
    record.note = note;
    weights.push_back(record);
    ballast_t = w;
}

// The weight and the Kg of both peaks are needed together; if one is missing, no transfer is
// recorded at all.
void DockQuestion::read_pre_transfer()
{
    std::optional<double> w = num(given, figures::dock_ballast_transferred);
    std::optional<double> kg_ap = num(given, figures::dock_after_peak_kg);
    std::optional<double> kg_fp = num(given, figures::dock_fore_peak_kg);
    if (!w || !kg_ap || !kg_fp) {
        return;
    }
    PreTransfer t;
    t.weight_t = *w;
    // An unstated direction is replaced by "aft to fore", which the word reader resolves to
    // leaving the after peak.
    bool from_aft =
        transfer_leaves_after_peak(text_under(given, figures::dock_transfer_direction).value_or("aft to fore"));
    t.from = from_aft ? "after peak" : "fore peak";
    t.to = from_aft ? "fore peak" : "after peak";
    // The Kg values follow the direction, while the inertias below stay with their own peak. With
    // Kg 4 m aft and 6 m forward, a transfer from aft runs from 4 to 6 m, and the reverse from 6
    // to 4 m.
    t.kg_from_m = from_aft ? *kg_ap : *kg_fp;
    t.kg_to_m = from_aft ? *kg_fp : *kg_ap;
    t.inertia_ap_m4 = num(given, figures::dock_after_peak_inertia);
    t.inertia_fp_m4 = num(given, figures::dock_fore_peak_inertia);
    std::optional<bool> slack = given::flag(given, figures::dock_peaks_slack);
    // Both peaks are taken as slack unless the question states otherwise.
    t.both_slack = slack.value_or(true);
    std::optional<double> rd = num(given, figures::dock_ballast_rd);
    // A density of zero is treated as unstated and replaced by that of the water she floats in.
    t.rd = rd && *rd != 0.0 ? *rd : water.rd();
    pre_transfer = t;
}

// One source of tanks is used and they are not mixed: the transfer mapping if it is an object,
// else a list, else the separately named figures. The distance is looked up on its own only when
// the mapping did not give one.
void DockQuestion::read_tanks()
{
    const Json& transfer = given::value_of(given, figures::dock_transfer);
    if (transfer.is_object()) {
        tanks_from_mapping(transfer);
    } else if (!tanks_from_lists()) {
        tanks_from_names();
    }
    if (!tank_distance_m) {
        tank_distance_m = num(given, figures::dock_tank_distance);
    }
}

void DockQuestion::tanks_from_mapping(const Json& transfer)
{
    // The tanks are stored as source then destination, which need not be after then fore.
    // transfer_tanks sorts them when both levers are known.
    tanks.push_back({text_under(transfer, figures::dock_transfer_from).value_or("after peak"),
                     num(transfer, figures::dock_transfer_from_lcg)});
    tanks.push_back({text_under(transfer, figures::dock_transfer_to).value_or("fore peak"),
                     num(transfer, figures::dock_transfer_to_lcg)});
    tank_distance_m = num(transfer, figures::dock_transfer_lever);
}

bool DockQuestion::tanks_from_lists()
{
    for (const auto& [list, items] : stated(given, figures::dock_tank_lists)) {
        // A list with fewer than two entries cannot make a pair, so the next list is tried.
        if (!items->is_array() || items->size() < 2) {
            continue;
        }
        for (std::size_t i = 0; i < 2; ++i) {
            const Json& item = (*items)[i];
            if (!item.is_object()) {
                continue;
            }
            std::optional<std::string> name = text_under(item, figures::dock_item_name);
            if (!name) {
                name = text_under(item, figures::dock_item_tank);
            }
            tanks.push_back({name.value_or(list), num(item, figures::dock_item_lcg)});
        }
        // One usable tank is enough to end the search, even if the other entry was not an object.
        // transfer_tanks copes with a single tank by turning to the stated distance or the book.
        if (!tanks.empty()) {
            return true;
        }
    }
    return false;
}

void DockQuestion::tanks_from_names()
{
    // The lever of the source tank is what opens this branch; a name without it is not enough. The
    // second tank is added even when its lever is empty, and transfer_tanks then leaves it out of
    // the pair.
    if (auto from = num(given, figures::dock_from_tank_lcg)) {
        tanks.push_back({text_under(given, figures::dock_from_tank).value_or("after peak"), from});
        tanks.push_back(
            {text_under(given, figures::dock_to_tank).value_or("fore peak"), num(given, figures::dock_to_tank_lcg)});
    } else if (auto aft = num(given, figures::dock_after_peak_lcg)) {
        tanks.push_back({"After Peak", aft});
        tanks.push_back({"Fore Peak", num(given, figures::dock_fore_peak_lcg)});
    }
}

// Worked from the fields at each call, so it is reliable only after the readers have run. A
// required GM decides first, even one inferred from a bare GM; a required trim means a transfer
// only when no KG is known, and whatever is left asks for the GM at the critical instant.
Mode DockQuestion::mode() const
{
    if (problem_id == MAXTRIM_ID || gm_required_m) {
        return Mode::max_trim;
    }
    if (required_trim_m && !kg_m) {
        return Mode::transfer;
    }
    return Mode::gm_at_ci;
}

} // namespace stability::problems::docking
