/*
 * Turns a JSON file of practice questions into lists and display text. The first query reads the
 * file, keeps the entries whose problem type the engine implements and whose given figures are not
 * empty, groups them by problem and holds the result; later queries read the held copy. Lookups
 * hand out pointers into that held document, and the text functions take such an entry and build
 * ship names, question lines, figures and answers from it. detail::reset drops the held copy and
 * sets the path for the next load, so pointers obtained earlier must not be used after it.
 */
#include "app/questions/catalogue.h"
#include "app/working/working.h"


#include "stability/numfmt.h"
#include "stability/registry.h"
#include "stability/tables/store.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <optional>
#include <set>
#include <string>

namespace app::catalogue {

using stability::Json;

// ship_of compares codes exactly, case included; a code that is not listed here is shown in title
// case instead.
const std::array<ShipWords, 5> SHIP_WORDS = {{
    {"A", "Ship A"},
    {"B", "Ship B"},
    {"box", "A box-shaped vessel"},
    {"generic", "Figures given in the question"},
    {"given", "Figures given in the question"},
}};

// Matched against the whole key, so "ship" is left out of the given figures while a key such as
// "ship_speed" would be shown.
const std::array<std::string_view, 10> NOT_QUESTION = {
    "id", "book", "note", "ship", "table", "source", "tables", "case_id", "problem", "problem_id",
};

// Each ending starts with the underscore, so "lbp_m" loses its "_m" and gains the unit m, while
// "gm" stays whole.
const std::array<UnitEnding, 9> UNITS = {{
    {"_m", "m"},
    {"_t", "t"},
    {"_tm", "tm"},
    {"_deg", "degrees"},
    {"_m2", "m2"},
    {"_m3", "m3"},
    {"_m4", "m4"},
    {"_cm", "cm"},
    {"_pct", "per cent"},
}};

// Looked up by a whole piece between underscores, in lower case; a piece that is not listed is
// shown as it is written.
const std::array<Said, 19> SAY = {{
    {"lbp", "LBP"},  {"kg", "KG"},   {"km", "KM"},     {"kb", "KB"},     {"bm", "BM"},
    {"gm", "GM"},    {"gz", "GZ"},   {"lcg", "LCG"},   {"lcb", "LCB"},   {"lcf", "LCF"},
    {"tcg", "TCG"},  {"vcg", "VCG"}, {"fsm", "FSM"},   {"mctc", "MCTC"}, {"tpc", "TPC"},
    {"rd", "RD"},    {"foap", "from the AP"},          {"deg", "degrees"},
    {"cl", "the centreline"},
}};

namespace {

/// The kept entries grouped by problem id, the groups in the order their id
/// first appears; the pointers are into `document`.
struct Catalogue {
    // Must be in its final place before `groups` is filled. Replacing or copying it afterwards
    // would leave the pointers aimed at the old elements.
    Json document;
    std::vector<std::pair<std::string, std::vector<const Json*>>> groups;
    int total = 0;
};

// Empty means the default practice.json in the engine's data directory.
std::optional<std::filesystem::path>& path_override()
{
    static std::optional<std::filesystem::path> path;
    return path;
}

// An empty optional means not loaded yet; an optional holding an empty catalogue means a load was
// tried and gave nothing.
std::optional<Catalogue>& slot()
{
    static std::optional<Catalogue> catalogue;
    return catalogue;
}

bool is_kept(const Json& entry, const std::set<std::string>& implemented)
{
    if (!entry.is_object()) {
        return false;
    }
    // The type test stands before get<std::string>, which throws on a value of another type.
    const auto problem = entry.find("problem");
    if (problem == entry.end() || !problem->is_string() || problem->get<std::string>().empty() ||
        !implemented.count(problem->get<std::string>())) {
        return false;
    }
    const auto given = entry.find("given");
    return given != entry.end() && given->is_object() && !given->empty();
}

const Catalogue& catalogue()
{
    std::optional<Catalogue>& held = slot();
    if (held) {
        return *held;
    }
    // Filled before any work starts, so each early return below leaves an empty catalogue in
    // place. A failed load is therefore not tried again, nor its warning repeated, until
    // detail::reset.
    held.emplace();
    std::filesystem::path path;
    try {
        path = path_override() ? *path_override() : stability::data_dir() / "practice.json";
    } catch (const std::exception&) {
        return *held;
    }
    std::string reason;
    std::optional<Json> document = stability::read_json_file(path, &reason);
    if (!document) {
        qWarning("The practice questions are not shown: %s", reason.c_str());
    }
    if (!document || !document->is_object()) {
        return *held;
    }
    // Moved in before the loop takes addresses, since the groups must point into the held document
    // and not into the local one.
    held->document = std::move(*document);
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
    // Taken by reference because the entry's address is stored below; a copy would be gone at the
    // end of each pass.
    for (const Json& entry : *problems) {
        if (!is_kept(entry, implemented)) {
            continue;
        }
        const std::string problem = entry.at("problem").get<std::string>();
        // A linear search over a vector keeps the groups in order of first appearance. Entries for
        // problems b, a, b give the group b with two, then a with one, and a total of 3.
        auto group = std::find_if(held->groups.begin(), held->groups.end(),
                                  [&](const auto& g) { return g.first == problem; });
        if (group == held->groups.end()) {
            held->groups.emplace_back(problem, std::vector<const Json*>{});
            group = std::prev(held->groups.end());
        }
        group->second.push_back(&entry);
        ++held->total;
    }
    return *held;
}

// Null when no kept entry has this problem id, which callers turn into a zero count or an empty
// list.
const std::vector<const Json*>* group_of(const QString& problem_id)
{
    const std::string wanted = problem_id.toStdString();
    for (const auto& [problem, entries] : catalogue().groups) {
        if (problem == wanted) {
            return &entries;
        }
    }
    return nullptr;
}

QString number_text(const Json& value)
{
    // The JSON library counts unsigned values as integers too. One above the signed 64-bit
    // maximum, such as 9223372036854775808, would not fit the cast below, so it is written as a
    // double instead.
    if (value.is_number_integer() &&
        (!value.is_number_unsigned() ||
         value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))) {
        return QString::fromStdString(stability::shortest(value.get<std::int64_t>()));
    }
    return QString::fromStdString(stability::general(value.get<double>()));
}

/// An element of a question list as text: a text as it stands, a number in
/// the general form (at most six significant figures), true/false as yes/no,
/// null as nothing, a list or mapping as its JSON text.
QString to_text(const Json& value)
{
    if (value.is_string()) {
        return QString::fromStdString(value.get<std::string>());
    }
    if (value.is_null()) {
        return QString();
    }
    if (value.is_boolean()) {
        return value.get<bool>() ? QStringLiteral("yes") : QStringLiteral("no");
    }
    if (value.is_number()) {
        return number_text(value);
    }
    return QString::fromStdString(value.dump());
}

// A missing field or one that is not a list gives no lines. Blank items are dropped, null among
// them because to_text makes it empty; the others keep their own spacing.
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

bool is_bookkeeping(const std::string& key)
{
    return std::find(NOT_QUESTION.begin(), NOT_QUESTION.end(), key) != NOT_QUESTION.end();
}

bool ends_with(const std::string& text, std::string_view tail)
{
    // The size test must come first: the subtraction is unsigned and would wrap round for a text
    // shorter than the tail.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// No value means the figure is left out of the list: null, a mapping, a blank text, an empty list,
// one of more than 12 items, or one holding anything but numbers.
std::optional<QString> value_text(const Json& value)
{
    if (value.is_boolean()) {
        return value.get<bool>() ? QStringLiteral("yes") : QStringLiteral("no");
    }
    if (value.is_number()) {
        return number_text(value);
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
            parts.push_back(number_text(item));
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

/// The name and unit a candidate would say for a key: "lcg_initial_foap_m"
/// gives ("LCG initial from the AP", "m").
std::pair<QString, QString> name_and_unit(const std::string& key)
{
    // The longest ending that fits ("_m3" before "_m").
    std::size_t cut = 0;
    QString unit;
    // When no ending fits, `cut` stays 0 and the whole key becomes the stem. For
    // "lcg_initial_foap_m" the ending "_m" gives cut 2 and the stem "lcg_initial_foap".
    for (const UnitEnding& ending : UNITS) {
        if (ends_with(key, ending.ending) && ending.ending.size() > cut) {
            cut = ending.ending.size();
            unit = QString::fromUtf8(ending.unit.data(), static_cast<int>(ending.unit.size()));
        }
    }
    QStringList words;
    const QString stem = QString::fromStdString(key.substr(0, key.size() - cut));
    for (const QString& piece : stem.split(QLatin1Char('_'), Qt::SkipEmptyParts)) {
        const std::string wanted = piece.toStdString();
        const auto said = std::find_if(SAY.begin(), SAY.end(), [&](const Said& s) { return s.piece == wanted; });
        words.push_back(said != SAY.end() ? QString::fromUtf8(said->words.data(), static_cast<int>(said->words.size()))
                                          : piece);
    }
    // A key that is nothing but an ending, such as "_m", leaves an empty stem; the raw key then
    // serves as the name, so that words.front() below has something to refer to.
    if (words.isEmpty()) {
        return {QString::fromStdString(key), unit};
    }
    QString& first = words.front();
    bool has_letters = false;
    bool all_lower = true;
    for (const QChar c : first) {
        if (c.isLetter()) {
            has_letters = true;
            all_lower = all_lower && c.isLower();
        }
    }
    // Only a first word wholly in lower case gets a capital: "draught" becomes "Draught", while
    // "LCG" and "from the AP" stay as they are.
    if (has_letters && all_lower) {
        first[0] = first[0].toUpper();
    }
    return {words.join(QLatin1Char(' ')), unit};
}

/// Every run of white space one blank, none at either end.
QString collapsed(const QString& text) { return text.simplified(); }

/// Lengths and cuts count characters, not UTF-16 units, so a cut never
/// splits a character outside the basic plane.
int length_of(const QString& text) { return static_cast<int>(text.toUcs4().size()); }

QString first_characters(const QString& text, int count)
{
    // Held in a local because fromUcs4 reads straight from its buffer. The count is capped at the
    // length, so a short text comes back whole.
    const QList<uint> points = text.toUcs4();
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData()),
                             std::min<qsizetype>(count, points.size()));
}

}  // namespace

int count_for(const QString& problem_id)
{
    const std::vector<const Json*>* entries = group_of(problem_id);
    return entries ? static_cast<int>(entries->size()) : 0;
}

// The vector is the caller's own copy, but the entries still belong to the catalogue and last
// until detail::reset.
std::vector<const Json*> questions_for(const QString& problem_id)
{
    const std::vector<const Json*>* entries = group_of(problem_id);
    return entries ? *entries : std::vector<const Json*>{};
}

int total() { return catalogue().total; }

// Searches kept entries only, group by group; with a duplicate id the first one met wins, and an
// id that is not a text does not match.
const Json* by_id(const QString& question_id)
{
    const std::string wanted = question_id.toStdString();
    for (const auto& group : catalogue().groups) {
        for (const Json* entry : group.second) {
            const auto id = entry->find("id");
            if (id != entry->end() && id->is_string() && id->get<std::string>() == wanted) {
                return entry;
            }
        }
    }
    return nullptr;
}

QString ship_of(const Json* entry)
{
    if (!entry || !entry->is_object()) {
        return QString();
    }
    const auto ship = entry->find("ship");
    if (ship == entry->end()) {
        return QString();
    }
    // Going through to_text lets a code written as a number work as well as a text.
    const QString code = to_text(*ship).trimmed();
    for (const ShipWords& known : SHIP_WORDS) {
        if (code == QLatin1String(known.code.data(), static_cast<int>(known.code.size()))) {
            return QString::fromUtf8(known.words.data(), static_cast<int>(known.words.size()));
        }
    }
    // Each run of letters with its first letter in capitals and the rest in
    // lower case.
    QString out = code.toLower();
    // Any character that is not a letter starts a new run, digits included: "bulk-carrier 2b"
    // becomes "Bulk-Carrier 2B".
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
    // This order decides how the question reads, whatever the order of the fields in the file.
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

QString summary(const Json& entry)
{
    QString text = collapsed(question_text(entry).join(QLatin1Char(' ')));
    // A short question says little by itself, so up to four figures are added: a 40-character text
    // gains them, one of 60 or more does not.
    if (length_of(text) < 60) {
        const QStringList shown = figures(entry);
        if (!shown.isEmpty()) {
            text += QLatin1Char(' ') + shown.mid(0, 4).join(QStringLiteral("; "));
        }
    }
    // Done again because the figures may bring their own runs of blanks, and an empty question
    // leaves a blank at the front. The length test must see the tidied text.
    text = collapsed(text);
    if (length_of(text) > 170) {
        // The dots come on top of the 170 characters, so a cut summary is 173 long.
        return first_characters(text, 170) + QStringLiteral("...");
    }
    return text;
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
        if (is_bookkeeping(it.key())) {
            continue;
        }
        // A figure that value_text cannot show is skipped whole, name included. Otherwise
        // "lcg_initial_foap_m" with the value 12 becomes "LCG initial from the AP: 12 m".
        const std::optional<QString> value = value_text(it.value());
        if (!value) {
            continue;
        }
        const auto [name, unit] = name_and_unit(it.key());
        out.push_back(name + QStringLiteral(": ") + *value + (unit.isEmpty() ? QString() : QStringLiteral(" ") + unit));
    }
    return out;
}

QStringList figures(const Json& entry)
{
    const QStringList stated = question_data(entry);
    // Three or more stated lines are used as they stand. Below that the longer list wins and a tie
    // goes to the stated one: 2 stated against 5 made gives the made list, 2 against 2 the stated.
    if (stated.size() >= 3) {
        return stated;
    }
    const QStringList made = given_lines(&entry);
    return made.size() > stated.size() ? made : stated;
}

std::vector<std::pair<QString, QString>> expected(const Json& entry)
{
    std::vector<std::pair<QString, QString>> out;
    if (!entry.is_object()) {
        return out;
    }
    const auto answers = entry.find("answer");
    if (answers == entry.end() || !answers->is_array()) {
        return out;
    }
    for (const Json& answer : *answers) {
        if (!answer.is_object()) {
            continue;
        }
        QString label;
        // The label is tried first; the key is taken only while the label is still empty, so an
        // answer with a blank or null label goes by its key.
        for (const char* name : {"label", "key"}) {
            const auto found = answer.find(name);
            if (found != answer.end() && label.isEmpty()) {
                label = to_text(*found);
            }
        }
        const auto value = answer.find("value");
        // An answer without a name or a value is dropped, so this list can be shorter than the one
        // from asked(), which does not look at the value.
        if (label.isEmpty() || value == answer.end() || value->is_null()) {
            continue;
        }
        out.emplace_back(label, to_text(*value));
    }
    return out;
}

std::vector<AskedFigure> asked(const Json& entry)
{
    std::vector<AskedFigure> out;
    const auto answers = entry.is_object() ? entry.find("answer") : entry.end();
    // The object test is repeated first so that `answers` is not read when the entry is something
    // other than a mapping.
    if (!entry.is_object() || answers == entry.end() || !answers->is_array()) {
        return out;
    }
    const auto text = [](const Json& answer, const char* name) {
        const auto found = answer.find(name);
        return found != answer.end() && found->is_string() ? QString::fromStdString(found->get<std::string>())
                                                           : QString();
    };
    for (const Json& answer : *answers) {
        // The contains test must precede the lookup, because operator[] on a const JSON object
        // requires the key to exist.
        if (!answer.is_object() || !answer.contains("key") || !answer["key"].is_string()) {
            continue;
        }
        const auto decimals = answer.find("decimals");
        out.push_back({text(answer, "key"), text(answer, "label"), text(answer, "unit"),
                       decimals != answer.end() && decimals->is_number_integer()
                           ? std::optional<int>(decimals->get<int>())
                           : std::nullopt});
    }
    return out;
}

QStringList asked_keys(const Json& entry)
{
    QStringList keys;
    const auto answers = entry.is_object() ? entry.find("answer") : entry.end();
    if (!entry.is_object() || answers == entry.end() || !answers->is_array()) {
        return keys;
    }
    for (const Json& answer : *answers) {
        // The same test as in asked(), so both lists match index for index; change the two
        // together.
        if (answer.is_object() && answer.contains("key") && answer["key"].is_string()) {
            keys << QString::fromStdString(answer["key"].get<std::string>());
        }
    }
    return keys;
}

namespace detail {

void reset(const std::filesystem::path& path)
{
    // Destroys the held document, and with it what every pointer handed out earlier refers to.
    // Nothing is read here; the next query loads from the path set below, an empty one restoring
    // the default.
    slot().reset();
    if (path.empty()) {
        path_override().reset();
    } else {
        path_override() = path;
    }
}

}  // namespace detail

}  // namespace app::catalogue
