/*
 * Shows a guide in a modal dialog, with numbered sections on the left and the steps of the chosen
 * one on the right. The constructor fetches the sections once and keeps them; the contents list,
 * the footer's totals and show_section all read that copy. A click on a row calls show_section
 * with the row's heading, which marks the row and rebuilds the pane. The rows and the pane
 * therefore have to exist before the first section is shown.
 */
#include "app/browsers/guide_view.h"

#include "app/kit/frames.h"
#include "app/kit/theme.h"
#include "app/questions/catalogue.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace app {
namespace {

QString text_of(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// The number is the one printed beside the heading; the heading is kept as the row's identity. One
// step reads "1 step", any other count "steps".
SectionRow::SectionRow(int number, const QString& section_heading, int steps, QWidget* parent)
    : SelectableRow(QStringLiteral("SectionRow"), RowLook::QuietCard, TEAL, TEAL_TINT, parent),
      heading(section_heading)
{
    QLabel* figure = _label(QString::number(number), 13, MUTED, QFont::Bold);
    QLabel* title = _label(section_heading, 13, INK, QFont::DemiBold, true);
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(10, 9, 10, 9);
    line->setSpacing(10);
    // A fixed width makes the headings start at the same place whatever the figure.
    figure->setFixedWidth(16);
    line->addWidget(figure, 0, Qt::AlignTop);
    auto* words = new QVBoxLayout;
    words->setSpacing(2);
    words->addWidget(title);
    words->addWidget(_label(QStringLiteral("%1 step%2").arg(steps).arg(steps == 1 ? "" : "s"), 11, MID));
    line->addLayout(words, 1);
    shade_label(figure, {MUTED, sans(13, QFont::Bold)}, {TEAL, sans(13, QFont::Bold)});
    shade_label(title, {INK, sans(13, QFont::DemiBold)}, {TEAL, sans(13, QFont::DemiBold)});
    // Comes last, so that both labels already have their two looks when the row takes its first
    // state.
    set_selected(false);
}

// The sections are made from the catalogue's total and fetched before the body runs, because the
// builders below loop over them.
GuideView::GuideView(QWidget* parent) : QDialog(parent), sections(SECTIONS(catalogue::total()))
{
    setObjectName(QStringLiteral("GuideView"));
    setWindowTitle(QString::fromUtf8(TITLE));
    setModal(true);
    setMinimumSize(900, 620);
    open_at(this, {1080, 800});
    setStyleSheet(QStringLiteral("QDialog#GuideView { background: %1; }").arg(WHITE));
    // Without sections current stays empty, and show_section then finds nothing and leaves the
    // pane blank.
    if (!sections.empty()) {
        current = text_of(sections.front().heading);
    }

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(_header());
    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(_contents());
    body->addWidget(_pane(), 1);
    page->addLayout(body, 1);
    page->addWidget(_footer());
    // Made default once it belongs to the dialog, which otherwise takes the
    // first button of the focus chain as its default when shown.
    m_close->setDefault(true);

    show_section(current);
    follow_reading_order(this);
}

QWidget* GuideView::_header()
{
    return title_strip(QStringLiteral("GuideHeader"), 76, 14, QString::fromUtf8(TITLE), QString::fromUtf8(SUBTITLE),
                       glyph_label(QStringLiteral("help"), TEAL, 22))
        .frame;
}

QWidget* GuideView::_contents()
{
    const ListColumn column = list_column({QStringLiteral("GuideContents"), BG, CONTENTS_W, ListHead::InList,
                                           QStringLiteral("Contents"), {16, 14, 16, 14}, 4});
    int number = 0;
    for (const GuideSection& section : sections) {
        // The heading serves as key for the row, the click and the search in show_section, so it
        // has to be unique: with two alike, the map would keep only the later row and show_section
        // would find only the first section.
        const QString heading = text_of(section.heading);
        auto* row = new SectionRow(++number, heading, static_cast<int>(section.steps.size()));
        connect(row, &ClickableFrame::clicked, this, [this, heading] { show_section(heading); });
        section_rows[heading] = row;
        add_row(column, row);
    }
    return column.frame;
}

QWidget* GuideView::_pane()
{
    QWidget* panel = ground_widget(QStringLiteral("GuidePane"), BG_SOFT);
    // pane is the layout that show_section empties and refills. The caller gets the scroller
    // around the panel, not the panel.
    pane = new QVBoxLayout(panel);
    pane->setContentsMargins(26, 22, 26, 22);
    pane->setSpacing(14);
    pane_scroller = plain_scroller(panel);
    return pane_scroller;
}

QWidget* GuideView::_footer()
{
    const auto [footer, line] = foot_strip(QStringLiteral("GuideFooter"), 60, QStringLiteral("verified"));
    // Adds up the steps of all sections: three sections with 4, 1 and 6 steps give "3 sections  -
    // 11 steps in all".
    std::size_t steps = 0;
    for (const GuideSection& section : sections) {
        steps += section.steps.size();
    }
    line->addWidget(_label(QStringLiteral("%1 sections  -  %2 steps in all").arg(sections.size()).arg(steps), 12, MID,
                           QFont::Normal, true),
                    1, Qt::AlignVCenter);
    // Kept in a member because the constructor makes it the default button after the footer has
    // joined the dialog.
    m_close = accept_close_button(this);
    line->addWidget(m_close);
    return footer;
}

void GuideView::show_section(const QString& heading)
{
    current = heading;
    for (auto& [row_heading, row] : section_rows) {
        row->set_selected(row_heading == heading);
    }
    const auto found = std::find_if(sections.begin(), sections.end(),
                                    [&](const GuideSection& section) { return text_of(section.heading) == heading; });
    // Tested before the pane is emptied and before found is read, so an unknown heading leaves the
    // text on screen alone.
    if (found == sections.end()) {
        return;
    }
    clear_layout(pane);
    pane->addWidget(_label(text_of(found->heading), 24, NAVY, QFont::DemiBold, true, QStringLiteral("serif")));
    pane->addWidget(_label(text_of(found->lead), 14, INK, QFont::Normal, true));
    pane->addWidget(hrule(BORDER_SOFT));

    auto* steps = new Card(WHITE, BORDER, 10, QString(), {18, 22, 18, 22}, 12);
    int number = 0;
    for (const std::string& step : found->steps) {
        auto* line = new QHBoxLayout;
        line->setSpacing(12);
        // The count starts again at 1 for each section, as the number is raised before it is
        // printed.
        QLabel* figure = _label(QString::number(++number), 13, TEAL, QFont::Bold);
        // The fixed width lines the steps up, and wrapped lines stay clear of the figures.
        figure->setFixedWidth(17);
        line->addWidget(figure, 0, Qt::AlignTop);
        line->addWidget(_label(text_of(step), 14, INK, QFont::Normal, true), 1);
        steps->add_layout(line);
    }
    pane->addWidget(steps);

    // The aside appears only for a section that has a note.
    if (!found->note.empty()) {
        auto* aside = new Card(GOLD_TINT, GOLD_BORDER, 8, GOLD, {14, 18, 14, 18}, 0);
        auto* line = new QHBoxLayout;
        line->setSpacing(14);
        line->addWidget(glyph_label(QStringLiteral("lamp"), GOLD_DARK, 20), 0, Qt::AlignTop);
        QLabel* note = _label(text_of(found->note), 13, INK, QFont::Normal, true);
        // 13.5 px: pixel sizes are whole, so the size is given in points
        // at the label's own resolution.
        QFont font = note->font();
        // At 96 dots per inch this gives 13.5 * 72 / 96 = 10.125 points. The lower limit of 1
        // keeps a reported resolution of 0 from causing a division by zero.
        font.setPointSizeF(13.5 * 72.0 / std::max(1, note->logicalDpiY()));
        note->setFont(font);
        line->addWidget(note, 1);
        aside->add_layout(line);
        pane->addWidget(aside);
    }
    // The closing words stand under the last section only. std::next may be taken here because
    // found is known not to be the end.
    if (std::next(found) == sections.end()) {
        pane->addWidget(hrule(BORDER_SOFT));
        pane->addWidget(_label(QString::fromUtf8(CLOSING.data(), static_cast<qsizetype>(CLOSING.size())), 12, MID,
                               QFont::Normal, true));
    }
    pane->addStretch(1);
    // The scroller keeps its offset when the content changes, so it is sent back to the top for
    // the new section.
    pane_scroller->verticalScrollBar()->setValue(0);
}

}  // namespace app
