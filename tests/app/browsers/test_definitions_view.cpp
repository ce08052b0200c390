// The definitions browser on the program's content: opening, browsing the
// groups, the search with its preference for a match that names the
// needle, the see-also links inside and outside a search, the pieces an
// entry leaves out, the keyboard's way through it, and Return closing the
// dialog from the search field.
#include "app/fixtures/application.h"

#include "app/browsers/definitions_view.h"
#include "app/content/definitions.h"
#include "app/drawings/definition_diagrams.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QtTest/QTest>

#include <algorithm>

namespace {

using namespace app;

// Drives the definitions dialog the way a reader would and reads back what it shows. The fixture
// makes the application exist before each test, and its static helpers turn a view into plain
// lists: the words and links of the entry column, the listed terms and the marked rows. Tests act
// through the search field, the rows, the links or the view's own select and show calls, then
// compare those lists with the content tables, so many expectations follow the content while
// others are pinned to literal text. Tests that follow the keyboard first show the dialog and wait
// for it to become active.
QString text_of(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

class Definitions : public ::testing::Test {
protected:
    // Qt needs its application object before the first widget is constructed, so it is asked for
    // ahead of each test body.
    void SetUp() override { test_app::application(); }

    /// The texts of the labels in the entry column, in layout order.
    static QStringList entry_texts(const DefinitionsView& view)
    {
        QStringList out;
        for (QLabel* label : view.entry_scroller->widget()->findChildren<QLabel*>()) {
            // Labels without text are dropped, so the list holds only wording. Visibility is not
            // asked about: a hidden label with text still counts.
            if (!label->text().isEmpty()) {
                out.push_back(label->text());
            }
        }
        return out;
    }
    static QStringList link_texts(const DefinitionsView& view)
    {
        QStringList out;
        // Any push button below the entry column counts as a link, so a button of another kind
        // placed there would turn up in the see-also expectations.
        for (QPushButton* button : view.entry_scroller->widget()->findChildren<QPushButton*>()) {
            out.push_back(button->text());
        }
        return out;
    }
    static QStringList listed_terms(const DefinitionsView& view)
    {
        QStringList out;
        // Follows the view's own list, so the result keeps the order of the rows and can be
        // compared directly with the order a search returns.
        for (const TermRow* row : view.listed) {
            out.push_back(row->term);
        }
        return out;
    }
    static std::vector<QString> selected_groups(const DefinitionsView& view)
    {
        std::vector<QString> out;
        // Gathers every marked row instead of stopping at the first, so comparing with a
        // one-element vector also proves that no second row is marked. An empty result means no
        // group is marked, as during a search.
        for (const auto& [key, row] : view.group_rows) {
            if (row->is_selected()) {
                out.push_back(key);
            }
        }
        return out;
    }
    static std::vector<QString> selected_terms(const DefinitionsView& view)
    {
        std::vector<QString> out;
        // Only rows now in the list are asked, so a term that the search or the group leaves out
        // cannot appear here.
        for (const TermRow* row : view.listed) {
            if (row->is_selected()) {
                out.push_back(row->term);
            }
        }
        return out;
    }
    /// Types into the field one key at a time.
    static void type(QLineEdit* field, const QString& text)
    {
        for (const QChar c : text) {
            // The key code is 0 because the line edit inserts the event's text, not its code.
            // Sending straight to the field needs no focus, so this works on a dialog that is not
            // shown, and each character is handled before the next one is sent.
            QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(field, &key);
        }
    }
};

TEST_F(Definitions, OpensOnTheFirstGroupAndItsFirstTerm)
{
    DefinitionsView view;
    EXPECT_EQ(view.windowTitle(), "Definitions");
    // The class name comes from the meta-object, which would report the base class if the view did
    // not declare its own with Q_OBJECT.
    EXPECT_STREQ(view.metaObject()->className(), "app::DefinitionsView");
    EXPECT_EQ(view.current_group, "dimensions");
    EXPECT_EQ(selected_groups(view), std::vector<QString>{"dimensions"});
    EXPECT_EQ(view.terms_eyebrow->text(), "DIMENSIONS AND FORM");
    // A missing term compares as an empty string, so the check fails with a readable message
    // instead of reading an empty optional.
    EXPECT_EQ(view.current_term.value_or(""), "Length between perpendiculars");
    EXPECT_EQ(selected_terms(view), std::vector<QString>{"Length between perpendiculars"});
    const auto& group = definitions::BY_GROUP().at("dimensions");
    EXPECT_EQ(view.terms_count->text(), QString::number(group.size()));
    ASSERT_EQ(view.listed.size(), group.size());
    const QStringList texts = entry_texts(view);
    EXPECT_TRUE(texts.contains("DIMENSIONS AND FORM"));
    EXPECT_TRUE(texts.contains("Length between perpendiculars"));
    EXPECT_TRUE(texts.contains("also called LBP"));
    EXPECT_TRUE(texts.contains("L"));  // the symbol's chip
    EXPECT_TRUE(texts.contains("THE DEFINITION, AS AN EXAMINER WANTS TO HEAR IT"));
    EXPECT_TRUE(texts.contains(text_of(group.front()->one_line)));
    EXPECT_TRUE(texts.contains("WHAT IT MEANS"));
    EXPECT_TRUE(texts.contains("DIAGRAM, NOT TO SCALE"));
    EXPECT_TRUE(texts.contains("Where this costs marks"));
    EXPECT_EQ(link_texts(view), (QStringList{"Draught", "Centre of flotation"}));

    // The footer's counts follow the content.
    bool footer = false;
    // The footer is found by its words among all the dialog's labels. The counts are literal, so
    // adding a definition, a group or a drawing means changing this line too; as it stands, 43 -
    // 39 = 4 definitions have no drawing.
    for (QLabel* label : view.findChildren<QLabel*>()) {
        footer = footer || label->text() == "43 definitions in 7 groups  \u00b7  39 of them drawn";
    }
    EXPECT_TRUE(footer);
}

TEST_F(Definitions, OpensOnAKnownTermInItsGroupAndIgnoresAnUnknownOne)
{
    DefinitionsView on_kg(QString("KG"));
    EXPECT_EQ(on_kg.current_group, "centres");
    EXPECT_EQ(on_kg.current_term.value_or(""), "KG");
    EXPECT_EQ(selected_terms(on_kg), std::vector<QString>{"KG"});
    // The opening term is matched by exact case: "kg" is not "KG", so the view falls back to the
    // first group and its first term.
    DefinitionsView unknown(QString("kg"));
    EXPECT_EQ(unknown.current_group, "dimensions");
    EXPECT_EQ(unknown.current_term.value_or(""), "Length between perpendiculars");
}

TEST_F(Definitions, AClickOnAGroupBrowsesIt)
{
    DefinitionsView view;
    GroupRow* curves = view.group_rows.at("curves");
    const QPointF at = QRectF(curves->rect()).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, curves->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(curves, &press);
    // A release names the left button as the one that changed but no button as still held, as the
    // window system reports it. The press before it is needed for the pair to count as a click.
    QMouseEvent release(QEvent::MouseButtonRelease, at, curves->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(curves, &release);
    EXPECT_EQ(view.current_group, "curves");
    EXPECT_EQ(view.current_term.value_or(""), text_of(definitions::BY_GROUP().at("curves").front()->term));
    EXPECT_EQ(view.terms_eyebrow->text(), "THE GZ CURVE");
}

TEST_F(Definitions, SearchingPrefersAMatchThatNamesTheNeedle)
{
    DefinitionsView view;
    type(view.search_field, "gz");
    EXPECT_EQ(view.search_field->text(), "gz");
    // Results can come from several groups, so no group row stays marked while a search is on.
    EXPECT_TRUE(selected_groups(view).empty());
    EXPECT_EQ(view.terms_eyebrow->text(), "MATCHING \"GZ\"");
    QStringList expected;
    for (const auto* entry : definitions::search("gz")) {
        expected.push_back(text_of(entry->term));
    }
    EXPECT_EQ(view.terms_count->text(), QString::number(expected.size()));
    EXPECT_EQ(listed_terms(view), expected);
    // Several matches, the first only mentioning GZ in its explanation.
    ASSERT_GE(expected.size(), 8);
    EXPECT_EQ(expected.front(), "Metacentre");
    // The first match is listed first but not opened: Metacentre heads the list, while Righting
    // lever is chosen because its other name is the needle itself.
    EXPECT_EQ(view.current_term.value_or(""), "Righting lever");
    EXPECT_TRUE(entry_texts(view).contains("also called GZ"));
    // The group browsed before is kept for the return.
    EXPECT_EQ(view.current_group, "dimensions");
    // Emptying the field goes back to browsing the kept group, starting again at its first term.
    view.search_field->clear();
    EXPECT_EQ(selected_groups(view), std::vector<QString>{"dimensions"});
    EXPECT_EQ(view.current_term.value_or(""), "Length between perpendiculars");
}

TEST_F(Definitions, BlanksAreBrowsingAndStayInTheField)
{
    DefinitionsView view;
    view.select_group("transverse");
    // Starts from the last term on purpose: the move to the first term below then shows that
    // setting blanks lists the group afresh, which would go unnoticed from the first term.
    view.select_term(text_of(definitions::BY_GROUP().at("transverse").back()->term));
    view.search_field->setText("   ");
    EXPECT_EQ(view.search_field->text(), "   ");
    EXPECT_EQ(view.current_group, "transverse");
    EXPECT_EQ(view.current_term.value_or(""), text_of(definitions::BY_GROUP().at("transverse").front()->term));
    EXPECT_EQ(selected_groups(view), std::vector<QString>{"transverse"});
}

TEST_F(Definitions, NoMatchShowsTheNothingFoundCard)
{
    DefinitionsView view;
    // The blanks around the needle are trimmed before it is matched and quoted: the heading shows
    // it in capitals, the card as it was typed.
    view.search_field->setText("  zzqx  ");
    EXPECT_TRUE(view.listed.empty());
    EXPECT_EQ(view.terms_count->text(), "0");
    EXPECT_EQ(view.terms_eyebrow->text(), "MATCHING \"ZZQX\"");
    const QStringList texts = entry_texts(view);
    EXPECT_TRUE(texts.contains("NOTHING MATCHED"));
    EXPECT_TRUE(texts.contains("No definition contains \"zzqx\"."));
    EXPECT_TRUE(texts.contains("Try a shorter word, or the symbol - \"GZ\", \"FSC\", \"MCTC\" - or pick a group on the "
                               "left."));
}

TEST_F(Definitions, SeeAlsoInsideTheResultsKeepsTheSearchOutsideBrowses)
{
    DefinitionsView view;
    view.search_field->setText("gz");
    ASSERT_EQ(view.current_term.value_or(""), "Righting lever");
    const QStringList listed = listed_terms(view);
    const auto* shown = definitions::BY_TERM().at("Righting lever");
    QString inside;
    QString outside;
    // Each see-also term overwrites the string for its side, so the last one of each kind is kept.
    // A side with none stays empty, which the two assertions after the loop catch.
    for (std::string_view term : shown->see_also) {
        (listed.contains(text_of(term)) ? inside : outside) = text_of(term);
    }
    ASSERT_FALSE(inside.isEmpty()) << "a see-also term among the matches";
    ASSERT_FALSE(outside.isEmpty()) << "a see-also term outside the matches";

    // Returns false when no link bears the term, so the caller's assertion stops the test there.
    // It returns right after the click, because a click may rebuild the entry and leave the list
    // being walked with pointers to removed buttons.
    auto press_link = [&](const QString& term) {
        for (QPushButton* button : view.entry_scroller->widget()->findChildren<QPushButton*>()) {
            if (button->text() == term) {
                button->click();
                return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(press_link(inside));
    EXPECT_EQ(view.current_term.value_or(""), inside);
    EXPECT_EQ(view.search_field->text(), "gz");
    // The list is unchanged, so following a link within the results moves only the choice.
    EXPECT_EQ(listed_terms(view), listed);

    // The outside link belongs to the Righting lever entry, so that entry has to be on show again
    // before the link can be pressed.
    view.show_term("Righting lever");
    ASSERT_TRUE(press_link(outside));
    QApplication::processEvents();
    // The temporary string lives to the end of this statement, long enough for the lookup; what is
    // kept is the pointer to the entry, not the key.
    const auto* target = definitions::BY_TERM().at(outside.toStdString());
    EXPECT_EQ(view.current_term.value_or(""), outside);
    EXPECT_EQ(view.search_field->text(), "");
    EXPECT_EQ(view.current_group, text_of(target->group));
    EXPECT_EQ(selected_groups(view), std::vector<QString>{text_of(target->group)});
    EXPECT_EQ(selected_terms(view), std::vector<QString>{outside});
    // An unknown term changes nothing.
    view.show_term("No such term");
    view.select_term("No such term");
    EXPECT_EQ(view.current_term.value_or(""), outside);
}

TEST_F(Definitions, AnEntryLeavesOutThePiecesItLacks)
{
    DefinitionsView view;
    // Each piece is missing in its own way: no value for the other name and the symbol, empty text
    // for the body and the exam note, a diagram key without a drawing, and a see-also term that is
    // not in the table. The group is a real one because its title is expected on the entry.
    definitions::DefinitionEntry bare{
        .group = "special",
        .term = "A made-up term <b>bold</b>",
        .also = std::nullopt,
        .symbol = std::nullopt,
        .one_line = "One line.",
        .body = "",
        .diagram = "not_a_drawing",
        .exam = "",
        .see_also = {"Not a term either"},
    };
    view.show_entry(bare);
    const QStringList texts = entry_texts(view);
    EXPECT_TRUE(texts.contains("A made-up term <b>bold</b>"));
    EXPECT_TRUE(texts.contains("GRAIN, DOCKING AND SPECIAL CASES"));
    EXPECT_FALSE(std::any_of(texts.begin(), texts.end(), [](const QString& t) { return t.startsWith("also called"); }));
    EXPECT_FALSE(texts.contains("DIAGRAM, NOT TO SCALE"));
    EXPECT_FALSE(texts.contains("Where this costs marks"));
    // With its only term unknown, the see-also part loses its heading as well as its link.
    EXPECT_FALSE(texts.contains("SEE ALSO"));
    EXPECT_TRUE(link_texts(view).isEmpty());
    // Content prose is shown as written, never as markup.
    for (QLabel* label : view.entry_scroller->widget()->findChildren<QLabel*>()) {
        // A label left on Qt's automatic format would read the term's <b> as markup and show bold
        // text instead of the tags.
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
    }

    // The content's undrawn terms have no diagram and no place kept for one.
    for (const auto& entry : definitions::DEFINITIONS()) {
        if (!has_definition_diagram(entry.diagram)) {
            // The second argument picks the term within the group, so each undrawn entry is shown
            // without going through a search.
            view.select_group(text_of(entry.group), text_of(entry.term));
            EXPECT_FALSE(entry_texts(view).contains("DIAGRAM, NOT TO SCALE")) << entry.term;
        }
    }
    view.show_term("Deadweight");
    EXPECT_FALSE(entry_texts(view).contains("DIAGRAM, NOT TO SCALE"));
}

/// A key as the window system delivers it, to whatever holds the keyboard.
void key(Qt::Key key)
{
    // The focus is looked up at each press, so a run of keys follows it as it moves. Some widget
    // must hold it, which is why callers first wait for the window to become active.
    QTest::keyClick(QApplication::focusWidget(), key);
    QTest::qWait(0);  // lets the rows that were replaced go
}

TEST_F(Definitions, TheKeyboardBrowsesTheGroupsAndTermsAndReturnCloses)
{
    DefinitionsView view;
    view.show();
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    const QString first_group = text_of(definitions::GROUPS[0].key);
    const QString second_group = text_of(definitions::GROUPS[1].key);
    const auto& second = definitions::BY_GROUP().at(definitions::GROUPS[1].key);
    // Two presses of Down from the first term must land on a third one.
    ASSERT_GE(second.size(), 3u);

    // Reading order: the search, the close button, the chosen group, the
    // chosen term.
    EXPECT_EQ(QApplication::focusWidget(), view.search_field);
    key(Qt::Key_Tab);
    EXPECT_EQ(qobject_cast<QPushButton*>(QApplication::focusWidget())->toolTip(), "Close the definitions");
    key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), view.group_rows.at(first_group));
    key(Qt::Key_Down);
    // One press both moves the focus and browses the group; there is no separate key to confirm
    // the choice.
    EXPECT_EQ(QApplication::focusWidget(), view.group_rows.at(second_group));
    EXPECT_EQ(view.current_group, second_group);
    EXPECT_EQ(selected_groups(view), std::vector<QString>{second_group});
    EXPECT_EQ(view.current_term.value_or(""), text_of(second[0]->term));
    key(Qt::Key_Tab);
    // Tab goes from the chosen group straight to the chosen term, past the remaining group rows:
    // each list is a single stop, and the arrows move within it.
    EXPECT_EQ(QApplication::focusWidget(), view.term_rows.at(text_of(second[0]->term)));
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    // Two steps down from index 0 give index 2, and the marked row and the entry follow the focus.
    EXPECT_EQ(view.current_term.value_or(""), text_of(second[2]->term));
    EXPECT_EQ(selected_terms(view), std::vector<QString>{text_of(second[2]->term)});
    EXPECT_TRUE(entry_texts(view).contains(text_of(second[2]->one_line)));
    key(Qt::Key_End);
    EXPECT_EQ(view.current_term.value_or(""), text_of(second.back()->term));
    EXPECT_EQ(QApplication::focusWidget(), view.term_rows.at(text_of(second.back()->term)));

    // Return is pressed on a term row, not on a button, and still accepts and hides the dialog.
    key(Qt::Key_Return);
    EXPECT_EQ(view.result(), QDialog::Accepted);
    EXPECT_FALSE(view.isVisible());
}

TEST_F(Definitions, ASeeAlsoLinkTakenByKeyLeavesTheKeyboardOnTheTermsRow)
{
    // An entry whose first see-also term lies in another group.
    const definitions::DefinitionEntry* from = nullptr;
    QString to;
    for (const auto& entry : definitions::DEFINITIONS()) {
        for (std::string_view term : entry.see_also) {
            const auto found = definitions::BY_TERM().find(term);
            // The lookup is checked before its result is used, since a see-also term need not be
            // in the table.
            if (found != definitions::BY_TERM().end() && found->second->group != entry.group) {
                from = &entry;
                to = text_of(term);
                break;
            }
        }
        // The inner break leaves only the see-also loop; this one stops the outer loop, so the
        // first fitting entry is kept.
        if (from) {
            break;
        }
    }
    ASSERT_NE(from, nullptr);
    DefinitionsView view(text_of(from->term));
    view.show();
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    view.term_rows.at(text_of(from->term))->setFocus();
    // Tab on through the entry to the link.
    QPushButton* link = nullptr;
    // The limit of 20 presses ends the search if the link can never be reached by Tab; the
    // assertion after the loop then reports it.
    for (int i = 0; i < 20 && !link; ++i) {
        key(Qt::Key_Tab);
        auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget());
        if (button && button->text() == to) {
            link = button;
        }
    }
    ASSERT_NE(link, nullptr);
    // Space presses the focused link. The entry that held the link is replaced by the new one, so
    // the focus has to land on the row of the term now shown.
    key(Qt::Key_Space);
    EXPECT_EQ(view.current_term.value_or(""), to);
    EXPECT_EQ(view.current_group, text_of(definitions::BY_TERM().at(to.toStdString())->group));
    EXPECT_EQ(QApplication::focusWidget(), view.term_rows.at(to));
    // Moving on with Up shows that the row really takes keys and does not merely hold the focus.
    key(Qt::Key_Up);
    EXPECT_NE(view.current_term.value_or(""), to);
}

TEST_F(Definitions, ReturnInTheSearchFieldClosesTheDialog)
{
    DefinitionsView view;
    view.show();
    // exec() does not return until the dialog closes, so the typing is queued beforehand and runs
    // once its event loop has started.
    QTimer::singleShot(0, &view, [&] {
        view.search_field->setFocus();
        type(view.search_field, "tpc");
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(view.search_field, &key);
    });
    // Rejecting makes exec() return something other than Accepted, so the test fails instead of
    // hanging. The timer is tied to the view and goes with it.
    QTimer::singleShot(2000, &view, [&] { view.reject(); });  // only when Return failed
    EXPECT_EQ(view.exec(), QDialog::Accepted);
    // The search ignores case, unlike the term given to the constructor: "tpc" finds TPC.
    EXPECT_EQ(view.current_term.value_or(""), "TPC");
}

TEST_F(Definitions, GroupTitlesAndSymbols)
{
    EXPECT_EQ(GROUP_TITLES().size(), 7u);
    EXPECT_EQ(group_title("curves"), "The GZ curve");
    // A key with no title comes back unchanged.
    EXPECT_EQ(group_title("nowhere"), "nowhere");
    EXPECT_EQ(entry_symbol(*definitions::BY_TERM().at("Length between perpendiculars")), "L");
    // A term without a symbol gives an empty string.
    EXPECT_EQ(entry_symbol(*definitions::BY_TERM().at("True mean draught")), "");
}

}  // namespace
