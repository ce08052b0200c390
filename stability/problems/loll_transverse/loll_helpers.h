#pragma once
// The transverse helpers this unit takes from the list unit: side signs and
// words, the angle functions, a rectangle's second moment, the KM reading
// rule and the rule that a lift stows its weight within her breadth. Nothing
// here is defined again.

#include "stability/problems/list_fsm/transverse.h"

namespace stability::problems::loll {

using list_fsm::atan_deg;
using list_fsm::inertia_rect;
using list_fsm::km_read;
using list_fsm::KM_PRECISION;
using list_fsm::PORT;
using list_fsm::read_stated_tank;
using list_fsm::refuse_stow_off_ship;
using list_fsm::side_sign;
using list_fsm::side_word;
using list_fsm::small_angle_sentence;
using list_fsm::StatedTank;
using list_fsm::STBD;
using list_fsm::tan_deg;

}  // namespace stability::problems::loll
