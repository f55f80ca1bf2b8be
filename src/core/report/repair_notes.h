#pragma once

// What each component that `fdexplain --repair --normal-forms` adds is for,
// as notes for a person on standard error (standard output holds the
// repaired input, which stays a plain input file), one line each:
//
//   INPUT: note: added component 4 (A,D) restores dependency 1 (A->D)
//   INPUT: note: added component 5 (A,B,C) holds a key of R, so the join is lossless
//
// Components and dependencies are numbered from 1 in input order, the added
// components after the input's own; a component restores the lost
// dependencies whose test in the repaired input uses it, each listed as
// "N (LEFT->RIGHT)", separated by ", ".

#include <ostream>
#include <string_view>

#include "core/repair/repair_result.h"
#include "core/store/dependence.h"

namespace fdp {

void write_repair_notes(std::ostream& stream, std::string_view input, const Dependence& store,
                        const Repair& repair);

}  // namespace fdp
