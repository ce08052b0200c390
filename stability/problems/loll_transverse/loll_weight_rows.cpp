// The rows the weights stage adds for what the question floods, ballasts or
// leaves slack: water on a deck, a hold ballasted from the book's capacity
// tables, a slack tank of equal compartments.

#include "stability/problems/loll_transverse/loll_solver.h"

#include "stability/errors.h"
#include "stability/given/given.h"
#include "stability/numfmt.h"
#include "stability/problems/loll_transverse/loll_helpers.h"
#include "stability/results.h"

#include <algorithm>
#include <string>

namespace stability::problems::loll {

namespace {

/// The first run of digits in a name, as a whole number.
std::optional<int> hold_number(const std::string& name)
{
    // A name without a digit gives no number: "Fore hold" yields nothing, while "No. 3 hold"
    // yields 3.
    std::size_t at = name.find_first_of("0123456789");
    if (at == std::string::npos) {
        return std::nullopt;
    }
    int value = 0;
    // The run ends at the first character that is not a digit, or once the value has reached
    // 100000. That bound keeps the int from overflowing on a long run: 1234567 stops at 123456.
    for (; at < name.size() && name[at] >= '0' && name[at] <= '9' && value < 100000; ++at) {
        value = value * 10 + (name[at] - '0');
    }
    return value;
}

}  // namespace

// Treats the water as a rectangular block standing on the deck and adds it to items with its
// weight, Kg and free surface moment. For 20 m x 10 m x 0.5 m at RD 1.025 on a deck 12 m up:
// volume 100 m3, weight 102.5 t, Kg 12.25 m, and moment 20 x 10^3 / 12 x 1.025 = 1708.3 t m.
void LollSolver::deck_flood_row(Stage& s, const DeckFlood& f)
{
    const double volume = f.length_m * f.breadth_m * f.depth_m;
    const double weight = volume * f.rd;
    const double kg = f.deck_height_m + f.depth_m / 2.0;
    const double i = inertia_rect(f.length_m, f.breadth_m);
    const double fsm_water = i * f.rd;
    s.line("Volume of water = l x b x d", gx(f.length_m) + " x " + gx(f.breadth_m) + " x " + gx(f.depth_m),
           fx(volume, 2) + " m3");
    s.line("Weight = volume x RD", fx(volume, 2) + " x " + fx(f.rd, 3), fx(weight, 1) + " t");
    s.line("Kg of the water = deck height + d/2", gx(f.deck_height_m) + " + " + gx(f.depth_m) + "/2",
           fx(kg, 3) + " m");
    s.line("i = l b^3 / 12", gx(f.length_m) + " x " + gx(f.breadth_m) + "^3 / 12", fx(i, 1) + " m4");
    s.line("FSM = i x RD", fx(i, 1) + " x " + fx(f.rd, 3), fx(fsm_water, 1) + " t m");
    s.note("The depth of water enters the weight and its Kg, never the free surface moment.");
    items.push_back(Item{"water on deck", weight, kg, 0.0, fsm_water, ""});
    results::put(out, {"water_weight_t", "flood_water_t"}, weight);
    results::put(out, "water_kg_m", kg);
    results::put(out, "water_volume_m3", volume);
    results::put(out, "inertia_m4", i);
}

// Settles the hold's capacity first, then turns the fill into a volume and enters the hold's table
// with that volume for Kg and inertia. Without a capacity the row is refused, since there would be
// no weight. Kg and inertia may stay unread, and the ballast is still added.
void LollSolver::ballast_hold_row(Stage& s, const BallastHold& b)
{
    const auto number = hold_number(b.name);
    double capacity = 0.0;
    // A stated capacity wins over the book's figure.
    if (b.capacity_m3) {
        capacity = *b.capacity_m3;
    } else {
        // The hold full, as her book prints it: its capacity table's last row.
        std::shared_ptr<const Table> table;
        if (number && has_ship()) {
            try {
                table = book_table(*hull->ship, "hold" + std::to_string(*number) + "_capacity_by_height");
            } catch (const TableNotFoundError&) {
                // A missing table does not end the work here: the null pointer leads on to the
                // refusal below, which names the figure that could be stated instead.
                table.reset();
            }
        }
        // The size test keeps size() - 1 from being used on an empty table. A last cell that holds
        // something other than a number counts as no capacity.
        const Cell full = table && table->size() > 0 ? table->cell(table->size() - 1, "net_volume_m3") : Cell{};
        if (!std::holds_alternative<double>(full)) {
            throw ValueError(b.place + ".hold_capacity_m3 is not stated, and " +
                             (number && has_ship() ? hull->ship->title() + "'s book prints no capacity for " + b.name
                                                   : std::string("no book that prints the hold's capacity is read")) +
                             ", so the weight of its ballast cannot be found");
        }
        capacity = std::get<double>(full);
        s.note(b.place + ".hold_capacity_m3 is not stated: " + b.name + "'s capacity as " + hull->ship->title() +
               "'s book prints it, " + fx(capacity, 1) + " m3, is taken.");
    }
    // A hold of 10000 m3 at a fill of 0.6 holds 6000 m3, which at RD 1.025 weighs 6150 t.
    const double volume = capacity * b.fill_fraction;
    const double weight = volume * b.rd;
    std::optional<double> kg, inertia;
    // This read is needed even when the capacity was stated, because Kg and inertia depend on the
    // volume actually in the hold.
    if (number && has_ship()) {
        try {
            auto table = book_table(*hull->ship, "hold" + std::to_string(*number) + "_capacity_by_height");
            Lookup lookup = table->interpolate("net_volume_m3", volume);
            kg = lookup.get("kg_above_bl_m");
            inertia = lookup.get("i_mom_m4");
        } catch (const OutOfRangeError&) {
            // A volume outside the table's range is not refused. The weight stands, and Kg and
            // inertia are cleared together so that one is not used without the other.
            kg.reset();
            inertia.reset();
        } catch (const TableNotFoundError&) {
            // A book that prints its holds' tables has no such hold; one
            // that prints none leaves the hold's free surface unread.
            const auto tables = hull->ship->book().tables();
            // One capacity table for some other hold is enough to show that this book prints them,
            // and then a missing one is refused.
            if (std::any_of(tables.begin(), tables.end(), [](const std::string& name) {
                    return name.find("capacity_by_height") != std::string::npos;
                })) {
                throw ValueError(b.name + ": " + hull->ship->title() + "'s book prints no capacity table for hold " +
                                 std::to_string(*number) + ", so its ballast cannot be worked");
            }
            kg.reset();
            inertia.reset();
        }
    }
    // An unread inertia enters the item as a moment of zero, and the working then shows no FSM
    // line for the hold.
    const double fsm_hold = inertia ? *inertia * b.rd : 0.0;
    s.line(b.name + ": volume = capacity x fill", gx(capacity) + " x " + gx(b.fill_fraction),
           fx(volume, 2) + " m3");
    s.line("  weight = volume x RD", fx(volume, 2) + " x " + fx(b.rd, 3), fx(weight, 1) + " t");
    if (kg && inertia) {
        s.line("  Kg and I MOM read against that volume", "",
               "Kg " + fx(*kg, 3) + " m,  i " + fx(*inertia, 2) + " m4");
        s.note("I MOM, not I MAX: the moment of inertia about the centreline of the free surface as it actually "
               "lies.");
        s.line("  FSM = i x RD", fx(*inertia, 2) + " x " + fx(b.rd, 3), fx(fsm_hold, 1) + " t m");
    }
    items.push_back(Item{b.name, weight, kg, 0.0, fsm_hold, ""});
    // The result names are built from the hold's number, so a hold without one appears in the
    // items and the working but not in these results.
    if (number) {
        const std::string stem = "hold" + std::to_string(*number);
        results::put(out, stem + "_volume_m3", volume);
        results::put(out, stem + "_weight_t", weight);
        results::put(out, stem + "_kg_m", kg);
        results::put(out, stem + "_i_mom_m4", inertia);
    }
}

// Works the free surface of n equal compartments, all slack, and adds their moments. A tank 20 m x
// 12 m with two compartments has b = 6 m, 360 m4 for each and 720 m4 in all, a quarter of the 2880
// m4 it would have undivided. The count must be at least 1, because it divides the breadth.
void LollSolver::slack_tank_row(Stage& s, const SlackTank& t)
{
    const int nc = t.compartments;
    const double b = t.breadth_m / nc;
    const double i_one = inertia_rect(t.length_m, b);
    const double i_all = nc * i_one;
    const double fsm_tank = i_all * t.rd;
    if (nc > 1) {
        s.line("Compartment breadth = b / n", gx(t.breadth_m) + " / " + std::to_string(nc), gx(b) + " m");
        s.line("i of one compartment = l (b/n)^3 / 12", gx(t.length_m) + " x " + gx(b) + "^3 / 12",
               fx(i_one, 2) + " m4");
        s.line("i of all " + std::to_string(nc) + " slack = n x i_one = l b^3 / (12 n^2)",
               std::to_string(nc) + " x " + fx(i_one, 2), fx(i_all, 2) + " m4");
        s.note("Subdividing a tank into n equal compartments by longitudinal bulkheads divides its free surface "
               "moment by n squared.");
    } else {
        s.line("i = l b^3 / 12", gx(t.length_m) + " x " + gx(t.breadth_m) + "^3 / 12", fx(i_all, 2) + " m4");
    }
    s.line("FSM = i x RD of the liquid in the tank", fx(i_all, 2) + " x " + fx(t.rd, 3), fx(fsm_tank, 1) + " t m");
    // The item carries zero weight and no Kg, so this row brings in the free surface moment and no
    // weight for the liquid.
    items.push_back(Item{"slack tank", 0.0, std::nullopt, 0.0, fsm_tank, ""});
    results::put(out, "inertia_m4", i_all);
    results::put(out, "inertia_one_m4", i_one);
    results::put(out, "fsm_one_compartment_tm", i_one * t.rd);
    results::put(out, "compartments", static_cast<double>(nc));
}

}  // namespace stability::problems::loll
