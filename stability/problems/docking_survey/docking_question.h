#pragma once
// A dry-docking question read out of its `given` mapping, and one floating
// condition of the ship.
//
//   DockQuestion q(given, "P-DOCK");
//   q.mode()   // Mode::gm_at_ci: the GM left when she sits on the blocks
//
// Three problems are asked: the GM at the critical instant, the greatest
// trim she may enter with for a required GM there (Mode::max_trim), and a
// plain ballast transfer to a required trim (Mode::transfer).

#include "stability/problems/docking_survey/docking_common.h"

#include "stability/json.h"
#include "stability/ship/ship.h"

#include <optional>
#include <string>
#include <vector>

namespace stability::problems::docking {

enum class Mode { max_trim, transfer, gm_at_ci };

/// One cargo operation before docking: positive loaded, negative discharged.
struct DockWeight {
    std::string name;
    double w_t = 0.0;
    std::optional<double> lcg_foap_m;
    std::optional<double> kg_m;
    double fsm_tm = 0.0;
    /// Empty unless the weight was worked from a tank capacity.
    std::string note;
};

/// Ballast moved between the peaks before docking.
struct PreTransfer {
    double weight_t = 0.0;
    /// "after peak" and "fore peak", one each.
    std::string from;
    std::string to;
    double kg_from_m = 0.0;
    double kg_to_m = 0.0;
    std::optional<double> inertia_ap_m4;
    std::optional<double> inertia_fp_m4;
    /// Both peaks slack afterwards; false when only the receiving one is.
    bool both_slack = true;
    double rd = SALT_WATER_RD;
};

/// One floating condition; every figure may be unknown.
struct Condition {
    Condition() = default;
    Condition(std::string label_, std::optional<Water> water_) : label(std::move(label_)), water(water_) {}

    std::string label;
    std::optional<Water> water;
    std::optional<double> displacement_t;
    std::optional<double> displacement_sw_t;
    std::optional<double> displacement_fw_t;
    std::optional<double> volume_m3;
    std::optional<double> tmd_m;
    std::optional<double> mctc_tm_per_cm;
    std::optional<double> mctc_sw_tm_per_cm;
    std::optional<double> mctc_fw_tm_per_cm;
    std::optional<double> lcf_foap_m;
    std::optional<double> lcb_foap_m;
    std::optional<double> km_m;
    std::optional<double> km_printed_m;
    std::string km_source;
    std::optional<double> tpc_t_per_cm;
    std::optional<double> trim_cm;
    std::optional<double> kg_m;
    double fsm_tm = 0.0;
    std::optional<Hydrostatics> hydro;
    /// Which of "W", "MCTC", "LCF", "KM", "TPC" the question supplied.
    std::vector<std::string> stated;

    /// FSM / W. 0 without a free surface; unknown when there is one but no
    /// displacement to spread it over (it is never silently dropped).
    std::optional<double> fsc() const;
    /// KG + FSC: the effective (fluid) KG, unknown when either is.
    std::optional<double> kg_eff() const;
    /// Fills the record from one book entry and gives it back.
    Condition& fill(const Hydrostatics& h);
};

/// The question's figures and texts, read once when it is made.
class DockQuestion {
public:
    DockQuestion(const Json& given, std::string problem_id);

    Json given;
    std::string problem_id;
    std::vector<std::string> notes;
    std::string ship_key;
    /// Why her book is the one read, for the line naming it.
    std::string book_reason;
    bool ship_stated = false;
    std::optional<double> lbp_m;
    Water water{SALT_WATER_RD};

    std::optional<double> draught_forward_m;
    std::optional<double> draught_aft_m;
    std::optional<double> draught_even_keel_m;
    std::optional<double> displacement_t;
    /// Metres, positive by the stern.
    std::optional<double> trim_given_m;
    std::string trim_given_label;
    std::optional<double> km_m;
    /// A KM stated for the critical instant.
    std::optional<double> km_at_ci_m;
    std::optional<double> mctc_tm_per_cm;
    std::optional<double> lcf_foap_m;
    std::optional<double> tpc_t_per_cm;

    std::optional<double> kg_m;
    bool kg_is_fluid = false;
    double fsm_extra_tm = 0.0;
    std::optional<double> gm_required_m;
    std::optional<double> gm_initial_m;
    /// Metres, positive by the stern.
    std::optional<double> required_trim_m;
    std::optional<double> p_first_pass_t;
    std::optional<double> heel_deg;

    /// "constant", "refined", or empty when the question directs nothing.
    std::string km_rule;
    std::string km_rule_source;

    std::vector<DockWeight> weights;
    std::optional<double> ballast_t;
    std::optional<PreTransfer> pre_transfer;
    std::vector<Tank> tanks;
    std::optional<double> tank_distance_m;

    Mode mode() const;
    /// Refuses, naming it, a figure the route the question takes cannot be
    /// worked without: the condition she floats in (her draughts, or a
    /// displacement and trim), and for the greatest trim her KG and the GM
    /// required; notes a KG left out where only P can then be found.
    void require_needs();
    bool has_both_draughts() const { return draught_forward_m && draught_aft_m; }

private:
    void read_identity();
    void read_water();
    void read_draughts();
    void read_trim();
    void read_hydrostatics();
    void read_stability();
    void read_km_rule();
    void read_weights();
    void read_ballast();
    void read_pre_transfer();
    void read_tanks();
    void tanks_from_mapping(const Json& transfer);
    bool tanks_from_lists();
    void tanks_from_names();
};

/// True when a pre-docking transfer's words say the ballast leaves the after
/// peak ("aft to fore", "from the after peak", "forward"); false when it
/// leaves the fore peak ("fore to aft", "from the fore peak", "aft").
bool transfer_leaves_after_peak(const std::string& words);

} // namespace stability::problems::docking
