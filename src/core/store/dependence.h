#pragma once

// Dependence: the store of one run, a decomposition into components and a list
// of functional dependences, and the test whether the decomposition preserves
// them.
//
// Names are numbered once on reading (NameTable) and the lists are kept as id
// lists in input order; they are only ever appended to. A list read from the
// input is never empty: it holds at least one name, which may be empty.
//
// Repeated names count. A name that occurs m times in one list and n times in
// another occurs min(m, n) times in their intersection and max(m, n) times in
// their union, and a lies within b when no name occurs more often in a than in
// b. So with the component A,B the dependence A,A->B is not preserved.
//
// The list algebra (`intersection`, `d_union`, `subset`, `equals`, `closure`)
// works on copies and is the readable definition of the test; `check_literal`
// (src/reference/literal_check.h) is the test built from it, kept for the
// tests as the reference. `check` returns the same verdict on every input,
// computed fast by Preservation (core/engine/preservation.h; `check` is
// defined in core/engine/dependence_check.cc).

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "core/store/attribute_list.h"
#include "core/store/list_store.h"
#include "core/store/name_table.h"

namespace fdp {

class Dependence {
 public:
  // Appends the line, split at commas, as one component. Never fails.
  void set_decomposition(std::string_view line);
  // Appends the line, split at its first "->" and then at commas, as one
  // dependence; a line without "->" reads as if it ended in "->". Never
  // fails; returns whether the line holds "->".
  bool set_dependence(std::string_view line);

  // True when the decomposition preserves every dependence; true when there
  // are none. Changes nothing.
  [[nodiscard]] bool check() const;

  // Copies of the stored lists, in input order.
  [[nodiscard]] std::vector<AttributeList> decomposition() const;
  [[nodiscard]] std::vector<DependencePair> dependences() const;

  // The stored lists as name ids, for the fast paths and the echo.
  [[nodiscard]] const NameTable& names() const { return names_; }
  [[nodiscard]] const ListStore& components() const { return decomposition_; }
  [[nodiscard]] const ListStore& left_sides() const { return left_sides_; }
  [[nodiscard]] const ListStore& right_sides() const { return right_sides_; }
  [[nodiscard]] std::size_t dependence_count() const { return left_sides_.size(); }

  // The names of an id list, as a list.
  [[nodiscard]] AttributeList to_list(std::span<const NameId> ids) const;

  // The list algebra. Each takes its lists by value; results of
  // `intersection` and `d_union` are in ascending byte order.
  [[nodiscard]] AttributeList intersection(AttributeList a, AttributeList b) const;
  [[nodiscard]] AttributeList d_union(AttributeList a, AttributeList b) const;
  // Whether a lies within b, counting repeats.
  [[nodiscard]] bool subset(AttributeList a, AttributeList b) const;
  // Whether a and b hold the same names the same number of times.
  [[nodiscard]] bool equals(AttributeList a, AttributeList b) const;
  // x closed under the stored dependences, pass by pass: each pass tests every
  // left side against the x the pass started with.
  [[nodiscard]] AttributeList closure(AttributeList x) const;
  // x closed as `closure` closes it, under `deps` instead of the stored
  // dependences, so that a caller closing many times copies them once.
  [[nodiscard]] AttributeList closure_under(AttributeList x,
                                            const std::vector<DependencePair>& deps) const;

 private:
  void append_names(std::string_view text, ListStore& lists);

  NameTable names_;
  // Dependence i is (left_sides_[i], right_sides_[i]).
  ListStore left_sides_;
  ListStore right_sides_;
  ListStore decomposition_;
};

}  // namespace fdp
