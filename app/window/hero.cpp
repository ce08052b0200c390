// The hero column: the stage it shows, its cards in order, and how it
// reflows them to the column's width (pairs side by side or stacked, the
// "more below" strip), with the pages kept for stages already shown.

#include "app/window/hero.h"

#include "app/window/hero_parts.h"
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

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>
#include <tuple>

namespace app {

namespace hero_parts {

QBoxLayout* flow_box(const char* name, int spacing)
{
    auto* layout = new QBoxLayout(QBoxLayout::LeftToRight);
    layout->setObjectName(QString::fromLatin1(name));
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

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

QLabel* wrapped(const QString& text, int size, const QString& colour, QFont::Weight weight,
                const QString& family, std::optional<double> spacing)
{
    return _label(text, size, colour, weight, true, family, spacing);
}

}  // namespace hero_parts

using namespace hero_parts;

namespace {

// A width of an arrangement not measured yet.
constexpr int UNMEASURED = -1;

// The room above and below the "more below" label in its strip.
constexpr int MORE_GAP = 6;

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
    // On a short screen the written lines push the result below the step's
    // title: the title then stands in a strip of its own above the view.
    m_pinned = new QLabel(this);
    m_pinned->setObjectName(QStringLiteral("PinnedTitle"));
    m_pinned->setTextFormat(Qt::PlainText);
    m_pinned->setFont(serif(17, QFont::DemiBold));
    m_pinned->setStyleSheet(QStringLiteral("QLabel#PinnedTitle { color: %1; background: %2; border-bottom: 1px solid %3; "
                                           "padding: 6px 4px 6px 4px; }")
                                .arg(NAVY, BG, BORDER));
    m_pinned->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_pinned->hide();
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &HeroView::place_strips);
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, &HeroView::place_strips);
}

DiagramBox* HeroView::diagram_box() const { return m_body->findChild<DiagramBox*>(); }

QWidget* HeroView::current_result_card() const { return m_body->findChild<QFrame*>(QStringLiteral("ResultCard")); }

void HeroView::reveal_result()
{
    QWidget* card = current_result_card();
    // The step's title stays in view with its result when the two fit the
    // view together, rather than being cut in half at its top edge.
    QWidget* head = nullptr;
    for (QWidget* child : m_body->findChildren<QWidget*>()) {
        if (child->property(CARD).toString() == QLatin1String("masthead")) {
            head = child;
            break;
        }
    }
    if (card != nullptr && head != nullptr && widget() != nullptr && card->isVisibleTo(widget()) &&
        head->isVisibleTo(widget())) {
        const int head_top = head->mapTo(widget(), QPoint(0, 0)).y();
        const int card_bottom = card->mapTo(widget(), QPoint(0, 0)).y() + card->height();
        const int shown_top = verticalScrollBar()->value();
        const int room = viewport()->height();
        if (card_bottom - head_top + 16 <= room) {
            if (head_top - 8 < shown_top || card_bottom + 8 > shown_top + room) {
                verticalScrollBar()->setValue(std::max(0, head_top - 8));
            }
            return;
        }
    }
    reveal(this, card, 8);
    // The title's strip, opened by that scroll, takes its height off the
    // view's top: the card is brought into the view that is left.
    place_strips();
    reveal(this, card, 8);
}

void HeroView::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    reflow(false);
    place_strips();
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

void HeroView::place_strips()
{
    if (m_placing) {
        return;  // the strips' own change of the view's height, settled below
    }
    m_placing = true;
    const QScrollBar* bar = verticalScrollBar();
    // The step's title, as its masthead writes it.
    const QLabel* title = m_body != nullptr ? m_body->findChild<QLabel*>(QStringLiteral("StepTitle")) : nullptr;
    const bool titled = m_shown > 0 && title != nullptr && widget() != nullptr && title->isVisibleTo(widget());
    if (titled) {
        m_pinned->setText(QStringLiteral("Step %1 of %2  \u00b7  %3")
                              .arg(m_shown)
                              .arg(m_working.count())
                              .arg(m_working.title(m_shown)));
    }
    bool more = false;
    bool pinned = false;
    // Opening a strip makes the view shorter and leaves more to scroll,
    // closing it leaves less: either way the answer stands once the range has
    // followed, so this settles in a few rounds.
    for (int round = 0; round < 4; ++round) {
        more = bar->maximum() - bar->value() > 12;
        // Any of the title above the view's top is a title cut: the strip
        // names the step instead.
        pinned = titled && title->mapTo(widget(), QPoint(0, 0)).y() < bar->value();
        const int bottom = more ? m_more->sizeHint().height() + 2 * MORE_GAP : 0;
        const int top = pinned ? m_pinned->sizeHint().height() : 0;
        if (viewportMargins().bottom() == bottom && viewportMargins().top() == top) {
            break;
        }
        setViewportMargins(0, top, 0, bottom);
    }
    m_placing = false;
    const QRect port = viewport()->geometry();
    if (pinned) {
        m_pinned->setGeometry(port.left(), port.top() - m_pinned->sizeHint().height(), port.width(),
                              m_pinned->sizeHint().height());
        m_pinned->setText(m_pinned->fontMetrics().elidedText(m_pinned->text(), Qt::ElideRight, port.width() - 12));
        m_pinned->show();
        m_pinned->raise();
    } else {
        m_pinned->hide();
    }
    if (!more) {
        m_more->hide();
        return;
    }
    m_more->adjustSize();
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

}  // namespace app
