#include "app/questions/catalogue.h"


#include "stability/errors.h"
#include "stability/numfmt.h"
#include "stability/registry.h"
#include "stability/tables/store.h"

#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace app::catalogue {

namespace {

using stability::Json;

struct Catalogue {
    Json document;
    // Kept entries in file order (groups by problem id keep the same order
    // within a problem, and by_id takes the first match either way).
    std::vector<const Json*> kept;
};

std::optional<std::filesystem::path>& path_override()
{
    static std::optional<std::filesystem::path> path;
    return path;
}

std::optional<Catalogue>& slot()
{
    static std::optional<Catalogue> catalogue;
    return catalogue;
}

Json read_document(const std::filesystem::path& path)
{
    try {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            return Json::object();
        }
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Json document = Json::parse(text);
        return document.is_object() ? document : Json::object();
    } catch (const std::exception&) {
        return Json::object();
    }
}

const Catalogue& catalogue()
{
    std::optional<Catalogue>& held = slot();
    if (held) {
        return *held;
    }
    held.emplace();
    std::filesystem::path path;
    try {
        path = path_override() ? *path_override() : stability::data_dir() / "practice.json";
    } catch (const std::exception&) {
        return *held;
    }
    held->document = read_document(path);
    std::set<std::string> implemented;
    try {
        implemented = stability::IMPLEMENTED();
    } catch (const std::exception&) {
        return *held;
    }
    const auto problems = held->document.find("problems");
    if (problems == held->document.end() || !problems->is_array()) {
        return *held;
    }
    for (const Json& entry : *problems) {
        if (!entry.is_object()) {
            continue;
        }
        const auto problem = entry.find("problem");
        if (problem == entry.end() || !problem->is_string() || problem->get<std::string>().empty() ||
            !implemented.count(problem->get<std::string>())) {
            continue;
        }
        const auto given = entry.find("given");
        if (given == entry.end() || !given->is_object() || given->empty()) {
            continue;
        }
        held->kept.push_back(&entry);
    }
    return *held;
}

QString to_text(const Json& value)
{
    if (value.is_string()) {
        return QString::fromStdString(value.get<std::string>());
    }
    if (value.is_null()) {
        return QString();
    }
    if (value.is_number_integer()) {
        return QString::fromStdString(stability::shortest(value.get<std::int64_t>()));
    }
    if (value.is_number()) {
        return QString::fromStdString(stability::general(value.get<double>()));
    }
    if (value.is_boolean()) {
        return value.get<bool>() ? QStringLiteral("True") : QStringLiteral("False");
    }
    return QString::fromStdString(value.dump());
}

QStringList lines_of(const Json& question, const char* field)
{
    QStringList out;
    const auto list = question.find(field);
    if (list == question.end() || !list->is_array()) {
        return out;
    }
    for (const Json& item : *list) {
        const QString line = to_text(item);
        if (!line.trimmed().isEmpty()) {
            out.push_back(line);
        }
    }
    return out;
}

const Json* question_of(const Json& entry)
{
    if (!entry.is_object()) {
        return nullptr;
    }
    const auto question = entry.find("question");
    return question != entry.end() && question->is_object() ? &*question : nullptr;
}

const std::set<std::string>& not_question()
{
    static const std::set<std::string> keys = {"id",     "book",   "note",    "ship",    "table",
                                               "source", "tables", "case_id", "problem", "problem_id"};
    return keys;
}

const std::vector<std::pair<std::string, QString>>& unit_endings()
{
    static const std::vector<std::pair<std::string, QString>> units = {
        {"_m", "m"},     {"_t", "t"},       {"_tm", "tm"}, {"_deg", "degrees"}, {"_m2", "m2"},
        {"_m3", "m3"},   {"_m4", "m4"},     {"_cm", "cm"}, {"_pct", "per cent"},
    };
    return units;
}

const std::map<std::string, QString>& say_words()
{
    static const std::map<std::string, QString> words = {
        {"lbp", "LBP"},   {"kg", "KG"},    {"km", "KM"},           {"kb", "KB"},        {"bm", "BM"},
        {"gm", "GM"},     {"gz", "GZ"},    {"lcg", "LCG"},         {"lcb", "LCB"},      {"lcf", "LCF"},
        {"tcg", "TCG"},   {"vcg", "VCG"},  {"fsm", "FSM"},         {"mctc", "MCTC"},    {"tpc", "TPC"},
        {"rd", "RD"},     {"foap", "from the AP"}, {"deg", "degrees"}, {"cl", "the centreline"},
    };
    return words;
}

bool ends_with(const std::string& text, const std::string& tail)
{
    return text.size() > tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::optional<QString> value_text(const Json& value)
{
    if (value.is_boolean()) {
        return value.get<bool>() ? QStringLiteral("yes") : QStringLiteral("no");
    }
    if (value.is_number()) {
        return QString::fromStdString(stability::general(value.get<double>()));
    }
    if (value.is_array()) {
        if (value.empty() || value.size() > 12) {
            return std::nullopt;
        }
        QStringList parts;
        for (const Json& item : value) {
            if (!item.is_number()) {
                return std::nullopt;
            }
            parts.push_back(QString::fromStdString(stability::general(item.get<double>())));
        }
        return parts.join(QStringLiteral(", "));
    }
    if (value.is_string()) {
        const QString text = QString::fromStdString(value.get<std::string>()).trimmed();
        if (!text.isEmpty()) {
            return text;
        }
    }
    return std::nullopt;
}

}  // namespace

const Json* by_id(const QString& question_id)
{
    const std::string wanted = question_id.toStdString();
    for (const Json* entry : catalogue().kept) {
        const auto id = entry->find("id");
        if (id != entry->end() && id->is_string() && id->get<std::string>() == wanted) {
            return entry;
        }
    }
    return nullptr;
}

int total() { return static_cast<int>(catalogue().kept.size()); }

QString ship_of(const Json* entry)
{
    if (!entry || !entry->is_object()) {
        return QString();
    }
    const auto ship = entry->find("ship");
    if (ship == entry->end()) {
        return QString();
    }
    const QString code = to_text(*ship).trimmed();
    if (code == QLatin1String("A")) {
        return QStringLiteral("Ship A");
    }
    if (code == QLatin1String("B")) {
        return QStringLiteral("Ship B");
    }
    if (code == QLatin1String("box")) {
        return QStringLiteral("A box-shaped vessel");
    }
    if (code == QLatin1String("generic") || code == QLatin1String("given")) {
        return QStringLiteral("Figures given in the question");
    }
    // Each word with its first letter in capitals and the rest in lower case.
    QString out = code.toLower();
    bool start = true;
    for (QChar& c : out) {
        if (c.isLetter()) {
            if (start) {
                c = c.toUpper();
            }
            start = false;
        } else {
            start = true;
        }
    }
    return out;
}

QStringList question_text(const Json& entry)
{
    const Json* question = question_of(entry);
    if (!question) {
        return {};
    }
    QStringList out;
    for (const char* field : {"opening", "operations", "spaces", "asked"}) {
        out += lines_of(*question, field);
    }
    return out;
}

QStringList question_data(const Json& entry)
{
    const Json* question = question_of(entry);
    return question ? lines_of(*question, "other_data") : QStringList();
}

QStringList given_lines(const Json* entry)
{
    QStringList out;
    if (!entry || !entry->is_object()) {
        return out;
    }
    const auto given = entry->find("given");
    if (given == entry->end() || !given->is_object()) {
        return out;
    }
    for (auto it = given->begin(); it != given->end(); ++it) {
        const std::string& key = it.key();
        if (not_question().count(key)) {
            continue;
        }
        const std::optional<QString> value = value_text(it.value());
        if (!value) {
            continue;
        }
        std::string stem = key;
        QString unit;
        // The longest ending that fits ("_m3" before "_m").
        std::size_t best = 0;
        for (const auto& [ending, printed] : unit_endings()) {
            if (ends_with(key, ending) && ending.size() > best) {
                best = ending.size();
                unit = printed;
            }
        }
        stem = key.substr(0, key.size() - best);
        QStringList words;
        for (const QString& piece : QString::fromStdString(stem).split(QLatin1Char('_'), Qt::SkipEmptyParts)) {
            const auto said = say_words().find(piece.toStdString());
            words.push_back(said != say_words().end() ? said->second : piece);
        }
        if (!words.isEmpty()) {
            QString& first = words.front();
            bool has_letters = false;
            bool all_lower = true;
            for (const QChar c : first) {
                if (c.isLetter()) {
                    has_letters = true;
                    all_lower = all_lower && c.isLower();
                }
            }
            if (has_letters && all_lower) {
                first[0] = first[0].toUpper();
            }
        }
        const QString name = words.isEmpty() ? QString::fromStdString(key) : words.join(QLatin1Char(' '));
        out.push_back(name + QStringLiteral(": ") + *value + (unit.isEmpty() ? QString() : QStringLiteral(" ") + unit));
    }
    return out;
}

QStringList figures(const Json& entry)
{
    const QStringList stated = question_data(entry);
    if (stated.size() >= 3) {
        return stated;
    }
    const QStringList made = given_lines(&entry);
    return made.size() > stated.size() ? made : stated;
}

namespace detail {

void reset(const std::filesystem::path& path)
{
    slot().reset();
    if (path.empty()) {
        path_override().reset();
    } else {
        path_override() = path;
    }
}

}  // namespace detail

}  // namespace app::catalogue
