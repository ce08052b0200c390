// The hero column's cards of one step: the masthead, the formula, inputs,
// moments, written-out, result and look-up cards, the note and why strips
// and the typeset formula they show.

#include "app/window/hero.h"

#include "app/window/hero_parts.h"
#include "app/content/plans.h"
#include "app/drawings/sketches.h"
#include "app/kit/theme.h"
#include "app/kit/typeset.h"
#include "app/kit/widgets.h"
#include "app/window/reveal.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <array>
#include <map>
#include <set>
#include <string>
#include <tuple>

namespace app {

using namespace hero_parts;

namespace {

/// A typeset formula: the typesetter's rich text, wrapped. A rich label lays
/// its whole document out twice for every height a layout asks of it, and
/// the plan's formulas are asked the same widths on every pass, so each
/// width's height is measured once.
class FormulaLabel : public QLabel {
public:
    explicit FormulaLabel(const QString& html)
    {
        // The format is fixed rather than left to QLabel's guess, so a formula whose HTML holds
        // few tags is still read as rich text.
        setTextFormat(Qt::RichText);
        setText(html);
        setWordWrap(true);
    }
    // Answers from the map when this width was measured before, and otherwise asks QLabel once and
    // keeps the answer. A kept height holds only while the text, font, style and margins stay as
    // they were. The text is set once, in the constructor; code that changed it later would have
    // to empty the map as well, since a new text sends none of the events handled in changeEvent.
    int heightForWidth(int width) const override
    {
        if (const auto known = m_heights.find(width); known != m_heights.end()) {
            return known->second;
        }
        const int height = QLabel::heightForWidth(width);
        m_heights.emplace(width, height);
        return height;
    }

protected:
    void changeEvent(QEvent* event) override
    {
        // These three events can change how the text is laid out, so heights measured before them
        // no longer hold. The style sheet that set_formula puts on the label after making it is
        // one such change.
        switch (event->type()) {
        case QEvent::FontChange:
        case QEvent::StyleChange:
        case QEvent::ContentsRectChange:
            m_heights.clear();
            break;
        default:
            break;
        }
        // QLabel does its own work on these events, so the event is passed on whether or not the
        // map was emptied.
        QLabel::changeEvent(event);
    }

private:
    // Height by width in pixels. It is mutable because the layout asks through heightForWidth,
    // which is const.
    mutable std::map<int, int> m_heights;
};

/// Whether a stage's formula is a sentence rather than a formula: more than
/// eight words and no sign of equality or comparison.
bool reads_as_sentence(const QString& formula)
{
    // One such sign settles it, however long the text is: a rule of twenty words with a "<" in it
    // still counts as a formula.
    for (const QChar sign : {u'=', u'<', u'>', u'\u2264', u'\u2265'}) {
        if (formula.contains(sign)) {
            return false;
        }
    }
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    // Runs of blanks count as one break, and blanks at the ends add no empty word. Eight words are
    // still a formula; the ninth makes a sentence.
    return formula.split(blanks, Qt::SkipEmptyParts).size() > 8;
}

/// A plain frame dressed as a tile.
QFrame* tile_frame()
{
    // The frame has no parent yet; the layout it is added to gives it one. The style names the
    // object because QLabel is itself a QFrame: a plain QFrame rule would draw the border round
    // each label inside the tile too.
    auto* frame = new QFrame();
    frame->setObjectName(QStringLiteral("Tile"));
    frame->setStyleSheet(QStringLiteral("QFrame#Tile { %1 }").arg(card_style(BG, BORDER, 8)));
    return frame;
}

}  // namespace

QWidget* HeroView::masthead(int number)
{
    auto* head = new QWidget();
    head->setStyleSheet(QStringLiteral("background: transparent;"));
    auto* box = new QVBoxLayout(head);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(6);
    auto* top = row(10);
    top->addWidget(_label(QStringLiteral("Step %1 of %2").arg(number).arg(m_working.count()), 11, GOLD_TEXT, QFont::Bold,
                          false, QString(), 10.0, true));
    top->addWidget(vrule(12));
    // The stretch gives the purpose all the width left over by the step count and the rule, so it
    // wraps there instead of pushing the column wider.
    top->addWidget(wrapped(m_working.teaching(number).purpose, 12, MID_TEXT), 1);
    box->addLayout(top);
    QLabel* title = wrapped(m_working.title(number), 32, NAVY, QFont::DemiBold, QStringLiteral("serif"));
    title->setObjectName(QStringLiteral("StepTitle"));
    box->addWidget(title);
    const QString lead = m_working.teaching(number).lead;
    // A lead of nothing but blanks counts as none; a label for it would leave an empty gap under
    // the title.
    if (!lead.trimmed().isEmpty()) {
        QLabel* label = wrapped(lead, 16, INK);
        // Caps the length of a line of text, so the lead stays readable when the window is very
        // wide.
        label->setMaximumWidth(760);
        box->addWidget(label);
    }
    return tagged(head, "masthead");
}

// Builds the card from the Working's reason for skipping the step, then its notes, then a fixed
// closing line. It tests for no missing piece and never returns null.
QWidget* HeroView::skipped_card(int number)
{
    auto* card = new Card(BG, BORDER, 10, QString(), {18, 22, 18, 22}, 8);
    auto* head = row(8);
    head->addWidget(glyph_label(QStringLiteral("warn"), MUTED, 18));
    head->addWidget(eyebrow(QStringLiteral("This step is not needed here")), 1);
    card->add_layout(head);
    card->add(wrapped(m_working.skipped_text(number), 15, MID_TEXT));
    for (const QString& note : m_working.notes(number)) {
        card->add(wrapped(note, 13, MUTED_TEXT));
    }
    card->add(wrapped(QStringLiteral("It stays in the rail so the method reads in full. Nothing has been left out of "
                                     "the answer."),
                      12, MUTED_TEXT));
    return tagged(card, "skipped");
}

// Puts the words on the left and the sketch on the right of a flow box, which the column can turn
// into a stack. The text is chosen in order: the written formula, the engine's formula put into
// words, then the reason for the stage's kind. A card comes back even when all of these are empty,
// unlike the cards that return null.
QWidget* HeroView::formula_card(int number, const StageText& teaching)
{
    auto* card = new Card(WHITE, BORDER, 10, QString(), {20, 24, 20, 24}, 14);
    QBoxLayout* pair = flow_box(FLOW_PAIR, 24);
    auto* left = column_box(12);

    // Null when the working has no stage at this number, so each later use tests it first.
    const StageRec* engine_stage = m_working.stage(number);
    QString formula = teaching.formula ? *teaching.formula : QString();
    if (formula.trimmed().isEmpty() || (engine_stage && formula == engine_stage->formula)) {
        // Content derived from the engine's stages carries the engine's own
        // formula, identifiers and all ("rho", "LCF_foap"); on the card it is
        // put into words as the engine's formula always is. Written formulas
        // stand as written.
        formula = engine_stage ? humanise(engine_stage->formula) : QString();
    }
    // Tested after the choice above, because the engine's formula may be missing or blank as well.
    const bool has_formula = !formula.trimmed().isEmpty();
    // A "formula" that is a sentence of rules reads as words, not as a
    // formula set large.
    const bool sentence = has_formula && reads_as_sentence(formula);
    // The heading follows the kind of text below it: only a true formula is headed "Formula",
    // while a sentence or a reason is introduced as what the step is.
    left->addWidget(eyebrow(has_formula && !sentence ? QStringLiteral("Formula") : QStringLiteral("What this step is")));
    if (sentence) {
        left->addWidget(wrapped(formula, 15, INK));
    } else if (has_formula) {
        left->addWidget(wrapped(formula, 24, NAVY, QFont::DemiBold, QStringLiteral("serif")));
    } else if (const QString reason = plans::why_for(engine_stage ? engine_stage->key : QString());
               !reason.isEmpty()) {
        // Without a formula the step is said in the words of its kind's reason.
        left->addWidget(wrapped(reason, 15, INK));
    }
    if (teaching.terms && !teaching.terms->trimmed().isEmpty()) {
        left->addWidget(wrapped(*teaching.terms, 13, MID_TEXT));
    }

    // One tile per figure: a value already shown is not shown again, even
    // when it stands for another term.
    std::vector<InputCard> cards;
    // Holds the values as they will be shown, across all the headlines of the step, so a figure
    // used by two results gets one tile. The first input to bring a value keeps its term and
    // source. Inputs without a value all read "-" and so share a tile too.
    std::set<QString> seen;
    for (const LineRec& line : m_working.headlines(number)) {
        for (const InputCard& input : m_working.input_cards(number, line)) {
            const QString value = input.value.value_or(QStringLiteral("-"));
            if (seen.insert(value).second) {
                cards.push_back(input);
            }
        }
    }
    if (!cards.empty()) {
        auto* grid = new QGridLayout();
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setHorizontalSpacing(12);
        grid->setVerticalSpacing(12);
        // Equal stretch keeps both columns the same width whatever the length of the terms in
        // them.
        grid->setColumnStretch(0, 1);
        grid->setColumnStretch(1, 1);
        for (std::size_t i = 0; i < cards.size(); ++i) {
            // Fills the grid row by row, two to a row: the third card has i = 2 and lands in row
            // 1, column 0.
            grid->addWidget(input_tile(cards[i]), static_cast<int>(i / 2), static_cast<int>(i % 2));
        }
        left->addLayout(grid);
    }
    // Takes up the spare height when the sketch is taller than the words, so the tiles stay
    // directly under the formula instead of being spread out.
    left->addStretch(1);
    pair->addLayout(left, 1);

    if (teaching.sketch && !teaching.sketch->isEmpty()) {
        // The left side is already in place, so a failure in here costs only the sketch.
        // sketch_pixmap runs before any widget of the right side is made, so nothing half-built is
        // left over if it throws.
        try {
            const std::optional<QPixmap> sketch =
                sketches::sketch_pixmap(*teaching.sketch, m_working.sketch_labels(number), SKETCH_W, SKETCH_H);
            // Two ways of having no sketch are covered: no pixmap at all, and a pixmap that is
            // null.
            if (sketch && !sketch->isNull()) {
                auto* right = column_box(6);
                // The caption and the picture sit in one widget of fixed width, so they move
                // together when the pair is stacked.
                auto* holder = new QWidget();
                holder->setFixedWidth(SKETCH_W);
                holder->setStyleSheet(QStringLiteral("background: transparent;"));
                holder->setLayout(right);
                right->addWidget(eyebrow(QStringLiteral("Sketch, not to scale")));
                right->addWidget(svg_label(*sketch, SKETCH_W, SKETCH_H));
                right->addStretch(1);
                holder->setProperty(CARD, QStringLiteral("sketch"));
                // No stretch here against 1 for the words: all spare width goes to the left side,
                // and the sketch stays at the top of the row.
                pair->addWidget(holder, 0, Qt::AlignTop);
            }
        } catch (const std::exception&) {
            // No sketch: the card stands without it.
        }
    }
    card->add_layout(pair);
    return tagged(card, "formula");
}

// Shows one input as its term, a chip for where it came from, and its figure with the unit. The
// chip's colour is taken from the start of the source text, so the wording of the source matters:
// "from Step 3" gives blue, a text starting with "Book" gives teal, and anything else keeps the
// neutral colours. The match heeds upper and lower case.
QWidget* HeroView::input_tile(const InputCard& input)
{
    QFrame* tile = tile_frame();
    auto* box = new QVBoxLayout(tile);
    box->setContentsMargins(14, 10, 14, 10);
    box->setSpacing(4);
    auto* head = row(8);
    // A long term wraps rather than widening the tile past a narrow column.
    head->addWidget(wrapped(input.term, 12, NAVY, QFont::DemiBold), 1);
    if (!input.source.isEmpty()) {
        QString colour = MID_TEXT;
        QString ground = BG_PANEL;
        if (input.source.startsWith(QLatin1String("Book"))) {
            colour = TEAL;
            ground = TEAL_TINT;
        } else if (input.source.startsWith(QLatin1String("from Step"))) {
            colour = BLUE;
            ground = BLUE_TINT;
        }
        head->addWidget(new Chip(input.source, colour, ground));
    }
    box->addLayout(head);
    // Figure and unit differ in size (22 and 13), so both are aligned on the baseline; centred,
    // the unit would float above the foot of the figure.
    auto* figure = row(6);
    figure->addWidget(_label(input.value.value_or(QStringLiteral("-")), 22, INK, QFont::DemiBold), 0,
                      Qt::AlignBaseline);
    if (!input.unit.isEmpty()) {
        figure->addWidget(_label(input.unit, 13, MID_TEXT), 0, Qt::AlignBaseline);
    }
    // Keeps the unit close to its figure by sending the spare width to the right.
    figure->addStretch(1);
    box->addLayout(figure);
    box->addStretch(1);
    tile->setProperty(CARD, QStringLiteral("input"));
    return tile;
}

// Lays out the stage's given lines as tiles, three to a row. Returns null when there is nothing to
// show, so the caller must test the result before adding it to the column.
QWidget* HeroView::inputs_card(int number)
{
    const StageRec* stage = m_working.stage(number);
    const std::vector<LineRec> lines = m_working.given_lines(number);
    // The stage is tested first because table_set is read through it. A stage with table_set gets
    // no card here even when it has given lines.
    if (!stage || stage->table_set || lines.empty()) {
        return nullptr;
    }
    auto* card = new Card();
    card->add(eyebrow(QStringLiteral("The figures you are using")));
    auto* grid = new QGridLayout();
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(12);
    // All three columns get the same stretch, so tiles keep an even width when the last row is not
    // full.
    for (int c = 0; c < 3; ++c) {
        grid->setColumnStretch(c, 1);
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        QFrame* tile = tile_frame();
        auto* box = new QVBoxLayout(tile);
        box->setContentsMargins(14, 10, 14, 10);
        box->setSpacing(3);
        box->addWidget(wrapped(m_working.label_text(lines[i]), 12, NAVY, QFont::DemiBold));
        box->addWidget(wrapped(m_working.result_text(lines[i]), 15, INK, QFont::DemiBold));
        box->addStretch(1);  // a taller neighbour in the row leaves the words at the top
        // Row by row, three to a row: the fifth line has i = 4 and goes to row 1, column 1.
        grid->addWidget(tile, static_cast<int>(i / 3), static_cast<int>(i % 3));
    }
    card->add_layout(grid);
    return tagged(card, "inputs");
}

// Builds one grid for the heads, the items and the totals, so the figures line up down each
// column. Row 0 holds the heads and r then walks down: with three items they take rows 1 to 3, the
// rule row 4 and the totals row 5.
QWidget* HeroView::moments_card(const MomentsTable& table)
{
    auto* card = new Card(WHITE, BORDER, 10, QString(), {16, 24, 16, 24}, 10);
    card->add(eyebrow(QStringLiteral("The moments table, about the after perpendicular")));
    auto* grid = new QGridLayout();
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(18);
    grid->setVerticalSpacing(5);
    // Only the item column stretches, which keeps the three columns of figures together at the
    // right edge.
    grid->setColumnStretch(0, 1);
    const QStringList heads = {QStringLiteral("Item"), QStringLiteral("t"), QStringLiteral("m foap"),
                               QStringLiteral("t m")};
    for (int c = 0; c < heads.size(); ++c) {
        grid->addWidget(_label(heads[c], 11, MID_TEXT, QFont::DemiBold, false, QString(), 0.6, true), 0, c,
                        c == 0 ? Qt::AlignLeft : Qt::AlignRight);
    }
    int r = 1;
    for (const MomentsRow& item : table.rows) {
        // A negative item has its weight and moment in red; its lever stays in the normal colour.
        const QString strong = item.negative ? QString(RED) : QString(INK);
        grid->addWidget(_label(item.item, 14, INK), r, 0, Qt::AlignLeft | Qt::AlignVCenter);
        grid->addWidget(_label(item.weight, 14, strong), r, 1, Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(_label(item.lever, 14, INK), r, 2, Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(_label(item.moment, 14, strong), r, 3, Qt::AlignRight | Qt::AlignVCenter);
        ++r;
    }
    // The rule spans all four columns and takes a row of its own, hence the step of r before the
    // totals are placed.
    grid->addWidget(hrule(BORDER), r++, 0, 1, 4);
    grid->addWidget(_label(QStringLiteral("Final"), 14, NAVY, QFont::Bold), r, 0, Qt::AlignLeft | Qt::AlignVCenter);
    // A total the table does not have leaves its cell blank rather than dropping the row.
    grid->addWidget(_label(table.total_weight.value_or(QString()), 14, NAVY, QFont::Bold), r, 1,
                    Qt::AlignRight | Qt::AlignVCenter);
    // Levers are not added up, so their cell in the totals row is left empty.
    grid->addWidget(_label(QString(), 14, NAVY, QFont::Bold), r, 2);
    grid->addWidget(_label(table.total_moment.value_or(QString()), 14, NAVY, QFont::Bold), r, 3,
                    Qt::AlignRight | Qt::AlignVCenter);
    card->add_layout(grid);
    return tagged(card, "moments");
}

// Writes each line as subject = substitution = result. The computed lines are used when there are
// any; otherwise the headlines that carry an expression stand in for them. Returns null when
// neither gives a line.
QWidget* HeroView::written_card(int number)
{
    std::vector<LineRec> lines = m_working.computed_lines(number);
    if (lines.empty()) {
        for (const LineRec& line : m_working.headlines(number)) {
            // A headline without an expression has no working to write out, so it would leave
            // nothing between the two "=" signs.
            if (!line.expression.trimmed().isEmpty()) {
                lines.push_back(line);
            }
        }
    }
    if (lines.empty()) {
        return nullptr;
    }
    auto* card = new Card(WHITE, BORDER, 10, QString(), {16, 24, 16, 24}, 10);
    card->add(eyebrow(QStringLiteral("Written out, as the examiner wants to see it")));
    const QString serif = QStringLiteral("serif");
    for (const LineRec& line : lines) {
        // The subject beside its working, or above it when the column is narrow.
        QBoxLayout* cells = flow_box(FLOW_LINE, 12);
        // The signs, the substitution and the answer are held in a row of their own inside the
        // flow box. When the subject moves above, this row stays whole and the sum still reads
        // from left to right.
        auto* sums = row(12);
        QLabel* subject = wrapped(label_subject(m_working.label_text(line)), 17, NAVY, QFont::DemiBold, serif);
        // The minimum widths decide how narrow the line can get before the arrangement must
        // change. Side by side they need 150 + 190 + 120 = 460 pixels, besides gaps and signs;
        // with the subject above, the row of sums needs only 190 + 120 = 310. Changing one of them
        // moves the width at which the column changes its arrangement.
        subject->setMinimumWidth(150);
        subject->setMaximumWidth(300);
        QLabel* substitution = wrapped(m_working.expression_text(line), 17, INK, QFont::Normal, serif);
        substitution->setMinimumWidth(190);
        cells->addWidget(subject, 0, Qt::AlignTop);
        sums->addWidget(_label(QStringLiteral("="), 17, MUTED_TEXT, QFont::Normal, false, serif), 0, Qt::AlignTop);
        sums->addWidget(substitution, 1, Qt::AlignTop);
        // A line whose working is its figure ("Draughts = F 6.657 A 7.857")
        // ends there, not on an "=" with nothing after it.
        if (const QString result = m_working.result_text(line); !result.isEmpty()) {
            QLabel* answer = wrapped(result, 17, NAVY, QFont::Bold, serif);
            answer->setMinimumWidth(120);
            sums->addWidget(_label(QStringLiteral("="), 17, MUTED_TEXT, QFont::Normal, false, serif), 0,
                            Qt::AlignTop);
            sums->addWidget(answer, 0, Qt::AlignTop);
        }
        cells->addLayout(sums, 1);
        card->add_layout(cells);
    }
    return tagged(card, "written");
}

// Shows the step's headlines, the first three at most, on a dark card. A result is either a
// figure, with a unit and perhaps a meaning, or words alone. Returns null when the step has no
// headline.
QWidget* HeroView::result_card(int number)
{
    const std::vector<LineRec> lines = m_working.headlines(number);
    if (lines.empty()) {
        return nullptr;
    }
    auto* frame = new QFrame();
    frame->setObjectName(QStringLiteral("ResultCard"));
    frame->setStyleSheet(QStringLiteral("QFrame#ResultCard { background: %1; border-radius: 10px; }").arg(NAVY));
    frame->setMinimumWidth(220);
    // No wider than the sketch, and thus of a width that can stand beside the written-out lines.
    frame->setMaximumWidth(SKETCH_W);
    auto* box = new QVBoxLayout(frame);
    box->setContentsMargins(20, 16, 20, 16);
    box->setSpacing(6);
    box->addWidget(_label(QStringLiteral("Result of this step"), 11, MUTED, QFont::Bold, false, QString(), 1.0, true));
    // With more than one headline each needs its name beside it, and the figures are set smaller,
    // 22 instead of 30, to leave room.
    const bool several = lines.size() > 1;
    for (std::size_t i = 0; i < lines.size() && i < 3; ++i) {
        const ShownResult shown = m_working.show_result(lines[i]);
        auto* head = row(8);
        if (several) {
            head->addWidget(_label(label_subject(m_working.label_text(lines[i])), 12, MUTED));
        }
        // This decides how meaning is used: with a figure it is a remark below it, and without one
        // it is the result itself.
        if (shown.figure) {
            head->addWidget(_label(*shown.figure, several ? 22 : 30, GOLD, QFont::Bold), 0, Qt::AlignBaseline);
            if (!shown.unit.isEmpty()) {
                head->addWidget(_label(shown.unit, 14, MUTED), 0, Qt::AlignBaseline);
            }
            head->addStretch(1);
            box->addLayout(head);
            if (!shown.meaning.isEmpty()) {
                // Among several results the remark is a small line under its figure; a single
                // result has room for a mark beside larger words.
                if (several) {
                    box->addWidget(wrapped(shown.meaning, 12, TEAL_LIGHT));
                } else {
                    auto* meaning = row(8);
                    meaning->addWidget(svg_label(mark_for(QStringLiteral("P-TRIM-LCB"), TEAL_LIGHT, 16), 16, 16),
                                       0, Qt::AlignTop);
                    meaning->addWidget(wrapped(shown.meaning, 13, WHITE), 1);
                    box->addLayout(meaning);
                }
            }
        } else {
            // A result in words ("sagging", "increased") is named above it:
            // alone it would not say what it is of.
            if (!several) {
                if (const QString name = label_subject(m_working.label_text(lines[i])); !name.isEmpty()) {
                    box->addWidget(wrapped(name, 12, MUTED));
                }
            }
            // Among several results the name is already in this row, so the words follow it on the
            // same line; a single result has its name on the line above.
            head->addWidget(wrapped(shown.meaning, 14, WHITE), 1);
            box->addLayout(head);
        }
    }
    return tagged(frame, "result");
}

// Shows each table read as a line saying what was read, a transcript of the steps and any
// warnings. Several reads share the one card, in the order the Working gives them. Returns null
// when the step read no table.
QWidget* HeroView::lookup_card(int number)
{
    const std::vector<TableRead> reads = m_working.table_reads(number);
    if (reads.empty()) {
        return nullptr;
    }
    auto* card = new Card(BG, BORDER, 10, QString(), {16, 22, 16, 22}, 8);
    auto* head = row(8);
    head->addWidget(glyph_label(QStringLiteral("book"), BLUE, 16));
    head->addWidget(eyebrow(QStringLiteral("How the table was read")), 1);
    card->add_layout(head);
    for (const TableRead& read : reads) {
        QStringList about;
        // Blank parts are left out before joining, so a read without a water entry gives "table,
        // purpose" and not two commas in a row.
        for (const QString& part : {humanise(read.table), read.water, read.purpose}) {
            if (!part.trimmed().isEmpty()) {
                about.push_back(part);
            }
        }
        if (!about.isEmpty()) {
            card->add(wrapped(about.join(QStringLiteral(", ")), 13, MID_TEXT));
        }
        // One step to a line. Plain text keeps a "<" in a step from being taken for markup, and
        // the fixed-width font without wrapping keeps figures that were lined up in columns under
        // one another.
        auto* transcript = new QLabel(humanise(read.steps.join(QLatin1Char('\n'))));
        transcript->setObjectName(QStringLiteral("Transcript"));
        transcript->setTextFormat(Qt::PlainText);
        transcript->setFont(mono(12));
        transcript->setWordWrap(false);
        transcript->setTextInteractionFlags(Qt::TextSelectableByMouse);
        transcript->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        transcript->setStyleSheet(QStringLiteral("QLabel#Transcript { color: %1; background: %2; border: 1px solid "
                                                 "%3; border-radius: 6px; padding: 10px 12px 10px 12px; }")
                                      .arg(INK, WHITE, BORDER));
        auto* scroll = new QScrollArea();
        scroll->setObjectName(QStringLiteral("TranscriptScroll"));
        scroll->setFrameShape(QFrame::NoFrame);
        // Lets a short transcript fill the box. A longer or wider one keeps the size it needs and
        // is scrolled, so a long step never widens the column.
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        scroll->setStyleSheet(QStringLiteral("QScrollArea#TranscriptScroll { background: transparent; }"));
        // The scroll area takes ownership of the transcript here.
        scroll->setWidget(transcript);
        const int line_count = std::max<int>(1, static_cast<int>(read.steps.size()));
        // The box grows with the number of steps up to a limit: four steps ask for 30 + 15 * 4 =
        // 90 pixels, thirteen for 225, and from fourteen on it stays at 230 and scrolls. A read
        // without steps counts as one line, 45 pixels.
        scroll->setMinimumHeight(std::min(230, 30 + 15 * line_count));
        card->add(scroll);
        for (const QString& warning : read.warnings) {
            card->add(wrapped(warning, 12, RED));
        }
    }
    return tagged(card, "lookup");
}

QWidget* HeroView::note_strip(const QString& note)
{
    auto* card = new Card(BLUE_TINT, BLUE_TINT, 8, QString(), {10, 16, 10, 16}, 4);
    card->add(wrapped(note, 13, NAVY));
    return tagged(card, "note");
}

// The text is not tested here, so whether a step has a reason worth a card is for the caller to
// decide.
QWidget* HeroView::why_card(const QString& why)
{
    auto* card = new Card(GOLD_TINT, GOLD_BORDER, 8, GOLD, {14, 18, 14, 18}, 0);
    auto* line = row(14);
    line->addWidget(glyph_label(QStringLiteral("lamp"), GOLD_DARK, 20), 0, Qt::AlignTop);
    auto* words = column_box(4);
    words->addWidget(_label(QStringLiteral("Why this matters"), 12, GOLD_TEXT, QFont::Bold, false, QString(), 0.4));
    words->addWidget(wrapped(why, 14, INK));
    line->addLayout(words, 1);
    card->add_layout(line);
    return tagged(card, "why");
}

// Tries the typesetter first and falls back to the text as written, in a serif font, so the caller
// gets a widget either way and never null. The plan uses this for each of its formulas.
QWidget* HeroView::set_formula(const QString& text)
{
    auto* holder = new QWidget();
    holder->setStyleSheet(QStringLiteral("background: transparent;"));
    auto* box = new QVBoxLayout(holder);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(2);
    std::optional<typeset::Typeset> set;
    try {
        set = typeset::to_html(text, 15, INK);
    } catch (const std::exception&) {
        set.reset();
    }
    // A typesetter that throws and one that gives back empty HTML are treated alike: both lead to
    // the plain text below.
    if (set && !set->html.isEmpty()) {
        auto* label = new FormulaLabel(set->html);
        label->setStyleSheet(QStringLiteral("background: transparent;"));
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        box->addWidget(label);
        // The typesetter's remark goes under the formula, and only when there is one.
        if (!set->note.isEmpty()) {
            box->addWidget(wrapped(set->note, 12, MID_TEXT));
        }
    } else {
        box->addWidget(wrapped(text, 13, INK, QFont::Normal, QStringLiteral("serif")));
    }
    return holder;
}

}  // namespace app
