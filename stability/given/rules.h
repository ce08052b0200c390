#pragma once
// The rules between a question's figures, run by the screens
// (screens.cpp); no part of the engine's interface.

#include "stability/given/given.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace stability::given {

// The rules between figures. Every solve runs them over the question before
// the solver works (a figure's own range is its row's in the table of
// figures, figures.h): a QuestionRule judges figures against each other and
// throws its own ValueError.

/// Runs every rule that judges figures against each other, in order; the
/// first to refuse throws its ValueError. `sections`, when given, are the
/// parts of the table of figures the solving type reads: a rule that takes a
/// figure as a unit reads it takes it as those parts' rows read it (as every
/// part reads it when none of them carries it).
void check_question_rules(const Json& given, std::span<const std::string_view> sections = {});

// Rules between the figures a solve works out from the question and the
// book: each throws a ValueError whose sentence names the figure, so that no
// condition a ship cannot be in is answered.

/// A KG at or below the keel (`what`: "the final KG").
void refuse_kg_at_keel(double kg_m, std::string_view what);
/// A displacement below the lightship the book prints.
void refuse_below_lightship(double displacement_t, double lightship_t, std::string_view what,
                            std::string_view book);
/// Weights removed that come to the whole ship or more.
void refuse_removal_of_ship(double removed_t, double displacement_t, std::string_view what);
/// An upthrust at or above the ship's weight: W - P would leave nothing.
void refuse_upthrust_of_ship(double upthrust_t, double displacement_t);
/// A height above the keel (`what`) that leaves a required draught at or
/// below zero.
void refuse_draught_at_keel(double draught_m, std::string_view what);
/// A tank asked to take in or give up more than it holds, where a verdict
/// hangs on the condition: `tank` as the question names it, the rest as
/// over_capacity_note takes them.
void refuse_tank_over_capacity(std::string_view tank, double capacity_m3, double rd, double weight_t, bool drawn);
/// The ship's extent as her book prints it, or as the question states her
/// hull, for the positions of a question's figures; a dimension neither
/// gives is not judged.
struct ShipExtent {
    std::string book;  // "Ship A" (or "the vessel" for a hull stated), as the refusal names her
    std::optional<double> lbp_m;
    std::optional<double> breadth_m;
    std::optional<double> depth_m;
    std::optional<double> light_displacement_t;
};
/// A figure of the question placed outside the ship: among its own figures,
/// in a mapping of its own or in an item or space of a list, by each figure
/// whose row of the table of figures says how it is measured aboard (Axis;
/// the rows `sections` read first): along her length from the AP beyond her
/// perpendiculars by more than her overhangs (5 % of the LBP each way),
/// across her beyond her side, above her keel more than twice her depth
/// above her deck; a space (a tank, a compartment, a deck) or a distance
/// between two places aboard longer or broader than she is, or a deck above
/// her depth. An item on the quay or hung over the side (one stating a
/// figure of the quay, or saying so in words) is not aboard and is passed
/// over across her.
void refuse_positions_outside(const Json& given, const ShipExtent& ship,
                              std::span<const std::string_view> sections = {});
/// A displacement the question states for her (as she is, before, after or
/// as aimed at), under any name of the rows of her displacement, below the
/// lightship her book prints: she never weighs less. Not for the inclining
/// experiment, which finds the lightship itself. A displacement a solver
/// works out is judged by refuse_below_lightship.
void refuse_stated_below_lightship(const Json& given, const ShipExtent& ship);
/// What she cannot have aboard to lose: a weight her derrick discharges
/// past what she carries above her light ship (all of her without a book);
/// an inclining weight that is all she displaces, shifted further than her
/// breadth, or a deflection not less than its pendulum.
void refuse_more_than_aboard(const Json& given, const ShipExtent& ship, std::span<const std::string_view> sections);
/// A space the book has no row for, or one named twice, or both full and
/// part full: `names` as the question gives them, `known` the book's.
void refuse_unknown_spaces(const std::vector<std::string>& names, const std::vector<std::string>& known,
                           std::string_view kind, std::string_view book);

}  // namespace stability::given
