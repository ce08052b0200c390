/*
 * Turns the problem type rows and the engine's JSON into what the interface shows: titles,
 * families, teaching content and worked examples. The family and title lists are built from
 * PROBLEM_TYPES() on first use and then kept, and the lookups scan them in order. Teaching content
 * comes from a written entry when the id has one, else from the stage records passed in. Worked
 * examples are read from disk at the first request into one shared cache, which stays until
 * reset_examples drops it.
 */
#include "app/content/registry.h"

#include "app/content/problem_types.h"
#include "app/content/trim_texts.h"

#include "stability/tables/store.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <string_view>

namespace app {

using stability::Json;

namespace {

// Gives an empty QString for anything but a JSON string, since get would throw on another type.
// Callers can therefore hand over an absent or misshapen member and just test the result with
// isEmpty().
QString text_of(const Json& value)
{
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
}

}  // namespace

// ---------------------------------------------------------------------------
// Families and titles

const std::vector<Family>& FAMILIES()
{
    // Groups the rows in one pass: a family is added when its first type turns up, so rows of
    // families A, B, A give A with two ids, then B with one. Names are compared as text, because
    // equal literals need not share an address.
    static const std::vector<Family> families = [] {
        std::vector<Family> out;
        for (const ProblemType& type : PROBLEM_TYPES()) {
            auto family = std::find_if(out.begin(), out.end(),
                                       [&](const Family& f) { return std::string_view(f.name) == type.family; });
            if (family == out.end()) {
                // The iterator held until now was end(), which the insertion invalidates; insert
                // hands back one that points at the new family.
                family = out.insert(out.end(), Family{type.family, {}});
            }
            family->problem_ids.push_back(type.id);
        }
        return out;
    }();
    return families;
}

const std::vector<std::pair<const char*, const char*>>& TITLES()
{
    static const std::vector<std::pair<const char*, const char*>> titles = [] {
        std::vector<std::pair<const char*, const char*>> out;
        // Titles follow the rows one by one, so they match the order of FAMILIES only while the
        // rows of a family stand together.
        for (const ProblemType& type : PROBLEM_TYPES()) {
            out.emplace_back(type.id, type.title);
        }
        return out;
    }();
    return titles;
}

QString title_for(const QString& problem_id)
{
    for (const auto& [id, title] : TITLES()) {
        if (problem_id == QLatin1String(id)) {
            return QString::fromUtf8(title);
        }
    }
    return problem_id;
}

QString family_of(const QString& problem_id)
{
    for (const Family& family : FAMILIES()) {
        for (const char* id : family.problem_ids) {
            if (problem_id == QLatin1String(id)) {
                return QString::fromUtf8(family.name);
            }
        }
    }
    return QStringLiteral("Other");
}

// ---------------------------------------------------------------------------
// Teaching content

DerivedContent::DerivedContent(const QString& problem_id, const Json& working_stages)
{
    // Set before the array check, so a solve without stage records still gets its title and blurb,
    // with STAGES left empty.
    PROBLEM = {problem_id, title_for(problem_id), QString::fromUtf8(DERIVED_BLURB)};
    if (!working_stages.is_array()) {
        return;
    }
    for (const Json& record : working_stages) {
        // value() throws on anything but an object, so a record of another shape is dropped here
        // and the others still count.
        if (!record.is_object()) {
            continue;
        }
        StageText text;
        const Json& number = record.value("stage", Json());
        // Converting NaN or an infinity to int is undefined, so those and non-numbers leave the
        // stage at 0. A fraction is cut off: 3.7 becomes 3.
        if (number.is_number() && std::isfinite(number.get<double>())) {
            text.stage = static_cast<int>(number.get<double>());
        }
        text.key = text_of(record.value("key", Json()));
        text.title = text_of(record.value("title", Json()));
        // An untitled stage is named from its key: "trim_change" reads "trim change". The
        // replacement works on a copy, so text.key keeps its underscores.
        if (text.title.isEmpty()) {
            text.title = QString(text.key).replace(QLatin1Char('_'), QLatin1Char(' '));
        }
        const QString formula = text_of(record.value("formula", Json()));
        if (!formula.isEmpty()) {
            text.formula = formula;  // kept as the engine wrote it: the typesetter reads it raw
        }
        const Json& notes = record.value("notes", Json());
        // Only the first note is used, and only when it is a string; an empty list or any other
        // shape gets NOT_NEEDED.
        if (notes.is_array() && !notes.empty() && notes.front().is_string()) {
            text.skipped = text_of(notes.front());
        } else {
            text.skipped = QString::fromUtf8(NOT_NEEDED);
        }
        STAGES.push_back(std::move(text));
    }
}

namespace {

// Holds a function rather than the content itself, so asking is_written never builds any teaching
// text.
struct WrittenEntry {
    const char* problem_id;
    const TeachingContent& (*content)();
};

// Problem types whose teaching content is written out rather than derived
// from the engine's stages.
const std::vector<WrittenEntry>& WRITTEN()
{
    static const std::vector<WrittenEntry> written = {
        {"P-TRIM-LCB", &trim_texts::content},
    };
    return written;
}

const WrittenEntry* written_entry(const QString& problem_id)
{
    for (const WrittenEntry& entry : WRITTEN()) {
        if (problem_id == QLatin1String(entry.problem_id)) {
            return &entry;
        }
    }
    return nullptr;
}

}  // namespace

bool is_written(const QString& problem_id) { return written_entry(problem_id) != nullptr; }

TeachingContent content_for(const QString& problem_id, const Json& working_stages)
{
    if (const WrittenEntry* entry = written_entry(problem_id)) {
        return entry->content();
    }
    // The return cuts the object down to its TeachingContent base, which loses nothing because
    // DerivedContent adds no fields of its own.
    return DerivedContent(problem_id, working_stages);
}

// ---------------------------------------------------------------------------
// Worked examples

const std::vector<std::pair<const char*, Json>>& DEFAULT_GIVEN()
{
    static const std::vector<std::pair<const char*, Json>> built_in = [] {
        Json given = Json::object();
        given["lbp_m"] = 137.5;
        given["water_rd"] = 1.025;
        given["initial_displacement_t"] = 21189.0;
        given["lcg_initial_foap_m"] = 68.4;
        Json cargo = Json::object();
        cargo["name"] = "cargo";
        cargo["w_t"] = 800.0;
        cargo["lcg_foap_m"] = 50.0;
        Json ballast = Json::object();
        ballast["name"] = "ballast";
        // A negative weight counts against the cargo: 800 and -200 sum to 600 t.
        ballast["w_t"] = -200.0;
        ballast["lcg_foap_m"] = 80.0;
        given["weights"] = Json::array({cargo, ballast});
        return std::vector<std::pair<const char*, Json>>{{"P-TRIM-LCB", given}};
    }();
    return built_in;
}

namespace {

struct Example {
    QString case_id;
    QString source;
    Json given;
};

// An empty map cannot tell "not read yet" from "nothing found", hence the separate loaded flag.
struct ExampleCache {
    QString folder;  // empty: the engine's data folder
    bool loaded = false;
    std::map<QString, Example> entries;
};

ExampleCache& example_cache()
{
    static ExampleCache cache;
    return cache;
}

QString default_data_dir()
{
    return QString::fromStdString(stability::data_dir().string());
}

// Reads examples.json; any failure leaves no entries. A member or entry of
// the wrong shape is skipped, so one bad entry never costs the good ones.
std::map<QString, Example> read_examples(const QString& folder)
{
    std::map<QString, Example> entries;
    std::string reason;
    const std::optional<Json> read = stability::read_json_file(
        QDir(folder).filePath(QStringLiteral("examples.json")).toStdString(), &reason);
    if (!read) {
        qWarning("The worked examples are the built-in ones: %s", reason.c_str());
    } else {
        const Json& document = *read;
        // Each test guards the next: the const operator[] must not be given a key that is absent.
        if (document.is_object() && document.contains("examples") && document["examples"].is_object()) {
            for (const auto& [id, entry] : document["examples"].items()) {
                if (!entry.is_object() || !entry.contains("given") || !entry["given"].is_object()) {
                    continue;
                }
                Example example;
                example.case_id = text_of(entry.value("case_id", Json()));
                example.source = text_of(entry.value("source", Json()));
                example.given = entry["given"];
                entries[QString::fromStdString(id)] = std::move(example);
            }
        }
    }
    // Runs after a failed read too, so the built-in example is there in either case. try_emplace
    // leaves an existing key alone, which lets an entry from the file win over the built-in one.
    for (const auto& [id, given] : DEFAULT_GIVEN()) {
        entries.try_emplace(QString::fromLatin1(id), Example{QStringLiteral("built in"), QString(), given});
    }
    return entries;
}

const Example* example(const QString& problem_id)
{
    ExampleCache& cache = example_cache();
    // loaded is set whatever the read produced, so a missing file is tried and warned about once,
    // not at each lookup.
    if (!cache.loaded) {
        cache.entries = read_examples(cache.folder.isEmpty() ? default_data_dir() : cache.folder);
        cache.loaded = true;
    }
    // find rather than operator[], which would insert an empty example for an unknown id and make
    // it look present afterwards.
    const auto found = cache.entries.find(problem_id);
    return found == cache.entries.end() ? nullptr : &found->second;
}

}  // namespace

const Json* example_for(const QString& problem_id)
{
    const Example* entry = example(problem_id);
    return entry == nullptr ? nullptr : &entry->given;
}

std::optional<std::pair<QString, QString>> example_source(const QString& problem_id)
{
    const Example* entry = example(problem_id);
    if (entry == nullptr) {
        return std::nullopt;
    }
    return std::make_pair(entry->case_id, entry->source);
}

namespace detail {

// Clearing the entries leaves any pointer obtained earlier from example_for dangling, so fetch it
// again after this call.
void reset_examples(const QString& folder)
{
    ExampleCache& cache = example_cache();
    cache.folder = folder;
    cache.loaded = false;
    cache.entries.clear();
}

}  // namespace detail

}  // namespace app
