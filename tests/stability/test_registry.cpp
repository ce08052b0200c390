/*
 * Drives the registry through its whole cycle: a reset installs a set of units, their bodies
 * register solvers under problem ids, and solve finds a solver by id. With no arguments the reset
 * uses the build's own units; otherwise it takes units of name, base and body, plus the declared
 * order. The registry is shared state, so each test resets it before reading the loaded, failed,
 * undeclared and implemented lists or the captured warnings.
 */
#include "stability/stability.h"

#include "support/registry_fixture.h"
#include "support/support.h"

#include <gtest/gtest.h>

using namespace stability;
using detail::Unit;

namespace {

// The value is captured by copy, so the solver stays valid after this call returns. Distinct
// values show which registration answered.
Solver answering(int value)
{
    return [value](const Json&) { return Json{{"answer", value}}; };
}

using testsupport::RegistryTest;

}  // namespace

TEST_F(RegistryTest, UnknownIdFailsWithItsName)
{
    detail::reset_registry();
    EXPECT_THROW_MESSAGE(solve("P-NOPE", Json::object()), NotImplementedError, "no solver for P-NOPE");
}

TEST_F(RegistryTest, TheBuildLoadsEveryDeclaredUnitInOrder)
{
    detail::reset_registry();
    std::vector<std::string> modules(MODULES.begin(), MODULES.end());
    EXPECT_EQ(LOADED(), modules);
    EXPECT_TRUE(FAILED().empty());
    EXPECT_TRUE(UNDECLARED().empty());
    EXPECT_TRUE(warnings.empty());
}

TEST_F(RegistryTest, ALaterRegistrationAnswers)
{
    detail::reset_registry({{"one", "", [] {
                                 register_solver("P-X", answering(1));
                                 register_solver("P-X", answering(2));
                             }}},
                           {"one"});
    // The second registration under one id replaces the first without an error, so the answer is 2
    // and the id is listed once.
    EXPECT_EQ(solve("P-X", Json::object())["answer"], 2);
    EXPECT_EQ(IMPLEMENTED(), (std::set<std::string>{"P-X"}));
}

TEST_F(RegistryTest, AFailedUnitTakesItsDependentsButNotTheOthers)
{
    // The unit bodies hold this vector by reference, so it must outlive every run of them.
    std::vector<std::string> order;
    detail::reset_registry(
        {
            {"alpha", "", [&] { order.push_back("alpha"); register_solver("P-A", answering(1)); }},
            {"child", "base", [&] { order.push_back("child"); register_solver("P-C", answering(3)); }},
            {"base", "", [] { throw ValueError("no tables for the base"); }},
            {"omega", "", [&] { order.push_back("omega"); register_solver("P-O", answering(4)); }},
        },
        {"alpha", "child", "base", "omega"});

    EXPECT_EQ(IMPLEMENTED(), (std::set<std::string>{"P-A", "P-O"}));
    EXPECT_EQ(LOADED(), (std::vector<std::string>{"alpha", "omega"}));
    // Both entries carry the base's error, and they follow the declared order: child comes before
    // base although base is what threw.
    const std::vector<std::pair<std::string, std::string>> failed = {
        {"child", "ValueError: no tables for the base"},
        {"base", "ValueError: no tables for the base"},
    };
    EXPECT_EQ(FAILED(), failed);
    EXPECT_EQ(order, (std::vector<std::string>{"alpha", "omega"}));
    // A fatal check, because indexing an empty vector below would be undefined.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0], "problem module 'child' did not load - ValueError: no tables for the base");
    EXPECT_THROW_MESSAGE(solve("P-C", Json::object()), NotImplementedError, "no solver for P-C");
    EXPECT_EQ(solve("P-O", Json::object())["answer"], 4);
}

TEST_F(RegistryTest, ABaseIsBroughtUpOnceBeforeItsDependent)
{
    std::vector<std::string> order;
    detail::reset_registry(
        {
            {"child", "base", [&] { order.push_back("child"); }},
            {"base", "", [&] { order.push_back("base"); register_solver("P-B", answering(1)); }},
        },
        {"child", "base"});
    // LOADED keeps the declared order, while the order vector records the bodies as they ran, base
    // first.
    EXPECT_EQ(LOADED(), (std::vector<std::string>{"child", "base"}));
    EXPECT_EQ(order, (std::vector<std::string>{"base", "child"}));
}

TEST_F(RegistryTest, AnUndeclaredUnitLoadsLastWithAWarning)
{
    detail::reset_registry({{"extra", "", [] { register_solver("P-E", answering(5)); }},
                            {"_private", "", [] { register_solver("P-P", answering(6)); }},
                            {"one", "", [] {}}},
                           {"one"});
    // The unit with a leading underscore is left out of every list and raises no warning.
    EXPECT_EQ(UNDECLARED(), (std::vector<std::string>{"extra"}));
    EXPECT_EQ(LOADED(), (std::vector<std::string>{"one", "extra"}));
    EXPECT_EQ(IMPLEMENTED(), (std::set<std::string>{"P-E"}));
    ASSERT_EQ(warnings.size(), 1u);
    // rfind from position 0 tests for a prefix, so the text after it is left open.
    EXPECT_EQ(warnings[0].rfind("problem module 'extra' is in the folder but not in MODULES - it will work from "
                                "source and VANISH from a packaged build. Add it to MODULES in ",
                                0),
              0u);
}

TEST_F(RegistryTest, ASolversErrorReachesTheCallerUnchanged)
{
    // The throw sits inside the solver, not the unit body, so it happens when solve is called, not
    // while the unit loads.
    detail::reset_registry({{"one", "", [] {
                                 register_solver("P-F", [](const Json&) -> Json {
                                     throw OutOfRangeError("shipA_hydrostatics: out of range");
                                 });
                             }}},
                           {"one"});
    EXPECT_THROW_MESSAGE(solve("P-F", Json::object()), OutOfRangeError, "shipA_hydrostatics: out of range");
}
