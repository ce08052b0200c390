/*
 * Runs the main window, where one Working, a current stage number and an active problem id decide
 * what the panels show. Signals from the rail, header, navigation bar and shortcuts lead to the
 * window's slots; stepping goes through go_to, which stores the number and calls refresh. refresh
 * hands the Working and the stage to the step rail, hero, tally and navigation bar, then has the
 * scrolling panels bring the current stage into view. When the active problem is not the one the
 * Working solves, refresh shows the not-built screen instead.
 */
#include "app/window/window.h"

#include "app/questions/catalogue.h"
#include "app/content/registry.h"
#include "app/window/header.h"
#include "app/window/hero.h"
#include "app/window/rails.h"
#include "app/kit/theme.h"
#include "app/kit/widgets.h"
#include "app/working/book_words.h"

#include "stability/registry.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <stdexcept>

namespace app {

// Built on the first call and alive until the program ends, so callers may hold the reference.
const Working& empty_working()
{
    static const Working empty;
    return empty;
}

// Compiled once, on first use. The word boundaries make it match "YouTube" in any case but not
// "youtubers".
const QRegularExpression& TEACHING_SOURCES()
{
    static const QRegularExpression pattern(QStringLiteral("\\b(youtube|udemy|coursera)\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

namespace {

// Takes the optional by value so that the Working can be moved out of it; the worked example is
// solved only when none was given.
Working first_working(std::optional<Working> working)
{
    if (working) {
        return std::move(*working);
    }
    return solve_example();
}

// Constructing the layout with its owner installs it there, so the owner widget must not have a
// layout already.
QVBoxLayout* bare_column(QWidget* owner)
{
    auto* box = new QVBoxLayout(owner);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    return box;
}

// Has no parent yet: the caller must pass it to addLayout, which takes ownership.
QHBoxLayout* bare_row()
{
    auto* box = new QHBoxLayout();
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    return box;
}

}  // namespace

// The order matters: the Working is set before the body runs, the active problem is read from it
// before build_layout gives it to the rail, wire needs the panels to exist, and refresh fills them
// last.
GuidedStepsWindow::GuidedStepsWindow(std::optional<Working> given_working, QWidget* parent)
    : QMainWindow(parent), working(first_working(std::move(given_working)))
{
    active_problem = working.problem_id();
    build_layout();
    wire();

    int width = 1560;
    int height = 1040;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        if (available.isValid()) {
            // Leaves 60 px of the screen free, within fixed limits: an available area of 1366 by
            // 768 gives 1306 by 708, and 1920 by 1080 gives 1560 by 1020. The lower limits equal
            // the minimum size set below.
            width = std::max(1200, std::min(1560, available.width() - 60));
            height = std::max(700, std::min(1040, available.height() - 60));
        }
    }
    setMinimumSize(1200, 700);
    resize(width, height);
    setWindowTitle(QString::fromLatin1(APP_SUBTITLE));
    refresh();
}

void GuidedStepsWindow::build_layout()
{
    auto* root = new QWidget(this);
    root->setObjectName(QStringLiteral("Root"));
    root->setStyleSheet(QStringLiteral("QWidget#Root { background: %1; }").arg(BG_SOFT));
    QVBoxLayout* outer = bare_column(root);

    // Widgets are created without a parent here; adding them to layouts that end up under root
    // gives them one, and with it an owner.
    QHBoxLayout* upper = bare_row();
    problem_rail = new ProblemRail(active_problem);
    upper->addWidget(problem_rail);
    auto* right = new QVBoxLayout();
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);
    header = new HeaderBar();
    right->addWidget(header);
    stack = new QStackedWidget();
    right->addWidget(stack, 1);
    upper->addLayout(right, 1);
    outer->addLayout(upper, 1);

    // Only the solver page goes into the stack. The problem rail, header and quote strip stand
    // outside it and stay in place when another page is shown.
    solver_page = new QWidget();
    solver_page->setObjectName(QStringLiteral("SolverPage"));
    QVBoxLayout* page = bare_column(solver_page);
    question_bar = new QuestionBar();
    page->addWidget(question_bar);
    QHBoxLayout* body = bare_row();
    step_rail = new StepRail();
    hero = new HeroView();
    tally = new TallyPanel();
    body->addWidget(step_rail);
    body->addWidget(hero, 1);
    body->addWidget(tally);
    page->addLayout(body, 1);
    nav = new NavBar();
    page->addWidget(nav);
    stack->addWidget(solver_page);

    quote = new QuoteStrip();
    outer->addWidget(quote);
    outer->addWidget(new CreditStrip());
    setCentralWidget(root);
}

// Must run once, after build_layout: connect needs the panels as senders, and a second run would
// make each signal call its slot twice.
void GuidedStepsWindow::wire()
{
    connect(problem_rail, &ProblemRail::problemSelected, this, &GuidedStepsWindow::choose_problem);
    connect(problem_rail, &ProblemRail::moreRequested, this, &GuidedStepsWindow::choose_from_catalogue);
    connect(problem_rail, &ProblemRail::animationsRequested, this, &GuidedStepsWindow::show_animations);
    connect(header, &HeaderBar::scriptRequested, this, &GuidedStepsWindow::show_script);
    connect(header, &HeaderBar::printRequested, this, &GuidedStepsWindow::print_script);
    connect(header, &HeaderBar::exportRequested, this, &GuidedStepsWindow::export_pdf);
    connect(header, &HeaderBar::helpRequested, this, &GuidedStepsWindow::show_help);
    connect(header, &HeaderBar::guideRequested, this, &GuidedStepsWindow::show_guide);
    connect(header, &HeaderBar::theoryRequested, this, &GuidedStepsWindow::show_theory);
    connect(header, &HeaderBar::tablesRequested, this, &GuidedStepsWindow::show_tables);
    connect(header, &HeaderBar::definitionsRequested, this, &GuidedStepsWindow::show_definitions);
    connect(header, &HeaderBar::uploadRequested, this, &GuidedStepsWindow::upload_question);
    connect(question_bar, &QuestionBar::chooseRequested, this, &GuidedStepsWindow::choose_from_catalogue);
    connect(question_bar, &QuestionBar::uploadRequested, this, &GuidedStepsWindow::upload_question);
    connect(step_rail, &StepRail::stepSelected, this, &GuidedStepsWindow::go_to);
    connect(hero, &HeroView::printRequested, this, &GuidedStepsWindow::print_script);
    connect(hero, &HeroView::exportRequested, this, &GuidedStepsWindow::export_pdf);
    connect(tally, &TallyPanel::copyRequested, this, &GuidedStepsWindow::copy_working);
    connect(nav, &NavBar::backRequested, this, &GuidedStepsWindow::go_back);
    connect(nav, &NavBar::nextRequested, this, &GuidedStepsWindow::go_next);

    connect(new QShortcut(QKeySequence::Open, this), &QShortcut::activated, this,
            &GuidedStepsWindow::choose_from_catalogue);
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this,
            &GuidedStepsWindow::show_guide);
    connect(new QShortcut(QKeySequence::Print, this), &QShortcut::activated, this, &GuidedStepsWindow::print_script);
    // The arrow keys belong to the Animations screen's chapter tree while it
    // shows; there they must not step the hidden solver.
    connect(new QShortcut(QKeySequence(Qt::Key_Right), this), &QShortcut::activated, this, [this] {
        if (!showing_animations()) {
            go_next();
        }
    });
    connect(new QShortcut(QKeySequence(Qt::Key_Left), this), &QShortcut::activated, this, [this] {
        if (!showing_animations()) {
            go_back();
        }
    });
}

std::pair<QString, QString> GuidedStepsWindow::book_chip() const
{
    if (table_name) {
        return {book_display_name(book_key), table_display_name(*table_name)};
    }
    return {QStringLiteral("MCA-QS Book A"), working.ship_and_water()};
}

// The null test makes a screen that has not been created count as not showing.
bool GuidedStepsWindow::showing_animations() const
{
    return animations != nullptr && stack->currentWidget() == animations;
}

void GuidedStepsWindow::refresh()
{
    const auto [book, detail] = book_chip();
    // The active problem can differ from the solved one, in which case the Working has nothing to
    // say about it and must not reach the panels.
    if (active_problem != working.problem_id()) {
        header->set_chips(active_problem, title_for(active_problem), book,
                          QStringLiteral("no method built for this problem yet"));
        question_bar->set_question(QStringLiteral("The question"), QString(), {}, {}, QString());
        show_unbuilt(active_problem);
        return;
    }
    const ProblemText& problem = working.content().PROBLEM;
    header->set_chips(problem.id, problem.title, book, detail);
    // Comes before the panels are rebuilt because it stores the question's words and asked figures
    // in the Working, and the tally reads the asked figures from there.
    refresh_question();
    // The seed depends on the problem and the chosen question but not on the stage, so stepping
    // hands over the same seed.
    quote->set_seed(QStringLiteral("%1|%2").arg(working.problem_id(), chosen_label.value_or(QString())));
    setWindowTitle(chosen_label ? QStringLiteral("%1  -  %2").arg(working.problem_id(), *chosen_label)
                                : working.problem_id());
    step_rail->rebuild(working, current);
    hero->show_stage(working, current);
    tally->rebuild(working, current);
    nav->rebuild(working, current);
    // Starts the new stage from the top, so that the scroll position of the stage just left does
    // not carry over; reveal_result may then move it.
    hero->verticalScrollBar()->setValue(0);
    keep_current_in_view();
}

// Must follow the rebuilds, since it scrolls to the rows and entries they have just made.
void GuidedStepsWindow::keep_current_in_view()
{
    if (!isVisible()) {
        return;  // nothing is placed yet; the first showing brings the step into view
    }
    // The rebuilt panels settle their layouts first, so that the cards and
    // rows stand where they will be drawn.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    hero->reveal_result();
    step_rail->reveal_current();
    tally->reveal_current();
}

void GuidedStepsWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The question is folded away on a low window at the first showing only, so a reader who opens
    // it again keeps it open through later hiding and showing. toggle flips the state, hence the
    // check that the bar is expanded.
    if (!m_shown_once) {
        m_shown_once = true;
        if (height() < 900 && question_bar->expanded()) {
            question_bar->toggle();
        }
    }
    // Runs at each showing, because a refresh made while the window was hidden skipped the
    // scrolling.
    keep_current_in_view();
}

// Picks the question in order of precedence: an uploaded one, then the chosen catalogue entry,
// then the problem's worked example. Each path sets both the words and the asked figures on the
// Working, so none are left from the question before.
void GuidedStepsWindow::refresh_question()
{
    const QString asked = QStringLiteral("Required: %1").arg(title_for(working.problem_id()));
    if (uploaded_question) {
        question_bar->set_question(QStringLiteral("Your uploaded question"), uploaded_source, *uploaded_question, {},
                                   asked);
        working.set_question_words(*uploaded_question);
        // An uploaded question asks what its type's worked example asks.
        const auto source = example_source(working.problem_id());
        const stability::Json* example = source ? catalogue::by_id(source->first) : nullptr;
        // Without an example in the catalogue the list of asked figures is emptied rather than
        // left as it was.
        working.set_asked(example ? catalogue::asked(*example) : std::vector<AskedFigure>());
        return;
    }
    QString label;
    const stability::Json* entry = nullptr;
    // "the worked example" is a label that stands for no catalogue id, so it is not looked up and
    // falls through to the example below.
    if (chosen_label && *chosen_label != QLatin1String("the worked example")) {
        entry = catalogue::by_id(*chosen_label);
        if (entry) {
            label = QStringLiteral("Question %1").arg(*chosen_label);
        }
    }
    // A chosen label that the catalogue does not hold also arrives here and is shown as the worked
    // example.
    if (!entry) {
        if (const auto source = example_source(working.problem_id())) {
            entry = catalogue::by_id(source->first);
        }
        label = QStringLiteral("The worked example");
    }
    // Reached when the problem has no example source or the catalogue lacks its entry; the bar
    // then shows just the label and the required line.
    if (!entry) {
        question_bar->set_question(label, QString(), {}, {}, asked);
        working.set_question_words({});
        working.set_asked_keys({});
        return;
    }
    question_bar->set_question(label, catalogue::ship_of(entry), catalogue::question_text(*entry),
                               catalogue::figures(*entry), asked);
    // The script sets the same words out under its question.
    working.set_question_words(catalogue::question_text(*entry));
    working.set_asked(catalogue::asked(*entry));
}

// The one gate for stage changes: a number outside 1 to count() is ignored, as is any step while
// an unbuilt problem is shown. A stage that is already current still refreshes.
void GuidedStepsWindow::go_to(int number)
{
    if (active_problem != working.problem_id() || number < 1 || number > working.count()) {
        return;
    }
    current = number;
    refresh();
}

// Neither step checks its own bounds. On stage 1, go_back asks go_to for 0, and on the last of 9
// stages go_next asks for 10; both are ignored.
void GuidedStepsWindow::go_next() { go_to(current + 1); }

void GuidedStepsWindow::go_back() { go_to(current - 1); }

void GuidedStepsWindow::show_unbuilt(const QString& problem_id)
{
    int solved = 0;
    // The number serves the message alone, so an engine that throws here costs the count, not the
    // screen.
    try {
        solved = static_cast<int>(stability::IMPLEMENTED().size());
    } catch (const std::exception&) {
        solved = 0;
    }
    hero->show_message(QStringLiteral("%1 is not built yet").arg(problem_id),
                       QStringLiteral("%1. The method for this problem type has not been written into the engine, "
                                      "so there is nothing to guide you through yet.")
                           .arg(title_for(problem_id)),
                       QStringLiteral("The solver refuses to show a screen it cannot stand behind. Open All at the "
                                      "foot of the rail for the %1 problem types it does solve.")
                           .arg(solved));
    // The empty Working with stage 0 clears both panels, while the window's own Working and
    // current stage stay untouched.
    step_rail->rebuild(empty_working(), 0);
    tally->rebuild(empty_working(), 0);
    nav->set_disabled(QStringLiteral("Not built yet"));
}

std::optional<GuidedWindow> make_guided_window()
{
    auto window = std::make_unique<GuidedStepsWindow>();
    // Taken before the move empties the unique_ptr. The callback holds this pointer without owning
    // it, so it may be called only while the window is alive.
    GuidedStepsWindow* raw = window.get();
    return GuidedWindow{std::move(window), [raw](int step) { raw->go_to(step); }};
}

}  // namespace app
