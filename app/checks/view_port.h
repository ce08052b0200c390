#pragma once
// The port over the Animations screen, written against the screen's own
// operations and fields, one for one. It is a template so that it is
// compiled only where the screen's class is known:
//
//   #include "app/animations/<the screen's header>"
//   return std::make_unique<ViewPort<AnimationsView>>(qobject_cast<AnimationsView*>(view));
//
// The screen is expected to offer: `index` (engine JSON), `outcomes` (a map
// keyed by (chapter, anchor)), `current_chapter` and `current_anchor`
// (optionals), the widgets `tree`, `web`, `page` and `outcome_panel`,
// `show_animation`, `load_and_wait`, `load_html_and_wait`, `evaluate`,
// `reading_state`, `set_reading`, `reset_view`, `chapter_count`,
// `animation_count`, `outcome_text_shown` and the scroll script `scroll_script(anchor)`.

#include "app/animations/reading.h"
#include "app/checks/animations_port.h"

#include <QWebEngineView>
#include <QWidget>

#include <type_traits>

namespace app::checks {

template <typename View>
class ViewPort final : public AnimationsPort {
public:
    explicit ViewPort(View* view) : m_view(view) {}

    QWidget* widget() override { return m_view; }
    const stability::Json& index() const override { return m_view->index; }
    int chapter_count() const override { return m_view->chapter_count(); }
    int animation_count() const override { return m_view->animation_count(); }
    bool has_outcome(int chapter, const QString& anchor) const override
    {
        return m_view->outcomes.count({chapter, anchor}) > 0;
    }
    int outcome_count() const override { return static_cast<int>(m_view->outcomes.size()); }
    bool outcome_text_shown() const override { return !m_view->outcome_text_shown().isEmpty(); }
    int outcome_panel_height() const override
    {
        return m_view->outcome_panel && m_view->outcome_panel->isVisible() ? m_view->outcome_panel->height() : 0;
    }

    void show_animation(int chapter, const std::optional<QString>& anchor) override
    {
        m_view->show_animation(chapter, anchor);
    }
    bool load_and_wait(int chapter, const std::optional<QString>& anchor, int limit_ms) override
    {
        return m_view->load_and_wait(chapter, anchor, limit_ms);
    }
    bool load_html_and_wait(const QString& html, int limit_ms) override
    {
        return m_view->load_html_and_wait(html, limit_ms);
    }
    std::optional<QVariant> evaluate(const QString& script, int limit_ms) override
    {
        auto value = m_view->evaluate(script, limit_ms);
        if constexpr (std::is_same_v<std::decay_t<decltype(value)>, QVariant>) {
            return value.isValid() ? std::optional<QVariant>(value) : std::nullopt;
        } else {
            return value ? std::optional<QVariant>(*value) : std::nullopt;
        }
    }
    QString scroll_script(const QString& anchor) const override
    {
        return View::scroll_script(anchor);
    }

    QMap<QString, bool> reading_state() const override
    {
        QMap<QString, bool> out;
        const auto state = m_view->reading_state();
        for (auto it = state.begin(); it != state.end(); ++it) {
            out.insert(it.key(), it.value());
        }
        return out;
    }
    void set_reading(const QString& key, bool on) override { m_view->set_reading(key, on); }
    void reset_view() override { m_view->reset_view(); }

    std::optional<int> current_chapter() const override { return m_view->current_chapter; }
    std::optional<QString> current_anchor() const override { return m_view->current_anchor; }

    QTreeWidget* tree() override { return m_view->tree; }
    QWidget* web() override { return m_view->web; }
    QWebEnginePage* page() override { return m_view->page; }

private:
    View* m_view;
};

}  // namespace app::checks
