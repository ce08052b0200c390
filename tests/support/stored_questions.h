#pragma once
// Every worked example and catalogue question of the repository's data
// folder, for the tests that run a relation over all of them, one gtest per
// problem type.

#include "stability/json.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testsupport {

struct StoredQuestion {
    std::string id;       // "example P-TRIM-LCB", or the catalogue's id
    std::string problem;  // its problem type
    stability::Json given;
};

/// The worked examples, then the catalogue's questions, as stored.
const std::vector<StoredQuestion>& stored_questions();

/// The problem types the stored questions are of, sorted.
std::vector<std::string> stored_problem_types();

/// A problem type as a gtest parameter's name: "P-TRIM-LCB" is "P_TRIM_LCB".
std::string type_test_name(const ::testing::TestParamInfo<std::string>& info);

}  // namespace testsupport
