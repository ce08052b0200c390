#pragma once
// The engine's public surface: include this one header.

#include "stability/errors.h"
#include "stability/given.h"
#include "stability/json.h"
#include "stability/numfmt.h"
#include "stability/problems/docking_survey/docking_survey.h"
#include "stability/registry.h"
#include "stability/ship.h"
#include "stability/tables/store.h"
#include "stability/tables/table.h"
#include "stability/working.h"
