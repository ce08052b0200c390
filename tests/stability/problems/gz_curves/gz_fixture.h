#pragma once
// What the GZ unit's solver tests share: a solve through the registry that
// checks every figure is finite, and finders for stages, lines and notes.

#include "support/stages.h"
#include "support/support.h"

#include "stability/json.h"
#include "stability/registry.h"
#include "stability/tables/store.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace gztest {

using stability::Json;

/// No number anywhere is nan or infinite, and no line prints one.
inline void expect_finite(const Json& value, const std::string& where = "results")
{
    if (value.is_number_float()) {
        EXPECT_TRUE(std::isfinite(value.get<double>())) << where;
    } else if (value.is_structured()) {
        for (const auto& [key, item] : value.items()) {
            expect_finite(item, where + "/" + key);
        }
    } else if (value.is_string()) {
        const std::string text = value.get<std::string>();
        for (const char* bad : {"nan", "-inf", " inf"}) {
            EXPECT_EQ(text.find(bad), std::string::npos) << where << ": " << text;
        }
    }
}

class GZFamily : public ::testing::Test {
protected:
    static void SetUpTestSuite() { stability::set_data_dir(testsupport::source_data_dir()); }

    static Json run(const std::string& problem, const Json& given)
    {
        Json r = stability::solve(problem, given);
        expect_finite(r);
        return r;
    }
};

}  // namespace gztest
