// The header bar, the question bar, the quotation strip and the credit strip.
#include "app/fixtures/application.h"

#include "app/content/guide.h"
#include "app/window/header.h"
#include "app/kit/theme.h"
#include "app/kit/widgets.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace {

using namespace app;

// Drives the header bar, question bar, quotation strip and credit strip one at a time, each built
// by its own test without the main window. A test calls a setter, then reads the result back from
// the widget's public children or from its own summary, such as labels_shown() or shown_text().
// Most widgets here are never shown, so visibility is asked with isHidden(), which reports the
// widget's own state; isVisible() would be false for any child of an unshown parent.
class HeaderTest : public ::testing::Test {
protected:
    // Runs before each test body, because Qt aborts when a QWidget is constructed before the
    // application object.
    void SetUp() override { test_app::application(); }
};

// The pill at a place in the chips layout: 0 is the problem, 1 the book. Call set_chips() first,
// since itemAt() gives null past the end and is dereferenced here.
QFrame* pill(HeaderBar& header, int index)
{
    return qobject_cast<QFrame*>(header.chips->itemAt(index)->widget());
}

TEST_F(HeaderTest, LabelsFollowTheHeaderWidth)
{
    HeaderBar header;
    EXPECT_EQ(header.theory_button, nullptr);
    ASSERT_EQ(header._sized.size(), 8);
    // A new header starts in the full tier, before any fit_labels() call. labels_shown() leaves
    // out the two leading blanks the button texts carry.
    EXPECT_EQ(header.labels_shown(),
              (QStringList{"Show me the whole answer", "Tables", "Definitions", "Upload", "Print", "Export PDF",
                           "How to use this", "Help"}));

    header.fit_labels(1440);
    EXPECT_EQ(header.labels_shown().first(), QString("Show me the whole answer"));
    // One pixel under 1440 already moves to the short labels, and 1299 drops the texts altogether.
    header.fit_labels(1439);
    EXPECT_EQ(header.labels_shown(), (QStringList{"Whole answer", "Tables", "Define", "Upload", "Print", "PDF",
                                                  "Guide", "Help"}));
    // The minimum width has to be renewed with each change of text; one left from another tier
    // could let the layout squeeze a label.
    for (QPushButton* button : header._sized) {
        EXPECT_GE(button->minimumWidth(), button->sizeHint().width()) << button->text().toStdString();
    }
    header.fit_labels(1299);
    EXPECT_EQ(header.labels_shown(), QStringList(8, QString()));
    // Without text, the icon and the tooltip are all that tell the buttons apart.
    for (QPushButton* button : header._sized) {
        EXPECT_GE(button->minimumWidth(), button->sizeHint().width());
        EXPECT_FALSE(button->toolTip().isEmpty());
        EXPECT_FALSE(button->icon().isNull());
    }
    // Back to the full tier: the texts come back with their two blanks.
    header.fit_labels(1500);
    EXPECT_EQ(header._sized.first()->text(), QString("  Show me the whole answer"));
    EXPECT_EQ(header.tables_button->toolTip(), QString("Choose the ship data table to work against"));
    EXPECT_EQ(header.print_button->toolTip(), QString("Print"));
}

TEST_F(HeaderTest, ResizingFitsTheLabels)
{
    HeaderBar header;
    header.resize(1299, HEADER_H);
    // Qt holds back the resize event of a hidden widget until it is shown, so the first width
    // takes effect here; the second resize below is delivered at once.
    header.show();
    EXPECT_EQ(header.labels_shown(), QStringList(8, QString()));
    header.resize(1350, HEADER_H);
    EXPECT_EQ(header.labels_shown().at(5), QString("PDF"));
}

TEST_F(HeaderTest, PillsShowOwnMarksOnly)
{
    HeaderBar header;
    header.set_chips("P-DOCK", "Drydocking", "Ship A", "salt water");
    ASSERT_EQ(header.chips->count(), 2);
    // Mark, strong text, quiet text.
    QFrame* problem = pill(header, 0);
    EXPECT_EQ(problem->objectName(), QString("Pill"));
    EXPECT_FALSE(problem->findChildren<QLabel*>().first()->pixmap().isNull());

    header.set_chips("P-DOCK-MAXTRIM", "Drydocking, maximum trim", "Ship A", "");
    // Fetched anew after set_chips() rather than trusting the earlier pointer to outlive the
    // change.
    problem = pill(header, 0);
    const QList<QLabel*> labels = problem->findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 2);
    EXPECT_TRUE(labels.first()->pixmap().isNull());
    // QLabel::text() is not virtual, so the cast decides which text() is called. It is unchecked,
    // and holds only while the strong text comes first, as it does in a pill without a mark.
    EXPECT_EQ(static_cast<ElideLabel*>(labels.first())->text(), QString("P-DOCK-MAXTRIM"));
    // The book pill without a detail: glyph and strong text only.
    EXPECT_EQ(pill(header, 1)->findChildren<QLabel*>().size(), 2);
}

TEST_F(HeaderTest, BookPillAsksForTheTables)
{
    HeaderBar header;
    header.set_chips("P-TRIM-LCB", "Final draughts, LCB and LCG", "Ship A", "salt water");
    QFrame* book = pill(header, 1);
    EXPECT_TRUE(book->styleSheet().contains(QStringLiteral("QFrame#Pill:hover { border-color: %1; }").arg(BLUE)));
    EXPECT_EQ(book->toolTip(), QString("Choose the ship data table to work against"));
    // Counts both routes to the same signal: one from the click on the pill, one from the tables
    // button, 2 in all.
    int asked = 0;
    QObject::connect(&header, &HeaderBar::tablesRequested, [&] { ++asked; });
    // The header is never shown or laid out, so the pill is given a size that surely contains the
    // point (5, 5).
    book->resize(100, 26);
    const QPointF at(5, 5);
    QMouseEvent press(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(book, &press);
    QCoreApplication::sendEvent(book, &release);
    header.tables_button->click();
    EXPECT_EQ(asked, 2);
}

TEST_F(HeaderTest, EditionChipFollowsTheBuild)
{
    HeaderBar header;
    // Compared with the build's own flag, so the test holds either way: the chip must be there
    // with animations and absent without.
    bool chip = false;
    for (const QLabel* label : header.findChildren<QLabel*>()) {
        chip = chip || label->text() == QLatin1String("WITH ANIMATIONS");
    }
    EXPECT_EQ(chip, _animations_available());
}

TEST_F(HeaderTest, QuestionBarWordsACatalogueQuestion)
{
    QuestionBar bar;
    EXPECT_TRUE(bar.expanded());
    // The blank paragraph and the empty figure are dropped before joining, so neither leaves a
    // double space or a stray dot. The figures label sets three spaces round each dot,
    // shown_text() one.
    bar.set_question("Question TRIM-014", "Ship A", {"A ship of LBP 137.50 m floats in salt water", "  ",
                                                     "with a displacement of 21189 t."},
                     {"W 21189 t", "", "LCG 68.400 m foap"}, "  Required: Final draughts, LCB and LCG ");
    EXPECT_EQ(bar.eyebrow->text(), QString("QUESTION TRIM-014"));
    EXPECT_EQ(bar.source->text(), QString("Ship A"));
    EXPECT_FALSE(bar.more->isHidden());
    EXPECT_EQ(bar.more->text(), QString("Show less"));
    EXPECT_FALSE(bar.figures->isHidden());
    EXPECT_EQ(bar.figures->text(), QString::fromUtf8("W 21189 t   \u00B7   LCG 68.400 m foap"));
    EXPECT_EQ(bar.asked->text(), QString("Required: Final draughts, LCB and LCG"));
    EXPECT_EQ(bar.shown_text(), QString::fromUtf8("A ship of LBP 137.50 m floats in salt water with a displacement "
                                                  "of 21189 t. W 21189 t \u00B7 LCG 68.400 m foap"));

    // Collapsing takes the figures out of shown_text() as well as off the bar.
    bar.toggle();
    EXPECT_TRUE(bar.figures->isHidden());
    EXPECT_TRUE(bar.asked->isHidden());
    EXPECT_EQ(bar.more->text(), QString("Show the whole question"));
    EXPECT_EQ(bar.shown_text(),
              QString("A ship of LBP 137.50 m floats in salt water with a displacement of 21189 t."));

    // A new question keeps the collapsed state.
    bar.set_question("Question TRIM-015", "Ship B", {"Another question of some length here."}, {"W 9000 t"});
    EXPECT_FALSE(bar.expanded());
    EXPECT_TRUE(bar.figures->isHidden());
    EXPECT_EQ(bar.more->text(), QString("Show the whole question"));
}

// Collapsed, a long question takes two lines at most, cut with an ellipsis
// after the second and cut afresh when the bar's width changes; expanded, it
// is whole again. What the bar says it shows stays the whole prose.
TEST_F(HeaderTest, QuestionBarCollapsedShowsTwoLinesOfProse)
{
    QuestionBar bar;
    QString prose;
    for (int i = 0; i < 30; ++i) {
        prose += QStringLiteral("A ship of LBP 137.50 m floats in salt water at draughts F 6.10 m and A 7.30 m. ");
    }
    // The last copy's trailing blank would upset the exact comparisons below.
    prose = prose.trimmed();
    bar.set_question("Question TRIM-014", "Ship A", {prose}, {"W 21189 t"}, "Required: Final draughts");
    bar.show();
    // Wraps the label's present text to the given width in its own font, then divides the height
    // by the line spacing: 32 px at a spacing of 16 gives 2.
    const auto lines_at = [&](int width) {
        const QFontMetrics metrics(bar.text->font());
        return metrics.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, bar.text->text()).height() /
               metrics.lineSpacing();
    };
    for (const int width : {1200, 700, 420}) {
        bar.resize(width, 200);
        // Toggles on the first pass only. The later widths find the bar already collapsed, so they
        // test that resizing alone cuts the text again.
        if (bar.expanded()) {
            bar.toggle();
        }
        const int room = bar.width() - 48;  // no narrower than its buttons allow
        EXPECT_TRUE(bar.text->text().endsWith(QChar(0x2026))) << width;
        EXPECT_LE(lines_at(room), 2) << width;
        EXPECT_EQ(bar.shown_text(), prose) << width;
        // The tooltip carries the whole prose while the label is cut, and is empty when nothing is
        // cut, as the short question below shows.
        EXPECT_EQ(bar.text->toolTip(), prose) << width;
    }
    bar.toggle();
    EXPECT_EQ(bar.text->text(), prose);
    // A question that takes two lines or fewer is shown whole either way.
    bar.toggle();
    bar.set_question("Q", QString(), {"A short question."}, {"W 9000 t"});
    EXPECT_EQ(bar.text->text(), QString("A short question."));
    EXPECT_TRUE(bar.text->toolTip().isEmpty());
}

TEST_F(HeaderTest, QuestionBarWithoutText)
{
    QuestionBar bar;
    // With neither prose nor figures, the required line stays hidden even though one is given, and
    // there is nothing to expand.
    bar.set_question("The worked example", QString(), {}, {}, "Required: Final draughts, LCB and LCG");
    EXPECT_EQ(bar.eyebrow->text(), QString("THE WORKED EXAMPLE"));
    EXPECT_EQ(bar.text->text(), QString("No question text is stored for this one. The figures it was worked from "
                                        "are in the first stage."));
    EXPECT_TRUE(bar.more->isHidden());
    EXPECT_TRUE(bar.figures->isHidden());
    EXPECT_TRUE(bar.asked->isHidden());

    // Blank paragraphs count as no text, and an empty title falls back to a general one.
    bar.set_question(QString(), QString(), {"   ", ""}, {});
    EXPECT_EQ(bar.eyebrow->text(), QString("THE QUESTION"));
    EXPECT_TRUE(bar.more->isHidden());
    EXPECT_TRUE(bar.text->text().startsWith("No question text is stored"));

    // Figures alone get a different sentence, and the toggle stays because there is something to
    // fold away.
    bar.set_question("Q", QString(), {}, {"W 21189 t"});
    EXPECT_EQ(bar.text->text(), QString("The figures below are the question."));
    EXPECT_FALSE(bar.more->isHidden());
}

TEST_F(HeaderTest, QuestionBarStubStyling)
{
    QuestionBar bar;
    // The boundary is 30 characters of prose: at 29 the figures are set larger and in the stronger
    // INK, at 30 they return to 12 px and MID_TEXT.
    const QString prose29(29, QLatin1Char('a'));
    bar.set_question("Q", QString(), {prose29}, {"W 21189 t"});
    EXPECT_EQ(bar.figures->font().pixelSize(), 13);
    EXPECT_TRUE(bar.figures->styleSheet().contains(INK));
    bar.set_question("Q", QString(), {prose29 + "a"}, {"W 21189 t"});
    EXPECT_EQ(bar.figures->font().pixelSize(), 12);
    EXPECT_TRUE(bar.figures->styleSheet().contains(MID_TEXT));
}

TEST_F(HeaderTest, QuoteStripCutsLongWords)
{
    const QString exactly118(118, QLatin1Char('w'));
    // 118 is also the longest result of the cuts below: 115 characters and three dots.
    EXPECT_EQ(QuoteStrip::cut_words(exactly118), exactly118);
    // 130 characters whose cut at 115 ends in ", ; " : those are trimmed.
    const QString head = QString(111, QLatin1Char('w')) + QStringLiteral(", ; ");
    // 111 + 4 + 15 = 130. The cut at 115 falls just after the punctuation, which is trimmed back
    // to 111 before the dots are added.
    const QString long130 = head + QString(15, QLatin1Char('z'));
    ASSERT_EQ(long130.size(), 130);
    EXPECT_EQ(QuoteStrip::cut_words(long130), QString(111, QLatin1Char('w')) + "...");
    const QString plain130(130, QLatin1Char('q'));
    EXPECT_EQ(QuoteStrip::cut_words(plain130), QString(115, QLatin1Char('q')) + "...");

    QuoteStrip strip;
    strip.set_quote(Quote{"Short words.", "A Person", "A Work, 1900"});
    EXPECT_FALSE(strip.isHidden());
    EXPECT_EQ(strip.words->text(), QString("\"Short words.\""));
    EXPECT_EQ(strip.who->text(), QString("A Person"));
    EXPECT_EQ(strip.where->text(), QString("A Work, 1900"));
    strip.set_quote(std::nullopt);
    EXPECT_TRUE(strip.isHidden());
}

TEST_F(HeaderTest, QuoteStripFollowsTheSeed)
{
    QuoteStrip strip;
    strip.set_seed("P-TRIM-LCB|");
    // Pins this seed to index 5, so reordering QUOTES or changing how a seed picks can fail here.
    const Quote fifth = QUOTES[5];
    // Built from pointer and length, so the name needs no terminating null.
    EXPECT_EQ(strip.who->text(), QString::fromUtf8(fifth.person.data(), static_cast<qsizetype>(fifth.person.size())));
    EXPECT_FALSE(strip.isHidden());
    // Every quotation is shown whole or cut to fit.
    for (const Quote& quote : QUOTES) {
        strip.set_quote(quote);
        // 118 characters at most from cut_words(), plus the two quotation marks.
        EXPECT_LE(strip.words->text().size(), 120);
    }
}

TEST_F(HeaderTest, CreditStripTexts)
{
    CreditStrip credit;
    QStringList texts;
    for (const QLabel* label : credit.findChildren<QLabel*>()) {
        texts << label->text();
    }
    // Compares the full list in child order, so an extra label in the strip fails as surely as a
    // changed text.
    EXPECT_EQ(texts, (QStringList{CREDIT_NAME, CREDIT_SITE, CREDIT_DISCLAIMER}));
    EXPECT_EQ(credit.height(), CREDIT_H);
}

}  // namespace
