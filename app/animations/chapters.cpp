#include "app/animations/chapters.h"

#include "stability/numfmt.h"
#include "stability/tables/store.h"

#include <QDir>
#include <QRegularExpression>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace app {

namespace {

using stability::Json;

// A JSON file of the animations folder, or nothing when it is missing,
// unreadable, not JSON or refused by the data layer's reader, which opens
// only a regular file whose real path lies inside the animations folder: a
// FIFO, a device or a link leading out of the folder is refused before
// anything is opened.
std::optional<Json> read_json(const char* name)
{
    return stability::read_json_file(stability::data_dir() / "animations" / name);
}

Json empty_index()
{
    return Json{{"chapters", Json::array()}, {"animations", Json::array()}, {"per_volume", Json::object()},
                {"total", 0}};
}

// The text form of a value, as a list field or an anchor shows it.
QString text_form(const Json& value)
{
    if (value.is_string()) {
        return QString::fromStdString(value.get<std::string>());
    }
    if (value.is_boolean()) {
        return value.get<bool>() ? QStringLiteral("True") : QStringLiteral("False");
    }
    if (value.is_number_integer()) {
        return QString::fromStdString(stability::shortest(value.get<std::int64_t>()));
    }
    if (value.is_number()) {
        return QString::fromStdString(stability::shortest(value.get<double>()));
    }
    if (value.is_null()) {
        return QString();
    }
    return QString::fromStdString(value.dump());
}

// A chapter number: a whole number, a number cut to its whole part, or a
// text that reads as a whole number.
std::optional<int> chapter_of(const Json& value)
{
    if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
            return std::nullopt;
        }
        return static_cast<int>(number);
    }
    if (value.is_number_float()) {
        const double number = std::trunc(value.get<double>());
        if (!std::isfinite(number) || std::abs(number) > std::numeric_limits<int>::max()) {
            return std::nullopt;
        }
        return static_cast<int>(number);
    }
    if (value.is_string()) {
        static const QRegularExpression whole(QStringLiteral("^\\s*[+-]?[0-9]+\\s*$"));
        const QString text = QString::fromStdString(value.get<std::string>());
        if (!whole.match(text).hasMatch()) {
            return std::nullopt;
        }
        bool ok = false;
        const int number = text.trimmed().toInt(&ok);
        return ok ? std::optional<int>(number) : std::nullopt;
    }
    return std::nullopt;
}

bool missing(const Json& entry, const char* key)
{
    const auto found = entry.find(key);
    return found == entry.end() || found->is_null();
}

struct Pair {
    std::optional<std::string> key;
    const Json* entry;
};

// The (key, entry) pairs of the file's three shapes.
std::vector<Pair> pairs_of(const Json& document)
{
    const Json* holder = &document;
    if (document.is_object()) {
        if (const auto found = document.find("outcomes"); found != document.end()) {
            holder = &*found;
        } else if (const auto entries = document.find("entries"); entries != document.end()) {
            holder = &*entries;
        }
    }
    std::vector<Pair> pairs;
    if (holder->is_array()) {
        for (const Json& entry : *holder) {
            pairs.push_back({std::nullopt, &entry});
        }
    } else if (holder->is_object()) {
        for (const auto& [key, entry] : holder->items()) {
            pairs.push_back({key, &entry});
        }
    }
    return pairs;
}

}  // namespace

QString animations_dir()
{
    return QDir(QString::fromStdString(stability::data_dir().string())).filePath(QStringLiteral("animations"));
}

Json load_index()
{
    std::optional<Json> document = read_json("index.json");
    if (!document || !document->is_object()) {
        return empty_index();
    }
    return std::move(*document);
}

QUrl chapter_url(int chapter)
{
    const QString name = QStringLiteral("ch%1.html").arg(chapter, 2, 10, QLatin1Char('0'));
    return QUrl::fromLocalFile(QDir(animations_dir()).filePath(name));
}

Outcomes load_outcomes()
{
    Outcomes outcomes;
    const std::optional<Json> document = read_json("outcomes.json");
    if (!document) {
        return outcomes;
    }
    // The chapter, the separator and the anchor of a key such as "ch12:lab1".
    static const QRegularExpression named(QStringLiteral("^[^0-9]*([0-9]+)[^\\p{L}\\p{N}_]+([\\p{L}\\p{N}_]+)$"),
                                          QRegularExpression::UseUnicodePropertiesOption);
    for (const auto& [key, entry] : pairs_of(*document)) {
        if (!entry->is_object()) {
            continue;
        }
        Json chapter = entry->value("chapter", Json());
        Json anchor = entry->value("anchor", Json());
        if ((missing(*entry, "chapter") || missing(*entry, "anchor")) && key) {
            const QRegularExpressionMatch match = named.match(QString::fromStdString(*key).trimmed());
            if (match.hasMatch()) {
                chapter = match.captured(1).toStdString();
                anchor = match.captured(2).toStdString();
            }
        }
        const std::optional<int> number = chapter_of(chapter);
        const QString name = text_form(anchor);
        if (!number || name.isEmpty()) {
            continue;
        }
        outcomes[{*number, name}] = *entry;
    }
    return outcomes;
}

QStringList _as_list(const Json& value)
{
    QStringList items;
    const auto keep = [&items](const QString& text) {
        if (!text.trimmed().isEmpty()) {
            items << text;
        }
    };
    if (value.is_string()) {
        keep(text_form(value));
    } else if (value.is_array()) {
        for (const Json& element : value) {
            keep(text_form(element));
        }
    } else if (value.is_object()) {
        for (const auto& [key, element] : value.items()) {
            Q_UNUSED(element);
            keep(QString::fromStdString(key));
        }
    }
    return items;
}

}  // namespace app
