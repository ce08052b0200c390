#include "stability/problems/docking_survey/docking_common.h"

#include "stability/errors.h"
#include "stability/numfmt.h"
#include "stability/ship/ship.h"
#include "stability/tables/store.h"
#include "stability/tables/table.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace stability::problems::docking {

std::vector<std::pair<std::string, const Json*>> stated(const Json& given, const given::FigureDef& figure)
{
    std::vector<std::pair<std::string, const Json*>> out;
    for (std::string_view name : figure.all_names()) {
        given::note_read(name);
        if (!given.is_object()) {
            continue;
        }
        auto found = given.find(std::string(name));
        if (found != given.end()) {
            out.emplace_back(std::string(name), &*found);
        }
    }
    return out;
}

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

namespace {

bool blank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool word_char(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

std::size_t after_blanks(std::string_view text, std::size_t at)
{
    while (at < text.size() && blank(text[at])) {
        ++at;
    }
    return at;
}

bool word_at(std::string_view text, std::size_t at, std::string_view word)
{
    return text.substr(at, word.size()) == word;
}

// `word`, any blanks, then "peak", from `at`.
bool peak_after(std::string_view text, std::size_t at, std::string_view word)
{
    return word_at(text, at, word) && word_at(text, after_blanks(text, at + word.size()), "peak");
}

// At the start of a word: the letter, an optional stop, blanks, "p", an
// optional stop, blanks, then "tk", "tank" or the end of the name.
bool initials_at(std::string_view text, std::size_t at, char letter)
{
    if (text[at] != letter || (at > 0 && word_char(text[at - 1]))) {
        return false;
    }
    std::size_t i = at + 1;
    if (i < text.size() && text[i] == '.') {
        ++i;
    }
    i = after_blanks(text, i);
    if (i >= text.size() || text[i] != 'p') {
        return false;
    }
    ++i;
    if (i < text.size() && text[i] == '.') {
        ++i;
    }
    i = after_blanks(text, i);
    return i == text.size() || word_at(text, i, "tk") || word_at(text, i, "tank");
}

}  // namespace

bool is_peak(std::string_view name, bool fore)
{
    // "fore peak", "aft peak" or "after peak" anywhere; the initials (F.P.,
    // A.P. tank) only at the start of a word, so that "cap tank" is not the
    // after peak. Matched by hand: every row of a tank table is asked.
    const std::string text = lower(name);
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (fore ? peak_after(text, at, "fore") || initials_at(text, at, 'f')
                 : peak_after(text, at, "after") || peak_after(text, at, "aft") || initials_at(text, at, 'a')) {
            return true;
        }
    }
    return false;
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

BookChoice choose_book(const Json& given)
{
    // A book named under any of its names is that book; a name that is no
    // book (or the box) is kept as written, and no book is read for it.
    const NamedShip named = named_ship(given);
    if (named.kind == NamedShip::Kind::book) {
        return {named.key, named.reason()};
    }
    if (named.named()) {
        return {named.written, named.reason()};
    }
    for (const auto& [name, value] : stated(given, figures::ship)) {
        if (truthy(*value)) {
            NamedShip stated;
            stated.field = name;
            return {text_form(*value), stated.reason()};
        }
    }
    std::optional<double> stated_lbp = num(given, figures::lbp);
    if (!stated_lbp) {
        return {"A", default_book_reason()};
    }
    std::optional<Ship> chosen;
    double nearest = 0.0;
    for (const Book& book : store().books()) {
        // A book of several ships names no one LBP.
        if (book.vessels().size() > 1) {
            continue;
        }
        std::optional<Ship> ship;
        try {
            ship.emplace(book.key);
        } catch (const TableNotFoundError& error) {
            // A book without hydrostatics is no ship to dock; a damaged one,
            // or no data folder, fails the solve.
            if (is_damaged_book_error(error)) {
                throw;
            }
            continue;
        }
        std::optional<double> lbp = book_lbp(*ship);
        if (!lbp || *lbp == 0.0) {
            continue;
        }
        double gap = std::abs(*lbp - *stated_lbp);
        if (gap < BOOK_LBP_TOLERANCE_M && (!chosen || gap < nearest)) {
            chosen = std::move(ship);
            nearest = gap;
        }
    }
    if (!chosen) {
        return {"A", default_book_reason()};
    }
    return {chosen->key(), lbp_book_reason(*stated_lbp, *chosen)};
}

std::string infer_ship_key(const Json& given)
{
    return choose_book(given).key;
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
    } catch (const TableNotFoundError&) {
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

} // namespace stability::problems::docking
