// The working's word tables: the label rules by stage key, the tables'
// titles, the human names of the engine's terms and the table columns.

#include "app/working/working.h"

#include "app/working/working_parts.h"
#include "stability/registry.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <string>

namespace app {

using stability::Json;
using working_parts::LabelRule;
using working_parts::RailRule;

namespace {

bool contains_ci(const QString& text, const QString& fragment)
{
    return text.contains(fragment, Qt::CaseInsensitive);
}

// The mark the engine puts on the result of the instant that decides a list.
constexpr char CRITICAL[] = "<- critical";

// Whether a line answers a fragment: its label holds it, or is it whole for
// a fragment written "=Label"; the critical mark is looked for in the result.
bool answers(const LineRec& line, const char* fragment)
{
    const QString text = QString::fromUtf8(fragment);
    if (text == QLatin1String(CRITICAL)) {
        return line.result.contains(text);
    }
    if (text.startsWith(QLatin1Char('='))) {
        return line.label.trimmed().compare(text.mid(1), Qt::CaseInsensitive) == 0;
    }
    return contains_ci(line.label, text);
}

}  // namespace

namespace working_parts {

const std::vector<LabelRule>& HEADLINE_LABELS()
{
    static const std::vector<LabelRule> rules = {
        {"read", {}},
        {"tmd", {"TMD"}},
        {"initial", {"Displacement W", "GM_initial", "GM (initial, fluid)"}},
        {"new_draught", {"Draught", "=W_final"}},
        {"moments", {"Sum of longitudinal moments", "Known moment", "Weight to load"}},
        {"lcg", {"LCG_final"}},
        {"bg", {"BG ="}},
        // The trim; of a bilged ship, the draughts it leaves her at first.
        {"trim", {"Draught fwd", "Draught aft", "trim_final", "=Trim"}},
        {"apportion", {"Draught aft", "Draught fwd"}},
        {"trim_apportion", {"Draught aft", "Draught fwd"}},
        // The final draughts or list, then the GM she finishes with; of a
        // condition stated bare, its draught and KM (never the KB after them).
        {"final",
         {"Draught forward", "Draught aft", "Trim", "=List", "GM_effective", "GM_fluid", "GM = ", "=Draught", "=KM"}},
        // A curve's ordinates are many: none of them is the stage's figure.
        {"gz", {}},
        {"permeability", {"Permeability"}},
        // What the question asks of these stages, not the check or the part
        // sum the engine writes last; the list a weight leaves once stowed
        // when the question asks for it too.
        {"lightship", {"Lightship displacement", "Lightship KG"}},
        {"critical", {"GM required", "Maximum initial KG", "List when stowed"}},
        {"shift", {"Shift of F"}},
        // What each of these stages finds, not the figure the engine writes
        // after it: the ship's displacement afloat (not her KG), the new
        // draught (before the weight of buoyancy lost), the loss of GM
        // used (not its check with the initial KM), the listing moment (not
        // the righting moment that balances it).
        {"floating", {"Displacement W"}},
        {"sinkage", {"New draught", "Final draught", "Weight of buoyancy lost"}},
        {"loss", {"loss = "}},
        {"moment", {"Listing moment"}},
    };
    return rules;
}

const std::vector<RailRule>& RAIL_LABELS()
{
    static const std::vector<RailRule> rules = {
        {"read", {"Ship"}, false},
        {"tmd", {"TMD"}},
        {"initial", {"Displacement W"}},
        {"new_draught", {"Draught"}},
        // A total, never one item's moment; a trim, never one draught of two
        // (the apportioned trim's stage names both draughts it finds); the
        // permeability, never the area it floods; a curve's stage none of
        // its ordinates.
        {"moments", {"Sum of longitudinal moments", "Known moment"}},
        {"lcg", {"LCG_final"}},
        {"bg", {"BG ="}},
        {"trim", {"trim_final", "=Trim"}},
        {"apportion", {"Draught fwd", "Draught aft"}, true, nullptr, {}, true},
        {"trim_apportion", {"Draught fwd", "Draught aft"}, true, nullptr, {}, true},
        {"final", {"Trim", "=List"}, false},
        {"gz", {}, false},
        {"permeability", {"Permeability"}, false},
        // The transverse problems: the angle of list, the angle she comes to
        // rest at (a loll's own angle first), the largest list of a derrick's
        // work (the instant the engine marks critical) and the GM and KG a
        // permitted list demands.
        {"list", {"=List"}, false},
        {"answer", {"Angle of loll", "List = "}, false, "=GM", {"deck edge immersion", "GZ at"}},
        {"maximum", {CRITICAL}, false},
        {"inverse", {"GM_initial_min"}},
        {"theory", {"Verdict"}},
        {"loll", {}, false},
        // Heel in a turn or from shifted grain, and the weather criterion's
        // two angles.
        {"heel", {"Angle of heel", "=Heel"}, false},
        {"roll", {"=phi1"}, false},
        {"phi0", {"=phi0"}, false},
    };
    return rules;
}

const std::vector<SketchRule>& SKETCH_LABELS()
{
    // The draught the displacement is read at, the two trims apportioned and
    // the two draughts she finishes at.
    static const std::vector<SketchRule> rules = {
        {"initial", {{"Draught at this displacement", "entry", ""}}},
        {"apportion", {{"Trim aft", "ta", "Ta "}, {"Trim fwd", "tf", "Tf "}}},
        {"final", {{"Draught aft", "aft", "A "}, {"Draught forward", "fwd", "F "}}},
    };
    return rules;
}

std::vector<const char*> SketchRule::fragments() const
{
    std::vector<const char*> out;
    for (const SketchEntry& entry : entries) {
        out.push_back(entry.fragment);
    }
    return out;
}

// For each fragment, the first line that answers it; a line is taken once.
std::vector<LineRec> match_fragments(const std::vector<LineRec>& lines, const std::vector<const char*>& fragments)
{
    std::vector<LineRec> found;
    std::vector<std::size_t> taken;
    for (const char* fragment : fragments) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (answers(lines[i], fragment)) {
                if (std::find(taken.begin(), taken.end(), i) == taken.end()) {
                    taken.push_back(i);
                    found.push_back(lines[i]);
                }
                break;
            }
        }
    }
    return found;
}

std::vector<LineRec> match_every(const std::vector<LineRec>& lines, const std::vector<const char*>& fragments)
{
    std::vector<LineRec> found;
    for (const LineRec& line : lines) {
        if (std::any_of(fragments.begin(), fragments.end(),
                        [&line](const char* fragment) { return answers(line, fragment); })) {
            found.push_back(line);
        }
    }
    return found;
}

// Formula terms read from a table, by the key of the read mapping.
const std::vector<std::pair<const char*, const char*>>& TERM_TO_READ()
{
    static const std::vector<std::pair<const char*, const char*>> terms = {
        {"LCB", "lcb_foap_m"},     {"LCB_final", "lcb_foap_m"},     {"LCB_initial", "lcb_foap_m"},
        {"LCF", "lcf_foap_m"},     {"LCF_final", "lcf_foap_m"},     {"MCTC", "mctc_tm_per_cm"},
        {"MCTC_final", "mctc_tm_per_cm"}, {"KM", "km_m"},           {"KMT", "km_m"},
        {"TMD", "tmd_m"},          {"AMD", "tmd_m"},                {"W", "displacement_t"},
        {"W_final", "displacement_t"},
    };
    return terms;
}

}  // namespace working_parts

// ---------------------------------------------------------------------------
// Tables

const std::vector<std::pair<const char*, const char*>>& TABLE_TITLES()
{
    static const std::vector<std::pair<const char*, const char*>> titles = {
        {"shipA_hydrostatics", "Hydrostatic particulars"},
        {"shipA_kn_values", "KN values"},
        {"shipA_principal_dimensions", "Principal dimensions"},
        {"shipA_tank_capacities", "Tank capacities"},
        {"shipA_cargo_storeroom_capacities", "Cargo and storeroom capacities"},
        {"shipA_freeboard_data", "Freeboard data"},
        {"shipA_angle_of_heel_data", "Angle of heel data"},
        {"shipA_max_kg_imo", "Maximum KG to IMO"},
        {"shipA_grain_full_compartments", "Grain - full compartments"},
        {"shipA_grain_max_permissible_heeling_moments", "Grain - maximum permissible heeling moments"},
        {"shipA_grain_max_vcg", "Grain - maximum VCG"},
        {"shipA_grain_vhm_partly_filled_tweendecks", "Grain - VHM partly filled tweendecks"},
        {"shipB_hydrostatics", "Hydrostatic particulars"},
        {"shipB_kn_values", "KN values"},
        {"shipB_principal_dimensions", "Principal dimensions"},
        {"shipB_tank_capacities", "Tank capacities"},
        {"shipB_cargo_hold_capacities", "Cargo hold capacities"},
        {"shipB_hold1_capacity_by_height", "No. 1 hold capacity by height"},
        {"shipB_hold2_capacity_by_height", "No. 2 hold capacity by height"},
        {"shipB_hold3_capacity_by_height", "No. 3 hold capacity by height"},
        {"shipB_hold4_capacity_by_height", "No. 4 hold capacity by height"},
        {"shipB_hold5_capacity_by_height", "No. 5 hold capacity by height"},
        {"shipB_freeboard_data", "Freeboard data"},
        {"shipB_flooding_angle", "Angle of flooding"},
        {"shipB_imo_intact_stability_limits", "IMO intact stability limits"},
        {"shipB_wind_profile_data", "Wind profile data"},
        {"shipB_grain_shift_moments_full_holds", "Grain - shift moments, full holds"},
        {"shipB_allowable_grain_shift_moments", "Grain - allowable shift moments"},
        {"shipB_grain_partly_filled_hold1", "Grain - partly filled No. 1 hold"},
        {"shipB_grain_partly_filled_hold2", "Grain - partly filled No. 2 hold"},
        {"shipB_grain_partly_filled_hold3", "Grain - partly filled No. 3 hold"},
        {"shipB_grain_partly_filled_hold4", "Grain - partly filled No. 4 hold"},
        {"shipB_grain_partly_filled_hold5", "Grain - partly filled No. 5 hold"},
        {"dududeraz_hydrostatics", "MV Dududeraz - hydrostatic particulars"},
        {"virovodazi_hydrostatics", "MV Virovodazi - hydrostatic particulars"},
    };
    return titles;
}

namespace {

QString book_words_of_name(const QString& name)
{
    if (name.startsWith(QLatin1String("shipA_"))) {
        return QStringLiteral("Book A");
    }
    if (name.startsWith(QLatin1String("shipB_"))) {
        return QStringLiteral("Book B");
    }
    return QStringLiteral("OOW tables");
}

}  // namespace

const std::vector<std::pair<QString, QString>>& HUMAN_NAMES()
{
    static const std::vector<std::pair<QString, QString>> names = [] {
        std::vector<std::pair<QString, QString>> rows = {
            {"shipA_hydrostatics", "Book A, Ship A"},
            {"shipB_hydrostatics", "Book B, Ship B"},
            {"displacement_sw_t", "displacement in salt water"},
            {"displacement_fw_t", "displacement in fresh water"},
            {"tpc_sw_t_per_cm", "TPC in salt water"},
            {"tpc_fw_t_per_cm", "TPC in fresh water"},
            {"mctc_sw_tm_per_cm", "MCTC in salt water"},
            {"mctc_fw_tm_per_cm", "MCTC in fresh water"},
            {"mctc_tm_per_cm", "MCTC"},
            {"displacement_t", "displacement"},
            {"lcb_foap_m", "LCB foap"},
            {"lcf_foap_m", "LCF foap"},
            {"draught_m", "draught"},
            {"volume_m3", "volume"},
            {"kmt_m", "KMT"},
            {"kb_m", "KB"},
            {"km_m", "KM"},
            {"tmd_m", "true mean draught"},
            {"LCG_initial", "LCG initial"},
            {"LCG_final", "LCG final"},
            {"LCB_initial", "LCB initial"},
            {"LCB_final", "LCB final"},
            {"MCTC_final", "MCTC final"},
            {"MCTC_initial", "MCTC initial"},
            {"LCF_final", "LCF final"},
            {"W_initial", "W initial"},
            {"W_final", "W final"},
            {"trim_initial", "trim initial"},
            {"trim_final", "trim final"},
        };
        for (const auto& [name, title] : TABLE_TITLES()) {
            const QString id = QString::fromLatin1(name);
            const bool present = std::any_of(rows.begin(), rows.end(), [&](const auto& row) { return row.first == id; });
            if (!present) {
                rows.emplace_back(id, book_words_of_name(id) + QStringLiteral(", ") + QString::fromUtf8(title));
            }
        }
        return rows;
    }();
    return names;
}

const std::vector<TableColumn>& TABLE_COLUMNS()
{
    static const std::vector<TableColumn> columns = {
        {"TPC", "tpc_sw_t_per_cm", ""},   {"MCTC", "mctc_sw_tm_per_cm", ""}, {"KMT", "kmt_m", "m"},
        {"LCB foap", "lcb_foap_m", "m"}, {"LCF foap", "lcf_foap_m", "m"},   {"KB", "kb_m", "m"},
    };
    return columns;
}

}  // namespace app
