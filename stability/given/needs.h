#pragma once
// What a route cannot be worked without. A unit declares, beside each route
// it works (a lift by derrick, a weight shifted, a slack tank, ...), the rows
// of the table of figures the route needs, and hands the declaration to the
// reader here where the route is taken: a figure missing is refused in a
// sentence naming it and the route, never worked as nothing.
//
//   constexpr given::Need SHIFT_NEEDS[] = {{&figures::list_shift_weight}, {&figures::list_shift_distance}};
//   constexpr given::Route SHIFT = {"a weight shifted across her", SHIFT_NEEDS};
//   given::require(g, SHIFT);                       // the question's own figures
//   given::require(tank, TANK, "tank");             // a sub-mapping's
//   given::require(weights[1], WEIGHT, "weights", 1);   // an item's: "weights[2].tcg_m"
//
// A need stated in more than one way names each way (a weight by itself, or
// as the lifts it is made of): any of them present meets it. While a NeedLog
// is open on the thread, every route required records its needs as the
// question states them ("weights.w_t" for an item's), so that what a type's
// worked example cannot do without is read from the routes themselves.

#include "stability/figures/figures.h"
#include "stability/json.h"

#include <array>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace stability::given {

/// One figure a route cannot do without: stated under any name of any of
/// these rows (a row of items or a sub-mapping is met by a mapping or a list
/// with something in it).
struct Need {
    std::array<const FigureDef*, 8> any{};
    /// The name the refusal gives it, where not its first row's main name
    /// (an item's breadth_m, whose row leads with tank_breadth_m).
    std::string_view say = {};
};

/// A route a unit works, in words ("a lift by derrick"), and its needs.
struct Route {
    std::string_view what;
    std::span<const Need> needs;
};

/// Whether `mapping` states the need under any of its names.
bool meets(const Json& mapping, const Need& need);

/// Refuses, with a ValueError naming the figure and the route, the first
/// need of `route` that `mapping` does not state. `holder` names the mapping
/// where it is not the question itself: a sub-mapping ("tank"), or the list
/// of items it is the `index`-th (from 0) of ("weights").
void require(const Json& mapping, const Route& route, std::string_view holder = {},
             std::optional<std::size_t> index = std::nullopt);

/// As require(), each need met in any of `mappings` (the question, then the
/// one item it is worked through: a lift's own figures beside the question's).
void require_in_any(std::initializer_list<const Json*> mappings, const Route& route);

/// The refusal of a figure the route needs and the question does not state:
/// "weights[2].tcg_m is not stated, and ... cannot be worked without it".
/// `also` names, in words, where else the route would have taken it from.
[[noreturn]] void refuse_missing(const Need& need, const Route& route, std::string_view holder = {},
                                 std::optional<std::size_t> index = std::nullopt, std::string_view also = {});

/// For a need its unit found (or not) by reading it itself, perhaps by
/// working it from other figures: records it as `mapping` states it, and
/// refuses it as refuse_missing() does when it was not found.
void found(bool was_found, const Json& mapping, const Need& need, const Route& route);

/// Records a need met or refused under the name given, for a unit that
/// reads the need itself ("deck.length_m" for a deck read as deck_length_m).
void record_need(const std::string& name);

/// Records the needs of every route required on this thread while it is
/// open, each once, in the order required.
class NeedLog {
public:
    NeedLog();
    ~NeedLog();
    NeedLog(const NeedLog&) = delete;
    NeedLog& operator=(const NeedLog&) = delete;
    const std::vector<std::string>& names() const { return m_names; }
    void add(const std::string& name);

private:
    std::vector<std::string> m_names;
    NeedLog* m_outer;
};

}  // namespace stability::given
