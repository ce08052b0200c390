// The upload dialog's review form: what was read from the file, the choice of
// type on a tie, the figures and weights to check, the book, and the
// confirmation that hands the checked question to be worked.

#include "app/questions/upload.h"

#include "app/kit/frames.h"
#include "app/kit/marks.h"
#include "app/kit/theme.h"
#include "app/kit/widgets.h"
#include "app/questions/upload_parts.h"
#include "app/questions/upload_rows.h"
#include "app/content/problem_types.h"
#include "app/working/book_words.h"

#include "stability/registry.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <set>

namespace app {

namespace {

using upload_parts::chip_line;
using upload_parts::file_chip;
using upload_parts::gold_card;
using upload_parts::headline;
using upload_parts::pill;

/// The type's short name, else its title.
QString type_name(const QString& pid)
{
    // Falls back in three steps: the short name, then the type's title, then the id itself, so an
    // id the registry does not know still shows as something readable.
    const std::string_view name = problem_name(pid.toStdString());
    if (!name.empty()) {
        // A string_view need not end in a null character, so its length is passed along with its
        // data.
        return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    }
    const ProblemType* type = problem_type(pid.toStdString());
    return type && type->title ? QString::fromUtf8(type->title) : pid;
}

/// "Reads like" the guessed type, or, on a tie, every tied type.
QFrame* problem_chip(const QStringList& pids)
{
    QFrame* chip = pill(TEAL_TINT);
    // A mark stands for one type, so on a tie none is drawn: two tied ids give just the words,
    // both ids joined by "or", and the name label below is left out too.
    if (pids.size() == 1 && has_own_mark(pids.front().toStdString())) {
        chip->layout()->addWidget(svg_label(mark_for(pids.front(), TEAL, 16), 16, 16));
    }
    QLabel* words = _label(QStringLiteral("Reads like %1").arg(pids.join(QStringLiteral(" or "))), 12, TEAL, QFont::DemiBold);
    words->setObjectName(QStringLiteral("ProblemChip"));
    chip->layout()->addWidget(words);
    if (pids.size() == 1) {
        chip->layout()->addWidget(_label(type_name(pids.front()), 12, TEAL_DEEP));
    }
    return chip;
}

/// The `given` keys the review form can fill: its figures, the water, the
/// weights and the book.
const std::set<std::string>& form_keys()
{
    // Built once, on the first call, and shared from then on. The water, weight and book keys are
    // listed by hand; the rest come from the same figure_names() that review_figures() makes its
    // boxes from, so a name added there gets a box and counts as carried without a change here.
    static const std::set<std::string> keys = [] {
        std::set<std::string> out = {"water", "weights", "weights.name", "weights.w_t", "weights.lcg_foap_m", "ship"};
        for (const parser::FigureName& name : parser::figure_names()) {
            out.insert(name.key.toStdString());
        }
        return out;
    }();
    return keys;
}

/// A key in words, its unit dropped: "displacement_t" is "displacement",
/// "weights.kg_m" "each weight's Kg", "present_listing_moment_tm" "present
/// listing moment".
QString key_words(const std::string& key)
{
    // Only the last word of a key is tested against these, so a word such as "m" in the middle of
    // a key stays.
    static const std::set<std::string> units = {"m", "t", "tm", "deg", "kn", "m2", "m3", "m4", "pct", "cm"};
    static const std::set<std::string> capitals = {"kg", "tcg", "lcg", "vcg", "gm", "km", "kb", "bm", "rd", "fsm"};
    // A dot marks a figure that belongs to each item of a list. For "weights.kg_m" the part after
    // the dot splits into "kg" and "m", the unit goes, "kg" becomes "Kg", and the list name loses
    // its "s", giving "each weight's Kg".
    const std::size_t dot = key.find('.');
    const bool item = dot != std::string::npos;
    QStringList words = QString::fromStdString(item ? key.substr(dot + 1) : key).split(QLatin1Char('_'), Qt::SkipEmptyParts);
    // The size test keeps a key that is nothing but a unit word from being emptied.
    if (words.size() > 1 && units.count(words.back().toStdString())) {
        words.removeLast();
    }
    for (QString& word : words) {
        if (capitals.count(word.toStdString())) {
            // An item's centre of gravity is its Kg; the ship's, her KG.
            word = word == QLatin1String("kg") && item ? QStringLiteral("Kg") : word.toUpper();
        }
    }
    if (!item) {
        return words.join(QLatin1Char(' '));
    }
    QString list = QString::fromStdString(key.substr(0, dot)).replace(QLatin1Char('_'), QLatin1Char(' '));
    if (list.endsWith(QLatin1Char('s'))) {
        list.chop(1);
    }
    return QStringLiteral("each %1's %2").arg(list, words.join(QLatin1Char(' ')));
}

/// The figures a type cannot be worked without and the review form has no
/// box for, in words; empty for a type the form carries whole.
QStringList not_carried(const QString& pid)
{
    QStringList out;
    // An unknown type gives the same empty list as one the form carries whole, so an empty result
    // does not by itself show that the type exists.
    const ProblemType* type = problem_type(pid.toStdString());
    if (!type) {
        return out;
    }
    // A need is carried when a box of the form holds that figure under any
    // of the names the type reads it by: the form's "initial displacement"
    // is the displacement a curve of stability is drawn at.
    for (const char* key : type->needs) {
        // The comparison goes through same_figure() and not string equality, because whether two
        // keys name one figure depends on the type. A plain comparison would report a shortfall
        // for a figure that has a box under another name.
        const bool carried = std::any_of(form_keys().begin(), form_keys().end(), [&](const std::string& form_key) {
            return stability::same_figure(pid.toStdString(), form_key, key);
        });
        if (!carried) {
            out.push_back(key_words(key));
        }
    }
    return out;
}

}  // namespace

// The review, in its numbered sections: 1 the masthead (and the type to
// choose where the words leave it open), 2 the warnings and the figures not
// used, 3 the question, 4 the book, 5 the figures, 6 the weights, 7 the strip.
void UploadView::show_review()
{
    // With no question to review the dialog stays in the state it was in, since nothing has been
    // touched yet.
    if (!question) {
        return;
    }
    begin_state(QStringLiteral("review"), QStringLiteral("Nothing has been calculated yet."), true, true);
    // Each section appends to the end of m_body, so the order of these calls is the order on
    // screen.
    review_masthead();
    review_type_choice();
    review_warnings();
    m_body->addWidget(question_card());
    review_books();
    review_figures();
    review_weights();
    review_strip();
    m_body->addStretch(1);
    // Comes after the sections because it reads what they made: the types offered, the shortfall
    // card and the tick box. It also replaces the note and the button state that begin_state() was
    // given with the ones this question calls for.
    update_work();
    scroll_to_top();
}

void UploadView::review_masthead()
{
    // 1. The masthead.
    m_body->addWidget(headline(QStringLiteral("What was read from this file")));
    auto* chips = chip_line(10);
    chips->addWidget(file_chip(question->source));
    // A tie is tested first, so where the question has both tied types and a guess, the chip names
    // all the tied types and not the guess alone.
    if (!question->tied_guesses.isEmpty()) {
        chips->addWidget(problem_chip(question->tied_guesses));
    } else if (question->problem_guess) {
        chips->addWidget(problem_chip({*question->problem_guess}));
    }
    chips->addStretch(1);
    m_body->addLayout(chips);
}

void UploadView::review_type_choice()
{
    // On a tie, or with no guess at all, the candidate says which type it
    // is (with no guess, from the types this form can carry); what was read
    // stays.
    type_choices = question->not_carried.isEmpty() ? question->tied_guesses : QStringList();
    // Offers types of its own only when there is no tie, no guess and nothing the parser found the
    // form unable to carry. In that last case no choice is offered at all, since picking a type
    // would not make the question workable here.
    if (type_choices.isEmpty() && !question->problem_guess && question->not_carried.isEmpty()) {
        for (const ProblemType& type : PROBLEM_TYPES()) {
            if (not_carried(QString::fromLatin1(type.id)).isEmpty()) {
                type_choices.push_back(QString::fromLatin1(type.id));
            }
        }
    }
    if (!type_choices.isEmpty()) {
        auto* card = new Card(WHITE, BORDER, 10, TEAL, {16, 20, 16, 20}, 8);
        card->setObjectName(QStringLiteral("TypeChoice"));
        // The style is tied to the card's object name because a Qt style sheet passes down to
        // child widgets; without the selector the labels inside could take on the card's border as
        // well.
        card->setStyleSheet(QStringLiteral("QFrame#TypeChoice { %1 }").arg(card_style(WHITE, BORDER, 10, TEAL)));
        card->add(eyebrow(QStringLiteral("Which kind of question is this?")));
        card->add(_label(question->tied_guesses.isEmpty()
                             ? QStringLiteral("Its words do not say which kind of question it is. Say which it is, "
                                              "from the kinds this form can carry, and it is worked as that.")
                             : QStringLiteral("Its words fit more than one kind of question equally well. Say which "
                                              "it is, and it is worked as that."),
                         13, MID, QFont::Normal, true));
        auto* buttons = new QGridLayout;
        buttons->setContentsMargins(0, 0, 0, 0);
        buttons->setSpacing(8);
        for (const QString& pid : type_choices) {
            auto* button = new QPushButton(QStringLiteral("%1  %2").arg(pid, type_name(pid)));
            // A click on a checkable button flips it by itself, so a second click on the chosen
            // type would clear it. choose_type() runs after the flip and sets every button again,
            // which keeps the chosen one down.
            button->setCheckable(true);
            button->setStyleSheet(quiet_button_style() +
                                  QStringLiteral(" QPushButton:checked { background: %1; border: 1.5px solid %2; "
                                                 "color: %2; }")
                                      .arg(TEAL_TINT, TEAL));
            button->setFixedHeight(32);
            // A type's name is never cut: the button is at least as wide as its words.
            button->setMinimumWidth(button->sizeHint().width());
            button->setCursor(Qt::PointingHandCursor);
            // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could
            // then press a type the candidate did not mean to choose.
            button->setAutoDefault(false);
            // choose_type() finds the button to check by this property, so the name must match the
            // one it reads.
            button->setProperty("problem", pid);
            connect(button, &QPushButton::clicked, this, [this, pid] { choose_type(pid); });
            // The count before the button is added is its place in a grid two columns wide: the
            // third button has 2, which puts it in row 1, column 0. The vector has to be empty
            // when the loop starts for the grid to begin at the top.
            const int at = static_cast<int>(type_buttons.size());
            type_buttons.push_back(button);
            buttons->addWidget(button, at / 2, at % 2);
        }
        // Column 2 holds no button and takes the spare width, so the two columns of buttons stay
        // together at the left.
        buttons->setColumnStretch(2, 1);
        card->add_layout(buttons);
        m_body->addWidget(card);
    }
    // What the type needs and the form cannot carry, said before anything.
    m_shortfall_card = new Card(WHITE, BORDER_STRONG, 10, RED, {16, 20, 16, 20}, 8);
    m_shortfall_card->setObjectName(QStringLiteral("ShortfallCard"));
    m_shortfall_card->setStyleSheet(
        QStringLiteral("QFrame#ShortfallCard { %1 }").arg(card_style(WHITE, BORDER_STRONG, 10, RED)));
    // The label starts empty and the card is made for every review; update_work() fills in the
    // sentence and hides the card while there is nothing to say. Keeping the card in place lets a
    // change of type show or hide it without laying the form out again.
    m_shortfall = _label(QString(), 14, INK, QFont::Normal, true);
    m_shortfall->setObjectName(QStringLiteral("Shortfall"));
    m_shortfall_card->add(m_shortfall);
    m_body->addWidget(m_shortfall_card);
}

void UploadView::review_warnings()
{
    // 2. The warnings.
    QVBoxLayout* column = nullptr;
    // gold_card() hands back the column beside the glyph through its reference argument; the
    // heading and the warnings go into that column, not into the card directly.
    Card* warnings = gold_card({16, 20, 16, 20}, 8, "warn", RED, 20, column, 12);
    warnings->setObjectName(QStringLiteral("WarningsCard"));
    warnings->setStyleSheet(
        QStringLiteral("QFrame#WarningsCard { %1 }").arg(card_style(GOLD_TINT, GOLD_BORDER, 8, GOLD)));
    column->setSpacing(6);
    QString heading = QStringLiteral("Read this before you go on");
    // The count is added only from two warnings up: three read "Read this before you go on", a dot
    // and "3 points".
    if (question->warnings.size() > 1) {
        heading += QStringLiteral("  \u00b7  %1 points").arg(question->warnings.size());
    }
    QLabel* heading_label = _label(heading, 12, RED, QFont::Bold, true, QString(), 0.4);
    heading_label->setObjectName(QStringLiteral("WarningsHeading"));
    column->addWidget(heading_label);
    for (const QString& warning : question->warnings) {
        auto* line = chip_line(8);
        line->addWidget(_label(QStringLiteral("\u00b7"), 14, GOLD_DARK, QFont::Bold), 0, Qt::AlignTop);
        line->addWidget(_label(warning, 14, INK, QFont::Normal, true), 1);
        column->addLayout(line);
    }
    m_body->addWidget(warnings);

    // The figures found and not used: none is left out unseen.
    if (!question->not_used.isEmpty()) {
        auto* unused = new Card(WHITE, BORDER_STRONG, 10, GOLD, {16, 20, 16, 20}, 8);
        unused->setObjectName(QStringLiteral("NotUsedCard"));
        unused->setStyleSheet(QStringLiteral("QFrame#NotUsedCard { %1 }").arg(card_style(WHITE, BORDER_STRONG, 10, GOLD)));
        unused->add(eyebrow(QStringLiteral("Figures found and not used")));
        unused->add(_label(QStringLiteral("These figures stand on the paper but no box below holds them. Check that "
                                          "none of them is one the working needs; enter it by hand if it is."),
                           13, MID, QFont::Normal, true));
        // Starts unticked, which holds the work button back. Clearing the tick later disables the
        // button again, since the toggled signal runs update_work() both ways.
        checked_unused = new QCheckBox(QStringLiteral("I have checked the figures not used"));
        checked_unused->setObjectName(QStringLiteral("CheckedNotUsed"));
        connect(checked_unused, &QCheckBox::toggled, this, [this] { update_work(); });
        unused->add(checked_unused);
        m_body->addWidget(unused);
    }
}

void UploadView::review_books()
{
    // 4. The book.
    auto* books = new Card(WHITE, BORDER, 10, QString(), {18, 22, 18, 22}, 10);
    books->add(eyebrow(QStringLiteral("The tables to work it against")));
    books->add(_label(QStringLiteral("Pick the book this question is set on. Leave it on \"let the solver decide\" and "
                                     "the length between perpendiculars chooses between the two examination ships, "
                                     "which is a good guess and still only a guess."),
                      13, MID, QFont::Normal, true));
    // Shared by the "let the solver decide" row and the named books. The click handler keeps its
    // own copy of the key, because the reference passed in does not outlive the call while the row
    // does.
    const auto add_book = [&](const std::optional<QString>& key, const QString& name, const QString& detail) {
        auto* row = new _BookRow(key, name, detail);
        // Both sides are optionals, and two empty ones are equal, so with no book chosen the
        // solver's row is the one selected.
        row->set_selected(key == book_key);
        connect(row, &ClickableFrame::clicked, this, [this, key] { choose_book(key); });
        book_rows.push_back(row);
        books->add(row);
    };
    add_book(std::nullopt, QStringLiteral("Let the solver decide"), QStringLiteral("Chosen from the length in the question"));
    for (const char* key : BOOK_ORDER) {
        const QString name = QString::fromLatin1(key);
        // A book without words of its own is still offered, under its key and with no detail line.
        const BookWords* words = book_words(name);
        add_book(name, words ? QString::fromUtf8(words->name) : name, words ? QString::fromUtf8(words->kind) : QString());
    }
    m_body->addWidget(books);
}

void UploadView::review_figures()
{
    // 5. The figures, read and not read.
    auto* figures = new Card(WHITE, BORDER, 10, QString(), {18, 22, 18, 22}, 10);
    figures->add(eyebrow(QStringLiteral("The figures read off the paper")));
    figures->add(_label(QStringLiteral("These figures were read by pattern matching, not understood. Check every one "
                                       "against the paper, correct anything that is wrong, and fill in anything that "
                                       "is missing."),
                        13, MID, QFont::Normal, true));
    // Each row is bound to the element inside question->fields, and write_back() changes it there.
    // The vector must not grow or be replaced while the rows are in use, or their references would
    // dangle.
    for (parser::Field& field : question->fields) {
        auto* row = new FieldRow(field);
        field_rows.push_back(row);
        figures->add(row);
    }
    if (question->fields.empty()) {
        QLabel* none = _label(QStringLiteral("No figures were found in this file. Enter them by hand on the question, or "
                                             "choose a different file."),
                              14, RED, QFont::Normal, true);
        none->setObjectName(QStringLiteral("NoFigures"));
        figures->add(none);
    }
    // Collects the keys that already have a row, so that the loop over the known names offers an
    // empty box only for the others. A key read twice is held once here and does no harm.
    std::set<QString> read;
    for (const parser::Field& field : question->fields) {
        read.insert(field.key);
    }
    // Emptied first so that a second review does not offer the same missing figures twice.
    missing_fields.clear();
    for (const parser::FigureName& name : parser::figure_names()) {
        if (!read.count(name.key)) {
            // NaN stands for "no value yet": confirm() takes over only finite values, so a box
            // nobody fills never reaches the `given`. A zero here would be taken for a figure that
            // was read.
            missing_fields.push_back(parser::Field{name.key, name.label, std::nan(""), name.unit, QString(), false});
        }
    }
    // The rows hold the fields by reference: the list is complete before
    // the first row is made.
    for (parser::Field& field : missing_fields) {
        auto* row = new FieldRow(field, true);
        // Empty rows join the same list as the read ones, so confirm() writes both kinds back in
        // one pass and reports errors in either.
        field_rows.push_back(row);
        figures->add(row);
    }
    m_body->addWidget(figures);
}

void UploadView::review_weights()
{
    // 6. The weights.
    if (!question->weights.empty()) {
        auto* card = new Card(WHITE, BORDER, 10, QString(), {18, 22, 18, 22}, 10);
        card->add(eyebrow(QStringLiteral("The weights, and where they sit")));
        card->add(_label(QStringLiteral("Positions are measured forward of the after perpendicular. A weight with no "
                                        "position is left out of the working."),
                         13, MID, QFont::Normal, true));
        // As with the figures, each row works on the element inside question->weights, so that
        // vector must keep its size and place while the rows are on show.
        for (parser::Weight& weight : question->weights) {
            auto* row = new WeightRow(weight);
            weight_rows.push_back(row);
            card->add(row);
        }
        m_body->addWidget(card);
    }
}

void UploadView::review_strip()
{
    // 7. The strip.
    auto* strip = new QFrame;
    strip->setObjectName(QStringLiteral("Strip"));
    strip->setStyleSheet(QStringLiteral("QFrame#Strip { background: %1; border: 1px dashed %2; border-radius: 8px; }")
                             .arg(WHITE, BORDER_STRONG));
    auto* strip_row = new QHBoxLayout(strip);
    strip_row->setContentsMargins(16, 12, 16, 12);
    strip_row->setSpacing(12);
    strip_row->addWidget(glyph_label(QStringLiteral("edit"), MID, 16), 0, Qt::AlignTop);
    strip_row->addWidget(_label(QStringLiteral("Nothing above has been calculated. The solver works the problem only "
                                               "when you press \"Work this problem\", and it works it from exactly what "
                                               "these boxes say."),
                                13, MID, QFont::Normal, true),
                         1);
    m_body->addWidget(strip);
}

std::optional<QString> UploadView::working_type() const
{
    if (!question) {
        return std::nullopt;
    }
    // What the asked line points to, when the form cannot carry it.
    if (!question->not_carried.isEmpty()) {
        // The type the asked line points to wins over the guess. Both may be absent, and then
        // shortfall() words its sentence without naming a type.
        return question->asked_type ? question->asked_type : question->problem_guess;
    }
    // On a tie the guess is passed over even if there is one: until choose_type() has run the
    // answer is none, and update_work() reads that as undecided.
    if (!question->tied_guesses.isEmpty() || !question->problem_guess) {
        return chosen_type;
    }
    return question->problem_guess;
}

namespace {

/// "a", "a and b", "a, b and c".
QString listed_words(const QStringList& words)
{
    // For "a", "b" and "c" the join gives "a, b, c"; the last separator, at index 4, is replaced
    // by " and ", giving "a, b and c". This relies on the last word holding no comma and space of
    // its own. An empty list gives an empty string.
    QString listed = words.join(QStringLiteral(", "));
    if (words.size() > 1) {
        const qsizetype last = listed.lastIndexOf(QStringLiteral(", "));
        listed.replace(last, 2, QStringLiteral(" and "));
    }
    return listed;
}

}  // namespace

QString UploadView::shortfall() const
{
    // What the parser already found the form unable to carry comes first and does not depend on a
    // type being settled; the needs of the type itself are looked at only when there is none of
    // that.
    if (question && !question->not_carried.isEmpty()) {
        const QString listed = listed_words(question->not_carried);
        const std::optional<QString> pid = working_type();
        if (!pid) {
            return QStringLiteral("What it asks for needs %1, which this form has no box for, so it is not worked "
                                  "from here.")
                .arg(listed);
        }
        // Passing the three strings in one arg() call fills the places in a single pass, so a
        // percent sign and digit inside one of them is not taken for another placeholder.
        return QStringLiteral("What it asks for needs %1, which this form has no box for, so it is not worked from "
                              "here: choose %2 (%3) in Load a problem and enter the question there.")
            .arg(listed, *pid, type_name(*pid));
    }
    const std::optional<QString> pid = working_type();
    // No type settled is not a shortfall. update_work() tests for that separately and gives it a
    // note of its own.
    if (!pid) {
        return QString();
    }
    QStringList needs = not_carried(*pid);
    // A type that works the ship's KG needs each weight's Kg as well, and
    // the form holds none.
    const ProblemType* type = problem_type(pid->toStdString());
    // Asks whether any need of the type is the ship's KG under whatever key the type reads it by.
    // If none is, the item figures below are ignored and the type may still be worked from this
    // form.
    const bool works_kg = type && std::any_of(type->needs.begin(), type->needs.end(), [&](const char* key) {
                              return stability::same_figure(pid->toStdString(), "kg_m", key);
                          });
    for (const QString& figure : question->item_figures) {
        const QString words = QStringLiteral("each weight's %1").arg(figure);
        // The wording has to match what key_words() makes of a need. If the type already needs
        // "weights.kg_m", the list holds "each weight's Kg", and an item figure "Kg" is not added
        // a second time.
        if (works_kg && !needs.contains(words)) {
            needs.push_back(words);
        }
    }
    if (needs.isEmpty()) {
        return QString();
    }
    const QString listed = listed_words(needs);
    return QStringLiteral("Worked as %1 (%2) it needs %3, which this form has no boxes for, so it is not worked "
                          "from here: choose %1 in Load a problem and enter the question there.")
        .arg(*pid, type_name(*pid), listed);
}

void UploadView::choose_type(const QString& pid)
{
    // Only a type that was offered is accepted; any other id leaves the earlier choice and the
    // buttons as they are.
    if (!question || !type_choices.contains(pid)) {
        return;
    }
    chosen_type = pid;
    for (QPushButton* button : type_buttons) {
        button->setChecked(button->property("problem").toString() == pid);
    }
    // A tied type may need figures the form has no box for, so the shortfall, the button and the
    // note are worked out again for the new choice.
    update_work();
}

void UploadView::update_work()
{
    const QString missing = shortfall();
    const bool undecided = question && !working_type();
    // A missing tick box counts as unticked, so figures not used hold the button back even if the
    // box has not been made.
    const bool unchecked = question && !question->not_used.isEmpty() && !(checked_unused && checked_unused->isChecked());
    if (m_shortfall_card) {
        m_shortfall->setText(missing);
        m_shortfall_card->setVisible(!missing.isEmpty());
    }
    // All three conditions must hold at once, while the note below names only the first obstacle.
    work_button->setEnabled(!undecided && missing.isEmpty() && !unchecked);
    // The order decides which obstacle is named. A tied question with an unticked box first asks
    // for the type; once a type the form carries is chosen, the note moves on to the tick.
    if (question && !question->not_carried.isEmpty()) {
        set_note(QStringLiteral("This question is not worked from this form."), true);
    } else if (undecided && type_choices.isEmpty()) {
        set_note(QStringLiteral("No kind of question this form can carry is left to work it as."), true);
    } else if (undecided) {
        set_note(QStringLiteral("Say which kind of question this is before it is worked."), true);
    } else if (!missing.isEmpty()) {
        set_note(QStringLiteral("This question is not worked from this form."), true);
    } else if (unchecked) {
        set_note(QStringLiteral("Some figures on the paper were not used. Check them, then tick \"I have checked the "
                                "figures not used\"."),
                 true);
    } else {
        set_note(QStringLiteral("Nothing has been calculated yet."), false);
    }
}

void UploadView::choose_book(const std::optional<QString>& key)
{
    // Kept in the dialog and not in the rows: confirm() reads it, and review_books() selects by it
    // when the rows are made again. It has no part in enabling the work button, since having no
    // book is a valid choice.
    book_key = key;
    for (_BookRow* row : book_rows) {
        row->set_selected(row->key == key);
    }
}

void UploadView::confirm()
{
    // The method is public and can be called without the button, so the button's enabled state is
    // tested again here. This makes the conditions of update_work() hold for every caller.
    if (!question || m_state != QLatin1String("review") || !work_button->isEnabled()) {
        return;
    }
    // Every row is written back before anything is reported, so one message names all the faulty
    // rows. Rows that read well have by then changed the question, even when the confirmation
    // stops.
    QStringList failed;
    QStringList unsigned_rows;
    for (FieldRow* row : field_rows) {
        if (!row->write_back()) {
            failed.push_back(row->field.label);
        }
    }
    for (WeightRow* row : weight_rows) {
        // Asked before write_back(), so the answer describes the row as the candidate left it.
        const bool unchosen = row->sign_unchosen();
        if (!row->write_back()) {
            if (unchosen) {
                unsigned_rows.push_back(row->weight.name);
            } else {
                failed.push_back(row->title);
            }
        }
    }
    // Numbers come first: with one unreadable figure and one weight neither loaded nor discharged,
    // this press names the figure, and the weight is named on the next press once the figure is
    // right.
    if (failed.isEmpty() && !unsigned_rows.isEmpty()) {
        set_note(QStringLiteral("Say whether each was loaded or discharged: %1. Choose it on its row and try again.")
                     .arg(unsigned_rows.join(QStringLiteral(", "))),
                 true);
        return;
    }
    if (!failed.isEmpty()) {
        set_note(QStringLiteral("That is not a number: %1. Correct it and try again.").arg(failed.join(QStringLiteral(", "))),
                 true);
        return;
    }
    // The figures typed into empty rows join those read; one left empty
    // is no figure and stays out.
    ParsedQuestion checked = *question;
    // The additions go into the copy, not into the question under review. That leaves the vector
    // the rows refer to unmoved, and a repeated confirmation does not add the same figures again.
    for (const parser::Field& field : missing_fields) {
        // The value can hold something other than a number; get_if gives null then and the field
        // is passed over.
        const double* value = std::get_if<double>(&field.value);
        if (value && std::isfinite(*value)) {
            checked.fields.push_back(field);
        }
    }
    // Has to follow the loop above, or the figures typed in by hand would be missing from the
    // result.
    stability::Json result = checked.as_given();
    // With no book chosen, "ship" stays as as_given() left it. Otherwise the chosen book is
    // resolved with the finished figures at hand and written over it.
    if (book_key) {
        result["ship"] = parser::resolve_book(*book_key, result).toStdString();
    }
    // The members are set before the signal and before accept(), because both a connected slot and
    // the code waiting on exec() may read them.
    given = result;
    // Takes the settled type, so on a tie this is the candidate's choice; the guess inside the
    // question itself is not changed.
    problem_guess = working_type();
    emit questionAccepted(*given, problem_guess.value_or(QString()));
    accept();
}

}  // namespace app
