#pragma once
// Small data books for the loll unit's tests, written into a temporary
// folder. Ship A prints KM to two decimals and Ship B to three. Ship A's
// table is linear between rows: at 13000 t she floats at 6.500 m with KM 8.47
// and KB 3.45 read direct; at 12500 t the exact KM 8.485 prints as 8.49.

#include "support/books.h"
#include "support/stages.h"

#include "stability/json.h"
#include "stability/problems/loll_transverse/loll_transverse.h"
#include "stability/tables/store.h"

#include <algorithm>
#include <memory>
#include <string>

namespace lolltest {

inline constexpr const char* SHIP_A_HYDROSTATICS =
    "draught_m,displacement_sw_t,displacement_fw_t,kmt_m,kb_m,lcf_foap_m\n"
    "5.00,10000,9756,8.60,2.70,68.00\n"
    "6.00,12000,11707,8.50,3.20,67.50\n"
    "7.00,14000,13659,8.44,3.70,67.00\n"
    "8.00,16000,15610,8.40,4.20,66.50\n";

inline const char* const SHIP_A_PARTICULARS = testsupport::particulars("shipA");

/// Every angle Ship A's book prints: a KN table short of one is refused.
inline constexpr const char* SHIP_A_KN_HEADER =
    "displacement_t,kn_12deg_m,kn_20deg_m,kn_30deg_m,kn_40deg_m,kn_50deg_m,kn_60deg_m,kn_75deg_m,kn_90deg_m\n";

inline constexpr const char* SHIP_A_KN =
    "displacement_t,kn_12deg_m,kn_20deg_m,kn_30deg_m,kn_40deg_m,kn_50deg_m,kn_60deg_m,kn_75deg_m,kn_90deg_m\n"
    "10000,1.90,3.20,4.70,6.00,6.80,7.20,7.00,6.20\n"
    "16000,1.80,3.00,4.40,5.60,6.40,6.80,6.60,5.90\n";

/// The angle of deck edge immersion her book prints, by displacement.
inline constexpr const char* SHIP_A_ANGLES =
    "displacement_t,angle_deck_edge_immersion_deg,angle_of_flooding_deg,wind_moment_tm\n"
    "10000,35.5,69.7,652\n"
    "12000,31.1,64.7,603\n"
    "14000,27.0,59.9,555\n"
    "16000,22.8,55.4,507\n";

/// Two double-bottom tanks of nearly the same capacity, a third well away.
inline constexpr const char* SHIP_A_TANKS =
    "tank,capacity_m3,tcg_from_centreline_m,free_surface_moment_of_inertia_m4\n"
    "No. 3 DB port,200.2,-4.50,300\n"
    "No. 3 DB starboard,199.7,4.50,310\n"
    "No. 4 DB centre,400.0,0.00,900\n";

inline constexpr const char* SHIP_B_HYDROSTATICS =
    "draught_m,displacement_sw_t,kmt_m,kb_m,lcf_foap_m\n"
    "8.00,40000,14.200,4.200,92.00\n"
    "9.00,46000,13.900,4.750,91.50\n";

inline const char* const SHIP_B_PARTICULARS = testsupport::particulars("shipB");

inline constexpr const char* SHIP_B_HOLD1 =
    "height_above_bl_m,net_volume_m3,kg_above_bl_m,i_mom_m4\n"
    "1.80,0.0,1.800,20000\n"
    "3.80,2000.0,2.800,22000\n";

/// A data folder with the two small books, and a store on it.
struct Books : testsupport::Books {
    Books()
        : testsupport::Books({{"shipA_hydrostatics.csv", SHIP_A_HYDROSTATICS},
                              {"shipA_principal_dimensions.csv", SHIP_A_PARTICULARS},
                              {"shipA_kn_values.csv", SHIP_A_KN},
                              {"shipA_tank_capacities.csv", SHIP_A_TANKS},
                              {"shipA_angle_of_heel_data.csv", SHIP_A_ANGLES},
                              {"shipB_hydrostatics.csv", SHIP_B_HYDROSTATICS},
                              {"shipB_principal_dimensions.csv", SHIP_B_PARTICULARS},
                              {"shipB_hold1_capacity_by_height.csv", SHIP_B_HOLD1}})
    {
    }

    stability::Json solve(const std::string& id, const stability::Json& given) const
    {
        return stability::problems::loll::solve(id, given, store.get());
    }
};

}  // namespace lolltest
