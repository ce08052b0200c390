// The drive's robustness phase: the window small, large and maximised, the
// header at the minimum size, the title bar, the keyboard on the tree, the
// same animation twice and rapid switching, and the memory over the run.
#include "app/checks/drive_parts.h"

#include "app/window/header.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTreeWidget>

#include <algorithm>
#include <memory>

namespace app::checks::detail {

// Checks that the tree and the web view lie within the stacked pane at the current size. It stops
// at the first problem, so one call writes either a single failure or a single ok line. Callers
// must pump events after a resize, or the old layout is measured.
void Drive::inside(const QString& label)
{
    QStackedWidget* stack = m_window->stack;
    const std::pair<QString, QWidget*> widgets[] = {
        {QStringLiteral("tree"), m_port->tree()},
        {QStringLiteral("web view"), m_port->web()},
    };
    if (m_window->width() < m_window->minimumWidth() || m_window->height() < m_window->minimumHeight()) {
        fail(QStringLiteral("%1: the window is %2x%3, below its minimum %4x%5")
                 .arg(label)
                 .arg(m_window->width())
                 .arg(m_window->height())
                 .arg(m_window->minimumWidth())
                 .arg(m_window->minimumHeight()));
        return;
    }
    for (const auto& [name, widget] : widgets) {
        // This must come before the mapping below, and it also covers the ok line at the end,
        // which uses both widgets without another test.
        if (widget == nullptr) {
            fail(QStringLiteral("%1: the %2 is missing").arg(label, name));
            return;
        }
        // mapTo() requires the pane to be an ancestor of the widget. The lower corner is one past
        // the last pixel: a widget filling a pane 800 wide ends at x = 800, which still fits,
        // hence the strict comparison.
        const QPoint top_left = widget->mapTo(stack, QPoint(0, 0));
        const QPoint bottom_right = widget->mapTo(stack, QPoint(widget->width(), widget->height()));
        if (top_left.x() < 0 || top_left.y() < 0 || bottom_right.x() > stack->width() ||
            bottom_right.y() > stack->height()) {
            fail(QStringLiteral("%1: the %2 overflows the pane ((%3, %4) to (%5, %6) in %7x%8)")
                     .arg(label, name)
                     .arg(top_left.x())
                     .arg(top_left.y())
                     .arg(bottom_right.x())
                     .arg(bottom_right.y())
                     .arg(stack->width())
                     .arg(stack->height()));
            return;
        }
        // A collapsed widget can lie wholly inside the pane and pass the overflow test, so its
        // size is checked as well.
        if (widget->width() < 100 || widget->height() < 100) {
            fail(QStringLiteral("%1: the %2 is squashed to %3x%4").arg(label, name).arg(widget->width()).arg(widget->height()));
            return;
        }
    }
    say(QStringLiteral("ok    %1: window %2x%3, tree %4x%5, web view %6x%7, all inside")
            .arg(label)
            .arg(m_window->width())
            .arg(m_window->height())
            .arg(m_port->tree()->width())
            .arg(m_port->tree()->height())
            .arg(m_port->web()->width())
            .arg(m_port->web()->height()));
}

// The order matters: minimum_window() opens the first entry, and keyboard_on_tree() expects Down
// to move from there to the second. Memory is read last, so that it includes the rapid switching.
void Drive::robustness_section()
{
    section(QStringLiteral("Robustness"));
    const std::vector<QJsonObject> all = entries();
    minimum_window(all);
    keyboard_on_tree(all);
    window_sizes();
    reopen_and_switch(all);
    const double end = rss_mb();
    say(QStringLiteral("rss at end %1 MB (start %2 MB, after %3 loads %4 MB)")
            .arg(mb(end), mb(m_rss_start))
            .arg(m_loads)
            .arg(mb(m_rss_loads)));
    // The growth is judged only if a starting figure was taken. From 300 MB at the start, 700 MB
    // at the end still passes, since the growth must exceed 400.
    if (m_rss_start > 0 && end - m_rss_start > 400.0) {
        fail(QStringLiteral("RSS grew by %1 MB over the session").arg(mb(end - m_rss_start)));
    }
}

// At the smallest window: the page tall enough, the header's buttons as wide
// as their texts, and the title bar naming the edition once.
void Drive::minimum_window(const std::vector<QJsonObject>& all)
{
    // A maximised or full-screen state is cleared first, so that the resize applies to a normal
    // window. Qt raises a size below the window's minimum to that minimum, which is why the label
    // prints both.
    m_window->setWindowState(Qt::WindowNoState);
    m_window->resize(900, 600);
    pump(400);
    inside(QStringLiteral("small 900x600 (clamped to the minimum %1x%2)")
               .arg(m_window->minimumWidth())
               .arg(m_window->minimumHeight()));

    // Also sets the starting point for keyboard_on_tree(), which runs next.
    if (!all.empty()) {
        m_port->show_animation(chapter_of(all.front()), anchor_of(all.front()));
    }
    pump(300);
    const QStringList shown = m_window->header->labels_shown();
    // Compares each button's actual width with its own minimum, since a tight layout can leave a
    // widget narrower than it asked for.
    const bool buttons_wide = std::all_of(m_window->header->_sized.begin(), m_window->header->_sized.end(),
                                          [](const QPushButton* b) { return b->width() >= b->minimumWidth(); });
    // Without a web view the height is 0, so the check fails instead of dereferencing null.
    const int web_height = m_port->web() ? m_port->web()->height() : 0;
    // Empty labels mean that the header has dropped its texts and shows icons. This only changes
    // the wording of the line, not the verdict.
    const bool icons = std::all_of(shown.begin(), shown.end(), [](const QString& t) { return t.isEmpty(); });
    say(QStringLiteral("%1    at the minimum window: web view %2 px tall (>= 400), outcome panel %3 px (one line), header buttons %4")
            .arg(web_height >= 400 && buttons_wide ? QStringLiteral("ok") : QStringLiteral("FAIL"))
            .arg(web_height)
            .arg(m_port->outcome_panel_height())
            .arg(icons ? QStringLiteral("icons with tooltips") : shown.join(QStringLiteral(", "))));
    if (web_height < 400) {
        m_faults << QStringLiteral("the page is only %1 px tall at the minimum window").arg(web_height);
    }
    if (!buttons_wide) {
        m_faults << QStringLiteral("a header button is narrower than its text");
    }

    // windowTitle() returns the text as it was set, without the display name that Qt adds when it
    // shows the title. If the set text already held that name, the user would see it twice.
    const QString title = m_window->windowTitle();
    const QString display = QGuiApplication::applicationDisplayName();
    const bool title_ok = title == QLatin1String("Animations") && !display.isEmpty() && !title.contains(display);
    say(QStringLiteral("%1    title bar: \"%2\" + Qt appends the display name \"%3\" once")
            .arg(title_ok ? QStringLiteral("ok") : QStringLiteral("FAIL"), title, display));
    if (!title_ok) {
        m_faults << QStringLiteral("the title bar repeats the edition name");
    }
}

// The tree driven from the keyboard: Down moves to the next page, Space
// activates it.
void Drive::keyboard_on_tree(const std::vector<QJsonObject>& all)
{
    QTreeWidget* tree = m_port->tree();
    if (tree == nullptr) {
        return;
    }
    tree->setFocus();
    // sendEvent() delivers at once and does not take ownership, so the event can live on the
    // stack.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(tree, &down);
    pump(200);
    const QString anchor = m_port->current_anchor().value_or(QString());
    // Relies on the first entry being current beforehand and on the tree listing the entries in
    // index order. With fewer than two entries there is nowhere to move, and the check fails.
    const bool down_ok = all.size() > 1 && anchor == anchor_of(all[1]);
    // The counter is shared with the lambda, which keeps its own reference, so it stays valid for
    // as long as the connection exists.
    auto activations = std::make_shared<int>(0);
    // Connected only after Down has been handled, so an activation caused by that key is not
    // credited to Space, and disconnected afterwards so that later ones are not counted.
    const QMetaObject::Connection recorder = QObject::connect(tree, &QTreeWidget::itemActivated, tree,
                                                              [activations] { ++*activations; });
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QCoreApplication::sendEvent(tree, &space);
    pump(100);
    QObject::disconnect(recorder);
    const bool keys_ok = down_ok && *activations > 0;
    say(QStringLiteral("%1    keyboard: Down moved the page to %2, Space activated (%3)")
            .arg(keys_ok ? QStringLiteral("ok") : QStringLiteral("FAIL"), anchor)
            .arg(*activations));
    if (!keys_ok) {
        m_faults << QStringLiteral("the keyboard does not drive the tree");
    }
}

// Large, maximised, then back to the usual size, everything inside each.
void Drive::window_sizes()
{
    // The layout is pumped after each change before inside() measures it; maximising gets longer
    // than a plain resize because the window system has a part in it.
    m_window->resize(1900, 1100);
    pump(400);
    inside(QStringLiteral("large 1900x1100"));
    m_window->showMaximized();
    pump(600);
    QString maximised = QStringLiteral("maximised");
    if (const QScreen* screen = m_window->screen()) {
        // A window system without a window manager (a bare X server) never
        // honours the request: the window then takes the screen's room itself.
        const QRect room = screen->availableGeometry();
        const QRect frame = m_window->frameGeometry();
        // Allows 8 pixels of slack, as a maximised frame may not match the available area exactly.
        // With 1920 pixels available, a frame 1912 wide counts as maximised and one 1911 wide does
        // not.
        if (frame.width() < room.width() - 8 || frame.height() < room.height() - 8) {
            // Taken before setGeometry(), so the report shows the size the window system actually
            // gave.
            const QSize before = m_window->size();
            m_window->setGeometry(room);
            pump(600);
            maximised = QStringLiteral("maximised (not honoured by the window system at %1x%2; set to the screen's "
                                       "available %3x%4)")
                            .arg(before.width())
                            .arg(before.height())
                            .arg(room.width())
                            .arg(room.height());
        }
    }
    inside(maximised);
    // The maximised state has to go before the resize, so that the steps after this one run in a
    // normal window of the usual size.
    m_window->setWindowState(Qt::WindowNoState);
    m_window->resize(1560, 1000);
    pump(300);
}

// The same animation opened twice, then twenty chapters switched at speed.
void Drive::reopen_and_switch(const std::vector<QJsonObject>& all)
{
    if (all.empty()) {
        return;
    }
    const QString anchor = anchor_of(all.front());
    // The first opening goes through load(), which reports whether the page arrived; the second
    // asks for the animation already on show, and the probe then checks that it has not scrolled
    // out of view.
    const bool loaded = m_port->load(chapter_of(all.front()), anchor, 20000);
    ++m_loads;
    m_port->show_animation(chapter_of(all.front()), anchor);
    pump(300);
    const QJsonObject found = probe(anchor);
    // Missing keys read as false, so an empty answer from the probe fails and is printed as it
    // came.
    if (loaded && found.value(QStringLiteral("found")).toBool() && found.value(QStringLiteral("inview")).toBool()) {
        say(QStringLiteral("ok    the same animation opened twice stays in view"));
    } else {
        fail(QStringLiteral("opening the same animation twice: %1")
                 .arg(QString::fromUtf8(QJsonDocument(found).toJson(QJsonDocument::Compact))));
    }

    QElapsedTimer clock;
    clock.start();
    for (std::size_t i = 0; i < 20; ++i) {
        // Steps of seven, wrapped around, make neighbouring switches land far apart in the index.
        // With 50 entries the order is 0, 7, 14 and so on to 49, then 6, 13.
        const QJsonObject& entry = all[(i * 7) % all.size()];
        m_port->show_animation(chapter_of(entry), anchor_of(entry));
        // A single pass over the pending events, without waiting for the page, so the next switch
        // can arrive while the last is still loading.
        QApplication::processEvents();
    }
    // Waits for the chapter the switching ended on, or chapter 1 if none is current. The clock is
    // read after this, so the reported time includes this final load.
    const bool last = m_port->load(m_port->current_chapter().value_or(1), std::nullopt, 20000);
    ++m_loads;
    say(QStringLiteral("%1    twenty rapid chapter switches in %2s, the last one %3")
            .arg(last ? QStringLiteral("ok") : QStringLiteral("FAIL"))
            .arg(QString::number(static_cast<double>(clock.elapsed()) / 1000.0, 'f', 1))
            .arg(loaded_words(last, m_port->last_load_ms())));
    if (!last) {
        m_faults << QStringLiteral("a page did not load after rapid switching");
    }
}

}  // namespace app::checks::detail
