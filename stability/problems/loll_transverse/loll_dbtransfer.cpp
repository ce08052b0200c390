// A transfer between double-bottom tanks: the tanks read from the ship's
// capacity table by their capacity or their offset, the list and the GM
// after the transfer.

#include "stability/problems/loll_transverse/loll_solver.h"

#include "stability/errors.h"
#include "stability/figures/loll.h"
#include "stability/given/given.h"
#include "stability/given/needs.h"
#include "stability/numfmt.h"
#include "stability/problems/loll_transverse/loll_helpers.h"
#include "stability/results.h"

#include <algorithm>
#include <cmath>

namespace stability::problems::loll {
namespace {

// A figure and a text of a book's row (a tank of the capacity table).
std::optional<double> book_number(const Json& row, const char* column)
{
    auto found = row.find(column);
    return found == row.end() ? std::nullopt : given::number(*found);
}

std::string book_text(const Json& row, const char* column)
{
    auto found = row.find(column);
    return found == row.end() ? std::string() : given::text_of(*found);
}

// The liquid moved across: how much (by the tank's volume, or by its
// weight), how far off the centreline the tanks lie, and how deep they are
// for the levels the liquid leaves and reaches.
constexpr given::Need TRANSFER_TANK_NEEDS[] = {
    {{&figures::loll_transfer_volume, &figures::loll_item_weight, &figures::loll_item_signed_weight}, "volume_m3"},
    {{&figures::loll_item_tcg}},
    {{&figures::loll_transfer_depth}}};
constexpr given::Route TRANSFER_TANK = {"the transfer between the double-bottom tanks", TRANSFER_TANK_NEEDS};

}  // namespace

std::vector<Json> LollSolver::tanks_by_capacity(std::optional<double> volume_m3) const
{
    std::vector<Json> rows;
    if (!volume_m3 || !has_ship()) {
        return rows;
    }
    try {
        auto table = book_table(*hull->ship, "tank_capacities");
        const std::size_t capacity = table->column_index("capacity_m3");
        if (capacity == Table::npos) {
            return rows;
        }
        for (std::size_t i = 0; i < table->size(); ++i) {
            auto value = cell_number(table->rows()[i][capacity]);
            if (!value || !(std::fabs(*value - *volume_m3) < 0.5)) {
                continue;
            }
            Json row = Json::object();
            for (const auto& [name, cell] : table->row(i)) {
                if (auto x = cell_number(cell)) {
                    row[name] = *x;
                } else if (std::holds_alternative<std::string>(cell)) {
                    row[name] = std::get<std::string>(cell);
                } else {
                    row[name] = nullptr;
                }
            }
            rows.push_back(std::move(row));
        }
    } catch (const std::exception& error) {
        // A book without a tank table offers none; a damaged one fails the
        // solve in its table's words.
        if (is_damaged_book_error(error)) {
            throw;
        }
        rows.clear();
    }
    return rows;
}

std::optional<double> LollSolver::capacity_at_offset(double offset_m) const
{
    if (!has_ship()) {
        return std::nullopt;
    }
    std::optional<double> capacity;
    try {
        auto table = book_table(*hull->ship, "tank_capacities");
        const std::size_t volume = table->column_index("capacity_m3");
        const std::size_t tcg = table->column_index("tcg_from_centreline_m");
        if (volume == Table::npos || tcg == Table::npos || !(offset_m > 0.0)) {
            return std::nullopt;
        }
        for (const auto& row : table->rows()) {
            const auto at = cell_number(row[tcg]);
            const auto holds = cell_number(row[volume]);
            if (!at || !holds || !(std::fabs(std::fabs(*at) - offset_m) < 0.005)) {
                continue;
            }
            if (capacity && std::fabs(*capacity - *holds) >= 0.5) {
                // Tanks of different capacities at that offset: none is the one.
                return std::nullopt;
            }
            capacity = holds;
        }
    } catch (const std::exception& error) {
        if (is_damaged_book_error(error)) {
            throw;
        }
        return std::nullopt;
    }
    return capacity;
}

void LollSolver::solve_dbtransfer()
{
    programme = "double bottom transfer";
    Stage& s = open("dbtransfer", "Transferring the double bottom across",
                    "the weight is a VOLUME times an RD, and both tanks finish slack");
    const std::string key = given::key_of(question.stated, figures::loll_transfer).value_or("transfer");
    given::require(given::value_of(question.stated, figures::loll_transfer), TRANSFER_TANK, key);
    if (!question.transfer->to_side) {
        s.note(key + ".to_side is not stated: the side the liquid is moved to is not known, so the list is given "
                     "without a side.");
    }
    if (!start.displacement_t || !start.km_m) {
        s.skip("The initial condition cannot be established.");
        return;
    }
    // The transfer starts from the one condition: its displacement, its KG
    // with the free surfaces stated, its KM.
    const double w0 = *start.displacement_t;
    const double km0 = *start.km_m;
    const DbTransfer& t = *question.transfer;
    // One fraction f for the weight, the levels and the free surfaces; a
    // weight stated implies it, out of the tank's capacity.
    double f = t.fraction;
    std::string f_label = t.fraction_stated ? "" : " (no fraction stated: half a tank taken)";
    if (!t.fraction_stated && !(t.weight_t && (t.volume_m3 || t.tcg_m))) {
        s.note("No fraction of the tank (" + key + ".fraction) is stated: half a tank is assumed.");
    }
    std::optional<double> volume = t.volume_m3;
    if (t.weight_t && !volume && t.tcg_m) {
        volume = capacity_at_offset(std::fabs(*t.tcg_m));
    }
    if (t.weight_t && volume && *volume > 0.0 && t.rd > 0.0) {
        const double full = *volume * t.rd;
        // A transfer moves liquid that is in the tank: more than it holds
        // would put the levels outside both tanks, so it is not worked.
        if (const auto over = tank_capacity(nullptr, std::nullopt, volume, t.rd, *t.weight_t, true).note) {
            throw ValueError("The weight transferred cannot be moved: " + *over + ".");
        }
        f = std::fabs(*t.weight_t) / full;
        f_label = "";
        s.line("Fraction of the tank moved = w / (capacity x RD)",
               fx(std::fabs(*t.weight_t), 1) + " / (" + gx(*volume) + " x " + fx(t.rd, 3) + ")", fx(f, 4));
    }
    std::optional<double> moved = t.weight_t;
    if (!moved && t.volume_m3) {
        moved = *t.volume_m3 * f * t.rd;
        s.line("Weight transferred = volume x fraction x RD" + f_label,
               gx(*t.volume_m3) + " x " + gx(f) + " x " + fx(t.rd, 3), fx(*moved, 1) + " t");
        s.note("A tank's capacity is a volume in cubic metres; it is not tonnes until it is multiplied by the density "
               "of what is in it.");
    }
    const std::optional<double> kg0 = start.kg_fluid_m;
    std::optional<double> kg = transfer_kg(s, t, f, f_label, moved, w0, kg0);
    const double fsm_total = transfer_fsm(s, f, volume, t.rd);
    if (fsm_total != 0.0) {
        const double fsc_db = fsm_total / w0;
        s.line("FSC = FSM / W", fx(fsm_total, 1) + " / " + fx(w0, 1), fx(fsc_db, 4) + " m");
        s.note("Both tanks are slack after the transfer, so both free surfaces apply.");
        if (kg) {
            kg = *kg + fsc_db;
        }
        results::put(out, "fsm_tm", fsm_total);
        results::put(out, "fsc_m", fsc_db);
    }
    std::optional<double> gm_db;
    if (kg) {
        gm_db = km0 - *kg;
        const PrintedLine difference = printed_line([&](const Shown& p) { return p(km0, 4) - p(*kg, 4); }, *gm_db, 4);
        s.line("GM (fluid) = KM - KG", difference.operands.text(km0, 4) + " - " + difference.operands.text(*kg, 4),
               difference.result + " m");
    }
    std::optional<double> moment, heel;
    if (t.tcg_m && moved) {
        // Each tank's centroid lies its offset from the centreline; the side
        // the liquid goes to is `to_side`, never the offset's sign.
        const double offset = std::fabs(*t.tcg_m);
        moment = *moved * 2.0 * offset;
        s.line("Listing moment = w x distance moved",
               fx(*moved, factor_decimals(2.0 * offset, 1, 1)) + " x (2 x " + gx(offset) + ")",
               fx(*moment, 1) + " t m");
        s.note("The distance is from one centroid to the other, twice the offset.");
        heel = transfer_heel(s, t, *moment, w0, gm_db);
    }
    results::put(out, "transferred_t", moved);
    results::put(out, "listing_moment_tm", moment);
    results::put(out, {"heel_deg", "list_deg"}, heel);
    // The KG after the transfer replaces the final condition's under both
    // names.
    results::put(out, "kg_fluid_m", kg);
    results::put(out, "fluid_kg_m", kg);
    results::put(out, {"gm_m", "fluid_gm_m", "gm_fluid_m"}, gm_db);
    results::put(out, "displacement_t", w0);
    results::put(out, "km_m", km0);
}

std::optional<double> LollSolver::transfer_kg(Stage& s, const DbTransfer& t, double f, const std::string& f_label,
                                              std::optional<double> moved, double w0, std::optional<double> kg0)
{
    std::optional<double> kg = kg0;
    if (t.depth_m && *t.depth_m != 0.0 && moved && kg0) {
        // A fraction f of a full tank leaves its top, f h deep, into an empty
        // tank of the same depth, where it lies f h deep from the bottom.
        const double h = *t.depth_m;
        const double removed_at = h * (1.0 - f / 2.0);
        const double added_at = f * h / 2.0;
        const double shift = *moved * (added_at - removed_at);
        kg = *kg0 + shift / w0;
        s.line("Kg of the part removed = tank depth x (1 - f/2), f = " + gx(f) + f_label,
               gx(h) + " x (1 - " + gx(f) + "/2)", fx(removed_at, 4) + " m");
        s.line("Kg of the part added = tank depth x f/2", gx(h) + " x " + gx(f) + "/2", fx(added_at, 4) + " m");
        s.line("KG after the transfer",
               fx(*kg0, 3) + " + (" + sfx(shift, 1) + ") / " + fx(w0, 1),
               fx(*kg, 4) + " m");
    }
    return kg;
}

double LollSolver::transfer_fsm(Stage& s, double f, std::optional<double> volume, double rd)
{
    double fsm_total = 0.0;
    if (f >= 1.0) {
        // A whole tank moved leaves one tank empty and the other full.
        if (!tanks_by_capacity(volume).empty()) {
            s.note("The whole tank is moved: one tank is left empty and the other full, so neither has a free "
                   "surface.");
        }
    } else {
        for (const Json& row : tanks_by_capacity(volume)) {
            const auto i = book_number(row, "free_surface_moment_of_inertia_m4");
            if (!i || *i == 0.0) {
                continue;
            }
            fsm_total += *i * rd;
            s.line("FSM of " + book_text(row, "tank") + " = i x RD", gx(*i) + " x " + fx(rd, 3),
                   fx(*i * rd, 1) + " t m");
        }
    }
    return fsm_total;
}

std::optional<double> LollSolver::transfer_heel(Stage& s, const DbTransfer& t, double moment, double w0,
                                                std::optional<double> gm_db)
{
    std::optional<double> heel;
    if (gm_db && *gm_db > 0.0) {
        const double angle = atan_deg(moment / (w0 * *gm_db));
        const std::string ratio = "arctan(" + fx(moment, 1) + " / (" + fx(w0, 1) + " x " +
                                  fx(*gm_db, 4) + "))";
        const std::optional<double> dei = hull->deck_edge_deg(draught_initial_m, w0);
        // She lists to the side the liquid goes to; with no moment she
        // stays upright, to neither side.
        const bool upright = std::fabs(moment) < 1e-9;
        const std::string side = t.to_side && !upright ? " to " + side_word(static_cast<double>(*t.to_side)) : "";
        if (dei && std::fabs(angle) > *dei + DECK_EDGE_SLACK_DEG) {
            s.line("Heel = arctan(moment / (W x GM))", ratio, beyond_deck_edge_text(std::fabs(angle), *dei));
        } else {
            heel = angle;
            s.line("Heel = arctan(moment / (W x GM))", ratio, fx(angle, 2) + " degrees" + side);
            if (const auto sentence = small_angle_sentence(angle)) {
                s.note(*sentence);
            }
            if (!upright && t.to_side) {
                results::put(out, "list_side", side_word(static_cast<double>(*t.to_side)));
            } else if (!upright) {
                results::put(out, "list_side", std::string("not stated"));
                s.note("The side the liquid goes to is not stated, so the side of the list cannot be named.");
            }
        }
    } else if (gm_db) {
        s.note(no_positive_gm("after the transfer", *gm_db));
    }
    return heel;
}

}  // namespace stability::problems::loll
