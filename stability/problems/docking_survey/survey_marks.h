#pragma once
// Where a ship's draught marks lie, read from a survey question.
//
// Each mark's offset is its signed distance AFT of its reference (the FP for
// the forward marks, the AP for the aft marks, the midship line for the
// midship marks), 0 when not stated:
//
//   {"fwd_marks_aft_of_fp_m": 2.0, "aft_marks_m": 3.0}
//     fwd  +2.00   "2.00 m aft of the FP"
//     aft  -3.00   "3.00 m forward of the AP"  (no side stated: the usual side,
//                                               with a note saying so)
//     mid   0      "on the midship line"

#include "stability/json.h"

#include <array>
#include <string>
#include <vector>

namespace stability::problems::survey {

enum Mark { FWD = 0, AFT = 1, MID = 2 };

/// "fwd", "aft", "mid".
const char* mark_name(Mark mark);
/// "the FP", "the AP", "the midship line".
const char* mark_reference(Mark mark);

struct MarkPositions {
    /// Signed distance aft of the reference, metres, by Mark.
    std::array<double, 3> offset_m{0.0, 0.0, 0.0};
    /// Words for where each mark lies.
    std::array<std::string, 3> words{"on the FP", "on the AP", "on the midship line"};
};

/// Reads the mark positions from the mappings `marks`, `draught_marks`,
/// `mark_offsets` and then the question's own names, each mark through its
/// rows of the table (a later mapping replacing an earlier one; within one
/// mapping, the name stated last). Assumption notes are appended to `notes`.
MarkPositions read_mark_positions(const Json& given, std::vector<std::string>& notes);

} // namespace stability::problems::survey
