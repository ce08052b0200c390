#include "app/window/hero.h"

#include "app/content/common_errors.h"
#include "app/content/plans.h"
#include "app/working/plan.h"
#include "app/content/symbols.h"
#include "app/drawings/diagram.h"
#include "app/drawings/sketches.h"
#include "app/kit/theme.h"
#include "app/kit/typeset.h"
#include "app/kit/widgets.h"
#include "app/window/diagram_box.h"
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

namespace {

const char* const CARD = "card";

// A width of an arrangement not measured yet.
constexpr int UNMEASURED = -1;

// The room above and below the "more below" label in its strip.
constexpr int MORE_GAP = 6;

// The boxes that change their arrangement with the column's width (see
// HeroView::reflow): a pair of cards side by side that stack when narrow, and
// a written-out line whose subject goes above its working when narrower.
const char* const FLOW_PAIR = "FlowPair";
const char* const FLOW_LINE = "FlowLine";

QBoxLayout* flow_box(const char* name, int spacing)
{
    auto* layout = new QBoxLayout(QBoxLayout::LeftToRight);
    layout->setObjectName(QString::fromLatin1(name));
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

/// Tags a card with its kind, so the column's order can be read back.
QWidget* tagged(QWidget* widget, const char* kind)
{
    widget->setProperty(CARD, QString::fromLatin1(kind));
    return widget;
}

QHBoxLayout* row(int spacing)
{
    auto* layout = new QHBoxLayout();
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

QVBoxLayout* column_box(int spacing)
{
    auto* layout = new QVBoxLayout();
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

QLabel* wrapped(const QString& text, int size, const QString& colour, QFont::Weight weight = QFont::Normal,
                const QString& family = QString(), std::optional<double> spacing = std::nullopt)
{
    return _label(text, size, colour, weight, true, family, spacing);
}

/// A typeset formula: the typesetter's rich text, wrapped. A rich label lays
/// its whole document out twice for every height a layout asks of it, and
/// the plan's formulas are asked the same widths on every pass, so each
/// width's height is measured once.
class FormulaLabel : public QLabel {
public:
    explicit FormulaLabel(const QString& html)
    {
        setTextFormat(Qt::RichText);
        setText(html);
        setWordWrap(true);
    }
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
        switch (event->type()) {
        case QEvent::FontChange:
        case QEvent::StyleChange:
        case QEvent::ContentsRectChange:
            m_heights.clear();
            break;
        default:
            break;
        }
        QLabel::changeEvent(event);
    }

private:
    mutable std::map<int, int> m_heights;
};

/// Whether a stage's formula is a sentence rather than a formula: more than
/// eight words and no sign of equality or comparison.
bool reads_as_sentence(const QString& formula)
{
    for (const QChar sign : {u'=', u'<', u'>', u'\u2264', u'\u2265'}) {
        if (formula.contains(sign)) {
            return false;
        }
    }
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return formula.split(blanks, Qt::SkipEmptyParts).size() > 8;
}

/// A plain frame dressed as a tile.
QFrame* tile_frame()
{
    auto* frame = new QFrame();
    frame->setObjectName(QStringLiteral("Tile"));
    frame->setStyleSheet(QStringLiteral("QFrame#Tile { %1 }").arg(card_style(BG, BORDER, 8)));
    return frame;
}

/// The working's drawing, or nothing when there is none or it fails.
std::optional<Drawing> drawing_for(const Working& working)
{
    try {
        auto diagram = for_working(working);
        if (!diagram) {
            return std::nullopt;
        }
        Drawing drawing;
        drawing.title = QString::fromStdString(diagram->title());
        drawing.note = QString::fromStdString(diagram->note());
        drawing.svg = [held = *diagram](double t) { return held.svg(t); };
        return drawing;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

/// Shows the cards of a layout and of the layouts within it, as the event
/// loop would, except those hidden on purpose.
void show_cards(QLayout* layout)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (QWidget* card = item->widget()) {
            if (!(card->isHidden() && card->testAttribute(Qt::WA_WState_ExplicitShowHide))) {
                card->setVisible(true);
            }
        } else if (QLayout* inner = item->layout()) {
            show_cards(inner);
        }
    }
}

}  // namespace

HeroView::HeroView(QWidget* parent) : QScrollArea(parent)
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_pages = new QWidget();
    m_pages->setObjectName(QStringLiteral("HeroBody"));
    m_pages->setStyleSheet(QStringLiteral("QWidget#HeroBody { background: transparent; }"));
    m_stack = column_box(0);
    m_pages->setLayout(m_stack);
    open_page();
    setWidget(m_pages);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));

    // The label stands in a strip of its own under the view, never over the text.
    m_more = new QLabel(QStringLiteral("more below"), this);
    m_more->setFont(sans(11, QFont::Bold, 0.6));
    m_more->setAlignment(Qt::AlignCenter);
    m_more->setStyleSheet(QStringLiteral("color: %1; background: %2; border: 1px solid %3; border-radius: 11px; "
                                         "padding: 3px 12px 3px 12px;")
                              .arg(MID_TEXT, WHITE, BORDER_STRONG));
    m_more->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_more->hide();
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &HeroView::place_more_below);
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, &HeroView::place_more_below);
}

DiagramBox* HeroView::diagram_box() const { return m_body->findChild<DiagramBox*>(); }

QWidget* HeroView::current_result_card() const { return m_body->findChild<QFrame*>(QStringLiteral("ResultCard")); }

void HeroView::reveal_result() { reveal(this, current_result_card(), 8); }

void HeroView::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    reflow(false);
    place_more_below();
}

void HeroView::arrange(Flow flow)
{
    const bool pairs_stack = flow != Flow::Wide;
    const bool lines_stack = flow == Flow::Narrow;
    for (QBoxLayout* box : m_body->findChildren<QBoxLayout*>(QString::fromLatin1(FLOW_PAIR))) {
        box->setDirection(pairs_stack ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
        box->setSpacing(pairs_stack ? 16 : 24);
    }
    for (QBoxLayout* box : m_body->findChildren<QBoxLayout*>(QString::fromLatin1(FLOW_LINE))) {
        box->setDirection(lines_stack ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
        box->setSpacing(lines_stack ? 2 : 12);
    }
    m_flow = flow;
}

void HeroView::reflow(bool measure)
{
    static constexpr std::array<Flow, 3> flows = {Flow::Wide, Flow::Stacked, Flow::Narrow};
    if (measure) {
        // What each arrangement needs is measured once per build, and only
        // when it is asked for: the widths do not change with the column's,
        // only the room does, and where the widest fits the others are never
        // wanted.
        // A card added to the shown column shows only once the event loop
        // turns, and until then its layout counts it as empty; it is shown
        // now, as it would be then, unless it was hidden on purpose.
        show_cards(m_column);
        m_body->ensurePolished();
        m_need.fill(UNMEASURED);
        m_flow = Flow::Wide;
    }
    // The room is the column's width less the vertical scroll bar, whether
    // or not the bar shows yet, so a change of arrangement that brings the
    // bar in or takes it away cannot undo itself.
    const int room = contentsRect().width() - verticalScrollBar()->sizeHint().width();
    Flow wanted = Flow::Narrow;
    for (std::size_t i = 0; i < flows.size(); ++i) {
        if (m_need[i] == UNMEASURED) {
            arrange(flows[i]);
            // A layout keeps the sizes it last worked out, and a widget's
            // place in its parent's layout keeps its own; both are asked anew.
            for (QLayout* layout : m_body->findChildren<QLayout*>()) {
                layout->invalidate();
            }
            for (QWidget* widget : m_body->findChildren<QWidget*>()) {
                if (widget->layout() != nullptr) {
                    widget->updateGeometry();
                }
            }
            m_need[i] = m_body->minimumSizeHint().width();
        }
        if (m_need[i] <= room) {
            wanted = flows[i];
            break;
        }
    }
    if (wanted != m_flow) {
        arrange(wanted);
    }
}

void HeroView::place_more_below()
{
    if (m_placing) {
        return;  // the strip's own change of the view's height, settled below
    }
    m_placing = true;
    const QScrollBar* bar = verticalScrollBar();
    bool wanted = false;
    int strip = 0;
    // Opening the strip makes the view shorter and leaves more to scroll,
    // closing it leaves less: either way the answer stands once the range has
    // followed, so this settles in two rounds.
    for (int round = 0; round < 3; ++round) {
        wanted = bar->maximum() - bar->value() > 12;
        strip = wanted ? m_more->sizeHint().height() + 2 * MORE_GAP : 0;
        if (viewportMargins().bottom() == strip) {
            break;
        }
        setViewportMargins(0, 0, 0, strip);
    }
    m_placing = false;
    if (!wanted) {
        m_more->hide();
        return;
    }
    m_more->adjustSize();
    const QRect port = viewport()->geometry();
    m_more->move(port.left() + static_cast<int>((port.width() - m_more->width()) / 2.0), port.bottom() + 1 + MORE_GAP);
    m_more->show();
    m_more->raise();
}

void HeroView::clear_column()
{
    // The old drawing stops here: a hidden page keeps its widgets, and an
    // unshown view sends no hide event, so the timer would run on.
    for (DiagramBox* box : m_body->findChildren<DiagramBox*>()) {
        box->timer()->stop();
    }
}

void HeroView::open_page()
{
    m_body = new QWidget(m_pages);
    m_column = new QVBoxLayout(m_body);
    m_column->setContentsMargins(32, 24, 32, 20);
    m_column->setSpacing(16);
    m_stack->addWidget(m_body);
    m_shown = 0;
}

void HeroView::leave_page()
{
    clear_column();
    if (m_shown == 0) {
        // Out of the tree at once, so that no search of the view finds it.
        m_stack->removeWidget(m_body);
        m_body->setParent(nullptr);
        m_body->deleteLater();
    } else {
        m_body->hide();
        m_kept_flow[m_shown] = PageFlow{m_flow, m_need};
    }
    m_body = nullptr;
    m_column = nullptr;
}

void HeroView::drop_pages()
{
    for (const auto& [number, page] : m_kept) {
        m_stack->removeWidget(page);
        page->setParent(nullptr);
        page->deleteLater();
    }
    m_kept.clear();
    m_kept_flow.clear();
}

namespace {

bool same_texts(const TeachingContent& a, const TeachingContent& b)
{
    const auto fields = [](const StageText& t) {
        return std::tie(t.stage, t.key, t.title, t.purpose, t.lead, t.formula, t.terms, t.sketch, t.why, t.skipped);
    };
    if (a.PROBLEM.id != b.PROBLEM.id || a.PROBLEM.title != b.PROBLEM.title || a.PROBLEM.blurb != b.PROBLEM.blurb ||
        a.STAGES.size() != b.STAGES.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.STAGES.size(); ++i) {
        if (fields(a.STAGES[i]) != fields(b.STAGES[i])) {
            return false;
        }
    }
    return true;
}

/// Whether every card made for `a` would be made the same for `b`.
bool same_working(const Working& a, const Working& b)
{
    return a.problem_id() == b.problem_id() && a.given() == b.given() && a.result() == b.result() &&
           same_texts(a.content(), b.content());
}

}  // namespace

void HeroView::show_stage(const Working& working, int number)
{
    if (m_kept.empty() || !same_working(m_working, working)) {
        leave_page();
        drop_pages();
        m_working = working;
    } else if (m_shown != 0 && m_shown == number) {
        return;
    } else {
        leave_page();
    }
    if (const auto kept = m_kept.find(number); kept != m_kept.end()) {
        m_body = kept->second;
        m_column = static_cast<QVBoxLayout*>(m_body->layout());
        m_shown = number;
        // The page keeps the arrangement it was left in; the room may have
        // changed since.
        if (const auto flow = m_kept_flow.find(number); flow != m_kept_flow.end()) {
            m_flow = flow->second.flow;
            m_need = flow->second.need;
        }
        reflow(false);
        m_body->show();
        if (number == 1) {
            if (DiagramBox* box = diagram_box()) {
                box->play();
            }
        }
        return;
    }
    open_page();
    fill_stage(number);
    // Shown now rather than when the event loop turns, so that the view can
    // be scrolled to its cards at once, and at the width of the pages.
    show_at_width(m_body, m_pages->width());
    if (m_working.stage(number)) {
        m_shown = number;
        m_kept[number] = m_body;
    }
}

void HeroView::fill_stage(int number)
{
    const StageRec* stage = m_working.stage(number);
    if (!stage) {
        m_column->addWidget(tagged(plain_card(QStringLiteral("This step is not in the working"),
                                              QStringLiteral("The engine returned no stage %1 for this problem.")
                                                  .arg(number),
                                              std::nullopt),
                                   "missing"));
        m_column->addStretch(1);
        return;
    }
    const StageText& teaching = m_working.teaching(number);

    m_column->addWidget(masthead(number));
    if (stage->skipped) {
        m_column->addWidget(skipped_card(number));
    } else {
        m_column->addWidget(formula_card(number, teaching));
        if (QWidget* inputs = inputs_card(number)) {
            m_column->addWidget(inputs);
        }
        bool moments_shown = false;
        if (stage->table_set) {
            // The moments table belongs to the stage that recorded it; a later
            // stage with a table of its own keeps its written-out lines.
            const std::optional<MomentsTable> table = m_working.moments_table();
            if (table && table->stage == stage->stage) {
                m_column->addWidget(moments_card(*table));
                moments_shown = true;
            }
        }
        QWidget* written = moments_shown ? nullptr : written_card(number);
        QWidget* result = result_card(number);
        if (written || result) {
            QBoxLayout* pair = written && result ? flow_box(FLOW_PAIR, 24) : row(24);
            if (written) {
                pair->addWidget(written, 1);
            }
            if (result) {
                pair->addWidget(result, 0, Qt::AlignTop);
                if (!written) {
                    pair->addStretch(1);
                }
            }
            m_column->addLayout(pair);
        }
        if (QWidget* lookup = lookup_card(number)) {
            m_column->addWidget(lookup);
        }
        for (const QString& note : m_working.notes(number)) {
            m_column->addWidget(note_strip(note));
        }
    }
    if (teaching.why && !teaching.why->trimmed().isEmpty()) {
        m_column->addWidget(why_card(*teaching.why));
    }
    if (number == 1) {
        if (QWidget* plan = plan_card()) {
            m_column->insertWidget(0, plan);
        }
    }
    if (QWidget* box = diagram(number == 1)) {
        m_column->addWidget(box);
    }
    if (number == 1) {
        if (QWidget* errors = errors_card()) {
            m_column->addWidget(errors);
        }
    }
    m_column->addWidget(print_strip());
    m_column->addStretch(1);
    reflow(true);
}

void HeroView::show_message(const QString& title, const QString& body, const std::optional<QString>& detail)
{
    leave_page();
    open_page();
    m_column->addWidget(tagged(plain_card(title, body, detail), "message"));
    m_column->addStretch(1);
}

// ---------------------------------------------------------------------------
// Cards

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
    top->addWidget(wrapped(m_working.teaching(number).purpose, 12, MID_TEXT), 1);
    box->addLayout(top);
    box->addWidget(wrapped(m_working.title(number), 32, NAVY, QFont::DemiBold, QStringLiteral("serif")));
    const QString lead = m_working.teaching(number).lead;
    if (!lead.trimmed().isEmpty()) {
        QLabel* label = wrapped(lead, 16, INK);
        label->setMaximumWidth(760);
        box->addWidget(label);
    }
    return tagged(head, "masthead");
}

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

QWidget* HeroView::formula_card(int number, const StageText& teaching)
{
    auto* card = new Card(WHITE, BORDER, 10, QString(), {20, 24, 20, 24}, 14);
    QBoxLayout* pair = flow_box(FLOW_PAIR, 24);
    auto* left = column_box(12);

    const StageRec* engine_stage = m_working.stage(number);
    QString formula = teaching.formula ? *teaching.formula : QString();
    if (formula.trimmed().isEmpty() || (engine_stage && formula == engine_stage->formula)) {
        // Content derived from the engine's stages carries the engine's own
        // formula, identifiers and all ("rho", "LCF_foap"); on the card it is
        // put into words as the engine's formula always is. Written formulas
        // stand as written.
        formula = engine_stage ? humanise(engine_stage->formula) : QString();
    }
    const bool has_formula = !formula.trimmed().isEmpty();
    // A "formula" that is a sentence of rules reads as words, not as a
    // formula set large.
    const bool sentence = has_formula && reads_as_sentence(formula);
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
        grid->setColumnStretch(0, 1);
        grid->setColumnStretch(1, 1);
        for (std::size_t i = 0; i < cards.size(); ++i) {
            grid->addWidget(input_tile(cards[i]), static_cast<int>(i / 2), static_cast<int>(i % 2));
        }
        left->addLayout(grid);
    }
    left->addStretch(1);
    pair->addLayout(left, 1);

    if (teaching.sketch && !teaching.sketch->isEmpty()) {
        try {
            const std::optional<QPixmap> sketch =
                sketches::sketch_pixmap(*teaching.sketch, m_working.sketch_labels(number), SKETCH_W, SKETCH_H);
            if (sketch && !sketch->isNull()) {
                auto* right = column_box(6);
                auto* holder = new QWidget();
                holder->setFixedWidth(SKETCH_W);
                holder->setStyleSheet(QStringLiteral("background: transparent;"));
                holder->setLayout(right);
                right->addWidget(eyebrow(QStringLiteral("Sketch, not to scale")));
                right->addWidget(svg_label(*sketch, SKETCH_W, SKETCH_H));
                right->addStretch(1);
                holder->setProperty(CARD, QStringLiteral("sketch"));
                pair->addWidget(holder, 0, Qt::AlignTop);
            }
        } catch (const std::exception&) {
            // No sketch: the card stands without it.
        }
    }
    card->add_layout(pair);
    return tagged(card, "formula");
}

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
    auto* figure = row(6);
    figure->addWidget(_label(input.value.value_or(QStringLiteral("-")), 22, INK, QFont::DemiBold), 0,
                      Qt::AlignBaseline);
    if (!input.unit.isEmpty()) {
        figure->addWidget(_label(input.unit, 13, MID_TEXT), 0, Qt::AlignBaseline);
    }
    figure->addStretch(1);
    box->addLayout(figure);
    box->addStretch(1);
    tile->setProperty(CARD, QStringLiteral("input"));
    return tile;
}

QWidget* HeroView::inputs_card(int number)
{
    const StageRec* stage = m_working.stage(number);
    const std::vector<LineRec> lines = m_working.given_lines(number);
    if (!stage || stage->table_set || lines.empty()) {
        return nullptr;
    }
    auto* card = new Card();
    card->add(eyebrow(QStringLiteral("The figures you are using")));
    auto* grid = new QGridLayout();
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(12);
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
        grid->addWidget(tile, static_cast<int>(i / 3), static_cast<int>(i % 3));
    }
    card->add_layout(grid);
    return tagged(card, "inputs");
}

QWidget* HeroView::moments_card(const MomentsTable& table)
{
    auto* card = new Card(WHITE, BORDER, 10, QString(), {16, 24, 16, 24}, 10);
    card->add(eyebrow(QStringLiteral("The moments table, about the after perpendicular")));
    auto* grid = new QGridLayout();
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(18);
    grid->setVerticalSpacing(5);
    grid->setColumnStretch(0, 1);
    const QStringList heads = {QStringLiteral("Item"), QStringLiteral("t"), QStringLiteral("m foap"),
                               QStringLiteral("t m")};
    for (int c = 0; c < heads.size(); ++c) {
        grid->addWidget(_label(heads[c], 11, MID_TEXT, QFont::DemiBold, false, QString(), 0.6, true), 0, c,
                        c == 0 ? Qt::AlignLeft : Qt::AlignRight);
    }
    int r = 1;
    for (const MomentsRow& item : table.rows) {
        const QString strong = item.negative ? QString(RED) : QString(INK);
        grid->addWidget(_label(item.item, 14, INK), r, 0, Qt::AlignLeft | Qt::AlignVCenter);
        grid->addWidget(_label(item.weight, 14, strong), r, 1, Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(_label(item.lever, 14, INK), r, 2, Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(_label(item.moment, 14, strong), r, 3, Qt::AlignRight | Qt::AlignVCenter);
        ++r;
    }
    grid->addWidget(hrule(BORDER), r++, 0, 1, 4);
    grid->addWidget(_label(QStringLiteral("Final"), 14, NAVY, QFont::Bold), r, 0, Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(_label(table.total_weight.value_or(QString()), 14, NAVY, QFont::Bold), r, 1,
                    Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(_label(QString(), 14, NAVY, QFont::Bold), r, 2);
    grid->addWidget(_label(table.total_moment.value_or(QString()), 14, NAVY, QFont::Bold), r, 3,
                    Qt::AlignRight | Qt::AlignVCenter);
    card->add_layout(grid);
    return tagged(card, "moments");
}

QWidget* HeroView::written_card(int number)
{
    std::vector<LineRec> lines = m_working.computed_lines(number);
    if (lines.empty()) {
        for (const LineRec& line : m_working.headlines(number)) {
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
        auto* sums = row(12);
        QLabel* subject = wrapped(label_subject(m_working.label_text(line)), 17, NAVY, QFont::DemiBold, serif);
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
    frame->setMaximumWidth(SKETCH_W);
    auto* box = new QVBoxLayout(frame);
    box->setContentsMargins(20, 16, 20, 16);
    box->setSpacing(6);
    box->addWidget(_label(QStringLiteral("Result of this step"), 11, MUTED, QFont::Bold, false, QString(), 1.0, true));
    const bool several = lines.size() > 1;
    for (std::size_t i = 0; i < lines.size() && i < 3; ++i) {
        const ShownResult shown = m_working.show_result(lines[i]);
        auto* head = row(8);
        if (several) {
            head->addWidget(_label(label_subject(m_working.label_text(lines[i])), 12, MUTED));
        }
        if (shown.figure) {
            head->addWidget(_label(*shown.figure, several ? 22 : 30, GOLD, QFont::Bold), 0, Qt::AlignBaseline);
            if (!shown.unit.isEmpty()) {
                head->addWidget(_label(shown.unit, 14, MUTED), 0, Qt::AlignBaseline);
            }
            head->addStretch(1);
            box->addLayout(head);
            if (!shown.meaning.isEmpty()) {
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
            head->addWidget(wrapped(shown.meaning, 14, WHITE), 1);
            box->addLayout(head);
        }
    }
    return tagged(frame, "result");
}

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
        for (const QString& part : {humanise(read.table), read.water, read.purpose}) {
            if (!part.trimmed().isEmpty()) {
                about.push_back(part);
            }
        }
        if (!about.isEmpty()) {
            card->add(wrapped(about.join(QStringLiteral(", ")), 13, MID_TEXT));
        }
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
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        scroll->setStyleSheet(QStringLiteral("QScrollArea#TranscriptScroll { background: transparent; }"));
        scroll->setWidget(transcript);
        const int line_count = std::max<int>(1, static_cast<int>(read.steps.size()));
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
    if (set && !set->html.isEmpty()) {
        auto* label = new FormulaLabel(set->html);
        label->setStyleSheet(QStringLiteral("background: transparent;"));
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        box->addWidget(label);
        if (!set->note.isEmpty()) {
            box->addWidget(wrapped(set->note, 12, MID_TEXT));
        }
    } else {
        box->addWidget(wrapped(text, 13, INK, QFont::Normal, QStringLiteral("serif")));
    }
    return holder;
}

QWidget* HeroView::plan_card()
{
    plans::Plan plan;
    try {
        plan = plans::plan_for(m_working);
    } catch (const std::exception&) {
        return nullptr;
    }
    if (plan.steps.empty()) {
        return nullptr;
    }
    auto* card = new Card(PLAN_TINT, PLAN_BORDER, 8, PLAN_EDGE, {16, 20, 18, 20}, 10);
    const auto caption = [](const char* text) {
        return _label(QString::fromLatin1(text), 11, PLAN_HEAD, QFont::Bold, false, QString(), 1.0);
    };

    auto* head = row(12);
    head->addWidget(glyph_label(QStringLiteral("script"), PLAN_HEAD, 19), 0, Qt::AlignTop);
    auto* heading = column_box(3);
    heading->addWidget(_label(QStringLiteral("The plan"), 15, PLAN_HEAD, QFont::Bold));
    heading->addWidget(wrapped(QStringLiteral("Read this before you calculate anything."), 12, PLAN_HEAD));
    head->addLayout(heading, 1);
    card->add_layout(head);
    if (!plan.approach.trimmed().isEmpty()) {
        card->add(wrapped(plan.approach, 13, INK));
    }

    card->add(hrule(PLAN_BORDER));
    card->add(caption("THE STEPS, IN ORDER"));
    for (const plans::PlanStep& step : plan.steps) {
        auto* line = row(11);
        QLabel* number = _label(QString::number(step.position), 12, PLAN_HEAD, QFont::Bold);
        number->setFixedWidth(17);
        line->addWidget(number, 0, Qt::AlignTop);
        auto* words = column_box(3);
        words->addWidget(step.skipped ? wrapped(step.title + QStringLiteral("   (not needed here)"), 13, MUTED_TEXT)
                                      : wrapped(step.title, 13, INK, QFont::DemiBold));
        if (!step.skipped && !step.reason.trimmed().isEmpty()) {
            words->addWidget(wrapped(step.reason, 12, INK));
        }
        line->addLayout(words, 1);
        card->add_layout(line);
    }

    std::vector<plans::Caution> cautions;
    try {
        cautions = plans::cautions_for(m_working);
    } catch (const std::exception&) {
        cautions.clear();
    }
    if (!cautions.empty()) {
        card->add(hrule(PLAN_BORDER));
        card->add(caption("WATCH THIS ON THIS QUESTION"));
        for (const plans::Caution& caution : cautions) {
            card->add(wrapped(caution.heading, 13, PLAN_HEAD, QFont::DemiBold));
            card->add(wrapped(caution.words, 12, INK));
        }
    }

    QStringList symbols;
    if (!plan.formulas.empty()) {
        card->add(hrule(PLAN_BORDER));
        card->add(caption("THE FORMULAS YOU WILL NEED"));
        for (const plans::PlanFormula& formula : plan.formulas) {
            auto* line = row(11);
            QLabel* number = _label(QString::number(formula.position), 11, PLAN_HEAD, QFont::Bold);
            number->setFixedWidth(17);
            line->addWidget(number, 0, Qt::AlignTop);
            line->addWidget(set_formula(formula.text), 1);
            card->add_layout(line);
            try {
                for (const QString& symbol : typeset::symbols_in(formula.text)) {
                    if (!symbols.contains(symbol)) {
                        symbols.push_back(symbol);
                    }
                }
            } catch (const std::exception&) {
                // This formula adds no symbols.
            }
        }
    }

    std::vector<symbol_key::KeyEntry> key;
    try {
        key = symbol_key::key_for(symbols);
    } catch (const std::exception&) {
        key.clear();
    }
    if (!key.empty()) {
        card->add(hrule(PLAN_BORDER));
        card->add(caption("WHAT THE SYMBOLS MEAN"));
        for (const symbol_key::KeyEntry& entry : key) {
            auto* line = row(11);
            QLabel* symbol = _label(entry.symbol, 15, PLAN_HEAD, QFont::Bold, false, QStringLiteral("serif"));
            symbol->setFixedWidth(42);
            line->addWidget(symbol, 0, Qt::AlignTop);
            const QString meaning = entry.unit.isEmpty() ? entry.meaning
                                                         : QStringLiteral("%1  (%2)").arg(entry.meaning, entry.unit);
            line->addWidget(wrapped(meaning, 12, INK), 1);
            card->add_layout(line);
        }
    }
    return tagged(card, "plan");
}

QWidget* HeroView::errors_card()
{
    QStringList errors;
    try {
        errors = common_errors::for_problem(m_working.problem_id());
    } catch (const std::exception&) {
        errors.clear();
    }
    if (errors.isEmpty()) {
        return nullptr;
    }
    auto* card = new Card(GOLD_TINT, GOLD_BORDER, 8, GOLD, {14, 18, 14, 18}, 0);
    auto* line = row(14);
    line->addWidget(glyph_label(QStringLiteral("lamp"), GOLD_DARK, 20), 0, Qt::AlignTop);
    auto* words = column_box(7);
    words->addWidget(_label(QStringLiteral("Common errors"), 12, GOLD_TEXT, QFont::Bold, false, QString(), 0.4));
    for (const QString& error : errors) {
        auto* item = row(9);
        QLabel* dash = _label(QStringLiteral("-"), 14, GOLD_TEXT, QFont::Bold);
        dash->setFixedWidth(9);
        item->addWidget(dash, 0, Qt::AlignTop);
        item->addWidget(wrapped(error, 13, INK), 1);
        words->addLayout(item);
    }
    line->addLayout(words, 1);
    card->add_layout(line);
    return tagged(card, "errors");
}

QWidget* HeroView::diagram(bool animate)
{
    const std::optional<Drawing> drawing = drawing_for(m_working);
    if (!drawing) {
        return nullptr;
    }
    try {
        auto* box = new DiagramBox(*drawing, animate);
        if (box->failed()) {
            delete box;
            return nullptr;
        }
        return tagged(box, "diagram");
    } catch (const std::exception&) {
        return nullptr;
    }
}

QString HeroView::print_strip_text(const QString& problem_id, int count)
{
    static const char* const words[] = {"no",    "one",   "two",  "three", "four",   "five",  "six",
                                        "seven", "eight", "nine", "ten",   "eleven", "twelve"};
    const QString number = count >= 0 && count <= 12 ? QString::fromLatin1(words[count]) : QString::number(count);
    const QString steps = count == 1 ? QStringLiteral("its one step with its formulae and substitutions")
                                     : QStringLiteral("all %1 steps with their formulae and substitutions").arg(number);
    const QString answer = problem_id == QLatin1String("P-TRIM-LCB") ? QStringLiteral("the final draughts")
                                                                      : QStringLiteral("the answer");
    return QStringLiteral("Produces the complete worked answer laid out as an examination script: the question, the "
                          "given data, %1, and %2. Not a screenshot of this step.")
        .arg(steps, answer);
}

QWidget* HeroView::print_strip()
{
    auto* strip = new QFrame();
    strip->setObjectName(QStringLiteral("PrintStrip"));
    strip->setStyleSheet(QStringLiteral("QFrame#PrintStrip { background: %1; border: 1px dashed %2; border-radius: "
                                        "8px; }")
                             .arg(WHITE, BORDER_STRONG));
    auto* line = new QHBoxLayout(strip);
    line->setContentsMargins(16, 10, 16, 10);
    line->setSpacing(18);
    const auto button = [](const QString& text, const QString& glyph) {
        auto* b = new QPushButton(text);
        b->setIcon(icon_for(glyph, TEAL, 16));
        b->setIconSize(QSize(16, 16));
        b->setCursor(Qt::PointingHandCursor);
        b->setStyleSheet(link_button_style(TEAL));
        return b;
    };
    QPushButton* print = button(QStringLiteral("  Print the full working"), QStringLiteral("print"));
    QPushButton* pdf = button(QStringLiteral("  Export as PDF"), QStringLiteral("pdf"));
    connect(print, &QPushButton::clicked, this, &HeroView::printRequested);
    connect(pdf, &QPushButton::clicked, this, &HeroView::exportRequested);
    line->addWidget(print);
    line->addWidget(pdf);
    line->addWidget(vrule(26));
    line->addWidget(wrapped(print_strip_text(m_working.problem_id(), m_working.count()), 12, MID_TEXT), 1);
    return tagged(strip, "print");
}

QWidget* HeroView::plain_card(const QString& title, const QString& body, const std::optional<QString>& detail)
{
    auto* card = new Card(WHITE, BORDER, 10, QString(), {20, 24, 20, 24}, 10);
    auto* head = row(10);
    head->addWidget(glyph_label(QStringLiteral("warn"), GOLD_DARK, 20));
    head->addWidget(wrapped(title, 22, NAVY, QFont::DemiBold, QStringLiteral("serif")), 1);
    card->add_layout(head);
    card->add(wrapped(body, 15, INK));
    if (detail && !detail->isEmpty()) {
        card->add(wrapped(*detail, 13, MID_TEXT));
    }
    return card;
}

}  // namespace app
