#include "app/checks/drive.h"

#include "app/checks/animations_port.h"
#include "app/checks/selftest.h"
#include "app/checks/webrtc_check.h"
#include "app/content/registry.h"
#include "app/kit/notifier.h"
#include "app/questions/chooser.h"
#include "app/script/script.h"
#include "app/window/header.h"
#include "app/window/window.h"

#include "stability/errors.h"
#include "stability/registry.h"

#ifdef CORVALEN_HAVE_ANIMATIONS
#include "app/animations/chapters.h"
#include "app/animations/reading.h"
#include "app/animations/wall.h"

#include <QWebEnginePage>
#endif

#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLockFile>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeWidget>

#ifdef _WIN32
#include <windows.h>
#include <psapi.h>
#endif

#include <algorithm>
#include <map>
#include <memory>

namespace app::checks {

bool wants(const QString& phase, const QString& name)
{
    return phase == QLatin1String("all") || phase == name;
}

double rss_mb()
{
#ifdef _WIN32
    PROCESS_MEMORY_COUNTERS counters{};
    if (GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters))) {
        return static_cast<double>(counters.WorkingSetSize) / 1048576.0;
    }
    return -1.0;
#else
    // The working-set counters are the Windows ones; elsewhere the memory
    // checks are skipped.
    return -1.0;
#endif
}

QSet<QString> snapshot(const QString& folder, int depth)
{
    const QDir dir(folder);
    if (!dir.exists()) {
        return {};
    }
    const QDir::Filters filters = QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden | QDir::System;
    const QStringList names = dir.entryList(filters);
    QSet<QString> found(names.begin(), names.end());
    if (depth > 1) {
        for (const QString& name : dir.entryList(QDir::NoDotAndDotDot | QDir::Dirs | QDir::Hidden | QDir::NoSymLinks)) {
            for (const QString& inner : snapshot(dir.filePath(name), depth - 1)) {
                found.insert(name + QLatin1Char('/') + inner);
            }
        }
    }
    return found;
}

void pump(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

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

std::optional<QStringList> wanted_units(const QString& label)
{
    static const std::vector<std::pair<QString, QStringList>> rules = {
        {QStringLiteral("tpc"), {QStringLiteral("t/cm")}},
        {QStringLiteral("mctc"), {QStringLiteral("t m/cm")}},
        {QStringLiteral("fsm"), {QStringLiteral("t m")}},
        {QStringLiteral("free surface moment"), {QStringLiteral("t m")}},
        {QStringLiteral("displacement"), {QStringLiteral("t")}},
        {QStringLiteral("area"), {QStringLiteral("m²"), QStringLiteral("m.rad")}},
        {QStringLiteral("volume"), {QStringLiteral("m³")}},
        {QStringLiteral("draught"), {QStringLiteral("m")}},
        {QStringLiteral("angle"), {QStringLiteral("°")}},
        {QStringLiteral("period"), {QStringLiteral("s")}},
        {QStringLiteral("gm"), {QStringLiteral("m")}},
        {QStringLiteral("kg"), {QStringLiteral("m")}},
        {QStringLiteral("km"), {QStringLiteral("m")}},
    };
    const QString lower = label.toLower();
    for (const auto& [word, units] : rules) {
        const QRegularExpression whole(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(word)),
                                       QRegularExpression::UseUnicodePropertiesOption);
        if (whole.match(lower).hasMatch()) {
            return units;
        }
    }
    return std::nullopt;
}

QStringList forbidden_entries(const QStringList& added)
{
    QStringList out;
    for (const QString& name : added) {
        const QString lower = name.toLower();
        if (lower.contains(QLatin1String("qtwebengine")) || lower.contains(QLatin1String("stability")) ||
            lower.contains(QLatin1String("corvalen")) || lower.startsWith(QLatin1String("_mei"))) {
            out << name;
        }
    }
    return out;
}

namespace {

// The folder an environment variable names; the current folder when unset.
QString env_folder(const char* name)
{
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? QDir::currentPath() : value;
}

}  // namespace

std::vector<WatchedFolder> watched_folders()
{
    std::vector<WatchedFolder> folders;
    for (const char* name : {"TEMP", "LOCALAPPDATA", "APPDATA"}) {
        folders.push_back({QString::fromLatin1(name), env_folder(name), 1});
    }
#ifndef _WIN32
    const QString data = qEnvironmentVariable("XDG_DATA_HOME");
    folders.push_back({QStringLiteral("XDG_DATA_HOME"),
                       data.isEmpty() ? QDir::home().filePath(QStringLiteral(".local/share")) : data, 2});
#endif
    return folders;
}

QString drive_lock_path()
{
#ifdef CORVALEN_HAVE_ANIMATIONS
    // Where the settings store is a file, beside it; where it is the
    // registry, beside the file the same store would be in ini form.
    QString file = reading::settings()->fileName();
    if (!QFileInfo(file).isAbsolute() || file.startsWith(QLatin1Char('\\'))) {
        file = QSettings(QSettings::IniFormat, QSettings::UserScope, QString::fromLatin1(reading::ORGANISATION),
                         QString::fromLatin1(reading::APPLICATION))
                   .fileName();
    }
    const QFileInfo info(file);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".qa-drive.lock"));
#else
    return QDir(QDir::tempPath()).filePath(QStringLiteral("corvalen-qa-drive.lock"));
#endif
}

namespace {

QString yes_no(bool value) { return value ? QStringLiteral("yes") : QStringLiteral("NO"); }
QString py_bool(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }
QString now_text() { return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }
QString mb(double value) { return QString::number(value, 'f', 0); }


class Drive {
public:
    Drive(QString report_path, std::optional<QString> shots, QString phase, DriveHooks hooks)
        : m_path(std::move(report_path)), m_shots(std::move(shots)), m_phase(std::move(phase)), m_hooks(std::move(hooks))
    {
    }

    int run();

private:
    // The report.
    void say(const QString& text = QString())
    {
        m_lines << text;
        QFile file(m_path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            QByteArray bytes;
            for (const QString& line : m_lines) {
                bytes += line.toUtf8();
                bytes += '\n';
            }
            file.write(bytes);
        }
    }
    void fail(const QString& text)
    {
        m_faults << text;
        say(QStringLiteral("FAIL  ") + text);
    }
    void section(const QString& title)
    {
        say();
        say(QStringLiteral("## ") + title);
        say();
    }
    bool want(const QString& name) const { return wants(m_phase, name); }
    int finish();

    // The page.
    std::optional<QJsonValue> evaluate_json(const QString& script, int limit_ms = 10000);
    QJsonObject probe(const QString& anchor);
    bool changed(const QString& anchor);
    bool poll_changed(const QString& anchor);
    QString run_attempt(const QString& name, const QString& anchor);

    // The index.
    std::vector<QJsonObject> entries() const;
    static int chapter_of(const QJsonObject& entry) { return entry.value(QStringLiteral("chapter")).toInt(); }
    static QString anchor_of(const QJsonObject& entry) { return entry.value(QStringLiteral("anchor")).toString(); }

    // The sections.
    bool animations_section();
    void tree_labels();
    void screenshots();
    void reading_section();
    void solver_section(const Working& before);
    void robustness_section();
    void offline_section();
    void open_and_close(const QString& label, const std::function<void()>& operation, int close_after = 700);
    void inside(const QString& label);
    void restore_reading();
    void to_animations();

    QString m_path;
    std::optional<QString> m_shots;
    QString m_phase;
    DriveHooks m_hooks;
    QStringList m_lines;
    QStringList m_faults;

    std::unique_ptr<GuidedStepsWindow> m_window;
    std::unique_ptr<AnimationsPort> m_port;
    QMap<QString, bool> m_reading_before;
    double m_rss_start = -1.0;
    double m_rss_loads = -1.0;
    int m_loads = 0;
};

std::optional<QJsonValue> Drive::evaluate_json(const QString& script, int limit_ms)
{
    const std::optional<QVariant> answer =
        m_port->evaluate(QStringLiteral("JSON.stringify((%1))").arg(script.trimmed()), limit_ms);
    if (!answer || !answer->isValid() || answer->isNull()) {
        return std::nullopt;
    }
    const QString text = answer->toString();
    if (text.isEmpty()) {
        return std::nullopt;
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson((QStringLiteral("[") + text + QStringLiteral("]")).toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray() || document.array().size() != 1) {
        return std::nullopt;
    }
    return document.array().at(0);
}

QJsonObject Drive::probe(const QString& anchor)
{
    const std::optional<QJsonValue> value = evaluate_json(page_script(QStringLiteral("PROBE"), anchor));
    return value && value->isObject() ? value->toObject() : QJsonObject{};
}

bool Drive::changed(const QString& anchor)
{
    const std::optional<QJsonValue> value = evaluate_json(page_script(QStringLiteral("CHANGED"), anchor));
    return value && value->isBool() && value->toBool();
}

bool Drive::poll_changed(const QString& anchor)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        pump(120);
        if (changed(anchor)) {
            return true;
        }
        if (clock.elapsed() >= 2000) {
            return false;
        }
    }
}

QString Drive::run_attempt(const QString& name, const QString& anchor)
{
    try {
        const std::optional<QJsonValue> value = evaluate_json(page_script(name, anchor));
        if (!value) {
            return QStringLiteral("timeout");
        }
        return value->isString() ? value->toString()
                                 : QString::fromUtf8(QJsonDocument(QJsonArray{*value}).toJson(QJsonDocument::Compact));
    } catch (const std::exception& error) {
        return QStringLiteral("ERROR %1: %2").arg(QString::fromLatin1(stability::error_kind(error)),
                                                  QString::fromUtf8(error.what()));
    }
}

std::vector<QJsonObject> Drive::entries() const
{
    std::vector<QJsonObject> out;
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray::fromStdString(m_port->index().dump()));
    for (const QJsonValue& value : document.object().value(QStringLiteral("animations")).toArray()) {
        if (value.isObject()) {
            out.push_back(value.toObject());
        }
    }
    return out;
}

int Drive::finish()
{
    say();
    say(QStringLiteral("finished %1").arg(now_text()));
    say(m_faults.isEmpty() ? QStringLiteral("RESULT PASS") : QStringLiteral("RESULT FAIL"));
    if (!m_faults.isEmpty()) {
        say();
        for (const QString& fault : m_faults) {
            say(QStringLiteral(" - ") + fault);
        }
    }
    return m_faults.isEmpty() ? 0 : 1;
}

void Drive::to_animations()
{
    // An unattended drive must not stop at a message box (a build without
    // the screen answers the tile with one).
    notifier::set_sink([](const notifier::Message&) {});
    m_window->show_animations();
    notifier::set_sink({});
}

void Drive::restore_reading()
{
    // Every switch back as the reader had it, on or off.
    if (!m_port) {
        return;
    }
    const QMap<QString, bool> now = m_port->reading_state();
    for (auto it = m_reading_before.cbegin(); it != m_reading_before.cend(); ++it) {
        if (now.value(it.key()) != it.value()) {
            m_port->set_reading(it.key(), it.value());
        }
    }
}

// ---------------------------------------------------------------------------
// Every animation, loaded and driven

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
        const int chapter = chapter_of(entry);
        const QString anchor = anchor_of(entry);
        const QString kind = entry.value(QStringLiteral("kind")).toString();
        const bool loaded = m_port->load_and_wait(chapter, anchor, 30000);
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
            driven = answers.isEmpty() ? QStringLiteral("nothing to drive") : answers.join(QStringLiteral("; "));
        }
        // A probe that does not say whether it holds a drawing counts as holding one.
        const bool holds_svg = !found.contains(QStringLiteral("has_svg")) || found.value(QStringLiteral("has_svg")).toBool();
        const bool drew = svg >= 1 || !holds_svg;
        const bool pass = loaded && is_found && in_view && drew && did_change;
        if (pass) {
            ++passed;
        } else {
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
    int second = 0;
    for (std::size_t i = 0; i < all.size(); i += 3) {
        m_port->load_and_wait(chapter_of(all[i]), anchor_of(all[i]), 30000);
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
    return true;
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

// ---------------------------------------------------------------------------
// Screenshots

void Drive::screenshots()
{
    QDir().mkpath(*m_shots);
    const QDir folder(*m_shots);
    const std::vector<QJsonObject> all = entries();
    for (const int chapter : {1, 13, 29}) {
        const QString name = QStringLiteral("animations-ch%1.png").arg(chapter, 2, 10, QLatin1Char('0'));
        try {
            const auto entry = std::find_if(all.begin(), all.end(), [&](const QJsonObject& e) { return chapter_of(e) == chapter; });
            if (entry == all.end()) {
                throw std::runtime_error("no animation entry");
            }
            m_port->load_and_wait(chapter, anchor_of(*entry), 30000);
            ++m_loads;
            pump(900);
            if (!m_window->grab().save(folder.filePath(name), "PNG")) {
                throw std::runtime_error("grab().save returned False");
            }
            say(QStringLiteral("ok    screenshot %1").arg(name));
        } catch (const std::exception& error) {
            fail(QStringLiteral("screenshot of chapter %1 failed: %2").arg(chapter).arg(QString::fromUtf8(error.what())));
        }
    }
    try {
        m_window->show_solver();
        pump(900);
        if (!m_window->grab().save(folder.filePath(QStringLiteral("solver-with-badge.png")), "PNG")) {
            throw std::runtime_error("grab().save returned False");
        }
        say(QStringLiteral("ok    screenshot solver-with-badge.png"));
    } catch (const std::exception& error) {
        fail(QStringLiteral("screenshot of the solver failed: %1").arg(QString::fromUtf8(error.what())));
    }
    to_animations();
    pump(200);
}

// ---------------------------------------------------------------------------
// Reading support

void Drive::reading_section()
{
#ifdef CORVALEN_HAVE_ANIMATIONS
    section(QStringLiteral("Reading support"));
    static const QString face = QStringLiteral(
        "(function () {"
        "  var el = document.querySelector('p, .labb, .pb, li');"
        "  var body = document.body;"
        "  return {"
        "    family: el ? getComputedStyle(el).fontFamily : '',"
        "    background: body ? getComputedStyle(body).backgroundColor : '',"
        "    served: !!(document.fonts && document.fonts.check(\"16px 'Atkinson Hyperlegible'\")),"
        "    line_height: body ? getComputedStyle(body).lineHeight : ''"
        "  };"
        "})()");
    const auto text_of = [](const std::optional<QJsonValue>& v, const char* key) {
        if (!v || !v->isObject()) {
            return QStringLiteral("timeout");
        }
        const QJsonValue field = v->toObject().value(QLatin1String(key));
        return field.isBool() ? py_bool(field.toBool()) : field.toVariant().toString();
    };

    m_port->set_reading(QStringLiteral("easier_reading"), true);
    for (const int chapter : {1, 13, 29}) {
        const bool loaded = m_port->load_and_wait(chapter, std::nullopt, 30000);
        ++m_loads;
        pump(300);
        const std::optional<QJsonValue> answer = evaluate_json(face);
        const QString family = text_of(answer, "family");
        const QString background = text_of(answer, "background");
        const QString served = text_of(answer, "served");
        const bool good = loaded && family.contains(QLatin1String(reading::FONT_FAMILY)) &&
                          QString(background).remove(QLatin1Char(' ')) == QLatin1String("rgb(255,248,220)") &&
                          served == QLatin1String("True");
        say(QStringLiteral("%1    easier reading on chapter %2: font %3, background %4, font file served %5, line-height %6")
                .arg(good ? QStringLiteral("ok") : QStringLiteral("FAIL"))
                .arg(chapter)
                .arg(family, background, served, text_of(answer, "line_height")));
        if (!good) {
            m_faults << QStringLiteral("easier reading did not apply to chapter %1").arg(chapter);
        }
    }
    m_port->set_reading(QStringLiteral("easier_reading"), false);
    {
        const bool loaded = m_port->load_and_wait(1, std::nullopt, 30000);
        ++m_loads;
        const QString family = text_of(evaluate_json(face), "family");
        if (loaded && !family.contains(QLatin1String("Atkinson"))) {
            say(QStringLiteral("ok    easier reading off: the chapter is back to its own face (%1)").arg(family));
        } else {
            fail(QStringLiteral("easier reading did not switch off (%1)").arg(family));
        }
    }

    m_port->set_reading(QStringLiteral("numbers_with_units"), true);
    {
        const bool loaded = m_port->load_and_wait(29, QStringLiteral("anim2"), 30000);
        ++m_loads;
        pump(300);
        const std::optional<QJsonValue> answer = evaluate_json(QStringLiteral(
            "(function () {"
            "  var el = document.getElementById('anim2');"
            "  if (!el) { return { count: 0, shown: '' }; }"
            "  var count = Array.prototype.filter.call(el.querySelectorAll('[data-unit]'), function (e) {"
            "    return (e.getAttribute('data-unit') || '') !== ''; }).length;"
            "  var shown = Array.prototype.slice.call(el.querySelectorAll('[data-shown]'), 0, 5).map(function (e) {"
            "    return (e.textContent || '').trim(); }).join(', ');"
            "  return { count: count, shown: shown };"
            "})()"));
        const int count = answer && answer->isObject() ? answer->toObject().value(QStringLiteral("count")).toInt() : 0;
        const QString shown = answer && answer->isObject() ? answer->toObject().value(QStringLiteral("shown")).toString()
                                                           : QStringLiteral("timeout");
        if (loaded && count > 0) {
            say(QStringLiteral("ok    numbers with units: %1 readouts carry a unit on chapter 29 (%2)").arg(count).arg(shown));
        } else {
            fail(QStringLiteral("numbers with units decorated nothing on chapter 29"));
        }
    }
    m_port->set_reading(QStringLiteral("numbers_with_units"), false);

    // The unit sweep.
    m_port->set_reading(QStringLiteral("numbers_with_units"), true);
    struct Row {
        int chapter;
        QString panel, label, shown, unit;
    };
    std::vector<Row> rows;
    std::map<QString, int> per_unit;
    QStringList wrong;
    static const QString readouts = QStringLiteral(
        "(function () {"
        "  return JSON.stringify(Array.prototype.map.call(document.querySelectorAll('[data-shown]'), function (e) {"
        "    var panel = e.closest('.lab, .panel');"
        "    return [panel ? (panel.id || '') : '', e.getAttribute('data-unit-source') || '',"
        "            e.getAttribute('data-shown') || '', e.getAttribute('data-unit') || ''];"
        "  }));"
        "})()");
    for (int chapter = 1; chapter <= 40; ++chapter) {
        if (!m_port->load_and_wait(chapter, std::nullopt, 30000)) {
            continue;
        }
        ++m_loads;
        pump(250);
        const std::optional<QJsonValue> answer = evaluate_json(readouts);
        if (!answer || !answer->isString()) {
            continue;
        }
        for (const QJsonValue& item : QJsonDocument::fromJson(answer->toString().toUtf8()).array()) {
            const QJsonArray cells = item.toArray();
            Row row{chapter, cells.at(0).toString(), cells.at(1).toString(), cells.at(2).toString(), cells.at(3).toString()};
            ++per_unit[row.unit];
            if (const std::optional<QStringList> units = wanted_units(row.label); units && !units->contains(row.unit)) {
                wrong << QStringLiteral("ch %1 %2 [%3] %4 (want %5)")
                             .arg(chapter)
                             .arg(row.panel, row.label, row.shown, units->join(QStringLiteral(" or ")));
            }
            rows.push_back(std::move(row));
        }
    }
    m_port->set_reading(QStringLiteral("numbers_with_units"), false);
    static const QRegularExpression tpc(QStringLiteral("\\btpc\\b"), QRegularExpression::UseUnicodePropertiesOption);
    QStringList tpc_rows;
    bool tpc_all = true;
    for (const Row& row : rows) {
        if (tpc.match(row.label.toLower()).hasMatch()) {
            tpc_rows << QStringLiteral("ch %1 %2 [%3] %4 %5").arg(row.chapter).arg(row.panel, row.label, row.shown, row.unit);
            tpc_all = tpc_all && row.unit == QLatin1String("t/cm");
        }
    }
    QStringList counts;
    for (const auto& [unit, count] : per_unit) {
        counts << QStringLiteral("%1 %2").arg(unit).arg(count);
    }
    const bool sweep_ok = wrong.isEmpty() && !tpc_rows.isEmpty() && tpc_all;
    say(QStringLiteral("%1    unit sweep: %2 decorated readouts over 40 chapters - %3; TPC readouts %4, all t/cm: %5")
            .arg(sweep_ok ? QStringLiteral("ok") : QStringLiteral("FAIL"))
            .arg(rows.size())
            .arg(counts.join(QStringLiteral(", ")))
            .arg(tpc_rows.size())
            .arg(py_bool(!tpc_rows.isEmpty() && tpc_all)));
    say();
    say(QStringLiteral("| ch | panel | label read | shown | unit |"));
    say(QStringLiteral("|---|---|---|---|---|"));
    const auto cell = [](QString text) { return text.replace(QLatin1Char('|'), QLatin1Char('/')); };
    for (const Row& row : rows) {
        say(QStringLiteral("| %1 | %2 | %3 | %4 | %5 |")
                .arg(row.chapter)
                .arg(cell(row.panel), cell(row.label), cell(row.shown), cell(row.unit)));
    }
    say();
    if (!wrong.isEmpty()) {
        fail(QStringLiteral("unit sweep: %1 wrong units: %2").arg(wrong.size()).arg(wrong.mid(0, 6).join(QStringLiteral("; "))));
    }
    if (tpc_rows.isEmpty() || !tpc_all) {
        fail(QStringLiteral("TPC readouts are not all t/cm: %1").arg(tpc_rows.join(QStringLiteral("; "))));
    }

    // Slower motion: a Volume Three animation must still play at half speed.
    m_port->set_reading(QStringLiteral("slower_motion"), true);
    int vol3 = 0;
    int playing = 0;
    for (const QJsonObject& entry : entries()) {
        // An entry without a volume is not taken for a Volume Three one.
        if (entry.value(QStringLiteral("volume")).toString() != QLatin1String("vol3") ||
            entry.value(QStringLiteral("kind")).toString() != QLatin1String("animation")) {
            continue;
        }
        ++vol3;
        const int chapter = chapter_of(entry);
        const QString anchor = anchor_of(entry);
        const bool loaded = m_port->load_and_wait(chapter, anchor, 30000);
        ++m_loads;
        pump(150);
        const std::optional<QJsonValue> speed = evaluate_json(QStringLiteral("window.__animSpeed"));
        const QString driven = run_attempt(QStringLiteral("DRIVE_PLAY"), anchor);
        const bool did_change = poll_changed(anchor);
        const bool half = speed && speed->isDouble() && speed->toDouble() == 0.5;
        if (loaded && half && did_change) {
            ++playing;
        } else {
            m_faults << QStringLiteral("slower motion: chapter %1 %2 speed=%3 driven=%4 changed=%5")
                            .arg(chapter)
                            .arg(anchor,
                                 speed ? QString::fromUtf8(QJsonDocument(QJsonArray{*speed}).toJson(QJsonDocument::Compact)).mid(1).chopped(1)
                                       : QStringLiteral("timeout"),
                                 driven, py_bool(did_change));
        }
    }
    say(QStringLiteral("%1    slower motion: %2 of %3 Volume Three animations still play with the timers wrapped at half speed")
            .arg(playing == vol3 ? QStringLiteral("ok") : QStringLiteral("FAIL"))
            .arg(playing)
            .arg(vol3));
    m_port->set_reading(QStringLiteral("slower_motion"), false);
    m_port->reset_view();
    restore_reading();
    pump(200);
#endif
}

// ---------------------------------------------------------------------------
// The solver, in the same process

void Drive::open_and_close(const QString& label, const std::function<void()>& operation, int close_after)
{
    auto noted = std::make_shared<std::optional<QString>>();
    QTimer::singleShot(close_after, qApp, [noted] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr) {
            return;
        }
        // The class's own name, without its namespace.
        *noted = QString::fromLatin1(modal->metaObject()->className()).section(QStringLiteral("::"), -1);
        if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            dialog->reject();
        } else {
            modal->close();
        }
    });
    try {
        operation();
    } catch (const std::exception& error) {
        fail(QStringLiteral("%1 raised: %2").arg(label, QString::fromUtf8(error.what())));
        pump(std::max(0, close_after) + 100);
        return;
    }
    pump(100);
    if (*noted) {
        say(QStringLiteral("ok    %1 opened (%2) and closed").arg(label, **noted));
    } else {
        fail(QStringLiteral("%1 did not open a modal screen").arg(label));
        // The timer may still be waiting: let it pass so that it closes nothing later.
        pump(close_after);
    }
}

void Drive::solver_section(const Working& before)
{
    section(QStringLiteral("The solver, in the same process"));
    // The window holds its working by value: the same working is the same
    // problem with the same question and the same answer.
    const Working& now = m_window->working;
    if (now.problem_id() != before.problem_id() || now.given() != before.given() || now.result() != before.result()) {
        fail(QStringLiteral("the working changed on the way to the animations and back"));
    } else {
        say(QStringLiteral("ok    the working survived the trip to the animations and back"));
    }
    if (m_window->showing_animations()) {
        fail(QStringLiteral("the solver did not come back"));
    }
    try {
        const QStringList ids = problem_ids();
        int solved = 0;
        for (const QString& id : ids) {
            const stability::Json* given = example_for(id);
            if (given == nullptr) {
                continue;
            }
            try {
                stability::solve(id.toStdString(), *given);
                ++solved;
            } catch (const std::exception& error) {
                fail(QStringLiteral("%1 did not solve: %2").arg(id, QString::fromUtf8(error.what())));
            }
        }
        say(QStringLiteral("ok    %1 of %2 problem types solve their worked example").arg(solved).arg(ids.size()));
        if (solved != ids.size()) {
            fail(QStringLiteral("only %1 of %2 problem types solved").arg(solved).arg(ids.size()));
        }
    } catch (const std::exception& error) {
        fail(QStringLiteral("the engine could not be reached: %1").arg(QString::fromUtf8(error.what())));
    }
    try {
        ProblemChooser chooser;
        int listed = 0;
        for (const auto& [family, types] : chooser.families) {
            listed += static_cast<int>(types.size());
        }
        chooser.close();
        const int registered = static_cast<int>(problem_ids().size());
        say(QStringLiteral("ok    the chooser lists %1 problem types").arg(listed));
        if (listed != registered) {
            fail(QStringLiteral("the chooser lists %1 of %2").arg(listed).arg(registered));
        }
    } catch (const std::exception& error) {
        fail(QStringLiteral("the chooser could not be built: %1").arg(QString::fromUtf8(error.what())));
    }
    GuidedStepsWindow* window = m_window.get();
    open_and_close(QStringLiteral("Ctrl+O / Load a problem"), [window] { window->choose_from_catalogue(); });
    open_and_close(QStringLiteral("Help"), [window] { window->show_help(); });
    open_and_close(QStringLiteral("Definitions"), [window] { window->show_definitions(); });
    open_and_close(QStringLiteral("Tables"), [window] { window->show_tables(); });
    open_and_close(QStringLiteral("How to use this"), [window] { window->show_guide(); });
    try {
        const QString path = QDir(QDir::tempPath()).filePath(QStringLiteral("qa-stability-script.pdf"));
        const QString written = export_pdf(m_window->working, path);
        const qint64 size = QFileInfo(written).size();
        say(QStringLiteral("ok    the script exported to PDF, %1 bytes").arg(size));
        if (size < 1000) {
            fail(QStringLiteral("the PDF is only %1 bytes").arg(size));
        }
        QFile::remove(written);
    } catch (const std::exception& error) {
        fail(QStringLiteral("PDF export failed: %1").arg(QString::fromUtf8(error.what())));
    }
}

// ---------------------------------------------------------------------------
// Robustness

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
        if (widget == nullptr) {
            fail(QStringLiteral("%1: the %2 is missing").arg(label, name));
            return;
        }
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

void Drive::robustness_section()
{
    section(QStringLiteral("Robustness"));
    const std::vector<QJsonObject> all = entries();
    m_window->setWindowState(Qt::WindowNoState);
    m_window->resize(900, 600);
    pump(400);
    inside(QStringLiteral("small 900x600 (clamped to the minimum %1x%2)")
               .arg(m_window->minimumWidth())
               .arg(m_window->minimumHeight()));

    if (!all.empty()) {
        m_port->show_animation(chapter_of(all.front()), anchor_of(all.front()));
    }
    pump(300);
    const QStringList shown = m_window->header->labels_shown();
    const bool buttons_wide = std::all_of(m_window->header->_sized.begin(), m_window->header->_sized.end(),
                                          [](const QPushButton* b) { return b->width() >= b->minimumWidth(); });
    const int web_height = m_port->web() ? m_port->web()->height() : 0;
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

    const QString title = m_window->windowTitle();
    const QString display = QGuiApplication::applicationDisplayName();
    const bool title_ok = title == QLatin1String("Animations") && !display.isEmpty() && !title.contains(display);
    say(QStringLiteral("%1    title bar: \"%2\" + Qt appends the display name \"%3\" once")
            .arg(title_ok ? QStringLiteral("ok") : QStringLiteral("FAIL"), title, display));
    if (!title_ok) {
        m_faults << QStringLiteral("the title bar repeats the edition name");
    }

    if (QTreeWidget* tree = m_port->tree()) {
        tree->setFocus();
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QCoreApplication::sendEvent(tree, &down);
        pump(200);
        const QString anchor = m_port->current_anchor().value_or(QString());
        const bool down_ok = all.size() > 1 && anchor == anchor_of(all[1]);
        auto activations = std::make_shared<int>(0);
        const QMetaObject::Connection recorder =
            QObject::connect(tree, &QTreeWidget::itemActivated, tree, [activations] { ++*activations; });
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
        if (frame.width() < room.width() - 8 || frame.height() < room.height() - 8) {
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
    m_window->setWindowState(Qt::WindowNoState);
    m_window->resize(1560, 1000);
    pump(300);

    if (!all.empty()) {
        const QString anchor = anchor_of(all.front());
        const bool loaded = m_port->load_and_wait(chapter_of(all.front()), anchor, 20000);
        ++m_loads;
        m_port->show_animation(chapter_of(all.front()), anchor);
        pump(300);
        const QJsonObject found = probe(anchor);
        if (loaded && found.value(QStringLiteral("found")).toBool() && found.value(QStringLiteral("inview")).toBool()) {
            say(QStringLiteral("ok    the same animation opened twice stays in view"));
        } else {
            fail(QStringLiteral("opening the same animation twice: %1")
                     .arg(QString::fromUtf8(QJsonDocument(found).toJson(QJsonDocument::Compact))));
        }

        QElapsedTimer clock;
        clock.start();
        for (std::size_t i = 0; i < 20; ++i) {
            const QJsonObject& entry = all[(i * 7) % all.size()];
            m_port->show_animation(chapter_of(entry), anchor_of(entry));
            QApplication::processEvents();
        }
        const bool last = m_port->load_and_wait(m_port->current_chapter().value_or(1), std::nullopt, 20000);
        ++m_loads;
        say(QStringLiteral("%1    twenty rapid chapter switches in %2s, the last one %3")
                .arg(last ? QStringLiteral("ok") : QStringLiteral("FAIL"))
                .arg(QString::number(static_cast<double>(clock.elapsed()) / 1000.0, 'f', 1))
                .arg(last ? QStringLiteral("loaded") : QStringLiteral("DID NOT LOAD")));
        if (!last) {
            m_faults << QStringLiteral("a page did not load after rapid switching");
        }
    }
    const double end = rss_mb();
    say(QStringLiteral("rss at end %1 MB (start %2 MB, after %3 loads %4 MB)")
            .arg(mb(end), mb(m_rss_start))
            .arg(m_loads)
            .arg(mb(m_rss_loads)));
    if (m_rss_start > 0 && end - m_rss_start > 400.0) {
        fail(QStringLiteral("RSS grew by %1 MB over the session").arg(mb(end - m_rss_start)));
    }
}

// ---------------------------------------------------------------------------
// Offline

#ifdef CORVALEN_HAVE_ANIMATIONS
// The page's navigation check, asked from outside as a clicked link would ask it.
struct NavigationProbe : OfflinePage {
    static bool ask(OfflinePage* page, const QUrl& url)
    {
        return (page->*(&NavigationProbe::acceptNavigationRequest))(url, QWebEnginePage::NavigationTypeLinkClicked,
                                                                    true);
    }
};
#endif

void Drive::offline_section()
{
    section(QStringLiteral("Offline"));
#ifdef CORVALEN_HAVE_ANIMATIONS
    OfflineInterceptor* wall = interceptor();
    say(QStringLiteral("interceptor: %1 requests allowed (file/qrc/data only), %2 blocked")
            .arg(wall->allowed())
            .arg(wall->blocked()));
    const QDir folder(animations_dir());
    const bool inside_ok = allowed_url(QUrl::fromLocalFile(folder.filePath(QStringLiteral("ch01.html"))));
    const bool outside = allowed_url(QUrl::fromLocalFile(QStringLiteral("C:/Windows/win.ini")));
    const bool traversal = allowed_url(QUrl::fromLocalFile(animations_dir() + QStringLiteral("/../practice.json")));

    m_port->load_and_wait(1, QStringLiteral("lab1"), 30000);
    ++m_loads;
    bool nav = true;
    if (auto* page = qobject_cast<OfflinePage*>(m_port->page())) {
        nav = NavigationProbe::ask(page, QUrl::fromLocalFile(QStringLiteral("C:/Windows/win.ini")));
    }
    m_port->evaluate(QStringLiteral("location.href = 'file:///C:/Windows/win.ini'; true"), 10000);
    pump(1500);
    const bool stayed = m_port->page() != nullptr && m_port->page()->url().toString().contains(QLatin1String("ch01.html"));
    if (inside_ok && !outside && !traversal && !nav && stayed) {
        say(QStringLiteral("ok    file: is limited to the bundle: a chapter allowed, C:/Windows/win.ini and "
                           "../practice.json refused, and a page that set location.href to win.ini stayed on the chapter"));
    } else {
        fail(QStringLiteral("the file: wall leaks: inside=%1 outside=%2 traversal=%3 nav=%4 stayed=%5")
                 .arg(py_bool(inside_ok), py_bool(outside), py_bool(traversal), py_bool(nav), py_bool(stayed)));
    }

    const qint64 before = wall->blocked();
    m_port->load_html_and_wait(QStringLiteral("<html><body><img src=\"http://127.0.0.1:9/x.png\">"
                                              "<script>try { fetch('https://127.0.0.1:9/y').catch(function () {}); } "
                                              "catch (e) {}</script></body></html>"),
                               30000);
    pump(500);
    const qint64 grew = wall->blocked() - before;
    if (grew >= 1) {
        say(QStringLiteral("ok    http and https requests from a page were blocked (%1)").arg(grew));
    } else {
        fail(QStringLiteral("a page reaching for http was not blocked"));
    }
    const WebRtcFinding rtc = webrtc_datagrams(*m_port);
    if (!rtc.ran) {
        fail(QStringLiteral("the WebRTC page did not load against its loopback socket"));
    } else if (rtc.datagrams == 0) {
        say(QStringLiteral("ok    a page's WebRTC peer connection sent no datagram to a loopback socket"));
    } else {
        fail(QStringLiteral("a page's WebRTC peer connection sent %1 datagrams to a loopback socket").arg(rtc.datagrams));
    }
#else
    fail(QStringLiteral("the network wall is not in this build"));
#endif
}

}  // namespace

// ---------------------------------------------------------------------------
// The run

int Drive::run()
{
    // One drive at a time: two at once would each note the other's reading
    // switches as the reader's own and put them back so.
    QDir().mkpath(QFileInfo(drive_lock_path()).absolutePath());
    QLockFile lock(drive_lock_path());
    lock.setStaleLockTime(0);  // a lock is stale only when its drive has gone
    if (!lock.tryLock(60000)) {
        say(QStringLiteral("# Drive of the built Ostrel Edition with Animations"));
        say();
        fail(QStringLiteral("another QA drive is running"));
        return finish();
    }
    std::vector<std::pair<WatchedFolder, QSet<QString>>> folders;
    for (const WatchedFolder& folder : watched_folders()) {
        folders.emplace_back(folder, snapshot(folder.path, folder.depth));
    }

    say(QStringLiteral("# Drive of the built Ostrel Edition with Animations"));
    say();
    say(QStringLiteral("started %1").arg(now_text()));
    say(QStringLiteral("frozen %1").arg(py_bool(frozen())));
    say(QStringLiteral("executable %1").arg(program_file()));
    say();

    if (m_hooks.build_application) {
        m_hooks.build_application();
    }
    say(QStringLiteral("edition %1").arg(edition_id()));
    say(QStringLiteral("title %1").arg(window_title()));
    say(QStringLiteral("phase %1").arg(m_phase));
    say(QStringLiteral("platform %1").arg(qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("default"))));
    if (frozen() && edition_id() != QLatin1String("ostrel_animations")) {
        fail(QStringLiteral("this is not the Ostrel Edition with Animations"));
    }

    m_window = std::make_unique<GuidedStepsWindow>();
    m_window->resize(1560, 1000);
    m_window->show();
    pump(300);
    m_rss_start = rss_mb();
    say(QStringLiteral("rss at start %1 MB").arg(mb(m_rss_start)));
    say();

    if (!animations_section()) {
        m_window->close();
        return 1;
    }
    tree_labels();
    if (want(QStringLiteral("shots")) && m_shots) {
        screenshots();
    }
    if (!want(QStringLiteral("reading"))) {
        m_port->reset_view();
        restore_reading();
    } else {
        reading_section();
    }

    const Working before = m_window->working;
    m_window->show_solver();
    pump(200);
    if (want(QStringLiteral("solver"))) {
        solver_section(before);
    }
    to_animations();
    pump(200);
    if (want(QStringLiteral("robust"))) {
        robustness_section();
    }
    offline_section();

    restore_reading();
    for (const auto& [folder, before] : folders) {
        const QSet<QString> now = snapshot(folder.path, folder.depth);
        QStringList added;
        for (const QString& name : now) {
            if (!before.contains(name)) {
                added << name;
            }
        }
        std::sort(added.begin(), added.end());
        const QString& name = folder.name;
        say(QStringLiteral("%1 new entries this session: %2")
                .arg(name, added.isEmpty() ? QStringLiteral("none") : added.join(QStringLiteral(", "))));
        const QStringList forbidden = forbidden_entries(added);
        if (!forbidden.isEmpty()) {
            fail(QStringLiteral("%1 gained %2").arg(name, forbidden.join(QStringLiteral(", "))));
        }
    }
    m_window->close();
    return finish();
}

int drive(const QString& report_path, const std::optional<QString>& shots_dir, const QString& phase,
          const DriveHooks& hooks)
{
    Drive run(report_path, shots_dir, phase, hooks);
    return run.run();
}

}  // namespace app::checks
