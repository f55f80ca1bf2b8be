#pragma once

// TokenSets: the lists of a Dependence store as sets of tokens, so that the
// multiset algebra of the store becomes plain set algebra.
//
// The k-th copy of a name in a list (k = 1, 2, ...) is its own token (name, k).
// A list then maps to the set of its tokens, and for every two lists a, b:
// the tokens of intersection(a, b) are the tokens of a ∩ b, those of
// d_union(a, b) those of a ∪ b, and subset(a, b) holds exactly when the tokens
// of a lie within those of b; equals likewise. So any set computed with the
// list algebra is, token for token, the set computed here, repeated names and
// the empty name included (a name is its id; ids are exact bytes).
//
// Tokens are dense numbers: name n owns the tokens first(n) .. first(n) +
// copies(n) - 1, copies(n) being the most times n occurs in any one list.
// When no list repeats a name, token and name id coincide and the store's own
// lists are used without a copy.
//
// Cost: O(total names in all lists) time to build; memory O(distinct tokens +
// component names), plus one copy of the lists only when some list repeats a
// name.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/store/dependence.h"
#include "core/store/list_store.h"
#include "core/store/name_table.h"

namespace fdp {

using Token = std::uint32_t;

class TokenSets {
 public:
  // Keeps a reference to `store`, which must outlive this object unchanged.
  explicit TokenSets(const Dependence& store);
  TokenSets(const TokenSets&) = delete;
  TokenSets& operator=(const TokenSets&) = delete;
  TokenSets(TokenSets&&) = delete;
  TokenSets& operator=(TokenSets&&) = delete;
  ~TokenSets() = default;

  [[nodiscard]] std::size_t token_count() const { return token_count_; }
  [[nodiscard]] std::size_t component_count() const { return components_->size(); }
  [[nodiscard]] std::size_t dependence_count() const { return left_sides_->size(); }

  // The name a token is a copy of.
  [[nodiscard]] NameId name_of(Token t) const {
    return token_names_.empty() ? static_cast<NameId>(t) : token_names_[t];
  }

  // The token sets, in input order; no token occurs twice in one of them.
  [[nodiscard]] std::span<const Token> component(std::size_t c) const { return (*components_)[c]; }
  [[nodiscard]] std::span<const Token> left(std::size_t i) const { return (*left_sides_)[i]; }
  [[nodiscard]] std::span<const Token> right(std::size_t i) const { return (*right_sides_)[i]; }

  // The components that hold token t, ascending.
  [[nodiscard]] std::span<const std::uint32_t> components_with(Token t) const {
    return {holders_.data() + holder_ends_[t], holder_ends_[t + 1] - holder_ends_[t]};
  }

 private:
  void number_tokens(const Dependence& store);
  void convert_lists(const Dependence& store);
  void index_components();

  std::size_t token_count_ = 0;
  // Empty when tokens are name ids; else the name of each token.
  std::vector<NameId> token_names_;
  // first(n) for each name n; empty when tokens are name ids.
  std::vector<Token> first_token_;

  // Converted lists, only when some list repeats a name.
  ListStore own_components_;
  ListStore own_left_sides_;
  ListStore own_right_sides_;
  const ListStore* components_ = nullptr;
  const ListStore* left_sides_ = nullptr;
  const ListStore* right_sides_ = nullptr;

  // components_with(t) is holders_[holder_ends_[t] .. holder_ends_[t + 1]).
  std::vector<std::size_t> holder_ends_;
  std::vector<std::uint32_t> holders_;
};

}  // namespace fdp
