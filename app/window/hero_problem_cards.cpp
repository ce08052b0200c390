// The hero column's cards of the problem as a whole: the plan, the common
// errors, the drawing, the print strip, and the plain card that stands in
// for a working that cannot be shown.

#include "app/window/hero.h"

#include "app/window/hero_parts.h"
#include "app/content/common_errors.h"
#include "app/content/guide.h"
#include "app/content/plans.h"
#include "app/working/plan.h"
#include "app/content/symbols.h"
#include "app/drawings/diagram.h"
#include "app/kit/theme.h"
#include "app/kit/typeset.h"
#include "app/kit/widgets.h"
#include "app/window/diagram_box.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>
#include <optional>
#include <vector>

namespace app {

using namespace hero_parts;

namespace {

/// The working's drawing, or nothing when there is none or it fails.
std::optional<Drawing> drawing_for(const Working& working)
{
    // Everything that can throw while the drawing is looked up and its texts are read happens
    // inside this block. The picture itself is not made yet: svg runs later, when the drawing is
    // used, and what it throws then is not caught here.
    try {
        auto diagram = for_working(working);
        if (!diagram) {
            return std::nullopt;
        }
        Drawing drawing;
        drawing.title = QString::fromStdString(diagram->title());
        drawing.note = QString::fromStdString(diagram->note());
        // The function keeps its own copy of the diagram, because the local one is gone by the
        // time the picture is asked for.
        drawing.svg = [held = *diagram](double t) { return held.svg(t); };
        return drawing;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

// Builds the plan from separate sections: approach, steps, cautions, formulas and symbol key. Only
// a failed plan or one without steps drops the whole card. Each other section is left out by
// itself, together with the rule and caption above it, when it is empty or its source throws.
QWidget* HeroView::plan_card()
{
    plans::Plan plan;
    try {
        plan = plans::plan_for(m_working);
    } catch (const std::exception&) {
        return nullptr;
    }
    if (plan.steps.empty()) {
        return nullptr;
    }
    auto* card = new Card(PLAN_TINT, PLAN_BORDER, 8, PLAN_EDGE, {16, 20, 18, 20}, 10);
    const auto caption = [](const char* text) {
        return _label(QString::fromLatin1(text), 11, PLAN_HEAD, QFont::Bold, false, QString(), 1.0);
    };

    auto* head = row(12);
    head->addWidget(glyph_label(QStringLiteral("script"), PLAN_HEAD, 19), 0, Qt::AlignTop);
    auto* heading = column_box(3);
    heading->addWidget(_label(QStringLiteral("The plan"), 15, PLAN_HEAD, QFont::Bold));
    heading->addWidget(wrapped(QStringLiteral("Read this before you calculate anything."), 12, PLAN_HEAD));
    head->addLayout(heading, 1);
    card->add_layout(head);
    if (!plan.approach.trimmed().isEmpty()) {
        card->add(wrapped(plan.approach, 13, INK));
    }

    card->add(hrule(PLAN_BORDER));
    card->add(caption("THE STEPS, IN ORDER"));
    // A skipped step keeps its place in the list, in muted type and without its reason, so the
    // numbers run as they do in the step titles. The number shown is the step's own position, not
    // a count made here.
    for (const plans::PlanStep& step : plan.steps) {
        auto* line = row(11);
        QLabel* number = _label(QString::number(step.position), 12, PLAN_HEAD, QFont::Bold);
        // A fixed width makes the words of every step start at the same edge, whether the number
        // has one digit or two.
        number->setFixedWidth(17);
        line->addWidget(number, 0, Qt::AlignTop);
        auto* words = column_box(3);
        words->addWidget(step.skipped ? wrapped(step.title + QStringLiteral("   (not needed here)"), 13, MUTED_TEXT)
                                      : wrapped(step.title, 13, INK, QFont::DemiBold));
        if (!step.skipped && !step.reason.trimmed().isEmpty()) {
            words->addWidget(wrapped(step.reason, 12, INK));
        }
        line->addLayout(words, 1);
        card->add_layout(line);
    }

    std::vector<plans::Caution> cautions;
    // The steps are already on the card by now, so a failure here must not escape: it empties the
    // list and the card goes on without cautions.
    try {
        cautions = plans::cautions_for(m_working);
    } catch (const std::exception&) {
        cautions.clear();
    }
    if (!cautions.empty()) {
        card->add(hrule(PLAN_BORDER));
        card->add(caption("WATCH THIS ON THIS QUESTION"));
        for (const plans::Caution& caution : cautions) {
            card->add(wrapped(caution.heading, 13, PLAN_HEAD, QFont::DemiBold));
            card->add(wrapped(caution.words, 12, INK));
        }
    }

    // Gathers the symbols of all the formulas, each once and in the order first met. If one
    // formula uses A and B and the next B and C, the key is asked for A, B, C.
    QStringList symbols;
    if (!plan.formulas.empty()) {
        card->add(hrule(PLAN_BORDER));
        card->add(caption("THE FORMULAS YOU WILL NEED"));
        for (const plans::PlanFormula& formula : plan.formulas) {
            auto* line = row(11);
            QLabel* number = _label(QString::number(formula.position), 11, PLAN_HEAD, QFont::Bold);
            number->setFixedWidth(17);
            line->addWidget(number, 0, Qt::AlignTop);
            line->addWidget(set_formula(formula.text), 1);
            card->add_layout(line);
            // Caught for each formula in turn: one that cannot be read still has its line on the
            // card, and the symbols of the others are kept.
            try {
                for (const QString& symbol : typeset::symbols_in(formula.text)) {
                    if (!symbols.contains(symbol)) {
                        symbols.push_back(symbol);
                    }
                }
            } catch (const std::exception&) {
                // This formula adds no symbols.
            }
        }
    }

    std::vector<symbol_key::KeyEntry> key;
    try {
        // Called with an empty list too when the plan has no formulas; the section below appears
        // only if entries come back.
        key = symbol_key::key_for(symbols);
    } catch (const std::exception&) {
        key.clear();
    }
    if (!key.empty()) {
        card->add(hrule(PLAN_BORDER));
        card->add(caption("WHAT THE SYMBOLS MEAN"));
        for (const symbol_key::KeyEntry& entry : key) {
            auto* line = row(11);
            QLabel* symbol = _label(entry.symbol, 15, PLAN_HEAD, QFont::Bold, false, QStringLiteral("serif"));
            symbol->setFixedWidth(42);
            line->addWidget(symbol, 0, Qt::AlignTop);
            // The unit is put in brackets only when there is one, so a ratio without a unit does
            // not end in "()".
            const QString meaning = entry.unit.isEmpty() ? entry.meaning
                                                         : QStringLiteral("%1  (%2)").arg(entry.meaning, entry.unit);
            line->addWidget(wrapped(meaning, 12, INK), 1);
            card->add_layout(line);
        }
    }
    return tagged(card, "plan");
}

// Looks the errors up by the problem's id alone, so they do not depend on the step or on the
// figures. A failed lookup and an empty list both return null, and the column then has no such
// card.
QWidget* HeroView::errors_card()
{
    QStringList errors;
    try {
        errors = common_errors::for_problem(m_working.problem_id());
    } catch (const std::exception&) {
        errors.clear();
    }
    if (errors.isEmpty()) {
        return nullptr;
    }
    auto* card = new Card(GOLD_TINT, GOLD_BORDER, 8, GOLD, {14, 18, 14, 18}, 0);
    auto* line = row(14);
    line->addWidget(glyph_label(QStringLiteral("lamp"), GOLD_DARK, 20), 0, Qt::AlignTop);
    auto* words = column_box(7);
    words->addWidget(_label(QStringLiteral("Common errors"), 12, GOLD_TEXT, QFont::Bold, false, QString(), 0.4));
    for (const QString& error : errors) {
        auto* item = row(9);
        QLabel* dash = _label(QStringLiteral("-"), 14, GOLD_TEXT, QFont::Bold);
        // The dash has a fixed width, so a long error wraps under its own first word and not under
        // the dash.
        dash->setFixedWidth(9);
        item->addWidget(dash, 0, Qt::AlignTop);
        item->addWidget(wrapped(error, 13, INK), 1);
        words->addLayout(item);
    }
    line->addLayout(words, 1);
    card->add_layout(line);
    return tagged(card, "errors");
}

// Returns null in each case without a picture: no drawing for this working, a box that reports
// failure, or an exception while the box is made.
QWidget* HeroView::diagram(bool animate)
{
    const std::optional<Drawing> drawing = drawing_for(m_working);
    if (!drawing) {
        return nullptr;
    }
    try {
        auto* box = new DiagramBox(*drawing, animate);
        // The box has no parent or layout yet, so nothing else would free it and it can be deleted
        // at once.
        if (box->failed()) {
            delete box;
            return nullptr;
        }
        return tagged(box, "diagram");
    } catch (const std::exception&) {
        return nullptr;
    }
}

// Static and built from its two arguments alone, so the wording can be had without a view.
QString HeroView::print_strip_text(const QString& problem_id, int count)
{
    // Counts from 1 to 12 are written in words and larger ones in digits: 12 goes through
    // in_words, while 13 is shown as "13".
    const QString number = count == 0                ? QStringLiteral("no")
                           : count > 0 && count <= 12 ? QString::fromStdString(in_words(count))
                                                      : QString::number(count);
    // A single step needs its own sentence, since "all" and the plural would not fit it.
    const QString steps = count == 1 ? QStringLiteral("its one step with its formulae and substitutions")
                                     : QStringLiteral("all %1 steps with their formulae and substitutions").arg(number);
    const QString answer = problem_id == QLatin1String("P-TRIM-LCB") ? QStringLiteral("the final draughts")
                                                                      : QStringLiteral("the answer");
    return QStringLiteral("Produces the complete worked answer laid out as an examination script: the question, the "
                          "given data, %1, and %2. Not a screenshot of this step.")
        .arg(steps, answer);
}

// The buttons only pass their clicks on as the view's signals; no printing or exporting is done
// here. Whoever owns the view connects to printRequested and exportRequested.
QWidget* HeroView::print_strip()
{
    auto* strip = new QFrame();
    strip->setObjectName(QStringLiteral("PrintStrip"));
    strip->setStyleSheet(QStringLiteral("QFrame#PrintStrip { background: %1; border: 1px dashed %2; border-radius: "
                                        "8px; }")
                             .arg(WHITE, BORDER_STRONG));
    auto* line = new QHBoxLayout(strip);
    line->setContentsMargins(16, 10, 16, 10);
    line->setSpacing(18);
    const auto button = [](const QString& text, const QString& glyph) {
        auto* b = new QPushButton(text);
        b->setIcon(icon_for(glyph, TEAL, 16));
        b->setIconSize(QSize(16, 16));
        b->setCursor(Qt::PointingHandCursor);
        b->setStyleSheet(link_button_style(TEAL));
        return b;
    };
    // The blanks at the start of the text set it off from the icon.
    QPushButton* print = button(QStringLiteral("  Print the full working"), QStringLiteral("print"));
    QPushButton* pdf = button(QStringLiteral("  Export as PDF"), QStringLiteral("pdf"));
    connect(print, &QPushButton::clicked, this, &HeroView::printRequested);
    connect(pdf, &QPushButton::clicked, this, &HeroView::exportRequested);
    line->addWidget(print);
    line->addWidget(pdf);
    line->addWidget(vrule(26));
    // The text takes the remaining width and wraps, so the buttons keep their full size when the
    // column is narrow.
    line->addWidget(wrapped(print_strip_text(m_working.problem_id(), m_working.count()), 12, MID_TEXT), 1);
    return tagged(strip, "print");
}

// Needs no working: all its words come in as arguments, so it can be shown when there is no step
// to build cards from.
QWidget* HeroView::plain_card(const QString& title, const QString& body, const std::optional<QString>& detail)
{
    auto* card = new Card(WHITE, BORDER, 10, QString(), {20, 24, 20, 24}, 10);
    auto* head = row(10);
    head->addWidget(glyph_label(QStringLiteral("warn"), GOLD_DARK, 20));
    head->addWidget(wrapped(title, 22, NAVY, QFont::DemiBold, QStringLiteral("serif")), 1);
    card->add_layout(head);
    card->add(wrapped(body, 15, INK));
    // The detail is optional in two ways: not given, or given but empty. Either way no line is
    // added for it.
    if (detail && !detail->isEmpty()) {
        card->add(wrapped(*detail, 13, MID_TEXT));
    }
    return card;
}

}  // namespace app
