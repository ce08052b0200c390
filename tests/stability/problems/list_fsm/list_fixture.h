#pragma once
// Small data books for the list tests, written into a temporary folder.
// Ship A's hydrostatic table prints KM 8.39 m at every draught and the LCF at
// 70.00 m foap, so a stated KM 8.44 agrees with it to exactly 0.05 m; the
// tank table holds a pair of double-bottom tanks 6.00 m off the centreline,
// and the maximum-KG table falls from 8.00 m at 9000 t to 7.60 m at 17000 t.

#include "support/books.h"

#include "stability/json.h"
#include "stability/problems/list_fsm/list_fsm.h"
#include "stability/tables/store.h"

#include "support/stages.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace listtest {

using testsupport::all_finite;
using testsupport::has_note;
using testsupport::line_of;
using testsupport::result_of;
using testsupport::stage;
using testsupport::stage_ref;

inline constexpr const char* SHIP_A_HYDROSTATICS =
    "draught_m,displacement_sw_t,displacement_fw_t,lcf_foap_m,kmt_m,kb_m\n"
    "5.00,9000,8780,70.00,8.39,2.60\n"
    "6.00,11000,10732,70.00,8.39,3.10\n"
    "7.00,13000,12683,70.00,8.39,3.60\n"
    "8.00,15000,14634,70.00,8.39,4.10\n"
    "9.00,17000,16585,70.00,8.39,4.60\n";

inline const char* const SHIP_A_PARTICULARS =
    testsupport::particulars("shipA", {{"lbp", "150.0"}, {"breadth_moulded", "20.0"}});

inline constexpr const char* SHIP_A_TANKS =
    "tank,liquid,capacity_m3,lcg_foap_m,kg_m,tcg_from_centreline_m,free_surface_moment_of_inertia_m4\n"
    "No. 3 DB port,water ballast,300.0,70.0,0.80,6.00,400\n"
    "No. 3 DB starboard,water ballast,300.0,70.0,0.80,6.00,400\n"
    "Oil tank port,fuel oil,100.0,40.0,0.90,4.00,120\n"
    "Oil tank starboard,fuel oil,100.0,40.0,0.90,4.00,120\n";

/// A sheet without a KM column.
inline constexpr const char* VIROVODAZI_HYDROSTATICS =
    "draught_m,displacement_sw_t,lcf_foap_m\n"
    "5.00,9000,70.00\n"
    "9.00,17000,70.00\n";

/// The angle of deck edge immersion her book prints, by displacement.
inline constexpr const char* SHIP_A_ANGLES =
    "displacement_t,angle_deck_edge_immersion_deg,angle_of_flooding_deg,wind_moment_tm\n"
    "8000,39.8,74.6,701\n"
    "12000,31.1,64.7,603\n"
    "18000,18.6,51.0,459\n";

inline constexpr const char* SHIP_A_MAX_KG = "displacement_t,max_kg_m\n9000,8.00\n17000,7.60\n";

/// A data folder with the small Ship A book, and a store on it.
struct Books : testsupport::Books {
    Books()
        : testsupport::Books({{"shipA_hydrostatics.csv", SHIP_A_HYDROSTATICS},
                              {"shipA_principal_dimensions.csv", SHIP_A_PARTICULARS},
                              {"shipA_tank_capacities.csv", SHIP_A_TANKS},
                              {"shipA_max_kg_imo.csv", SHIP_A_MAX_KG},
                              {"shipA_angle_of_heel_data.csv", SHIP_A_ANGLES},
                              {"virovodazi_hydrostatics.csv", VIROVODAZI_HYDROSTATICS}})
    {
    }

    stability::Json solve(const stability::Json& given) const
    {
        return stability::problems::list_fsm::solve(given, store.get());
    }
};

inline std::string expression_of(const stability::Json& stage, const std::string& label)
{
    const stability::Json* line = line_of(stage, label);
    return line ? (*line)["expression"].get<std::string>() : "<no line " + label + ">";
}

}  // namespace listtest
