// The problem chooser on a registry of a few stand-in solvers and a catalogue
// of six entries: what it opens on, the three states, the search, clicks on
// rows and on the labels inside them, and what it hands back.
#include "app/fixtures/application.h"

#include "app/content/registry.h"
#include "app/questions/catalogue.h"
#include "app/questions/chooser.h"
#include "app/questions/chooser_rows.h"

#include "stability/registry.h"

#include "support/support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

namespace {

using namespace app;
using stability::Json;

// Drives the problem chooser dialog as a user would and checks what it shows and hands back. The
// fixture replaces three pieces of process-wide state, the solver registry, the catalogue and the
// worked examples, with small known ones, and puts them back afterwards. Each case then builds a
// dialog, acts on it by direct calls, mouse clicks or keys, and reads its labels, row maps and
// chosen_ fields, which are filled when the dialog is accepted. Mouse and focus cases must first
// show the dialog and wait for its window. The last case runs on the shipped data instead and
// saves a picture.
stability::Json answer(const Json&) { return Json::object({{"answer", 1}}); }

/// Entries of six kinds: two of a written type, one each of two types
/// without a worked example, one of an unregistered type, one without a
/// given.
Json fixture_catalogue()
{
    // other_data is left empty, so a short preview in a question row takes its figures from the
    // given.
    const auto entry = [](const char* id, const char* problem, const char* ship, const Json& given,
                          const std::string& asked) {
        return Json::object({{"id", id},
                             {"problem", problem},
                             {"ship", ship},
                             {"given", given},
                             {"question", Json::object({{"opening", Json::array({"Ship A is floating in salt water."})},
                                                        {"asked", Json::array({asked})},
                                                        {"other_data", Json::array()}})},
                             {"answer", Json::array()},
                             {"source", "written for this program"}});
    };
    // The catalogue keeps four of these six: BI-001 names a problem the fixture does not register,
    // and TR-003 has an empty given.
    return Json::object(
        {{"problems",
          Json::array({entry("TR-001", "P-TRIM-LCB", "A", {{"kg_m", 7.0}, {"lbp_m", 137.5}}, "Find the final draughts."),
                       entry("TR-002", "P-TRIM-LCB", "B", {{"kg_m", 8.0}}, "Find the <b>trim</b>."),
                       entry("LF-001", "P-LIST-FSM", "box", {{"gm_m", 0.4}}, "Find the angle of list."),
                       entry("LO-001", "P-LOLL", "sail training ship", {{"gm_m", -0.1}}, "Find the angle of loll."),
                       entry("BI-001", "P-BILGE-MID", "box", {{"length_m", 60.0}}, "A compartment is bilged."),
                       entry("TR-003", "P-TRIM-LCB", "A", Json::object(), "No figures.")})}});
}

class ChooserTest : public ::testing::Test {
protected:
    // The order matters. Widgets need the application object first, and the solvers are registered
    // before the catalogue is set because it keeps just the entries whose problem has a solver.
    void SetUp() override
    {
        test_app::application();
        stability::detail::reset_registry(
            {{"stand_ins", "",
              [] {
                  // Seven solvers, of which the last belongs to no family in the chooser. P-DOCK,
                  // P-LIST-MAXGM and P-SIMPSON have no catalogue question.
                  for (const char* id : {"P-TRIM-LCB", "P-DOCK", "P-LIST-FSM", "P-LIST-MAXGM", "P-LOLL", "P-SIMPSON",
                                         "P-OUTSIDE-FAMILIES"}) {
                      stability::register_solver(id, answer);
                  }
              }}},
            {"stand_ins"});
        catalogue::detail::reset(folder.write("practice.json", fixture_catalogue().dump()));
        // Holds an example for P-DOCK alone. The cases below also find one for P-TRIM-LCB, which
        // therefore does not come from this file.
        const Json examples = {{"examples",
                                {{"P-DOCK", {{"case_id", "DOCK-X"}, {"source", "s"}, {"given", {{"kg_m", 9.0}}}}}}}};
        folder.write("examples.json", examples.dump());
        // Takes the folder, not the path of the file, unlike the catalogue's reset above.
        app::detail::reset_examples(QString::fromStdString(folder.path().string()));
    }
    // All three must be put back: the last case in the file has no fixture and compares the dialog
    // with the real registry and the shipped catalogue.
    void TearDown() override
    {
        catalogue::detail::reset();
        app::detail::reset_examples();
        stability::detail::reset_registry();
    }

    testsupport::TempDir folder;
};

// Searches the whole tree below the widget, so it works for one row as well as for the entire
// dialog. Empty labels are skipped.
QStringList texts_of(const QWidget* widget)
{
    QStringList out;
    for (const QLabel* label : widget->findChildren<QLabel*>()) {
        if (!label->text().isEmpty()) {
            out.push_back(label->text());
        }
    }
    return out;
}

// The map is sorted by key, so this gives the keys in sorted order, whatever the order on the
// screen.
std::vector<QString> keys_of(const std::map<QString, QuestionRow*>& rows)
{
    std::vector<QString> out;
    for (const auto& [key, row] : rows) {
        out.push_back(key);
    }
    return out;
}

/// A click as the window system delivers it, at the centre of `target`.
void click(ProblemChooser& dialog, QWidget* target)
{
    // The click goes to the window and not to the target, so Qt itself decides which widget lies
    // under the point. A label that kept the mouse to itself would therefore show up. The window
    // handle exists only once the dialog has been shown.
    QTest::mouseClick(dialog.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      target->mapTo(&dialog, target->rect().center()));
}

TEST_F(ChooserTest, ListsOnlyRegisteredTypesUnderTheirFamiliesWithTheCatalogueCounts)
{
    ProblemChooser dialog;
    // Stops here if the number differs, since the lines below index up to families[3].
    ASSERT_EQ(dialog.families.size(), 4u);
    EXPECT_EQ(dialog.families[0], (std::pair<QString, QStringList>{"Trim and draught", {"P-TRIM-LCB", "P-DOCK"}}));
    EXPECT_EQ(dialog.families[1].second, (QStringList{"P-LIST-FSM", "P-LIST-MAXGM"}));
    EXPECT_EQ(dialog.families[2].second, QStringList{"P-LOLL"});
    EXPECT_EQ(dialog.families[3], (std::pair<QString, QStringList>{"Strength and calculation", {"P-SIMPSON"}}));
    // 2 + 2 + 1 + 1 types. The seventh solver is in no family and is not counted, and the four
    // questions are TR-001, TR-002, LF-001 and LO-001.
    EXPECT_EQ(dialog.count_line->text(), "6 problem types  -  4 questions the engine can work");
    // Both questions belong to P-TRIM-LCB. The next line checks the singular forms for a family
    // with one of each.
    EXPECT_TRUE(texts_of(dialog._family_rows.at("Trim and draught")).contains("2 types  -  2 questions"));
    EXPECT_TRUE(texts_of(dialog._family_rows.at("Stability and the GZ curve")).contains("1 type  -  1 question"));
    EXPECT_TRUE(texts_of(dialog._type_rows.at("P-TRIM-LCB"))
                    .contains("P-TRIM-LCB  -  2 questions  -  lecturer's commentary"));
    // P-DOCK has a worked example, yet it shows 0: the counts cover catalogue questions alone.
    EXPECT_TRUE(texts_of(dialog._type_rows.at("P-DOCK")).contains("P-DOCK  -  0 questions"));
    EXPECT_EQ(dialog.windowTitle(), "Choose a problem");
    EXPECT_EQ(dialog.minimumSize(), QSize(1080, 680));
}

TEST_F(ChooserTest, OpensOnTheCurrentTypeElseTheFirstFamilysFirstType)
{
    const struct {
        QString current;
        const char* family;
        const char* type;
    } cases[] = {
        {"P-LOLL", "Stability and the GZ curve", "P-LOLL"},
        {"P-DOCK", "Trim and draught", "P-DOCK"},
        {"P-WIND", "Trim and draught", "P-TRIM-LCB"},              // in a family, not registered
        {"P-OUTSIDE-FAMILIES", "Trim and draught", "P-TRIM-LCB"},  // registered, in no family
        {"", "Trim and draught", "P-TRIM-LCB"},
    };
    for (const auto& c : cases) {
        // The starting type is settled in the constructor, so each case needs a dialog of its own.
        ProblemChooser dialog(c.current);
        EXPECT_EQ(dialog.current_family(), c.family) << c.current.toStdString();
        // An unset type reads as empty text here and fails the comparison, instead of being
        // dereferenced.
        EXPECT_EQ(dialog.current_type.value_or(""), c.type) << c.current.toStdString();
    }
}

TEST_F(ChooserTest, TheWorkedExampleComesFirstThenTheCatalogueRows)
{
    ProblemChooser dialog("P-TRIM-LCB");
    // TR-003 has the same problem but no row, because the catalogue dropped it for its empty
    // given.
    EXPECT_EQ(keys_of(dialog._question_rows), (std::vector<QString>{EXAMPLE_KEY, "TR-001", "TR-002"}));
    // The example is chosen from the start, so the work button is ready without a click.
    EXPECT_EQ(dialog.selected_question().value_or(""), EXAMPLE_KEY);
    EXPECT_TRUE(dialog.work_button->isEnabled());
    EXPECT_EQ(dialog.question_heading->text(), title_for("P-TRIM-LCB"));
    EXPECT_EQ(dialog.question_subtitle->text(),
              "P-TRIM-LCB  -  2 questions in the catalogue  -  The lecturer's commentary is written for this type.");
    const QStringList words = texts_of(&dialog);
    EXPECT_TRUE(words.contains("FROM THE PRACTICE CATALOGUE"));
    EXPECT_TRUE(words.contains("The worked example"));
    EXPECT_TRUE(texts_of(dialog._question_rows.at("TR-001")).contains("Ship A"));
    // The prose is 33 + 1 + 24 = 58 characters, just under the 60 at which a summary stops adding
    // figures, so both lines of the given follow it.
    EXPECT_TRUE(texts_of(dialog._question_rows.at("TR-001"))
                    .contains("Ship A is floating in salt water. Find the final draughts. KG: 7 m; LBP: 137.5 m"));
    // Catalogue prose is shown as it stands, never as markup.
    const QLabel* preview = nullptr;
    // Finds the label by its literal tag, which is still in its text whatever the format.
    for (QLabel* label : dialog._question_rows.at("TR-002")->findChildren<QLabel*>()) {
        if (label->text().contains("<b>")) {
            preview = label;
        }
    }
    ASSERT_NE(preview, nullptr);
    // Left on its default format, a QLabel would take this text for rich text and show "trim" in
    // bold without the tags.
    EXPECT_EQ(preview->textFormat(), Qt::PlainText);
}

TEST_F(ChooserTest, ATypeWithOnlyAnExampleOrOnlyQuestionsOrNeither)
{
    ProblemChooser dialog("P-DOCK");
    // With no catalogue questions the example stands alone, and the heading for the catalogue part
    // is left out.
    EXPECT_EQ(keys_of(dialog._question_rows), std::vector<QString>{EXAMPLE_KEY});
    EXPECT_FALSE(texts_of(&dialog).contains("FROM THE PRACTICE CATALOGUE"));
    EXPECT_TRUE(dialog.work_button->isEnabled());

    // Choosing a family also chooses its first type, and with it that type's first question.
    dialog.select_family("List and the transverse problems");
    EXPECT_EQ(dialog.current_type.value_or(""), "P-LIST-FSM");
    EXPECT_EQ(keys_of(dialog._question_rows), std::vector<QString>{"LF-001"});
    EXPECT_EQ(dialog.selected_question().value_or(""), "LF-001");
    // The singular "question", and the closing sentence for a type without a written commentary.
    EXPECT_EQ(dialog.question_subtitle->text(),
              "P-LIST-FSM  -  1 question in the catalogue  -  The method shown is the engine's own, stage by stage.");

    // A registered type with neither example nor questions: it can be chosen but not worked.
    dialog.select_type("P-LIST-MAXGM");
    EXPECT_TRUE(dialog._question_rows.empty());
    EXPECT_FALSE(dialog.selected_question().has_value());
    EXPECT_FALSE(dialog.work_button->isEnabled());
    EXPECT_TRUE(texts_of(&dialog).contains("The engine has no question for this type yet."));
    // Called directly to get past the disabled button: accept itself must refuse when no question
    // is selected. Rejected is also a QDialog's starting result, so the empty chosen_problem is
    // checked as well.
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.chosen_problem.has_value());
}

TEST_F(ChooserTest, SearchListsMatchesAcrossFamiliesAndClearingRestoresTheFamily)
{
    ProblemChooser dialog("P-LOLL");
    // The text is trimmed and compared without regard to case. It matches two ids in a family
    // other than the one the dialog opened on.
    dialog.search->setText("  p-LIST ");
    EXPECT_EQ(dialog.types_heading->text(), "2 PROBLEM TYPES");
    EXPECT_EQ(dialog._type_rows.size(), 2u);
    // The first match is chosen at once, so the question list follows the search.
    EXPECT_EQ(dialog.current_type.value_or(""), "P-LIST-FSM");
    // While a search is on, the types may come from several families, so no family row carries the
    // tint of the chosen one.
    for (const auto& [name, row] : dialog._family_rows) {
        EXPECT_FALSE(row->styleSheet().contains(TEAL_TINT)) << name.toStdString();
    }
    // Titles match too, in any family.
    dialog.search->setText("LOLL");
    EXPECT_EQ(dialog.types_heading->text(), "1 PROBLEM TYPE");

    dialog.search->setText("No Such Thing");
    EXPECT_EQ(dialog.types_heading->text(), "NOTHING MATCHES");
    // The search words are quoted back trimmed and in lower case, the form in which they are
    // compared.
    EXPECT_EQ(dialog.question_heading->text(), "No problem type matches \"no such thing\"");
    EXPECT_EQ(dialog.question_subtitle->text(), "Clear the search to see all of them again.");
    EXPECT_TRUE(dialog._type_rows.empty());
    EXPECT_TRUE(dialog._question_rows.empty());
    EXPECT_FALSE(dialog.work_button->isEnabled());
    // The family is remembered although no row shows it. That is what lets clearing the search
    // bring it back.
    EXPECT_EQ(dialog.current_family(), "Stability and the GZ curve");

    dialog.search->clear();
    EXPECT_EQ(dialog.types_heading->text(), "1 PROBLEM TYPE");
    EXPECT_EQ(dialog.current_type.value_or(""), "P-LOLL");
    EXPECT_TRUE(dialog._family_rows.at("Stability and the GZ curve")->styleSheet().contains(TEAL_TINT));
    EXPECT_TRUE(dialog.work_button->isEnabled());
}

TEST_F(ChooserTest, EveryLabelInEveryRowLetsTheMouseThroughUnshownOrShown)
{
    ProblemChooser dialog("P-TRIM-LCB");
    // Reads the row maps afresh on each call, because choosing a family replaces the rows of the
    // other lists.
    const auto check = [&] {
        std::vector<QWidget*> rows;
        for (const auto& [k, r] : dialog._family_rows) rows.push_back(r);
        for (const auto& [k, r] : dialog._type_rows) rows.push_back(r);
        for (const auto& [k, r] : dialog._question_rows) rows.push_back(r);
        for (QWidget* row : rows) {
            for (const QLabel* label : row->findChildren<QLabel*>()) {
                // With this attribute Qt passes over the label when it looks for the widget under
                // the mouse, so the row behind receives the click.
                EXPECT_TRUE(label->testAttribute(Qt::WA_TransparentForMouseEvents)) << label->text().toStdString();
            }
        }
    };
    check();
    // Builds new rows for another family. The dialog is not shown in this case, so the attribute
    // must be set when a row is made and not when it first appears.
    dialog.select_family("Stability and the GZ curve");
    check();
}

TEST_F(ChooserTest, ClicksOnRowsAndOnTheirLabelsSelectAndReturnAccepts)
{
    ProblemChooser dialog("P-TRIM-LCB");
    dialog.show();
    // Before the window is exposed, its rows may not have their final places, and a click aimed at
    // a row's centre could miss it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

    // A click on a family row's name label reaches the row.
    FamilyRow* list = dialog._family_rows.at("List and the transverse problems");
    click(dialog, list->findChildren<QLabel*>().at(1));
    EXPECT_EQ(dialog.current_family(), "List and the transverse problems");
    EXPECT_EQ(dialog.current_type.value_or(""), "P-LIST-FSM");

    click(dialog, dialog._family_rows.at("Trim and draught"));
    QTest::qWait(0);  // lets the rows that were replaced go
    // The row is looked up only now, since the click on the family has just rebuilt the question
    // list.
    click(dialog, dialog._question_rows.at("TR-002")->findChildren<QLabel*>().front());
    EXPECT_EQ(dialog.selected_question().value_or(""), "TR-002");
    // Gold marks the chosen question. It must also leave the example's row, which was chosen when
    // the list was built.
    EXPECT_TRUE(dialog._question_rows.at("TR-002")->styleSheet().contains(GOLD));
    EXPECT_FALSE(dialog._question_rows.at(EXAMPLE_KEY)->styleSheet().contains(GOLD));

    // Return is pressed in the search box, not in the question list, and still accepts the dialog.
    QTest::keyClick(dialog.search, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.chosen_problem.value_or(""), "P-TRIM-LCB");
    EXPECT_EQ(dialog.chosen_label.value_or(""), "TR-002");
    ASSERT_NE(dialog.chosen_given, nullptr);
    // Compares addresses, not contents: the dialog hands back a pointer into the catalogue, not a
    // copy, so the caller does not own it.
    EXPECT_EQ(dialog.chosen_given, &catalogue::by_id("TR-002")->at("given"));
}

/// A key as the window system delivers it, to whatever holds the keyboard.
void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // Looks up the focus at the moment of the press, so a run of calls follows the keyboard from
    // widget to widget. The window must be active first, or no widget holds the focus.
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    QTest::qWait(0);  // lets the rows that were replaced go
}

TEST_F(ChooserTest, TabGoesInReadingOrderAndTheArrowsChooseInEachList)
{
    ProblemChooser dialog("P-TRIM-LCB");
    dialog.show();
    dialog.activateWindow();
    // Being exposed is not enough here: keyboard focus is given only in an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    // The keyboard starts in the search box; each list is one Tab, at its
    // chosen row.
    EXPECT_EQ(QApplication::focusWidget(), dialog.search);
    key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), dialog._family_rows.at("Trim and draught"));
    // An arrow moves the focus and chooses in one step, so the types and questions are rebuilt for
    // the new family.
    key(Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), dialog._family_rows.at("List and the transverse problems"));
    EXPECT_EQ(dialog.current_family(), "List and the transverse problems");
    EXPECT_EQ(dialog.current_type.value_or(""), "P-LIST-FSM");
    key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), dialog._type_rows.at("P-LIST-FSM"));
    // A type without questions: Enter works nothing.
    key(Qt::Key_Down);
    EXPECT_EQ(dialog.current_type.value_or(""), "P-LIST-MAXGM");
    EXPECT_FALSE(dialog.work_button->isEnabled());
    // The work button is disabled, so Return must leave the dialog open instead of accepting it
    // with nothing chosen.
    key(Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    // Back on P-LIST-FSM, whose single question is chosen again without a visit to the question
    // list.
    key(Qt::Key_Up);
    EXPECT_EQ(dialog.selected_question().value_or(""), "LF-001");
    key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), dialog._question_rows.at("LF-001"));
    // "Work this problem" two Tabs on, past Cancel; and back again.
    key(Qt::Key_Tab);
    EXPECT_EQ(qobject_cast<QPushButton*>(QApplication::focusWidget())->text(), "Cancel");
    key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), dialog.work_button);
    // Two steps back from the work button: first Cancel, then the question row. The next pair goes
    // through the type list to the families.
    key(Qt::Key_Backtab);
    key(Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), dialog._question_rows.at("LF-001"));
    key(Qt::Key_Backtab);
    key(Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), dialog._family_rows.at("List and the transverse problems"));
    // Moving about with Tab and the arrows must leave the result fields unset until the dialog is
    // accepted.
    EXPECT_FALSE(dialog.chosen_problem.has_value());
}

TEST_F(ChooserTest, AQuestionChosenByKeyIsWorkedByEnter)
{
    struct Case {
        const char* name;
        std::vector<Qt::Key> keys;  // from the question list's chosen row
        const char* label;
    };
    // The rows are the example, TR-001 and TR-002. So End then Up gives TR-001, and End alone
    // gives TR-002, which stays chosen while two Tabs carry the focus past Cancel to the work
    // button.
    const Case cases[] = {
        {"the worked example", {}, "the worked example"},
        {"down twice", {Qt::Key_Down, Qt::Key_Down}, "TR-002"},
        {"end, up", {Qt::Key_End, Qt::Key_Up}, "TR-001"},
        // Enter works the chosen question wherever the keyboard rests.
        {"down, back to the type list", {Qt::Key_Down, Qt::Key_Backtab}, "TR-001"},
        {"on to the work button", {Qt::Key_End, Qt::Key_Tab, Qt::Key_Tab}, "TR-002"},
    };
    for (const Case& c : cases) {
        // Accepting closes the dialog, so each case starts with a new one.
        ProblemChooser dialog("P-TRIM-LCB");
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog)) << c.name;
        // Three Tabs lead from the search box through the family and type lists to the chosen
        // question.
        for (int i = 0; i < 3; ++i) {
            key(Qt::Key_Tab);
        }
        ASSERT_EQ(QApplication::focusWidget(), dialog._question_rows.at(EXAMPLE_KEY)) << c.name;
        for (const Qt::Key each : c.keys) {
            key(each);
        }
        // Qt has separate codes for the keypad's Enter and the main Return key. Other cases press
        // Return, and this one covers the keypad.
        key(Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.name;
        EXPECT_EQ(dialog.chosen_problem.value_or(""), "P-TRIM-LCB") << c.name;
        EXPECT_EQ(dialog.chosen_label.value_or(""), c.label) << c.name;
        // The example is looked up by problem, not in the catalogue, so its pointer comes from
        // example_for. Turning one side into a std::string makes the comparison one of text, not
        // of pointers.
        const Json* given = c.label == std::string("the worked example") ? example_for("P-TRIM-LCB")
                                                                          : &catalogue::by_id(c.label)->at("given");
        EXPECT_EQ(dialog.chosen_given, given) << c.name;
    }
}

TEST_F(ChooserTest, SpaceChoosesTheRowTheKeyboardRestsOnAndAFocusedRowShowsIt)
{
    ProblemChooser dialog("P-TRIM-LCB");
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    // A search leaves no family chosen: Tab rests on the first, which Space
    // chooses. (Typed faster than the rows are shown, the search keeps the
    // keyboard in the dialog.)
    QTest::keyClicks(dialog.search, "loll");
    key(Qt::Key_Tab);
    FamilyRow* first = dialog._family_rows.at("Trim and draught");
    // The same row object is used again after Space, so family rows have to be restyled in place
    // and not replaced as the other lists are.
    ASSERT_EQ(QApplication::focusWidget(), first);
    EXPECT_FALSE(first->is_selected());
    // The focus border is teal on a row that is not chosen and navy on the chosen one, so the
    // keyboard's place can be seen in both states.
    EXPECT_TRUE(first->styleSheet().contains(QStringLiteral("QFrame#FamilyRow:focus { border-color: %1;").arg(TEAL)));
    key(Qt::Key_Space);
    EXPECT_TRUE(first->is_selected());
    EXPECT_TRUE(first->styleSheet().contains(QStringLiteral("QFrame#FamilyRow:focus { border-color: %1;").arg(NAVY)));
    // The family's first type, not the match for "loll": choosing a family overrides the search
    // although its text stays in the box.
    EXPECT_EQ(dialog.current_type.value_or(""), "P-TRIM-LCB");
    // The search text stays; Space on a chosen question keeps the dialog open.
    EXPECT_EQ(dialog.search->text(), "loll");
    // Past the type list to the question list, where the worked example is already chosen.
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    key(Qt::Key_Space);
    EXPECT_TRUE(dialog.isVisible());
    // A chosen question keeps its gold left edge while focused, and the other edges turn navy.
    EXPECT_TRUE(dialog._question_rows.at(EXAMPLE_KEY)->styleSheet().contains(
        QStringLiteral("QFrame#QuestionRow:focus { border-color: %1; border-left-color: %2; }").arg(NAVY, GOLD)));
}

TEST_F(ChooserTest, OpensAtItsSizeWithinTheScreenButNeverBelowItsMinimum)
{
    ProblemChooser dialog("P-TRIM-LCB");
    // The minimum is applied last and so wins over the screen. With room for 1280 by 720 the
    // dialog opens at that size, and with room for 1024 by 600 it opens at 1080 by 680.
    EXPECT_EQ(dialog.size(), QSize(1320, 860).boundedTo(room_for_window(&dialog)).expandedTo(QSize(1080, 680)));
}

TEST_F(ChooserTest, TheWorkedExampleHandsBackTheRegistrysOwnMapping)
{
    ProblemChooser dialog("P-DOCK");
    // The dialog is never shown: click() needs just an enabled button, and the example is already
    // chosen.
    dialog.work_button->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.chosen_problem.value_or(""), "P-DOCK");
    EXPECT_EQ(dialog.chosen_label.value_or(""), "the worked example");
    // The same address as the registry's own example, so here too no copy is made.
    EXPECT_EQ(dialog.chosen_given, example_for("P-DOCK"));
}

TEST_F(ChooserTest, CancelAndEscapeLeaveNothingChosen)
{
    // Both ways out must end alike, and each needs a fresh dialog because the first closes it.
    for (const bool escape : {false, true}) {
        ProblemChooser dialog("P-TRIM-LCB");
        dialog.show();
        if (escape) {
            QTest::keyClick(&dialog, Qt::Key_Escape);
        } else {
            // The Cancel button is found by its text, so renaming it would leave the dialog open
            // and fail the checks below.
            for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
                if (button->text() == "Cancel") {
                    button->click();
                }
            }
        }
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        // Rejected is the result even before a dialog is closed, so this is the check that shows
        // it really did close.
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_FALSE(dialog.chosen_problem || dialog.chosen_given || dialog.chosen_label);
    }
}

TEST_F(ChooserTest, ReturnDoesNothingWhileNothingCanBeWorked)
{
    // P-SIMPSON is listed in a family but has neither an example nor a question in this fixture.
    ProblemChooser dialog("P-SIMPSON");
    dialog.show();
    EXPECT_FALSE(dialog.work_button->isEnabled());
    QTest::keyClick(dialog.search, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.chosen_problem.has_value());
}

TEST(ChooserOnTheShippedData, OffersEveryRegisteredTypeAndLooksRight)
{
    test_app::application();
    // Goes back to the shipped data before the dialog is built, since its rows and counts are made
    // from the catalogue.
    catalogue::detail::reset();
    std::size_t listed = 0;
    ProblemChooser dialog("P-DOCK");
    for (const auto& family : dialog.families) {
        listed += family.second.size();
    }
    // Adds up the types over all families. A solver registered but left out of every family would
    // make the sum fall short, and one listed twice would make it too large.
    EXPECT_EQ(listed, stability::IMPLEMENTED().size());
    EXPECT_TRUE(dialog.count_line->text().startsWith(QString::number(listed) + " problem types  -  " +
                                                     QString::number(catalogue::total())));
    // A fixed size, so that the points sampled below fall in the same columns on any screen.
    dialog.resize(1320, 860);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // Gives the window time to finish painting before its picture is taken.
    QTest::qWait(50);
    const QImage shot = dialog.grab().toImage();
    // The picture is measured in device pixels. Dividing by the ratio gives the logical size: at a
    // ratio of 2 it is 2640 by 1720 and still passes.
    EXPECT_EQ(shot.size() / shot.devicePixelRatio(), QSize(1320, 860));
    // Three grounds side by side: the family column, the type column and the questions.
    const int y = shot.height() / 2;
    // The x positions below are logical and are scaled by this ratio. 570 and 590 lie on either
    // side of the edge between the types and the questions, at 250 + 330 = 580.
    const qreal r = shot.devicePixelRatio();
    EXPECT_EQ(shot.pixelColor(int(120 * r), y), QColor(BG));
    EXPECT_EQ(shot.pixelColor(int(250 * r + 320 * r), y), QColor(WHITE));
    EXPECT_EQ(shot.pixelColor(int((250 + 330 + 10) * r), y), QColor(BG_SOFT));
    const QString out = QDir(QStringLiteral(CORVALEN_BINARY_DIR)).filePath("chooser.png");
    // The picture is kept in the binary directory so that a person can look at the result. Failing
    // to write it fails the case.
    EXPECT_TRUE(shot.save(out)) << out.toStdString();
}

}  // namespace
