/*
 * Turns a JSON question into the Question record the final-draughts solver works from.
 * read_question sets up a Reader, which fills one Question in a fixed order: ship, water, initial
 * condition, weights, targets. Later steps lean on earlier ones: free surface sums may take the
 * density of the initial water, items may take the default stowage factor, and an aft draught to
 * be kept constant may come from the initial draughts. Requirement texts are searched for phrases
 * that can supply a final water, a target draught or an aft draught. Figures not stated mostly
 * stay unset, but a listed weight that cannot be worked out throws a ValueError.
 */
#include "stability/problems/trim_lcb/trim_question.h"

#include "stability/errors.h"
#include "stability/figures/shared.h"
#include "stability/figures/trim.h"
#include "stability/given/given.h"
#include "stability/numfmt.h"
#include "stability/tables/table.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace stability::problems::trim {
namespace {

using given::contains;
using given::FigureDef;
using given::lower;
using given::num;
using given::value_of;

// Compares with the ASCII ranges, so the answer does not depend on the locale, and a byte of a
// multi-byte character does not count as a letter.
bool is_letter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

bool is_word_char(char c)
{
    return is_letter(c) || is_digit(c) || c == '_';
}

bool starts_with(std::string_view text, std::string_view start)
{
    // substr shortens the slice when `text` is shorter than `start`, so the comparison then fails
    // without a length check.
    return text.substr(0, start.size()) == start;
}

bool ends_with(std::string_view text, std::string_view end)
{
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}



/// The item's own `name` when it states one that is not blank.
std::optional<std::string> stated_name(const Json& item)
{
    const Json& name = value_of(item, figures::trim_item_name);
    if (name.is_null()) {
        return std::nullopt;
    }
    std::string text = given::text_of(name);
    if (given::trimmed(text).empty()) {
        return std::nullopt;
    }
    // The text goes back as it was stated, outer blanks included; trimming only decides whether it
    // counts as a name.
    return text;
}

// Serves for one reading: read() moves the finished Question out, so a Reader is not to be read
// twice. It keeps a reference to the question, which must outlive it.
class Reader {
public:
    explicit Reader(const Json& given) : m_given(given) {}

    Question read()
    {
        // The order matters. Weights use the initial water's density where a liquid states none,
        // and the targets fall back on the initial aft draught.
        read_ship();
        read_water();
        read_initial();
        read_weights();
        read_targets();
        return std::move(m_question);
    }

private:
    void read_ship();
    void read_water();
    void read_initial();
    void read_weights();
    void read_consumption();
    void read_free_surface();
    Weight read_item(const Json& item, const std::string& group, const std::string& default_name) const;
    void read_targets();
    void read_requirement_texts();
    void read_spaces();
    void read_transfer();
    void read_required_trim();
    void read_depth();

    const Json& m_given;
    Question m_question;
};

// A key from book_needed settles the book at once. Otherwise the names of the ship figure are
// tried in turn and the first that is not blank becomes the key, with that name kept for the
// reason. When none says anything, the key and the reason keep their defaults and the LBP is still
// read.
void Reader::read_ship()
{
    // Her hydrostatics come from her book, named by the one rule.
    if (auto key = book_needed(m_given, "her hydrostatics (TPC, MCTC and LCF)")) {
        m_question.ship_key = *key;
        m_question.book_reason = named_ship(m_given).reason();
        m_question.lbp_m = num(m_given, figures::lbp);
        return;
    }
    // The first name of the book that says something: a blank ship leaves
    // the book to say it.
    for (std::string_view name : figures::ship.all_names()) {
        std::string key = given::trimmed(given::text_of(value_of(m_given, name)));
        if (!key.empty()) {
            m_question.ship_key = key;
            NamedShip stated;
            stated.field = std::string(name);
            m_question.book_reason = stated.reason();
            break;
        }
    }
    m_question.lbp_m = num(m_given, figures::lbp);
}

/// The water the first name of `figure` that names one gives (words or a
/// density), or nothing.
std::optional<Water> first_water(const Json& given, const FigureDef& figure)
{
    for (std::string_view name : figure.all_names()) {
        if (auto water = water_from(value_of(given, name))) {
            return water;
        }
    }
    return std::nullopt;
}

// Fills the two waters from the general statements to the particular ones. A general density sets
// both, general words fill what is still open, and then the figures for the initial and the final
// water override. `final_stated` marks a final water given by its own figure, which shuts out the
// weaker sources after it.
void Reader::read_water()
{
    std::optional<Water> initial;
    std::optional<Water> final_water;
    if (auto rd = num(m_given, figures::trim_water_rd)) {
        initial = final_water = Water(*rd);
    }
    if (auto water = first_water(m_given, figures::trim_water_words)) {
        if (!initial) {
            initial = water;
        }
        if (!final_water) {
            final_water = water;
        }
    }
    // An initial density replaces a general one, but the final water follows it only when nothing
    // has set that yet. With a general 1.025 and an initial 1.010 she starts in 1.010 and finishes
    // in 1.025.
    if (auto rd = num(m_given, figures::trim_water_rd_initial)) {
        initial = Water(*rd);
        if (!final_water) {
            final_water = initial;
        }
    }
    bool final_stated = false;
    if (auto rd = num(m_given, figures::trim_water_rd_final)) {
        final_water = Water(*rd);
        final_stated = true;
    }
    if (!final_stated) {
        if (auto water = first_water(m_given, figures::trim_water_words_final)) {
            final_water = water;
            final_stated = true;
        }
    }
    if (!final_stated) {
        // There is no break, so a later text that names a water overrides an earlier one. "Same"
        // with "water" is tested before "salt", so "the same salt water" means the initial water
        // and not the standard salt density.
        for (const std::string& text : given::texts(m_given, figures::trim_requirement)) {
            const std::string t = lower(text);
            if (contains(t, "same") && contains(t, "water")) {
                // With no initial water yet this leaves the final unset, and
                // it then follows the assumed initial water below.
                final_water = initial;
            } else if (contains(t, "salt")) {
                final_water = Water(SALT_WATER_RD);
            } else if (contains(t, "fresh")) {
                final_water = Water(FRESH_WATER_RD);
            }
        }
    }
    // Comes after the search for the final water, so the assumed density does not pass for a
    // stated one. The note tells the user of the assumption.
    if (!initial) {
        initial = Water(SALT_WATER_RD);
        m_question.notes.push_back("No water density stated; salt water (RD 1.025) assumed.");
    }
    m_question.water_initial = *initial;
    // A final water still unset means that she stays in the water she started in.
    m_question.water_final = final_water ? *final_water : *initial;
}

void Reader::read_initial()
{
    m_question.draught_fwd_initial_m = num(m_given, figures::trim_draught_fwd);
    m_question.draught_aft_initial_m = num(m_given, figures::trim_draught_aft);
    const auto even_keel = num(m_given, figures::trim_draught_even_keel);
    // One even-keel draught stands for both ends, but only when neither end is stated. A forward
    // or aft draught on its own blocks it, and the other end then stays unset.
    if (even_keel && !m_question.draught_fwd_initial_m && !m_question.draught_aft_initial_m) {
        m_question.draught_fwd_initial_m = m_question.draught_aft_initial_m = even_keel;
        m_question.even_keel_initial = true;
    }
    m_question.displacement_initial_t = num(m_given, figures::trim_displacement_initial);
    m_question.lcg_initial_foap_m = num(m_given, figures::trim_lcg_initial);
    m_question.kg_initial_m = num(m_given, figures::trim_kg_initial);
    m_question.gm_initial_m = num(m_given, figures::trim_gm_initial);
    m_question.trim_initial_given_m = num(m_given, figures::trim_trim_initial);
    // A stated trim figure wins over the words. "Even keel" sets 0.0, which is a known trim and
    // differs from an unset one.
    if (!m_question.trim_initial_given_m) {
        for (const std::string& text : given::texts(m_given, figures::trim_initial_trim_words)) {
            if (contains(lower(text), "even keel")) {
                m_question.trim_initial_given_m = 0.0;
                break;
            }
        }
    }
    // An initial condition needs both draughts or a displacement; a single draught does not make
    // one.
    m_question.has_initial = (m_question.draught_fwd_initial_m && m_question.draught_aft_initial_m) ||
                             m_question.displacement_initial_t.has_value();
    // The plain KG counts as the initial KG only when there is an initial condition for it to
    // belong to and no initial KG was stated.
    if (!m_question.kg_initial_m && m_question.has_initial) {
        m_question.kg_initial_m = num(m_given, figures::trim_kg);
    }
}

// Builds the weights table. The rounding rule and the default stowage factor are set first because
// read_item uses both. `items` and `places` grow in step, so entry i of one belongs to entry i of
// the other.
void Reader::read_weights()
{
    if (auto stated = given::flag(m_given, figures::trim_round_cargo)) {
        m_question.round_cargo = *stated;
    }
    const Json& rounding = value_of(m_given, figures::trim_rounding);
    // A rounding text overrides the flag read above, in both directions: a text without "whole
    // tonne" turns rounding off.
    if (rounding.is_string()) {
        m_question.round_cargo = contains(lower(rounding.get<std::string>()), "whole tonne");
    }
    m_question.sf_default_m3_per_t = num(m_given, figures::trim_stowage_factor);

    std::vector<Weight> items;
    std::vector<std::string> places;
    const Json& lightship = value_of(m_given, figures::trim_lightship);
    if (lightship.is_object()) {
        items.push_back(read_item(lightship, "lightship", "Lightship"));
        places.push_back(stated_key(m_given, figures::trim_lightship));
    } else if (auto w = num(m_given, figures::trim_lightship_weight)) {
        Weight light;
        light.name = "Lightship";
        light.w_t = *w;
        light.group = "lightship";
        light.lcg_foap_m = num(m_given, figures::trim_lightship_lcg);
        light.kg_m = num(m_given, figures::trim_lightship_kg);
        items.push_back(std::move(light));
        // Put together from separate figures, this lightship has no single entry in the question,
        // so its place is empty.
        places.emplace_back();
    }
    // Each list, with the group its weights are shown under.
    static const std::pair<const FigureDef*, std::string_view> LISTS[] = {
        {&figures::trim_items, "weights"},
        {&figures::trim_cargo, "cargo"},
        {&figures::trim_cargo_spaces, "cargo"},
        {&figures::trim_weights_from_capacity, "cargo"},
        {&figures::trim_deadweight, "deadweight"},
        {&figures::trim_weights, "weights"},
        {&figures::trim_cargo_ops, "cargo operations"},
        {&figures::trim_cargo_operations, "cargo operations"},
        {&figures::trim_consumption, "consumption"},
    };
    // The order of LISTS is the order in which the weights enter the table. A figure that is not a
    // list is passed over.
    for (const auto& [list, group] : LISTS) {
        const Json& listed = value_of(m_given, *list);
        if (!listed.is_array()) {
            continue;
        }
        const std::string key = stated_key(m_given, *list);
        for (std::size_t i = 0; i < listed.size(); ++i) {
            if (listed[i].is_object()) {
                items.push_back(read_item(listed[i], std::string(group), {}));
                // The index counts the skipped elements too, so the place points at the element as
                // the question numbers it: the third entry of a list stated as "cargo" is
                // "cargo[2]".
                places.push_back(key + "[" + std::to_string(i) + "]");
            }
        }
    }
    m_question.items = std::move(items);
    m_question.item_places = std::move(places);
    read_consumption();
    // read_consumption adds items without places. This pads the places with empty ones so that
    // lightship_first can index both lists alike.
    m_question.item_places.resize(m_question.items.size());
    lightship_first(m_question);
    read_free_surface();
}

// Adds what is burnt or drunk on passage as negative weights, rate times days: 30 t a day over 5
// days enters as -150 t. Without days at sea, or with zero days, nothing is added.
void Reader::read_consumption()
{
    if (!m_given.is_object()) {
        return;
    }
    const std::optional<double> days = num(m_given, figures::trim_days_at_sea);
    if (!days || *days == 0.0) {
        return;
    }
    const std::string per_days = " t/day x " + general(*days) + " days)";
    for (const Json* element : mappings_of(value_of(m_given, figures::trim_daily_consumption), false)) {
        auto rate = num(*element, figures::trim_item_daily_rate);
        if (!rate) {
            // An entry with no daily rate may give the rate as its plain weight, which is then
            // read as tonnes per day and multiplied by the days like the other.
            rate = num(*element, figures::trim_item_w);
        }
        if (!rate) {
            continue;
        }
        Weight w;
        w.name = stated_name(*element).value_or("consumption") + " (" + general(*rate) + per_days;
        w.w_t = -*rate * *days;
        w.lcg_foap_m = num(*element, figures::trim_item_lcg);
        w.kg_m = num(*element, figures::trim_item_kg);
        w.group = "consumption";
        m_question.items.push_back(std::move(w));
    }
    // A day's consumption of each liquid stated apart (daily_fw_t), in the
    // question's order, with its LCG (fw_lcg_foap_m).
    struct Daily {
        std::string_view tag;
        const FigureDef* rate;
        const FigureDef* lcg;
    };
    static const Daily DAILY[] = {
        {"FO", &figures::trim_daily_fo, &figures::trim_fo_lcg},
        {"HFO", &figures::trim_daily_hfo, &figures::trim_hfo_lcg},
        {"IFO", &figures::trim_daily_ifo, &figures::trim_ifo_lcg},
        {"DO", &figures::trim_daily_do, &figures::trim_do_lcg},
        {"MDO", &figures::trim_daily_mdo, &figures::trim_mdo_lcg},
        {"MGO", &figures::trim_daily_mgo, &figures::trim_mgo_lcg},
        {"LO", &figures::trim_daily_lo, &figures::trim_lo_lcg},
        {"FW", &figures::trim_daily_fw, &figures::trim_fw_lcg},
    };
    for (const auto& [name, value] : m_given.items()) {
        const auto daily = std::find_if(std::begin(DAILY), std::end(DAILY),
                                        [&](const Daily& d) { return d.rate->has_name(name); });
        if (daily == std::end(DAILY)) {
            continue;
        }
        const auto rate = num(m_given, *daily->rate);
        if (!rate) {
            continue;
        }
        Weight w;
        // The name shows the sum behind the weight, in the form "FW (10 t/day x 5 days)", while
        // `w_t` holds the negative result.
        w.name = std::string(daily->tag) + " (" + general(*rate) + per_days;
        w.w_t = -*rate * *days;
        w.lcg_foap_m = num(m_given, *daily->lcg);
        w.group = "consumption";
        m_question.items.push_back(std::move(w));
    }
}

// Collects the free surface moment stated for the ship as a whole, apart from the moments of
// single items. A moment worked from an inertia is added to the stated one and not put in its
// place.
void Reader::read_free_surface()
{
    m_question.fsm_extra_tm = num(m_given, figures::free_surface_moment).value_or(0.0);
    const auto inertia = num(m_given, figures::trim_fsm_inertia);
    if (!inertia) {
        return;
    }
    double rd = num(m_given, figures::trim_liquid_rd).value_or(0.0);
    // A density that is absent or zero is replaced by that of the initial water, so read_water
    // must have run.
    if (rd == 0.0) {
        rd = m_question.water_initial.rd();
    }
    const double moment = fsm_from_inertia(*inertia, rd);
    m_question.fsm_extra_tm += moment;
    // Keeps the inertia, density and moment together, because the total alone no longer shows
    // which part was worked out.
    m_question.fsm_extra_from_inertia = InertiaFsm{*inertia, rd, moment};
}

// Makes one table entry. The weight is taken from the first source that gives it: the weight
// figure, the mass figure, then capacity divided by stowage factor. An item's own stowage factor
// goes before the question's default.
Weight Reader::read_item(const Json& item, const std::string& group, const std::string& default_name) const
{
    Weight w;
    w.name = stated_name(item).value_or(default_name.empty() ? group : default_name);
    auto weight = num(item, figures::trim_item_w);
    if (!weight) {
        weight = num(item, figures::trim_item_mass);
    }
    const auto capacity = num(item, figures::trim_item_capacity);
    auto factor = num(item, figures::trim_item_stowage_factor);
    if (!factor) {
        factor = m_question.sf_default_m3_per_t;
    }
    // A zero factor is refused here because it would divide by zero, and the item then fails below
    // unless its weight is stated. For example 1000 m3 at 1.5 m3/t gives 666.67 t, taken as 667 t
    // when cargo is rounded to whole tonnes.
    if (!weight && capacity && factor && *factor != 0.0) {
        const double unrounded = *capacity / *factor;
        weight = m_question.round_cargo ? round_half_up(unrounded, 0) : unrounded;
        // Set only for a weight worked from capacity, so it also serves as the mark of one in the
        // check on capacity further down.
        w.w_unrounded_t = unrounded;
        w.sf_m3_per_t = factor;
        w.note = general(*capacity) + " m3 / " + general(*factor) + " m3/t = " + fixed(unrounded, 2) + " t";
        if (m_question.round_cargo) {
            w.note += ", taken as " + fixed(*weight, 0) + " t (whole tonnes, as the worksheet does)";
        }
    } else if (num(item, figures::trim_item_stowage_factor)) {
        // The item's own factor is kept for the record even though the weight did not come from
        // it. A default factor is not recorded here, since the item never stated it.
        w.sf_m3_per_t = factor;
    }
    // A missing weight stops the whole reading. Counting it as zero would give final draughts that
    // look complete but leave a weight out.
    if (!weight) {
        throw ValueError("weight '" + w.name + "' has neither w_t nor capacity and stowage factor");
    }
    w.w_t = *weight;
    w.capacity_m3 = capacity;
    if (capacity && !w.w_unrounded_t) {
        // A stated weight against the stated capacity it goes into or comes out of.
        const bool discharged = *weight < 0.0 || group.find("discharg") != std::string::npos;
        const TankCapacity held = tank_capacity(nullptr, std::nullopt, capacity,
                                                num(item, figures::trim_item_liquid_rd), *weight, discharged);
        // Notes are joined with "; " so that a remark made earlier on the same item is not lost.
        if (held.note) {
            w.note = w.note.empty() ? *held.note : w.note + "; " + *held.note;
        }
    }
    w.fsm_tm = num(item, figures::trim_item_fsm).value_or(0.0);
    // An inertia adds to a stated moment. The density is the liquid's own or, when that is absent
    // or zero, the initial water's: 400 m4 at RD 1.025 adds 410.0 t m.
    if (auto inertia = num(item, figures::trim_item_fsm_inertia)) {
        double rd = num(item, figures::trim_item_liquid_rd).value_or(0.0);
        if (rd == 0.0) {
            rd = m_question.water_initial.rd();
        }
        const double moment = fsm_from_inertia(*inertia, rd);
        w.fsm_tm += moment;
        const std::string text =
            "FSM = " + general(*inertia) + " m4 x RD " + fixed(rd, 3) + " = " + fixed(moment, 1) + " t m";
        w.note = w.note.empty() ? text : w.note + "; " + text;
    }
    // A lightship listed among other weights is regrouped by its name, so lightship_first and the
    // table treat it like one stated by its own figure.
    w.group = is_lightship_name(w.name) ? std::string("lightship") : group;
    w.lcg_foap_m = num(item, figures::trim_item_lcg);
    w.kg_m = num(item, figures::trim_item_kg);
    w.longitudinal_moment_tm = num(item, figures::trim_item_long_moment);
    w.vertical_moment_tm = num(item, figures::trim_item_vert_moment);
    return w;
}

// Reads what the question asks for. read_requirement_texts must follow the target figures, since
// it fills a target draught only where none is set, and must come before the fallback for a
// constant aft draught, which depends on the flag it raises.
void Reader::read_targets()
{
    // A draught to reach at an even keel first, then one however she trims.
    for (const FigureDef* row : {&figures::trim_target_even_keel_draught, &figures::trim_target_draught}) {
        if (auto draught = num(m_given, *row)) {
            m_question.target_draught_m = draught;
            m_question.target_key = given::first_key(m_given, *row);
            // The row that supplied the draught decides this: the even-keel row sets it, the
            // general row clears it. A requirement text may still set it afterwards.
            m_question.even_keel_final = row == &figures::trim_target_even_keel_draught;
            break;
        }
    }
    m_question.target_displacement_t = num(m_given, figures::trim_target_displacement);
    m_question.draught_aft_required_m = num(m_given, figures::trim_aft_draught_required);
    read_requirement_texts();
    // An aft draught to be kept without a figure of its own is the one she has now. It stays unset
    // if no initial aft draught was read.
    if (m_question.aft_constant && !m_question.draught_aft_required_m) {
        m_question.draught_aft_required_m = m_question.draught_aft_initial_m;
    }
    m_question.load_total_given_t = num(m_given, figures::trim_load);
    if (!m_question.load_total_given_t) {
        m_question.load_total_given_t = num(m_given, figures::trim_load_w);
    }
    read_spaces();
    read_transfer();
    read_required_trim();
    read_depth();
}

/// A cursor over a lower-cased requirement text, for the two phrases the
/// reader looks for.
class Scan {
public:
    // `at` must not lie beyond the end of the text, because substr throws there. Callers pass the
    // position just after a word they found. The text is viewed and not copied, so it must outlive
    // the cursor.
    Scan(std::string_view text, std::size_t at) : m_text(text), m_at(at) {}

    void blanks()
    {
        while (m_at < m_text.size() && given::trimmed(m_text.substr(m_at, 1)).empty()) {
            ++m_at;
        }
    }
    // Moves past `w` on a match and stays put otherwise, so alternatives can be tried one after
    // another. It does not ask for a word boundary: "m" also matches the start of "metres".
    bool word(std::string_view w)
    {
        if (m_text.substr(m_at, w.size()) != w) {
            return false;
        }
        m_at += w.size();
        return true;
    }
    /// Digits with an optional decimal part.
    std::optional<double> number()
    {
        const std::size_t start = m_at;
        while (m_at < m_text.size() && is_digit(m_text[m_at])) {
            ++m_at;
        }
        if (m_at == start) {
            return std::nullopt;
        }
        // The point is taken only when a digit follows it. "9.5 m" reads as 9.5, while in "9." the
        // number is 9 and the cursor stays on the point.
        if (m_at + 1 < m_text.size() && m_text[m_at] == '.' && is_digit(m_text[m_at + 1])) {
            ++m_at;
            while (m_at < m_text.size() && is_digit(m_text[m_at])) {
                ++m_at;
            }
        }
        return std::stod(std::string(m_text.substr(start, m_at - start)));
    }
    // May run to the end of the text; number() then finds no digits and returns nothing.
    void to_digit()
    {
        while (m_at < m_text.size() && !is_digit(m_text[m_at])) {
            ++m_at;
        }
    }

private:
    std::string_view m_text;
    std::size_t m_at;
};

/// "even", blanks, "keel", blanks, optionally "draught" and blanks, "at" or
/// "of", blanks, a number, blanks and "m": the number.
std::optional<double> even_keel_draught(std::string_view t)
{
    // A phrase that breaks off does not end the search, which goes on from the next "even". "Even
    // keel draught of 9.5 m", once lower-cased, gives 9.5; "even keel" with no figure gives
    // nothing.
    for (std::size_t at = t.find("even"); at != std::string_view::npos; at = t.find("even", at + 1)) {
        Scan scan(t, at + 4);
        scan.blanks();
        if (!scan.word("keel")) {
            continue;
        }
        scan.blanks();
        if (scan.word("draught")) {
            scan.blanks();
        }
        if (!scan.word("at") && !scan.word("of")) {
            continue;
        }
        scan.blanks();
        const auto figure = scan.number();
        scan.blanks();
        // The unit is required, so a number that is not followed by metres is not taken for a
        // draught.
        if (figure && scan.word("m")) {
            return figure;
        }
    }
    return std::nullopt;
}

/// The first number after an "aft", with no digit between them, that is
/// followed by blanks and "m".
std::optional<double> aft_draught(std::string_view t)
{
    // "Keep the aft draught constant at 8.2 m" gives 8.2. If the first number after an "aft" lacks
    // the unit, the search moves on to the next "aft" and not to the next number.
    for (std::size_t at = t.find("aft"); at != std::string_view::npos; at = t.find("aft", at + 1)) {
        Scan scan(t, at + 3);
        scan.to_digit();
        const auto figure = scan.number();
        scan.blanks();
        if (figure && scan.word("m")) {
            return figure;
        }
    }
    return std::nullopt;
}

// Looks for set phrases in the requirement texts and then in the texts on the maximum draught. One
// text can raise several flags, and where a value is still open the earliest text that gives it
// wins.
void Reader::read_requirement_texts()
{
    std::vector<std::string> texts = given::texts(m_given, figures::trim_requirement);
    for (std::string& text : given::texts(m_given, figures::trim_max_draught_means)) {
        texts.push_back(std::move(text));
    }
    for (const std::string& text : texts) {
        const std::string t = lower(text);
        if (!m_question.target_draught_m) {
            if (auto draught = even_keel_draught(t)) {
                m_question.target_draught_m = draught;
                // No figure of the question named this draught, so the key says that it came from
                // the wording.
                m_question.target_key = "requirement text";
            }
        }
        // Set even when the target draught came from a figure, so a general target draught can be
        // turned into an even-keel one by the text.
        if (contains(t, "even keel")) {
            m_question.even_keel_final = true;
        }
        if (contains(t, "aft") && (contains(t, "constant") || contains(t, "unchanged"))) {
            m_question.aft_constant = true;
            // An aft draught stated as a figure stands. When neither the figure nor the text gives
            // one, read_targets takes the initial aft draught.
            if (!m_question.draught_aft_required_m) {
                m_question.draught_aft_required_m = aft_draught(t);
            }
        }
        if (contains(t, "summer displacement") && !m_question.target_displacement_t) {
            m_question.wants_summer_displacement = true;
        }
    }
}

/// The STEM of a name that reads STEM then "_lcg_m" or "_lcg_foap_m", where
/// STEM is "hold_" and digits, or "no", an optional "_", digits, "_" and one
/// or more letters, digits or underscores; nothing otherwise.
std::optional<std::string> space_stem(const std::string& name)
{
    // A view into `name`. Results are copied into a string of their own, since a caller may pass a
    // temporary.
    std::string_view stem;
    for (std::string_view suffix : {"_lcg_foap_m", "_lcg_m"}) {
        if (ends_with(name, suffix)) {
            stem = std::string_view(name).substr(0, name.size() - suffix.size());
            break;
        }
    }
    // Covers both a name without either ending and a name that is nothing but the ending.
    if (stem.empty()) {
        return std::nullopt;
    }
    if (starts_with(stem, "hold_")) {
        std::string_view digits = stem.substr(5);
        // "hold_2_lcg_m" gives "hold_2". A name that begins with "hold_" but goes on with
        // something other than digits is rejected here and not tried as a "no" name.
        if (!digits.empty() && std::all_of(digits.begin(), digits.end(), is_digit)) {
            return std::string(stem);
        }
        return std::nullopt;
    }
    if (!starts_with(stem, "no")) {
        return std::nullopt;
    }
    std::size_t i = 2;
    if (i < stem.size() && stem[i] == '_') {
        ++i;
    }
    const std::size_t digits_from = i;
    while (i < stem.size() && is_digit(stem[i])) {
        ++i;
    }
    // Rejects a name without a number, without an underscore after the number, or with nothing
    // behind that underscore. "no_3_tween_deck_lcg_m" passes and gives "no_3_tween_deck";
    // "no_3_lcg_m" does not.
    if (i == digits_from || i >= stem.size() || stem[i] != '_' || i + 1 >= stem.size()) {
        return std::nullopt;
    }
    std::string_view rest = stem.substr(i + 1);
    if (!std::all_of(rest.begin(), rest.end(), is_word_char)) {
        return std::nullopt;
    }
    return std::string(stem);
}

// The row of a space's LCG stated alone that carries NAME, if any: a row of
// this section each of whose names is a space's LCG.
const FigureDef* space_row(const std::string& name)
{
    // Built once, at the first call. The rows come from the figure list itself, so a new space's
    // LCG added there is picked up here as long as its names all fit the pattern of space_stem.
    static const std::vector<const FigureDef*> rows = [] {
        static const FigureDef* const ALL[] = {
#define FIGURE(id, ...) &figures::id,
#include "stability/figures/trim.inc"
#undef FIGURE
        };
        std::vector<const FigureDef*> out;
        for (const FigureDef* row : ALL) {
            const auto names = row->all_names();
            if (row->numeric() && std::all_of(names.begin(), names.end(), [](std::string_view n) {
                    return space_stem(std::string(n)).has_value();
                })) {
                out.push_back(row);
            }
        }
        return out;
    }();
    for (const FigureDef* row : rows) {
        if (row->has_name(name)) {
            return row;
        }
    }
    return nullptr;
}

void Reader::read_spaces()
{
    // Every list of spaces, each read in this order.
    for (const FigureDef* list : {&figures::trim_spaces, &figures::trim_compartments_available,
                                  &figures::trim_load_into, &figures::trim_holds}) {
        for (const Json* space : mappings_of(value_of(m_given, *list), true)) {
            // A space without an LCG is left out, since there would be no lever at which to load
            // it.
            if (auto lever = num(*space, figures::trim_item_lcg)) {
                m_question.spaces.push_back({stated_name(*space).value_or(std::string(list->main_name())), *lever});
            }
        }
    }
    // The LCG of a numbered hold or tween deck stated alone, in the
    // question's order: each space's row read once, at the first of its
    // names the question states.
    std::vector<const FigureDef*> taken;
    if (m_given.is_object()) {
        for (const auto& [name, value] : m_given.items()) {
            const FigureDef* row = space_row(name);
            // `taken` keeps a space stated under two of its names from being offered twice.
            if (!row || std::find(taken.begin(), taken.end(), row) != taken.end()) {
                continue;
            }
            taken.push_back(row);
            const auto key = given::first_key(m_given, *row);
            // The title comes from the name the question used, lower-cased because space_stem
            // matches lower-case endings.
            const auto stem = key ? space_stem(lower(*key)) : std::nullopt;
            if (auto lever = num(m_given, *row); lever && stem) {
                m_question.spaces.push_back({space_title(*stem), *lever});
            }
        }
    }
    if (auto lever = num(m_given, figures::trim_bunkers_lcg)) {
        m_question.spaces.push_back({"Bunkers", *lever});
    }
}

// Finds the two tanks for a ballast transfer. A stated pair counts only when it has exactly two
// mappings, both with an LCG; otherwise the two peak tanks serve, if both their LCGs are known.
// Failing that, no transfer is set.
void Reader::read_transfer()
{
    const Json& pair = value_of(m_given, figures::trim_transfer_between);
    if (pair.is_array() && pair.size() == 2 && pair[0].is_object() && pair[1].is_object()) {
        const auto first = num(pair[0], figures::trim_item_lcg);
        const auto second = num(pair[1], figures::trim_item_lcg);
        if (first && second) {
            Space a{stated_name(pair[0]).value_or("tank"), *first};
            Space b{stated_name(pair[1]).value_or("tank"), *second};
            // Puts the tank nearer the after perpendicular first: tanks at 120.0 and 5.0 m are
            // stored as 5.0, then 120.0.
            if (b.lcg_foap_m < a.lcg_foap_m) {
                std::swap(a, b);
            }
            m_question.transfer = std::make_pair(a, b);
            return;
        }
    }
    const auto aft = num(m_given, figures::trim_aft_peak_lcg);
    const auto fore = num(m_given, figures::trim_fore_peak_lcg);
    if (aft && fore) {
        m_question.transfer = std::make_pair(Space{"After Peak", *aft}, Space{"Fore Peak", *fore});
    }
}

// Trim by the stern is positive and trim by the head negative.
void Reader::read_required_trim()
{
    if (auto trim = num(m_given, figures::trim_required_trim)) {
        const Json& direction = value_of(m_given, figures::trim_required_trim_direction);
        const std::string words = direction.is_string() ? lower(direction.get<std::string>()) : "stern";
        const bool by_head = contains(words, "head") || contains(words, "bow") || contains(words, "forward");
        // With a direction in words the sign of the figure is dropped, so 0.5 and -0.5 "by the
        // head" both give -0.5. With no words the trim is by the stern.
        m_question.trim_required_m = by_head ? -std::abs(*trim) : std::abs(*trim);
    } else if (auto cm = num(m_given, figures::trim_required_trim_cm)) {
        // Centimetres become metres and the sign is kept as stated: 50 gives 0.5 m.
        m_question.trim_required_m = *cm / 100.0;
    }
}

void Reader::read_depth()
{
    // A ship's moulded depth or a tank's depth is not a depth of water.
    for (const FigureDef* row : {&figures::trim_depth_of_water, &figures::trim_depth}) {
        if (auto depth = num(m_given, *row)) {
            m_question.depth_m = depth;
            // Keeps the name the depth was stated under, since either of two figures may have
            // given it.
            m_question.depth_key = given::first_key(m_given, *row);
            return;
        }
    }
}

}  // namespace

// Capitalises the first letter of each run of letters and turns underscores into blanks:
// "no_3_tween_deck" becomes "No 3 Tween Deck". A digit also ends a run, so a letter straight after
// a number is a capital, as in "2A".
std::string space_title(const std::string& stem)
{
    std::string out;
    bool in_letters = false;
    for (char c : stem) {
        if (c == '_') {
            out.push_back(' ');
            in_letters = false;
        } else if (is_letter(c)) {
            char lowered = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
            out.push_back(in_letters ? lowered : static_cast<char>(lowered - 'a' + 'A'));
            in_letters = true;
        } else {
            out.push_back(c);
            in_letters = false;
        }
    }
    return out;
}

// The Reader lasts only for this call, so its reference to `given` does not outlast the argument.
Question read_question(const Json& given)
{
    return Reader(given).read();
}

}  // namespace stability::problems::trim
