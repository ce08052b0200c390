#pragma once
// The masts of an air draught question as it states them, for the air
// draught solver (airdraft.cpp): each by its position and the height of its
// head above the keel (stated, or formed on the deck or the load line).

#include "stability/given/given.h"
#include "stability/json.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace stability::problems::special {

struct Mast {
    std::string name;
    double foap_m = 0.0;
    double height_above_keel_m = 0.0;
    std::string how;
    bool formed = false;
    std::optional<double> required_m;
    std::optional<double> present_draught_m;
    std::optional<double> present_air_m;
    std::optional<double> present_clearance_m;

    /// The names its results are published under.
    std::vector<std::string> aliases() const
    {
        std::string key = given::lower(name);
        std::replace(key.begin(), key.end(), ' ', '_');
        std::string short_form = key;
        if (auto at = short_form.find("_mast"); at != std::string::npos) {
            short_form.erase(at, 5);
        }
        std::vector<std::string> names = {key};
        auto add = [&](const std::string& a) {
            if (std::find(names.begin(), names.end(), a) == names.end()) {
                names.push_back(a);
            }
        };
        add(short_form);
        if (short_form == "aft" || short_form == "after") {
            for (const char* a : {"aft", "after", "aftmast", "aft_mast", "mainmast", "after_mast"}) {
                add(a);
            }
        }
        if (short_form == "fore" || short_form == "main") {
            for (const char* a : {"fore", "foremast", "fore_mast"}) {
                add(a);
            }
        }
        return names;
    }
};

struct Heights {
    std::optional<double> deck_above_keel_m;
    std::optional<double> summer_draught_m;
};

/// The masts, aftmost first: from a list of masts, the named fore, aft,
/// after and main masts, and masts stated apart by a position and a height.
/// A mast that states something of itself but lacks its position or its
/// height (or what that height stands on) is refused naming it.
std::vector<Mast> mast_records(const Json& given, const Heights& heights);

}  // namespace stability::problems::special
