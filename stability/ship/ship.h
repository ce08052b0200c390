#pragma once
// The ship model every solver works on: the water she floats in, a book of
// tables joined to what the question states about her, one reading of the
// hydrostatic table, and the weight table with its totals.
//
//   Ship ship("A", 137.5);                       // Ship A, the question's LBP
//   Hydrostatics h = ship.at_displacement(21789.0, Water(1.025));
//   h.tmd_m, h.lcb_foap_m, h.mctc_tm_per_cm      // full precision, in that water
//   stage.read(h, "the third lookup, at the final displacement");
//
// How the density of the water enters a reading is decided here and nowhere
// else (columns_for): salt water reads the salt-water columns direct; any
// other water reads a printed fresh-water displacement column as the
// underwater volume (a fresh-water displacement in tonnes equals the volume
// in m3) and multiplies by the density; a book without one scales its
// salt-water columns by rd / 1.025. A displacement becomes a table entry only
// by dividing it by that factor, so dock water is always entered through its
// volume, V = W / rho. Lengths in metres, levers forward of the after
// perpendicular ("foap"), trims positive by the stern.
//
// The model is cut at its seams: the water and the hull the question
// describes (hull.h), the book and its readings with the ship rule (books.h),
// the weights (weights.h) and the loading condition (condition.h). Units
// include this header, which gathers them.

#include "stability/ship/books.h"
#include "stability/ship/condition.h"
#include "stability/ship/hull.h"
#include "stability/ship/weights.h"
