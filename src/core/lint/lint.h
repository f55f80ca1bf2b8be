#pragma once

// The linter: warnings about likely mistakes in an input that reads without
// error. The input syntax takes any bytes, so a typo is never rejected, only
// read as something else; each warning points at a line where what was read
// is most likely not what was meant. Warnings change nothing: the store, the
// report and the verdict are the same with and without them.
//
// The warnings, by kind name, each only where it is likely a mistake:
// - arrow-in-component: a component line holds "->". It is probably a
//   dependency written before the blank line; read as a component, "->" is
//   part of a name and the dependency is never checked. A run of such lines
//   is one warning, on its first line, that counts them.
// - spaces-only-line: a line of only spaces or tabs. It looks blank but is
//   not, so it does not end the components: it is one more component, or in
//   the dependency block a dependency with an empty right side.
// - dependency-without-arrow: a dependency line (not only spaces or tabs)
//   without "->", such as a component after the blank line. It reads as if
//   it ended in "->", with one empty name as its right side.
// - empty-name: a name of no characters, from ",,", a comma at either end of
//   the line or next to "->", or an empty side of "->". It is a name like any
//   other, which no clean input holds.
// - padded-name: a name that begins or ends with a space or tab while the
//   name without them occurs in the input too (`A, B` beside `B`): the two
//   never meet. The message names the line the plain name first stands on.
// - arrow-in-right-side: a right side holding "->" (`A->B->C`): only the
//   first "->" divides a line, so `B->C` is one name.
// - repeated-name: a name twice in one component or one side; repeats count,
//   so `A,A->B` asks for two copies of A.
// - right-name-in-no-component: a name on a right side that no component
//   holds and the left side lacks: that dependency can only be lost. Once per
//   name, at its first such dependency; the empty name is left to empty-name.
// - no-blank-line: the components run to the end of the input, so every line
//   is a component and there are no dependencies (the verdict is then always
//   "Fuggosegorzo"). It points at the last line.
// - byte-order-mark, relation-notation, set-notation, dependency-notation:
//   a textbook's or an editor's notation the syntax does not know (a UTF-8
//   mark, `R1(A,B)`, `R1 = {A,B}`, `A → B` or `{A}->{B}`), read as names.
// - joined-names: `AB`, in no component, where `A` and `B` are names.
// - left-name-in-no-component: a left-side name in no component that stands
//   nowhere else in the input (a typo).
// - whole-relation-component: a component that holds every other one.
// - repeated-dependency: a dependency whose sides hold the same names as an
//   earlier one's (in any order), naming that line.
// An input of distinct names without spaces around them, the components, one
// blank line and dependencies over the components' names gets none.
//
// Cost: one look at each distinct name's bytes, then a walk over every
// stored list for repeats (a short list compared pairwise, a longer one
// with a stamp array of 4 bytes a name) and one over the right sides with a
// byte a name (names components hold); the checks whose odd names do not
// occur skip the lists. On the design of 200,000 dependencies that is some
// 10 ms, a few percent of fdexplain's run. About 150 bytes a warning.

#include <vector>

#include "core/input/input_reader.h"
#include "core/lint/warning.h"
#include "core/store/dependence.h"

namespace fdp {

// The warnings for `store`, read with `lines`: in line order, and within a
// line in WarningKind order; at most one a kind and line.
std::vector<Warning> find_warnings(const Dependence& store, const InputLines& lines);

}  // namespace fdp
