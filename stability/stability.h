#pragma once
// The tests' header: the engine's shared core in one include for its tests
// and tools (the entry and the registry of solver units, the errors whose
// messages are the user's sentences, the figures and readers every solver
// shares, the ship model, the stage record and the printed tables). It is
// not the interface's: the interface includes only the public headers that
// public_headers.cmake lists. A unit's own header is not part of it: the
// units are reached through solve().

#include "stability/errors.h"
#include "stability/given/given.h"
#include "stability/json.h"
#include "stability/numfmt.h"
#include "stability/registry.h"
#include "stability/results.h"
#include "stability/ship/ship.h"
#include "stability/tables/store.h"
#include "stability/tables/table.h"
#include "stability/working.h"
