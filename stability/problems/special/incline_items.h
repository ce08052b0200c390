#pragma once
// The weights of an inclining question as it states them, for the inclining
// solver (incline.cpp): each with what is done with it (taken off, kept in
// the lightship, or put on), read from its list, its flags and its words.

#include "stability/json.h"

#include <optional>
#include <string>
#include <vector>

namespace stability::problems::special {

struct InclineItem {
    std::string name;
    double w_t = 0.0;
    std::optional<double> kg_m;
    double fsm_tm = 0.0;
    /// "remove", "keep" or "add".
    std::string action = "remove";
    std::string reason;
    /// Where the question states it ("items[2]"), for a figure it lacks.
    std::string where;

    /// The weight, and so its free surface, was aboard at the test.
    bool present_at_test() const { return action != "add"; }
    std::optional<double> moment_tm() const
    {
        return kg_m ? std::optional<double>(w_t * *kg_m) : std::nullopt;
    }
    Json row() const
    {
        return Json{{"name", name},
                    {"w_t", w_t},
                    {"kg_m", kg_m ? Json(*kg_m) : Json(nullptr)},
                    {"fsm_tm", fsm_tm},
                    {"action", action},
                    {"reason", reason}};
    }
};

/// The weight table, in the order the question's lists give it; `notes`
/// says what was taken for a figure an item leaves out (no name, no free
/// surface) and which lists the question states none of. An item that names
/// itself but states no weight, a slack tank without its length or breadth
/// and a weight moved without both its heights are refused naming what they
/// lack.
std::vector<InclineItem> build_items(const Json& given, std::vector<std::string>& notes);

}  // namespace stability::problems::special
