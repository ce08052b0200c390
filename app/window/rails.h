#pragma once
// The four panels that tell the candidate where they are: the problem rail
// down the window's left edge, the step rail listing the stages, the tally
// (the answer so far) and the navigation bar. The window owns the Working and
// the current stage number and rebuilds the step rail, the tally and the
// navigation bar from them on every change; no panel works out a figure,
// every text is one the Working hands over. Stage numbers are positions from
// 1 to count(); the empty Working (no stages) with current 0 gives empty
// panels.

#include "app/working/working.h"

#include <QFrame>
#include <QMap>
#include <QString>

#include <vector>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace app {

class ClickableFrame;

/// The teal rail: a tile for each of the ten most examined problem types,
/// the Animations tile (when the build has the Animations screen) and the
/// "All" tile.
class ProblemRail : public QFrame {
    Q_OBJECT
public:
    explicit ProblemRail(const QString& active = QStringLiteral("P-TRIM-LCB"), QWidget* parent = nullptr);

    /// Lights the id's tile and dims the others; an id without a tile lights
    /// none. The Animations tile goes unlit.
    void set_active(const QString& problem_id);
    /// Lights the Animations tile and dims every problem tile, or, when
    /// false, lights the remembered problem again.
    void set_animations_active(bool active);

    const QString& active() const { return m_active; }
    const QMap<QString, ClickableFrame*>& tiles() const { return m_tiles; }
    ClickableFrame* animations_tile() const { return m_animations; }
    ClickableFrame* more_tile() const { return m_more; }

signals:
    void problemSelected(const QString& problem_id);
    void moreRequested();
    void animationsRequested();

private:
    QWidget* make_heading();
    ClickableFrame* make_tile(const QString& problem_id);
    void make_animations_tile();
    void make_more_tile();
    void paint_tile(const QString& problem_id, bool lit);
    void paint_animations(bool lit);

    QMap<QString, ClickableFrame*> m_tiles;
    QMap<QString, QLabel*> m_marks;
    ClickableFrame* m_animations = nullptr;
    QLabel* m_animations_mark = nullptr;
    ClickableFrame* m_more = nullptr;
    QString m_active;
};

/// The method, in order: one row per stage, with what each finished stage
/// established.
class StepRail : public QFrame {
    Q_OBJECT
public:
    explicit StepRail(QWidget* parent = nullptr);
    void rebuild(const Working& working, int current);
    /// The current stage's row, or null when there is none.
    QWidget* current_row() const;
    /// Scrolls the list the least it takes to show the current row.
    void reveal_current();

    QLabel* counter;
    QVBoxLayout* list_box;
    QScrollArea* list_scroll;

signals:
    void stepSelected(int number);

private:
    QWidget* make_row(const Working& working, int number, int current);
    /// What a row shows, in one text: a row whose text has not changed is
    /// kept as it is on the next rebuild.
    static QString row_signature(const Working& working, int number, int current);

    std::vector<QString> m_signatures;
    int m_current = 0;
};

/// The answer so far: an entry for every stage up to the current one and a
/// grey placeholder for every stage still ahead.
class TallyPanel : public QFrame {
    Q_OBJECT
public:
    explicit TallyPanel(QWidget* parent = nullptr);
    void rebuild(const Working& working, int current);
    /// The current stage's entry, or null when there is none.
    QWidget* current_entry() const;
    /// Scrolls the entries the least it takes to show the current one, from
    /// its head when it is taller than the view; and again whenever the
    /// entries change their height, until the reader scrolls them.
    void reveal_current();

    /// The working last shown (the empty one before the first rebuild).
    const Working& working() const { return m_working; }

    QVBoxLayout* box;
    QScrollArea* box_scroll;
    QPushButton* copy_button;

signals:
    void copyRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* make_placeholder(const Working& working, int number);
    QWidget* make_entry(const Working& working, int number, int current);

    Working m_working;
    /// Per stage shown: 'a' a placeholder, 'd' a finished entry, 'g' the gold
    /// one; with the same working an unchanged stage keeps its widget.
    QString m_modes;
    int m_current = 0;
    /// Whether the current entry is kept in view as the entries settle.
    bool m_following = false;
    bool m_reveal_queued = false;
};

/// Back, the stage segments and Next.
class NavBar : public QFrame {
    Q_OBJECT
public:
    explicit NavBar(QWidget* parent = nullptr);
    void rebuild(const Working& working, int current);
    /// The not-built screen: the counter shows `text`, no segments, both
    /// buttons disabled.
    void set_disabled(const QString& text);

    QPushButton* back;
    QPushButton* next;
    QLabel* counter;
    QHBoxLayout* segments_row;

signals:
    void backRequested();
    void nextRequested();
};

}  // namespace app
