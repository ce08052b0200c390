#pragma once
// The data folder, the table store and the five books.
//
// Each printed table is one file "<name>.csv" in the data folder. A
// TableStore lists the folder afresh on every call, parses each table once
// and keeps it for the run. A Book groups tables by file-name prefix and
// finds them by role, so a solver never names a file:
//
//   stability::book("Ship A").table("hydrostatics")   // shipA_hydrostatics
//   stability::book("oow").table("hydrostatics", "virovodazi")
//
// Table names are matched ignoring case, blanks/hyphens versus underscores,
// a final ".csv" and any folder part, so a name never reaches outside the
// data folder. Nothing here writes to the folder.

#include "stability/tables/table.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace stability {

/// DATA_DIR, the data folder: the folder `data` beside the running program
/// when there is one (the shipped build), else the source tree's `data`.
/// Fixed on first use.
const std::filesystem::path& data_dir();

/// Fixes the data folder before anything has used it. Setting the same
/// folder again is harmless; another one once it is in use throws
/// std::logic_error.
void set_data_dir(const std::filesystem::path& folder);

class TableStore;
struct ShipDimensions;

/// One book of tables sharing a file-name prefix.
class Book {
public:
    Book(std::string key, std::string title, std::vector<std::string> prefixes,
         std::vector<std::string> aliases = {}, bool teaching_only = false, std::string description = {},
         const TableStore* store = nullptr);

    std::string key;
    std::string title;
    std::vector<std::string> prefixes;
    /// Lower-case texts that also name the book.
    std::vector<std::string> aliases;
    bool teaching_only = false;
    std::string description;

    /// The store it belongs to, or null.
    const TableStore* store() const { return m_store; }
    /// Its prefixes without the trailing underscore.
    std::vector<std::string> vessels() const;
    /// The store's available tables that begin with one of its prefixes, in
    /// the store's order; none without a store.
    std::vector<std::string> tables() const;
    /// Role to table name: the name without its prefix for a one-prefix book,
    /// the full name for a book of several sheets.
    OrderedMap<std::string> roles() const;
    /// The table that plays `role` ("hydrostatics", "kn_values", or a full
    /// table name), among the prefixes beginning with `vessel` when one is
    /// given. TableNotFoundError when none does; TableError when several do.
    std::shared_ptr<const Table> table(std::string_view role, std::string_view vessel = {}) const;
    std::shared_ptr<const Table> hydrostatics(std::string_view vessel = {}) const;
    std::shared_ptr<const Table> kn_values(std::string_view vessel = {}) const;

private:
    friend class TableStore;
    const TableStore* m_store = nullptr;
};

/// A ".csv" file of the data folder: its table name (without the
/// extension), the file as written and the name's normal form.
struct Listed {
    std::string name;
    std::string file;
    std::string normal;
    bool operator<(const Listed& other) const { return name < other.name; }
};

/// Open for the length of one solve: every store lists its folder once in
/// it, however many tables the solve looks up. A store lists the folder
/// afresh outside one and at each new solve, so a table added or removed
/// during the run is seen at the next solve. Solves nested in a solve share
/// its listing.
class SolveListing {
public:
    SolveListing();
    ~SolveListing();
    SolveListing(const SolveListing&) = delete;
    SolveListing& operator=(const SolveListing&) = delete;
};

/// Finds the table files in one folder, parses each once and keeps it.
/// Not copyable: its books point back at it.
class TableStore {
public:
    /// Makes the five books; does not look at the folder.
    explicit TableStore(std::filesystem::path folder = data_dir());
    TableStore(const TableStore&) = delete;
    TableStore& operator=(const TableStore&) = delete;

    /// The folder, normalised.
    const std::filesystem::path& folder() const { return m_folder; }
    /// Names of the ".csv" files (any case) without the extension, sorted by
    /// character code; listed afresh on every call outside a SolveListing,
    /// once per solve inside one. TableNotFoundError
    /// "data directory not found: {folder}" when the folder is missing.
    std::vector<std::string> available() const;
    /// The parsed table the name finds; parsed on first load, the same table
    /// on every later one. TableNotFoundError when no file matches.
    std::shared_ptr<const Table> load(std::string_view name) const;
    std::shared_ptr<const Table> operator[](std::string_view name) const { return load(name); }
    /// True when the name finds a table.
    bool contains(std::string_view name) const;
    /// The names of the tables parsed so far, sorted: what the solves since
    /// the store was made (or last reloaded) have read.
    std::vector<std::string> loaded() const;
    /// Forgets every parsed table, so the next load reads the file again.
    void reload();
    /// Forgets the parsed table of that name.
    void reload(std::string_view name);
    /// The five books: "A", "B", "dududeraz", "virovodazi", "oow".
    const std::vector<Book>& books() const { return m_books; }
    /// The book whose key, title or alias the key names, ignoring case and
    /// surrounding blanks, an inner run of blanks read as one ("Ship  B").
    /// TableNotFoundError otherwise.
    const Book& book(std::string_view key) const;
    /// Loads the table and enters it (Table::interpolate).
    Lookup interpolate(std::string_view table, std::string_view argument, double value,
                       const std::vector<std::string>& columns = {},
                       std::optional<double> water_rd = std::nullopt) const;
    Lookup interpolate(std::string_view table, std::string_view argument, const Json& value,
                       const std::vector<std::string>& columns = {},
                       std::optional<double> water_rd = std::nullopt) const;
    /// One line for diagnostics: the folder and the number of tables.
    std::string text() const;
    /// The dimensions the principal dimensions of the table's ship print,
    /// which bound its figures; none when the folder has no such table.
    ShipDimensions book_dimensions(std::string_view table) const;

private:
    std::filesystem::path m_folder;
    std::vector<Book> m_books;
    friend class Book;
    /// The folder's listing: once per solve inside a SolveListing, else afresh.
    std::shared_ptr<const std::vector<Listed>> listing() const;

    mutable std::map<std::string, std::shared_ptr<const Table>> m_cache;  // listed name -> table
    mutable std::shared_ptr<const std::vector<Listed>> m_listing;
    /// Reads the folder; the last reading's listing when the folder gives
    /// the same files in the same order.
    std::shared_ptr<const std::vector<Listed>> read_listing() const;
    mutable std::vector<std::string> m_files;  // the ".csv" files as the folder last gave them
    mutable std::shared_ptr<const std::vector<Listed>> m_last_listing;
    mutable unsigned long m_listing_solve = 0;
};

/// True when the error says a book's table is damaged or missing from a
/// folder that holds the rest of the book: a file error, no data folder at
/// all, or a table error that is neither "not found", "outside the printed range", a missing
/// density nor a book of several sheets asked which vessel. A solver with a
/// fallback of its own takes it for the others only.
bool is_damaged_book_error(const std::exception& error);

// The default store, on DATA_DIR, made on first use and kept for the run.

/// The default store.
TableStore& store();
/// A new store of `folder`, not kept.
std::unique_ptr<TableStore> store(const std::filesystem::path& folder);
std::shared_ptr<const Table> load(std::string_view name);
/// TableError when the table is a book's curve (a KN table) and lacks one of
/// the columns the book prints; nothing for any other table. The readers of
/// the curve call it (Book::kn_values); a table shown as printed need not.
void check_book_curve(const Table& table);
std::vector<std::string> available();
const Book& book(std::string_view key);
const std::vector<Book>& books();
Lookup interpolate(std::string_view table, std::string_view argument, double value,
                   const std::vector<std::string>& columns = {}, std::optional<double> water_rd = std::nullopt);
Lookup interpolate(std::string_view table, std::string_view argument, const Json& value,
                   const std::vector<std::string>& columns = {}, std::optional<double> water_rd = std::nullopt);

namespace detail {
/// A table name's normal form: trimmed, a final ".csv" dropped, any folder
/// part (after "/" or "\") dropped, runs of blanks and hyphens to one "_",
/// lower-cased.
std::string normal_table_name(std::string_view name);
/// A table a book prints: its name, the book's title and the columns of it
/// that the solvers read.
struct PrintedTable {
    std::string_view name;
    std::string_view book;
    std::vector<std::string_view> columns;
    /// The columns a curve is drawn through together (a KN table's angles):
    /// a curve short of one of them would still draw, on fewer points, so
    /// the reader of the curve asks for every one (check_curve_columns).
    std::vector<std::string_view> curve_columns = {};
};
/// The printed table of that name (normal_table_name compared), or null.
const PrintedTable* printed_table(std::string_view name);
/// Throws FileError for a printed table the folder does not list: a folder
/// in its place, or no file at all.
[[noreturn]] void refuse_absent_printed_table(const PrintedTable& table, const std::filesystem::path& folder);
/// TableError for a printed table short of a column the solvers read.
void check_printed_columns(const PrintedTable& printed, const Table& table);
/// The same for the columns of the book's curve.
void check_curve_columns(const PrintedTable& printed, const Table& table);
/// Test seam: a new default store on `folder`, with nothing cached. Books
/// and tables taken from the old one must not be used after it.
void repoint_default_store(const std::filesystem::path& folder);
}  // namespace detail

}  // namespace stability
