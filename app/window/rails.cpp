/*
 * Builds three frames around the working: a column of problem tiles, a column listing the steps of
 * the method, and a bar with Back, Next and a strip of progress segments. A click only emits a
 * signal; nothing here moves the selection by itself, so the owner must answer by calling
 * set_active, set_animations_active or rebuild. The step column and the bar both draw from a
 * Working and a current step number counted from 1, and should be given the same pair to agree.
 * Each compares what it is about to draw with what it drew before, so that a move touches few
 * widgets.
 */
#include "app/window/rails.h"

#include "app/kit/marks.h"
#include "app/kit/theme.h"
#include "app/kit/widgets.h"
#include "app/window/reveal.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace app {
namespace {

// The rail's own values beside the theme: the marks of unlit tiles, the text
// of unlit tiles, and its rules (TEAL_LIGHT at 45 %).
constexpr char DIM_MARK[] = "#A5CBC7";
constexpr char DIM_TEXT[] = "rgba(255,255,255,0.62)";
constexpr char RAIL_RULE[] = "rgba(63,191,172,0.45)";

QString label_rule(const QString& colour)
{
    return QStringLiteral("color: %1; background: transparent;").arg(colour);
}

// Searches the whole subtree, so labels in nested layouts are reached too. Each label's style
// sheet is replaced outright. A label showing a pixmap does not change colour this way, so its
// pixmap has to be drawn again separately.
void style_labels(QWidget* holder, const QString& colour)
{
    for (QLabel* label : holder->findChildren<QLabel*>()) {
        label->setStyleSheet(label_rule(colour));
    }
}

/// The rail's body of tiles: it asks for no more width than a tile, so a
/// scroll bar beside it never cuts the tiles' right edges.
class RailBody : public QWidget {
public:
    // The layout alone would ask for 84: a tile of 68 and side margins of 8 each. Only the width
    // is overridden; the height stays the layout's own, which the scroll area needs to know when
    // to scroll.
    QSize minimumSizeHint() const override
    {
        return QSize(68, QWidget::minimumSizeHint().height());
    }
};

// A string_view need not end in a null character, so the length is passed along with the pointer.
QString qs(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// ---------------------------------------------------------------------------
// ProblemRail

ProblemRail::ProblemRail(const QString& active, QWidget* parent) : QFrame(parent), m_active(active)
{
    setObjectName(QStringLiteral("ProblemRail"));
    setFixedWidth(PROBLEM_RAIL_W);
    setStyleSheet(QStringLiteral("QFrame#ProblemRail { background: %1; }").arg(TEAL));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(make_heading());

    // At the window's least height the ten tiles are taller than the room
    // between the heading and the foot tiles: the body scrolls then, with a
    // thin bar over the rail's right margin rather than one that pushes the
    // tiles aside.
    auto* body = new RailBody;
    body->setObjectName(QStringLiteral("RailBody"));
    body->setStyleSheet(QStringLiteral("QWidget#RailBody { background: transparent; }"));
    auto* tiles = new QVBoxLayout(body);
    tiles->setContentsMargins(8, 10, 8, 10);
    tiles->setSpacing(4);
    // PROBLEM_ORDER alone sets the order on screen. The maps filled by make_tile serve for lookup
    // by id, so their own order does not matter.
    for (std::string_view id : PROBLEM_ORDER) {
        tiles->addWidget(make_tile(qs(id)), 0, Qt::AlignHCenter);
    }
    tiles->addStretch(1);
    QScrollArea* area = scroller(body);
    area->setObjectName(QStringLiteral("RailScroll"));
    area->setStyleSheet(QStringLiteral("QScrollArea#RailScroll { background: transparent; }"
                                       "QScrollArea#RailScroll QScrollBar:vertical { background: transparent; "
                                       "width: 5px; margin: 2px 0 2px 0; }"
                                       "QScrollArea#RailScroll QScrollBar::handle:vertical { background: %1; "
                                       "border-radius: 2px; min-height: 34px; }")
                            .arg(DIM_TEXT));
    // Without this the viewport could paint its own background over the rail's teal.
    area->viewport()->setAutoFillBackground(false);
    column->addWidget(area, 1);

    // When there are no animations no tile is made, and paint_animations relies on m_animations
    // being null to do nothing.
    if (_animations_available()) {
        make_animations_tile();
        column->addWidget(m_animations);
    }
    make_more_tile();
    column->addWidget(m_more);
    // Comes last because it paints through m_tiles and m_animations, which the steps above fill.
    // Until then the tiles have no background or text colour for their state.
    set_active(m_active);
}

// The stretches above and below centre the glyph and caption in the fixed height.
QWidget* ProblemRail::make_heading()
{
    auto* heading = new QFrame;
    heading->setObjectName(QStringLiteral("RailHeading"));
    heading->setFixedHeight(HEADER_H);
    heading->setStyleSheet(QStringLiteral("QFrame#RailHeading { border-bottom: 1px solid %1; }").arg(RAIL_RULE));
    auto* box = new QVBoxLayout(heading);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(3);
    box->addStretch(1);
    box->addWidget(glyph_label(QStringLiteral("menu"), TEAL_LIGHT, 18), 0, Qt::AlignHCenter);
    box->addWidget(_label(QStringLiteral("Problems"), 9, TEAL_LIGHT, QFont::Bold, false, QString(), 1.3, true,
                          Qt::AlignCenter),
                   0, Qt::AlignHCenter);
    box->addStretch(1);
    return heading;
}

// Makes a tile and enters it in the maps that paint_tile reads. The white mark and caption are
// only a start: the constructor's closing set_active gives each tile its lit or unlit look.
ClickableFrame* ProblemRail::make_tile(const QString& problem_id)
{
    auto* tile = new ClickableFrame;
    tile->setObjectName(QStringLiteral("Tile"));
    tile->setFixedSize(68, 62);
    tile->setToolTip(problem_id + QStringLiteral("  ") + qs(problem_name(problem_id.toStdString())));
    auto* box = new QVBoxLayout(tile);
    box->setContentsMargins(3, 0, 3, 0);
    box->setSpacing(5);
    box->addStretch(1);
    QLabel* mark = svg_label(mark_for(problem_id, WHITE, 22), 22, 22);
    box->addWidget(mark, 0, Qt::AlignHCenter);
    box->addWidget(_label(problem_id, 8, WHITE, QFont::Bold, false, QString(), std::nullopt, false, Qt::AlignCenter),
                   0, Qt::AlignHCenter);
    box->addStretch(1);
    // The id is captured by value, since the parameter refers to a temporary made in the
    // constructor's loop and would be gone by the time of a click.
    connect(tile, &ClickableFrame::clicked, this, [this, problem_id] { emit problemSelected(problem_id); });
    // Both maps must get the same key: paint_tile checks only m_tiles before it uses the entry in
    // m_marks.
    m_tiles.insert(problem_id, tile);
    m_marks.insert(problem_id, mark);
    return tile;
}

void ProblemRail::make_animations_tile()
{
    m_animations = new ClickableFrame;
    m_animations->setObjectName(QStringLiteral("RailAnimations"));
    m_animations->setFixedHeight(NAV_H + 6);
    m_animations->setToolTip(QStringLiteral("Every laboratory and animation from the three Halvane volumes"));
    auto* box = new QVBoxLayout(m_animations);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(3);
    box->addStretch(1);
    m_animations_mark = glyph_label(QStringLiteral("play"), TEAL_LIGHT, 22);
    box->addWidget(m_animations_mark, 0, Qt::AlignHCenter);
    box->addWidget(_label(QStringLiteral("Animations"), 8, TEAL_LIGHT, QFont::Bold, false, QString(), 0.6, true,
                          Qt::AlignCenter),
                   0, Qt::AlignHCenter);
    box->addStretch(1);
    connect(m_animations, &ClickableFrame::clicked, this, &ProblemRail::animationsRequested);
    // Needs m_animations_mark to exist already, since painting replaces that label's pixmap.
    paint_animations(false);
}

// This tile has no lit state. Its style is set once here, hover included, and neither set_active
// nor set_animations_active touches it.
void ProblemRail::make_more_tile()
{
    m_more = new ClickableFrame;
    m_more->setObjectName(QStringLiteral("RailMore"));
    m_more->setFixedHeight(NAV_H);
    m_more->setStyleSheet(QStringLiteral("QFrame#RailMore { border-top: 1px solid %1; } "
                                         "QFrame#RailMore:hover { background: %2; }")
                              .arg(RAIL_RULE, TEAL_TILE));
    m_more->setToolTip(
        QStringLiteral("Every problem type the engine solves, and every question in the practice catalogue"));
    auto* box = new QVBoxLayout(m_more);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(3);
    box->addStretch(1);
    box->addWidget(glyph_label(QStringLiteral("more"), TEAL_LIGHT, 22), 0, Qt::AlignHCenter);
    box->addWidget(_label(QStringLiteral("All %1").arg(_problem_type_count()), 9, TEAL_LIGHT, QFont::Bold, false,
                          QString(), 0.8, true, Qt::AlignCenter),
                   0, Qt::AlignHCenter);
    box->addStretch(1);
    connect(m_more, &ClickableFrame::clicked, this, &ProblemRail::moreRequested);
}

// Puts one tile into its lit or unlit look: background, mark and caption. An id without a tile is
// ignored.
void ProblemRail::paint_tile(const QString& problem_id, bool lit)
{
    ClickableFrame* tile = m_tiles.value(problem_id);
    if (!tile) {
        return;
    }
    if (lit) {
        tile->setStyleSheet(
            QStringLiteral("QFrame#Tile { background: %1; border-radius: 8px; border-left: 3px solid %2; }")
                .arg(TEAL_TILE, GOLD));
    } else {
        // The transparent border is as wide as the gold one, so the tile's contents do not shift
        // by 3 pixels when it lights up.
        tile->setStyleSheet(QStringLiteral(
            "QFrame#Tile { background: transparent; border-radius: 8px; border-left: 3px solid transparent; }"));
    }
    // The colour is drawn into the pixmap, so the mark is made anew; a style sheet could not
    // recolour it.
    m_marks.value(problem_id)->setPixmap(mark_for(problem_id, lit ? WHITE : DIM_MARK, 22));
    style_labels(tile, lit ? QString(WHITE) : QString(DIM_TEXT));
}

// The counterpart of paint_tile for the animations tile. The unlit look also has a hover
// background, which the lit one does not need as it already has that colour.
void ProblemRail::paint_animations(bool lit)
{
    if (!m_animations) {
        return;
    }
    if (lit) {
        m_animations->setStyleSheet(QStringLiteral("QFrame#RailAnimations { background: %1; border-top: 1px solid "
                                                   "%2; border-left: 3px solid %3; }")
                                        .arg(TEAL_TILE, RAIL_RULE, GOLD));
    } else {
        m_animations->setStyleSheet(QStringLiteral("QFrame#RailAnimations { background: transparent; border-top: 1px "
                                                   "solid %1; border-left: 3px solid transparent; } "
                                                   "QFrame#RailAnimations:hover { background: %2; }")
                                        .arg(RAIL_RULE, TEAL_TILE));
    }
    const QString colour = lit ? QString(WHITE) : QString(TEAL_LIGHT);
    m_animations_mark->setPixmap(glyph_pixmap("play", colour.toStdString(), 22));
    style_labels(m_animations, colour);
}

// Lights one tile and puts out all the others, the animations tile included. An id that has no
// tile leaves every problem tile unlit, and nothing is scrolled.
void ProblemRail::set_active(const QString& problem_id)
{
    m_active = problem_id;
    paint_animations(false);
    for (auto it = m_tiles.cbegin(); it != m_tiles.cend(); ++it) {
        paint_tile(it.key(), it.key() == problem_id);
    }
    // On a short window the lit tile may lie below the fold.
    // Asked once the layout has placed the tiles, since the rail may not be
    // laid out yet.
    if (ClickableFrame* tile = m_tiles.value(problem_id)) {
        if (auto* area = findChild<QScrollArea*>(QStringLiteral("RailScroll"))) {
            // With the area as context, the call is dropped if the area is destroyed first; the
            // QPointer covers the tile going before the area does.
            QTimer::singleShot(0, area, [area, target = QPointer<ClickableFrame>(tile)] {
                if (target) {
                    area->ensureWidgetVisible(target, 0, 4);
                }
            });
        }
    }
}

// Lights the animations tile in place of a problem. m_active is left alone meanwhile, so that
// switching off can light the same problem again through set_active.
void ProblemRail::set_animations_active(bool active)
{
    if (!active) {
        set_active(m_active);
        return;
    }
    paint_animations(true);
    for (auto it = m_tiles.cbegin(); it != m_tiles.cend(); ++it) {
        paint_tile(it.key(), false);
    }
}

// ---------------------------------------------------------------------------
// StepRail

StepRail::StepRail(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("StepRail"));
    setFixedWidth(STEP_RAIL_W);
    setStyleSheet(QStringLiteral("QFrame#StepRail { background: %1; border-right: 1px solid %2; }").arg(WHITE, BORDER));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* heading = new QFrame;
    heading->setObjectName(QStringLiteral("RailHeading"));
    heading->setFixedHeight(RAIL_HEADER_H);
    heading->setStyleSheet(QStringLiteral("QFrame#RailHeading { border-bottom: 1px solid %1; }").arg(BORDER_SOFT));
    auto* head = new QHBoxLayout(heading);
    head->setContentsMargins(18, 0, 18, 0);
    head->addWidget(eyebrow(QStringLiteral("The method, in order"), false));
    head->addStretch(1);
    counter = _label(QString(), 12, TEAL, QFont::DemiBold);
    head->addWidget(counter);
    column->addWidget(heading);

    // The rows go straight into list_box, and rebuild ends them with a stretch. Row n is therefore
    // item n - 1, a rule that current_row and the row replacement depend on.
    auto* holder = new QWidget;
    holder->setStyleSheet(QStringLiteral("background: %1;").arg(WHITE));
    list_box = new QVBoxLayout(holder);
    list_box->setContentsMargins(0, 8, 0, 8);
    list_box->setSpacing(2);
    list_scroll = scroller(holder);
    column->addWidget(list_scroll, 1);
}

// The list holds one item more than it has rows, because of the closing stretch. With five steps
// count() is 6, so 1 to 5 pass and give items 0 to 4. A current step of 0, or an empty list, gives
// null.
QWidget* StepRail::current_row() const
{
    if (m_current < 1 || m_current >= list_box->count()) {
        return nullptr;
    }
    return list_box->itemAt(m_current - 1)->widget();
}

void StepRail::reveal_current() { reveal(list_scroll, current_row(), 4); }

// Draws the list for a working and its current step. Each row is summed up in a signature; where
// the number of rows is unchanged only rows with a new signature are replaced, otherwise the list
// is made from scratch.
void StepRail::rebuild(const Working& working, int current)
{
    const int count = working.count();
    // 0 stands for no current row. A current step past the end is legal and means that every step
    // is done.
    m_current = current >= 1 && current <= count ? current : 0;
    // The steps before the current one count as done, skipped ones included: at step 3 of 5 it
    // reads "2 of 5 done", at 6 it reads "5 of 5 done". The clamp keeps a current step of 0 from
    // giving -1.
    counter->setText(count > 0 ? QStringLiteral("%1 of %2 done").arg(std::clamp(current - 1, 0, count)).arg(count)
                               : QString());
    std::vector<QString> signatures;
    signatures.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int number = 1; number <= count; ++number) {
        signatures.push_back(row_signature(working, number, current));
    }
    // A move to the next stage changes two rows; the others are kept, since
    // they would be made again exactly as they stand.
    const bool same_rows = count > 0 && signatures.size() == m_signatures.size() && list_box->count() == count + 1;
    // The item count tested above includes the closing stretch. Going from step 2 to step 3
    // normally changes row 2 from current to done and row 3 from ahead to current; a changed title
    // or summary also gets its row replaced.
    if (same_rows) {
        for (int number = 1; number <= count; ++number) {
            const auto at = static_cast<std::size_t>(number - 1);
            if (signatures[at] == m_signatures[at]) {
                continue;
            }
            QWidget* old = list_box->itemAt(number - 1)->widget();
            QWidget* made = make_row(working, number, current);
            // The layout hands the old widget's item back to its caller.
            std::unique_ptr<QLayoutItem> replaced(old ? list_box->replaceWidget(old, made) : nullptr);
            // The list did not hold the expected row. The new row was never placed, so it is
            // deleted here, and the list is built from nothing. Clearing the signatures makes
            // their number differ from count, so the second call takes the full path and cannot
            // come back here.
            if (!replaced) {
                delete made;
                clear_layout(list_box);
                m_signatures.clear();
                rebuild(working, current);
                return;
            }
            // Shown now rather than when the event loop turns, so that the
            // rail can be scrolled to it at once, and at the width of the
            // one it replaces.
            show_at_width(made, old->width());
            // Taken out of the rail at once but deleted only later, since a click on this very row
            // may be what led to the rebuild, and its handler could still be running.
            old->setParent(nullptr);
            old->deleteLater();
        }
        // Stored only once the rows agree with them; the next call takes them as a record of what
        // is on screen.
        m_signatures = std::move(signatures);
        return;
    }
    clear_layout(list_box);
    for (int number = 1; number <= count; ++number) {
        QWidget* made = make_row(working, number, current);
        list_box->addWidget(made);
        show_at_width(made, list_box->contentsRect().width());
    }
    // Keeps the rows at the top when the list is taller than they are, and is the extra item that
    // current_row and the test for unchanged rows count on.
    list_box->addStretch(1);
    m_signatures = std::move(signatures);
}

// Must cover everything make_row draws that can change, or a stale row would be kept. A done step
// gives "d-" and its title, then a separator and its summary; a skipped one before the current
// step gives "ds" and its title. The step number is left out because signatures are compared only
// at the same position.
QString StepRail::row_signature(const Working& working, int number, int current)
{
    const bool skipped = working.is_skipped(number);
    const QChar state = number < current ? u'd' : number == current ? u'c' : u'a';
    QString signature = QString(state) + (skipped ? u's' : u'-') + working.title(number);
    // Only a done step that was not skipped shows its summary, so a summary changing elsewhere
    // does not cause a new row.
    if (number < current && !skipped) {
        signature += QChar(u'\x1f') + working.rail_summary(number);
    }
    return signature;
}

// Makes one row in one of three states: done, current or ahead. Being skipped alters the look of a
// done row only. Anything new drawn here from the working must go into row_signature as well.
QWidget* StepRail::make_row(const Working& working, int number, int current)
{
    const bool done = number < current;
    const bool is_current = number == current;
    const bool skipped = working.is_skipped(number);

    auto* row = new ClickableFrame;
    row->setObjectName(QStringLiteral("Row"));
    row->setMinimumHeight(60);
    if (is_current) {
        row->setStyleSheet(
            QStringLiteral("QFrame#Row { background: %1; border-left: 3px solid %2; }").arg(GOLD_TINT, GOLD));
    } else {
        // The transparent border keeps the text at the same indent as in the current row.
        row->setStyleSheet(QStringLiteral("QFrame#Row { background: transparent; border-left: 3px solid transparent; } "
                                          "QFrame#Row:hover { background: %1; }")
                               .arg(BG));
    }
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(12, 8, 16, 8);
    line->setSpacing(12);

    auto* bullet = new QLabel;
    bullet->setTextFormat(Qt::PlainText);
    bullet->setFixedSize(28, 28);
    bullet->setAlignment(Qt::AlignCenter);
    // A tick is kept for steps really worked. A skipped step behind the current one shows its
    // number on a grey panel instead, and a current step shows its number on gold. The radius of
    // 14 is half the side of 28, which makes the bullet round.
    if (done && !skipped) {
        bullet->setPixmap(glyph_pixmap("tick", WHITE, 16, 2.0, 2.2));
        bullet->setStyleSheet(QStringLiteral("background: %1; border-radius: 14px;").arg(TEAL));
    } else {
        bullet->setText(QString::number(number));
        if (is_current) {
            bullet->setFont(sans(13, QFont::Bold));
            bullet->setStyleSheet(
                QStringLiteral("background: %1; border-radius: 14px; color: %2;").arg(GOLD, WHITE));
        } else {
            bullet->setFont(sans(13, QFont::DemiBold));
            bullet->setStyleSheet(
                QStringLiteral("background: %1; border: 1.5px solid %2; border-radius: 14px; color: %3;")
                    .arg(done ? QString(BG_PANEL) : QStringLiteral("transparent"), BORDER_STRONG, MUTED_TEXT));
        }
    }
    line->addWidget(bullet, 0, Qt::AlignTop);

    auto* text = new QVBoxLayout;
    text->setContentsMargins(0, 0, 0, 0);
    text->setSpacing(1);
    const QString title = working.title(number);
    if (is_current) {
        text->addWidget(_label(title, 14, NAVY, QFont::Bold, true));
        text->addWidget(_label(QStringLiteral("You are here"), 12, GOLD_TEXT));
    } else if (done) {
        text->addWidget(_label(title, 14, skipped ? MUTED_TEXT : INK, QFont::Normal, true));
        // An empty summary adds no label, so the row has no blank second line.
        const QString summary = skipped ? QStringLiteral("Not needed here") : working.rail_summary(number);
        if (!summary.isEmpty()) {
            text->addWidget(_label(summary, 12, skipped ? MUTED_TEXT : MID_TEXT, QFont::Normal, true));
        }
    } else {
        text->addWidget(_label(title, 14, MUTED_TEXT, QFont::Normal, true));
    }
    line->addLayout(text, 1);

    // Rows ahead of the current one and the current row itself emit too; whether the move is
    // allowed is for the receiver to decide. The number is captured by value and stays right
    // because a row is only ever replaced by one for the same step.
    connect(row, &ClickableFrame::clicked, this, [this, number] { emit stepSelected(number); });
    return row;
}

// ---------------------------------------------------------------------------
// NavBar

NavBar::NavBar(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("Nav"));
    setFixedHeight(NAV_H);
    setStyleSheet(QStringLiteral("QFrame#Nav { background: %1; border-top: 1px solid %2; }").arg(WHITE, BORDER));
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(24, 0, 24, 0);
    line->setSpacing(24);

    back = new QPushButton(QStringLiteral("Back"));
    back->setIcon(icon_for(QStringLiteral("back"), NAVY, 16));
    back->setCursor(Qt::PointingHandCursor);
    back->setStyleSheet(nav_button_style(false));
    back->setFont(sans(14, QFont::DemiBold));
    back->setFixedHeight(38);
    connect(back, &QPushButton::clicked, this, &NavBar::backRequested);
    line->addWidget(back);
    line->addStretch(1);

    // The counter and the segments share one block with a stretch on either side, so it takes its
    // place between the buttons whatever the length of their texts.
    auto* middle = new QWidget;
    middle->setFixedHeight(34);
    auto* stack = new QVBoxLayout(middle);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(6);
    counter = _label(QString(), 12, MID_TEXT, QFont::Normal, false, QString(), std::nullopt, false, Qt::AlignCenter);
    stack->addWidget(counter);
    segments_row = new QHBoxLayout;
    segments_row->setContentsMargins(0, 0, 0, 0);
    segments_row->setSpacing(4);
    stack->addLayout(segments_row);
    line->addWidget(middle, 0, Qt::AlignVCenter);
    line->addStretch(1);

    next = new QPushButton(QStringLiteral("Next"));
    // Mirrors the button so that the arrow comes after the word, on the side it points to.
    next->setLayoutDirection(Qt::RightToLeft);
    next->setIcon(icon_for(QStringLiteral("next"), WHITE, 16));
    next->setCursor(Qt::PointingHandCursor);
    next->setStyleSheet(nav_button_style(true));
    next->setFont(sans(14, QFont::DemiBold));
    next->setFixedHeight(38);
    connect(next, &QPushButton::clicked, this, &NavBar::nextRequested);
    line->addWidget(next);
}

// Brings the counter, segments and buttons in line with the current step. The layout of segments
// holds nothing but segments, so item n - 1 is that of step n.
void NavBar::rebuild(const Working& working, int current)
{
    const int count = working.count();
    counter->setText(QStringLiteral("Step %1 of %2").arg(current).arg(count));
    // The segments stay while the count does; a move recolours two of them.
    if (segments_row->count() != count) {
        clear_layout(segments_row);
        for (int number = 1; number <= count; ++number) {
            auto* segment = new QFrame;
            segment->setFixedSize(28, 4);
            segments_row->addWidget(segment);
        }
    }
    for (int number = 1; number <= count; ++number) {
        QWidget* segment = segments_row->itemAt(number - 1)->widget();
        const char* colour = number < current ? TEAL : number == current ? GOLD : BORDER;
        const QString style = QStringLiteral("background: %1; border-radius: 2px;").arg(colour);
        // As setting a style sheet makes Qt style the widget again, segments that keep their
        // colour are left alone.
        if (segment->styleSheet() != style) {
            segment->setStyleSheet(style);
        }
    }
    const QString gap = QStringLiteral("    ");
    // The second test keeps working.title within 1 to count. With five steps, a current step of 6
    // still allows Back to step 5, while 7 would ask for step 6 and gets no title.
    const bool has_back = current > 1 && current - 1 <= count;
    back->setText(has_back ? QStringLiteral("Back") + gap + working.title(current - 1) : QStringLiteral("Back"));
    back->setEnabled(has_back);
    // On the last step, or past it, there is no next title to ask for, and the button goes back to
    // its plain word.
    const bool has_next = current < count;
    next->setText(has_next ? QStringLiteral("Next") + gap + working.title(current + 1) : QStringLiteral("Next"));
    next->setEnabled(has_next);
}

// Puts the bar out of use with a text in place of the step count. The segments are removed and
// both buttons lose their step titles; the next rebuild restores all of it.
void NavBar::set_disabled(const QString& text)
{
    counter->setText(text);
    clear_layout(segments_row);
    back->setText(QStringLiteral("Back"));
    next->setText(QStringLiteral("Next"));
    back->setEnabled(false);
    next->setEnabled(false);
}

}  // namespace app
