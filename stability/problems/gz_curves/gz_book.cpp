// What the GZ unit reads from a book: the ship a question names or implies
// (with the notes on a draught that disagrees with the book), the KN at her
// displacement, the KN again with its misprinted cells at the erratum's fit,
// and the capacity of a tank a weight goes into or out of.

#include "stability/problems/gz_curves/gz_curve.h"

#include "stability/errors.h"
#include "stability/given/rules.h"
#include "stability/numfmt.h"
#include "stability/tables/store.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace stability::problems::gz {

// ---------------------------------------------------------------------------
// The book

std::optional<Ship> book_ship(const std::optional<std::string>& key, const TableStore* store)
{
    // A question that names no ship gives no ship here, so a caller wanting a default must pass
    // its key, as find_ship does with "A".
    if (!key) {
        return std::nullopt;
    }
    // A null store means the program's shared one; a caller can pass its own to read other tables.
    const TableStore& tables = store ? *store : stability::store();
    try {
        // A book of several ships names none of them.
        if (tables.book(*key).vessels().size() > 1) {
            return std::nullopt;
        }
        return Ship(*key, std::nullopt, &tables);
    } catch (const TableNotFoundError& error) {
        // No such book (or no hydrostatic table in it). A book that is there
        // but damaged, or no data folder at all, fails the solve.
        if (is_damaged_book_error(error)) {
            // The bare throw passes on the same exception with its type intact, so only a plain
            // absence turns into an empty result below.
            throw;
        }
        return std::nullopt;
    }
}

namespace {

/// The stated draught against the book's at the stated displacement (see
/// ShipSearch::compares_draught).
void compare_draught(const Ship& ship, std::optional<double> displacement_t, std::optional<double> draught_m,
                     const Water& water, std::vector<std::string>* notes)
{
    // The comparison needs both figures and somewhere to write; with any of the three missing the
    // book is not read at all.
    if (!displacement_t || !draught_m || notes == nullptr) {
        return;
    }
    std::optional<double> book;
    try {
        book = ship.at_displacement(*displacement_t, water).tmd_m;
    } catch (const OutOfRangeError&) {
        return;  // the solver's own reading says where the book stops
    }
    // Differences up to 5 cm are let pass, and the 1e-9 keeps a difference of exactly 0.05 from
    // being caught by floating-point rounding. With 6.00 m from the book, a stated 6.05 m gives no
    // note and 6.06 m gives one.
    if (book && std::fabs(*book - *draught_m) > 0.05 + 1e-9) {
        notes->push_back("The question states a draught of " + fixed(*draught_m, 2) + " m, but " + ship.title() +
                         " floats at " + fixed(*book, 2) + " m at " + fixed(*displacement_t, 0) + " t in " +
                         water.label() + ": the stated draught and displacement do not describe one condition.");
    }
}

/// The ship the question names (figures::gz_ship_name), when the text is not blank.
std::optional<std::string> named_book(const Json& given) { return text_of_row(given, figures::gz_ship_name); }

}  // namespace

// A named ship is final: if its book cannot be had, no other is tried. With no name, the condition
// picks the ship by trial, "A" before "B", and the first book that covers it wins. An empty result
// means that no book served, so callers must test it. Notes may be null, in which case the search
// runs the same but silently.
std::optional<Ship> find_ship(const std::optional<std::string>& named, std::optional<double> displacement_t,
                              std::optional<double> draught_m, const Water& water, const ShipSearch& search,
                              std::vector<std::string>* notes, const TableStore* store)
{
    if (named) {
        // A name that is no book gives none; the unit's reader notes it
        // (unknown_ship_note).
        auto ship = book_ship(*named, store);
        if (ship && search.compares_draught) {
            compare_draught(*ship, displacement_t, draught_m, water, notes);
        }
        return ship;
    }
    // With no condition to try against the books there is nothing to choose by, so "A" is taken
    // without a range check or a note.
    if (!displacement_t && !draught_m) {
        return book_ship(std::string("A"), store);
    }
    // The order matters: a condition that lies within both books goes to "A", and "B" is reached
    // only when "A" is absent or out of range.
    for (const char* key : {"A", "B"}) {
        auto ship = book_ship(std::string(key), store);
        if (!ship) {
            continue;
        }
        // The reading itself is thrown away; the call is made only to see whether it raises
        // OutOfRangeError. Displacement decides when both figures are known, and the draught is
        // then left to compare_draught.
        try {
            if (displacement_t) {
                (void)ship->at_displacement(*displacement_t, water);
            } else {
                (void)ship->at_draught(*draught_m, water);
            }
        } catch (const OutOfRangeError&) {
            continue;  // her condition lies outside this book; any other fault of the table fails the solve
        }
        // The string_view makes this a comparison of characters; comparing the bare pointers would
        // test addresses instead.
        if (std::string_view(key) == "B" && notes) {
            notes->push_back(search.ship_b_note);
        }
        if (search.compares_draught) {
            compare_draught(*ship, displacement_t, draught_m, water, notes);
        }
        return ship;
    }
    return std::nullopt;
}

std::optional<Ship> infer_ship(const Json& given, std::optional<double> displacement_t, std::optional<double> draught_m,
                               const Water& water, std::vector<std::string>& notes, const TableStore* store)
{
    return find_ship(named_book(given), displacement_t, draught_m, water, GZ_SHIP_SEARCH, &notes, store);
}

// ---------------------------------------------------------------------------
// KN

KNSet kn_from_book(const Ship& ship, std::optional<double> displacement_t, std::optional<double> draught_m,
                   const Water& water)
{
    const auto table = ship.book().kn_values();
    std::vector<std::pair<double, std::string>> columns;
    for (const auto& [column, angle] : table->column_key_values("kn_")) {
        columns.emplace_back(angle, column);
    }
    // The names handed to the lookup, and the angles, exact and printed lists, all follow this
    // order. kn_on_fit pairs them by index, so sorting any one of them separately would put a KN
    // against the wrong angle.
    std::stable_sort(columns.begin(), columns.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const std::string argument = table->argument().value_or("");

    KNSet kn;
    double entry = 0.0;
    const bool on_displacement = argument == "displacement_t";
    // Only a table entered on displacement needs converting, since a draught already fixes the
    // underwater volume.
    const bool converted = on_displacement && water.kind() != "salt";
    if (on_displacement) {
        if (!displacement_t) {
            throw TableError(table->name() + " is entered on displacement and none is known");
        }
        // Dividing by the water's density gives the volume, and multiplying by the salt water
        // density gives the weight that volume would have at sea. In water of RD 1.000, 10000 t
        // enters the table as 10000 / 1.000 x 1.025 = 10250 t.
        entry = converted ? *displacement_t / water.rd() * SALT_WATER_RD : *displacement_t;
    } else {
        if (!draught_m) {
            throw TableError(table->name() + " is entered on draught and none is known");
        }
        entry = *draught_m;
    }
    std::vector<std::string> names;
    for (const auto& c : columns) {
        names.push_back(c.second);
    }
    // One lookup serves every angle, so all the KN values share the same bracketing rows and the
    // same fraction.
    Lookup lookup = table->interpolate(argument, entry, names);
    // The column with the most decimals sets the rounding for the whole set, so the printed values
    // line up.
    kn.decimals = 0;
    for (const auto& name : names) {
        kn.decimals = std::max(kn.decimals, table->decimals_of(name));
    }
    for (const auto& [angle, name] : columns) {
        const std::optional<double> exact = lookup.get(name, true);
        kn.angles.push_back(angle);
        kn.exact.push_back(exact);
        kn.printed.push_back(round_half_up(exact, kn.decimals));
    }
    kn.source = table->name() + " entered on " + argument + " = " + general(entry) +
                (lookup.on_printed_row ? std::string(" (a printed row)")
                                       : " (f = " + fixed(lookup.fraction, 4) + " between the bracketing rows)");
    kn.warnings = lookup.warnings;
    kn.entered_on = lookup.entry_column;
    kn.entry_value = lookup.entry_value;
    if (converted) {
        kn.notes.push_back("KN is a function of the underwater volume, so the table is entered on the salt water "
                           "equivalent displacement W / " +
                           fixed(water.rd(), 3) + " x 1.025 = " + fixed(entry, 1) + " t.");
    }
    // The lookup is moved last because the source, warnings and entry above are still read from
    // it. kn_on_fit needs it kept here to find the rows again.
    kn.lookup = std::move(lookup);
    return kn;
}

// Repeats the interpolation with each misprinted cell replaced by its erratum's fitting value,
// leaving the set passed in untouched. Empty means no KN was recalculated, either for want of a
// lookup or because no misprint could be replaced.
std::optional<KNSet> kn_on_fit(const KNSet& kn, std::vector<std::string>* misprints)
{
    if (!kn.lookup || !kn.lookup->source) {
        return std::nullopt;
    }
    const Lookup& lookup = *kn.lookup;
    const Table& table = *lookup.source;
    KNSet fit = kn;
    bool changed = false;
    for (std::size_t i = 0; i < kn.size() && i < lookup.columns.size(); ++i) {
        const std::string& column = lookup.columns[i];
        bool misprinted = false;
        // Gives the cell of one row, preferring the first erratum with a numeric fit to the
        // printed figure. It also raises the misprinted flag and adds the line for the caller's
        // list, so each call for a misprinted cell adds one line.
        auto value_in = [&](const Row& row) -> std::optional<double> {
            for (const Erratum& erratum : table.errata_touching(row, std::vector<std::string>{column})) {
                if (!erratum.fits.is_number()) {
                    continue;
                }
                misprinted = true;
                if (misprints) {
                    std::string at;
                    for (const auto& [name, value] : erratum.row) {
                        at += (at.empty() ? "" : ", ") + name + " " +
                              (value.is_number() ? shortest(value.get<double>()) : given::text_of(value));
                    }
                    const int d = table.decimals_of(column);
                    misprints->push_back(column + " at " + at + ": " + fixed(erratum.printed.get<double>(), d) +
                                         " printed, " + fixed(erratum.fits.get<double>(), d) + " fits");
                }
                return erratum.fits.get<double>();
            }
            const Cell* cell = row.find(column);
            return cell ? cell_number(*cell) : std::nullopt;
        };
        const std::optional<double> low = value_in(lookup.lower);
        // On a printed row the lower value stands for both ends, which makes the fraction harmless
        // and keeps the misprint from being listed twice.
        const std::optional<double> high = lookup.on_printed_row ? low : value_in(lookup.upper);
        if (!misprinted || !low || !high) {
            continue;
        }
        // Same linear reading as the table's own: 6.10 and 6.30 m at a fraction of 0.25 give 6.10
        // + 0.25 x 0.20 = 6.15 m.
        const double exact = *low + lookup.fraction * (*high - *low);
        fit.exact[i] = exact;
        fit.printed[i] = round_half_up(exact, kn.decimals);
        changed = true;
    }
    if (!changed) {
        return std::nullopt;
    }
    fit.source = kn.source + ", the misprinted cells taken at the erratum's fit";
    return fit;
}

// ---------------------------------------------------------------------------
// A tank's capacity

std::optional<TankLoad> tank_load_of(const Json& entry, double w_t, bool drawn)
{
    TankLoad load;
    load.tank = text_of_row(entry, figures::gz_item_tank);
    load.capacity_m3 = num(entry, figures::gz_item_capacity);
    // Without a tank name or a stated capacity there is nothing to hold the weight against, so the
    // entry gives no load.
    if (!load.tank && !load.capacity_m3) {
        return std::nullopt;
    }
    load.name = load.tank.value_or(text_of_row(entry, figures::gz_item_name).value_or("the tank"));
    load.rd = num(entry, figures::gz_item_liquid_rd);
    load.w_t = w_t;
    // A negative weight counts as drawn even when the caller's flag is false; w_t itself keeps its
    // sign.
    load.drawn = drawn || w_t < 0.0;
    return load;
}

void refuse_tanks_over_capacity(const std::vector<TankLoad>& loads, const Ship* ship)
{
    for (const TankLoad& load : loads) {
        // The ship is passed only when the entry names a tank; otherwise the capacity stated in
        // the question has to serve.
        const TankCapacity held = tank_capacity(load.tank ? ship : nullptr, load.tank, load.capacity_m3, load.rd,
                                                load.w_t, load.drawn);
        if (held.note) {
            given::refuse_tank_over_capacity(load.name, *held.capacity_m3, *held.rd, load.w_t, load.drawn);
        }
    }
}

}  // namespace stability::problems::gz
