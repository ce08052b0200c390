#pragma once
// The transverse helpers this unit takes from the list unit: side signs and
// words, the angle functions, a rectangle's second moment and the KM reading
// rule. Nothing here is defined again.

#include "stability/problems/loll_transverse/stopgap_transverse.h"

namespace stability::problems::loll {

using stopgap::atan_deg;
using stopgap::inertia_rect;
using stopgap::km_read;
using stopgap::PORT;
using stopgap::side_sign;
using stopgap::side_word;
using stopgap::STBD;
using stopgap::tan_deg;

}  // namespace stability::problems::loll
