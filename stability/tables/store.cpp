/*
 * Turns a table or book name into a parsed, checked table. A name is brought to a normal form,
 * matched against a listing of the folder's ".csv" files, and the table found is parsed, checked
 * against its printed columns and its schema, then cached under its listed name. A Book holds only
 * prefixes and a pointer to its store, and resolves a role to a listed name before calling the
 * store's load. Listings are shared within a solve through thread-local counters that SolveListing
 * moves. The free functions at the end forward to one default store, made on first use from the
 * data folder, so set_data_dir has to come before them.
 */
#include "stability/tables/store.h"

#include "stability/errors.h"
#include "stability/tables/schema.h"
#include "stability/tables/table_text.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#endif

namespace stability {

using detail::join;
using detail::lower;
using detail::trim;

// ---------------------------------------------------------------------------
// The data folder

namespace {

// Gives an empty path on failure, which find_data_dir takes as having no folder beside the program
// to try.
std::filesystem::path executable_path()
{
#ifdef _WIN32
    // A path that does not fit is cut and the call returns the buffer's full size, so only a
    // result below that size proves the path whole. The buffer doubles until then: 260 characters,
    // then 520, then 1040.
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) {
            return {};
        }
        if (n < buffer.size()) {
            // Drops the unused tail of the buffer, which would otherwise leave null characters
            // inside the path.
            buffer.resize(n);
            return std::filesystem::path(buffer);
        }
        buffer.resize(buffer.size() * 2);
    }
#else
    std::error_code ec;
    // This link exists on Linux; on a system without it the read fails through the error code, not
    // an exception, and the empty path sends the caller to its fallback.
    auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path{} : path;
#endif
}

// The folder beside the program wins when it exists. The fallback is returned without a look at
// whether it exists; a missing one comes to light when a store first lists it.
std::filesystem::path find_data_dir()
{
    const auto exe = executable_path();
    if (!exe.empty()) {
        std::error_code ec;
        auto beside = exe.parent_path() / "data";
        // The error code keeps an unreadable path from throwing: it counts as no folder and the
        // fallback is taken.
        if (std::filesystem::is_directory(beside, ec)) {
            return beside.lexically_normal();
        }
    }
#ifdef STABILITY_SOURCE_DATA_DIR
    return std::filesystem::path(STABILITY_SOURCE_DATA_DIR).lexically_normal();
#else
    return (std::filesystem::current_path() / "data").lexically_normal();
#endif
}

// The path and its use are kept apart: a path given by set_data_dir may still be replaced by
// another until data_dir() has handed one out.
struct DataDir {
    std::optional<std::filesystem::path> path;
    bool used = false;
};

DataDir& data_dir_state()
{
    // A static inside the function is built on the first call, so the state is ready even when it
    // is asked for during the start-up of other static objects.
    static DataDir state;
    return state;
}

}  // namespace

const std::filesystem::path& data_dir()
{
    DataDir& state = data_dir_state();
    if (!state.path) {
        state.path = find_data_dir();
    }
    // From here on set_data_dir refuses a different folder, because callers may hold the returned
    // reference or a store built on it.
    state.used = true;
    return *state.path;
}

void set_data_dir(const std::filesystem::path& folder)
{
    DataDir& state = data_dir_state();
    // Both sides of the comparison are in normal form, so "x/./data" and "x/data" count as the
    // same folder. The test is on the text alone; links are not followed.
    auto normal = folder.lexically_normal();
    if (state.used && state.path && *state.path != normal) {
        throw std::logic_error("the data folder is already in use: " + state.path->string());
    }
    state.path = normal;
}

// ---------------------------------------------------------------------------
// Names

namespace {

// Folds the ASCII letters only, whatever the locale; other bytes pass unchanged.
char lower_char(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool iequals(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower_char(a[i]) != lower_char(b[i])) {
            return false;
        }
    }
    return true;
}

// The length is tested first, so a text shorter than the prefix is a plain no. An empty prefix
// matches any text.
bool istarts_with(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && iequals(text.substr(0, prefix.size()), prefix);
}

}  // namespace

// Two names mean the same table when this gives the same text for both. "data\ShipA - KN.CSV"
// loses its ending, then its folder part, and the run " - " becomes one underscore: "shipa_kn". An
// underscore already in the name is copied and ends a run, so "a_-b" becomes "a__b".
std::string detail::normal_table_name(std::string_view name)
{
    std::string_view text = trim(name);
    if (text.size() >= 4 && iequals(text.substr(text.size() - 4), ".csv")) {
        text.remove_suffix(4);
    }
    // The folder part, written with either separator, never reaches the folder.
    if (auto slash = text.find_last_of("/\\"); slash != std::string_view::npos) {
        text.remove_prefix(slash + 1);
    }
    std::string out;
    out.reserve(text.size());
    bool in_run = false;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '-') {
            if (!in_run) {
                out += '_';
            }
            in_run = true;
        } else {
            out += lower_char(c);
            in_run = false;
        }
    }
    return out;
}

namespace {

// Book::table ends its message with this text and is_damaged_book_error recognises the case by
// that ending, so nothing may be added after it in the message.
constexpr std::string_view SAY_WHICH_VESSEL = "; say which vessel";
// Must stay at the start of the message: is_damaged_book_error tells a missing folder from a
// missing table by this beginning.
constexpr std::string_view MISSING_DATA_FOLDER = "data directory not found: ";

// Only stores the pointer in each book and does not follow it, since the TableStore constructor
// calls this while the store is still being built. The last book carries the prefixes of the two
// before it, so a role in it can match two tables.
std::vector<Book> make_books(const TableStore* store)
{
    const std::string oow_text = "Hydrostatic particulars sheet used for OOW teaching; not an MCA examination book.";
    return {
        Book("A", "Ship A", {"shipA_"}, {"a", "ship a", "shipa", "vessel a", "ship_a"}, false,
             "MCA examination book: Ship A hydrostatics, KN, grain and capacity tables. Hydrostatics and KN both "
             "entered on displacement or draught; the KN table on displacement.",
             store),
        Book("B", "Ship B", {"shipB_"}, {"b", "ship b", "shipb", "vessel b", "ship_b"}, false,
             "MCA examination book: Ship B (57000 DWT bulk carrier). Hydrostatics in 0.05 m steps of draught; KN "
             "table entered on draught in 0.1 m steps.",
             store),
        Book("dududeraz", "MV Dududeraz", {"dududeraz_"}, {"mv dududeraz", "dududeraz_hydrostatics"}, true, oow_text,
             store),
        Book("virovodazi", "MV Virovodazi", {"virovodazi_"}, {"mv virovodazi", "virovodazi_hydrostatics"}, true,
             oow_text, store),
        Book("oow", "OOW Hydrostatic Particulars", {"dududeraz_", "virovodazi_"},
             {"oow hydrostatic particulars", "oow pair", "oow_hydrostatic_particulars", "dududeraz and virovodazi",
              "dududeraz + virovodazi"},
             true,
             "The MV Dududeraz and MV Virovodazi sheets together. Teaching material only; not an MCA examination "
             "book.",
             store),
    };
}

}  // namespace

// ---------------------------------------------------------------------------
// Book

Book::Book(std::string key_, std::string title_, std::vector<std::string> prefixes_,
           std::vector<std::string> aliases_, bool teaching_only_, std::string description_, const TableStore* store_)
    : key(std::move(key_)),
      title(std::move(title_)),
      prefixes(std::move(prefixes_)),
      aliases(std::move(aliases_)),
      teaching_only(teaching_only_),
      description(std::move(description_)),
      m_store(store_)
{
}

// Gives the names a caller may pass as `vessel` to Book::table: "shipA_" becomes "shipA". A prefix
// without a final underscore is given as it stands.
std::vector<std::string> Book::vessels() const
{
    std::vector<std::string> out;
    for (const auto& prefix : prefixes) {
        std::string vessel = prefix;
        if (!vessel.empty() && vessel.back() == '_') {
            vessel.pop_back();
        }
        out.push_back(std::move(vessel));
    }
    return out;
}

// Prefixes are compared with their case here, unlike the names that load looks up. The result
// keeps the listing's sorted order.
std::vector<std::string> Book::tables() const
{
    std::vector<std::string> out;
    if (!m_store) {
        return out;
    }
    // The listing itself, not a copy of its names: a solve asks for a
    // book's tables at every role it reads.
    const auto listed = m_store->listing();
    for (const Listed& item : *listed) {
        const std::string& name = item.name;
        for (const auto& prefix : prefixes) {
            if (name.compare(0, prefix.size(), prefix) == 0) {
                out.push_back(name);
                // Stops at the first matching prefix, so a name that begins with two of them is
                // still given once.
                break;
            }
        }
    }
    return out;
}

OrderedMap<std::string> Book::roles() const
{
    OrderedMap<std::string> out;
    for (const auto& name : tables()) {
        std::string role = name;
        // With one prefix the cut is unambiguous: "shipA_hydrostatics" plays "hydrostatics". With
        // several, the cut names of two sheets would collide, so the full name is the role.
        if (prefixes.size() == 1) {
            role = name.substr(prefixes.front().size());
        }
        // Files that differ only in the case of their extension share a name; the first one keeps
        // the role.
        if (!out.contains(role)) {
            out.set(role, name);
        }
    }
    return out;
}

// Tries three readings in turn: the role as a full table name, the role behind each allowed
// prefix, and last a table the book is known to print but the folder does not list under this
// book. One candidate is loaded, several are refused as ambiguous and none is reported with the
// tables on offer.
std::shared_ptr<const Table> Book::table(std::string_view role, std::string_view vessel) const
{
    if (!m_store) {
        throw TableError("Book is not attached to a TableStore");
    }
    std::string wanted = lower(role);
    if (wanted.size() >= 4 && wanted.compare(wanted.size() - 4, 4, ".csv") == 0) {
        wanted.resize(wanted.size() - 4);
    }
    // The book's tables are read off the listing itself (tables() in place):
    // a solve asks for a table at every role it reads.
    const auto listing = m_store->listing();
    // Keeps the search inside this book: a full name belonging to another ship is not matched,
    // even though the store could load it.
    auto in_book = [this](const std::string& name) {
        return std::any_of(prefixes.begin(), prefixes.end(),
                           [&name](const std::string& prefix) { return name.compare(0, prefix.size(), prefix) == 0; });
    };
    for (const Listed& item : *listing) {
        // A full name already says which sheet is meant, so `vessel` is not consulted:
        // "dududeraz_hydrostatics" works on the two-sheet book without one.
        if (iequals(item.name, wanted) && in_book(item.name)) {
            return m_store->load(item.name);
        }
    }
    std::vector<std::string> candidates;
    for (const auto& prefix : prefixes) {
        // The vessel only has to begin the prefix, in either case: "virovodazi" keeps
        // "virovodazi_" and passes over "dududeraz_". An empty vessel keeps both, so
        // "hydrostatics" then finds two candidates.
        if (!vessel.empty() && !istarts_with(prefix, vessel)) {
            continue;
        }
        const std::string candidate = prefix + wanted;
        for (const Listed& item : *listing) {
            if (iequals(item.name, candidate) && in_book(item.name)) {
                candidates.push_back(item.name);
                break;
            }
        }
    }
    if (candidates.empty()) {
        // A table the book prints that the folder lacks, beside other files
        // of the ship, is a damaged book.
        auto has_files = [&](const std::string& prefix) {
            return std::any_of(listing->begin(), listing->end(), [&](const Listed& item) {
                return in_book(item.name) && istarts_with(item.name, prefix);
            });
        };
        for (const auto& prefix : prefixes) {
            // The role was a full printed name. The load either finds the file under a spelling
            // the case-sensitive prefix test passed over, or refuses the table as absent from a
            // book that is partly there.
            if (istarts_with(wanted, prefix) && detail::printed_table(wanted) && has_files(prefix)) {
                return m_store->load(wanted);
            }
        }
        // The same for a bare role. Requiring other files of the ship keeps a ship with no files
        // at all out of this path, so it ends as "not found" and not as damage.
        for (const auto& prefix : prefixes) {
            if ((vessel.empty() || istarts_with(prefix, vessel)) && detail::printed_table(prefix + wanted) &&
                has_files(prefix)) {
                candidates.push_back(prefix + wanted);
            }
        }
    }
    if (candidates.size() == 1) {
        return m_store->load(candidates.front());
    }
    if (candidates.size() > 1) {
        throw TableError(title + ": role '" + clip_text(role) + "' exists for " + join(candidates, ", ") +
                         std::string(SAY_WHICH_VESSEL));
    }
    throw TableNotFoundError(title + " has no table for role '" + clip_text(role) + "'; it offers " +
                             detail::name_list(tables()));
}

std::shared_ptr<const Table> Book::hydrostatics(std::string_view vessel) const { return table("hydrostatics", vessel); }

// Loading checks the columns the solvers read, while a curve needs its full set of columns, so the
// check is made here on each call, also for a table that comes from the cache.
std::shared_ptr<const Table> Book::kn_values(std::string_view vessel) const
{
    auto kn = table("kn_values", vessel);
    check_book_curve(*kn);
    return kn;
}

// ---------------------------------------------------------------------------
// TableStore

TableStore::TableStore(std::filesystem::path folder)
    : m_folder(std::move(folder).lexically_normal()), m_books(make_books(this))
{
}

namespace {


bool has_csv_extension(std::string_view file)
{
    // Five characters at least, so a file named just ".csv" is left out and cutting the last four
    // always leaves a name. Setting bit 0x20 turns an ASCII capital into its small letter: 'C'
    // 0x43 becomes 'c' 0x63.
    if (file.size() <= 4) {
        return false;
    }
    const std::string_view ext = file.substr(file.size() - 4);
    return ext[0] == '.' && (ext[1] | 0x20) == 'c' && (ext[2] | 0x20) == 's' && (ext[3] | 0x20) == 'v';
}

// Calls `take` with the name of each entry of the folder that ends in ".csv"
// (any case) and is not a folder. The folder is read directly where the
// platform allows: every lookup by name lists it, and a path object per
// entry costs more than the rest of the lookup.
template <typename Take>
void for_each_csv_file(const std::filesystem::path& folder, Take take)
{
#ifdef _WIN32
    std::error_code ec;
    // With the error code given, a folder that cannot be opened yields no entries and does not
    // throw, like the early return on the other platforms.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        std::error_code file_ec;
        if (entry.is_directory(file_ec)) {
            continue;
        }
        const std::string file = entry.path().filename().string();
        if (has_csv_extension(file)) {
            take(std::string_view(file));
        }
    }
#else
    DIR* dir = opendir(folder.c_str());
    if (!dir) {
        return;
    }
    while (const dirent* entry = readdir(dir)) {
        // The view points into the directory entry, which the next readdir may overwrite, so
        // `take` has to copy a name it wants to keep.
        const std::string_view file(entry->d_name);
        if (!has_csv_extension(file)) {
            continue;
        }
        bool is_folder = entry->d_type == DT_DIR;
        // Some file systems do not report a type, and a link only says that it is one. The flag 0
        // makes fstatat follow the link, so a link to a folder is skipped. When the call fails, as
        // for a broken link, the entry counts as a file and is listed.
        if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
            struct stat info {};
            is_folder = fstatat(dirfd(dir), entry->d_name, &info, 0) == 0 && S_ISDIR(info.st_mode);
        }
        if (!is_folder) {
            take(file);
        }
    }
    closedir(dir);
#endif
}

// Without this check a missing folder would look like an empty one, because for_each_csv_file
// passes over a folder it cannot open. A plain file at that path is refused too.
void refuse_missing_folder(const std::filesystem::path& folder)
{
    if (std::error_code ec; !std::filesystem::is_directory(folder, ec)) {
        throw TableNotFoundError(std::string(MISSING_DATA_FOLDER) + folder.string());
    }
}

// The listing of ".csv" files (as the folder gives them), sorted by name.
std::vector<Listed> listed_from(const std::vector<std::string>& files)
{
    std::vector<Listed> listed;
    listed.reserve(files.size());
    for (const std::string& file : files) {
        // The cut of four characters relies on has_csv_extension having passed the file.
        listed.push_back({file.substr(0, file.size() - 4), file, detail::normal_table_name(file)});
    }
    // The order compares names only; the stable sort leaves files of equal name in the order the
    // folder gave them.
    std::stable_sort(listed.begin(), listed.end());
    return listed;
}

// The ".csv" files of the folder (any case), sorted by name.
std::vector<Listed> list_folder(const std::filesystem::path& folder)
{
    refuse_missing_folder(folder);
    std::vector<std::string> files;
    for_each_csv_file(folder, [&](std::string_view file) { files.emplace_back(file); });
    return listed_from(files);
}

std::vector<std::string> names_of(const std::vector<Listed>& listed)
{
    std::vector<std::string> names;
    names.reserve(listed.size());
    for (const auto& item : listed) {
        names.push_back(item.name);
    }
    return names;
}

// The listed table that `name` finds, or null. Two files that the name
// finds (ShipA_Hydrostatics.CSV beside shipA_hydrostatics.csv) are refused:
// whichever were read, the other would be passed over unseen.
const Listed* find_listed(const std::vector<Listed>& listed, std::string_view name)
{
    // The result points into `listed`, so the caller must keep that listing alive for as long as
    // it uses the pointer.
    const std::string wanted = detail::normal_table_name(name);
    const Listed* found = nullptr;
    bool twice = false;
    for (const auto& item : listed) {
        if (item.normal == wanted) {
            twice = found != nullptr;
            if (twice) {
                break;
            }
            found = &item;
        }
    }
    if (twice) {
        // Gathers the files in a second pass so that the message names each one, not just the two
        // that ended the search.
        std::vector<std::string> files;
        for (const auto& item : listed) {
            if (item.normal == wanted) {
                files.push_back(clip_text(item.file));
            }
        }
        throw TableError("two files are named like " + clip_text(trim(name)) + ": " + join(files, ", ") +
                         "; remove or rename all but one");
    }
    return found;
}

// A solve lists the folder once: while a SolveListing is open on the thread,
// every store keeps the listing it made for that solve. Outside one, and at
// the next solve, the folder is listed afresh, so a table added or removed
// between two solves is seen.
thread_local int open_listings = 0;
// The number of the solve open on this thread. Numbers are drawn from the shared atomic counter
// below and start at 1, so two threads do not hold the same one and a store's initial 0 matches no
// early solve.
thread_local unsigned long this_solve = 0;
std::atomic<unsigned long> solves{0};

}  // namespace

SolveListing::SolveListing()
{
    // Only the outermost solve draws a number. If it gets 7, one nested inside keeps 7 and shares
    // the listing; the next outermost solve on the thread gets a higher one and so lists afresh.
    if (open_listings++ == 0) {
        this_solve = ++solves;
    }
}

// Leaves the stores' listings where they are: at depth zero listing() ignores them, and a later
// solve has another number.
SolveListing::~SolveListing() { --open_listings; }

std::shared_ptr<const std::vector<Listed>> TableStore::listing() const
{
    // Three conditions guard the reuse: a solve is open on this thread, a listing was kept, and it
    // was kept under this very solve's number. Otherwise the folder is read again.
    if (open_listings > 0 && m_listing && m_listing_solve == this_solve) {
        return m_listing;
    }
    auto listed = read_listing();
    if (open_listings > 0) {
        m_listing = listed;
        m_listing_solve = this_solve;
    }
    return listed;
}

std::shared_ptr<const std::vector<Listed>> TableStore::read_listing() const
{
    refuse_missing_folder(m_folder);
    // The folder is read afresh every time; only when it gives the same
    // files in the same order as the last reading is that listing taken again.
    std::vector<std::string> files;
    files.reserve(m_files.size());
    for_each_csv_file(m_folder, [&](std::string_view file) { files.emplace_back(file); });
    // The comparison is with the files in folder order, before sorting, so an unchanged folder
    // costs neither the sort nor the normal names. A new order alone is enough to rebuild the
    // listing.
    if (!m_last_listing || files != m_files) {
        // The listing is built before `files` is moved away, and both members change together, so
        // m_files describes m_last_listing. Callers holding the old listing keep it through their
        // own pointer.
        m_last_listing = std::make_shared<const std::vector<Listed>>(listed_from(files));
        m_files = std::move(files);
    }
    return m_last_listing;
}

std::vector<std::string> TableStore::available() const { return names_of(*listing()); }

// The folder's listing is consulted before the cache, so a table whose file has left the listing,
// or whose name now fits two files, is refused even if it was parsed earlier.
std::shared_ptr<const Table> TableStore::load(std::string_view name) const
{
    // Holds the listing for the whole call, because `found` points into it and the nested load for
    // the ship's dimensions may replace the one the store keeps.
    const auto listing_kept = listing();
    const std::vector<Listed>& listed = *listing_kept;
    const Listed* found = find_listed(listed, name);
    const detail::PrintedTable* printed = detail::printed_table(name);
    if (!found) {
        // A book whose other files are here is damaged without this one; a
        // ship with no file here is no book of this folder.
        const std::string_view ship = printed ? printed->name.substr(0, printed->name.find('_') + 1) : "";
        if (printed && std::any_of(listed.begin(), listed.end(),
                                   [&](const Listed& item) { return istarts_with(item.name, ship); })) {
            detail::refuse_absent_printed_table(*printed, m_folder);
        }
        throw TableNotFoundError("no table named '" + clip_text(name) + "' in " + m_folder.string() +
                                 "; available: " + detail::name_list(names_of(listed)));
    }
    // The key is the listed name, not the name asked for, so different spellings of one table
    // share one parsed copy.
    if (auto it = m_cache.find(found->name); it != m_cache.end()) {
        return it->second;
    }
    auto table = Table::from_csv(m_folder / found->file, found->name);
    if (printed) {
        detail::check_printed_columns(*printed, *table);
    }
    if (table_schema(found->name)) {
        // May call load again for the ship's principal dimensions, so a fault found in that table
        // also refuses this one. The nesting ends there, since book_dimensions gives nothing for
        // the principal dimensions themselves.
        check_table_schema(*table, book_dimensions(found->name));
    }
    // Comes last so that only a table that passed its checks is kept; a refused one is parsed
    // again and refused again on the next call.
    m_cache.emplace(found->name, table);
    return table;
}

// The ship is read off the name: "shipA_hydrostatics" leads to "shipa_principal_dimensions". A
// name without an underscore has no ship part and gets no dimensions.
ShipDimensions TableStore::book_dimensions(std::string_view table) const
{
    const std::string name = detail::normal_table_name(table);
    const auto underscore = name.find('_');
    if (underscore == std::string::npos) {
        return {};
    }
    const std::string particulars = name.substr(0, underscore + 1) + "principal_dimensions";
    // The first test stops the principal dimensions from loading themselves without end. When two
    // files carry that name, contains() is still true and the load below throws, so the bounds are
    // not quietly dropped.
    if (particulars == name || !contains(particulars)) {
        return {};
    }
    return ship_dimensions(*load(particulars));
}

// A missing data folder reads as false here and does not throw, unlike in load and available.
bool TableStore::contains(std::string_view name) const
{
    try {
        return find_listed(*listing(), name) != nullptr;
    } catch (const TableNotFoundError&) {
        return false;
    } catch (const TableError&) {
        return true;  // found, twice
    }
}

// The map keeps its keys sorted. Principal dimensions that load read only for another table's
// bounds appear here as well.
std::vector<std::string> TableStore::loaded() const
{
    std::vector<std::string> names;
    for (const auto& [name, table] : m_cache) {
        names.push_back(name);
    }
    return names;
}

// Tables already handed out stay alive, unchanged, through their shared pointers; only later loads
// read the files again. A listing kept for an open solve is not dropped.
void TableStore::reload()
{
    m_cache.clear();
}

void TableStore::reload(std::string_view name)
{
    // Reads the folder directly and not through listing(), so a file added while a solve is open
    // is found here.
    const auto listed = list_folder(m_folder);
    const Listed* found = find_listed(listed, name);
    if (!found) {
        throw TableNotFoundError("no table named '" + clip_text(name) + "' in " + m_folder.string() +
                                 "; available: " + detail::name_list(names_of(listed)));
    }
    // Erasing a table that was not parsed yet does nothing.
    m_cache.erase(found->name);
}

namespace {

// A book's name as a name is matched: ends trimmed, case folded and each
// inner run of blanks one blank ("Ship  B" is "ship b").
std::string book_name_form(std::string_view name)
{
    std::string out;
    bool blank = false;
    for (char c : trim(name)) {
        if (c == ' ' || c == '\t') {
            blank = true;
            continue;
        }
        // A run of blanks is written only once a further character follows it, and as a single
        // one. Hyphens and underscores are kept, which is why "ship a" and "ship_a" are separate
        // aliases.
        if (blank) {
            out += ' ';
            blank = false;
        }
        out += c;
    }
    return lower(out);
}

}  // namespace

// The first book that matches by key, title or alias is taken, in the order make_books lists them.
// The reference points into this store and is good only as long as the store lives.
const Book& TableStore::book(std::string_view key) const
{
    const std::string wanted = book_name_form(key);
    for (const auto& candidate : m_books) {
        if (book_name_form(candidate.key) == wanted || book_name_form(candidate.title) == wanted ||
            std::any_of(candidate.aliases.begin(), candidate.aliases.end(),
                        [&](const std::string& alias) { return book_name_form(alias) == wanted; })) {
            return candidate;
        }
    }
    std::vector<std::string> listed;
    for (const auto& candidate : m_books) {
        listed.push_back(candidate.key + " (" + candidate.title + ")");
    }
    throw TableNotFoundError("no book '" + clip_text(key) + "'; the books are " + join(listed, ", "));
}

// Goes through load, so outside a SolveListing each call lists the folder again, although the
// table is parsed once.
Lookup TableStore::interpolate(std::string_view table, std::string_view argument, double value,
                               const std::vector<std::string>& columns, std::optional<double> water_rd) const
{
    return load(table)->interpolate(argument, value, columns, water_rd);
}

Lookup TableStore::interpolate(std::string_view table, std::string_view argument, const Json& value,
                               const std::vector<std::string>& columns, std::optional<double> water_rd) const
{
    return load(table)->interpolate(argument, value, columns, water_rd);
}

std::string TableStore::text() const
{
    std::size_t count = 0;
    // A missing folder counts as zero tables, so the diagnostic line can still be printed when the
    // folder is the trouble.
    try {
        count = available().size();
    } catch (const TableNotFoundError&) {
        count = 0;
    }
    return "TableStore " + m_folder.string() + " (" + std::to_string(count) + " tables)";
}

// The tests run from the particular to the general: a file error and a missing folder are damage,
// the named table errors are not, and what remains of TableError is damage unless it asks which
// vessel. Two files of one name therefore count as damage.
bool is_damaged_book_error(const std::exception& error)
{
    if (dynamic_cast<const FileError*>(&error)) {
        return true;
    }
    // No data folder at all: no book can be opened, which is no answer to a
    // question that reads one.
    if (dynamic_cast<const TableNotFoundError*>(&error) &&
        std::string_view(error.what()).rfind(MISSING_DATA_FOLDER, 0) == 0) {
        return true;
    }
    if (!dynamic_cast<const TableError*>(&error) || dynamic_cast<const TableNotFoundError*>(&error) ||
        dynamic_cast<const OutOfRangeError*>(&error) || dynamic_cast<const MissingDensityError*>(&error)) {
        return false;
    }
    const std::string_view message = error.what();
    // The length is compared first because the subtraction would wrap around on a shorter message
    // and substr would throw.
    return !(message.size() >= SAY_WHICH_VESSEL.size() &&
             message.substr(message.size() - SAY_WHICH_VESSEL.size()) == SAY_WHICH_VESSEL);
}

// ---------------------------------------------------------------------------
// The default store

namespace {

std::unique_ptr<TableStore>& default_store()
{
    static std::unique_ptr<TableStore> instance;
    return instance;
}

}  // namespace

// The first call goes through data_dir() and so fixes the data folder.
TableStore& store()
{
    std::unique_ptr<TableStore>& instance = default_store();
    if (!instance) {
        instance = std::make_unique<TableStore>(data_dir());
    }
    return *instance;
}

void detail::repoint_default_store(const std::filesystem::path& folder)
{
    // Replaces the store alone; data_dir() still gives the folder it gave before.
    default_store() = std::make_unique<TableStore>(folder);
}

// The books of the new store point back at it, so the caller has to keep it for as long as a Book
// taken from it is in use.
std::unique_ptr<TableStore> store(const std::filesystem::path& folder)
{
    return std::make_unique<TableStore>(folder);
}

std::shared_ptr<const Table> load(std::string_view name)
{
    return store().load(name);
}

void check_book_curve(const Table& table)
{
    if (const detail::PrintedTable* printed = detail::printed_table(table.name())) {
        detail::check_curve_columns(*printed, table);
    }
}

std::vector<std::string> available()
{
    return store().available();
}

const Book& book(std::string_view key)
{
    return store().book(key);
}

const std::vector<Book>& books()
{
    return store().books();
}

Lookup interpolate(std::string_view table, std::string_view argument, double value,
                   const std::vector<std::string>& columns, std::optional<double> water_rd)
{
    return store().interpolate(table, argument, value, columns, water_rd);
}

Lookup interpolate(std::string_view table, std::string_view argument, const Json& value,
                   const std::vector<std::string>& columns, std::optional<double> water_rd)
{
    return store().interpolate(table, argument, value, columns, water_rd);
}

}  // namespace stability
