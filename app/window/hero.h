#pragma once
// The hero column: the step on show as one scrolling stack of cards. The
// masthead with the step's title; the formula with its inputs; the figures
// the stage uses; the substitution written out beside its result; how each
// table was read; the stage's notes; why the step matters; the drawing of the
// solved condition; a strip that prints or exports the whole answer. On step 1
// the plan of attack stands above everything and the common errors follow the
// drawing. Every text is a fixed caption or a string the Working hands over;
// an optional piece (drawing, sketch, plan, typeset formula, symbol key,
// common errors) that is missing or fails leaves its card out.
//
// Each step's cards are made once per working and kept on a page of their
// own: moving between steps shows another page instead of making, styling
// and shaping every card again. A different working drops every page.

#include "app/working/working.h"

#include <QScrollArea>
#include <QString>

#include <array>
#include <map>
#include <optional>

class QLabel;
class QResizeEvent;
class QVBoxLayout;

namespace app {

class DiagramBox;

class HeroView : public QScrollArea {
    Q_OBJECT
public:
    explicit HeroView(QWidget* parent = nullptr);

    /// Rebuilds the column for step `number` (a 1-based position).
    void show_stage(const Working& working, int number);
    /// Replaces the column with one plain card and a stretch.
    void show_message(const QString& title, const QString& body, const std::optional<QString>& detail = std::nullopt);

    /// The working last shown.
    const Working& working() const { return m_working; }
    /// The page on show and its column of cards.
    QWidget* body() const { return m_body; }
    QVBoxLayout* column() const { return m_column; }
    QLabel* more_below() const { return m_more; }
    /// The strip over the view that names the step while its title is
    /// scrolled out of sight (hidden otherwise).
    QLabel* pinned_title() const { return m_pinned; }
    /// The column's diagram box, or null.
    DiagramBox* diagram_box() const;
    /// The step's "Result of this step" card, or null when it has none.
    QWidget* current_result_card() const;
    /// Scrolls the least it takes to bring the result card into view; a
    /// card in view already, or no card, leaves the view where it is.
    void reveal_result();

    /// What the print strip says beneath its buttons for a working of
    /// `count` steps of `problem_id`.
    static QString print_strip_text(const QString& problem_id, int count);

    /// How the cards are arranged for the column's width: side by side; with
    /// the result card under the written-out lines and the sketch under the
    /// formula; and, narrower still, each written-out line's subject above
    /// its working. The widest arrangement that fits is used.
    enum class Flow { Wide, Stacked, Narrow };
    Flow flow() const { return m_flow; }

signals:
    void printRequested();
    void exportRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    /// The strips above and below the view: the step's title while its
    /// masthead is scrolled away, "more below" while there is more below.
    void place_strips();
    void reflow(bool measure);
    void arrange(Flow flow);
    void clear_column();
    /// Hides the page on show; a page that is not a step's is dropped.
    void leave_page();
    /// Makes a new empty page and shows it.
    void open_page();
    /// Drops every step's page.
    void drop_pages();
    void fill_stage(int number);

    QWidget* masthead(int number);
    QWidget* skipped_card(int number);
    QWidget* formula_card(int number, const StageText& teaching);
    QWidget* input_tile(const InputCard& card);
    QWidget* inputs_card(int number);
    QWidget* moments_card(const MomentsTable& table);
    QWidget* written_card(int number);
    QWidget* result_card(int number);
    QWidget* lookup_card(int number);
    QWidget* note_strip(const QString& note);
    QWidget* why_card(const QString& why);
    QWidget* plan_card();
    QWidget* set_formula(const QString& text);
    QWidget* errors_card();
    QWidget* diagram(bool animate);
    QWidget* print_strip();
    QWidget* plain_card(const QString& title, const QString& body, const std::optional<QString>& detail);

    Working m_working;
    QWidget* m_pages;
    QVBoxLayout* m_stack;
    QWidget* m_body = nullptr;
    QVBoxLayout* m_column = nullptr;
    /// The step shown on m_body, or 0 for a page that is no step's.
    int m_shown = 0;
    /// Each step's page, made for m_working.
    std::map<int, QWidget*> m_kept;
    QLabel* m_more;
    QLabel* m_pinned;
    bool m_placing = false;  // a strip is being opened or closed
    Flow m_flow = Flow::Wide;
    std::array<int, 3> m_need{};  // the body's minimum width in each arrangement
    /// A kept page's arrangement and widths, as they were when it was left.
    struct PageFlow {
        Flow flow;
        std::array<int, 3> need;
    };
    std::map<int, PageFlow> m_kept_flow;
};

}  // namespace app
