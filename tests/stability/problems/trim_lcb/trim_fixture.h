#pragma once
// Small data books for the ship-model and final-draughts tests, written into
// a temporary folder. Ship A's hydrostatic table is made so that the built-in
// worked example lands on printed rows: 21789 t is the 10.00 m row with LCB
// 68.71 m, and the LCF at 8.50 m is 66.00 m.

#include "support/books.h"

namespace trimtest {

inline constexpr const char* SHIP_A_HYDROSTATICS =
    "draught_m,displacement_sw_t,tpc_sw_t_per_cm,mctc_sw_tm_per_cm,lcb_foap_m,lcf_foap_m,km_m,kb_m\n"
    "8.00,17000,24.00,200.0,70.00,67.00,8.50,4.20\n"
    "8.50,18200,24.30,205.0,69.80,66.00,8.45,4.45\n"
    "9.00,19420,24.60,210.0,69.50,65.50,8.40,4.70\n"
    "9.50,20650,24.90,215.0,69.10,65.00,8.38,4.95\n"
    "10.00,21789,25.20,220.0,68.71,64.50,8.36,5.20\n"
    "10.50,23050,25.50,225.0,68.30,64.00,8.35,5.45\n";

inline constexpr const char* SHIP_A_PARTICULARS =
    "item,value\n"
    "lbp,137.5\n"
    "breadth_moulded,20.45\n"
    "depth_moulded,11.8\n"
    "summer_load_draught,10.0\n"
    "summer_load_displacement,21789\n"
    "summer_deadweight,15789\n"
    "summer_freeboard,1.8\n"
    "light_displacement,6000\n"
    " Light_KG ,9.0\n"
    "light_lcg_foap,61.665\n"
    "fuel_oil_rd,0.95\n"
    "diesel_oil_rd,0.85\n";

inline constexpr const char* SHIP_A_TANKS =
    "tank,capacity_m3,lcg_foap_m\n"
    "No. 1 DB,500,110.0\n"
    "Fore Peak,300,130.0\n";

/// Ship B prints fresh-water columns; its LCB and LCF are given aft of midships.
inline constexpr const char* SHIP_B_HYDROSTATICS =
    "draught_m,displacement_sw_t,displacement_fw_t,mctc_sw_tm_per_cm,mctc_fw_tm_per_cm,tpc_sw_t_per_cm,"
    "lcb_aft_of_midships_m,lcf_aft_of_midships_m,kmt_m\n"
    "9.00,41000,40000,600.0,585.4,50.00,1.50,4.00,11.00\n"
    "10.00,46125,45000,650.0,634.1,51.00,1.20,4.50,10.90\n";

inline const char* const SHIP_B_PARTICULARS = testsupport::particulars("shipB");

/// A teaching sheet without principal dimensions and with a blank row cell.
inline constexpr const char* DUDUDERAZ_HYDROSTATICS =
    "draught_m,displacement_sw_t,mctc_sw_tm_per_cm,lcb_aft_of_midships_m,lcf_foap_m\n"
    "3.00,2000,20.0,0.50,30.00\n"
    "3.50,2350,21.0,0.40,29.80\n"
    "4.00,2700,22.0,0.30,29.60\n";

inline constexpr const char* VIROVODAZI_HYDROSTATICS =
    "draught_m,displacement_sw_t,mctc_sw_tm_per_cm,lcb_foap_m,lcf_foap_m\n"
    "5.00,5000,50.0,40.00,39.00\n"
    "6.00,6100,55.0,39.80,38.70\n";

/// A data folder with the four small books, and a store on it.
struct Books : testsupport::Books {
    Books()
        : testsupport::Books({{"shipA_hydrostatics.csv", SHIP_A_HYDROSTATICS},
                              {"shipA_principal_dimensions.csv", SHIP_A_PARTICULARS},
                              {"shipA_tank_capacities.csv", SHIP_A_TANKS},
                              {"shipB_hydrostatics.csv", SHIP_B_HYDROSTATICS},
                              {"shipB_principal_dimensions.csv", SHIP_B_PARTICULARS},
                              {"dududeraz_hydrostatics.csv", DUDUDERAZ_HYDROSTATICS},
                              {"virovodazi_hydrostatics.csv", VIROVODAZI_HYDROSTATICS}})
    {
    }
};

}  // namespace trimtest
