#pragma once
// The barge's cargo spaces as the question states them, for the strength
// solver (strength.cpp): laid out by their ends or lengths, or equal spaces
// with the cargo by space number.

#include "stability/json.h"

#include <string>
#include <vector>

namespace stability::problems::special {

/// More spaces than this are no barge of the examinations; a figure beyond it
/// is a slip of the keyboard, refused before anything is laid out.
constexpr long MAX_SPACES = 1000;

/// A cargo space along the barge, from her after end.
struct Compartment {
    std::string name;
    double start_m = 0.0;
    double end_m = 0.0;
    double cargo_t = 0.0;
    /// Its place among the question's spaces, from 1; 0 for a stretch no
    /// space covers.
    int number = 0;

    double length() const { return end_m - start_m; }
    double cargo_per_m() const { return length() == 0.0 ? 0.0 : cargo_t / length(); }
};

/// The question's spaces.
struct Spaces {
    std::vector<Compartment> list;
    /// The space numbers named by a `cargo_in_holds` list of numbers: they
    /// share the cargo once the displacement is known.
    std::vector<int> loaded_by_number;
    /// What was taken for a figure a space leaves out (no cargo: empty).
    std::vector<std::string> notes;
};

/// Dust of summed figures shed, and no negative zero.
double tidy(double x);

/// The spaces the question states over a barge `length` long: the first list
/// laid out by cargo, length or ends, else equal spaces with the cargo by
/// space number. A space named by anything but its whole number, one named
/// twice by any spelling, or one beyond those she has is refused naming it.
Spaces compartments(const Json& given, double length);

}  // namespace stability::problems::special
