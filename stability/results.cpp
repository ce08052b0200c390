/*
 * Stores figures in a results mapping, passing over null and refusing a float that is not finite
 * before anything is written. The overloads taking a double or an optional wrap the figure in Json
 * and hand it on to the overload taking Json. put replaces what a name held, while put_new and
 * publish_aliases fill a name only where it is missing or null. publish_aliases copies values
 * already in the mapping, so it belongs after the figures have been put.
 */
#include "stability/results.h"

#include "stability/numfmt.h"

#include <string>
#include <unordered_map>

namespace stability::results {
namespace {

// Looks at a floating-point value itself: integers, text and containers pass, and numbers nested
// in an array or object are not examined.
void check_finite(std::string_view name, const Json& value)
{
    if (value.is_number_float()) {
        (void)require_finite(value.get<double>(), std::string(name).c_str());
    }
}

}  // namespace

void put(Json& results, std::string_view name, const Json& value)
{
    if (value.is_null()) {
        return;
    }
    // Checked before the name is touched, so a refused number leaves the mapping as it was.
    check_finite(name, value);
    results[std::string(name)] = value;
}

void put(Json& results, std::string_view name, std::optional<double> value)
{
    if (value) {
        put(results, name, Json(*value));
    }
}

void put(Json& results, std::string_view name, double value)
{
    put(results, name, Json(value));
}

void put_new(Json& results, std::string_view name, const Json& value)
{
    if (value.is_null()) {
        return;
    }
    check_finite(name, value);
    // Indexing inserts null for a missing name, so a missing name and one holding null become the
    // same case below.
    Json& slot = results[std::string(name)];
    if (slot.is_null()) {
        slot = value;
    }
}

void put(Json& results, std::initializer_list<std::string_view> names, const Json& value)
{
    if (value.is_null() || names.size() == 0) {
        return;
    }
    // Checked under the first name, so the error names the result itself and none of the names is
    // set.
    check_finite(*names.begin(), value);
    bool first = true;
    for (std::string_view name : names) {
        if (first) {
            results[std::string(name)] = value;
            first = false;
        } else {
            put_new(results, name, value);
        }
    }
}

void put(Json& results, std::initializer_list<std::string_view> names, std::optional<double> value)
{
    if (value) {
        put(results, names, Json(*value));
    }
}

void put(Json& results, std::initializer_list<std::string_view> names, double value)
{
    put(results, names, Json(value));
}

void publish_aliases(Json& results, std::span<const Alias> rows)
{
    if (!results.is_object()) {
        return;
    }
    // A solve's results hold a hundred names or so and a unit's rows twice as
    // many aliases: names are found through an index rather than along the
    // mapping. Room is made first, so that the index's views of the names stay
    // valid while aliases are appended.
    auto& object = results.get_ref<Json::object_t&>();
    // Counts each alias as if it were new, an upper bound: 100 names and 200 aliases reserve 300
    // places.
    std::size_t room = object.size();
    for (const Alias& row : rows) {
        room += row.aliases.size();
    }
    object.reserve(room);
    const auto member = [&object](std::size_t i) -> auto& { return *(object.begin() + static_cast<std::ptrdiff_t>(i)); };
    std::unordered_map<std::string_view, std::size_t> index;
    index.reserve(room);
    for (std::size_t i = 0; i < object.size(); ++i) {
        index.emplace(member(i).first, i);
    }
    for (const Alias& row : rows) {
        const auto found = index.find(row.name);
        if (found == index.end() || member(found->second).second.is_null()) {
            continue;
        }
        const Json value = member(found->second).second;
        for (std::string_view alias : row.aliases) {
            const auto held = index.find(alias);
            if (held == index.end()) {
                // The new alias joins the index, so a later row may use it as its own name; an
                // earlier row has already been passed.
                object.emplace_back(std::string(alias), value);
                index.emplace(object.back().first, object.size() - 1);
            } else if (member(held->second).second.is_null()) {
                member(held->second).second = value;
            }
        }
    }
}

}  // namespace stability::results
