#pragma once
// A test of the solver registry: the warnings it gives are kept, and the
// registry and its warning sink are put back after each test.

#include "stability/stability.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testsupport {

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        stability::set_warning_sink([this](const std::string& w) { warnings.push_back(w); });
    }
    void TearDown() override
    {
        stability::detail::reset_registry();
        stability::set_warning_sink(nullptr);
    }
    std::vector<std::string> warnings;
};

}  // namespace testsupport
