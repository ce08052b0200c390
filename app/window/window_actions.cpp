// The window's actions: choosing and uploading questions, the reference
// screens, the Animations screen, Help, and the examination script's dialog,
// printing, PDF export and copy.
#include "app/window/window.h"

#ifdef CORVALEN_HAVE_ANIMATIONS
#include "app/animations/animations_view.h"
#endif

#include "app/content/registry.h"
#include "app/books/table_picker.h"
#include "app/browsers/definitions_view.h"
#include "app/browsers/guide_view.h"
#include "app/questions/chooser.h"
#include "app/questions/upload.h"
#include "app/window/header.h"
#include "app/window/hero.h"
#include "app/kit/notifier.h"
#include "app/window/rails.h"
#include "app/script/script.h"
#include "app/kit/theme.h"
#include "app/kit/widgets.h"

#include "stability/registry.h"

#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <algorithm>

namespace app {

namespace {

QString error_text(const std::exception& error) { return QString::fromUtf8(error.what()); }

// Asks the engine's registry whether it can solve this type. A registry that throws counts as
// "no", so work_uploaded() takes its not-built path and no exception leaves the slot.
bool is_implemented(const QString& problem_id)
{
    try {
        return stability::IMPLEMENTED().count(problem_id.toStdString()) > 0;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

// Moves the rail to another problem type and, where a worked example can be solved for it, puts
// that example on show. Choosing the type already worked keeps the working, the step and any
// uploaded question: after an upload worked as "P-TRIM-LCB", clicking "P-TRIM-LCB" in the rail
// does not throw the upload away.
void GuidedStepsWindow::choose_problem(const QString& problem_id)
{
    // The solver page has to come back to the front first, or the panels rebuilt below would stay
    // hidden behind the Animations screen.
    if (showing_animations()) {
        stack->setCurrentWidget(solver_page);
        problem_rail->set_animations_active(false);
    }
    // This is set even when nothing gets solved below, so active_problem can differ from
    // working.problem_id(). Read the first for the choice on the rail and the second for the
    // question actually worked.
    active_problem = problem_id;
    problem_rail->set_active(problem_id);
    if (problem_id != working.problem_id()) {
        // With no solved example the old working stays in place. With one, the label and the
        // uploaded question go together with the old working, because they describe it and not the
        // new one.
        if (std::optional<Working> solved = solve_default(problem_id)) {
            working = std::move(*solved);
            current = 1;
            chosen_label.reset();
            uploaded_question.reset();
            uploaded_source.clear();
        }
    }
    refresh();
}

void GuidedStepsWindow::choose_from_catalogue()
{
    // The choice is read from the dialog after it closes. Accepted alone is not enough, since both
    // optionals are dereferenced below.
    ProblemChooser dialog(active_problem, this);
    if (dialog.exec() != QDialog::Accepted || !dialog.chosen_problem || !dialog.chosen_given) {
        return;
    }
    work_chosen(*dialog.chosen_problem, *dialog.chosen_given, dialog.chosen_label);
}

// Solves a catalogue question and makes it the window's working. The engine's result goes into a
// local first and the members are assigned only after solve() returns, so a failure leaves the
// previous working, step and rail selection untouched behind the warning.
void GuidedStepsWindow::work_chosen(const QString& problem_id, const stability::Json& given,
                                    const std::optional<QString>& label)
{
    stability::Json result;
    try {
        result = stability::solve(problem_id.toStdString(), given);
    } catch (const std::exception& error) {
        notifier::warning(this, QStringLiteral("Work this problem"),
                          QStringLiteral("That question could not be worked as %1.\n\n%2\n\nThe catalogue lists it, "
                                         "so this is a fault worth reporting rather than something you have done "
                                         "wrong.")
                              .arg(problem_id, error_text(error)));
        return;
    }
    // The result is moved into the working, so the local must not be read after this line.
    working = Working(problem_id, given, std::move(result));
    active_problem = problem_id;
    problem_rail->set_active(problem_id);
    current = 1;
    chosen_label = label;
    // A catalogue question replaces an uploaded one, so the upload's words and source must not
    // stay beside the new working.
    uploaded_question.reset();
    uploaded_source.clear();
    refresh();
}

// Turns what the upload dialog collected into the arguments of work_uploaded(), which does the
// solving and all changes to the window's state.
void GuidedStepsWindow::upload_question()
{
    UploadView dialog(this);
    // The dialog accepts only a question whose type is settled.
    if (dialog.exec() != QDialog::Accepted || !dialog.given || !dialog.problem_guess) {
        return;
    }
    QStringList paragraphs;
    // A chosen part stands in for the whole question, so its text alone is shown. With neither a
    // part nor a question the list still holds one entry, an empty string.
    if (dialog.chosen_part) {
        paragraphs = {dialog.chosen_part->text};
    } else {
        paragraphs = {dialog.question ? dialog.question->text : QString()};
    }
    // Only the file name is kept, without its folders. A numbered part adds its label: "paper.pdf"
    // with a part labelled "Part b" gives "paper.pdf - Part b".
    QString source = dialog.source_path ? QFileInfo(*dialog.source_path).fileName() : QString();
    if (dialog.chosen_part && !dialog.chosen_part->number.isEmpty()) {
        source += QStringLiteral(" - ") + dialog.chosen_part->label;
    }
    work_uploaded(*dialog.given, *dialog.problem_guess, paragraphs, source);
}

// Works an uploaded question, with three early exits before the working is replaced: the type is
// not implemented, solve() throws, or the result has no worked step. The first still moves the
// rail to the guessed type; the other two leave the window as it was.
void GuidedStepsWindow::work_uploaded(const stability::Json& given, const QString& problem_id,
                                      const QStringList& paragraphs, const QString& source)
{
    if (!is_implemented(problem_id)) {
        active_problem = problem_id;
        problem_rail->set_active(problem_id);
        // The order matters: refresh() rebuilds the panels, so the question bar is given the
        // uploaded words afterwards, or the rebuild would replace them.
        refresh();
        // The not-built screen still shows the candidate's own words.
        question_bar->set_question(QStringLiteral("Your uploaded question"), source, paragraphs, {}, QString());
        return;
    }
    stability::Json result;
    try {
        result = stability::solve(problem_id.toStdString(), given);
    } catch (const std::exception& error) {
        notifier::warning(this, QStringLiteral("Work this problem"),
                          QStringLiteral("The figures read off that file could not be worked as %1.\n\n%2\n\nOpen "
                                         "the upload again, check the review form, and fill in anything the "
                                         "question gives that is missing there.")
                              .arg(problem_id, error_text(error)));
        return;
    }
    // A solve that skipped every step but the reading of the figures has
    // worked nothing: it is no working to show as done.
    Working worked(problem_id, given, std::move(result));
    const std::vector<StageRec>& stages = worked.stages();
    // One stage that is neither "read" nor skipped is enough to pass. Stages "read", skipped,
    // skipped are refused, while "read", skipped, worked is accepted. An empty stage list is
    // refused too, because all_of is true for an empty range.
    if (std::all_of(stages.begin(), stages.end(),
                    [](const StageRec& stage) { return stage.key == QLatin1String("read") || stage.skipped; })) {
        notifier::warning(this, QStringLiteral("Work this problem"),
                          QStringLiteral("Nothing in the review form is a figure this type can work from: every step "
                                         "would be \"Not needed here\"."));
        return;
    }
    // The stages reference above points into the object moved from here, so it must not be used
    // from this line on.
    working = std::move(worked);
    uploaded_question = paragraphs;
    uploaded_source = source;
    active_problem = problem_id;
    problem_rail->set_active(problem_id);
    current = 1;
    chosen_label = QStringLiteral("your uploaded question");
    refresh();
}

// Opens the picker on the current book and table. Both members are written together, and only when
// a table was chosen, so a cancelled picker cannot leave a new book beside the old table. The
// working is not solved again; the panels are just rebuilt.
void GuidedStepsWindow::show_tables()
{
    TablePicker dialog(book_key, table_name, this);
    if (dialog.exec() != QDialog::Accepted || !dialog.chosen_table) {
        return;
    }
    book_key = dialog.chosen_book;
    table_name = *dialog.chosen_table;
    refresh();
}

// A modal reference screen that changes none of the window's state, so no refresh follows it.
void GuidedStepsWindow::show_definitions()
{
    DefinitionsView dialog(std::nullopt, this);
    dialog.exec();
}

void GuidedStepsWindow::show_guide()
{
    GuideView dialog(this);
    dialog.exec();
}

void GuidedStepsWindow::show_theory()
{
    notifier::information(this, QStringLiteral("Theory"),
                          QStringLiteral("Theory answering is not in this build. The Quillet Edition answers "
                                         "questions that are asked in words."));
}

// Creates the Animations screen on the first call and reuses it afterwards. When the build leaves
// it out, or animations_available() says no, the pointer stays null and the user gets a message
// while the current page stays up.
void GuidedStepsWindow::show_animations()
{
#ifdef CORVALEN_HAVE_ANIMATIONS
    if (!animations && animations_available()) {
        auto* view = new AnimationsView();
        connect(view, &AnimationsView::backRequested, this, &GuidedStepsWindow::show_solver);
        // Adding the view to the stack gives the stack ownership, so it needs no delete here.
        stack->addWidget(view);
        animations = view;
    }
#endif
    if (!animations) {
        // The Animations screen is not part of this build.
        notifier::information(this, QStringLiteral("Animations"),
                              QStringLiteral("The animation viewer is not in this build."));
        return;
    }
    stack->setCurrentWidget(animations);
    problem_rail->set_animations_active(true);
    setWindowTitle(QStringLiteral("Animations"));
#ifdef CORVALEN_HAVE_ANIMATIONS
    // A view without a chapter, as on a first visit, opens at animation 1. A later visit keeps the
    // chapter it was left on.
    if (AnimationsView* view = animations_view(); view && !view->current_chapter) {
        view->show_animation(1);
    }
#endif
}

AnimationsView* GuidedStepsWindow::animations_view() const
{
#ifdef CORVALEN_HAVE_ANIMATIONS
    // qobject_cast returns null for a null pointer, so this also holds before the screen is first
    // made.
    return qobject_cast<AnimationsView*>(animations);
#else
    return nullptr;
#endif
}

// Also the target of the Animations screen's backRequested signal. The working and the step are
// not touched, so the user returns to the same place.
void GuidedStepsWindow::show_solver()
{
    stack->setCurrentWidget(solver_page);
    problem_rail->set_animations_active(false);
    refresh();
}

QString GuidedStepsWindow::help_text() const
{
    // Paragraphs are joined by a blank line, but the three credit lines by a single line break, so
    // they read as one block. The privacy statement depends on theory_available().
    const QStringList paragraphs = {
        QStringLiteral("Move through the working with Back and Next at the foot of the screen, or click any stage "
                       "in the rail on the left. The marks down the far left choose the problem type."),
        QStringLiteral("Every working is produced by the Corvalen's own engine and audited against its own "
                       "algorithm."),
        QStringLiteral("Print and Export PDF both produce the complete worked answer laid out as an examination "
                       "script, not a picture of the step on screen."),
        QStringLiteral("Definitions opens the terms a candidate is asked to define, with their diagrams. Upload "
                       "question reads a question out of a digital PDF or Word document (not a scan) and shows "
                       "every figure it read before anything is calculated."),
        QStringLiteral("PRIVACY\n") + statement(theory_available()),
        QStringList{QString::fromLatin1(CREDIT_NAME), QString::fromLatin1(CREDIT_SITE),
                    QString::fromLatin1(CREDIT_DISCLAIMER)}
            .join(QLatin1Char('\n')),
    };
    return paragraphs.join(QStringLiteral("\n\n"));
}

void GuidedStepsWindow::show_help()
{
    notifier::information(this, QStringLiteral("Help - %1").arg(edition_name(theory_available())), help_text());
}

// Shows the script of the whole working in a modal dialog. The HTML is built once, when the dialog
// opens, and the widgets are children of the dialog, which destroys them when it leaves scope.
void GuidedStepsWindow::show_script()
{
    QDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("The whole answer, as an examination script"));
    open_at(&dialog, {860, 900});
    auto* box = new QVBoxLayout(&dialog);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    auto* browser = new QTextBrowser(&dialog);
    browser->setObjectName(QStringLiteral("ScriptBrowser"));
    browser->setFrameShape(QFrame::NoFrame);
    browser->setStyleSheet(QStringLiteral("QTextBrowser#ScriptBrowser { border: none; background: %1; padding: "
                                          "24px 32px 24px 32px; }")
                               .arg(WHITE));
    browser->setHtml(build_html(working));
    box->addWidget(browser, 1);

    auto* bar = new QFrame(&dialog);
    bar->setObjectName(QStringLiteral("ScriptBar"));
    bar->setStyleSheet(
        QStringLiteral("QFrame#ScriptBar { background: %1; border-top: 1px solid %2; }").arg(WHITE, BORDER));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(20, 12, 20, 12);
    row->setSpacing(12);
    row->addStretch(1);
    const auto quiet = [bar](const QString& text, const QString& glyph) {
        auto* button = new QPushButton(text, bar);
        button->setIcon(icon_for(glyph, MID, 16));
        button->setIconSize(QSize(16, 16));
        button->setStyleSheet(quiet_button_style());
        button->setCursor(Qt::PointingHandCursor);
        return button;
    };
    QPushButton* print = quiet(QStringLiteral("  Print"), QStringLiteral("print"));
    QPushButton* pdf = quiet(QStringLiteral("  Export PDF"), QStringLiteral("pdf"));
    auto* close = new QPushButton(QStringLiteral("Close"), bar);
    close->setStyleSheet(nav_button_style(true));
    close->setCursor(Qt::PointingHandCursor);
    // Print and Export PDF go to the window's own slots, which render from the working and not
    // from the browser's text, and the dialog stays open after them. Only Close accepts it.
    connect(print, &QPushButton::clicked, this, &GuidedStepsWindow::print_script);
    connect(pdf, &QPushButton::clicked, this, &GuidedStepsWindow::export_pdf);
    connect(close, &QPushButton::clicked, &dialog, &QDialog::accept);
    row->addWidget(print);
    row->addWidget(pdf);
    row->addWidget(close);
    box->addWidget(bar);
    dialog.exec();
}

void GuidedStepsWindow::print_script()
{
    try {
        // The app:: prefix is needed: inside the class the bare name finds this slot, which takes
        // no arguments. The catch matters too, as Qt does not support exceptions thrown out of
        // slots.
        app::print_script(working, this);
    } catch (const std::exception& error) {
        notifier::warning(this, QStringLiteral("Print"),
                          QStringLiteral("The printer could not be reached.\n\n%1").arg(error_text(error)));
    }
}

void GuidedStepsWindow::export_pdf()
{
    // For "P-TRIM-LCB" the dialog proposes "P-TRIM-LCB-worked-answer.pdf" in the home folder.
    const QString proposed =
        QDir::home().filePath(QStringLiteral("%1-worked-answer.pdf").arg(working.problem_id()));
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Export the full working as PDF"), proposed,
                                                      QStringLiteral("PDF documents (*.pdf)"));
    // An empty path means the user cancelled, so nothing is written and no box appears.
    if (path.isEmpty()) {
        return;
    }
    QString written;
    try {
        written = app::export_pdf(working, path);
    } catch (const std::exception& error) {
        notifier::warning(this, QStringLiteral("Export PDF"),
                          QStringLiteral("The PDF could not be written.\n\n%1").arg(error_text(error)));
        return;
    }
    // The message names the path returned by the writer, not the one typed into the dialog.
    notifier::information(this, QStringLiteral("Export PDF"),
                          QStringLiteral("The complete examination script has been written to\n\n%1").arg(written));
}

void GuidedStepsWindow::copy_working()
{
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        clipboard->setText(build_text(working));
    }
}

}  // namespace app
