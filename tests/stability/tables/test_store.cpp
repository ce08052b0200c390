// The table store, the books and the data folder, on fixture folders.

#include "stability/errors.h"
#include "stability/tables/store.h"
#include "support/support.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace stability;

namespace {

// Two rows 0.10 m apart, so that a draught of 9.95 falls halfway: TPC is 30.11 + 0.5 x 0.09 =
// 30.155, which rounds to 30.16. Tests below rely on that reading and on the row count of two.
const char* const kHydrostatics = "draught_m,displacement_sw_t,tpc_sw_t_per_cm\n9.90,20500,30.11\n10.00,20700,30.20\n";

// A small data folder: Ship A's hydrostatics and KN tables, Ship B's
// hydrostatics with an upper-case extension, the two teaching sheets, and a
// file that is not a table.
void write_books(const testsupport::TempDir& dir)
{
    dir.write("shipA_hydrostatics.csv", kHydrostatics);
    dir.write("shipA_kn_values.csv",
              "displacement_t,kn_12deg_m,kn_20deg_m,kn_30deg_m,kn_40deg_m,kn_50deg_m,kn_60deg_m,kn_75deg_m,kn_90deg_m\n"
              "10000,1.2,2.0,3.0,4.0,4.8,5.4,6.0,6.2\n12000,1.3,2.1,3.1,4.1,4.9,5.5,6.1,6.3\n");
    // The extension is in capitals on purpose: the listing, the loading and the default store's
    // interpolation are all tested through this file.
    dir.write("shipB_hydrostatics.CSV", kHydrostatics);
    dir.write("dududeraz_hydrostatics.csv", kHydrostatics);
    dir.write("virovodazi_hydrostatics.csv", kHydrostatics);
    // Present to show that a listing takes tables only. The folder holds six files, but five
    // tables are expected of it.
    dir.write("notes.txt", "not a table");
}

// The default store runs on a fixture folder fixed before first use.
testsupport::TempDir* g_default_folder = nullptr;

// GoogleTest runs an environment's SetUp before the first test, which is what lets the data folder
// be chosen in time: once the default store is in use, set_data_dir throws std::logic_error for
// any other folder. The environment owns the temporary folder, so the folder outlasts every test
// that reads it.
class DefaultFolder : public ::testing::Environment {
public:
    void SetUp() override
    {
        m_dir = std::make_unique<testsupport::TempDir>();
        write_books(*m_dir);
        set_data_dir(m_dir->path());
        // A borrowed pointer for the tests; ownership stays with m_dir. It is null until SetUp has
        // run, which is why the default store test asserts it first.
        g_default_folder = m_dir.get();
    }

private:
    // Filled in SetUp and not in a constructor, because the environment object itself is created
    // during static initialisation, before main begins.
    std::unique_ptr<testsupport::TempDir> m_dir;
};

// The variable exists only so that its initialiser runs before main, since environments have to be
// registered before the tests are started. GoogleTest takes ownership of the object, so it must
// not be deleted here.
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new DefaultFolder);

}  // namespace

TEST(TableStore, ListsTableFilesSortedByCharacterCode)
{
    testsupport::TempDir dir;
    write_books(dir);
    dir.write("Zeta.csv", "a\n1\n");
    // A folder whose name ends in .csv must not pass for a table; it is absent from the list
    // expected below.
    std::filesystem::create_directories(dir.path() / "folder.csv");
    TableStore tables(dir.path());
    // Sorting by character code puts capitals before small letters, so Zeta comes ahead of
    // dududeraz_hydrostatics. A sort that ignored case would put it last.
    EXPECT_EQ(tables.available(),
              (std::vector<std::string>{"Zeta", "dududeraz_hydrostatics", "shipA_hydrostatics", "shipA_kn_values",
                                        "shipB_hydrostatics", "virovodazi_hydrostatics"}));
    // The folder is listed afresh on every call.
    dir.write("shipB_kn_values.csv", "draught_m,kn_40deg_m\n12.9,6.556\n");
    EXPECT_TRUE(tables.contains("shipB_kn_values"));
    std::filesystem::remove(dir.path() / "Zeta.csv");
    EXPECT_FALSE(tables.contains("zeta"));
    // Still six: the listing began with six tables, shipB_kn_values was added and Zeta removed.
    EXPECT_EQ(tables.text(), "TableStore " + dir.path().lexically_normal().string() + " (6 tables)");
}

// Every reading of the folder sees what changed since the last, even where
// as many files stand in it as before.
TEST(TableStore, SeesEachChangeOfItsFilesAtTheNextListing)
{
    testsupport::TempDir dir;
    write_books(dir);
    TableStore tables(dir.path());
    // Reading the folder once before any change matters: a store that kept its first listing would
    // pass if it had never made one.
    ASSERT_TRUE(tables.contains("shipA_kn_values"));
    // One alteration of the folder, with a name that must be listed after it and a name that must
    // be gone.
    struct Change {
        std::function<void()> make;
        std::string found;    // a name the next listing holds
        std::string missing;  // and one it no longer does
    };
    // The changes act on one folder in turn, so their order counts. The first two leave the number
    // of tables at five, which a store that compared only file counts would take for no change.
    // The third brings it to four and the last back to five.
    const Change changes[] = {
        {[&] { std::filesystem::rename(dir.path() / "shipA_kn_values.csv", dir.path() / "shipA_KN_table.csv"); },
         "shipA_KN_table", "shipA_kn_values"},
        {[&] {
             std::filesystem::remove(dir.path() / "dududeraz_hydrostatics.csv");
             dir.write("dududeraz_kn_values.csv", kHydrostatics);
         },
         "dududeraz_kn_values", "dududeraz_hydrostatics"},
        {[&] {
             std::filesystem::remove(dir.path() / "virovodazi_hydrostatics.csv");
             // A folder takes the removed file's exact name, so the directory entry is still there
             // but is no longer a table. The name to be found in this step is simply one that was
             // not touched.
             std::filesystem::create_directories(dir.path() / "virovodazi_hydrostatics.csv");
         },
         "shipA_hydrostatics", "virovodazi_hydrostatics"},
        {[&] { dir.write("zz_last.csv", "a\n1\n"); }, "zz_last", "virovodazi_hydrostatics"},
    };
    for (const Change& change : changes) {
        change.make();
        // The listing and contains() are checked separately after each change, so neither can
        // answer from an older reading of the folder while the other is fresh.
        const std::vector<std::string> listed = tables.available();
        EXPECT_NE(std::find(listed.begin(), listed.end(), change.found), listed.end()) << change.found;
        EXPECT_EQ(std::find(listed.begin(), listed.end(), change.missing), listed.end()) << change.missing;
        EXPECT_TRUE(tables.contains(change.found));
        EXPECT_FALSE(tables.contains(change.missing));
    }
}

TEST(TableStore, FindsATableUnderAnyWritingOfItsName)
{
    testsupport::TempDir dir;
    write_books(dir);
    TableStore tables(dir.path());
    auto table = tables.load("shipA_hydrostatics");
    EXPECT_EQ(table->name(), "shipA_hydrostatics");
    // Each spelling comes down to shipa_hydrostatics: case is ignored, outer blanks and the
    // extension are dropped, a hyphen or blank counts as an underscore, and whatever precedes the
    // last slash or backslash is cut off.
    for (const char* name : {"SHIPA_HYDROSTATICS.CSV", " shipA-hydrostatics ", "shipA hydrostatics",
                             "some/folder/shipA_hydrostatics.csv", "C:\\books\\shipA_hydrostatics.csv"}) {
        // The comparison is between pointers, so it also shows that another spelling reaches the
        // table already parsed and does not read the file a second time.
        EXPECT_EQ(tables.load(name), table) << name;
        EXPECT_TRUE(tables.contains(name)) << name;
    }
    EXPECT_EQ(tables["shipA_hydrostatics"], table);
    // An upper-case extension is listed and loaded like any other.
    EXPECT_EQ(tables.load("shipB_hydrostatics")->size(), 2u);
}

TEST(TableStore, NeverReachesOutsideItsFolder)
{
    // The file secret.csv really exists one level above the store's folder, so a name followed as
    // a path would find it. As the folder part of a name is discarded, "../secret" is looked up as
    // "secret" inside data, where there is none.
    testsupport::TempDir outer;
    outer.write("secret.csv", "a\n1\n");
    outer.write("data/shipA_hydrostatics.csv", kHydrostatics);
    TableStore tables(outer.path() / "data");
    for (const char* name : {"../secret", "..\\secret.csv", "/etc/secret", "data/../../secret"}) {
        EXPECT_FALSE(tables.contains(name)) << name;
        EXPECT_THROW(tables.load(name), TableNotFoundError) << name;
    }
}

TEST(TableStore, ParsesOnceUntilReloaded)
{
    testsupport::TempDir dir;
    write_books(dir);
    TableStore tables(dir.path());
    auto first = tables.load("shipA_hydrostatics");
    EXPECT_EQ(tables.load("shipA_hydrostatics"), first);
    tables.reload("shipA_hydrostatics");
    auto second = tables.load("shipA_hydrostatics");
    // Different pointers prove a new parse only because the earlier table is still held: had it
    // been released, the new one could have been given the same address.
    EXPECT_NE(second, first);
    auto kn = tables.load("shipA_kn_values");
    // Without a name, reload applies to every table, so both tables held from before must now
    // differ from what load returns.
    tables.reload();
    EXPECT_NE(tables.load("shipA_hydrostatics"), second);
    EXPECT_NE(tables.load("shipA_kn_values"), kn);
    // A table whose file was removed is no longer found, though it was
    // parsed: a table the book prints, missing beside her other files, is a
    // damaged book.
    std::filesystem::remove(dir.path() / "shipA_kn_values.csv");
    // FileError and not TableNotFoundError, because shipA_hydrostatics.csv still stands in the
    // folder and so the ship's book counts as present but damaged.
    EXPECT_THROW(tables.load("shipA_kn_values"), FileError);
}

TEST(TableStore, CachesNothingThatFailedToRead)
{
    testsupport::TempDir dir;
    dir.write("shipA_hydrostatics.csv", "");
    // The link's target does not exist. Creating such a link succeeds, so the entry is in the
    // folder but cannot be read.
    std::filesystem::create_symlink(dir.path() / "nowhere.csv", dir.path() / "broken.csv");
    TableStore tables(dir.path());
    EXPECT_THROW_MESSAGE(tables.load("shipA_hydrostatics"), TableError, "shipA_hydrostatics: the CSV is empty");
    dir.write("shipA_hydrostatics.csv", kHydrostatics);
    // The same store succeeds without a reload in between, so the failure on the empty file was
    // not remembered.
    EXPECT_EQ(tables.load("shipA_hydrostatics")->size(), 2u);
    // A name that is in the folder but cannot be opened is a FileError; TableNotFoundError is for
    // names the folder does not offer.
    EXPECT_THROW(tables.load("broken"), FileError);
}

// A table a book prints is there, whole, or the book is damaged; a ship with
// no file in the folder is no book of it, and a table no book prints is
// simply not found.
TEST(TableStore, APrintedTableMissingOrShortIsADamagedBook)
{
    // Each case starts from the ordinary fixture folder, alters it through make, and then loads
    // one name. The refusal is matched as a fragment, since some messages begin with the path of
    // the temporary folder, which differs from run to run.
    struct Case {
        const char* what;
        std::function<void(const testsupport::TempDir&)> make;
        const char* name;
        /// The refusal after the folder's path, or the whole refusal.
        const char* refusal;
        // Tells which handler must catch the refusal: true for FileError, false for TableError,
        // which also receives the TableNotFoundError of the last two cases.
        bool file_error;
    };
    // What separates damaged from not found is the rest of the folder. Ship A's other files are
    // there, so a folder in place of shipA_max_kg_imo.csv is damage. Virovodazi has one file in
    // the fixture, so once that is removed she has no book here and her table is merely not found.
    const Case cases[] = {
        {"a folder in its place",
         [](const testsupport::TempDir& dir) {
             std::filesystem::create_directory(dir.path() / "shipA_max_kg_imo.csv");
         },
         "shipA_max_kg_imo", " is a folder, not a table file, so the table cannot be read", true},
        {"short of a column the solvers read",
         [](const testsupport::TempDir& dir) { dir.write("shipA_max_kg_imo.csv", "displacement_t,kg_m\n9000,8.1\n"); },
         "shipA_max_kg_imo",
         "shipA_max_kg_imo: the header has no column max_kg_m, which Ship A's book prints, so the table is refused",
         false},
        {"principal dimensions without their values",
         [](const testsupport::TempDir& dir) { dir.write("shipA_principal_dimensions.csv", "item,unit\nlbp,m\n"); },
         "shipA_principal_dimensions", "shipA_principal_dimensions: the header has no column value", false},
        {"no file of the ship at all",
         [](const testsupport::TempDir& dir) { std::filesystem::remove(dir.path() / "virovodazi_hydrostatics.csv"); },
         "virovodazi_hydrostatics", "no table named 'virovodazi_hydrostatics'", false},
        {"a table no book prints", [](const testsupport::TempDir&) {}, "shipA_stores", "no table named 'shipA_stores'",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, so that one case's damage cannot reach the next.
        testsupport::TempDir dir;
        write_books(dir);
        c.make(dir);
        TableStore tables(dir.path());
        try {
            (void)tables.load(c.name);
            // Without this line a table that loaded would pass unnoticed, as the other checks are
            // all in the handlers.
            ADD_FAILURE() << "loaded";
        } catch (const FileError& error) {
            // Handlers are tried in the order written, so a FileError stops here and the flag can
            // tell the two kinds apart.
            EXPECT_TRUE(c.file_error) << error.what();
            EXPECT_NE(std::string(error.what()).find(c.refusal), std::string::npos) << error.what();
        } catch (const TableError& error) {
            EXPECT_FALSE(c.file_error) << error.what();
            EXPECT_NE(std::string(error.what()).find(c.refusal), std::string::npos) << error.what();
        }
    }
}

TEST(TableStore, ReportsWhatIsMissing)
{
    testsupport::TempDir dir;
    dir.write("shipA_hydrostatics.csv", kHydrostatics);
    // The text is not that of a KN table, which does no harm: the file is only listed in this test
    // and never loaded.
    dir.write("shipA_kn_values.csv", kHydrostatics);
    TableStore tables(dir.path());
    const std::string folder = dir.path().lexically_normal().string();
    EXPECT_THROW_MESSAGE(tables.load("shipC_hydrostatics"), TableNotFoundError,
                         "no table named 'shipC_hydrostatics' in " + folder +
                             "; available: shipA_hydrostatics, shipA_kn_values");
    // Reloading an unknown name is refused just as loading it is, so a misspelt name cannot pass
    // for a successful reload.
    EXPECT_THROW_MESSAGE(tables.reload("nothing"), TableNotFoundError,
                         "no table named 'nothing' in " + folder + "; available: shipA_hydrostatics, shipA_kn_values");

    const auto missing = dir.path() / "no-such-folder";
    // Constructing a store does not need its folder to exist. The five books can be listed at
    // once, and the refusal comes with the first call that has to read the folder.
    TableStore nowhere(missing);
    EXPECT_EQ(nowhere.books().size(), 5u);
    const std::string message = "data directory not found: " + missing.lexically_normal().string();
    EXPECT_THROW_MESSAGE(nowhere.available(), TableNotFoundError, message);
    EXPECT_THROW_MESSAGE(nowhere.load("shipA_hydrostatics"), TableNotFoundError, message);
    EXPECT_THROW_MESSAGE(nowhere.book("A").table("hydrostatics"), TableNotFoundError, message);
    // The one question that does not throw when the folder is absent: contains() answers false
    // where available() and load() refuse.
    EXPECT_FALSE(nowhere.contains("shipA_hydrostatics"));
    EXPECT_THROW(nowhere.load("x"), KeyError);
}

TEST(Books, AreTheFiveBooksInOrder)
{
    // The folder need not exist, because the books' keys, titles and descriptions do not come from
    // the files.
    TableStore tables(std::filesystem::path("/nonexistent"));
    const auto& all = tables.books();
    ASSERT_EQ(all.size(), 5u);
    std::vector<std::string> keys;
    for (const auto& b : all) {
        keys.push_back(b.key);
        // Each book refers back to the very store that lists it, which is how it can load its
        // tables by itself.
        EXPECT_EQ(b.store(), &tables);
    }
    // The order is part of what is promised: the checks below index into it, and the default store
    // test takes books()[1] to be Ship B.
    EXPECT_EQ(keys, (std::vector<std::string>{"A", "B", "dududeraz", "virovodazi", "oow"}));
    EXPECT_EQ(all[0].title, "Ship A");
    EXPECT_FALSE(all[0].teaching_only);
    EXPECT_TRUE(all[2].teaching_only);
    EXPECT_EQ(all[1].description,
              "MCA examination book: Ship B (57000 DWT bulk carrier). Hydrostatics in 0.05 m steps of draught; KN "
              "table entered on draught in 0.1 m steps.");
    EXPECT_EQ(all[3].description, "Hydrostatic particulars sheet used for OOW teaching; not an MCA examination book.");
    EXPECT_EQ(all[4].title, "OOW Hydrostatic Particulars");
    EXPECT_EQ(all[4].vessels(), (std::vector<std::string>{"dududeraz", "virovodazi"}));
}

TEST(Books, AreFoundByKeyTitleOrAlias)
{
    TableStore tables(std::filesystem::path("/nonexistent"));
    // Case and outer blanks do not matter, and the key, the title and other spellings lead to the
    // same book.
    for (const char* key : {"A", " a ", "Ship A", "SHIP_A", "shipa", "vessel a"}) {
        EXPECT_EQ(tables.book(key).key, "A") << key;
    }
    // The full name of a table also finds its book.
    EXPECT_EQ(tables.book("dududeraz_hydrostatics").key, "dududeraz");
    EXPECT_EQ(tables.book("OOW pair").key, "oow");
    EXPECT_EQ(tables.book("mv virovodazi").key, "virovodazi");
    EXPECT_THROW_MESSAGE(tables.book("C"), TableNotFoundError,
                         "no book 'C'; the books are A (Ship A), B (Ship B), dududeraz (MV Dududeraz), virovodazi "
                         "(MV Virovodazi), oow (OOW Hydrostatic Particulars)");
}

TEST(Books, FindTablesByRole)
{
    testsupport::TempDir dir;
    write_books(dir);
    TableStore tables(dir.path());
    const Book& a = tables.book("A");
    auto hydrostatics = a.table("shipA_hydrostatics");
    // A role is the table's name without the ship's prefix, so "hydrostatics" in Ship A's book and
    // the full name give the same loaded table.
    EXPECT_EQ(a.table("hydrostatics"), hydrostatics);
    EXPECT_EQ(a.table("Hydrostatics.csv"), hydrostatics);
    EXPECT_EQ(a.hydrostatics(), hydrostatics);
    EXPECT_EQ(a.kn_values()->name(), "shipA_kn_values");
    EXPECT_EQ(a.tables(), (std::vector<std::string>{"shipA_hydrostatics", "shipA_kn_values"}));
    const auto roles = a.roles();
    // Asserted before the lookups by key, so that a wrong set of roles stops the test here with a
    // clear count.
    ASSERT_EQ(roles.size(), 2u);
    EXPECT_EQ(roles.at("hydrostatics"), "shipA_hydrostatics");
    EXPECT_EQ(roles.at("kn_values"), "shipA_kn_values");
    EXPECT_THROW_MESSAGE(a.table("grain"), TableNotFoundError,
                         "Ship A has no table for role 'grain'; it offers shipA_hydrostatics, shipA_kn_values");

    // This book spans two vessels that both have a hydrostatics table, so the bare role cannot be
    // settled and is refused. Naming the vessel, in any case, or giving the full table name
    // settles it.
    const Book& oow = tables.book("oow");
    EXPECT_THROW_MESSAGE(oow.table("hydrostatics"), TableError,
                         "OOW Hydrostatic Particulars: role 'hydrostatics' exists for dududeraz_hydrostatics, "
                         "virovodazi_hydrostatics; say which vessel");
    EXPECT_EQ(oow.table("hydrostatics", "virovodazi")->name(), "virovodazi_hydrostatics");
    EXPECT_EQ(oow.hydrostatics("Dududeraz")->name(), "dududeraz_hydrostatics");
    EXPECT_EQ(oow.table("dududeraz_hydrostatics")->name(), "dududeraz_hydrostatics");
    // For the two-vessel book the roles are keyed by full table name, since the short role would
    // stand for both tables at once.
    const auto oow_roles = oow.roles();
    ASSERT_EQ(oow_roles.size(), 2u);
    EXPECT_EQ(oow_roles.at("dududeraz_hydrostatics"), "dududeraz_hydrostatics");
    EXPECT_EQ(oow_roles.at("virovodazi_hydrostatics"), "virovodazi_hydrostatics");
    // Ship B prints a KN table; her folder holds her hydrostatics without it.
    EXPECT_THROW_MESSAGE(tables.book("B").kn_values(), FileError,
                         "shipB_kn_values: the data folder " + dir.path().lexically_normal().string() +
                             " has no file shipB_kn_values.csv, though Ship B's book prints this table, so the table "
                             "cannot be read");

    // A book made on its own has no store behind it. Listing its tables gives nothing, but asking
    // for one is an error.
    Book loose("X", "Loose", {"x_"});
    EXPECT_TRUE(loose.tables().empty());
    EXPECT_THROW_MESSAGE(loose.table("hydrostatics"), TableError, "Book is not attached to a TableStore");
}

TEST(TableStore, InterpolatesALoadedTable)
{
    testsupport::TempDir dir;
    write_books(dir);
    TableStore tables(dir.path());
    // At 9.95 the fraction is 0.5, giving 30.11 + 0.045 = 30.155 and so 30.16 to the column's two
    // decimals.
    Lookup lookup = tables.interpolate("shipA_hydrostatics", "draught_m", 9.95, {"tpc_sw_t_per_cm"});
    EXPECT_EQ(lookup.get("tpc_sw_t_per_cm"), 30.16);
    EXPECT_EQ(lookup.steps.front().text(), "Enter shipA_hydrostatics on draught_m = 9.950");
    // An entry value may come as JSON. Text is refused, with the value quoted in the message.
    EXPECT_THROW_MESSAGE(tables.interpolate("shipA_hydrostatics", "draught_m", Json("x")), TableError,
                         "shipA_hydrostatics: cannot enter on draught_m = 'x'");
}

TEST(DefaultStore, RunsOnTheDataFolder)
{
    // Stops the test before the pointer is followed, should the environment not have been set up.
    ASSERT_NE(g_default_folder, nullptr);
    EXPECT_EQ(data_dir(), g_default_folder->path().lexically_normal());
    EXPECT_EQ(store().folder(), data_dir());
    // The default store is one object for the whole program, so both calls must give the same
    // address.
    EXPECT_EQ(&store(), &store());
    EXPECT_EQ(available().size(), 5u);
    EXPECT_EQ(load("shipA_hydrostatics"), store().load("shipA_hydrostatics"));
    EXPECT_EQ(&book("Ship B"), &books()[1]);
    // Read from the file with the capital extension, through the free function that works on the
    // default store.
    EXPECT_EQ(interpolate("shipB_hydrostatics", "draught_m", 9.95, {"tpc_sw_t_per_cm"}).get("tpc_sw_t_per_cm"), 30.16);

    // Given a folder, even the default one, store() makes another store with its own parsed
    // tables, so the same name gives a different table object.
    auto other = store(g_default_folder->path());
    EXPECT_NE(other.get(), &store());
    EXPECT_NE(other->load("shipA_hydrostatics"), load("shipA_hydrostatics"));

    // The folder is fixed once it is in use.
    EXPECT_NO_THROW(set_data_dir(g_default_folder->path()));
    // Naming the folder already in use is accepted; a different one is refused, because tables may
    // have been loaded from the first.
    EXPECT_THROW(set_data_dir("/somewhere/else"), std::logic_error);
}

TEST(TableNames, HaveOneNormalForm)
{
    struct Case {
        const char* name;
        const char* normal;
    };
    // A whole run of blanks, tabs and hyphens becomes one underscore, so " - " and a mixture of
    // tabs, a blank and a hyphen each give a single one. A path that ends in a slash has nothing
    // after it and so gives an empty name.
    const Case cases[] = {
        {"shipA_hydrostatics", "shipa_hydrostatics"},
        {"  ShipA - Hydrostatics.CSV ", "shipa_hydrostatics"},
        {"a/b\\shipA_kn_values.csv", "shipa_kn_values"},
        {"x\t \t-y", "x_y"},
        {"folder/", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(detail::normal_table_name(c.name), c.normal) << c.name;
    }
}
