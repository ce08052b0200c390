#pragma once
// A small data folder for the docking and survey tests: Ship A and Ship B
// with straight-line hydrostatics, so every figure can be checked by hand.
//
// Ship A (LBP 137.5 m, light displacement 5000 t): draught 4.0 to 7.0 m in
// 0.5 m steps; displacement 10000 + 2500 x (d - 4) t (TPC 25.00); MCTC
// 190 + 10 x (d - 4) t m/cm; LCB 70.5 - 0.1 x (d - 4); LCF 70.000 m foap
// throughout; KM as printed below (8.120 at 5.0 m, 8.130 at 5.5 m). The
// fresh-water displacement column is the volume. Tanks: After Peak at 2.5 m,
// Fore Peak at 135.0 m foap.
//
// Ship B (LBP 185.0 m, draughts 8.0 and 9.0 m) has no light displacement;
// MV Dududeraz has Ship A's hydrostatics and no LBP at all.

#include "support/books.h"
#include "support/stages.h"
#include "support/support.h"

#include "stability/stability.h"

#include <memory>

namespace dockfixture {

inline const char* SHIP_A_HYDROSTATICS =
    "draught_m,displacement_sw_t,displacement_fw_t,tpc_sw_t_per_cm,mctc_sw_tm_per_cm,lcb_foap_m,lcf_foap_m,km_m\n"
    "4.0,10000.0,9756.1,25.00,190.0,70.500,70.000,8.300\n"
    "4.5,11250.0,10975.6,25.00,195.0,70.450,70.000,8.200\n"
    "5.0,12500.0,12195.1,25.00,200.0,70.400,70.000,8.120\n"
    "5.5,13750.0,13414.6,25.00,205.0,70.350,70.000,8.130\n"
    "6.0,15000.0,14634.1,25.00,210.0,70.300,70.000,8.160\n"
    "6.5,16250.0,15853.7,25.00,215.0,70.250,70.000,8.200\n"
    "7.0,17500.0,17073.2,25.00,220.0,70.200,70.000,8.250\n";

/// Fixes the data folder to the fixture books (once per test executable).
inline const std::filesystem::path& books()
{
    static std::unique_ptr<testsupport::TempDir> dir = [] {
        auto d = std::make_unique<testsupport::TempDir>();
        d->write("shipA_hydrostatics.csv", SHIP_A_HYDROSTATICS);
        d->write("shipA_principal_dimensions.csv", testsupport::particulars("shipA", {{"light_displacement", "5000"}}));
        d->write("shipA_tank_capacities.csv",
                 "tank,capacity_m3,lcg_foap_m,kg_m\nNo 1 DB tank,300.0,100.00,0.60\nAfter Peak,150.0,2.50,"
                 "6.00\nFore Peak,200.0,135.00,5.00\n");
        d->write("shipB_hydrostatics.csv", "draught_m,displacement_sw_t,tpc_sw_t_per_cm,mctc_sw_tm_per_cm,"
                                           "lcb_foap_m,lcf_foap_m,km_m\n"
                                           "8.0,40000.0,60.00,700.0,95.000,92.000,11.000\n"
                                           "9.0,46000.0,60.00,720.0,94.800,91.800,10.900\n");
        d->write("shipB_principal_dimensions.csv", testsupport::particulars("shipB"));
        d->write("dududeraz_hydrostatics.csv", SHIP_A_HYDROSTATICS);
        stability::set_data_dir(d->path());
        return d;
    }();
    return dir->path();
}

/// solve() on the fixture books.
inline stability::Json solve(const std::string& id, const stability::Json& given)
{
    books();
    return stability::solve(id, given);
}

} // namespace dockfixture
