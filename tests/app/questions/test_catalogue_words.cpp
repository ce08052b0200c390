// The practice catalogue's readers, on small catalogue files written for the
// case and on the shipped data.
#include "app/questions/catalogue.h"

#include "stability/registry.h"

#include "support/support.h"

#include <gtest/gtest.h>

namespace {

using namespace app::catalogue;
using stability::Json;

// Checks how the practice catalogue is read and how its entries are put into words. The cases on
// the fixture write small JSON files to a temporary folder, point the catalogue at them through
// detail::reset(path) and then query by id, by problem and by total. The CatalogueWords cases need
// no file: they build entries by hand and pass them straight to the word functions. The loaded
// catalogue is state shared by the whole process, so the fixture resets it after each case, and
// the last case resets it again before reading the shipped data.
class CatalogueFile : public ::testing::Test {
protected:
    // Runs before the fixture's members are destroyed, so the catalogue is turned away from the
    // temporary folder while that folder still exists.
    void TearDown() override { detail::reset(); }

    // Wraps the list under the "problems" key that the reader expects, then makes that file the
    // current catalogue. The file name is fixed, so a second load in one case would replace the
    // first.
    void load(const Json& problems)
    {
        const auto path = folder.write("practice.json", Json::object({{"problems", problems}}).dump());
        detail::reset(path);
    }

    testsupport::TempDir folder;
};

// The smallest entry the reader can keep. The given is passed through untouched, so a case can
// hand in an empty one.
Json entry(const std::string& id, const std::string& problem, const Json& given)
{
    return Json::object({{"id", id}, {"problem", problem}, {"given", given}});
}

TEST_F(CatalogueFile, KeepsOnlyRegisteredProblemsThatCarryAGiven)
{
    // Five entries go in and two stay. NOSOLVER-1 names an unregistered problem, EMPTY-1 has an
    // empty given and NOGIVEN-1 has none.
    load(Json::array({entry("KEEP-1", "P-TRIM-LCB", {{"kg_m", 7.0}}),
                      entry("NOSOLVER-1", "P-NO-SUCH-TYPE", {{"kg_m", 7.0}}),
                      entry("EMPTY-1", "P-TRIM-LCB", Json::object()),
                      Json::object({{"id", "NOGIVEN-1"}, {"problem", "P-TRIM-LCB"}}),
                      entry("KEEP-1", "P-TRIM-LCB", {{"kg_m", 8.0}})}));
    // Stops the case on a null pointer, because the next line dereferences it.
    ASSERT_NE(by_id("KEEP-1"), nullptr);
    EXPECT_EQ(by_id("KEEP-1")->at("given").at("kg_m"), 7.0) << "the first of a repeated id";
    EXPECT_EQ(by_id("NOSOLVER-1"), nullptr);
    EXPECT_EQ(by_id("EMPTY-1"), nullptr);
    EXPECT_EQ(by_id("NOGIVEN-1"), nullptr);
    // Both KEEP-1 entries are counted although by_id reaches just the first: a repeated id is
    // neither merged nor dropped.
    EXPECT_EQ(total(), 2);
}

TEST_F(CatalogueFile, AMissingOrBrokenFileIsAnEmptyCatalogue)
{
    // Nothing is written under this name, so the reader meets a path without a file and must not
    // throw.
    detail::reset(folder.path() / "absent.json");
    EXPECT_EQ(by_id("KEEP-1"), nullptr);
    EXPECT_EQ(total(), 0);
    detail::reset(folder.write("broken.json", "{ not json"));
    EXPECT_EQ(total(), 0);
    // Valid JSON, but the top level is a list and so has no "problems" to look up.
    detail::reset(folder.write("list.json", "[1, 2]"));
    EXPECT_EQ(total(), 0);
}

TEST_F(CatalogueFile, GroupsKeptEntriesByProblemInFirstAppearanceOrder)
{
    // P-DOCK gathers DOCK-1, DOCK-2 and the second SAME, P-TRIM-LCB gathers TRIM-1 and the first
    // SAME, and NONE-1 is dropped: 3 + 2 = 5.
    load(Json::array({entry("DOCK-1", "P-DOCK", {{"kg_m", 7.0}}), entry("TRIM-1", "P-TRIM-LCB", {{"kg_m", 7.0}}),
                      entry("DOCK-2", "P-DOCK", {{"kg_m", 7.1}}), entry("SAME", "P-TRIM-LCB", {{"kg_m", 1.0}}),
                      entry("SAME", "P-DOCK", {{"kg_m", 2.0}}), entry("NONE-1", "P-NO-SUCH-TYPE", {{"kg_m", 7.0}})}));
    // Reduces the entry pointers to their ids, so that membership and order are compared in one
    // step.
    const auto ids = [](const std::vector<const Json*>& entries) {
        std::vector<std::string> out;
        for (const Json* e : entries) {
            out.push_back(e->at("id").get<std::string>());
        }
        return out;
    };
    EXPECT_EQ(count_for("P-DOCK"), 3);
    EXPECT_EQ(count_for("P-TRIM-LCB"), 2);
    // This problem is named in the file but has no solver, while the next is named nowhere. Both
    // count as 0 rather than failing.
    EXPECT_EQ(count_for("P-NO-SUCH-TYPE"), 0);
    EXPECT_EQ(count_for("P-NEVER-NAMED"), 0);
    EXPECT_EQ(total(), 5);
    EXPECT_EQ(ids(questions_for("P-DOCK")), (std::vector<std::string>{"DOCK-1", "DOCK-2", "SAME"}));
    EXPECT_TRUE(questions_for("P-NO-SUCH-TYPE").empty());
    // The groups are searched in their order: P-DOCK first, as it appeared first.
    ASSERT_NE(by_id("SAME"), nullptr);
    // In the file the P-TRIM-LCB entry called SAME stands before the P-DOCK one, so a search in
    // file order would give the other answer.
    EXPECT_EQ(by_id("SAME")->at("problem"), "P-DOCK");
    // A copy: emptying it leaves the catalogue as it was.
    std::vector<const Json*> copy = questions_for("P-DOCK");
    copy.clear();
    EXPECT_EQ(questions_for("P-DOCK").size(), 3u);
}

TEST_F(CatalogueFile, AByteOrderMarkOrADamagedDocumentGivesAnEmptyCatalogue)
{
    // The sound document from which two of the damaged ones are made. It is loaded first to show
    // that it gives one entry, so a total of 0 below comes from the damage.
    const std::string good = Json::object({{"problems", Json::array({entry("T-1", "P-TRIM-LCB", {{"kg_m", 7.0}})})}}).dump();
    detail::reset(folder.write("plain.json", good));
    EXPECT_EQ(total(), 1);
    // The name serves as file name and as failure message. Cutting two characters from the sound
    // text removes the closing "]}", which leaves the list and the outer object open.
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"bom.json", "\xEF\xBB\xBF" + good},
        {"cut.json", good.substr(0, good.size() - 2)},
        {"latin1.json", R"({"problems": [{"id": "T-\xE9", "problem": "P-TRIM-LCB", "given": {"kg_m": 7}}]})"},
        {"not-a-list.json", R"({"problems": {"id": "T-1"}})"},
        {"empty.json", ""},
    };
    for (const auto& c : cases) {
        detail::reset(folder.write(c.name, c.text));
        EXPECT_EQ(total(), 0) << c.name;
        EXPECT_EQ(by_id("T-1"), nullptr) << c.name;
    }
    // An entry that is not an object is passed over, the others kept.
    detail::reset(folder.write("mixed.json", R"({"problems": [7, "x", {"id": "T-2", "problem": "P-TRIM-LCB", "given": {"kg_m": 7}}]})"));
    // The number 7 and the string "x" are skipped, which leaves T-2 alone.
    EXPECT_EQ(total(), 1);
}

TEST(CatalogueWords, SummaryAddsFiguresToShortProseAndCutsLongText)
{
    // The given is the same in each entry, so wherever a summary falls back on it the added text
    // is "KG: 7 m".
    const auto with = [](const std::string& prose, const Json& other) {
        return Json::object(
            {{"question", Json::object({{"opening", Json::array({prose})}, {"other_data", other}})},
             {"given", Json::object({{"kg_m", 7.0}})}});
    };
    // Five figures, of which a summary takes the first four: "TPC 20" does not appear in the
    // expected texts.
    const Json figures3 = Json::array({"KG 7.0 m", "GM 1.2 m", "LBP 137.5 m", "RD 1.025", "TPC 20"});
    EXPECT_EQ(summary(with("Ship A.", figures3)), "Ship A. KG 7.0 m; GM 1.2 m; LBP 137.5 m; RD 1.025");
    // The boundary for adding figures: prose of 59 characters still gets them, prose of 60 or 61
    // stands alone.
    const std::string p59(59, 'p');
    EXPECT_EQ(summary(with(p59, figures3)).toStdString(), p59 + " KG 7.0 m; GM 1.2 m; LBP 137.5 m; RD 1.025");
    EXPECT_EQ(summary(with(std::string(60, 'p'), figures3)).toStdString(), std::string(60, 'p'));
    EXPECT_EQ(summary(with(std::string(61, 'p'), figures3)).toStdString(), std::string(61, 'p'));
    // Short prose with no stated figures shows the given's lines instead.
    EXPECT_EQ(summary(with("Ship A.", Json::array())), "Ship A. KG: 7 m");
    // The boundary for cutting: 170 characters stay whole, while 171 become the first 170 and
    // three dots.
    EXPECT_EQ(summary(with(std::string(170, 'q'), figures3)).toStdString(), std::string(170, 'q'));
    EXPECT_EQ(summary(with(std::string(171, 'q'), figures3)).toStdString(), std::string(170, 'q') + "...");
    // White space collapsed before the lengths are counted.
    EXPECT_EQ(summary(with("  Ship\n\tA.  ", Json::array({"KG 7.0 m", "a", "b"}))), "Ship A. KG 7.0 m; a; b");
    // Characters are counted, not UTF-16 units: a cut never halves one.
    QString wide;
    // Each of these characters takes two UTF-16 units, so 171 of them make a QString of 342 units.
    for (int i = 0; i < 171; ++i) {
        wide += QString::fromUcs4(U"\U0001D400", 1);
    }
    const QString cut = summary(with(wide.toStdString(), figures3));
    // 170 whole characters and three dots. Counted in UTF-16 units the same text is 343 long.
    EXPECT_EQ(cut.toUcs4().size(), 173);
    // The unit just before the dots must be the second half of a pair, which shows that the last
    // character kept is complete.
    EXPECT_TRUE(cut.endsWith("...") && cut.at(cut.size() - 4).isLowSurrogate());
}

TEST(CatalogueWords, GivenLinesNameTheFigureAsACandidateSaysIt)
{
    // The key's ending gives the unit, as "_deg" gives degrees and "_pct" per cent, and the rest
    // becomes the name. Numbers keep six significant digits, so 1234567 is written 1.23457e+06.
    // The key "_m" has nothing before its ending and is shown as it stands.
    const struct {
        const char* key;
        Json value;
        const char* line;
    } cases[] = {
        {"kg_m", 7.0, "KG: 7 m"},
        {"heel_deg", 12.5, "Heel: 12.5 degrees"},
        {"lcg_initial_foap_m", 68.4, "LCG initial from the AP: 68.4 m"},
        {"initial_displacement_t", 21189.0, "Initial displacement: 21189 t"},
        {"water_rd", 1.025, "Water RD: 1.025"},
        {"tcg_from_cl_m", 0.5, "TCG from the centreline: 0.5 m"},
        {"permeability_pct", 85, "Permeability: 85 per cent"},
        {"inertia_m4", 1234567.0, "Inertia: 1.23457e+06 m4"},
        {"_m", 3.0, "_m: 3 m"},
    };
    for (const auto& c : cases) {
        const Json e = Json::object({{"given", Json::object({{c.key, c.value}})}});
        EXPECT_EQ(given_lines(&e), QStringList{c.line}) << c.key;
    }
    // These keys say where the question comes from and are not figures, so they give no lines at
    // all.
    const Json books = Json::object({{"given", Json::object({{"ship", "A"}, {"book", "A"}, {"case_id", "X"}})}});
    EXPECT_TRUE(given_lines(&books).isEmpty());
}

TEST(CatalogueWords, ExpectedTakesLabelElseKeyAndNeedsAValue)
{
    // Six answers give three pairs. An empty label counts as missing and falls back to the key, a
    // null value counts as no value, and a value with neither label nor key is dropped.
    const Json e = Json::object(
        {{"answer", Json::array({Json::object({{"label", "Draught aft"}, {"value", "6.512 m"}}),
                                 Json::object({{"key", "gm_m"}, {"value", 1.25}}),
                                 Json::object({{"label", ""}, {"key", "trim_m"}, {"value", "0.3"}}),
                                 Json::object({{"label", "No value"}}), Json::object({{"value", "no label"}}),
                                 Json::object({{"label", "Null"}, {"value", nullptr}})})}});
    const std::vector<std::pair<QString, QString>> want = {
        {"Draught aft", "6.512 m"}, {"gm_m", "1.25"}, {"trim_m", "0.3"}};
    EXPECT_EQ(expected(e), want);
    EXPECT_TRUE(expected(Json::object()).empty());
}

TEST(CatalogueWords, QuestionLinesThatAreNotTextAreWrittenOut)
{
    // Numbers are written out and true becomes "yes", while null and the blank string are left
    // out: five items, three lines.
    const Json e = Json::object({{"question", Json::object({{"other_data", Json::array({7.5, 12, true, nullptr, "  "})}})}});
    EXPECT_EQ(question_data(e), (QStringList{"7.5", "12", "yes"}));
}

TEST(CatalogueWords, ShipInWords)
{
    // The first five are fixed words for known values. Other text is trimmed and set in title
    // case, which also lowers capitals: "MV DUDUDERAZ" becomes "Mv Dududeraz".
    const struct {
        Json ship;
        const char* words;
    } cases[] = {
        {"A", "Ship A"},
        {"B", "Ship B"},
        {"box", "A box-shaped vessel"},
        {"generic", "Figures given in the question"},
        {"given", "Figures given in the question"},
        {"  tall ship  ", "Tall Ship"},
        {"MV DUDUDERAZ", "Mv Dududeraz"},
    };
    for (const auto& c : cases) {
        const Json e = Json::object({{"ship", c.ship}});
        EXPECT_EQ(ship_of(&e), c.words) << c.ship.dump();
    }
    const Json none = Json::object();
    // An entry without a ship and a null entry both give empty text, so a caller need not test for
    // either.
    EXPECT_EQ(ship_of(&none), "");
    EXPECT_EQ(ship_of(nullptr), "");
}

TEST(CatalogueWords, QuestionTextIsTheProseInPaperOrderWithoutBlankLines)
{
    // "asked" is put first on purpose: the expected order of opening, operations, asked cannot
    // come from the order of the keys. The other_data line is a figure and stays out of the prose.
    const Json e = Json::object(
        {{"question", Json::object({{"asked", Json::array({"Find the draughts."})},
                                    {"opening", Json::array({"Ship A.", "  ", ""})},
                                    {"operations", Json::array({"Load 100 t."})},
                                    {"other_data", Json::array({"KG 7.0 m"})}})}});
    EXPECT_EQ(question_text(e), (QStringList{"Ship A.", "Load 100 t.", "Find the draughts."}));
    EXPECT_EQ(question_text(Json::object()), QStringList());
}

TEST(CatalogueWords, FiguresPreferThreeStatedLinesElseTheLongerList)
{
    const auto with = [](const Json& other, const Json& given) {
        return Json::object({{"question", Json::object({{"other_data", other}})}, {"given", given}});
    };
    // Six keys but five lines, since "ship" gives none. The lines are expected in the order
    // written here, so the object must keep its insertion order.
    const Json five = {{"kg_m", 7.0}, {"heel_deg", 12.5}, {"lbp_m", 137.5}, {"water_rd", 1.025}, {"ship", "A"},
                       {"lcg_initial_foap_m", 68.4}};
    EXPECT_EQ(figures(with(Json::array({"a", "b", "c"}), five)), (QStringList{"a", "b", "c"}));
    // Two stated lines are too few to win outright, so the given's five lines replace them.
    EXPECT_EQ(figures(with(Json::array({"a", "b"}), five)),
              (QStringList{"KG: 7 m", "Heel: 12.5 degrees", "LBP: 137.5 m", "Water RD: 1.025",
                           "LCG initial from the AP: 68.4 m"}));
    // Two lines on each side: a tie goes to the stated ones.
    EXPECT_EQ(figures(with(Json::array({"a", "b"}), Json::object({{"kg_m", 7.0}, {"gm_m", 1.0}}))),
              (QStringList{"a", "b"}));
}

TEST(CatalogueWords, GivenLinesSkipWhatCannotBeShown)
{
    // One number list is too long to show at 13 items, while the list of three angles is written
    // out. The exact limit between them is not tested here.
    Json thirteen = Json::array();
    for (int i = 0; i < 13; ++i) {
        thirteen.push_back(i);
    }
    // Seven keys give four lines. The long list, the note and the blank text are left out, and "
    // Hold 1 " is trimmed.
    const Json e = Json::object({{"given", Json::object({{"angles_deg", Json::array({0, 10, 20})},
                                                         {"ordinates_m", thirteen},
                                                         {"ballast", true},
                                                         {"note", "bookkeeping"},
                                                         {"blank", "  "},
                                                         {"volume_m3", 120.0},
                                                         {"name", " Hold 1 "}})}});
    EXPECT_EQ(given_lines(&e),
              (QStringList{"Angles: 0, 10, 20 degrees", "Ballast: yes", "Volume: 120 m3", "Name: Hold 1"}));
    EXPECT_EQ(given_lines(nullptr), QStringList());
}

TEST(ShippedCatalogue, HoldsTheWorkedExamplesQuestions)
{
    // Without a path, reset goes back to the shipped catalogue.
    detail::reset();
    const Json* dock = by_id("DOCK-A01");
    ASSERT_NE(dock, nullptr);
    EXPECT_EQ(ship_of(dock), "Ship A");
    EXPECT_FALSE(question_text(*dock).isEmpty());
    // Asks for more than zero rather than an exact number, so that adding questions to the data
    // does not break the case.
    EXPECT_GT(total(), 0);
}

}  // namespace
