#pragma once

// The chase written straight from its definition (core/join/join_result.h),
// kept as the reference that chase() is held to: a full tableau of symbols,
// every dependence tried on every pair of rows, pass after pass, until a
// pass changes nothing; two symbols become one by rewriting the column.
// Slow (a pass costs dependences times rows squared times names); for tests
// only.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/join/join_result.h"
#include "core/store/dependence.h"

namespace fdp {

// A tableau as the definition has it: a symbol for every row and name.
class LiteralTableau {
 public:
  // The starting tableau of `store`, which must outlive this object: row i
  // distinguished under the names of component i, a symbol of its own under
  // every other name.
  explicit LiteralTableau(const Dependence& store);

  // Whether rows `a` and `b` hold the same symbol under every name of `names`.
  [[nodiscard]] bool agree(std::size_t a, std::size_t b, std::span<const NameId> names) const;
  // Makes rows `a` and `b` agree under `name`, by rewriting one of their two
  // symbols throughout the column: the distinguished one wins, else the
  // smaller. False when they agreed already.
  bool equate(std::size_t a, std::size_t b, NameId name);
  // Every dependence on every pair of rows, pass after pass, until a pass
  // changes nothing: the final tableau.
  void chase_to_end();
  // Whether row `row` is distinguished under every name of R.
  [[nodiscard]] bool complete(std::size_t row) const;
  // The tableau with its symbols numbered as Tableau says.
  [[nodiscard]] Tableau numbered() const;

 private:
  const Dependence& store_;
  // symbols_[row][name]; 0 is the distinguished symbol.
  std::vector<std::vector<std::uint64_t>> symbols_;
  std::vector<bool> in_r_;
};

// The lossless-join test by the literal chase; JoinResult::steps stays empty.
JoinResult literal_chase(const Dependence& store);

}  // namespace fdp
