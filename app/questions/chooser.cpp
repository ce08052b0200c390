/*
 * Builds the problem picker as three linked columns between a search header and a footer, and
 * turns the chosen row into a problem id, a pointer to its given figures and a label. Control runs
 * left to right: select_family calls show_types, which calls select_type, then show_questions,
 * then select_question, so a change on the left picks afresh on its right. The search joins the
 * chain at show_types. The widgets must all exist before the chain first runs, because its steps
 * write to them. It leaves its result in current_type and m_selected, which accept reads.
 */
#include "app/questions/chooser.h"

#include "app/content/registry.h"
#include "app/kit/rows.h"
#include "app/kit/widgets.h"
#include "app/questions/catalogue.h"
#include "app/questions/chooser_rows.h"

#include "stability/registry.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <set>
#include <string>

namespace app {

namespace {

// The question column has no fixed width and takes what these two leave: 1080 - 250 - 330 = 500
// pixels at the dialog's minimum width, 740 at a width of 1320.
constexpr int FAMILY_COLUMN_W = 250;
constexpr int TYPE_COLUMN_W = 330;

// A registry that throws counts as one that solves nothing: the set comes back empty, the
// constructor then keeps no family, and the dialog opens with empty lists and its work button
// disabled.
std::set<std::string> implemented_ids()
{
    try {
        return stability::IMPLEMENTED();
    } catch (const std::exception&) {
        return {};
    }
}

/// A scrolling list column on its own ground, ruled off on its right.
QWidget* column_frame(const QString& name, const QString& ground, bool rule_right, QWidget* body)
{
    auto* frame = new QFrame;
    frame->setObjectName(name);
    frame->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border: none; %3 }")
                             .arg(name, ground,
                                  rule_right ? QStringLiteral("border-right: 1px solid %1;").arg(BORDER) : QString()));
    // The body gets a name of its own so that its style rule matches it alone and the ground is
    // not inherited by the rows inside.
    body->setObjectName(name + QStringLiteral("Body"));
    body->setStyleSheet(QStringLiteral("QWidget#%1Body { background: %2; }").arg(name, ground));
    auto* box = new QVBoxLayout(frame);
    // The one pixel on the right keeps the scroll area off the ruled border, which it would
    // otherwise cover.
    box->setContentsMargins(0, 0, rule_right ? 1 : 0, 0);
    box->setSpacing(0);
    QScrollArea* area = scroller(body);
    // The rows take the keyboard and scroll themselves into view.
    area->setFocusPolicy(Qt::NoFocus);
    area->setStyleSheet(QStringLiteral("QScrollArea { background: %1; border: none; }").arg(ground));
    box->addWidget(area);
    return frame;
}

// Restyles a whole column in one pass, so the row chosen before is unmarked along with marking the
// new one. An empty `chosen` unmarks them all, which the search uses for the families.
template <typename Row>
void mark_selected(const std::map<QString, Row*>& rows, const std::optional<QString>& chosen)
{
    for (const auto& [key, row] : rows) {
        row->set_selected(chosen && key == *chosen);
    }
}

}  // namespace

ProblemChooser::ProblemChooser(const QString& current, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ProblemChooser"));
    setWindowTitle(QStringLiteral("Choose a problem"));
    setModal(true);
    setMinimumSize(1080, 680);
    open_at(this, {1320, 860});
    setStyleSheet(QStringLiteral("QDialog#ProblemChooser { background: %1; }").arg(WHITE));

    const std::set<std::string> implemented = implemented_ids();
    // Must run before the columns and the footer are made: make_family_column builds its rows from
    // `families` and make_footer adds up its ids.
    for (const Family& family : FAMILIES()) {
        QStringList ids;
        for (const char* id : family.problem_ids) {
            if (implemented.count(id)) {
                ids.push_back(QString::fromLatin1(id));
            }
        }
        if (!ids.isEmpty()) {
            families.emplace_back(QString::fromUtf8(family.name), ids);
        }
    }
    // Stays empty when no family was kept; select_family then finds no ids under that name and
    // lists nothing.
    m_family = families.empty() ? QString() : families.front().first;

    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    box->addWidget(make_header());
    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(make_family_column());
    body->addWidget(make_type_column());
    body->addWidget(make_question_column(), 1);
    box->addLayout(body, 1);
    box->addWidget(make_footer());

    std::optional<QString> start_type;
    if (!current.isEmpty() && implemented.count(current.toStdString())) {
        start_type = current;
    }
    QString start_family = m_family;
    // The family of `current` is taken only when it is among those kept; otherwise the first
    // family stands, and show_types drops a start type that is not in its list.
    if (start_type) {
        const QString family = family_of(*start_type);
        for (const auto& [name, ids] : families) {
            if (name == family) {
                start_family = family;
            }
        }
    }
    // Comes after make_footer because the chain ends by enabling work_button, and before
    // follow_reading_order so that the first rows are already there to be ordered.
    select_family(start_family, start_type);
    follow_reading_order(this);
}

// Rows made by show_types and show_questions come after the order set in the constructor, so the
// order is worked out again before each move of the focus.
bool ProblemChooser::focusNextPrevChild(bool next)
{
    follow_reading_order(this);
    return QDialog::focusNextPrevChild(next);
}

QWidget* ProblemChooser::make_header()
{
    auto* header = new QFrame;
    header->setObjectName(QStringLiteral("ChooserHead"));
    header->setFixedHeight(72);
    header->setStyleSheet(
        QStringLiteral("QFrame#ChooserHead { background: %1; border: none; border-bottom: 1px solid %2; }")
            .arg(WHITE, BORDER));
    auto* row = new QHBoxLayout(header);
    // The bottom pixel is left free for the header's border, as the footer leaves one at its top.
    row->setContentsMargins(24, 0, 24, 1);
    row->setSpacing(16);
    auto* words = new QVBoxLayout;
    words->setSpacing(2);
    words->addStretch(1);
    words->addWidget(_label(QStringLiteral("Choose a problem"), 21, NAVY, QFont::DemiBold, false, QStringLiteral("serif")));
    words->addWidget(_label(QStringLiteral("Every problem type the engine solves, and every question from the verified "
                                           "catalogue it can work. Pick one and it opens in the guided steps."),
                            12, MID, QFont::Normal, true));
    words->addStretch(1);
    row->addLayout(words, 1);

    search = new QLineEdit;
    search->setObjectName(QStringLiteral("ChooserSearch"));
    search->setFixedSize(260, 34);
    search->setStyleSheet(field_style());
    search->addAction(icon_for(QStringLiteral("search"), MID, 16), QLineEdit::LeadingPosition);
    search->setClearButtonEnabled(true);
    search->setPlaceholderText(QStringLiteral("Search the problem types"));
    // Filters on each change of the text, the clear button's included, so no Enter is needed;
    // emptying the field brings the current family back through filter_types.
    connect(search, &QLineEdit::textChanged, this, &ProblemChooser::filter_types);
    row->addWidget(search, 0, Qt::AlignVCenter);
    return header;
}

QWidget* ProblemChooser::make_family_column()
{
    auto* body = new QWidget;
    auto* list = new QVBoxLayout(body);
    list->setContentsMargins(14, 16, 14, 16);
    list->setSpacing(4);
    list->addWidget(eyebrow(QStringLiteral("The syllabus families")));
    list->addSpacing(6);
    for (const auto& [name, ids] : families) {
        auto* row = new FamilyRow(name, ids);
        // The name is captured as a copy of its own, so the handler does not depend on the loop's
        // binding. No type is passed, so a click on a family selects its first type.
        connect(row, &ClickableFrame::clicked, this, [this, name = name] { select_family(name); });
        _family_rows[name] = row;
        list->addWidget(row);
    }
    list->addStretch(1);
    QWidget* column = column_frame(QStringLiteral("FamilyColumn"), BG, true, body);
    column->setFixedWidth(FAMILY_COLUMN_W);
    return column;
}

QWidget* ProblemChooser::make_type_column()
{
    auto* body = new QWidget;
    auto* list = new QVBoxLayout(body);
    list->setContentsMargins(14, 16, 14, 16);
    list->setSpacing(4);
    types_heading = eyebrow(QStringLiteral("Problem types"), false);
    list->addWidget(types_heading);
    list->addSpacing(6);
    // The rows have a layout of their own inside the column, so show_types can clear it without
    // removing the heading above or the stretch below.
    m_type_list = new QVBoxLayout;
    m_type_list->setContentsMargins(0, 0, 0, 0);
    m_type_list->setSpacing(4);
    list->addLayout(m_type_list);
    list->addStretch(1);
    QWidget* column = column_frame(QStringLiteral("TypeColumn"), WHITE, true, body);
    column->setFixedWidth(TYPE_COLUMN_W);
    return column;
}

QWidget* ProblemChooser::make_question_column()
{
    auto* body = new QWidget;
    auto* list = new QVBoxLayout(body);
    list->setContentsMargins(22, 18, 22, 18);
    list->setSpacing(10);
    // These casts are unchecked: they rely on _label making a WrapLabel when its wrap argument is
    // true, so that argument must stay true here and for count_line.
    question_heading = static_cast<WrapLabel*>(
        _label(QString(), 17, NAVY, QFont::DemiBold, true, QStringLiteral("serif")));
    question_subtitle = static_cast<WrapLabel*>(_label(QString(), 12, MID, QFont::Normal, true));
    list->addWidget(question_heading);
    list->addWidget(question_subtitle);
    list->addWidget(hrule());
    m_question_list = new QVBoxLayout;
    m_question_list->setContentsMargins(0, 0, 0, 0);
    m_question_list->setSpacing(8);
    list->addLayout(m_question_list);
    list->addStretch(1);
    return column_frame(QStringLiteral("QuestionColumn"), BG_SOFT, false, body);
}

QWidget* ProblemChooser::make_footer()
{
    auto* footer = new QFrame;
    footer->setObjectName(QStringLiteral("ChooserFoot"));
    footer->setFixedHeight(60);
    footer->setStyleSheet(
        QStringLiteral("QFrame#ChooserFoot { background: %1; border: none; border-top: 1px solid %2; }").arg(BG, BORDER));
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(24, 1, 24, 0);
    row->setSpacing(12);
    row->addWidget(glyph_label(QStringLiteral("menu"), TEAL, 16));
    // Counts the types in the kept families, whatever the search shows later; the line is written
    // once and not updated.
    int types = 0;
    for (const auto& family : families) {
        types += static_cast<int>(family.second.size());
    }
    count_line = static_cast<WrapLabel*>(
        _label(QStringLiteral("%1 problem types  -  %2 questions the engine can work").arg(types).arg(catalogue::total()),
               12, MID, QFont::Normal, true));
    row->addWidget(count_line, 1);

    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setStyleSheet(quiet_button_style());
    cancel->setFixedHeight(36);
    cancel->setCursor(Qt::PointingHandCursor);
    // A push button in a dialog is auto-default unless told otherwise and would take Enter while
    // it has the focus. With this off, Enter stays with the work button.
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    row->addWidget(cancel);

    work_button = new QPushButton(QStringLiteral("Work this problem"));
    work_button->setStyleSheet(nav_button_style(true));
    work_button->setFixedHeight(36);
    work_button->setCursor(Qt::PointingHandCursor);
    work_button->setDefault(true);
    // Starts disabled because no question is selected yet; show_questions enables it and
    // clear_questions disables it again.
    work_button->setEnabled(false);
    connect(work_button, &QPushButton::clicked, this, &ProblemChooser::accept);
    row->addWidget(work_button);
    return footer;
}

// Records the name in m_family, which is where filter_types returns once the search is emptied. A
// name not in `families` gives an empty list rather than an error.
void ProblemChooser::select_family(const QString& name, const std::optional<QString>& want_type)
{
    m_family = name;
    mark_selected(_family_rows, name);
    QStringList ids;
    for (const auto& [family, family_ids] : families) {
        if (family == name) {
            ids = family_ids;
        }
    }
    show_types(ids, want_type);
}

// Replaces the type column and selects one of its types. With no ids it stops after the heading
// and leaves the question column as it was, so a caller that passes none must clear the questions
// itself, as filter_types does through show_nothing_matches.
void ProblemChooser::show_types(const QStringList& ids, const std::optional<QString>& want_type)
{
    clear_layout(m_type_list);
    // clear_layout deletes later: the old rows must not be looked up again.
    _type_rows.clear();
    for (const QString& pid : ids) {
        auto* row = new TypeRow(pid);
        connect(row, &ClickableFrame::clicked, this, [this, pid] { select_type(pid); });
        _type_rows[pid] = row;
        m_type_list->addWidget(row);
    }
    types_heading->setText(ids.size() == 1 ? QStringLiteral("1 PROBLEM TYPE")
                                           : QStringLiteral("%1 PROBLEM TYPES").arg(ids.size()));
    if (!ids.isEmpty()) {
        // Runs after the rows are in _type_rows, since select_type marks its row through that map.
        // With ids X and Y, a wanted Y is selected, while a wanted Z, or none, gives X.
        select_type(want_type && ids.contains(*want_type) ? *want_type : ids.front());
    }
}

// Both sides are compared in lower case: " Dock " becomes "dock", which is found in "P-DOCK".
// m_family is left alone during a search so that an empty text can return to it, on its first
// type.
void ProblemChooser::filter_types(const QString& text)
{
    const QString wanted = text.trimmed().toLower();
    if (wanted.isEmpty()) {
        select_family(m_family);
        return;
    }
    // Hits may come from several families, so none of them is shown as chosen.
    mark_selected(_family_rows, std::nullopt);
    QStringList hits;
    for (const auto& [family, ids] : families) {
        for (const QString& pid : ids) {
            if (pid.toLower().contains(wanted) || title_for(pid).toLower().contains(wanted)) {
                hits.push_back(pid);
            }
        }
    }
    if (hits.isEmpty()) {
        // The order matters: show_types empties the column but writes "0 PROBLEM TYPES", which
        // show_nothing_matches then overwrites.
        show_types({}, std::nullopt);
        show_nothing_matches(wanted);
        return;
    }
    show_types(hits, std::nullopt);
}

void ProblemChooser::show_nothing_matches(const QString& text)
{
    types_heading->setText(QStringLiteral("NOTHING MATCHES"));
    question_heading->setText(QStringLiteral("No problem type matches \"%1\"").arg(text));
    question_subtitle->setText(QStringLiteral("Clear the search to see all of them again."));
    clear_questions();
}

// Resets rows, selection and button together: the map must not keep pointers to rows that are
// going away, and without a selection accept returns at once, even though current_type may still
// hold the last type.
void ProblemChooser::clear_questions()
{
    clear_layout(m_question_list);
    _question_rows.clear();
    m_selected.reset();
    work_button->setEnabled(false);
}

// Sets current_type before the questions are shown, since accept reads the selected key together
// with it. The type rows are only restyled here, so the row that was clicked is not deleted by its
// own click.
void ProblemChooser::select_type(const QString& pid)
{
    current_type = pid;
    mark_selected(_type_rows, pid);
    show_questions(pid);
}

// Starts from a cleared column, lists the worked example first and the catalogue's entries after
// it, and selects the first row added. The count in the subtitle covers the catalogue alone, not
// the worked example.
void ProblemChooser::show_questions(const QString& pid)
{
    clear_questions();
    const std::vector<const stability::Json*> entries = catalogue::questions_for(pid);
    const int count = static_cast<int>(entries.size());
    question_heading->setText(title_for(pid));
    question_subtitle->setText(
        QStringLiteral("%1  -  %2 in the catalogue  -  %3")
            .arg(pid, counted(count, QStringLiteral("question")),
                 is_written(pid) ? QStringLiteral("The lecturer's commentary is written for this type.")
                                 : QStringLiteral("The method shown is the engine's own, stage by stage.")));

    const auto add_row = [this](QuestionRow* row) {
        // The handler holds a copy of the key, not the row, so it reads nothing from the widget
        // when it runs.
        connect(row, &ClickableFrame::clicked, this, [this, key = row->key] { select_question(key); });
        _question_rows[row->key] = row;
        m_question_list->addWidget(row);
    };
    std::optional<QString> first;
    if (example_for(pid)) {
        add_row(new QuestionRow(EXAMPLE_KEY, QStringLiteral("The worked example"),
                                QStringLiteral("The question this problem type opens on, and one whose answer is "
                                               "known to be right."),
                                QString()));
        first = EXAMPLE_KEY;
    }
    if (!entries.empty()) {
        m_question_list->addSpacing(6);
        m_question_list->addWidget(eyebrow(QStringLiteral("From the practice catalogue")));
        for (const stability::Json* entry : entries) {
            const auto id = entry->find("id");
            // A missing id, or one that is not a string, gives an empty key instead of an
            // exception from get.
            const QString key = id != entry->end() && id->is_string() ? QString::fromStdString(id->get<std::string>())
                                                                      : QString();
            // An entry under the worked example's key would replace that row in the map, and
            // accept would take it for the example, so it is passed over.
            if (key == EXAMPLE_KEY) {
                continue;
            }
            add_row(new QuestionRow(key, key, catalogue::ship_of(entry), catalogue::summary(*entry)));
            if (!first) {
                first = key;
            }
        }
    }
    // Returning here leaves the button disabled, as clear_questions set it.
    if (!first) {
        m_question_list->addWidget(
            _label(QStringLiteral("The engine has no question for this type yet."), 13, MID, QFont::Normal, true));
        return;
    }
    work_button->setEnabled(true);
    select_question(*first);
}

void ProblemChooser::select_question(const QString& key)
{
    m_selected = key;
    mark_selected(_question_rows, key);
}

// Looks the mapping up again from the selected key: the worked example through the current type, a
// catalogue question through its id. Each early return leaves the dialog open and the chosen
// fields untouched.
void ProblemChooser::accept()
{
    if (!m_selected || !current_type) {
        return;
    }
    const stability::Json* given = nullptr;
    QString label;
    if (*m_selected == EXAMPLE_KEY) {
        given = example_for(*current_type);
        label = QStringLiteral("the worked example");
    } else {
        const stability::Json* entry = catalogue::by_id(*m_selected);
        if (entry) {
            const auto found = entry->find("given");
            // Takes the address of the value inside the stored entry, not of a copy, so
            // chosen_given owns nothing and is good only while that entry is kept.
            given = found != entry->end() ? &*found : nullptr;
        }
        label = *m_selected;
    }
    if (!given) {
        return;
    }
    // The three results are set before QDialog::accept, which ends exec and emits the accepted
    // signal, so whoever is told of the choice can already read it.
    chosen_problem = *current_type;
    chosen_given = given;
    chosen_label = label;
    QDialog::accept();
}

}  // namespace app
