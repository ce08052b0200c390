#pragma once
// Readers of a bilging results mapping for the tests: the stage keys in
// order, a stage by key, a line by label, the notes of a stage.

#include "stability/json.h"
#include "stability/registry.h"

#include "support/stages.h"

#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

namespace bilgetest {

using testsupport::has_note;
using testsupport::result_of;
using testsupport::stage_keys;
using testsupport::stage_ref;

using stability::Json;

/// The box of the midship and side examples: L 100, B 20, d 6, KG 7, salt water.
inline Json box(double d = 6.0, double kg = 7.0)
{
    return Json{{"length_m", 100.0}, {"breadth_m", 20.0}, {"draught_m", d}, {"kg_m", kg}, {"water_rd", 1.025}};
}

inline Json with(Json given, const std::string& key, const Json& value)
{
    given[key] = value;
    return given;
}

/// True when `word` stands in `text` with no letter on either side.
inline bool has_bare_word(const std::string& text, const std::string& word)
{
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        const std::size_t end = at + word.size();
        if ((at == 0 || !letter(text[at - 1])) && (end == text.size() || !letter(text[end]))) {
            return true;
        }
    }
    return false;
}

/// Every figure of the results is finite and no text of the working prints
/// nan or inf.
inline void expect_clean(const Json& results, const std::string& what)
{
    for (const auto& [key, value] : results.items()) {
        if (value.is_number_float()) {
            EXPECT_TRUE(std::isfinite(value.get<double>())) << what << " " << key;
        }
    }
    const std::string text = results.at("_working").dump();
    EXPECT_FALSE(has_bare_word(text, "nan")) << what;
    EXPECT_FALSE(has_bare_word(text, "inf")) << what;
}

}  // namespace bilgetest
