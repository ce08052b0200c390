/*
 * Builds the clickable rows of the chooser and redraws them as they are chosen or let go. Each
 * constructor lays out its labels from the content registry, the catalogue or its arguments, then
 * calls set_selected(false) to give the row its first look. set_selected passes the state to
 * KeyedRow and replaces the whole style sheet, joining the row's look to its keyboard focus edge.
 * Family and type rows also recolour their picture and title, so they keep pointers to those
 * labels.
 */
#include "app/questions/chooser_rows.h"

#include "app/content/problem_types.h"
#include "app/content/registry.h"
#include "app/kit/marks.h"
#include "app/questions/catalogue.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace app {

namespace {

// Used both when a row is built and when its picture is redrawn, so a change of selection cannot
// alter the picture's size.
constexpr int MARK_SIZE = 20;
constexpr int GLYPH_SIZE = 17;

/// The look of a family or type row.
QString plain_row_style(const QString& object_name, bool selected)
{
    // The row not chosen keeps a transparent border of the same 1.5 pixels, so its text does not
    // shift when the border becomes visible.
    return selected ? QStringLiteral("QFrame#%1 { background: %2; border: 1.5px solid %3; border-radius: 8px; }")
                          .arg(object_name, TEAL_TINT, TEAL)
                    : QStringLiteral("QFrame#%1 { background: transparent; border: 1.5px solid transparent; "
                                     "border-radius: 8px; }")
                          .arg(object_name);
}

/// The edge a row shows while the keyboard rests on it: the accent's on a
/// row not chosen, NAVY on the chosen one (a question keeps its gold edge).
QString focus_edge(const QString& object_name, bool selected, bool gold = false)
{
    // The left colour has to follow border-color, which sets all four sides; placed before it, the
    // gold would be lost.
    return KeyedRow::focus_rule(object_name, QStringLiteral("border-color: %1;%2")
                                                 .arg(selected ? NAVY : TEAL,
                                                      selected && gold ? QStringLiteral(" border-left-color: %1;").arg(GOLD)
                                                                       : QString()));
}

/// The id whose drawing is the type's mark (its own, or the one it borrows).
QString mark_id(const QString& pid)
{
    // The id is held in a named local because mark_of may return a view into it, which must still
    // be valid when the text is copied below. The size is passed because a string_view need not
    // end in a null.
    const std::string id = pid.toStdString();
    const std::string_view mark = mark_of(id);
    return QString::fromUtf8(mark.data(), static_cast<qsizetype>(mark.size()));
}

// The background is transparent so that the row's own tint shows behind the text.
QString title_style(bool selected)
{
    return QStringLiteral("color: %1; background: transparent;").arg(selected ? TEAL : INK);
}

/// The name and detail lines beside a glyph or mark.
QVBoxLayout* text_column(QLabel* title, QLabel* detail)
{
    // The layout has no parent yet. It and its labels pass to the row when the caller adds it to
    // the row's layout.
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(title);
    column->addWidget(detail);
    return column;
}

}  // namespace

// The plural is a plain "s", so the word must be one that takes it. Zero is plural too: 0 and
// "question" give "0 questions".
QString counted(int number, const QString& word)
{
    return QStringLiteral("%1 %2%3").arg(number).arg(word, number == 1 ? QString() : QStringLiteral("s"));
}

// The question count is summed over the types given: two types with 19 and 3 questions read "2
// types  -  22 questions".
FamilyRow::FamilyRow(const QString& name_, const QStringList& types, QWidget* parent)
    : KeyedRow(parent), name(name_)
{
    setObjectName(QStringLiteral("FamilyRow"));
    int questions = 0;
    for (const QString& pid : types) {
        questions += catalogue::count_for(pid);
    }
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 9, 10, 9);
    row->setSpacing(9);
    m_glyph = glyph_label(QStringLiteral("menu"), MUTED, GLYPH_SIZE);
    row->addWidget(m_glyph, 0, Qt::AlignTop);
    m_title = _label(name, 13, INK, QFont::DemiBold, true);
    QLabel* detail = _label(QStringLiteral("%1  -  %2").arg(counted(static_cast<int>(types.size()), QStringLiteral("type")),
                                                            counted(questions, QStringLiteral("question"))),
                            11, MID);
    row->addLayout(text_column(m_title, detail), 1);
    // Has to come last, since set_selected uses both m_glyph and m_title.
    set_selected(false);
}

// The focus edge depends on the selection as well, so it is built anew each time; setting the look
// alone would drop it.
void FamilyRow::set_selected(bool selected)
{
    set_chosen(selected);
    setStyleSheet(plain_row_style(objectName(), selected) + focus_edge(objectName(), selected));
    m_glyph->setPixmap(glyph_pixmap("menu", (selected ? TEAL : MUTED), GLYPH_SIZE));
    m_title->setStyleSheet(title_style(selected));
}

// The detail line joins the id and the count, then notes the commentary where is_written says
// there is one.
TypeRow::TypeRow(const QString& pid_, QWidget* parent) : KeyedRow(parent), pid(pid_)
{
    setObjectName(QStringLiteral("TypeRow"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 9, 10, 9);
    row->setSpacing(10);
    m_mark = svg_label(mark_for(mark_id(pid), MUTED, MARK_SIZE), MARK_SIZE, MARK_SIZE);
    row->addWidget(m_mark, 0, Qt::AlignTop);
    m_title = _label(title_for(pid), 13, INK, QFont::DemiBold, true);
    QString detail = QStringLiteral("%1  -  %2").arg(pid, counted(catalogue::count_for(pid), QStringLiteral("question")));
    if (is_written(pid)) {
        detail += QStringLiteral("  -  lecturer's commentary");
    }
    row->addLayout(text_column(m_title, _label(detail, 11, MID, QFont::Normal, true)), 1);
    set_selected(false);
}

void TypeRow::set_selected(bool selected)
{
    set_chosen(selected);
    setStyleSheet(plain_row_style(objectName(), selected) + focus_edge(objectName(), selected));
    // The colour is part of the drawn picture and a style sheet cannot change it, so the mark is
    // drawn again.
    m_mark->setPixmap(mark_for(mark_id(pid), selected ? TEAL : MUTED, MARK_SIZE));
    m_title->setStyleSheet(title_style(selected));
}

// No label is kept, since selection changes the frame alone. The worked example passes an empty
// preview and so gets two lines of text.
QuestionRow::QuestionRow(const QString& key_, const QString& heading, const QString& source, const QString& preview,
                         QWidget* parent)
    : KeyedRow(parent), key(key_)
{
    setObjectName(QStringLiteral("QuestionRow"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 11, 14, 11);
    column->setSpacing(4);
    column->addWidget(_label(heading, 13, NAVY, QFont::DemiBold, true));
    if (!source.isEmpty()) {
        column->addWidget(_label(source, 11, MID, QFont::Normal, true));
    }
    if (!preview.isEmpty()) {
        column->addWidget(_label(preview, 12, INK, QFont::Normal, true));
    }
    set_selected(false);
}

// border-left comes after border in the chosen look so that the 3 pixel gold edge replaces the
// left side of the 1.5 pixel one.
void QuestionRow::set_selected(bool selected)
{
    set_chosen(selected);
    const QString look = selected ? QStringLiteral("QFrame#QuestionRow { background: %1; border: 1.5px solid %2; "
                                                   "border-left: 3px solid %3; border-radius: 8px; }")
                                        .arg(TEAL_TINT, TEAL, GOLD)
                                  : QStringLiteral("QFrame#QuestionRow { background: %1; border: 1px solid %2; "
                                                   "border-radius: 8px; }")
                                        .arg(WHITE, BORDER);
    setStyleSheet(look + focus_edge(objectName(), selected, true));
}

}  // namespace app
