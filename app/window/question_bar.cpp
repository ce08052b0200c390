// The question bar: the question being worked, with its figures and what it
// asks, and the two ways to another question.
#include "app/window/header.h"

#include "app/kit/theme.h"
#include "app/kit/widgets.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QFontMetrics>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QTextLayout>
#include <QVBoxLayout>

namespace app {
namespace {

// Shown by render when neither prose nor figures survive the blank-line filter.
constexpr char NO_TEXT[] =
    "No question text is stored for this one. The figures it was worked from are in the first stage.";
constexpr char FIGURES_ONLY[] = "The figures below are the question.";
constexpr char SHOW_WHOLE[] = "Show the whole question";
constexpr char SHOW_LESS[] = "Show less";
constexpr char SEPARATOR[] = "   \u00B7   ";

// Drops lines that are empty or only white space, so that an empty result means there is nothing
// to show. The lines that stay are not trimmed themselves; "  a " keeps its spaces.
QStringList kept(const QStringList& lines)
{
    QStringList out;
    for (const QString& line : lines) {
        if (!line.trimmed().isEmpty()) {
            out << line;
        }
    }
    return out;
}

// Works on a copy, since QString::replace edits in place. Line breaks and tabs count as white
// space too, so " a \n b " becomes "a b".
QString collapsed(const QString& text)
{
    static const QRegularExpression runs(QStringLiteral("\\s+"));
    return QString(text).replace(runs, QStringLiteral(" ")).trimmed();
}

// The text as it wraps at `width` in `font`, cut after its second line with
// an ellipsis; the whole text when it takes two lines or fewer.
QString two_lines(const QString& text, const QFont& font, int width)
{
    // A bar that has not been laid out can give a width of zero or less, at which no wrapping can
    // be measured; the text then goes back uncut.
    if (width <= 0 || text.isEmpty()) {
        return text;
    }
    QTextLayout layout(text, font);
    layout.beginLayout();
    qsizetype second_start = -1;
    int count = 0;
    // Each line needs its width before the next is created, since the next one starts where this
    // one ends. The loop runs to the end of the text because the total decides whether a cut is
    // needed at all.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        ++count;
        if (count == 2) {
            second_start = line.textStart();
        }
    }
    layout.endLayout();
    if (count <= 2) {
        return text;
    }
    const QFontMetrics metrics(font);
    // Everything from the second line on is elided to one line's width. If the lines start at 0,
    // 40 and 83, the first 40 characters stay as they are and the text from 40 is shortened with
    // an ellipsis.
    const QString rest = metrics.elidedText(text.mid(second_start), Qt::ElideRight, width);
    return text.left(second_start) + rest;
}

}  // namespace

QuestionBar::QuestionBar(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("QuestionBar"));
    setStyleSheet(
        QStringLiteral("QFrame#QuestionBar { background: %1; border-bottom: 1px solid %2; }").arg(WHITE, BORDER));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 12, 24, 12);
    column->setSpacing(6);

    auto* top = new QHBoxLayout;
    top->setSpacing(10);
    top->addWidget(glyph_label(QStringLiteral("script"), TEAL, 16), 0, Qt::AlignVCenter);
    eyebrow = _label(QStringLiteral("The question"), 11, MID_TEXT, QFont::Bold, false, QString(), 1.0, true);
    top->addWidget(eyebrow, 0, Qt::AlignVCenter);
    source = elide_label(QString(), 11, MID_TEXT);
    top->addWidget(source, 1, Qt::AlignVCenter);

    more = new QPushButton(SHOW_WHOLE);
    more->setCursor(Qt::PointingHandCursor);
    more->setStyleSheet(link_button_style(BLUE));
    more->setFont(sans(13));
    connect(more, &QPushButton::clicked, this, &QuestionBar::toggle);
    top->addWidget(more, 0, Qt::AlignVCenter);

    choose = new QPushButton(QStringLiteral("  Load a problem"));
    choose->setIcon(icon_for(QStringLiteral("menu"), WHITE, 15));
    choose->setCursor(Qt::PointingHandCursor);
    choose->setStyleSheet(accent_button_style());
    choose->setFont(sans(13));
    choose->setFixedHeight(30);
    choose->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(choose, &QPushButton::clicked, this, &QuestionBar::chooseRequested);
    top->addWidget(choose, 0, Qt::AlignVCenter);

    upload = new QPushButton(QStringLiteral("  Upload"));
    upload->setIcon(icon_for(QStringLiteral("upload"), NAVY, 15));
    upload->setCursor(Qt::PointingHandCursor);
    upload->setStyleSheet(nav_button_style(false));
    upload->setFont(sans(13));
    upload->setFixedHeight(30);
    upload->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(upload, &QPushButton::clicked, this, &QuestionBar::uploadRequested);
    top->addWidget(upload, 0, Qt::AlignVCenter);
    column->addLayout(top);

    // The casts are unchecked: they hold only while _label makes a WrapLabel for these arguments.
    text = static_cast<WrapLabel*>(_label(QString(), 13, INK, QFont::Normal, true));
    figures = static_cast<WrapLabel*>(_label(QString(), 12, MID_TEXT, QFont::Normal, true));
    asked = static_cast<WrapLabel*>(_label(QString(), 12, TEAL, QFont::DemiBold, true));
    figures->hide();
    asked->hide();
    column->addWidget(text);
    column->addWidget(figures);
    column->addWidget(asked);
}

// Stores the cleaned parts and leaves the drawing to render. m_expanded is not reset, so an opened
// bar stays open for the next question.
void QuestionBar::set_question(const QString& label, const QString& source_text, const QStringList& lines,
                               const QStringList& data, const QString& asked_text)
{
    m_prose = kept(lines);
    m_data = kept(data);
    m_asked = asked_text.trimmed();
    eyebrow->setText((label.isEmpty() ? QStringLiteral("The question") : label).toUpper());
    source->setText(source_text);
    // Must come before render, which hides the button again when there is neither prose nor
    // figures, even if an asked line is present.
    more->setVisible(!m_data.isEmpty() || !m_asked.isEmpty());
    render();
}

void QuestionBar::toggle()
{
    m_expanded = !m_expanded;
    render();
}

// Draws the stored question in its folded or opened state. It can be called repeatedly, since it
// works from the members and not from what the labels show.
void QuestionBar::render()
{
    const QString prose = collapsed(m_prose.join(QLatin1Char(' ')));
    // Clearing m_prose_text makes fit_prose return at once on a later resize, so the notice is not
    // overwritten, and makes shown_text fall back to the label.
    if (prose.isEmpty() && m_data.isEmpty()) {
        m_prose_text.clear();
        text->setToolTip(QString());
        text->setText(NO_TEXT);
        figures->hide();
        asked->hide();
        more->hide();
        return;
    }
    // Prose under 30 characters, or none, leaves the figures to carry the question: they are then
    // set at size 13 in INK rather than 12 in MID_TEXT. "Find the total." has 15 characters and
    // counts as a stub.
    const bool stub = prose.size() < 30;
    m_prose_text = prose.isEmpty() ? QString(FIGURES_ONLY) : prose;
    fit_prose();
    // Setting a style sheet polishes the label again, and a polished label
    // measures its text afresh: set only what changed.
    const QString style = QStringLiteral("color: %1; background: transparent;").arg(stub ? INK : MID_TEXT);
    if (figures->styleSheet() != style) {
        figures->setStyleSheet(style);
    }
    const QFont font = sans(stub ? 13 : 12);
    if (figures->font() != font) {
        figures->setFont(font);
    }
    if (m_expanded) {
        figures->setText(m_data.join(SEPARATOR));
        figures->setVisible(!m_data.isEmpty());
        asked->setText(m_asked);
        asked->setVisible(!m_asked.isEmpty());
        more->setText(SHOW_LESS);
    } else {
        figures->hide();
        asked->hide();
        more->setText(SHOW_WHOLE);
    }
}

// Puts the prose into its label, whole when opened and cut to two lines when folded. Both render
// and resizeEvent come through here, so the cut follows the bar's present width.
void QuestionBar::fit_prose()
{
    if (m_prose_text.isEmpty()) {
        return;
    }
    // The prose spans the bar inside its margins.
    const QMargins margins = layout()->contentsMargins();
    // The label's own margin is taken off on both sides as well. A bar 800 wide with side margins
    // of 24 and a label margin of 0 leaves 752.
    const int width = this->width() - margins.left() - margins.right() - text->margin() * 2;
    const QString shown = m_expanded ? m_prose_text : two_lines(m_prose_text, text->font(), width);
    if (text->text() != shown) {
        text->setText(shown);
    }
    // The tooltip carries the whole prose only while the label shows a cut one.
    text->setToolTip(shown == m_prose_text ? QString() : m_prose_text);
}

void QuestionBar::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // Only a new width moves the line breaks. A change of height, which the label's own wrapping
    // can cause, is left alone, and opened prose is shown whole at any width.
    if (!m_expanded && event->size().width() != event->oldSize().width()) {
        fit_prose();
    }
}

// Gives the prose whole even while the label shows it cut. The figures are added only when opened,
// and the asked line is not part of the result.
QString QuestionBar::shown_text() const
{
    QString shown = m_prose_text.isEmpty() ? text->text() : m_prose_text;
    if (m_expanded && !m_data.isEmpty()) {
        shown += QLatin1Char(' ') + figures->text();
    }
    return collapsed(shown);
}

}  // namespace app
