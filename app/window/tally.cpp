// The tally, "The answer so far": one entry per stage up to the current one,
// a grey placeholder for each stage ahead.
#include "app/window/rails.h"

#include "app/kit/theme.h"
#include "app/kit/widgets.h"
#include "app/window/reveal.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace app {
namespace {

enum class Progress { Current, Finished, Ahead };

QString bullet_style(Progress progress)
{
    switch (progress) {
    case Progress::Current:
        return QStringLiteral("background: %1; border-radius: 8px; color: %2;").arg(GOLD, WHITE);
    case Progress::Finished:
        return QStringLiteral("background: %1; border-radius: 8px; color: %2;").arg(TEAL, WHITE);
    case Progress::Ahead:
        break;
    }
    return QStringLiteral("background: transparent; border: 1px solid %1; border-radius: 8px; color: %2;")
        .arg(BORDER_STRONG, MUTED_TEXT);
}

const char* heading_colour(Progress progress)
{
    return progress == Progress::Current ? GOLD_TEXT : progress == Progress::Finished ? TEAL : MUTED_TEXT;
}

QLabel* tally_bullet(int number, Progress progress)
{
    auto* bullet = new QLabel(QString::number(number));
    bullet->setTextFormat(Qt::PlainText);
    bullet->setFixedSize(16, 16);
    bullet->setAlignment(Qt::AlignCenter);
    bullet->setFont(sans(10, QFont::DemiBold));
    bullet->setStyleSheet(bullet_style(progress));
    return bullet;
}

QHBoxLayout* head_row(int number, const QString& heading, Progress progress)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(tally_bullet(number, progress), 0, Qt::AlignTop);
    row->addWidget(_label(heading, 12, heading_colour(progress), QFont::Bold, true), 1);
    return row;
}

/// The gold entry of the stage just left, made a finished one where it
/// stands: the two differ only in the colours of the bullet and heading and
/// in the gold ground, so its figures are neither made nor measured again.
/// False when the entry is not laid out as make_entry lays it out.
bool finish_in_place(QWidget* entry)
{
    auto* box = entry ? qobject_cast<QVBoxLayout*>(entry->layout()) : nullptr;
    QLayout* head = box && box->count() > 0 ? box->itemAt(0)->layout() : nullptr;
    if (!head || head->count() != 2) {
        return false;
    }
    auto* bullet = qobject_cast<QLabel*>(head->itemAt(0)->widget());
    auto* heading = qobject_cast<QLabel*>(head->itemAt(1)->widget());
    if (!bullet || !heading) {
        return false;
    }
    bullet->setStyleSheet(bullet_style(Progress::Finished));
    recolour_label(heading, heading_colour(Progress::Finished));
    if (!entry->styleSheet().isEmpty()) {
        entry->setStyleSheet(QString());
        box->setContentsMargins(0, 0, 0, 0);
        // The wrapped texts gain the margins' width: the heights they claimed
        // at the narrower width would hold them open, so they claim afresh.
        for (WrapLabel* label : entry->findChildren<WrapLabel*>()) {
            label->setMinimumHeight(0);
        }
    }
    return true;
}

QString without(QString text, const QStringList& units)
{
    for (const QString& unit : units) {
        text.remove(unit);
    }
    return text;
}

QWidget* pair_of(const Working& working, const LineRec& line)
{
    auto* holder = new QWidget;
    auto* box = new QVBoxLayout(holder);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    box->addWidget(_label(working.label_text(line), 11, MID_TEXT, QFont::Normal, true));
    box->addWidget(_label(working.result_text(line), 12, INK, QFont::DemiBold, true));
    return holder;
}

QWidget* figure_of(const Working& working, const TallyFigure& figure)
{
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(_label(label_subject(working.label_text(figure.line)), 12, MID_TEXT, QFont::Normal, true));
    row->addStretch(1);
    row->addWidget(_label(working.figure_value(figure), 14, NAVY, QFont::Bold, true));
    return holder;
}

QWidget* grid_block(const HydrostaticsGrid& grid)
{
    auto* holder = new QWidget;
    auto* box = new QVBoxLayout(holder);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(6);
    auto* cells = new QGridLayout;
    cells->setHorizontalSpacing(6);
    cells->setVerticalSpacing(6);
    for (int i = 0; i < static_cast<int>(grid.cells.size()); ++i) {
        const GridCell& cell = grid.cells[static_cast<std::size_t>(i)];
        auto* frame = new QFrame;
        frame->setObjectName(QStringLiteral("Cell"));
        frame->setStyleSheet(QStringLiteral("QFrame#Cell { background: %1; border-radius: 6px; }").arg(BG));
        auto* inner = new QVBoxLayout(frame);
        inner->setContentsMargins(8, 5, 8, 5);
        inner->setSpacing(0);
        inner->addWidget(_label(cell.label, 11, MID_TEXT));
        if (cell.value) {
            inner->addWidget(_label((*cell.value + QLatin1Char(' ') + cell.unit).trimmed(), 13, INK, QFont::DemiBold));
        } else {
            inner->addWidget(_label(QStringLiteral("--"), 13, MUTED_TEXT, QFont::DemiBold));
        }
        cells->addWidget(frame, i / 3, i % 3);
    }
    for (int column = 0; column < 3; ++column) {
        cells->setColumnStretch(column, 1);
    }
    box->addLayout(cells);
    return holder;
}

QWidget* draught_block(const HydrostaticsGrid& grid)
{
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(_label(grid.on_printed_row ? QStringLiteral("read direct, no interpolation")
                                              : QStringLiteral("interpolated between printed rows"),
                          12, MID_TEXT, QFont::Normal, true),
                   1);
    row->addWidget(_label(QStringLiteral("%1 m").arg(*grid.draught), 14, NAVY, QFont::Bold));
    return holder;
}

QWidget* moments_block(const MomentsTable& table)
{
    // The engine writes moments in "t m", which the Working's unit forms turn
    // into "tm"; both are taken off, since the column heading names the unit.
    const QStringList tonnes = {QStringLiteral(" t")};
    const QStringList metres = {QStringLiteral(" m")};
    const QStringList tonne_metres = {QStringLiteral(" t m"), QStringLiteral(" tm")};

    auto* holder = new QWidget;
    auto* grid = new QGridLayout(holder);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(4);
    grid->setColumnStretch(0, 1);
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;

    const QStringList heads = {QStringLiteral("Item"), QStringLiteral("t"), QStringLiteral("m foap"),
                               QStringLiteral("t m")};
    for (int column = 0; column < heads.size(); ++column) {
        grid->addWidget(_label(heads[column], 11, MID_TEXT), 0, column, column == 0 ? left : right);
    }
    // The item's name and the moment's words wrap: a long name from an
    // uploaded paper, or a moment carrying more than its figure, would hold
    // the table wider than the tally and scroll it sideways.
    int row = 1;
    for (const MomentsRow& item : table.rows) {
        const char* sign_colour = item.negative ? RED : INK;
        grid->addWidget(_label(item.item, 12, INK, QFont::Normal, true), row, 0, left);
        grid->addWidget(_label(without(item.weight, tonnes), 12, sign_colour), row, 1, right);
        grid->addWidget(_label(without(item.lever, metres), 12, INK), row, 2, right);
        QLabel* moment = _label(without(item.moment, tonne_metres), 12, sign_colour, QFont::Normal, true);
        moment->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(moment, row, 3);
        ++row;
    }
    grid->addWidget(hrule(BORDER), row++, 0, 1, 4);
    grid->addWidget(_label(QStringLiteral("Final"), 12, NAVY, QFont::Bold), row, 0, left);
    grid->addWidget(_label(without(table.total_weight.value_or(QString()), tonnes), 12, NAVY, QFont::Bold), row, 1,
                    right);
    grid->addWidget(_label(QString(), 12, NAVY, QFont::Bold), row, 2, right);
    grid->addWidget(_label(without(table.total_moment.value_or(QString()), tonne_metres), 12, NAVY, QFont::Bold), row,
                    3, right);
    return holder;
}

}  // namespace

TallyPanel::TallyPanel(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("Tally"));
    setFixedWidth(TALLY_W);
    setStyleSheet(QStringLiteral("QFrame#Tally { background: %1; border-left: 1px solid %2; }").arg(WHITE, BORDER));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* heading = new QFrame;
    heading->setObjectName(QStringLiteral("TallyHeading"));
    heading->setFixedHeight(RAIL_HEADER_H);
    heading->setStyleSheet(QStringLiteral("QFrame#TallyHeading { border-bottom: 1px solid %1; }").arg(BORDER_SOFT));
    auto* head = new QHBoxLayout(heading);
    head->setContentsMargins(20, 0, 14, 0);
    head->addWidget(eyebrow(QStringLiteral("The answer so far"), false));
    head->addStretch(1);
    copy_button = new QPushButton(QStringLiteral("  Copy working"));
    copy_button->setIcon(icon_for(QStringLiteral("copy"), BLUE, 14));
    copy_button->setCursor(Qt::PointingHandCursor);
    copy_button->setStyleSheet(link_button_style(BLUE));
    copy_button->setFont(sans(13));
    connect(copy_button, &QPushButton::clicked, this, &TallyPanel::copyRequested);
    head->addWidget(copy_button);
    column->addWidget(heading);

    auto* holder = new QWidget;
    holder->setStyleSheet(QStringLiteral("background: %1;").arg(WHITE));
    box = new QVBoxLayout(holder);
    box->setContentsMargins(20, 14, 20, 16);
    box->setSpacing(12);
    box_scroll = scroller(holder);
    column->addWidget(box_scroll, 1);
    holder->installEventFilter(this);
    // The reader's own scrolling ends the following.
    connect(box_scroll->verticalScrollBar(), &QScrollBar::actionTriggered, this, [this] { m_following = false; });
}

QWidget* TallyPanel::current_entry() const
{
    // Entries and rules alternate: stage n's entry is item 2 (n - 1).
    const int at = 2 * (m_current - 1);
    if (m_current < 1 || at >= box->count()) {
        return nullptr;
    }
    return box->itemAt(at)->widget();
}

void TallyPanel::reveal_current()
{
    QWidget* entry = current_entry();
    reveal(box_scroll, entry, 4);
    m_following = true;
    if (entry != nullptr) {
        entry->installEventFilter(this);
    }
}

bool TallyPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Entries made afresh on a jump of several steps take their wrapped
    // heights over the next turns of the event loop (and a scroll bar that
    // appears narrows them again), pushing the current one down: each time
    // the entries' height changes it is brought into view again.
    // The scroll area takes the new height into its scroll bar only after
    // this filter has seen it, so the entry is revealed when the loop turns.
    const bool moved = event->type() == QEvent::Resize || event->type() == QEvent::Move;
    if (m_following && moved && !m_reveal_queued && (watched == box_scroll->widget() || watched == current_entry())) {
        m_reveal_queued = true;
        QTimer::singleShot(0, this, [this] {
            m_reveal_queued = false;
            if (m_following) {
                reveal(box_scroll, current_entry(), 4);
            }
        });
    }
    return QFrame::eventFilter(watched, event);
}

void TallyPanel::rebuild(const Working& working, int current)
{
    const int count = working.count();
    m_current = current >= 1 && current <= count ? current : 0;
    QString modes;
    for (int number = 1; number <= count; ++number) {
        modes += number > current ? u'a' : number == current ? u'g' : u'd';
    }
    // With the same working, a move to the next stage changes two entries;
    // the others would be made again exactly as they stand, so they are kept.
    const bool same_working = count > 0 && modes.size() == m_modes.size() && box->count() == 2 * count &&
                              working.problem_id() == m_working.problem_id() &&
                              working.given() == m_working.given() && working.result() == m_working.result();
    if (same_working) {
        for (int number = 1; number <= count; ++number) {
            const auto at = static_cast<qsizetype>(number - 1);
            if (modes[at] == m_modes[at]) {
                continue;
            }
            QWidget* old = box->itemAt(2 * (number - 1))->widget();
            if (m_modes[at] == u'g' && modes[at] == u'd' && finish_in_place(old)) {
                continue;
            }
            QWidget* made = number > current ? make_placeholder(working, number) : make_entry(working, number, current);
            // The layout hands the old widget's item back to its caller.
            std::unique_ptr<QLayoutItem> replaced(old ? box->replaceWidget(old, made) : nullptr);
            if (!replaced) {
                delete made;
                m_modes.clear();
                rebuild(working, current);
                return;
            }
            // Shown now rather than when the event loop turns, so that the
            // tally can be scrolled to it at once, and at the width of the
            // one it replaces.
            show_at_width(made, old->width());
            old->setParent(nullptr);
            old->deleteLater();
        }
        m_modes = modes;
        return;
    }
    m_working = working;
    clear_layout(box);
    for (int number = 1; number <= count; ++number) {
        if (number > 1) {
            box->addWidget(hrule());
        }
        QWidget* made = number > current ? make_placeholder(working, number) : make_entry(working, number, current);
        box->addWidget(made);
        show_at_width(made, box->contentsRect().width());
    }
    box->addStretch(1);
    m_modes = modes;
}

QWidget* TallyPanel::make_placeholder(const Working& working, int number)
{
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addLayout(head_row(number, working.title(number), Progress::Ahead), 1);
    auto* bar = new QFrame;
    bar->setFixedSize(64, 8);
    bar->setStyleSheet(QStringLiteral("background: %1; border-radius: 4px;").arg(BG_PANEL));
    row->addWidget(bar, 0, Qt::AlignVCenter);
    return holder;
}

QWidget* TallyPanel::make_entry(const Working& working, int number, int current)
{
    const StageRec* record = working.stage(number);
    const QString key = record ? record->key : QString();
    const bool gold = number == current;
    const bool skipped = working.is_skipped(number);
    // Only the final-draughts method's hydrostatics and draught entries show
    // the grid; the others are spared reading it out of the table reads.
    const bool wants_grid = key == QLatin1String("tmd") || key == QLatin1String("new_draught");
    const std::optional<HydrostaticsGrid> grid = wants_grid ? working.hydrostatics_grid() : std::nullopt;

    auto* holder = new QWidget;
    auto* box_ = new QVBoxLayout(holder);
    box_->setContentsMargins(0, 0, 0, 0);
    box_->setSpacing(5);

    QString heading = working.title(number);
    if (key == QLatin1String("tmd") && grid && grid->draught) {
        heading = QStringLiteral("Hydrostatics at %1 m").arg(*grid->draught);
    }
    const bool gold_ground = gold && !skipped;
    box_->addLayout(head_row(number, heading, gold ? Progress::Current : Progress::Finished));

    if (skipped) {
        box_->addWidget(_label(working.skipped_text(number), 12, MUTED_TEXT, QFont::Normal, true));
        if (key == QLatin1String("tmd") && grid) {
            box_->addWidget(grid_block(*grid));
        }
        if (key == QLatin1String("new_draught") && grid && grid->draught) {
            box_->addWidget(draught_block(*grid));
        }
        return holder;
    }

    // The figures the question asks for that the stage states, beyond those
    // shown already.
    const auto add_asked = [&](const std::vector<LineRec>& shown) {
        for (const TallyFigure& figure : working.asked_beyond(number, shown)) {
            box_->addWidget(figure_of(working, figure));
        }
    };
    if (key == QLatin1String("read")) {
        const std::vector<LineRec> given = working.given_lines(number);
        for (const LineRec& line : given) {
            box_->addWidget(pair_of(working, line));
        }
        add_asked(given);
    } else if (key == QLatin1String("tmd")) {
        if (grid) {
            box_->addWidget(grid_block(*grid));
        }
        add_asked({});
    } else if (const std::optional<MomentsTable> table =
                   key == QLatin1String("moments") ? working.moments_table() : std::nullopt;
               table && record && table->stage == record->stage) {
        box_->addWidget(moments_block(*table));
        add_asked({});
    } else {
        // A stage of moments that keeps no table of its own (moments about
        // the keel) shows its total as any other stage shows its headline.
        if (!working.headlines(number).empty()) {
            for (const TallyFigure& figure : working.tally_figures(number)) {
                box_->addWidget(figure_of(working, figure));
            }
        } else {
            // A stage that found no angle shows no other figure in its place
            // than the figures it states.
            const std::vector<LineRec> given = working.finds_angle(number) ? std::vector<LineRec>{}
                                                                           : working.given_lines(number);
            for (const LineRec& line : given) {
                box_->addWidget(pair_of(working, line));
            }
            add_asked(given);
        }
    }
    if (gold_ground) {
        holder->setStyleSheet(QStringLiteral("background: %1; border-radius: 6px;").arg(GOLD_TINT));
        box_->setContentsMargins(10, 8, 10, 8);
    }
    return holder;
}

}  // namespace app
