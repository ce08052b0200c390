/*
 * Turns a solved problem's results into at most one drawing. The problem id and the figures go
 * through an ordered list of gatherers, and the first one that yields something decides the
 * picture. A Diagram holds its texts and a painter callback, and nothing is painted when it is
 * made. Each call of svg() runs the painter afresh at the eased position, so whatever figures a
 * painter uses must still be alive at that time.
 */
#include "app/drawings/diagram.h"

#include "app/content/problem_types.h"
#include "app/drawings/diagram_gather.h"
#include "app/drawings/diagram_kit.h"
#include "app/kit/svg.h"
#include "app/working/working.h"

#include <algorithm>
#include <utility>

namespace app {

using stability::Json;

Diagram::Diagram(std::string kind, std::string title, std::string note, Painter painter)
    : m_kind(std::move(kind)), m_title(std::move(title)), m_note(std::move(note)), m_painter(std::move(painter))
{
}

std::string Diagram::svg(double t) const
{
    std::string out = svg::open_document(drawing::W, drawing::H, drawing::W, drawing::H,
                                         R"(fill="none" stroke-linecap="round" stroke-linejoin="round")");
    // Calling an empty std::function throws, so a diagram without a painter gives an empty but
    // complete document.
    if (m_painter) {
        out += m_painter(drawing::ease(t));
    }
    return out + "</svg>";
}

const std::vector<std::string_view>& SECTION_TYPES()
{
    // Built once, on the first call. The views refer to the characters of the rows' ids without
    // copying them, so those ids must stay alive and unchanged.
    static const std::vector<std::string_view> types = [] {
        std::vector<std::string_view> out;
        for (const ProblemType* type : placed(&ProblemType::section_at)) {
            out.emplace_back(type->id);
        }
        return out;
    }();
    return types;
}

// The size is part of the type and is repeated in the header, so adding a name means changing
// both.
const std::array<std::string_view, 11> ANGLE_KEYS = {
    "list_final_deg", "final_list_deg", "list_deg", "angle_of_list_deg", "loll_deg", "angle_of_loll_deg",
    "heel_deg", "angle_of_heel_deg", "approx_heel_deg", "approximate_heel_deg", "max_list_deg"};

namespace {

// substr stops at the end of a short id, so "P-G" against "P-GZ" compares unequal instead of
// throwing.
bool starts(std::string_view id, std::string_view prefix)
{
    return id.substr(0, prefix.size()) == prefix;
}

}  // namespace

std::optional<Diagram> for_result(std::string_view id, const Json& result)
{
    // A result that is not an object is read as an empty one. It is static so that the reference r
    // stays valid either way.
    static const Json empty = Json::object();
    const Json& r = result.is_object() ? result : empty;
    const bool curve_family = starts(id, "P-GZ") || starts(id, "P-WIND") || starts(id, "P-GRAIN");

    // The tests run in order; the first whose figures are all present draws,
    // and one whose figures are missing passes on to the next.
    using namespace gather;
    Found found;
    if (id == "P-SIMPSON" && (found = simpson(r))) return found;
    // Comes before the narrower tests on purpose: P-GZ-SKETCH is drawn as a full curve if it has
    // the figures, then as a sketch, then from its landmarks.
    if (curve_family && (found = gz_curve(r))) return found;
    if (id == "P-GZ-SKETCH" && (found = gz_sketch(r))) return found;
    if (starts(id, "P-GZ") && (found = landmarks(r))) return found;
    if ((id == "P-STRENGTH" || id == "P-STRESS-CURVES") && (found = strength(r))) return found;
    if (id == "P-MAXKG" && (found = max_kg(r))) return found;
    if (id == "P-GRAIN-GHM" && (found = grain_moment(r))) return found;
    if (id == "P-AIRDRAFT" && (found = air_draught(r))) return found;
    if (id == "P-DOCK" && (found = dock(r))) return found;
    if (id == "P-DOCK-MAXTRIM" && (found = dock_max_trim(r))) return found;
    if (id == "P-WIND-IMO" && (found = wind_imo(r))) return found;
    if ((starts(id, "P-BILGE") || id == "P-PERMEABILITY") && (found = bilge(id, r))) return found;
    // P-DOCK-MAXTRIM gets its second chance here, after dock_max_trim has found nothing.
    if ((id == "P-TRIM-LCB" || id == "P-SURVEY" || id == "P-DOCK-MAXTRIM") && (found = profile(r))) return found;
    const auto& section_types = SECTION_TYPES();
    if (std::find(section_types.begin(), section_types.end(), id) != section_types.end() && (found = section(r))) {
        return found;
    }
    return std::nullopt;
}

std::optional<Diagram> for_working(const Working& working)
{
    return for_result(working.problem_id().toStdString(), working.result());
}

}  // namespace app
