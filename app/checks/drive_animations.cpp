// The drive's first phase: every animation loaded and driven, and the
// chapter tree's labels.
#include "app/checks/drive_parts.h"

#ifdef CORVALEN_HAVE_ANIMATIONS
#include <QWebEnginePage>
#endif

#include <QElapsedTimer>
#include <QJsonArray>
#include <QTreeWidget>

#include <algorithm>
#include <memory>

namespace app::checks::detail {

namespace {

#ifdef CORVALEN_HAVE_ANIMATIONS
// Runs `act` (which reloads the page) and waits until the page has finished
// a load well, or 30 s: the first entry's load then starts on a quiet page
// rather than cutting into the reload, whose stopped report could be read
// as the entry's own.
template <typename Act>
void settle_page(QWebEnginePage* page, Act act)
{
    if (page == nullptr) {
        act();
        pump(200);
        return;
    }
    auto finished = std::make_shared<bool>(false);
    const QMetaObject::Connection watch =
        QObject::connect(page, &QWebEnginePage::loadFinished, page, [finished](bool ok) {
            if (ok) {
                *finished = true;
            }
        });
    act();
    QElapsedTimer clock;
    clock.start();
    while (!*finished && clock.elapsed() < 30000) {
        pump(20);
    }
    QObject::disconnect(watch);
    pump(200);
}
#endif

}  // namespace

bool Drive::animations_section()
{
    section(QStringLiteral("Every animation, loaded and driven"));
    to_animations();
    m_port = port_for(m_window->animations);
    if (!m_port) {
        fail(QStringLiteral("the animations view did not open"));
        say(QStringLiteral("RESULT FAIL"));
        return false;
    }
    const std::vector<QJsonObject> all = entries();
    say(QStringLiteral("index: %1 animations in %2 chapters").arg(m_port->animation_count()).arg(m_port->chapter_count()));
    say();
    say(QStringLiteral("| ch | anchor | kind | loaded | anchor | in view | svg | driven | changed | result |"));
    say(QStringLiteral("|---|---|---|---|---|---|---|---|---|---|"));
    m_reading_before = m_port->reading_state();
#ifdef CORVALEN_HAVE_ANIMATIONS
    settle_page(m_port->page(), [this] { m_port->reset_view(); });
#else
    m_port->reset_view();
    pump(200);
#endif
    if (!want(QStringLiteral("animations"))) {
        return true;
    }
    int passed = 0;
    int shown = 0;
    for (const QJsonObject& entry : all) {
        if (drive_entry(entry, shown)) {
            ++passed;
        }
    }
    const int total = static_cast<int>(all.size());
    const int outcome_entries = m_port->outcome_count();
    say();
    say(QStringLiteral("animations passed %1 of %2 (%3 page loads)").arg(passed).arg(total).arg(m_loads));
    say(QStringLiteral("learning-outcome panel: %1 of %2 entries in outcomes.json shown; %3 of %4 animations have an entry")
            .arg(shown)
            .arg(outcome_entries)
            .arg(outcome_entries)
            .arg(total));
    if (shown != outcome_entries) {
        fail(QStringLiteral("the outcome panel was empty for %1 entries").arg(outcome_entries - shown));
    }
    m_rss_loads = rss_mb();
    say(QStringLiteral("rss after loads %1 MB (was %2 MB)").arg(mb(m_rss_loads), mb(m_rss_start)));
    if (passed != total) {
        fail(QStringLiteral("%1 animations did not pass").arg(total - passed));
    }
    second_pass(all);
    return true;
}

// One row of the table: the entry's page loaded, its outcome panel, its
// panel found in view with a drawing and driven until it changes. True when
// it passes; `shown` counts the outcome panels that showed their entry.
bool Drive::drive_entry(const QJsonObject& entry, int& shown)
{
    const int chapter = chapter_of(entry);
    const QString anchor = anchor_of(entry);
    const QString kind = entry.value(QStringLiteral("kind")).toString();
    const bool loaded = m_port->load(chapter, anchor);
    ++m_loads;
    pump(150);
    const bool has_entry = m_port->has_outcome(chapter, anchor);
    const bool text_shown = m_port->outcome_text_shown();
    if (has_entry && text_shown) {
        ++shown;
    } else if (has_entry) {
        m_faults << QStringLiteral("chapter %1 %2: outcomes.json has an entry but the panel showed nothing")
                        .arg(chapter)
                        .arg(anchor);
    } else if (text_shown) {
        m_faults << QStringLiteral("chapter %1 %2: the panel shows text with no entry").arg(chapter).arg(anchor);
    }
    // A page that did not load is not probed: the view may still show
    // the chapter before it, whose panel would pass for this one.
    const QJsonObject found = loaded ? probe(anchor) : QJsonObject{};
    const bool is_found = found.value(QStringLiteral("found")).toBool();
    const bool in_view = is_found && found.value(QStringLiteral("inview")).toBool();
    const int svg = found.value(QStringLiteral("svg")).toInt();
    QString driven = QStringLiteral("-");
    bool did_change = false;
    if (is_found) {
        driven = drive_panel(found, kind, anchor, did_change);
    }
    // A probe that does not say whether it holds a drawing counts as holding one.
    const bool holds_svg = !found.contains(QStringLiteral("has_svg")) ||
                           found.value(QStringLiteral("has_svg")).toBool();
    const bool drew = svg >= 1 || !holds_svg;
    const bool pass = loaded && is_found && in_view && drew && did_change;
    if (!pass) {
        m_faults << QStringLiteral("chapter %1 %2: loaded=%3 found=%4 inview=%5 svg=%6 driven=%7 changed=%8")
                        .arg(chapter)
                        .arg(anchor, py_bool(loaded), py_bool(is_found), py_bool(in_view))
                        .arg(svg)
                        .arg(driven, py_bool(did_change));
    }
    QString cell = driven;
    cell.replace(QLatin1Char('|'), QLatin1Char('/'));
    say(QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 | %7 | %8 | %9 | %10 |")
            .arg(chapter)
            .arg(anchor, kind, yes_no(loaded), yes_no(is_found), yes_no(in_view))
            .arg(svg)
            .arg(cell, yes_no(did_change), pass ? QStringLiteral("pass") : QStringLiteral("FAIL")));
    return pass;
}

// Each way the panel offers to be driven, tried in turn until the panel
// changes; the answers, joined.
QString Drive::drive_panel(const QJsonObject& found, const QString& kind, const QString& anchor, bool& did_change)
{
    QStringList attempts;
    const QJsonArray buttons = found.value(QStringLiteral("buttons")).toArray();
    const bool play_button = std::any_of(buttons.begin(), buttons.end(), [](const QJsonValue& b) {
        return b.toString().toLower().startsWith(QLatin1String("play"));
    });
    if (found.value(QStringLiteral("range")).toBool() || found.value(QStringLiteral("number")).toBool()) {
        attempts << QStringLiteral("DRIVE_INPUT");
    }
    if (kind == QLatin1String("animation") || play_button) {
        attempts << QStringLiteral("DRIVE_PLAY");
    }
    if (!buttons.isEmpty()) {
        attempts << QStringLiteral("DRIVE_BUTTON");
    }
    if (found.value(QStringLiteral("select")).toBool()) {
        attempts << QStringLiteral("DRIVE_SELECT");
    }
    QStringList answers;
    for (const QString& attempt : attempts) {
        answers << run_attempt(attempt, anchor);
        if (poll_changed(anchor)) {
            did_change = true;
            break;
        }
    }
    return answers.isEmpty() ? QStringLiteral("nothing to drive") : answers.join(QStringLiteral("; "));
}

// A third of the pages loaded again: the memory must not keep climbing.
void Drive::second_pass(const std::vector<QJsonObject>& all)
{
    int second = 0;
    for (std::size_t i = 0; i < all.size(); i += 3) {
        m_port->load(chapter_of(all[i]), anchor_of(all[i]));
        ++second;
        ++m_loads;
    }
    pump(300);
    const double after = rss_mb();
    say(QStringLiteral("rss after a second pass of %1 loads %2 MB (grew %3 MB)")
            .arg(second)
            .arg(mb(after), mb(after - m_rss_loads)));
    if (after - m_rss_loads > 150.0) {
        fail(QStringLiteral("RSS kept climbing on the second pass: +%1 MB").arg(mb(after - m_rss_loads)));
    }
}

void Drive::tree_labels()
{
    QTreeWidget* tree = m_port->tree();
    int labels = 0;
    int lacking = 0;
    if (tree != nullptr) {
        for (int h = 0; h < tree->topLevelItemCount(); ++h) {
            QTreeWidgetItem* heading = tree->topLevelItem(h);
            for (int c = 0; c < heading->childCount(); ++c) {
                QTreeWidgetItem* chapter = heading->child(c);
                QList<QTreeWidgetItem*> items{chapter};
                for (int a = 0; a < chapter->childCount(); ++a) {
                    items << chapter->child(a);
                }
                for (QTreeWidgetItem* item : items) {
                    ++labels;
                    if (!item->text(1).startsWith(QLatin1String("book ch "))) {
                        ++lacking;
                    }
                }
            }
        }
    }
    if (labels > 0 && lacking == 0) {
        say(QStringLiteral("ok    every one of %1 tree labels names its book chapter").arg(labels));
    } else {
        fail(QStringLiteral("%1 tree labels lack the book chapter").arg(lacking));
    }
}

}  // namespace app::checks::detail
