// Results go in under their own names; aliases never replace a name already
// set; nothing absent or non-finite is published.

#include "stability/errors.h"
#include "stability/json.h"
#include "stability/results.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace stability;

TEST(Results, OwnNameIsReplacedAliasesNeverOverwrite)
{
    // A single name is overwritten, so gm_m ends at 0.82. Of a list only the first name is
    // overwritten: 7.4 goes to kg_m and the free kg_final_m but passes over gm_m, and 7.5 then
    // replaces kg_m alone.
    Json out = Json::object();
    results::put(out, "gm_m", 0.5);
    results::put(out, "gm_m", 0.82);
    results::put(out, {"kg_m", "gm_m", "kg_final_m"}, 7.4);
    results::put(out, {"kg_m", "kg_final_m"}, 7.5);
    EXPECT_EQ(out.dump(), R"({"gm_m":0.82,"kg_m":7.5,"kg_final_m":7.4})");

    // Null does not count as set: 1.0 takes its place, and 2.0 then finds the name held.
    out["held_m"] = nullptr;
    results::put_new(out, "held_m", 1.0);
    results::put_new(out, "held_m", 2.0);
    EXPECT_EQ(out["held_m"], 1.0);
}

TEST(Results, AbsentFiguresArePassedOverAndNonFiniteRefusedByName)
{
    Json out = Json::object();
    results::put(out, "a_m", std::optional<double>());
    results::put(out, "b_m", Json());
    results::put(out, {"c_m", "d_m"}, std::optional<double>());
    EXPECT_TRUE(out.empty());

    for (double bad : {std::nan(""), std::numeric_limits<double>::infinity()}) {
        try {
            results::put(out, {"gm_m", "gm_fluid_m"}, bad);
            FAIL() << "a non-finite figure was published";
        } catch (const ArithmeticError& e) {
            // gm_fluid_m does not contain gm_m, so naming the alias alone would not satisfy this.
            EXPECT_NE(std::string(e.what()).find("gm_m"), std::string::npos) << e.what();
        }
    }
    // The refusal has to come before the first write, or gm_m would be left behind.
    EXPECT_TRUE(out.empty());
}

TEST(Results, AliasesFilledInRowOrderWithoutReplacingAnyName)
{
    // Rows are taken in order: gm_m claims gm_effective_m before kg_m can, and cot_m, being null,
    // is filled where it stands, not moved to the end.
    Json out = Json::parse(R"({"gm_m":0.8,"kg_m":7.1,"gm_fluid_m":0.7,"trim_m":null,"cot_m":null})");
    const results::Alias rows[] = {
        {"gm_m", {"gm_fluid_m", "gm_effective_m", "cot_m"}},
        {"kg_m", {"kg_final_m", "gm_effective_m"}},
        {"trim_m", {"trim_final_m"}},  // null: nothing to publish
        {"absent_m", {"other_m"}},
    };
    results::publish_aliases(out, rows);
    EXPECT_EQ(out.dump(),
              R"({"gm_m":0.8,"kg_m":7.1,"gm_fluid_m":0.7,"trim_m":null,"cot_m":0.8,"gm_effective_m":0.8,"kg_final_m":7.1})");

    // A list has no names to fill and is left unchanged.
    Json list = Json::array({1, 2});
    results::publish_aliases(list, rows);
    EXPECT_EQ(list.dump(), "[1,2]");
}
