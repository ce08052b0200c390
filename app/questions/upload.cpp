/*
 * Runs the dialog that takes a question paper from a chosen file to one question with its figures
 * read. load() fills the shared state (source_path, paper_text, parts); several parts lead to the
 * list of show_questions(), a single one goes straight to take_question(), which sends theory to
 * its own screen and parses the rest for review. The screens built here start with begin_state(),
 * which swaps the scrolled body and sets the footer, and then fill m_body. Reading and parsing
 * errors end in show_refused(). The counter m_questions_shown ties the cards laid out in batches
 * to the list they belong to.
 */
#include "app/questions/upload.h"

#include "app/kit/frames.h"
#include "app/kit/marks.h"
#include "app/kit/theme.h"
#include "app/kit/widgets.h"
#include "app/questions/reader.h"
#include "app/questions/upload_parts.h"
#include "app/questions/upload_rows.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace app {

namespace upload_parts {

// Builds a tinted card with a glyph at the top left and an empty column beside it. The column
// comes back through the reference parameter, already owned by the card's layout, so the caller
// only fills it and sets its spacing.
Card* gold_card(Padding padding, int spacing, const char* glyph, const char* glyph_colour, int glyph_size,
                QVBoxLayout*& column, int gap)
{
    auto* card = new Card(GOLD_TINT, GOLD_BORDER, 8, GOLD, padding, spacing);
    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(gap);
    line->addWidget(glyph_label(QString::fromLatin1(glyph), glyph_colour, glyph_size), 0, Qt::AlignTop);
    column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    line->addLayout(column, 1);
    card->add_layout(line);
    return card;
}

// The sheet selects by object name, so the ground and rounding stay on this frame and do not
// spread to the labels put inside it. The radius goes with the margins: a row 16 high plus 5 above
// and 5 below makes 26, twice 13, which gives fully round ends.
QFrame* pill(const QString& ground)
{
    auto* frame = new QFrame;
    frame->setObjectName(QStringLiteral("Pill"));
    frame->setStyleSheet(QStringLiteral("QFrame#Pill { background: %1; border: none; border-radius: 13px; }").arg(ground));
    frame->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(12, 5, 12, 5);
    row->setSpacing(8);
    return frame;
}

// Relies on pill() having installed a layout already; the glyph goes in first so that it stands
// left of the name.
QFrame* file_chip(const QString& name)
{
    QFrame* chip = pill(BLUE_TINT);
    chip->layout()->addWidget(glyph_label(QStringLiteral("doc"), BLUE, 16));
    chip->layout()->addWidget(_label(name, 12, NAVY, QFont::DemiBold));
    return chip;
}

// The row comes back without a parent, so the caller has to add it to a layout or set it on a
// widget, which then owns it.
QHBoxLayout* chip_line(int spacing)
{
    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(spacing);
    return line;
}

QLabel* headline(const QString& text) { return _label(text, 24, NAVY, QFont::DemiBold, true, QStringLiteral("serif")); }

}  // namespace upload_parts

namespace {

using upload_parts::chip_line;
using upload_parts::file_chip;
using upload_parts::gold_card;
using upload_parts::headline;

/// A secondary or primary navigation button with its glyph.
QPushButton* flow_button(const QString& text, const char* glyph, const char* colour, bool primary, int height,
                         int glyph_size = 16)
{
    QPushButton* button = nav_button(text, glyph, colour, primary);
    // The icon is set again after nav_button() so that it is drawn at this button's own
    // glyph_size, and the icon size must match it.
    button->setIcon(glyph_icon(glyph, colour, glyph_size));
    button->setIconSize(QSize(glyph_size, glyph_size));
    button->setFixedHeight(height);
    // Push buttons in a QDialog are auto-default, so Enter could press whichever has the focus;
    // turning that off leaves Enter to the one button marked as default.
    button->setAutoDefault(false);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return button;
}

// The figure is written out in the words and not taken from a constant, so it has to be kept in
// step with the length at which the reader cuts a paper.
const QString PAPER_CUT = QStringLiteral(
    "The paper's text was cut to 200 000 characters for reading; the book was suggested from that part.");

/// The refusal's paragraphs: split at blank lines, trimmed, empty ones
/// dropped.
QStringList paragraphs(const QString& text)
{
    // Because \s also matches new lines, a run of several blank lines counts as one break: "A\n
    // \n\nB\n\n" splits into "A", "B" and an empty piece that is dropped. A single new line stays
    // inside its paragraph.
    static const QRegularExpression blank_line(QStringLiteral("\\n\\s*\\n"));
    QStringList out;
    for (const QString& piece : text.split(blank_line)) {
        if (!piece.trimmed().isEmpty()) {
            out.push_back(piece.trimmed());
        }
    }
    return out;
}

}  // namespace

// Header, scroll area and footer are made once and stay for the dialog's life; only the body
// inside the scroll area changes. show_empty() must come last, since begin_state() uses m_scroll
// and the footer's note and buttons.
UploadView::UploadView(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("UploadView"));
    setWindowTitle(QStringLiteral("Upload a question"));
    setModal(true);
    setMinimumSize(880, 620);
    open_at(this, {1000, 820});
    setStyleSheet(QStringLiteral("QDialog#UploadView { background: %1; }").arg(WHITE));

    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    box->addWidget(make_header());

    QWidget* content = ground_widget(QStringLiteral("UploadBody"), BG_SOFT);
    m_body = new QVBoxLayout(content);
    m_body->setContentsMargins(28, 24, 28, 24);
    m_body->setSpacing(16);
    m_scroll = plain_scroller(content);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea { background: %1; border: none; }").arg(BG_SOFT));
    box->addWidget(m_scroll, 1);
    box->addWidget(make_footer());
    show_empty();
}

QWidget* UploadView::make_header()
{
    auto* header = new QFrame;
    header->setObjectName(QStringLiteral("UploadHead"));
    header->setFixedHeight(72);
    header->setStyleSheet(
        QStringLiteral("QFrame#UploadHead { background: %1; border: none; border-bottom: 1px solid %2; }")
            .arg(WHITE, BORDER));
    auto* row = new QHBoxLayout(header);
    // The bottom margin of 1 leaves room for the one-pixel border drawn along the header's lower
    // edge; the footer does the same at its top.
    row->setContentsMargins(24, 0, 24, 1);
    row->setSpacing(16);
    row->addWidget(glyph_label(QStringLiteral("upload"), TEAL, 22), 0, Qt::AlignVCenter);
    auto* words = new QVBoxLayout;
    words->setSpacing(2);
    words->addStretch(1);
    words->addWidget(_label(QStringLiteral("Upload a question"), 21, NAVY, QFont::DemiBold, false, QStringLiteral("serif")));
    words->addWidget(_label(QStringLiteral("Read the figures off a question paper, check every one of them, and only "
                                           "then work the problem."),
                            12, MID, QFont::Normal, true));
    words->addStretch(1);
    row->addLayout(words, 1);
    auto* close = new QPushButton;
    close->setObjectName(QStringLiteral("UploadClose"));
    close->setIcon(icon_for(QStringLiteral("close"), MID, 16));
    close->setIconSize(QSize(16, 16));
    close->setFixedSize(32, 32);
    close->setStyleSheet(quiet_button_style());
    close->setToolTip(QStringLiteral("Close without working anything"));
    close->setCursor(Qt::PointingHandCursor);
    close->setAutoDefault(false);
    // Closing goes through reject(), the same way out as Escape, so a caller that runs the dialog
    // sees it as rejected and not as confirmed.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    row->addWidget(close, 0, Qt::AlignVCenter);
    return header;
}

// Creates the note, its glyph and the two buttons that begin_state() and set_note() change later,
// so it has to run before the first screen is shown.
QWidget* UploadView::make_footer()
{
    auto* footer = new QFrame;
    footer->setObjectName(QStringLiteral("UploadFoot"));
    footer->setFixedHeight(64);
    footer->setStyleSheet(
        QStringLiteral("QFrame#UploadFoot { background: %1; border: none; border-top: 1px solid %2; }").arg(BG, BORDER));
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(24, 1, 24, 0);
    row->setSpacing(12);
    m_note_glyph = glyph_label(QStringLiteral("verified"), TEAL, 16);
    row->addWidget(m_note_glyph, 0, Qt::AlignVCenter);
    // The static_cast does no check of its own: it needs _label() to have made a WrapLabel for
    // these arguments.
    note = static_cast<WrapLabel*>(_label(QString(), 12, MID, QFont::Normal, true));
    row->addWidget(note, 1, Qt::AlignVCenter);
    choose_button = flow_button(QStringLiteral("  Choose another file"), "doc", NAVY, false, 36);
    connect(choose_button, &QPushButton::clicked, this, &UploadView::choose_file);
    row->addWidget(choose_button, 0, Qt::AlignVCenter);
    work_button = flow_button(QStringLiteral("  Work this problem"), "next", WHITE, true, 36);
    // Enter in the dialog goes to this button; the others made by flow_button() have given up
    // auto-default, so they do not compete for it.
    work_button->setDefault(true);
    connect(work_button, &QPushButton::clicked, this, &UploadView::confirm);
    row->addWidget(work_button, 0, Qt::AlignVCenter);
    return footer;
}

// Text, colour and glyph change together, so a warning's red cannot linger: the next begin_state()
// sets a plain note and brings back the teal glyph.
void UploadView::set_note(const QString& text, bool warning)
{
    note->setText(text);
    note->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(warning ? RED : MID));
    show_glyph(m_note_glyph, warning ? "warn" : "verified", warning ? RED : TEAL, 16);
}

// Every screen here calls this first and adds its widgets to m_body afterwards; anything added
// before would land in the body that is about to go. The two flags decide which footer buttons the
// screen offers.
void UploadView::begin_state(const QString& state, const QString& note_text, bool choose, bool work)
{
    m_state = state;
    // A new body in place of the old, which goes whole: a list of a hundred
    // questions taken away card by card would be laid out and styled again
    // after each one.
    // (Taken out of the dialog first, every widget in it would be styled
    // afresh; deleted in place, none is.)
    QWidget* content = ground_widget(QStringLiteral("UploadBody"), BG_SOFT);
    m_body = new QVBoxLayout(content);
    m_body->setContentsMargins(28, 24, 28, 24);
    m_body->setSpacing(16);
    // QScrollArea deletes its former widget when a new one is set, so from here on a pointer to
    // anything in the old body is dangling. That is why m_body is pointed at the new layout first
    // and the rows and pointers below are reset.
    m_scroll->setWidget(content);
    book_rows.clear();
    field_rows.clear();
    weight_rows.clear();
    set_note(note_text, false);
    choose_button->setVisible(choose);
    work_button->setVisible(work);
    // The button is kept from screen to screen, so it is enabled again here in case an earlier
    // screen had disabled it.
    work_button->setEnabled(true);
    type_buttons.clear();
    type_choices.clear();
    // A new number makes a batch of question cards still waiting on its timer out of date, so it
    // cannot add cards to the body of another screen.
    ++m_questions_shown;
    checked_unused = nullptr;
    m_shortfall_card = nullptr;
    m_shortfall = nullptr;
}

void UploadView::scroll_to_top()
{
    m_scroll->verticalScrollBar()->setValue(0);
}

// Gives the name without its folder, or an empty string while no file has been chosen.
QString UploadView::file_name() const
{
    return source_path ? QFileInfo(*source_path).fileName() : QString();
}

// Opens in the folder of the last file, or in the home folder the first time. Cancelling returns
// an empty path, and then the present screen and everything read so far stay as they are.
void UploadView::choose_file()
{
    const QString folder = source_path ? QFileInfo(*source_path).absolutePath() : QDir::homePath();
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Choose the question paper"), folder,
                                                      QStringLiteral("Question papers (*.pdf *.docx)"));
    if (!path.isEmpty()) {
        load(path);
    }
}

void UploadView::load(const QString& path)
{
    // Set before the reading starts, so that a refusal can still name the file and the next file
    // dialog opens in its folder.
    source_path = path;
    // A list still being laid out stops here.
    ++m_questions_shown;
    // What the previous file gave is cleared before the new one is read: if the reading throws, no
    // old question or list of parts is left behind the refusal.
    question.reset();
    paper_text.clear();
    paper_text_cut = false;
    parts.clear();
    chosen_part.reset();
    // The paper is read apart from the program, within a time limit; the
    // note says so meanwhile.
    set_note(QStringLiteral("Reading the file..."), false);
    try {
        PaperRead paper = read_paper_apart(path);
        paper_text = std::move(paper.text);
        paper_text_cut = paper.text_cut;
        parts = std::move(paper.questions);
    } catch (const std::exception& error) {
        show_refused(error);
        return;
    }
    // A list is shown only when there is something to choose. The other branch takes front(), so
    // it depends on a successful read giving at least one part.
    if (parts.size() > 1) {
        show_questions();
    } else {
        take_question(parts.front());
    }
}

// Takes its part by value, so the copy does not depend on the list or on the button it came from.
// It ends on one of three screens: theory, refusal or review.
void UploadView::take_question(QuestionPart part)
{
    chosen_part = part;
    chosen_type.reset();
    // Theory is sorted out before parsing, so a question that asks for an explanation is never
    // searched for figures nor refused for lacking them. The earlier question is reset so that its
    // figures do not stay behind this screen.
    if (parser::is_theory(part.text)) {
        question.reset();
        show_theory(part);
        return;
    }
    try {
        const QString source = source_path ? file_name() : QStringLiteral("the uploaded file");
        question = parser::parse(part.text, source);
        if (paper_text_cut) {
            question->warnings.prepend(PAPER_CUT);
        }
        // Each warning is put at the front, so when both apply the one about this question stands
        // above the one about the whole paper.
        if (part.cut) {
            // One arg() call fills both places marked %1, so the limit is named twice from the
            // same constant.
            question->warnings.prepend(
                QStringLiteral("This question runs past %1 characters, so only its first %1 were read. Check that it "
                               "is one question and not the rest of the paper.")
                    .arg(reader::MAX_QUESTION_CHARS));
        }
    } catch (const std::exception& error) {
        // A failed parse leaves no question, but parts and chosen_part keep their values, since
        // only load() empties the list.
        question.reset();
        show_refused(error);
        return;
    }
    // Picks out the value of lbp_m as a hint for the choice of book. The search stops at the first
    // field with that key even if it holds no double; lbp then stays empty and the book is
    // suggested without it.
    std::optional<double> lbp;
    for (const parser::Field& field : question->fields) {
        if (field.key == QLatin1String("lbp_m")) {
            if (const double* value = std::get_if<double>(&field.value)) {
                lbp = *value;
            }
            break;
        }
    }
    // The question's own text is tried first, and the whole paper only when that suggests nothing,
    // so wording in other questions cannot outweigh the chosen one. If neither gives a book,
    // book_key stays empty.
    book_key = parser::suggest_book(part.text, lbp);
    if (!book_key) {
        book_key = parser::suggest_book(paper_text, lbp);
    }
    show_review();
}

// The first screen, built by the constructor. Both footer buttons are hidden, because the card
// carries its own button for choosing a file.
void UploadView::show_empty()
{
    begin_state(QStringLiteral("empty"),
                QStringLiteral("The file is read on this machine. Nothing is uploaded anywhere and nothing leaves the "
                               "computer."),
                false, false);
    auto* card = new Card(WHITE, BORDER, 10, QString(), {28, 32, 28, 32}, 14);
    card->setObjectName(QStringLiteral("Card"));
    card->setMinimumWidth(640);
    card->setMaximumWidth(760);
    card->add(glyph_label(QStringLiteral("upload"), TEAL, 44));
    // itemAt(0) is the glyph only because nothing else has been added to the card yet; an item put
    // in before it would be centred in its place.
    card->box->setAlignment(card->box->itemAt(0)->widget(), Qt::AlignHCenter);
    QLabel* title = headline(QStringLiteral("A digital PDF or Word document, and NOT a scan"));
    title->setAlignment(Qt::AlignHCenter);
    card->add(title);
    card->add(_label(QStringLiteral("A digital document is one saved or exported straight out of Word, or a PDF made "
                                    "from it. The words in it are real text, so they can be read exactly."),
                     15, INK, QFont::Normal, true));
    QVBoxLayout* column = nullptr;
    Card* strip = gold_card({14, 18, 14, 18}, 6, "warn", GOLD_DARK, 18, column, 12);
    column->setSpacing(6);
    column->addWidget(_label(QStringLiteral("Why a scan will not do"), 12, GOLD_DARK, QFont::Bold, true, QString(), 0.4));
    column->addWidget(_label(QStringLiteral("A scan is a photograph of a page. There is no text in it to read, and "
                                            "character recognition on an examination paper misreads precisely what "
                                            "matters - a decimal point, a 3 for an 8, a minus sign. A confident wrong "
                                            "number is worse than no number at all, so the app refuses a scan rather "
                                            "than guessing at one."),
                             14, INK, QFont::Normal, true));
    card->add(strip);
    QPushButton* choose = flow_button(QStringLiteral("  Choose a PDF or Word document"), "doc", WHITE, true, 38);
    choose->setObjectName(QStringLiteral("ChooseDocument"));
    connect(choose, &QPushButton::clicked, this, &UploadView::choose_file);
    card->add(choose);
    card->box->setAlignment(choose, Qt::AlignHCenter);
    QLabel* accepted = _label(QStringLiteral("Accepted: a .pdf or a .docx file. A legacy .doc has to be opened in Word "
                                             "and saved again as .docx."),
                              12, MID, QFont::Normal, true);
    accepted->setAlignment(Qt::AlignHCenter);
    card->add(accepted);

    auto* across = new QHBoxLayout;
    across->setContentsMargins(0, 0, 0, 0);
    across->addStretch(1);
    // With stretches of 1, 100 and 1 the card takes nearly all the width until it reaches its
    // maximum of 760; what is left over is shared by the two sides, which keeps the card centred.
    across->addWidget(card, 100);
    across->addStretch(1);
    m_body->addStretch(1);
    m_body->addLayout(across);
    m_body->addStretch(1);
    scroll_to_top();
}

// Takes the message of an IngestError as it stands and falls back on what(), read as UTF-8, for
// other exceptions. A blank message is replaced, so the refusal card always has a paragraph. The
// scan flag comes from the exception's type, not from its wording.
void UploadView::show_refused(const std::exception& error)
{
    const auto* ingest = dynamic_cast<const IngestError*>(&error);
    const QString message = ingest ? ingest->message() : QString::fromUtf8(error.what());
    show_refusal(message.trimmed().isEmpty() ? QStringLiteral("The file could not be read.") : message,
                 dynamic_cast<const ScannedDocumentError*>(&error) != nullptr);
}

void UploadView::show_refusal(const QString& message, bool scan)
{
    begin_state(QStringLiteral("refused"), QStringLiteral("Nothing was read from that file, and nothing has been calculated."),
                false, false);
    auto* card = new Card(WHITE, BORDER_STRONG, 10, RED, {24, 28, 24, 28}, 14);
    card->setObjectName(QStringLiteral("RefusalCard"));
    // The selector names the object name set just above, so the two have to change together or the
    // card loses this look.
    card->setStyleSheet(QStringLiteral("QFrame#RefusalCard { %1 }").arg(card_style(WHITE, BORDER_STRONG, 10, RED)));
    auto* line = chip_line(12);
    line->addWidget(glyph_label(QStringLiteral("warn"), RED, 22), 0, Qt::AlignTop);
    QLabel* heading = headline(scan ? QStringLiteral("This file is a scan, and cannot be read")
                                    : QStringLiteral("This file cannot be read"));
    heading->setFont(serif(22, QFont::DemiBold));
    heading->setObjectName(QStringLiteral("RefusalHeading"));
    line->addWidget(heading, 1);
    card->add_layout(line);
    // The file's name is shown only when a file was chosen, which leaves out an empty line
    // otherwise.
    if (source_path) {
        card->add(_label(file_name(), 13, MID, QFont::Normal, true));
    }
    for (const QString& paragraph : paragraphs(message)) {
        QLabel* label = _label(paragraph, 15, INK, QFont::Normal, true);
        label->setObjectName(QStringLiteral("RefusalParagraph"));
        card->add(label);
    }
    QPushButton* again = flow_button(QStringLiteral("  Choose another file"), "doc", WHITE, true, 38);
    connect(again, &QPushButton::clicked, this, &UploadView::choose_file);
    card->add(again);
    card->box->setAlignment(again, Qt::AlignLeft);
    m_body->addWidget(card);
    m_body->addStretch(1);
    scroll_to_top();
}

// Rebuilds the list from parts without reading the file again, which is how the back button can
// return here from a question.
void UploadView::show_questions()
{
    begin_state(QStringLiteral("questions"),
                QStringLiteral("Nothing has been read yet. Choose the question you want to work."), true, false);
    auto* top = new QVBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(8);
    top->addWidget(headline(QStringLiteral("There are %1 questions on this paper").arg(parts.size())));
    top->addWidget(_label(QStringLiteral("The solver works one question at a time. Reading a whole paper as a single "
                                            "question mixes figures from questions that have nothing to do with each "
                                            "other, so choose the one you are working. Where a question has lettered "
                                            "parts they are offered separately."),
                          13, MID, QFont::Normal, true));
    m_body->addLayout(top);
    // The counter is raised and its new value handed to the first batch in one step. If
    // begin_state() has just made it 6, the batch gets 7, and its followers carry 7 until another
    // screen or file raises the counter.
    add_question_cards(0, ++m_questions_shown);
    scroll_to_top();
}

// Lays out one batch starting at index from and queues the next. The number in shown must still
// equal m_questions_shown, otherwise the list has been left or rebuilt and the late batch does
// nothing.
void UploadView::add_question_cards(std::size_t from, int shown)
{
    // A paper of many questions, each of many parts, is laid out a few
    // questions at a time, the window turning between them.
    if (shown != m_questions_shown || m_state != QLatin1String("questions")) {
        return;
    }
    constexpr std::size_t batch = 8;
    // The end is capped at the number of parts: 20 questions go in as 0 to 7, 8 to 15 and 16 to
    // 19.
    const std::size_t to = std::min(parts.size(), from + batch);
    for (std::size_t i = from; i < to; ++i) {
        const QuestionPart& part = parts[i];
        auto* card = new Card(WHITE, BORDER, 10, QString(), {16, 20, 16, 20}, 8);
        card->setObjectName(QStringLiteral("QuestionCard"));
        card->setStyleSheet(QStringLiteral("QFrame#QuestionCard { %1 }").arg(card_style()));
        auto* line = chip_line(10);
        line->addWidget(eyebrow(part.label, false));
        // Uses the same test as take_question(), so the chip announces what a click will lead to;
        // the question can still be opened to see the explanation.
        if (parser::is_theory(part.text)) {
            line->addWidget(new Chip(QStringLiteral("Theory - not worked"), GOLD_DARK, GOLD_TINT));
        }
        line->addStretch(1);
        card->add_layout(line);
        card->add(_label(part.preview(), 13, INK, QFont::Normal, true));
        auto* buttons = chip_line(8);
        QPushButton* read =
            flow_button(QStringLiteral("  Read %1").arg(part.label), "next", NAVY, false, 32, 15);
        // The lambda keeps its own copy of the part, so the click does not rest on a reference
        // into parts, which load() replaces.
        connect(read, &QPushButton::clicked, this, [this, part] { take_question(part); });
        buttons->addWidget(read);
        // The parts' buttons take their look from one sheet on the row that
        // holds them: a paper of many lettered parts would otherwise parse
        // one sheet per button and hold the window while it does.
        auto* lettered_row = new QWidget;
        lettered_row->setStyleSheet(quiet_button_style());
        auto* lettered_line = chip_line(8);
        lettered_row->setLayout(lettered_line);
        for (const QuestionPart& lettered : part.parts) {
            // Only the last character of the part's number is shown, so a number such as 3b gives
            // "part (b)".
            auto* button = new QPushButton(QStringLiteral("part (%1)").arg(lettered.number.right(1)), lettered_row);
            button->setFixedHeight(32);
            button->setCursor(Qt::PointingHandCursor);
            button->setAutoDefault(false);
            connect(button, &QPushButton::clicked, this, [this, lettered] { take_question(lettered); });
            lettered_line->addWidget(button);
        }
        if (!part.parts.empty()) {
            buttons->addWidget(lettered_row);
        } else {
            // The row has no parent until it is added to a layout, so when there are no lettered
            // parts it must be deleted by hand.
            delete lettered_row;
        }
        buttons->addStretch(1);
        card->add_layout(buttons);
        m_body->addWidget(card);
    }
    if (to < parts.size()) {
        // A delay of zero lets waiting events, such as a click or a repaint, be handled before the
        // next batch. With this as the context object, the call is dropped if the dialog is
        // destroyed first.
        QTimer::singleShot(0, this, [this, to, shown] { add_question_cards(to, shown); });
        return;
    }
    // The stretch that pushes the cards to the top is added once, after the last batch; added
    // earlier, it would sit between the cards.
    m_body->addStretch(1);
}

// Its callers add it only when parts holds more than one question, since with one there is no list
// to go back to.
QWidget* UploadView::back_button(bool primary, int height)
{
    QPushButton* back = flow_button(QStringLiteral("  Choose a different question"), "back", primary ? WHITE : NAVY,
                                    primary, height, 15);
    back->setObjectName(QStringLiteral("ChooseDifferent"));
    connect(back, &QPushButton::clicked, this, &UploadView::show_questions);
    return back;
}

// Shows why the question is not worked, with its text below. The footer still offers another file
// but no work button, as no question has been parsed.
void UploadView::show_theory(const QuestionPart& part)
{
    begin_state(QStringLiteral("theory"),
                QStringLiteral("Nothing has been calculated. This question asks for an explanation."), true, false);
    m_body->addWidget(headline(QString::fromUtf8(parser::THEORY_HEADLINE)));
    auto* chips = chip_line(10);
    // A part without a number gets no label chip, and question_card() leaves the label out of its
    // heading by the same test.
    if (!part.number.isEmpty()) {
        chips->addWidget(new Chip(part.label, GOLD_DARK, GOLD_TINT));
    }
    if (source_path) {
        chips->addWidget(file_chip(file_name()));
    }
    chips->addStretch(1);
    m_body->addLayout(chips);

    QVBoxLayout* column = nullptr;
    Card* explanation = gold_card({18, 22, 18, 22}, 10, "lamp", GOLD_DARK, 20, column, 14);
    column->setSpacing(8);
    column->addWidget(_label(QString::fromUtf8(parser::THEORY_EXPLANATION), 14, INK, QFont::Normal, true));
    column->addWidget(_label(QString::fromUtf8(parser::THEORY_FUTURE), 13, INK, QFont::Normal, true));
    m_body->addWidget(explanation);

    auto* card = new Card(WHITE, BORDER, 10, QString(), {18, 22, 18, 22}, 10);
    card->add(eyebrow(QStringLiteral("The question, as the paper prints it")));
    card->add(_label(part.text.trimmed(), 13, INK, QFont::Normal, true));
    if (parts.size() > 1) {
        // The back button is the primary one here because moving to another question is the main
        // way on; in question_card() it is drawn as secondary.
        QWidget* back = back_button(true, 34);
        card->add(back);
        card->box->setAlignment(back, Qt::AlignLeft);
    }
    m_body->addWidget(card);
    m_body->addStretch(1);
    scroll_to_top();
}

// Makes the card that shows the wording beside which the figures can be checked. The caller has to
// place the returned card in a layout.
QWidget* UploadView::question_card()
{
    auto* card = new Card(WHITE, BORDER, 10, QString(), {18, 22, 18, 22}, 10);
    QString eyebrow_text = QStringLiteral("The question, as the paper prints it");
    if (chosen_part && !chosen_part->number.isEmpty()) {
        eyebrow_text += QStringLiteral(" - ") + chosen_part->label;
    }
    card->add(eyebrow(eyebrow_text));
    // The chosen part's text comes first; question is dereferenced only when there is no chosen
    // part, so one of the two must be set before this is called.
    QString text = (chosen_part ? chosen_part->text : question->text).trimmed();
    if (text.isEmpty()) {
        text = QStringLiteral("No text could be read from this file.");
    }
    card->add(_label(text, 13, INK, QFont::Normal, true));
    if (parts.size() > 1) {
        QWidget* back = back_button(false, 32);
        card->add(back);
        card->box->setAlignment(back, Qt::AlignLeft);
    }
    return card;
}

}  // namespace app
