/*
 * Sorts out the entries of a question before they are solved: it picks the mappings out of a JSON
 * value, finds the name a figure was stated under, and moves the lightship to the head of the
 * weights table.
 */
#include "stability/problems/trim_lcb/trim_question.h"

#include "stability/given/given.h"

#include <algorithm>

namespace stability::problems::trim {

// The pointers lead into `value`, which must outlive the result. Elements that are not mappings
// are skipped.
std::vector<const Json*> mappings_of(const Json& value, bool single_mapping_counts)
{
    std::vector<const Json*> out;
    if (value.is_array()) {
        for (const Json& element : value) {
            if (element.is_object()) {
                out.push_back(&element);
            }
        }
    } else if (single_mapping_counts && value.is_object()) {
        out.push_back(&value);
    }
    return out;
}

bool is_lightship_name(const std::string& name)
{
    return given::lower(given::trimmed(name)) == "lightship";
}

std::string stated_key(const Json& given, const given::FigureDef& figure)
{
    for (std::string_view name : figure.all_names()) {
        if (!given::value_of(given, name).is_null()) {
            return std::string(name);
        }
    }
    return std::string(figure.main_name());
}

void lightship_first(Question& question)
{
    std::vector<std::pair<Weight, std::string>> both;
    // Each weight travels with its place, so `item_places` must be at least as long as `items`.
    for (std::size_t i = 0; i < question.items.size(); ++i) {
        both.emplace_back(std::move(question.items[i]), std::move(question.item_places[i]));
    }
    // Stable, so the other weights keep the order they were read in.
    std::stable_partition(both.begin(), both.end(), [](const auto& item) {
        return item.first.group == "lightship" || is_lightship_name(item.first.name);
    });
    question.items.clear();
    question.item_places.clear();
    for (auto& [weight, place] : both) {
        question.items.push_back(std::move(weight));
        question.item_places.push_back(std::move(place));
    }
}

} // namespace stability::problems::trim
