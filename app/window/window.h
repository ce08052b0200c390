#pragma once
// The guided-steps window: the program's main window. It holds one solved
// problem (the interface's Working) and the step on show, and rebuilds every
// panel from those two whenever either changes; no panel keeps state of its
// own. It is also the one road from the interface into the engine: only
// work_chosen and work_uploaded call solve, and solve_default is called for
// worked examples. Dialogs only collect a choice; the window reads their
// attributes after they close with Accepted, solves, and shows the answer or
// a warning (through the notifier, so tests record the boxes).

#include "app/working/working.h"

#include "stability/json.h"

#include <QMainWindow>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QShowEvent;
class QStackedWidget;

namespace app {

class AnimationsView;
class CreditStrip;
class HeaderBar;
class HeroView;
class NavBar;
class ProblemRail;
class QuestionBar;
class QuoteStrip;
class StepRail;
class TallyPanel;

/// The empty working the rails rebuild from on the not-built screen.
const Working& empty_working();

/// Three words naming outside teaching sources, matched without regard to
/// case; the data files must not carry them.
const QRegularExpression& TEACHING_SOURCES();

class GuidedStepsWindow : public QMainWindow {
    Q_OBJECT
public:
    /// Without a working, the worked example of "P-TRIM-LCB"; throws
    /// std::runtime_error when that cannot be solved either.
    explicit GuidedStepsWindow(std::optional<Working> working = std::nullopt, QWidget* parent = nullptr);

    // State.
    Working working;
    int current = 1;
    QString active_problem;
    QString book_key = QStringLiteral("A");
    std::optional<QString> table_name;
    std::optional<QString> chosen_label;
    std::optional<QStringList> uploaded_question;
    QString uploaded_source;
    /// The Animations screen, made on first use; null in a build without it.
    QWidget* animations = nullptr;
    /// The same screen as its own type; null before its first use and in a
    /// build without it.
    AnimationsView* animations_view() const;

    // Panels.
    ProblemRail* problem_rail;
    HeaderBar* header;
    QStackedWidget* stack;
    QWidget* solver_page;
    QuestionBar* question_bar;
    StepRail* step_rail;
    HeroView* hero;
    TallyPanel* tally;
    NavBar* nav;
    QuoteStrip* quote;

    /// The header's book chip: (book words, detail words).
    std::pair<QString, QString> book_chip() const;
    bool showing_animations() const;

public slots:
    void refresh();
    void go_to(int number);
    void go_next();
    void go_back();
    void choose_problem(const QString& problem_id);
    void choose_from_catalogue();
    void work_chosen(const QString& problem_id, const stability::Json& given,
                     const std::optional<QString>& label = std::nullopt);
    void upload_question();
    /// Solves an uploaded question; `paragraphs` and `source` become the
    /// uploaded question on success.
    void work_uploaded(const stability::Json& given, const QString& problem_id,
                       const QStringList& paragraphs = {}, const QString& source = QString());
    void show_unbuilt(const QString& problem_id);
    void show_tables();
    void show_definitions();
    void show_guide();
    void show_theory();
    void show_help();
    void show_animations();
    void show_solver();
    void show_script();
    void print_script();
    void export_pdf();
    void copy_working();

protected:
    /// The first showing on a screen less than 900 px high collapses the
    /// question bar, leaving the room to the step; the candidate's own toggle
    /// is kept from then on.
    void showEvent(QShowEvent* event) override;

private:
    void build_layout();
    void wire();
    void refresh_question();
    /// After a rebuild: the step's result card, its row of the step rail and
    /// its block of the tally are scrolled into their views.
    void keep_current_in_view();
    /// The text of the Help box.
    QString help_text() const;

    bool m_shown_once = false;
};

/// The main window as start-up drives it: the widget and its go_to(step).
struct GuidedWindow {
    std::unique_ptr<QWidget> widget;
    std::function<void(int)> go_to;
};

/// A new guided-steps window on the worked example, or nothing while the
/// window is not built.
std::optional<GuidedWindow> make_guided_window();

}  // namespace app
