// The book of tables: its readings of the hydrostatic table, its particulars
// and tanks.

#include "stability/ship/books.h"

#include "stability/ship/condition.h"

#include "stability/errors.h"
#include "stability/figures/loll.h"
#include "stability/figures/shared.h"
#include "stability/given/given.h"
#include "stability/given/screens.h"
#include "stability/numfmt.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <numbers>

namespace stability {
namespace {

// How far the question's LBP may lie from the book's before the difference is noted; it absorbs
// rounding in the stored numbers.
constexpr double LBP_TOLERANCE_M = 0.000001;

/// The columns read besides the entry, displacement and MCTC columns, in the
/// order they are requested.
constexpr std::array<std::string_view, 9> FURTHER_COLUMNS = {
    "lcb_foap_m",        "lcf_foap_m",        "km_m",
    "kb_m",              "tpc_sw_t_per_cm",   "displacement_sw_t",
    "displacement_fw_t", "lcb_aft_of_midships_m", "lcf_aft_of_midships_m",
};

// A cell that holds neither a number nor text becomes null.
Json cell_json(const Cell& cell)
{
    if (const double* number = std::get_if<double>(&cell)) {
        return *number;
    }
    if (const std::string* text = std::get_if<std::string>(&cell)) {
        return *text;
    }
    return nullptr;
}

// Gives numbers as text too, so that Ship::tank can match a tank column holding numbers against a
// written name; a blank cell gives empty text.
std::string cell_text(const Cell& cell)
{
    if (const double* number = std::get_if<double>(&cell)) {
        return shortest(*number);
    }
    if (const std::string* text = std::get_if<std::string>(&cell)) {
        return *text;
    }
    return {};
}

// An absent figure becomes null, so its key still appears in the record.
Json opt_json(std::optional<double> value)
{
    return value ? Json(*value) : Json(nullptr);
}

/// The lookup's exact value of a column, or nothing where it cannot resolve it.
std::optional<double> exact(const Lookup& lookup, std::string_view name)
{
    if (!lookup.contains(name)) {
        return std::nullopt;
    }
    return lookup.get(name, true);
}

// An absent value stays absent rather than becoming zero.
std::optional<double> times(std::optional<double> value, double factor)
{
    return value ? std::optional<double>(*value * factor) : std::nullopt;
}

// Tells whether the table has the column at all; its cell at a given entry may still be blank.
bool prints(const Table& table, std::string_view column)
{
    return table.column_index(column) != Table::npos;
}

// Goes by the table's numeric columns and not by the row's own cells, so the lower and upper rows
// of a reading carry the same keys, with null where a row has no cell.
Json restricted_row(const Row& row, const Table& table)
{
    Json out = Json::object();
    for (const std::string& column : table.numeric_columns()) {
        const Cell* cell = row.find(column);
        out[column] = cell ? cell_json(*cell) : Json(nullptr);
    }
    return out;
}

Json line_record(const std::string& label, const std::string& expression, const std::string& result)
{
    return Json{{"label", label}, {"expression", expression}, {"result", result}};
}

/// From the after perpendicular: the figure itself, else LBP/2 minus the
/// figure aft of midships (when the LBP is known and not zero).
std::optional<double> from_ap(const Lookup& lookup, std::string_view foap, std::string_view aft_of_midships,
                              std::optional<double> lbp)
{
    // A column that is present but has no exact value here also falls through to the midships
    // figure.
    if (auto value = exact(lookup, foap)) {
        return value;
    }
    if (!lookup.contains(aft_of_midships) || !lbp || *lbp == 0.0) {
        return std::nullopt;
    }
    auto aft = lookup.get(aft_of_midships, true);
    // With an LBP of 100 m, a centre 2 m aft of midships lies 100 / 2 - 2 = 48 m from the after
    // perpendicular; one 2 m forward, written -2, lies at 52 m.
    return aft ? std::optional<double>(*lbp / 2.0 - *aft) : std::nullopt;
}

/// The book's table for a role. A one-prefix book's table is loaded by its
/// full name, which lists the folder once; the book itself answers when that
/// finds nothing, so a missing table is reported in the book's words.
std::shared_ptr<const Table> book_table(const TableStore& store, const Book& book, std::string_view role)
{
    if (book.prefixes.size() == 1) {
        // Only a table that is not found leads to the book's own lookup below; another error from
        // loading passes straight to the caller.
        try {
            return store.load(book.prefixes.front() + std::string(role));
        } catch (const TableNotFoundError&) {
        }
    }
    return book.table(role);
}

}  // namespace

// ---------------------------------------------------------------------------
// Hydrostatics

Json Hydrostatics::read_record(const std::string& purpose) const
{
    Json record = Json::object();
    record["purpose"] = purpose;
    record["table"] = lookup.table;
    record["water"] = water.label();
    record["entered_on"] = entered_on;
    record["entry_value"] = entry_value;
    record["on_printed_row"] = lookup.on_printed_row;
    record["fraction"] = lookup.fraction;
    // The source table supplies the list of numeric columns, so without it the rows are written as
    // empty objects, and both keys are still there.
    if (lookup.source) {
        record["lower_row"] = restricted_row(lookup.lower, *lookup.source);
        record["upper_row"] = restricted_row(lookup.upper, *lookup.source);
    } else {
        record["lower_row"] = Json::object();
        record["upper_row"] = Json::object();
    }
    record["conversion"] = conversion;
    // The figures as reading() converted them for this water, unlike the two rows above, which are
    // as tabulated. The table's MCTC stands beside the converted one so that the factor can be
    // followed.
    record["read"] = Json{
        {"tmd_m", opt_json(tmd_m)},
        {"displacement_t", displacement_t},
        {"volume_m3", opt_json(volume_m3)},
        {"displacement_sw_t", opt_json(displacement_sw_t)},
        {"mctc_tm_per_cm", opt_json(mctc_tm_per_cm)},
        {"mctc_table_tm_per_cm", opt_json(mctc_table_tm_per_cm)},
        {"lcb_foap_m", opt_json(lcb_foap_m)},
        {"lcf_foap_m", opt_json(lcf_foap_m)},
        {"km_m", opt_json(km_m)},
    };
    Json steps = Json::array();
    for (const Step& step : lookup.steps) {
        steps.push_back(step.text());
    }
    record["steps"] = std::move(steps);
    record["warnings"] = lookup.warnings;
    return record;
}

// ---------------------------------------------------------------------------
// Ship

namespace {

// A principal-dimensions table as item (lower case, trimmed) to figure, a
// later row of the same item winning; empty when it lacks the item or value
// column.
std::map<std::string, double> particulars_of(const Table& table)
{
    std::map<std::string, double> particulars;
    const std::size_t item = table.column_index("item");
    const std::size_t value = table.column_index("value");
    // Without both columns no row can be read, and the indexes must not be used on the rows below.
    if (item == Table::npos || value == Table::npos) {
        return particulars;
    }
    for (const auto& row : table.rows()) {
        const auto* name = std::get_if<std::string>(&row[item]);
        const auto* figure = std::get_if<double>(&row[value]);
        // A row whose item is not text or whose value is not a number is skipped, so a blank value
        // does not wipe out an earlier figure for the same item.
        if (name && figure) {
            // Keys are stored folded, so lookups must pass the item in lower case and without
            // outer spaces.
            particulars[given::lower(given::trimmed(*name))] = *figure;
        }
    }
    return particulars;
}

}  // namespace

// The steps depend on their order: the store gives the book, the book gives the hydrostatic table
// and the particulars, and the particulars give the printed LBP that the question's is compared
// with. The ship keeps pointers to the store and the book, so the store must outlive her.
Ship::Ship(std::string_view book, std::optional<double> lbp_m, const TableStore* store)
    : m_store(store ? store : &stability::store())
{
    m_book = &m_store->book(book);
    m_hydrostatics = book_table(*m_store, *m_book, "hydrostatics");
    read_particulars();
    m_lbp_book = particular("lbp");
    // A book's LBP is divided by; a damaged principal-dimensions table must
    // not turn into a division by zero or draughts of thousands of metres.
    if (m_lbp_book && !(*m_lbp_book >= 10.0 && *m_lbp_book <= 400.0)) {
        // Both ends of the range are accepted, and the test is written as a negation so that nan
        // is refused as well. It runs even when the question states an LBP, since the printed
        // figure is still kept and compared.
        throw TableError(title() + ": the principal dimensions give an LBP of " + shortest(*m_lbp_book) +
                         " m, which is not a ship's length (10 m to 400 m); the table may be damaged");
    }
    // The question's LBP wins over the book's, and m_lbp_book keeps the printed one beside it.
    // m_lbp is what reading() uses to turn figures from midships into figures from the after
    // perpendicular.
    if (lbp_m) {
        m_lbp = lbp_m;
        m_lbp_source = "question";
        if (m_lbp_book && std::fabs(*lbp_m - *m_lbp_book) > LBP_TOLERANCE_M) {
            m_notes.push_back("LBP " + fixed(*lbp_m, 2) + " m taken from the question; the book tabulates " +
                              title() + " on " + fixed(*m_lbp_book, 2) +
                              " m. The question's figure is used for the LCF apportionment.");
        }
    } else {
        // This may be absent when the book prints no LBP; figures given from midships then cannot
        // be converted and stay absent.
        m_lbp = m_lbp_book;
        m_lbp_source = "book";
    }
}

// When the table is not found the particulars stay empty, and particular() then answers nothing
// for any item.
void Ship::read_particulars()
{
    try {
        m_particulars = particulars_of(*book_table(*m_store, *m_book, "principal_dimensions"));
    } catch (const TableNotFoundError&) {
        // A book without principal dimensions simply has no particulars; one
        // that prints them in a damaged table fails in the table's words.
    }
}

// The item is matched as passed, without folding, so callers give the stored form, such as
// "depth_moulded".
std::optional<double> Ship::particular(std::string_view item) const
{
    auto found = m_particulars.find(std::string(item));
    return found == m_particulars.end() ? std::nullopt : std::optional<double>(found->second);
}

std::optional<double> Ship::deck_edge_deg(double displacement_t, std::optional<double> draught_m,
                                          const Water& water) const
{
    // The book's printed angle at her underwater volume (so off salt water
    // at the salt-water equivalent); off that table, or with none, her
    // freeboard over her half-breadth.
    try {
        const auto table = book().table("angle_of_heel_data");
        if (table->has_column("angle_deck_edge_immersion_deg") && table->has_column("displacement_t")) {
            // The table is entered at the salt-water displacement of the same volume: 1000 t in
            // water of density 1.000 is entered at 1000 / 1.000 x 1.025 = 1025 t.
            const double entry = displacement_t / water.rd() * SALT_WATER_RD;
            if (auto angle = table->interpolate("displacement_t", entry).get("angle_deck_edge_immersion_deg", true)) {
                return angle;
            }
        }
    } catch (const TableError& error) {
        // Other table errors mean that the printed angle cannot be had, and the geometry below
        // takes over. A damaged book must still stop the solve instead of being hidden by an
        // estimate.
        if (is_damaged_book_error(error)) {
            throw;
        }
    }
    const std::optional<double> depth = particular("depth_moulded");
    const std::optional<double> breadth = breadth_m();
    // The half-breadth is a divisor, so a breadth that is zero, negative or nan gives no angle.
    if (!depth || !breadth || !(*breadth > 0.0)) {
        return std::nullopt;
    }
    std::optional<double> d = draught_m;
    // With no draught stated, it is read from the hydrostatic table at this displacement and
    // water. A failed reading leaves it absent, and the method then answers nothing, unless the
    // book is damaged.
    if (!d) {
        try {
            d = at_displacement(displacement_t, water).tmd_m;
        } catch (const TableError& error) {
            if (is_damaged_book_error(error)) {
                throw;
            }
        }
    }
    if (!d) {
        return std::nullopt;
    }
    // With a depth of 10 m, a draught of 6 m and a breadth of 16 m this is atan(4 / 8), about 26.6
    // degrees. A draught equal to the depth gives 0, and a deeper one a negative angle.
    return std::atan((*depth - *d) / (*breadth / 2.0)) * 180.0 / std::numbers::pi;
}

// A book that prints no light displacement gives nothing to compare with, so no displacement is
// refused for her here.
void Ship::refuse_below_lightship(double displacement_t, std::string_view what) const
{
    if (const auto light = light_displacement_t()) {
        given::refuse_below_lightship(displacement_t, *light, what, title());
    }
}

std::optional<Json> Ship::tank(std::string_view name) const
{
    std::shared_ptr<const Table> table;
    try {
        table = book_table(*m_store, *m_book, "tank_capacities");
    } catch (const TableNotFoundError&) {
        // A book that prints no tank table; a damaged one fails the solve in
        // the table's words.
        return std::nullopt;
    }
    const std::size_t column = table->column_index("tank");
    if (column == Table::npos) {
        return std::nullopt;
    }
    // Both sides are folded the same way, so case and outer spaces do not matter, but the rest of
    // the name must match in full. The first matching row wins, whereas in the particulars the
    // last one does.
    const std::string wanted = given::lower(given::trimmed(name));
    for (const auto& row : table->rows()) {
        if (given::lower(given::trimmed(cell_text(row[column]))) != wanted) {
            continue;
        }
        Json copy = Json::object();
        // Bounded by both sizes, so a row shorter than the heading yields the cells it has, and
        // the columns beyond them are left out of the copy.
        for (std::size_t i = 0; i < table->columns().size() && i < row.size(); ++i) {
            copy[table->columns()[i]] = cell_json(row[i]);
        }
        return copy;
    }
    return std::nullopt;
}

// Picks the displacement and MCTC columns for this water and the factor for each. A tabulated
// figure times its factor is the figure in this water; at_displacement() divides by the
// displacement factor to enter the table, and reading() multiplies by it to come back.
ColumnChoice Ship::columns_for(const Water& water) const
{
    const Table& table = *m_hydrostatics;
    std::optional<std::string> sw_mctc;
    // The column that names salt water is preferred to the plain one. With neither, the MCTC
    // choice stays empty unless the fresh water column is taken below.
    for (std::string_view name : {"mctc_sw_tm_per_cm", "mctc_tm_per_cm"}) {
        if (prints(table, name)) {
            sw_mctc = std::string(name);
            break;
        }
    }
    const double rd = water.rd();
    const std::string kind = water.kind();
    if (kind == "salt") {
        return {"displacement_sw_t", 1.0, sw_mctc, 1.0, "the salt water columns read direct"};
    }
    // Both fresh water columns are needed for this choice. At a density of 1.010 both factors are
    // 1.010, so a tabulated 10000 stands for 10100 t.
    if (prints(table, "displacement_fw_t") && prints(table, "mctc_fw_tm_per_cm")) {
        std::string via = kind == "fresh" ? std::string("the fresh water columns read direct")
                                          : "the fresh water displacement column is the volume in m3; mass = V x " +
                                                fixed(rd, 3) + ", MCTC = MCTC_fw x " + fixed(rd, 3);
        return {"displacement_fw_t", rd / FRESH_WATER_RD, std::string("mctc_fw_tm_per_cm"), rd / FRESH_WATER_RD,
                via};
    }
    // Displacement and MCTC come from columns for different waters here, so their factors differ:
    // at a density of 1.010 the displacement is multiplied by 1.010 and the salt water MCTC by
    // 1.010 / 1.025, about 0.985.
    if (prints(table, "displacement_fw_t")) {
        return {"displacement_fw_t", rd / FRESH_WATER_RD, sw_mctc, rd / SALT_WATER_RD,
                "fresh water displacement column as volume; MCTC_sw x rd/1.025"};
    }
    // With no fresh water displacement column, the salt water one is scaled: at a density of 1.010
    // a tabulated 10250 t becomes 10250 x 1.010 / 1.025 = 10100 t.
    return {"displacement_sw_t", rd / SALT_WATER_RD, sw_mctc, rd / SALT_WATER_RD,
            "salt water columns scaled by " + fixed(rd, 3) + "/1.025"};
}

// Lists the columns to interpolate without repeats: the draught, the chosen displacement and MCTC,
// then those of the further columns that the table has. The draught is asked for in either way of
// entering, since reading() takes tmd_m from it.
std::vector<std::string> Ship::wanted_columns(const ColumnChoice& choice) const
{
    std::vector<std::string> wanted{"draught_m"};
    auto want = [&wanted](const std::string& name) {
        // A chosen column can also stand among the further columns, as displacement_sw_t does, and
        // must be requested once.
        if (std::find(wanted.begin(), wanted.end(), name) == wanted.end()) {
            wanted.push_back(name);
        }
    };
    want(choice.disp);
    if (choice.mctc) {
        want(*choice.mctc);
    }
    for (std::string_view name : FURTHER_COLUMNS) {
        if (m_hydrostatics->has_column(name)) {
            want(std::string(name));
        }
    }
    return wanted;
}

// The draught is entered as given in any water; the density acts only afterwards, through the
// factors applied in reading(). Hence the empty list of conversion lines.
Hydrostatics Ship::at_draught(double tmd_m, const Water& water) const
{
    const ColumnChoice choice = columns_for(water);
    Lookup lookup = m_hydrostatics->interpolate("draught_m", tmd_m, wanted_columns(choice));
    return reading(std::move(lookup), choice, water, Json::array());
}

Hydrostatics Ship::at_displacement(double displacement_t, const Water& water) const
{
    const ColumnChoice choice = columns_for(water);
    // Undoes the factor that reading() applies, so the displacement comes back as it went in. At a
    // density of 1.010, 10100 t is entered as 10100 / 1.010 = 10000 in the fresh water column, or
    // as 10250 in the salt water one.
    const double entry = displacement_t / choice.disp_factor;
    Json conversion = Json::array();
    // Only dock water gets a written conversion line. For other kinds the list stays empty, even
    // where the entry has been scaled.
    if (water.kind() == "dock") {
        const std::string rd = fixed(water.rd(), 3);
        // The displacement as the chain carries it, so the line works out.
        const Shown shown =
            shown_for([&](const Shown& p) { return p(displacement_t, 1) / choice.disp_factor; }, entry, 1);
        // The wording follows the chosen column, because the entry is a volume in the fresh water
        // column and a salt water tonnage in the other. Both lines describe the same division by
        // the displacement factor.
        if (choice.disp == "displacement_fw_t") {
            conversion.push_back(line_record(
                "Volume V = W / rho", shown.text(displacement_t, 1) + " / " + rd,
                fixed(entry, 1) + " m3, entered in the fresh water displacement column (V x 1.000)"));
        } else {
            conversion.push_back(line_record("Salt water equivalent = W / rho x 1.025",
                                             shown.text(displacement_t, 1) + " / " + rd + " x 1.025",
                                             fixed(entry, 1) + " t"));
        }
    }
    Lookup lookup = m_hydrostatics->interpolate(choice.disp, entry, wanted_columns(choice));
    return reading(std::move(lookup), choice, water, std::move(conversion));
}

// The common end of at_draught() and at_displacement(): turns the interpolated columns into
// figures for this water. The choice must be the one the lookup was made with, or the factors
// would not fit the columns.
Hydrostatics Ship::reading(Lookup lookup, const ColumnChoice& choice, const Water& water, Json conversion) const
{
    // The chosen displacement is the one figure a reading cannot do without; the others are left
    // absent where the table has no value.
    const auto disp = exact(lookup, choice.disp);
    if (!disp) {
        throw TableError(lookup.table + ": " + choice.disp + " is blank at this entry");
    }
    Hydrostatics h;
    h.water = water;
    h.displacement_t = *disp * choice.disp_factor;
    h.displacement_sw_t = exact(lookup, "displacement_sw_t");
    // The volume is taken from the fresh water column when it has a value here, else from the salt
    // water one: 10250 / 1.025 = 10000 m3. It does not depend on the density of the ship's water.
    if (auto fw = exact(lookup, "displacement_fw_t")) {
        h.volume_m3 = *fw / FRESH_WATER_RD;
    } else if (h.displacement_sw_t) {
        h.volume_m3 = *h.displacement_sw_t / SALT_WATER_RD;
    }
    if (choice.mctc) {
        h.mctc_table_tm_per_cm = exact(lookup, *choice.mctc);
    }
    // The tabulated MCTC is kept beside the converted one, and the column and factor with them, so
    // that the working can be shown.
    h.mctc_tm_per_cm = times(h.mctc_table_tm_per_cm, choice.mctc_factor);
    h.mctc_column = choice.mctc;
    h.mctc_factor = choice.mctc_factor;
    // The LBP used for converting from midships is the question's where one was stated, so a
    // different LBP moves these figures whenever the table gives them from midships.
    h.lcb_foap_m = from_ap(lookup, "lcb_foap_m", "lcb_aft_of_midships_m", m_lbp);
    h.lcf_foap_m = from_ap(lookup, "lcf_foap_m", "lcf_aft_of_midships_m", m_lbp);
    h.km_m = exact(lookup, "km_m");
    h.kb_m = exact(lookup, "kb_m");
    // The TPC column is for salt water whichever displacement column was chosen, so it has its own
    // scaling: 20 t per cm at a density of 1.010 becomes about 19.71.
    h.tpc_t_per_cm = times(exact(lookup, "tpc_sw_t_per_cm"), water.rd() / SALT_WATER_RD);
    h.tmd_m = exact(lookup, "draught_m");
    h.displacement_column = choice.disp;
    h.displacement_factor = choice.disp_factor;
    h.entered_on = lookup.entry_column;
    h.entry_value = lookup.entry_value;
    h.conversion = std::move(conversion);
    // Moved last, because the readings above and the entry column and value are all taken from the
    // lookup.
    h.lookup = std::move(lookup);
    return h;
}

std::string Ship::text() const
{
    return "Ship " + key() + ": LBP " + fmt(m_lbp, 2, "m") + " (" + m_lbp_source + "), table " +
           m_hydrostatics->name();
}

namespace {

// A book's particulars as the screens read them; nothing of the book of
// several ships, whose vessels differ.
given::ShipExtent extent_of(const Book& book)
{
    // An empty extent leaves the screens nothing to compare with.
    if (book.key == "oow") {
        return {};
    }
    // Throws when the table cannot be had; both callers catch that and give an empty extent,
    // unless the book is damaged.
    const auto particulars = particulars_of(*book.table("principal_dimensions"));
    const auto item = [&](const char* wanted) {
        const auto found = particulars.find(wanted);
        return found == particulars.end() ? std::nullopt : std::optional<double>(found->second);
    };
    return {book.title, item("lbp"), item("breadth_moulded"), item("depth_moulded"), item("light_displacement")};
}

}  // namespace

given::ShipExtent book_extent(const Json& given)
{
    // The first name of the ship that holds a text names her book.
    const std::vector<std::string> named = given::texts(given, figures::ship);
    // The first name settles the matter: the body returns or throws on its first pass, so a second
    // name is not tried when the first is no book.
    for (const std::string& key : named) {
        try {
            return extent_of(store().book(key));
        } catch (const std::exception& error) {
            // No such book: nothing to screen against. A damaged one fails
            // the solve here, whether or not the solver reads it again.
            if (is_damaged_book_error(error)) {
                throw;
            }
            return {};
        }
    }
    return {};
}

namespace {

// The number `given` states under a name of `row`, looked up without being
// recorded as read: judging the question's hull is no reading of it.
std::optional<double> held_number(const Json& given, const given::FigureDef& row)
{
    if (!given.is_object()) {
        return std::nullopt;
    }
    // Names are tried in the order the definition lists them, and one whose value does not read as
    // a number is passed over in favour of the next.
    for (std::string_view name : row.all_names()) {
        if (const auto found = given.find(std::string(name)); found != given.end()) {
            if (const auto figure = given::number(*found)) {
                return figure;
            }
        }
    }
    return std::nullopt;
}

}  // namespace

// A stated length, breadth or depth fills in the extent's book name, so a name that is not empty
// serves here as the sign that a dimension was given. A KM alone counts too.
bool states_own_hull(const Json& given)
{
    return !stated_hull_extent(given).book.empty() || held_number(given, figures::km).has_value();
}

given::ShipExtent stated_hull_extent(const Json& given)
{
    given::ShipExtent hull;
    hull.lbp_m = held_number(given, figures::lbp);
    // The box length of the loll figures stands in only when no LBP is stated.
    if (!hull.lbp_m) {
        hull.lbp_m = held_number(given, figures::loll_box_length);
    }
    hull.breadth_m = held_number(given, figures::breadth);
    hull.depth_m = held_number(given, figures::moulded_depth);
    // The label is set only when at least one dimension was found; states_own_hull() relies on it
    // staying empty otherwise.
    if (hull.lbp_m || hull.breadth_m || hull.depth_m) {
        hull.book = "the vessel";
    }
    return hull;
}

given::ShipExtent table_book_extent(std::string_view table)
{
    try {
        for (const Book& book : store().books()) {
            for (const std::string& prefix : book.prefixes) {
                // An empty prefix would match any table name and so give the wrong book; it is
                // skipped. The first book with a matching prefix answers.
                if (!prefix.empty() && table.substr(0, prefix.size()) == prefix) {
                    return extent_of(book);
                }
            }
        }
    } catch (const std::exception& error) {
        // The search reads the books as well as their dimensions, so damage found in either stops
        // the solve, while other failures give an empty extent.
        if (is_damaged_book_error(error)) {
            throw;
        }
    }
    return {};
}

std::optional<double> book_lbp(const Json& given) { return book_extent(given).lbp_m; }

std::optional<double> book_breadth(const Json& given) { return book_extent(given).breadth_m; }

}  // namespace stability

namespace stability {

// Finds a tank's capacity and the density of its contents, then asks for a note on whether the
// weight is over what she holds. What the caller states comes before what the book prints, for the
// capacity and the density separately.
TankCapacity tank_capacity(const Ship* ship, std::optional<std::string> tank, std::optional<double> stated_capacity_m3,
                           std::optional<double> rd, double weight_t, bool discharged)
{
    TankCapacity out;
    out.rd = rd;
    // With a stated capacity the book's row is not read at all, so the density must then come from
    // the caller too, or there will be no note.
    if (stated_capacity_m3) {
        out.capacity_m3 = stated_capacity_m3;
        out.source = "question";
    } else if (ship && tank) {
        if (const std::optional<Json> row = ship->tank(*tank)) {
            // A blank capacity is null in the row and is not taken, which leaves the source unset
            // as well.
            if (const Json* capacity = row->contains("capacity_m3") ? &row->at("capacity_m3") : nullptr;
                capacity && capacity->is_number()) {
                out.capacity_m3 = capacity->get<double>();
                out.source = "book";
            }
            // The liquid's name is consulted only when the caller gave no density.
            if (!out.rd && row->contains("liquid") && row->at("liquid").is_string()) {
                const std::string liquid = given::lower(row->at("liquid").get<std::string>());
                if (liquid == "water ballast" || liquid == "salt water" || liquid == "sea water") {
                    out.rd = SALT_WATER_RD;
                } else if (liquid == "fresh water") {
                    out.rd = FRESH_WATER_RD;
                } else {
                    // An oil: the book prints its density as a particular
                    // ("fuel oil" as fuel_oil_rd).
                    std::string item = liquid;
                    // Particulars use underscores where the liquid's name has spaces: "diesel oil"
                    // is looked up as "diesel_oil_rd". When the book prints no such item the
                    // density stays absent.
                    std::replace(item.begin(), item.end(), ' ', '_');
                    out.rd = ship->particular(item + "_rd");
                }
            }
        }
    }
    // The note needs both figures; whatever was found is still returned with its source.
    if (!out.capacity_m3 || !out.rd) {
        return out;
    }
    // A negative weight counts as a discharge even when the caller did not flag one.
    out.note = given::over_capacity_note(*out.capacity_m3, *out.rd, weight_t, discharged || weight_t < 0.0);
    return out;
}

std::optional<std::string> TankCapacity::sentence() const
{
    if (!note) {
        return std::nullopt;
    }
    std::string out = *note;
    // The cast to unsigned char is needed because toupper is undefined for a negative char, which
    // a byte beyond ASCII can be.
    out.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(out.front())));
    return out + ".";
}

// ---------------------------------------------------------------------------
// Which ship

namespace {

// Words that name the box hull the question's dimensions describe.
bool names_box(std::string_view written)
{
    // Hyphens and underscores count as spaces, so "Box-Shaped" becomes "box shaped" and matches.
    // The whole text must match, so "box barge 2" is not taken for a box.
    std::string folded;
    for (char c : given::lower(given::trimmed(std::string(written)))) {
        folded += (c == '-' || c == '_') ? ' ' : c;
    }
    static constexpr std::array<std::string_view, 6> BOX_WORDS = {
        "box", "box shaped", "box shaped vessel", "box barge", "box vessel", "barge"};
    return std::find(BOX_WORDS.begin(), BOX_WORDS.end(), folded) != BOX_WORDS.end();
}

// Gives the books as "key (title), key (title)" for the refusal message, so that the asker sees
// which names would be accepted.
std::string books_listed(const TableStore& store)
{
    std::string out;
    for (const Book& book : store.books()) {
        out += (out.empty() ? "" : ", ") + book.key + " (" + book.title + ")";
    }
    return out;
}

}  // namespace

// Names the field that held the ship's name, so it makes sense only after named_ship() has found
// one.
std::string NamedShip::reason() const
{
    return field + " stated in the question";
}

std::string default_book_reason() { return "no ship named; the MCA Ship A book is the default"; }

// Only words the reason: the caller must already have matched the LBP to this ship. The printed
// figure is left out when the book has none.
std::string lbp_book_reason(double stated_lbp_m, const Ship& ship)
{
    const std::optional<double> printed = ship.lbp_book_m();
    return "no ship named; her LBP " + fixed(stated_lbp_m, 2) + " m matches " + ship.title() + "'s" +
           (printed ? " (" + fixed(*printed, 2) + " m)" : std::string());
}

// Sorts the stated name into box, book or unknown. With no name stated, the result comes back as
// it was constructed, with nothing written.
NamedShip named_ship(const Json& given, const TableStore* store)
{
    const TableStore& tables = store ? *store : stability::store();
    NamedShip out;
    for (std::string_view field : figures::ship.all_names()) {
        const Json& value = given::value_of(given, field);
        // Values that are not text, and blank text, are passed over, so a later field can still
        // name the ship.
        if (!value.is_string() || given::trimmed(value.get<std::string>()).empty()) {
            continue;
        }
        // Kept just as written, untrimmed, because the messages quote it back.
        out.written = value.get<std::string>();
        out.field = std::string(field);
        break;
    }
    if (out.written.empty()) {
        return out;
    }
    // Tested before the books are searched, so a box word is never reported as an unknown ship.
    if (names_box(out.written)) {
        out.kind = NamedShip::Kind::box;
        return out;
    }
    const Book* book = nullptr;
    // Only a book that is not found makes the name unknown; other errors pass on to the caller.
    try {
        book = &tables.book(out.written);
    } catch (const TableNotFoundError&) {
        out.kind = NamedShip::Kind::unknown;
        return out;
    }
    // Called for the exception it raises when the name covers several vessels; the table itself is
    // not wanted.
    if (book->vessels().size() > 1) {
        (void)book->hydrostatics();  // the data layer's own refusal: say which vessel
    }
    out.kind = NamedShip::Kind::book;
    // The book's own key, which may differ from what the question wrote, so callers can use it to
    // open the book.
    out.key = book->key;
    return out;
}

// Throws whatever kind the name is, so callers test for an unknown ship first. The needed figure
// is worked into the sentence.
void refuse_unknown_ship(const NamedShip& named, std::string_view needed, const TableStore* store)
{
    const TableStore& tables = store ? *store : stability::store();
    throw ValueError("The question names ship '" + named.written + "', which is not one of the books (" +
                     books_listed(tables) + "), and " + std::string(needed) + " cannot be read without her book.");
}

// For a solve that can go on without the book, where refuse_unknown_ship() would stop it.
std::string unknown_ship_note(const NamedShip& named)
{
    return "The question names ship '" + named.written +
           "', which is not one of the books; only the figures the question supplies are used.";
}

// A box, a known book or no name at all passes without complaint; book_needed() is the stricter
// check, refusing a box too.
void refuse_if_unknown_ship(const Json& given, std::string_view needed, const TableStore* store)
{
    const NamedShip named = named_ship(given, store);
    if (named.kind == NamedShip::Kind::unknown) {
        refuse_unknown_ship(named, needed, store);
    }
}

// Answers with the key of the named book. An empty answer means that no ship was named, which
// leaves the choice of a default to the caller, while a box or an unknown name throws.
std::optional<std::string> book_needed(const Json& given, std::string_view needed, const TableStore* store)
{
    const NamedShip named = named_ship(given, store);
    if (named.kind == NamedShip::Kind::unknown) {
        refuse_unknown_ship(named, needed, store);
    }
    if (named.kind == NamedShip::Kind::box) {
        throw ValueError("The question names a box-shaped vessel, which has no book, and " + std::string(needed) +
                         " cannot be read without one.");
    }
    if (named.kind == NamedShip::Kind::book) {
        return named.key;
    }
    return std::nullopt;
}

// Gives the note for an unknown name only; a box, a known book or no name gives nothing.
std::optional<std::string> unknown_ship_note(const Json& given, const TableStore* store)
{
    NamedShip named;
    try {
        named = named_ship(given, store);
    } catch (const TableError&) {
        // A name of several ships ("oow") is a book's name all the same; a
        // route that reads her book refuses it there.
        return std::nullopt;
    }
    if (named.kind != NamedShip::Kind::unknown) {
        return std::nullopt;
    }
    return unknown_ship_note(named);
}

StatedKm stated_km(std::optional<double> km, std::optional<double> kb, std::optional<double> bm)
{
    StatedKm out;
    // A stated KM wins even when KB and BM are stated as well, and the two are then not compared
    // with it.
    if (km) {
        out.km_m = km;
        out.words = "KM " + fixed(*km, 3) + " m from the question";
    } else if (kb && bm) {
        // Both parts are needed: KB 3.5 m and BM 4.25 m give a KM of 7.75 m. The flag tells
        // callers that the KM was worked out and not stated.
        out.km_m = *kb + *bm;
        out.from_kb_bm = true;
        out.words = "KM = KB + BM = " + fixed(*kb, 3) + " + " + fixed(*bm, 3) + " = " + fixed(*out.km_m, 3) +
                    " m from the question";
    }
    return out;
}

// A book without a KM at this entry counts as not agreeing, so a false answer does not by itself
// mean that two figures differ.
bool book_km_agrees(double stated_km_m, std::optional<double> book_km_m)
{
    // The figures are read to three decimals at most: a difference of
    // exactly the limit is within it whatever the binary dust.
    return book_km_m && std::fabs(*book_km_m - stated_km_m) <= KM_AGREEMENT_M + 1e-9;
}

}  // namespace stability
