// The header bar, the quotation strip and the credit strip; the question bar
// is in question_bar.cpp.
#include "app/window/header.h"

#include "app/kit/marks.h"
#include "app/kit/theme.h"
#include "app/kit/widgets.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace app {
namespace {

// Shared by the Tables button and the book pill, which both raise tablesRequested.
constexpr char BOOK_TOOLTIP[] = "Choose the ship data table to work against";

QFrame* credit_dot()
{
    // Made without a parent; the layout it is added to gives it to the widget that owns that
    // layout.
    auto* dot = new QFrame;
    dot->setFixedSize(3, 3);
    dot->setStyleSheet(QStringLiteral("background: %1; border-radius: 1px;").arg(GOLD));
    return dot;
}

}  // namespace

// ---------------------------------------------------------------------------
// HeaderBar

const QList<std::pair<QString, QString>>& HeaderBar::SHORT()
{
    // The first text of each pair must equal the label passed to make_button exactly, or
    // fit_labels finds no match and keeps the full label. Tables, Upload, Print and Help have no
    // entry and so stay whole in the Short tier.
    static const QList<std::pair<QString, QString>> table = {
        {QStringLiteral("Show me the whole answer"), QStringLiteral("Whole answer")},
        {QStringLiteral("Definitions"), QStringLiteral("Define")},
        {QStringLiteral("Export PDF"), QStringLiteral("PDF")},
        {QStringLiteral("How to use this"), QStringLiteral("Guide")},
    };
    return table;
}

HeaderBar::HeaderBar(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("Header"));
    setFixedHeight(HEADER_H);
    setStyleSheet(QStringLiteral("QFrame#Header { background: %1; border-bottom: 1px solid %2; }").arg(WHITE, BORDER));
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(18, 0, 18, 0);
    line->setSpacing(10);
    line->addWidget(make_brand());
    line->addStretch(1);
    // Left empty here and filled by set_chips. The stretches on either side share the spare width,
    // so the pills float between the brand and the buttons.
    chips = new QHBoxLayout;
    chips->setSpacing(8);
    line->addLayout(chips);
    line->addStretch(1);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(6);
    script_button = make_button(false, QStringLiteral("Show me the whole answer"), QStringLiteral("script"), MID_TEXT);
    actions->addWidget(script_button);
    actions->addWidget(vrule(18), 0, Qt::AlignVCenter);
    tables_button = make_button(false, QStringLiteral("Tables"), QStringLiteral("table"), BLUE, BOOK_TOOLTIP);
    definitions_button = make_button(false, QStringLiteral("Definitions"), QStringLiteral("define"), TEAL,
                                     QStringLiteral("The terms you are asked to define, with their diagrams"));
    upload_button = make_button(false, QStringLiteral("Upload"), QStringLiteral("upload"), TEAL,
                                QStringLiteral("Read a question out of a digital PDF or Word document"));
    print_button = make_button(true, QStringLiteral("Print"), QStringLiteral("print"), MID);
    pdf_button = make_button(true, QStringLiteral("Export PDF"), QStringLiteral("pdf"), MID);
    guide_button = make_button(false, QStringLiteral("How to use this"), QStringLiteral("help"), TEAL,
                               QStringLiteral("The working method, step by step"));
    help_button = make_button(false, QStringLiteral("Help"), QStringLiteral("help"), MID_TEXT);
    // This order is the order on screen. The script button is added earlier so that the vertical
    // rule stands between it and these.
    for (QPushButton* button :
         {tables_button, definitions_button, upload_button, print_button, pdf_button, guide_button, help_button}) {
        actions->addWidget(button);
    }
    line->addLayout(actions);

    // Each click is passed straight on as a signal of the bar, which does no work of its own;
    // whoever owns the bar connects to these.
    connect(script_button, &QPushButton::clicked, this, &HeaderBar::scriptRequested);
    connect(tables_button, &QPushButton::clicked, this, &HeaderBar::tablesRequested);
    connect(definitions_button, &QPushButton::clicked, this, &HeaderBar::definitionsRequested);
    connect(upload_button, &QPushButton::clicked, this, &HeaderBar::uploadRequested);
    connect(print_button, &QPushButton::clicked, this, &HeaderBar::printRequested);
    connect(pdf_button, &QPushButton::clicked, this, &HeaderBar::exportRequested);
    connect(guide_button, &QPushButton::clicked, this, &HeaderBar::guideRequested);
    connect(help_button, &QPushButton::clicked, this, &HeaderBar::helpRequested);
}

QWidget* HeaderBar::make_brand()
{
    auto* brand = new QWidget;
    auto* row = new QHBoxLayout(brand);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);

    auto* logo = new QLabel;
    logo->setFixedSize(30, 30);
    logo->setStyleSheet(QStringLiteral("background: transparent;"));
    logo->setAlignment(Qt::AlignCenter);
    const QString path = logo_path();
    // Without the file the label stays blank but keeps its 30 by 30 place, so the title does not
    // move.
    if (QFile::exists(path)) {
        logo->setPixmap(_round_pixmap(path, 30));
    }
    row->addWidget(logo);

    auto* words = new QVBoxLayout;
    words->setContentsMargins(0, 0, 0, 0);
    words->setSpacing(0);
    auto* title_row = new QHBoxLayout;
    title_row->setSpacing(8);
    title_row->addWidget(_label(APP_TITLE, 15, NAVY, QFont::Bold));
    if (_animations_available()) {
        auto* chip = new Chip(QStringLiteral("WITH ANIMATIONS"), GOLD_TEXT, GOLD_TINT);
        chip->setToolTip(QStringLiteral("Corvalen Ostrel Edition with Animations: the same solver, plus every "
                                        "laboratory and animation from the three Halvane e-books"));
        title_row->addWidget(chip, 0, Qt::AlignVCenter);
    }
    title_row->addStretch(1);
    words->addLayout(title_row);
    words->addWidget(_label(APP_SUBTITLE, 11, MID_TEXT));
    row->addLayout(words);
    return brand;
}

// Makes a button and enters it in _sized, the list fit_labels and labels_shown walk. A button made
// any other way would keep its text at every width.
QPushButton* HeaderBar::make_button(bool quiet, const QString& label, const QString& glyph, const QString& colour,
                                    const QString& tooltip)
{
    auto* button = new QPushButton(QStringLiteral("  ") + label);
    // A quiet button takes MID for its icon whatever colour is passed; the colour matters only for
    // the link style.
    button->setIcon(icon_for(glyph, quiet ? QString(MID) : colour, 16));
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(quiet ? quiet_button_style() : link_button_style(colour));
    button->setFont(sans(13));
    if (quiet) {
        button->setFixedHeight(30);
    }
    // Falling back to the label means the button can still be identified by its tooltip when
    // fit_labels has removed its text.
    button->setToolTip(tooltip.isEmpty() ? label : tooltip);
    // Kept apart from the shown text, which fit_labels shortens or empties, so the full label can
    // be restored when the bar widens again.
    button->setProperty("full_label", label);
    _sized.append(button);
    return button;
}

void HeaderBar::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    fit_labels(width());
}

void HeaderBar::fit_labels(int width)
{
    // At 1600 wide the labels are full, at 1350 short, and at 1280 only the icons remain; 1440 and
    // 1300 themselves belong to the wider tier.
    const Tier tier = width >= 1440 ? Tier::Full : width >= 1300 ? Tier::Short : Tier::Icon;
    // Most resizes stay within one tier and need no work. The new tier is stored before the
    // buttons change, so a further resize caused by their new minimum widths returns here unless
    // it crosses a limit.
    if (tier == m_tier) {
        return;
    }
    m_tier = tier;
    for (QPushButton* button : _sized) {
        const QString full = button->property("full_label").toString();
        // Stays empty in the Icon tier, since neither branch below fills it.
        QString label;
        if (tier == Tier::Full) {
            label = full;
        } else if (tier == Tier::Short) {
            label = full;
            for (const auto& [long_form, short_form] : SHORT()) {
                if (long_form == full) {
                    label = short_form;
                }
            }
        }
        // The two spaces part the text from the icon, so an empty label must not get them.
        button->setText(label.isEmpty() ? QString() : QStringLiteral("  ") + label);
        // Must follow setText, because the hint depends on the new text. It keeps the layout from
        // squeezing the label, and lowers the old minimum when the text gets shorter.
        button->setMinimumWidth(button->sizeHint().width());
    }
}

QStringList HeaderBar::labels_shown() const
{
    QStringList out;
    for (const QPushButton* button : _sized) {
        // Trimming drops the two leading spaces. In the Icon tier the list still has one entry per
        // button, each an empty string.
        out << button->text().trimmed();
    }
    return out;
}

// Builds one rounded chip: an optional picture, a strong word and an optional quieter one. The
// caller places it in a layout, which gives it its parent.
QFrame* HeaderBar::make_pill(const QString& strong, const QString& quiet, const QString& ground,
                             const QString& strong_colour, const QString& quiet_colour, const QString& mark_id,
                             const QString& glyph, const QString& glyph_colour, bool clickable)
{
    QFrame* pill = clickable ? new ClickableFrame : new QFrame;
    pill->setObjectName(QStringLiteral("Pill"));
    if (clickable) {
        // The border is there from the start in the ground colour, so hovering changes only its
        // colour and not the pill's size. The #Pill selector matters because QLabel is itself a
        // QFrame, and a plain QFrame rule would also style the labels inside.
        pill->setStyleSheet(QStringLiteral("QFrame#Pill { background: %1; border: 1px solid %1; border-radius: 13px; } "
                                           "QFrame#Pill:hover { border-color: %2; }")
                                .arg(ground, BLUE));
    } else {
        pill->setStyleSheet(QStringLiteral("QFrame#Pill { background: %1; border-radius: 13px; }").arg(ground));
    }
    auto* row = new QHBoxLayout(pill);
    row->setContentsMargins(12, 5, 12, 5);
    row->setSpacing(8);
    // A mark wins over a glyph. An id with no mark of its own falls through to the glyph, and with
    // no glyph either the pill carries words only.
    if (!mark_id.isEmpty() && has_own_mark(mark_id.toStdString())) {
        row->addWidget(svg_label(mark_for(mark_id, strong_colour, 16), 16, 16));
    } else if (!glyph.isEmpty()) {
        row->addWidget(glyph_label(glyph, glyph_colour.isEmpty() ? strong_colour : glyph_colour, 16));
    }
    row->addWidget(elide_label(strong, 12, strong_colour, QFont::DemiBold));
    if (!quiet.isEmpty()) {
        row->addWidget(elide_label(quiet, 12, quiet_colour), 1);
    }
    return pill;
}

void HeaderBar::set_chips(const QString& problem_id, const QString& problem_title, const QString& book,
                          const QString& book_detail)
{
    const QStringList words{problem_id, problem_title, book, book_detail};
    // Rebuilding is skipped when the same four words are already shown; the count test still
    // rebuilds if the row has been emptied.
    if (words == m_chip_words && chips->count() > 0) {
        return;
    }
    m_chip_words = words;
    // The old pills must go first, or the new pair would be added after them.
    clear_layout(chips);
    // The id serves both as the strong word and as the key for the mark. No glyph is given, so an
    // id without a mark gets no picture.
    chips->addWidget(make_pill(problem_id, problem_title, TEAL_TINT, TEAL, TEAL_DEEP, problem_id, QString(),
                               QString(), false),
                     0, Qt::AlignVCenter);
    QFrame* book_pill =
        make_pill(book, book_detail, BLUE_TINT, NAVY, MID_TEXT, QString(), QStringLiteral("book"), BLUE, true);
    book_pill->setToolTip(BOOK_TOOLTIP);
    // The cast holds only because the last argument to make_pill above is true; with false the
    // pill would be a plain QFrame and the cast invalid.
    connect(static_cast<ClickableFrame*>(book_pill), &ClickableFrame::clicked, this, &HeaderBar::tablesRequested);
    chips->addWidget(book_pill, 0, Qt::AlignVCenter);
}

// ---------------------------------------------------------------------------
// QuoteStrip

QuoteStrip::QuoteStrip(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("Quote"));
    setFixedHeight(46);
    setStyleSheet(QStringLiteral("QFrame#Quote { background: %1; border-top: 1px solid %2; }").arg(BG, BORDER_SOFT));
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(24, 0, 24, 0);
    line->setSpacing(12);
    line->addStretch(1);
    // The three labels start empty and are filled by set_quote; the equal stretches at both ends
    // keep them centred as a group.
    words = _label(QString(), 13, MID_TEXT, QFont::Normal, false, QStringLiteral("serif"));
    who = _label(QString(), 12, TEAL, QFont::DemiBold);
    where = _label(QString(), 11, MUTED_TEXT);
    for (QLabel* label : {words, who, where}) {
        line->addWidget(label, 0, Qt::AlignVCenter);
    }
    line->addStretch(1);
}

QString QuoteStrip::cut_words(const QString& text)
{
    // The limit of 118 is 115 kept characters plus three dots, so a cut text is never longer than
    // one that passes whole. If the first 115 end in a comma and a space, both are dropped and the
    // result is 113 + 3 = 116.
    if (text.size() <= 118) {
        return text;
    }
    QString cut = text.left(115);
    while (!cut.isEmpty() && (cut.back() == QLatin1Char(' ') || cut.back() == QLatin1Char(',') ||
                              cut.back() == QLatin1Char(';'))) {
        cut.chop(1);
    }
    return cut + QStringLiteral("...");
}

void QuoteStrip::set_quote(const std::optional<Quote>& quote)
{
    // With no quotation the whole strip is hidden and the old text stays in the labels; the next
    // real quotation replaces it and shows the strip again.
    if (!quote) {
        hide();
        return;
    }
    auto qs = [](std::string_view text) {
        // A string_view need not end in a null character, so its length is passed along.
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    };
    // The quotation marks are added after the cut, so they survive it and the shown text can reach
    // 120 characters.
    words->setText(QLatin1Char('"') + cut_words(qs(quote->words)) + QLatin1Char('"'));
    who->setText(qs(quote->person));
    where->setText(qs(quote->source));
    show();
}

void QuoteStrip::set_seed(const QString& seed)
{
    set_quote(for_question(seed));
}

// ---------------------------------------------------------------------------
// CreditStrip

CreditStrip::CreditStrip(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("Credit"));
    setFixedHeight(CREDIT_H);
    setStyleSheet(QStringLiteral("QFrame#Credit { background: %1; }").arg(NAVY));
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(24, 0, 24, 0);
    line->setSpacing(16);
    line->addStretch(1);
    line->addWidget(_label(CREDIT_NAME, 12, WHITE), 0, Qt::AlignVCenter);
    // Each call makes a new dot, since one widget cannot stand in two places of a layout.
    line->addWidget(credit_dot(), 0, Qt::AlignVCenter);
    line->addWidget(_label(CREDIT_SITE, 12, WHITE), 0, Qt::AlignVCenter);
    line->addWidget(credit_dot(), 0, Qt::AlignVCenter);
    line->addWidget(_label(CREDIT_DISCLAIMER, 12, MUTED), 0, Qt::AlignVCenter);
    line->addStretch(1);
}

}  // namespace app
