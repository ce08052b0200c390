#pragma once
// The one way the window puts up a message box. By default a box is shown
// modally; a test installs a sink that records the message instead, so the
// window's warning and information paths run headless without blocking.
//
//   notifier::set_sink([&](const notifier::Message& m) { seen.push_back(m); });
//   notifier::warning(this, "Print", "The printer could not be reached.");   recorded, not shown

#include <QMessageBox>
#include <QString>
#include <QWidget>

#include <functional>
#include <utility>

namespace app::notifier {

enum class Kind { Information, Warning };

struct Message {
    Kind kind = Kind::Information;
    QString title;
    QString text;
};

using Sink = std::function<void(const Message&)>;

inline Sink& sink_slot()
{
    static Sink sink;
    return sink;
}

/// Installs a sink that receives every message instead of a box; an empty
/// sink puts the boxes back.
inline void set_sink(Sink sink) { sink_slot() = std::move(sink); }

inline void notify(QWidget* parent, Kind kind, const QString& title, const QString& text)
{
    if (const Sink& sink = sink_slot()) {
        sink(Message{kind, title, text});
        return;
    }
    if (kind == Kind::Warning) {
        QMessageBox::warning(parent, title, text);
    } else {
        QMessageBox::information(parent, title, text);
    }
}

inline void warning(QWidget* parent, const QString& title, const QString& text)
{
    notify(parent, Kind::Warning, title, text);
}

inline void information(QWidget* parent, const QString& title, const QString& text)
{
    notify(parent, Kind::Information, title, text);
}

}  // namespace app::notifier
