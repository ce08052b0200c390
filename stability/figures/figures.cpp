// The table of figures (its rows are in the figures/<section>.inc files) and the look-ups over it.

#include "stability/figures/figures.h"
#include "stability/figures/shared.h"
#include "stability/figures/trim.h"
#include "stability/figures/docking.h"
#include "stability/figures/list.h"
#include "stability/figures/loll.h"
#include "stability/figures/bilging.h"
#include "stability/figures/gz.h"
#include "stability/figures/special.h"
#include "stability/figures/incline.h"
#include "stability/figures/grain.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace stability::given {
namespace {

// The ends of a range, as the rows of the sections write them.
constexpr Bound above(double value, const char* reason) { return {value, true, reason}; }
constexpr Bound at_least(double value, const char* reason) { return {value, false, reason}; }
constexpr Bound below(double value, const char* reason) { return {value, true, reason}; }
constexpr Bound at_most(double value, const char* reason) { return {value, false, reason}; }
// A position along the ship: at most `value` past the LBP.
constexpr Bound past_lbp(double value, const char* reason) { return {value, false, reason, true}; }
// Zero for none, or else at least `value`: a figure so slight that it is
// none a ship shows, unless it is stated as nothing at all.
constexpr Bound zero_or_at_least(double value, const char* reason) { return {value, false, reason, false, true}; }
// The range of a liquid carried in a tank, the same wherever a unit reads its
// relative density.
constexpr Bound LIQUID_RD_LOW = at_least(0.4, "no liquid carried in a tank is less than 0.4 as dense as fresh water");
constexpr Bound LIQUID_RD_HIGH = at_most(3.0, "no liquid carried in a tank is three times as dense as fresh water");

}  // namespace
}  // namespace stability::given

namespace stability::figures {
using namespace ::stability::given;
// A row is itself; a lead (`.of = &row`) is its row with its names first.
#define FIGURE(name, ...) constexpr FigureDef name = lead_of(FigureDef{.id = #name, .section = SECTION, __VA_ARGS__});
#define SECTION "shared"
#include "stability/figures/shared.inc"
#undef SECTION
#define SECTION "trim"
#include "stability/figures/trim.inc"
#undef SECTION
#define SECTION "docking"
#include "stability/figures/docking.inc"
#undef SECTION
#define SECTION "list"
#include "stability/figures/list.inc"
#undef SECTION
#define SECTION "loll"
#include "stability/figures/loll.inc"
#undef SECTION
#define SECTION "bilging"
#include "stability/figures/bilging.inc"
#undef SECTION
#define SECTION "gz"
#include "stability/figures/gz.inc"
#undef SECTION
#define SECTION "special"
#include "stability/figures/special.inc"
#undef SECTION
#define SECTION "incline"
#include "stability/figures/incline.inc"
#undef SECTION
#define SECTION "grain"
#include "stability/figures/grain.inc"
#undef SECTION
#undef FIGURE
}  // namespace stability::figures

namespace stability::given {
namespace {

// Every row and lead written in the sections; the table is its rows.
const FigureDef* const WRITTEN[] = {
#define FIGURE(name, ...) &figures::name,
#include "stability/figures/shared.inc"
#include "stability/figures/trim.inc"
#include "stability/figures/docking.inc"
#include "stability/figures/list.inc"
#include "stability/figures/loll.inc"
#include "stability/figures/bilging.inc"
#include "stability/figures/gz.inc"
#include "stability/figures/special.inc"
#include "stability/figures/incline.inc"
#include "stability/figures/grain.inc"
#undef FIGURE
};

const std::vector<const FigureDef*>& table()
{
    static const std::vector<const FigureDef*> rows = [] {
        std::vector<const FigureDef*> out;
        for (const FigureDef* row : WRITTEN) {
            if (row->of == nullptr) {
                out.push_back(row);
            }
        }
        return out;
    }();
    return rows;
}

struct Index {
    std::map<std::string, std::vector<const FigureDef*>, std::less<>> top;
    std::map<std::string, std::vector<const FigureDef*>, std::less<>> item;
};

const Index& index()
{
    static const Index built = [] {
        Index out;
        for (const FigureDef* row : table()) {
            for (std::string_view name : row->all_names()) {
                if (row->stands_at(true)) {
                    out.top[std::string(name)].push_back(row);
                }
                if (row->stands_at(false)) {
                    out.item[std::string(name)].push_back(row);
                }
            }
        }
        return out;
    }();
    return built;
}

}  // namespace

std::span<const std::string_view> FigureDef::all_names() const
{
    std::size_t n = 0;
    while (n < names.size() && !names[n].empty()) {
        ++n;
    }
    return {names.data(), n};
}

bool FigureDef::has_name(std::string_view name) const
{
    for (std::string_view own : all_names()) {
        if (own == name) {
            return true;
        }
    }
    return false;
}

bool read_by_one_type(std::string_view section)
{
    return section == "incline";
}

std::span<const FigureDef* const> all_figures()
{
    return table();
}

std::span<const FigureDef* const> figures_named(std::string_view name, bool top)
{
    const auto& map = top ? index().top : index().item;
    auto found = map.find(name);
    if (found == map.end()) {
        return {};
    }
    return found->second;
}

bool known_name(std::string_view name)
{
    return !figures_named(name, true).empty() || !figures_named(name, false).empty();
}

}  // namespace stability::given

namespace stability::given {

bool Range::contains(double value) const
{
    if (zero_too && value == 0.0) {
        return true;
    }
    const bool above_low = low_open ? value > low : value >= low;
    const bool below_high = high_open ? value < high : value <= high;
    return above_low && below_high;
}

Range FigureDef::range(std::optional<double> lbp_m) const
{
    const double length = lbp_m && *lbp_m > 0.0 && *lbp_m <= 400.0 ? *lbp_m : 400.0;
    Range out{low.value, low.open, high.value, high.open, low.or_zero};
    if (low.past_lbp) {
        out.low += length;
    }
    if (high.past_lbp) {
        out.high += length;
    }
    return out;
}

}  // namespace stability::given
