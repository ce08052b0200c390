#include "stability/problems/docking_survey/docking_common.h"

#include "stability/errors.h"
#include "stability/numfmt.h"
#include "stability/ship.h"
#include "stability/tables/store.h"
#include "stability/tables/table.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <regex>

namespace stability::problems::docking {

std::string text_form(const Json& value)
{
    if (value.is_string()) {
        return value.get<std::string>();
    }
    if (value.is_boolean()) {
        return value.get<bool>() ? "True" : "False";
    }
    if (value.is_null()) {
        return "None";
    }
    if (value.is_number_integer()) {
        return shortest(value.get<std::int64_t>());
    }
    if (value.is_number()) {
        return shortest(value.get<double>());
    }
    return value.dump();
}

double entered(double draught)
{
    return round_half_up(draught, DRAUGHT_PRINTED_DP);
}

int stern_sign(const Json& value)
{
    if (value.is_null()) {
        return 1;
    }
    std::string text = lower(text_form(value));
    for (const char* word : {"head", "bow", "forward", "fwd"}) {
        if (text.find(word) != std::string::npos) {
            return -1;
        }
    }
    return 1;
}

bool is_peak(std::string_view name, bool fore)
{
    // The abbreviations must start a word, so that "cap tank" is not the after peak.
    static const std::regex fore_peak(R"(fore\s*peak|\bf\.?\s*p\.?\s*(tk|tank|$))");
    static const std::regex after_peak(R"(aft(er)?\s*peak|\ba\.?\s*p\.?\s*(tk|tank|$))");
    std::string text = lower(name);
    return std::regex_search(text, fore ? fore_peak : after_peak);
}

std::string peak_label(std::string_view name)
{
    if (is_peak(name, true)) {
        return "fore peak";
    }
    if (is_peak(name, false)) {
        return "after peak";
    }
    return lower(trimmed(name));
}

namespace {

/// The book's own LBP: its "lbp" particular, else the first particular whose
/// name begins with "lbp".
std::optional<double> book_lbp(const Ship& ship)
{
    if (auto lbp = ship.lbp_book_m()) {
        return lbp;
    }
    for (const auto& [item, value] : ship.particulars()) {
        if (item.rfind("lbp", 0) == 0) {
            return value;
        }
    }
    return std::nullopt;
}

} // namespace

std::string infer_ship_key(const Json& given)
{
    for (const char* name : {"ship", "book"}) {
        const Json& value = given::value_of(given, name);
        if (truthy(value)) {
            return text_form(value);
        }
    }
    std::optional<double> stated = num(given, {"lbp_m", "lbp"});
    if (!stated) {
        return "A";
    }
    std::optional<std::string> chosen;
    double nearest = 0.0;
    for (const Book& book : store().books()) {
        std::optional<double> lbp;
        try {
            lbp = book_lbp(Ship(book.key));
        } catch (const std::exception&) {
            continue;
        }
        if (!lbp || *lbp == 0.0) {
            continue;
        }
        double gap = std::abs(*lbp - *stated);
        if (gap < BOOK_LBP_TOLERANCE_M && (!chosen || gap < nearest)) {
            chosen = book.key;
            nearest = gap;
        }
    }
    return chosen.value_or("A");
}

std::string bare_direction(std::optional<double> trim_m)
{
    std::string words = direction_words(trim_m);
    if (words.rfind("by the ", 0) == 0) {
        words.erase(0, 7);
    }
    return words;
}

std::optional<std::pair<Tank, Tank>> book_peaks(const Ship* ship)
{
    if (!ship) {
        return std::nullopt;
    }
    std::shared_ptr<const Table> tanks;
    try {
        tanks = ship->book().table("tank_capacities");
    } catch (const TableError&) {
        return std::nullopt;
    }
    std::optional<Tank> fore;
    std::optional<Tank> after;
    for (std::size_t i = 0; i < tanks->size(); ++i) {
        Row row = tanks->row(i);
        const Cell* lcg = row.find("lcg_foap_m");
        const Cell* name = row.find("tank");
        if (!lcg || !cell_number(*lcg)) {
            continue;
        }
        std::string text = name && std::holds_alternative<std::string>(*name) ? std::get<std::string>(*name)
                           : name && cell_number(*name)                       ? shortest(*cell_number(*name))
                                                                              : std::string();
        if (!fore && is_peak(text, true)) {
            fore = Tank{text, cell_number(*lcg)};
        } else if (!after && is_peak(text, false)) {
            after = Tank{text, cell_number(*lcg)};
        }
    }
    if (fore && after) {
        return std::make_pair(*after, *fore);
    }
    return std::nullopt;
}

Json& renumber(Json& stages)
{
    int n = 0;
    for (auto& record : stages) {
        record["stage"] = ++n;
    }
    return stages;
}

void publish_aliases(Json& out, const AliasTable& aliases)
{
    for (const auto& [canonical, names] : aliases) {
        auto it = out.find(std::string(canonical));
        if (it == out.end() || it->is_null()) {
            continue;
        }
        Json value = *it;
        for (std::string_view alias : names) {
            std::string name(alias);
            auto existing = out.find(name);
            if (existing == out.end() || existing->is_null()) {
                out[name] = value;
            }
        }
    }
}

} // namespace stability::problems::docking
