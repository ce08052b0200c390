#pragma once
// The Animations tab: a strip with the title and the way back to the solver,
// the tree of volumes, chapters, laboratories and animations on the left,
// and on the right a caption, the reading-support bar, the learning outcome
// of the animation shown and the chapter page in the walled-off web view,
// scrolled to the chosen panel.
//
//   AnimationsView view;
//   view.show_animation(12, "lab1");          loads ch12.html, scrolls to #lab1
//   view.show_animation(12, "anim1");         same page: only scrolls
//   view.load_and_wait(3);                    true once ch03.html has loaded
//   view.evaluate("document.title");          the page's answer, or nothing
//
// Every chapter load raises a serial that rides on the page's URL
// ("?load=N"); a finish that carries an older serial belongs to a load
// already superseded and changes nothing. The waits run a local event loop;
// a page's answer that comes after its wait has ended finds only state it
// shares with the wait, never the wait's own locals.
//
// Above the page, the learning outcome keeps to a height budget: at most
// 30 % of the view's height and never so much that the page has less than
// WEB_MIN_H. Below FOLD_H it shrinks to one line with a button that opens
// the whole outcome in a box; the reader may also fold it to the outcome
// sentence alone, a choice kept in the settings store.

#include "app/animations/chapters.h"

#include "stability/json.h"

#include <QFrame>
#include <QMap>
#include <QString>
#include <QTreeWidget>
#include <QVariant>

#include <map>
#include <optional>
#include <utility>
#include <vector>

class QCheckBox;
class QFont;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QWebEngineLoadingInfo;
class QWebEngineView;

namespace app {

class ElideLabel;
class OfflinePage;

/// The chapter tree: Space, Return and Enter activate the current item.
class _Tree : public QTreeWidget {
    Q_OBJECT
public:
    using QTreeWidget::QTreeWidget;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

class AnimationsView : public QFrame {
    Q_OBJECT
public:
    static constexpr int STRIP_H = 50;
    static constexpr int TREE_W = 344;
    static constexpr int BOOK_COL_W = 86;
    static constexpr int CAPTION_H = 28;
    static constexpr int BAR_H = 36;
    static constexpr char TITLE[] = "Animations";
    static constexpr char SUBTITLE[] =
        "Every laboratory and animation from the three Halvane volumes. Choose one on the left; the sliders "
        "and buttons work exactly as they do in the book.";

    // The learning outcome's height.
    static constexpr int FOLD_H = 96;
    static constexpr int COMPACT_H = 30;
    static constexpr int WEB_MIN_H = 400;
    static constexpr int INITIAL_PANEL_H = 250;
    static constexpr char FOLDED_KEY[] = "animations/outcome_folded";

    /// Reads the index, the outcomes and the reading typeface once.
    explicit AnimationsView(QWidget* parent = nullptr);
    ~AnimationsView() override;

    /// Shows the chapter scrolled to the anchor, or at its top; loads the
    /// page only when it is not already showing. A chapter the index does
    /// not hold changes nothing.
    void show_animation(int chapter, const std::optional<QString>& anchor = std::nullopt);
    /// Loads the chapter afresh and waits; whether it loaded well in time.
    bool load_and_wait(int chapter, const std::optional<QString>& anchor = std::nullopt, int limit_ms = 20000);
    /// Runs a script in the page and waits for its value; nothing when no
    /// answer came in time (a script answering undefined or null gives an
    /// invalid value).
    std::optional<QVariant> evaluate(const QString& script, int limit_ms = 10000);
    /// Gives the page HTML text and waits; whether it loaded well in time.
    bool load_html_and_wait(const QString& html, int limit_ms = 20000);

    /// Each reading aid's key and whether the store has it on.
    QMap<QString, bool> reading_state() const;
    /// Stores the switch, ticks its box, rebuilds the page's scripts and
    /// applies the change to the page at once.
    void set_reading(const QString& key, bool on);
    /// Every aid off, zoom 100 %, the chapter showing reloaded as printed.
    void reset_view();

    int chapter_count() const;
    int animation_count() const;
    /// The chapter's animation entries in index order.
    std::vector<stability::Json> animations_in(int chapter) const;
    /// The first chapter entry with that number, or nothing.
    std::optional<stability::Json> chapter_entry(int chapter) const;

    // The learning outcome.
    /// The height the outcome may take at the view's present height.
    int panel_budget() const;
    /// Stores the fold at once and rebuilds the panel.
    void set_outcome_folded(bool folded);
    bool outcome_folded() const { return m_folded; }
    /// The outcome entry of (chapter, anchor), or nothing.
    std::optional<stability::Json> outcome_for(int chapter, const QString& anchor) const;
    /// The words on the panel, label by label in the card's order, joined by
    /// blanks; empty while the panel is hidden.
    QString outcome_text_shown() const;
    /// The script that scrolls the page to the panel `anchor` and outlines it
    /// for a moment; it answers false when the page has no such panel.
    static QString scroll_script(const QString& anchor);

    // What the screen holds, read by the checks and the tests.
    const stability::Json index;
    const Outcomes outcomes;
    std::optional<int> current_chapter;
    std::optional<QString> current_anchor;
    std::optional<QString> reading_family;
    /// Every chapter node (anchor nothing) and animation leaf.
    std::map<std::pair<int, std::optional<QString>>, QTreeWidgetItem*> item_map;

    _Tree* tree = nullptr;
    ElideLabel* caption = nullptr;
    QLabel* foot = nullptr;
    QWebEngineView* web = nullptr;
    OfflinePage* page = nullptr;
    std::map<QString, QCheckBox*> reading_boxes;
    QPushButton* reset_button = nullptr;
    QPushButton* back_button = nullptr;
    QScrollArea* outcome_panel = nullptr;
    QFrame* outcome_card = nullptr;

    /// Whether the last chapter load finished well; nothing while it loads.
    std::optional<bool> loaded() const { return m_loaded; }
    /// The serial of the newest chapter load.
    int load_serial() const { return m_load_serial; }

signals:
    void backRequested();
    /// The newest chapter load has finished; the chapter is 0 when none is
    /// current.
    void chapterLoaded(int chapter, bool ok);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* _strip();
    QWidget* _tree_panel();
    QWidget* _pane();
    QWidget* _reading_bar();
    void _build_tree();
    void _choose(QTreeWidgetItem* item);
    void _loading_changed(const QWebEngineLoadingInfo& info);
    void _scroll_to(const std::optional<QString>& anchor);
    void _install_reading_scripts();
    void _mark_unsaved();
    void _reload_current();
    void _run(const QString& script);

    void _show_outcome(int chapter, const std::optional<QString>& anchor);
    void _outcome_dialog(int chapter, const QString& anchor);
    void _style_outcome_panel();
    void _reveal_outcome();
    void _apply_budget();
    QFont _outcome_font(double size, int weight) const;
    QString _place(int chapter, const stability::Json& entry) const;

    std::optional<QString> m_pending_anchor;
    std::optional<bool> m_loaded;
    int m_load_serial = 0;
    bool m_choosing = false;

    bool m_folded = false;
    std::optional<bool> m_compact;
    QVBoxLayout* m_card_box = nullptr;
};

}  // namespace app
