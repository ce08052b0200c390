/*
 * Checks that a mapping states what a route of working needs, and throws ValueError when it does
 * not. The checks look a need up through stated_as, record the name it goes by, and only then
 * refuse, so a refused need is logged too. Records go to the innermost NeedLog open on the thread
 * and from there to the logs around it.
 */
#include "stability/given/needs.h"

#include "stability/errors.h"
#include "stability/given/given.h"

#include <algorithm>

namespace stability::given {
namespace {

// The innermost log open on this thread; while it is null, record does nothing.
thread_local NeedLog* t_log = nullptr;

// Whether a stated value gives the figure: a number for a numeric row, a
// mapping or list with something in it for a row of items, anything else
// stated for a text or a flag.
bool gives(const Json& value, const FigureDef& row)
{
    if (value.is_null()) {
        return false;
    }
    if (row.kind == Kind::rows || (value.is_object() || value.is_array())) {
        return (value.is_object() || value.is_array()) && !value.empty();
    }
    if (row.kind == Kind::text) {
        // A text of blanks alone counts as not stated.
        return !(value.is_string() && trimmed(value.get<std::string>()).empty());
    }
    return true;
}

// The name under which the mapping states the need, or nothing.
std::optional<std::string> stated_as(const Json& mapping, const Need& need)
{
    // Rows are tried in order and the first that gives the figure wins; a null entry ends the list
    // early.
    for (const FigureDef* row : need.any) {
        if (row == nullptr) {
            break;
        }
        // Both calls settle on the row's first name present, so the key returned is the one whose
        // value was judged.
        if (const auto key = key_of(mapping, *row); key && gives(value_of(mapping, *row), *row)) {
            return key;
        }
    }
    return std::nullopt;
}

// The index counts from zero and is printed from one: "weights", 2 and "kg_m" give
// "weights[3].kg_m". Without a holder the index is dropped.
std::string place(std::string_view holder, std::optional<std::size_t> index, std::string_view name)
{
    std::string out;
    if (!holder.empty()) {
        out += holder;
        if (index) {
            out += "[" + std::to_string(*index + 1) + "]";
        }
        out += ".";
    }
    out += name;
    return out;
}

void record(const std::string& name)
{
    if (t_log != nullptr) {
        t_log->add(name);
    }
}

}  // namespace

void record_need(const std::string& name) { record(name); }

// The caller's was_found alone decides the refusal; the look-up here only picks the name to
// record.
void found(bool was_found, const Json& mapping, const Need& need, const Route& route)
{
    const auto key = stated_as(mapping, need);
    record(key ? *key : std::string(need.say.empty() ? need.any[0]->main_name() : need.say));
    if (!was_found) {
        refuse_missing(need, route);
    }
}

bool meets(const Json& mapping, const Need& need) { return stated_as(mapping, need).has_value(); }

void refuse_missing(const Need& need, const Route& route, std::string_view holder, std::optional<std::size_t> index,
                    std::string_view also)
{
    std::string others;
    // Starts at 1 because the sentence already opens with the need's say or its first row.
    for (std::size_t i = 1; i < need.any.size() && need.any[i] != nullptr; ++i) {
        others += (others.empty() ? "" : ", ") + std::string(need.any[i]->main_name());
    }
    std::string text = place(holder, index, need.say.empty() ? need.any[0]->main_name() : need.say) + " is not stated";
    if (!others.empty()) {
        text += " (nor " + others + ")";
    }
    if (!also.empty()) {
        text += ", nor " + std::string(also);
    }
    throw ValueError(text + ", and " + std::string(route.what) + " cannot be worked without it");
}

void require(const Json& mapping, const Route& route, std::string_view holder, std::optional<std::size_t> index)
{
    for (const Need& need : route.needs) {
        const auto key = stated_as(mapping, need);
        // The index is left out, so the same need met in several items of a list is logged once.
        record(place(holder, std::nullopt,
                     key ? *key : std::string(need.say.empty() ? need.any[0]->main_name() : need.say)));
        if (!key) {
            refuse_missing(need, route, holder, index);
        }
    }
}

void require_in_any(std::initializer_list<const Json*> mappings, const Route& route)
{
    for (const Need& need : route.needs) {
        std::optional<std::string> key;
        for (const Json* mapping : mappings) {
            // Once one mapping states the need, the later ones are not searched.
            key = key ? key : stated_as(*mapping, need);
        }
        record(key ? *key : std::string(need.say.empty() ? need.any[0]->main_name() : need.say));
        if (!key) {
            refuse_missing(need, route);
        }
    }
}

// m_outer must take the old t_log before the body replaces it.
NeedLog::NeedLog() : m_outer(t_log) { t_log = this; }

// Logs must close in the reverse order of opening, on the same thread, or t_log would point to the
// wrong one.
NeedLog::~NeedLog() { t_log = m_outer; }

void NeedLog::add(const std::string& name)
{
    for (NeedLog* log = this; log != nullptr; log = log->m_outer) {
        if (std::find(log->m_names.begin(), log->m_names.end(), name) == log->m_names.end()) {
            log->m_names.push_back(name);
        }
    }
}

}  // namespace stability::given
