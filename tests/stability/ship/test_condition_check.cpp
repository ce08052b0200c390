// Every condition an answer publishes lies within the ship it is of: her
// displacement within her book and not below her lightship, each upright or
// end draught at or above zero and below her moulded depth, her KG above her
// keel; and nothing leaves her that she does not have aboard. Each case is a
// question pushed past one of Ship A's ends (book to 21 789 t, lightship
// 4 430 t, moulded depth 11.8 m, breadth 20.45 m), refused naming the figure
// and the limit.

#include "stability/registry.h"

#include <gtest/gtest.h>

#include <string>

using namespace stability;

namespace {

struct Case {
    const char* what;
    const char* problem;
    const char* given;
    const char* refusal;  // the start of the sentence, or "" when answered
};

const Case CASES[] = {
    // A stated displacement past the book's deepest row (21 789 t).
    {"docking at 30 000 t", "P-DOCK",
     R"({"ship": "A", "water_rd": 1.025, "displacement_t": 30000, "trim_by_stern_m": 1.0, "kg_m": 7.8})",
     "displacement_t of 30000.0 t is more than Ship A's book reaches (21789.0 t at its deepest row)"},
    // Even keel at 1.60 m reads 2 908 t, below her 4 430 t light ship.
    {"docking at 1.60 m", "P-DOCK",
     R"({"ship": "A", "water_rd": 1.025, "draught_fwd_m": 1.6, "draught_aft_m": 1.6, "kg_m": 7.8})",
     "displacement_t of 2908.0 t is below Ship A's lightship of 4430.0 t"},
    // Aft 12.5 m and 14.5 m against her 11.8 m moulded depth.
    {"docking aft 12.5 m", "P-DOCK",
     R"({"ship": "A", "water_rd": 1.025, "draught_fwd_m": 4.2, "draught_aft_m": 12.5, "kg_m": 7.8})",
     "draught_aft_m of 12.500 m is at or above her moulded depth of 11.8 m"},
    {"docking F 0.5 / A 14.5 m", "P-DOCK",
     R"({"ship": "A", "water_rd": 1.025, "draught_fwd_m": 0.5, "draught_aft_m": 14.5, "kg_m": 7.8})",
     "draught_aft_m of 14.500 m is at or above her moulded depth of 11.8 m"},
    // Forward marks 12.5 m, 2.4 m aft of the FP, give 12.617 m at the FP.
    {"survey forward 12.5 m", "P-SURVEY",
     R"({"ship": "A", "water_rd": 1.015, "draught_fwd_obs_m": 12.5, "draught_aft_obs_m": 6.05, "draught_mid_m": 5.47,
         "fwd_marks_aft_of_fp_m": 2.4, "aft_marks_forward_of_ap_m": 3.1, "mid_marks_aft_of_midships_m": 0.5})",
     "draught_fp_m of 12.617 m is at or above her moulded depth of 11.8 m"},
    // F 9.8 / A 0.2 m: the trim of 9.6 m over the 132 m between the marks
    // carries the 3.1 m to the AP as 0.225 m, so the AP draught is -0.025 m.
    {"survey aft 0.2 m", "P-SURVEY",
     R"({"ship": "A", "water_rd": 1.015, "draught_fwd_obs_m": 9.8, "draught_aft_obs_m": 0.2, "draught_mid_m": 5.0,
         "fwd_marks_aft_of_fp_m": 2.4, "aft_marks_forward_of_ap_m": 3.1, "mid_marks_aft_of_midships_m": 0.5})",
     "draught_ap_m works out at -0.025 m, below zero"},
    // 20 000 t lifted off a 14 101 t ship of 4 430 t light: 9 671 t aboard.
    {"derrick discharge of 20 000 t", "P-LIST-DERRICK",
     R"({"ship": "A", "displacement_t": 14101.0, "kg_m": 7.6, "derrick_head_kg_m": 22.0, "weight_t": 20000.0,
         "quay_tcg_m": 16.0, "operation": "discharge", "stow_kg_m": 4.0, "quay_side": "starboard"})",
     "weight_t of 20000.0 t is discharged from a ship of 14101.0 t whose light ship is 4430.0 t: she has only "
     "9671.0 t aboard"},
    // The inclining experiment on 4 700 t: a weight of 5 000 t, a shift of
    // 40 m across her 20.45 m, a deflection of 9 m on a 9 m pendulum.
    {"inclining weight of 5 000 t", "P-INCLINE",
     R"({"ship": "A", "displacement_t": 4700, "incl_weight_t": 5000, "shift_m": 13.0, "pendulum_length_m": 9.0,
         "deflection_m": 0.073})",
     "incl_weight_t of 5000.0 t is at least displacement_t of 4700.0 t"},
    {"inclining shift of 40 m", "P-INCLINE",
     R"({"ship": "A", "displacement_t": 4700, "incl_weight_t": 12, "shift_m": 40.0, "pendulum_length_m": 9.0,
         "deflection_m": 0.073})",
     "shift_m = 40.0 m is more than Ship A's breadth of 20.45 m"},
    {"deflection of its whole pendulum", "P-INCLINE",
     R"({"ship": "A", "displacement_t": 4700, "incl_weight_t": 12, "shift_m": 13.0, "pendulum_length_m": 9.0,
         "deflection_m": 9.0})",
     "deflection_m = 9.0 m is not less than pendulum_length_m = 9.0 m"},
    // Within her ends: the worked example of the derrick's discharge.
    {"80 t discharged", "P-LIST-DERRICK",
     R"({"ship": "A", "displacement_t": 14101.0, "kg_m": 7.6, "derrick_head_kg_m": 22.0, "weight_t": 80.0,
         "quay_tcg_m": 16.0, "operation": "discharge", "stow_kg_m": 4.0, "quay_side": "starboard"})",
     ""},
};

}  // namespace

TEST(ConditionCheck, EveryConditionPushedPastHerEndsIsRefusedNamingTheFigureAndTheLimit)
{
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.what);
        const Json given = Json::parse(c.given);
        if (*c.refusal == '\0') {
            EXPECT_NO_THROW(solve(c.problem, given));
            continue;
        }
        try {
            solve(c.problem, given);
            ADD_FAILURE() << "answered";
        } catch (const std::exception& error) {
            EXPECT_EQ(std::string(error.what()).rfind(c.refusal, 0), 0u) << error.what();
        }
    }
}
