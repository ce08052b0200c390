#include "app/questions/upload.h"

#include "app/kit/frames.h"
#include "app/kit/marks.h"
#include "app/kit/theme.h"
#include "app/kit/widgets.h"
#include "app/questions/reader.h"
#include "app/questions/upload_rows.h"
#include "app/working/book_words.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>
#include <set>

namespace app {

namespace {

/// A secondary or primary navigation button with its glyph.
QPushButton* flow_button(const QString& text, const char* glyph, const char* colour, bool primary, int height,
                         int glyph_size = 16)
{
    QPushButton* button = nav_button(text, glyph, colour, primary);
    button->setIcon(glyph_icon(glyph, colour, glyph_size));
    button->setIconSize(QSize(glyph_size, glyph_size));
    button->setFixedHeight(height);
    button->setAutoDefault(false);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return button;
}

/// A gold card with a glyph at the top left and a column beside it.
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

/// A rounded pill of a glyph or mark and words.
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

QFrame* file_chip(const QString& name)
{
    QFrame* chip = pill(BLUE_TINT);
    chip->layout()->addWidget(glyph_label(QStringLiteral("doc"), BLUE, 16));
    chip->layout()->addWidget(_label(name, 12, NAVY, QFont::DemiBold));
    return chip;
}

QString type_name(const QString& pid) { return QString::fromUtf8(std::string(problem_name(pid.toStdString())).c_str()); }

/// "Reads like" the guessed type, or, on a tie, every tied type.
QFrame* problem_chip(const QStringList& pids)
{
    QFrame* chip = pill(TEAL_TINT);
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

/// What a type needs that the review form has no box for, in words; none
/// for a type the form carries whole. The form holds the draughts, the
/// ship's figures and each weight's tonnes and LCG, nothing more.
std::optional<QString> not_carried(const QString& pid, bool weights_read)
{
    if (pid == QLatin1String("P-LIST-FSM") || pid == QLatin1String("P-LOLL")) {
        return pid == QLatin1String("P-LOLL")
                   ? QStringLiteral("each weight's Kg, its distance from the centreline and its side, and each slack "
                                    "tank's size")
                   : QStringLiteral("each weight's Kg, its distance from the centreline and its side");
    }
    // The form's displacement is a trim question's initial one, which the
    // curve is not drawn at.
    if (pid == QLatin1String("P-GZ-CRIT")) {
        return weights_read ? QStringLiteral("the displacement the curve is drawn at and each weight's Kg")
                            : QStringLiteral("the displacement the curve is drawn at");
    }
    if (pid == QLatin1String("P-BILGE-MID")) {
        return QStringLiteral("the ship's breadth and depth and the bilged compartment's length and permeability");
    }
    if (pid == QLatin1String("P-INCLINE")) {
        return QStringLiteral("the inclining weight and its shift, the pendulum's length and deflection, and each "
                              "item's Kg");
    }
    return std::nullopt;
}

QHBoxLayout* chip_line(int spacing)
{
    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(spacing);
    return line;
}

const QString PAPER_CUT = QStringLiteral(
    "The paper's text was cut to 200 000 characters for reading; the book was suggested from that part.");

QLabel* headline(const QString& text) { return _label(text, 24, NAVY, QFont::DemiBold, true, QStringLiteral("serif")); }

/// The refusal's paragraphs: split at blank lines, trimmed, empty ones
/// dropped.
QStringList paragraphs(const QString& text)
{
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
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    row->addWidget(close, 0, Qt::AlignVCenter);
    return header;
}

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
    note = static_cast<WrapLabel*>(_label(QString(), 12, MID, QFont::Normal, true));
    row->addWidget(note, 1, Qt::AlignVCenter);
    choose_button = flow_button(QStringLiteral("  Choose another file"), "doc", NAVY, false, 36);
    connect(choose_button, &QPushButton::clicked, this, &UploadView::choose_file);
    row->addWidget(choose_button, 0, Qt::AlignVCenter);
    work_button = flow_button(QStringLiteral("  Work this problem"), "next", WHITE, true, 36);
    work_button->setDefault(true);
    connect(work_button, &QPushButton::clicked, this, &UploadView::confirm);
    row->addWidget(work_button, 0, Qt::AlignVCenter);
    return footer;
}

void UploadView::set_note(const QString& text, bool warning)
{
    note->setText(text);
    note->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(warning ? RED : MID));
    show_glyph(m_note_glyph, warning ? "warn" : "verified", warning ? RED : TEAL, 16);
}

void UploadView::begin_state(const QString& state, const QString& note_text, bool choose, bool work)
{
    m_state = state;
    clear_layout(m_body);
    book_rows.clear();
    field_rows.clear();
    weight_rows.clear();
    set_note(note_text, false);
    choose_button->setVisible(choose);
    work_button->setVisible(work);
    work_button->setEnabled(true);
    type_buttons.clear();
    m_shortfall_card = nullptr;
    m_shortfall = nullptr;
}

void UploadView::scroll_to_top()
{
    m_scroll->verticalScrollBar()->setValue(0);
}

QString UploadView::file_name() const
{
    return source_path ? QFileInfo(*source_path).fileName() : QString();
}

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
    source_path = path;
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
    if (parts.size() > 1) {
        show_questions();
    } else {
        take_question(parts.front());
    }
}

void UploadView::take_question(QuestionPart part)
{
    chosen_part = part;
    chosen_type.reset();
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
        if (part.cut) {
            question->warnings.prepend(
                QStringLiteral("This question runs past %1 characters, so only its first %1 were read. Check that it "
                               "is one question and not the rest of the paper.")
                    .arg(reader::MAX_QUESTION_CHARS));
        }
    } catch (const std::exception& error) {
        question.reset();
        show_refused(error);
        return;
    }
    std::optional<double> lbp;
    for (const parser::Field& field : question->fields) {
        if (field.key == QLatin1String("lbp_m")) {
            if (const double* value = std::get_if<double>(&field.value)) {
                lbp = *value;
            }
            break;
        }
    }
    book_key = parser::suggest_book(part.text, lbp);
    if (!book_key) {
        book_key = parser::suggest_book(paper_text, lbp);
    }
    show_review();
}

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
    across->addWidget(card, 100);
    across->addStretch(1);
    m_body->addStretch(1);
    m_body->addLayout(across);
    m_body->addStretch(1);
    scroll_to_top();
}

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
    card->setStyleSheet(QStringLiteral("QFrame#RefusalCard { %1 }").arg(card_style(WHITE, BORDER_STRONG, 10, RED)));
    auto* line = chip_line(12);
    line->addWidget(glyph_label(QStringLiteral("warn"), RED, 22), 0, Qt::AlignTop);
    QLabel* heading = headline(scan ? QStringLiteral("This file is a scan, and cannot be read")
                                    : QStringLiteral("This file cannot be read"));
    heading->setFont(serif(22, QFont::DemiBold));
    heading->setObjectName(QStringLiteral("RefusalHeading"));
    line->addWidget(heading, 1);
    card->add_layout(line);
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
    for (const QuestionPart& part : parts) {
        auto* card = new Card(WHITE, BORDER, 10, QString(), {16, 20, 16, 20}, 8);
        card->setObjectName(QStringLiteral("QuestionCard"));
        card->setStyleSheet(QStringLiteral("QFrame#QuestionCard { %1 }").arg(card_style()));
        auto* line = chip_line(10);
        line->addWidget(eyebrow(part.label, false));
        if (parser::is_theory(part.text)) {
            line->addWidget(new Chip(QStringLiteral("Theory - not worked"), GOLD_DARK, GOLD_TINT));
        }
        line->addStretch(1);
        card->add_layout(line);
        card->add(_label(part.preview(), 13, INK, QFont::Normal, true));
        auto* buttons = chip_line(8);
        QPushButton* read =
            flow_button(QStringLiteral("  Read %1").arg(part.label), "next", NAVY, false, 32, 15);
        connect(read, &QPushButton::clicked, this, [this, part] { take_question(part); });
        buttons->addWidget(read);
        for (const QuestionPart& lettered : part.parts) {
            auto* button = new QPushButton(QStringLiteral("part (%1)").arg(lettered.number.right(1)));
            button->setStyleSheet(quiet_button_style());
            button->setFixedHeight(32);
            button->setCursor(Qt::PointingHandCursor);
            button->setAutoDefault(false);
            connect(button, &QPushButton::clicked, this, [this, lettered] { take_question(lettered); });
            buttons->addWidget(button);
        }
        buttons->addStretch(1);
        card->add_layout(buttons);
        m_body->addWidget(card);
    }
    m_body->addStretch(1);
    scroll_to_top();
}

QWidget* UploadView::back_button(bool primary, int height)
{
    QPushButton* back = flow_button(QStringLiteral("  Choose a different question"), "back", primary ? WHITE : NAVY,
                                    primary, height, 15);
    back->setObjectName(QStringLiteral("ChooseDifferent"));
    connect(back, &QPushButton::clicked, this, &UploadView::show_questions);
    return back;
}

void UploadView::show_theory(const QuestionPart& part)
{
    begin_state(QStringLiteral("theory"),
                QStringLiteral("Nothing has been calculated. This question asks for an explanation."), true, false);
    m_body->addWidget(headline(QString::fromUtf8(parser::THEORY_HEADLINE)));
    auto* chips = chip_line(10);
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
        QWidget* back = back_button(true, 34);
        card->add(back);
        card->box->setAlignment(back, Qt::AlignLeft);
    }
    m_body->addWidget(card);
    m_body->addStretch(1);
    scroll_to_top();
}

QWidget* UploadView::question_card()
{
    auto* card = new Card(WHITE, BORDER, 10, QString(), {18, 22, 18, 22}, 10);
    QString eyebrow_text = QStringLiteral("The question, as the paper prints it");
    if (chosen_part && !chosen_part->number.isEmpty()) {
        eyebrow_text += QStringLiteral(" - ") + chosen_part->label;
    }
    card->add(eyebrow(eyebrow_text));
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

void UploadView::show_review()
{
    if (!question) {
        return;
    }
    begin_state(QStringLiteral("review"), QStringLiteral("Nothing has been calculated yet."), true, true);

    // 1. The masthead.
    m_body->addWidget(headline(QStringLiteral("What was read from this file")));
    auto* chips = chip_line(10);
    chips->addWidget(file_chip(question->source));
    if (!question->tied_guesses.isEmpty()) {
        chips->addWidget(problem_chip(question->tied_guesses));
    } else if (question->problem_guess) {
        chips->addWidget(problem_chip({*question->problem_guess}));
    }
    chips->addStretch(1);
    m_body->addLayout(chips);

    // On a tie the candidate says which type it is; what was read stays.
    if (!question->tied_guesses.isEmpty()) {
        auto* card = new Card(WHITE, BORDER, 10, TEAL, {16, 20, 16, 20}, 8);
        card->setObjectName(QStringLiteral("TypeChoice"));
        card->setStyleSheet(QStringLiteral("QFrame#TypeChoice { %1 }").arg(card_style(WHITE, BORDER, 10, TEAL)));
        card->add(eyebrow(QStringLiteral("Which kind of question is this?")));
        card->add(_label(QStringLiteral("Its words fit more than one kind of question equally well. Say which it is, "
                                        "and it is worked as that."),
                         13, MID, QFont::Normal, true));
        auto* buttons = chip_line(8);
        for (const QString& pid : question->tied_guesses) {
            auto* button = new QPushButton(QStringLiteral("%1  %2").arg(pid, type_name(pid)));
            button->setCheckable(true);
            button->setStyleSheet(quiet_button_style() +
                                  QStringLiteral(" QPushButton:checked { background: %1; border: 1.5px solid %2; "
                                                 "color: %2; }")
                                      .arg(TEAL_TINT, TEAL));
            button->setFixedHeight(32);
            button->setCursor(Qt::PointingHandCursor);
            button->setAutoDefault(false);
            button->setProperty("problem", pid);
            connect(button, &QPushButton::clicked, this, [this, pid] { choose_type(pid); });
            type_buttons.push_back(button);
            buttons->addWidget(button);
        }
        buttons->addStretch(1);
        card->add_layout(buttons);
        m_body->addWidget(card);
    }
    // What the type needs and the form cannot carry, said before anything.
    m_shortfall_card = new Card(WHITE, BORDER_STRONG, 10, RED, {16, 20, 16, 20}, 8);
    m_shortfall_card->setObjectName(QStringLiteral("ShortfallCard"));
    m_shortfall_card->setStyleSheet(
        QStringLiteral("QFrame#ShortfallCard { %1 }").arg(card_style(WHITE, BORDER_STRONG, 10, RED)));
    m_shortfall = _label(QString(), 14, INK, QFont::Normal, true);
    m_shortfall->setObjectName(QStringLiteral("Shortfall"));
    m_shortfall_card->add(m_shortfall);
    m_body->addWidget(m_shortfall_card);

    // 2. The warnings.
    QVBoxLayout* column = nullptr;
    Card* warnings = gold_card({16, 20, 16, 20}, 8, "warn", RED, 20, column, 12);
    warnings->setObjectName(QStringLiteral("WarningsCard"));
    warnings->setStyleSheet(
        QStringLiteral("QFrame#WarningsCard { %1 }").arg(card_style(GOLD_TINT, GOLD_BORDER, 8, GOLD)));
    column->setSpacing(6);
    QString heading = QStringLiteral("Read this before you go on");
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

    // 3. The question.
    m_body->addWidget(question_card());

    // 4. The book.
    auto* books = new Card(WHITE, BORDER, 10, QString(), {18, 22, 18, 22}, 10);
    books->add(eyebrow(QStringLiteral("The tables to work it against")));
    books->add(_label(QStringLiteral("Pick the book this question is set on. Leave it on \"let the solver decide\" and "
                                     "the length between perpendiculars chooses between the two examination ships, "
                                     "which is a good guess and still only a guess."),
                      13, MID, QFont::Normal, true));
    const auto add_book = [&](const std::optional<QString>& key, const QString& name, const QString& detail) {
        auto* row = new _BookRow(key, name, detail);
        row->set_selected(key == book_key);
        connect(row, &ClickableFrame::clicked, this, [this, key] { choose_book(key); });
        book_rows.push_back(row);
        books->add(row);
    };
    add_book(std::nullopt, QStringLiteral("Let the solver decide"), QStringLiteral("Chosen from the length in the question"));
    for (std::string_view key : parser::BOOK_KEYS) {
        const QString name = QString::fromLatin1(key.data(), static_cast<qsizetype>(key.size()));
        const BookWords* words = book_words(name);
        add_book(name, words ? QString::fromUtf8(words->name) : name, words ? QString::fromUtf8(words->kind) : QString());
    }
    m_body->addWidget(books);

    // 5. The figures, read and not read.
    auto* figures = new Card(WHITE, BORDER, 10, QString(), {18, 22, 18, 22}, 10);
    figures->add(eyebrow(QStringLiteral("The figures read off the paper")));
    figures->add(_label(QStringLiteral("These figures were read by pattern matching, not understood. Check every one "
                                       "against the paper, correct anything that is wrong, and fill in anything that "
                                       "is missing."),
                        13, MID, QFont::Normal, true));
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
    std::set<QString> read;
    for (const parser::Field& field : question->fields) {
        read.insert(field.key);
    }
    missing_fields.clear();
    for (const parser::FigureName& name : parser::figure_names()) {
        if (!read.count(name.key)) {
            missing_fields.push_back(parser::Field{name.key, name.label, std::nan(""), name.unit, QString(), false});
        }
    }
    // The rows hold the fields by reference: the list is complete before
    // the first row is made.
    for (parser::Field& field : missing_fields) {
        auto* row = new FieldRow(field, true);
        field_rows.push_back(row);
        figures->add(row);
    }
    m_body->addWidget(figures);

    // 6. The weights.
    if (!question->weights.empty()) {
        auto* card = new Card(WHITE, BORDER, 10, QString(), {18, 22, 18, 22}, 10);
        card->add(eyebrow(QStringLiteral("The weights, and where they sit")));
        card->add(_label(QStringLiteral("Positions are measured forward of the after perpendicular. A weight with no "
                                        "position is left out of the working."),
                         13, MID, QFont::Normal, true));
        for (parser::Weight& weight : question->weights) {
            auto* row = new WeightRow(weight);
            weight_rows.push_back(row);
            card->add(row);
        }
        m_body->addWidget(card);
    }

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
    m_body->addStretch(1);
    update_work();
    scroll_to_top();
}

std::optional<QString> UploadView::working_type() const
{
    if (!question) {
        return std::nullopt;
    }
    if (!question->tied_guesses.isEmpty()) {
        return chosen_type;
    }
    return question->problem_guess;
}

QString UploadView::shortfall() const
{
    const std::optional<QString> pid = working_type();
    if (!pid) {
        return QString();
    }
    const std::optional<QString> needs = not_carried(*pid, !question->weights.empty());
    if (!needs) {
        return QString();
    }
    return QStringLiteral("Worked as %1 (%2) it needs %3, which this form has no boxes for, so it is not worked "
                          "from here: choose %1 in Load a problem and enter the question there.")
        .arg(*pid, type_name(*pid), *needs);
}

void UploadView::choose_type(const QString& pid)
{
    if (!question || !question->tied_guesses.contains(pid)) {
        return;
    }
    chosen_type = pid;
    for (QPushButton* button : type_buttons) {
        button->setChecked(button->property("problem").toString() == pid);
    }
    update_work();
}

void UploadView::update_work()
{
    const QString missing = shortfall();
    const bool undecided = question && !question->tied_guesses.isEmpty() && !chosen_type;
    if (m_shortfall_card) {
        m_shortfall->setText(missing);
        m_shortfall_card->setVisible(!missing.isEmpty());
    }
    work_button->setEnabled(!undecided && missing.isEmpty());
    if (undecided) {
        set_note(QStringLiteral("Say which kind of question this is before it is worked."), true);
    } else if (!missing.isEmpty()) {
        set_note(QStringLiteral("This question is not worked from this form."), true);
    } else {
        set_note(QStringLiteral("Nothing has been calculated yet."), false);
    }
}

void UploadView::choose_book(const std::optional<QString>& key)
{
    book_key = key;
    for (_BookRow* row : book_rows) {
        row->set_selected(row->key == key);
    }
}

void UploadView::confirm()
{
    if (!question || m_state != QLatin1String("review") || !work_button->isEnabled()) {
        return;
    }
    QStringList failed;
    QStringList unsigned_rows;
    for (FieldRow* row : field_rows) {
        if (!row->write_back()) {
            failed.push_back(row->field.label);
        }
    }
    for (WeightRow* row : weight_rows) {
        const bool unchosen = row->sign_unchosen();
        if (!row->write_back()) {
            if (unchosen) {
                unsigned_rows.push_back(row->weight.name);
            } else {
                failed.push_back(row->title);
            }
        }
    }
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
    for (const parser::Field& field : missing_fields) {
        const double* value = std::get_if<double>(&field.value);
        if (value && std::isfinite(*value)) {
            checked.fields.push_back(field);
        }
    }
    stability::Json result = checked.as_given();
    if (book_key) {
        result["ship"] = parser::resolve_book(*book_key, result).toStdString();
    }
    given = result;
    problem_guess = working_type();
    emit questionAccepted(*given, problem_guess.value_or(QString()));
    accept();
}

}  // namespace app
