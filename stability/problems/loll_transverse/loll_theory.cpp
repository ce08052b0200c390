/*
 * Holds the working parts of the loll and list problems: wall-sided formulas, tolerant readers of
 * the question's JSON, the choice of book, the hull model and the number formatting for working
 * lines. A Hull is built from stated figures, a box or a ship's book; metacentre() then picks one
 * route to KM, KB and BM, keeping the figure to be shown beside the exact one. gm_for_loll()
 * settles the GM that goes into the loll formula. Book readings by displacement are cached in the
 * Hull, and book faults that mean damage are passed on, while in the draught and deck-edge lookups
 * other refusals become an empty result or a fallback.
 */
#include "stability/problems/loll_transverse/loll_theory.h"

#include "stability/errors.h"
#include "stability/figures/loll.h"
#include "stability/figures/shared.h"
#include "stability/given/given.h"
#include "stability/numfmt.h"
#include "stability/tables/store.h"
#include "stability/problems/loll_transverse/loll_helpers.h"

#include <cmath>
#include <numbers>

namespace stability::problems::loll {

// Adjacent literals join into one note, so only the commas divide the three. A comma lost between
// notes would merge two of them and leave the last entry a null pointer.
const std::array<const char*, 3> LOLL_THEORY = {
    "A loll is not a list. With a negative initial GM the ship is unstable upright and rolls to the angle at which "
    "GZ becomes zero again, G still on the centreline, where tan^2(loll) = -2 GM / BM. She may flop from one side to "
    "the other, and the angle may be either side. A list is caused by an off-centre G, is always to the side of the "
    "weight, and the ship is stable at it.",
    "The cure for a loll is to LOWER G, never to shift weight across. Press up slack tanks on the LOW side first, one "
    "at a time, so that the free surface goes and G comes down; then fill empty double bottom tanks, low side first. "
    "Ballasting a full-breadth centre tank can make the loll worse before it makes it better, because the free "
    "surface arrives before the weight does.",
    "Correcting a loll as though it were a list - moving weight to the high side - adds a heeling moment the way she "
    "is already lying and can capsize her.",
};

// ---------------------------------------------------------------------------
// Angles and formulas

double sin_deg(double deg)
{
    return std::sin(deg * std::numbers::pi / 180.0);
}

double cos_deg(double deg)
{
    return std::cos(deg * std::numbers::pi / 180.0);
}

std::optional<double> loll_deg_from(std::optional<double> gm, std::optional<double> bm)
{
    // The comparisons are written negated so that a NaN is refused along with a GM of zero or more
    // and a BM of zero or less. Past this point the square root has a positive argument.
    if (!gm || !bm || !(*gm < 0.0) || !(*bm > 0.0)) {
        return std::nullopt;
    }
    return atan_deg(std::sqrt(-2.0 * *gm / *bm));
}

double gm_at_loll_from(double gm, double loll_deg)
{
    // The slope of the wall-sided GZ curve where it crosses zero at the loll, so a negative
    // upright GM gives a positive result: GM -0.12 and a loll of 12.36 degrees give 0.24 / 0.9768
    // = 0.246 m.
    return -2.0 * gm / cos_deg(loll_deg);
}

double gm_from_loll(double loll_deg, double bm)
{
    const double t = tan_deg(loll_deg);
    // The inverse of loll_deg_from(). Squaring the tangent drops the side, so a loll to port or
    // starboard gives the same GM: 12.36 degrees with BM 5.0 gives -5.0 x 0.048 / 2 = -0.12.
    return -bm * t * t / 2.0;
}

double gz_wall_sided(double gm, double bm, double heel_deg)
{
    const double t = tan_deg(heel_deg);
    // The bracket is what vanishes at the angle of loll: with GM -0.12 and BM 5.0, tan^2 = 0.048
    // makes the second term +0.12 and GZ zero. Below that angle GZ is negative and she heels
    // further.
    return sin_deg(heel_deg) * (gm + 0.5 * bm * t * t);
}

double gz_small_angle(double gm, double heel_deg)
{
    return gm * sin_deg(heel_deg);
}

// ---------------------------------------------------------------------------
// Small readers

const Json* first_present(const Json& mapping, const given::FigureDef& figure)
{
    for (std::string_view name : figure.all_names()) {
        const Json& value = given::value_of(mapping, name);
        // A null under one name does not end the search, so a later name of the same figure can
        // still supply it. The pointer refers to the value itself, not to a copy made here, so it
        // must not be used after that value is gone.
        if (!value.is_null()) {
            return &value;
        }
    }
    return nullptr;
}

Json dict_of(const Json& mapping, const given::FigureDef& figure)
{
    for (std::string_view name : figure.all_names()) {
        const Json& value = given::value_of(mapping, name);
        // A value of another kind is passed over rather than refused, so a number under the first
        // name does not hide a mapping under the second. The caller gets its own copy, and an
        // empty object instead of null when none is found.
        if (value.is_object()) {
            return value;
        }
    }
    return Json::object();
}

Json list_of(const Json& mapping, const given::FigureDef& figure)
{
    for (std::string_view name : figure.all_names()) {
        const Json& value = given::value_of(mapping, name);
        if (value.is_array()) {
            return value;
        }
    }
    return Json::array();
}

bool flag_of(const Json& mapping, const given::FigureDef& figure)
{
    for (std::string_view name : figure.all_names()) {
        const Json& value = given::value_of(mapping, name);
        // A false does not settle the matter: the search goes on, and a true under a later name
        // wins. A numeric 1 does not count as true.
        if (value.is_boolean() && value.get<bool>()) {
            return true;
        }
        if (value.is_string()) {
            const std::string t = given::lower(given::trimmed(value.get<std::string>()));
            if (t == "yes" || t == "true" || t == "y") {
                return true;
            }
        }
    }
    return false;
}

double rd_of(const Json& value, double def)
{
    // The numeric reading is tried first; only a text that yields no number is looked up as a kind
    // of water.
    if (auto rd = given::number(value)) {
        return *rd;
    }
    if (value.is_string()) {
        if (auto water = water_from(value)) {
            return water->rd();
        }
    }
    return def;
}

std::pair<std::optional<double>, std::string> kb_read(const Hydrostatics& h)
{
    if (!h.kb_m) {
        return {std::nullopt, ""};
    }
    const double exact = *h.kb_m;
    std::optional<double> printed;
    // A table that will not give the printed figure is not fatal here: the exact interpolation
    // stands in for it and the text says so.
    try {
        printed = h.lookup.get("kb_m");
    } catch (const TableError&) {
        printed.reset();
    }
    if (!printed) {
        return {exact, "interpolated " + fixed(exact, 4)};
    }
    // The tolerance absorbs binary noise, so a reading that falls on a printed figure is not
    // described as interpolated.
    if (std::fabs(*printed - exact) <= 1e-9) {
        return {*printed, "read direct"};
    }
    const std::string printed_text = shortest(*printed);
    const std::size_t point = printed_text.find('.');
    // The table's decimals are counted from the shortest text of the figure: "3.25" has 4
    // characters with the point at 1, so 4 - 1 - 1 = 2. A whole number has no point and counts as
    // 0.
    const int decimals = point == std::string::npos ? 0 : static_cast<int>(printed_text.size() - point - 1);
    return {*printed, "interpolated " + exact_beside(exact, 4, *printed, decimals) +
                          ", read to the table's decimals as " + printed_text};
}

std::string angle_key(double angle_deg)
{
    // Going through gx() limits the key to six significant figures, so 12.34567 and 12.34568 share
    // the key "12_3457". A minus sign is kept.
    std::string text = gx(angle_deg);
    for (char& c : text) {
        if (c == '.') {
            c = '_';
        }
    }
    return text;
}

namespace {

void flatten_into(const Json& value, std::vector<std::string>& out)
{
    if (value.is_object()) {
        for (const auto& [key, inner] : value.items()) {
            // Keys are kept as well as texts because a table or ship may be named in a key, and
            // each key comes directly before its value. Numbers, booleans and nulls add nothing.
            out.push_back(key);
            flatten_into(inner, out);
        }
    } else if (value.is_array()) {
        for (const Json& inner : value) {
            flatten_into(inner, out);
        }
    } else if (value.is_string()) {
        out.push_back(value.get<std::string>());
    }
}

bool is_alnum(char c)
{
    // Plain ASCII ranges, so an underscore counts as a break between words and lets a ship's name
    // match at the head of a table name.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

}  // namespace

std::vector<std::string> flatten_strings(const Json& value)
{
    std::vector<std::string> out;
    flatten_into(value, out);
    return out;
}

bool has_word(std::string_view text, std::string_view fragment)
{
    if (fragment.empty()) {
        return false;
    }
    // An occurrence inside a longer word does not end the search: in "shipboard shipb" the match
    // at 0 fails on the "o" after it, and the one at 10 succeeds.
    for (std::size_t at = text.find(fragment); at != std::string_view::npos; at = text.find(fragment, at + 1)) {
        const bool open_before = at == 0 || !is_alnum(text[at - 1]);
        const std::size_t end = at + fragment.size();
        const bool open_after = end >= text.size() || !is_alnum(text[end]);
        if (open_before && open_after) {
            return true;
        }
    }
    return false;
}

std::shared_ptr<const Table> book_table(const Ship& ship, std::string_view role)
{
    const Book& book = ship.book();
    std::shared_ptr<const Table> table;
    // The full name can be formed directly only when the book has a single prefix. Errors other
    // than a table not being found leave this function at once.
    if (book.prefixes.size() == 1) {
        try {
            table = ship.store().load(book.prefixes.front() + std::string(role));
        } catch (const TableNotFoundError&) {
            // the book's own search below words the refusal
        }
    }
    if (!table) {
        table = book.table(role);
    }
    // A KN table read short of an angle would give one ordinate fewer.
    check_book_curve(*table);
    return table;
}

// The clues are tried from strongest to weakest, and the first that answers decides: a named ship,
// then the length, then words in the question, then crane wording, then the default.
std::pair<std::string, std::string> infer_book(const Json& given)
{
    // The book she is named by, under any name the data layer matches.
    const NamedShip named = named_ship(given);
    if (named.kind == NamedShip::Kind::book) {
        return {named.key, named.reason()};
    }
    if (auto lbp = given::num(given, figures::lbp)) {
        // The band is open at both ends: 185.4 is 0.4 away and gives Ship B, while 185.5 is not
        // matched and falls through to the text clues.
        if (std::fabs(*lbp - SHIP_B_LBP) < 0.5) {
            return {"B", "LBP 185 m is Ship B's"};
        }
        if (std::fabs(*lbp - SHIP_A_LBP) < 0.5) {
            return {"A", "LBP 137.5 m is Ship A's"};
        }
    }
    std::string text;
    for (const std::string& piece : flatten_strings(given)) {
        // The space keeps neighbouring pieces from running into one word, and lets a key and its
        // value read together: "vessel" holding "B" becomes "vessel b" once lowered.
        if (!text.empty()) {
            text += ' ';
        }
        text += piece;
    }
    text = given::lower(text);
    // Ship B's names are tested first, so a question quoting both ships goes to B.
    for (std::string_view name : {"shipb", "vessel b", "ship b"}) {
        if (has_word(text, name)) {
            return {"B", "a Ship B table or name is quoted in the question"};
        }
    }
    for (std::string_view name : {"shipa", "vessel a", "ship a"}) {
        if (has_word(text, name)) {
            return {"A", "a Ship A table or name is quoted in the question"};
        }
    }
    if (given::contains(text, "crane") && !given::contains(text, "derrick")) {
        return {"B",
                "the question works a CRANE with its outreach from the crane, which is the Vessel B course's wording; "
                "Ship A's questions work a derrick"};
    }
    return {"A", DEFAULT_BOOK_REASON};
}

// ---------------------------------------------------------------------------
// Hull

Hull::Hull(std::string kind_, Water water_, std::optional<Box> box_, std::optional<Ship> ship_,
           std::optional<double> km, std::optional<double> kb, std::optional<double> bm, int carried_decimals_,
           bool round_first_)
    : kind(std::move(kind_)),
      box(std::move(box_)),
      ship(std::move(ship_)),
      water(water_),
      km_given_m(km),
      kb_given_m(kb),
      bm_given_m(bm),
      carried_decimals(carried_decimals_),
      round_first(round_first_)
{
    // Any two of the figures give the third, e.g. KM 8.50 and KB 3.00 give BM 5.50. One alone
    // derives nothing, and three stated figures are kept as they are even if KM is not KB + BM.
    if (!bm_given_m && km_given_m && kb_given_m) {
        bm_given_m = *km_given_m - *kb_given_m;
    }
    if (!kb_given_m && km_given_m && bm_given_m) {
        kb_given_m = *km_given_m - *bm_given_m;
    }
    if (!km_given_m && kb_given_m && bm_given_m) {
        km_given_m = *kb_given_m + *bm_given_m;
    }
}

std::optional<double> Hull::draught_at(double displacement_t) const
{
    if (kind == "box" && box) {
        // For example 12300 t in a box 100 x 20 m at density 1.025 gives 12300 / 2050 = 6.000 m.
        return checked_div(displacement_t, box->length_m * box->breadth_m * water.rd(), "the box's draught");
    }
    if (ship) {
        try {
            return reading_at(displacement_t).tmd_m;
        } catch (const TableError& error) {
            // A damaged book must reach the caller; any other table refusal only means that no
            // draught can be given for this displacement.
            if (is_damaged_book_error(error)) {
                throw;
            }
            return std::nullopt;
        }
    }
    return std::nullopt;
}

Metacentre Hull::stated(std::optional<double> displacement_t, std::optional<double> draught_m, std::string how) const
{
    Metacentre m;
    // Stated figures have no interpolation behind them, so the shown and exact fields are set
    // alike.
    m.km_m = m.km_exact_m = km_given_m;
    m.kb_m = m.kb_exact_m = kb_given_m;
    m.bm_m = m.bm_exact_m = bm_given_m;
    m.draught_m = draught_m;
    m.displacement_t = displacement_t;
    m.how = std::move(how);
    return m;
}

Metacentre Hull::box_metacentre(std::optional<double> displacement_t, std::optional<double> draught_m) const
{
    Metacentre m;
    std::optional<double> d = draught_m;
    // A stated draught takes precedence, and the displacement is used only to find a missing one.
    if (!d && displacement_t) {
        d = draught_at(*displacement_t);
    }
    // BM divides by the draught, so zero, negative and NaN draughts are stopped here.
    if (!d || !(*d > 0.0)) {
        throw ValueError("The box's draught works out at " + fmx(d, 3) +
                         " m; she must float at a draught above zero for KB and BM to be formed.");
    }
    const double kb = *d / 2.0;
    // The waterplane inertia L B^3 / 12 over the volume L B d, in which the length cancels: B 20 m
    // and d 6 m give 400 / 72 = 5.556 m.
    const double bm = box->breadth_m * box->breadth_m / (12.0 * *d);
    const double km = kb + bm;
    m.kb_m = m.kb_exact_m = kb;
    m.bm_m = m.bm_exact_m = bm;
    m.km_m = m.km_exact_m = km;
    m.draught_m = d;
    // Beside a stated draught the displacement played no part in these figures, so it is left
    // empty.
    m.displacement_t = draught_m ? std::nullopt : displacement_t;
    const std::string head = "box: d = W / (L B rho) = " + fixed(*d, 4) + " m;  KB = d/2 = " + fixed(kb, 4) +
                             ";  BM = B^2 / (12 d) = " + fixed(bm, 4);
    if (round_first) {
        m.kb_m = round_half_up(kb, 2);
        m.bm_m = round_half_up(bm, 2);
        // KM is summed from the rounded parts so that the shown figures add up: 3.00 + 5.56 =
        // 8.56. The exact fields keep 8.5556.
        m.km_m = round_half_up(*m.kb_m + *m.bm_m, 2);
        m.how = head + ";  each rounded to two decimals as the question directs";
    } else {
        m.how = head + ";  KM = KB + BM = " + fixed(km, 4);
    }
    return m;
}

const Hydrostatics& Hull::reading_at(double displacement_t) const
{
    // Only an exactly equal displacement reuses a reading. The returned reference points into a
    // vector that a later new entry may reallocate, so callers read it or copy it at once. Water
    // is not part of the key, so it must not change after the first reading.
    for (const auto& [entered, reading] : m_readings) {
        if (entered == displacement_t) {
            return reading;
        }
    }
    m_readings.emplace_back(displacement_t, ship->at_displacement(displacement_t, water));
    return m_readings.back().second;
}

Metacentre Hull::book_metacentre(std::optional<double> displacement_t, std::optional<double> draught_m) const
{
    // Here the displacement takes precedence over the draught, the reverse of the box. Reading the
    // draught unchecked relies on metacentre() having turned away the case with neither.
    Hydrostatics h = displacement_t ? reading_at(*displacement_t) : ship->at_draught(*draught_m, water);
    Metacentre m;
    auto [km, km_text] = km_read(h);
    auto [kb, kb_text] = kb_read(h);
    m.km_m = km;
    m.km_exact_m = h.km_m;
    m.kb_m = kb;
    m.kb_exact_m = h.kb_m;
    if (km && kb) {
        // BM is the difference of the shown KM and KB, so a reader can repeat the subtraction; the
        // exact pair is kept separately.
        m.bm_m = *km - *kb;
        m.bm_exact_m = *h.km_m - *h.kb_m;
    }
    // The question's KM replaces the book's, while draught and volume stay the book's. As the
    // constructor completes two stated figures to three, the BM difference below serves the case
    // of KM stated alone: 8.50 held over a book KB of 3.20 gives 5.30.
    if (kind == "book_held" && km_given_m) {
        m.km_m = m.km_exact_m = km_given_m;
        if (kb_given_m) {
            m.kb_m = m.kb_exact_m = kb_given_m;
        }
        if (bm_given_m) {
            m.bm_m = m.bm_exact_m = bm_given_m;
        } else if (m.kb_m) {
            m.bm_m = *m.km_m - *m.kb_m;
            m.bm_exact_m = *m.km_m - *m.kb_exact_m;
        }
    }
    m.draught_m = h.tmd_m;
    m.volume_m3 = h.volume_m3;
    m.displacement_t = h.displacement_t;
    m.how = ship->hydrostatics().name() + " entered at " + fixed(h.displacement_t, 1) + " t (draught " +
            fmx(h.tmd_m, 3) + " m): KB " + kb_text + ", for BM = KM - KB; KM " + km_text;
    // Moved last, because the lines above still read from it.
    m.hydrostatics = std::move(h);
    return m;
}

Metacentre Hull::metacentre(std::optional<double> displacement_t, std::optional<double> draught_m) const
{
    // This comes before the tests of kind, so even a box or book hull falls back on its stated
    // figures when there is nothing to enter with.
    if (!displacement_t && !draught_m) {
        return stated(std::nullopt, std::nullopt, "no displacement stated; the question's own figures");
    }
    if (kind == "box" && box) {
        return box_metacentre(displacement_t, draught_m);
    }
    if (kind == "given" || !ship) {
        return stated(displacement_t, draught_m, "KM, KB and BM as the question states them");
    }
    return book_metacentre(displacement_t, draught_m);
}

std::optional<double> Hull::deck_edge_deg(std::optional<double> draught_m, std::optional<double> displacement_t) const
{
    if (kind == "box") {
        if (!box || !box->depth_m || !draught_m || !(box->breadth_m > 0.0)) {
            return std::nullopt;
        }
        // Freeboard over half-breadth: depth 8 m, draught 6 m and breadth 20 m give atan(2 / 10) =
        // 11.31 degrees. A draught above the depth gives a negative angle.
        return atan_deg((*box->depth_m - *draught_m) / (box->breadth_m / 2.0));
    }
    if (!ship) {
        return std::nullopt;
    }
    // The angle her book prints at her displacement (its underwater volume,
    // so off salt water at the salt-water equivalent; Ship A's book prints
    // it, so a folder without the table is a damaged book), else her
    // freeboard over her half-breadth.
    if (displacement_t && ship->key() == "A") {
        try {
            const auto table = ship->book().table("angle_of_heel_data");
            if (table->has_column("angle_deck_edge_immersion_deg")) {
                const double entry = *displacement_t / water.rd() * SALT_WATER_RD;
                return table->interpolate("displacement_t", entry).get("angle_deck_edge_immersion_deg", true);
            }
        } catch (const TableError& error) {
            // A refusal that is not damage falls through to the freeboard calculation below, as
            // does a table without the column.
            if (is_damaged_book_error(error)) {
                throw;
            }
        }
    }
    const std::optional<double> depth = ship->particular("depth_moulded");
    const std::optional<double> breadth = ship->breadth_m();
    std::optional<double> d = draught_m;
    if (!d && displacement_t) {
        d = draught_at(*displacement_t);
    }
    if (!depth || !breadth || !d || !(*breadth > 0.0)) {
        return std::nullopt;
    }
    return atan_deg((*depth - *d) / (*breadth / 2.0));
}

std::pair<double, std::string> Hull::gm_for_loll(double gm) const
{
    if (!round_first) {
        return {gm, "carried in full"};
    }
    const double rounded = round_half_up(gm, carried_decimals);
    // When rounding changes nothing the GM is reported as carried in full, so the working shows no
    // empty step. Otherwise -0.1234 at 3 decimals goes on as -0.123.
    if (std::fabs(rounded - gm) < 1e-12) {
        return {gm, "carried in full"};
    }
    return {rounded, "rounded to " + std::to_string(carried_decimals) + " decimals, " + fx(gm, 4) + " -> " +
                         fx(rounded, carried_decimals) + ", before the square root"};
}

void Hull::refuse_below_lightship(double displacement_t, std::string_view what) const
{
    if (ship) {
        ship->refuse_below_lightship(displacement_t, what);
    }
}

// ---------------------------------------------------------------------------
// Figures

namespace {

/// True when the text is a minus sign followed only by zeros and a point.
bool is_negative_zero_text(const std::string& text)
{
    if (text.size() < 2 || text[0] != '-') {
        return false;
    }
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (text[i] != '0' && text[i] != '.') {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string fx(double x, int decimals)
{
    // The printed text is tested, not the number, because rounding can create the zero: -0.004 at
    // two decimals prints "-0.00" and becomes "0.00".
    std::string text = fixed(x, decimals);
    return is_negative_zero_text(text) ? text.substr(1) : text;
}

std::string sfx(double x, int decimals)
{
    std::string text = fx(x, decimals);
    // fx() has already removed the sign of a zero, so a leading minus marks a figure that shows as
    // negative; -0.004 at two decimals becomes "+0.00".
    return text.empty() || text[0] == '-' ? text : "+" + text;
}

std::string gx(double x)
{
    // A tiny negative keeps its sign here, since "-1e-05" contains a digit other than zero.
    std::string text = general(x);
    return is_negative_zero_text(text) ? text.substr(1) : text;
}

std::string fmx(std::optional<double> x, int decimals)
{
    return x ? fx(*x, decimals) : "-";
}

}  // namespace stability::problems::loll
