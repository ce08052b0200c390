#pragma once
// The checks' one way into the Animations screen. The self-test and the QA
// drive read the screen only through this port: its index and outcomes, its
// blocking loads and page scripts, its reading aids and the widgets the drive
// measures. `port_for` wraps the screen the window made (or one made on its
// own for the self-test); a build whose screen offers no port gives none,
// and the checks then say that they could not reach it.
//
//   auto port = port_for(window.animations);
//   port->load(29, "anim1")                     true
//   port->evaluate("document.title")             "Chapter 29"

#include "stability/json.h"

#include <QMap>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

class QTreeWidget;
class QWidget;
class QWebEnginePage;

namespace app::checks {

class AnimationsPort {
public:
    /// The limit of a page load of the checks.
    static constexpr int LOAD_MS = 30000;
    /// The limit of the first page load of a process: it starts the web
    /// engine's own processes, which on a busy machine takes far longer.
    static constexpr int FIRST_LOAD_MS = 120000;

    virtual ~AnimationsPort() = default;

    /// A chapter loaded afresh (or a page given as text) and waited for:
    /// the process's first load of any port waits up to FIRST_LOAD_MS,
    /// every later one `limit_ms`. True when it loaded in time.
    bool load(int chapter, const std::optional<QString>& anchor, int limit_ms = LOAD_MS);
    bool load_html(const QString& html, int limit_ms = LOAD_MS);
    /// How long the last of those loads took, in milliseconds.
    qint64 last_load_ms() const { return m_last_load_ms; }

    /// The screen itself.
    virtual QWidget* widget() = 0;

    /// The animation index as the screen read it.
    virtual const stability::Json& index() const = 0;
    virtual int chapter_count() const = 0;
    virtual int animation_count() const = 0;
    /// Whether the outcomes hold an entry for the panel, and how many
    /// entries they hold in all.
    virtual bool has_outcome(int chapter, const QString& anchor) const = 0;
    virtual int outcome_count() const = 0;
    /// Whether the outcome panel shows some text now, and its height.
    virtual bool outcome_text_shown() const = 0;
    virtual int outcome_panel_height() const = 0;

    virtual void show_animation(int chapter, const std::optional<QString>& anchor = std::nullopt) = 0;
    virtual bool load_and_wait(int chapter, const std::optional<QString>& anchor, int limit_ms) = 0;
    virtual bool load_html_and_wait(const QString& html, int limit_ms) = 0;
    /// The script's value, or nothing when it did not answer in time.
    virtual std::optional<QVariant> evaluate(const QString& script, int limit_ms) = 0;
    /// The page script that scrolls to an anchor and answers whether it
    /// found it.
    virtual QString scroll_script(const QString& anchor) const = 0;

    virtual QMap<QString, bool> reading_state() const = 0;
    virtual void set_reading(const QString& key, bool on) = 0;
    virtual void reset_view() = 0;

    virtual std::optional<int> current_chapter() const = 0;
    virtual std::optional<QString> current_anchor() const = 0;

    virtual QTreeWidget* tree() = 0;
    virtual QWidget* web() = 0;
    virtual QWebEnginePage* page() = 0;

private:
    template <typename Load>
    bool timed(int limit_ms, Load&& load);

    qint64 m_last_load_ms = 0;
};

/// A load's outcome for a report line: "loaded", with " (loaded in {n} s)"
/// after it when it took more than LOAD_MS, or "DID NOT LOAD".
QString loaded_words(bool loaded, qint64 took_ms);

/// The port of a screen, or nothing when `view` is null or the build's
/// screen offers none.
std::unique_ptr<AnimationsPort> port_for(QWidget* view);

/// A new Animations screen on its own (no window), or null when the build
/// has none. The caller owns it.
QWidget* make_animations_view();

/// Test seam: replaces both of the above, the port maker then being asked
/// even for a null view (nothing puts the build's own back).
void set_animations_factory(std::function<std::unique_ptr<AnimationsPort>(QWidget*)> port,
                            std::function<QWidget*()> make);

}  // namespace app::checks
