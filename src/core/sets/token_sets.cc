/*
 * Numbers the tokens of a Dependence store and, only when some list repeats a name, rewrites the
 * lists in tokens; then indexes, for each token, the components holding it. number_tokens first
 * checks for any repeat; with none, tokens are name ids, first_token_ stays empty and the store's
 * own lists are read. Otherwise it counts each name's most copies in one list, lays tokens out
 * name by name, and convert_lists maps the k-th copy of name n to first(n) + k. index_components
 * runs last, on whichever lists are in use.
 */
#include "core/sets/token_sets.h"

#include <algorithm>

namespace fdp {
namespace {

// Calls `on_copy(id, k)` for each name of `list`, k counting its copies from 0.
// `seen` is all zeros on entry and on return.
template <typename OnCopy>
void for_each_copy(std::span<const NameId> list, std::vector<std::uint32_t>& seen,
                   OnCopy&& on_copy) {
  for (const NameId id : list) {
    // The first copy gets k = 0, the second 1; the second loop resets only the entries this list
    // touched, keeping the cost to the list's length.
    on_copy(id, seen[id]++);
  }
  for (const NameId id : list) {
    seen[id] = 0;
  }
}

template <typename OnList>
void for_each_list(const Dependence& store, OnList&& on_list) {
  // Components, then left sides, then right sides; each list is visited once.
  for (const ListStore* lists : {&store.components(), &store.left_sides(), &store.right_sides()}) {
    for (std::size_t i = 0; i < lists->size(); ++i) {
      on_list((*lists)[i]);
    }
  }
}

}  // namespace

TokenSets::TokenSets(const Dependence& store)
    : components_(&store.components()),
      left_sides_(&store.left_sides()),
      right_sides_(&store.right_sides()) {
  number_tokens(store);
  if (!first_token_.empty()) {
    convert_lists(store);
  }
  index_components();
}

void TokenSets::number_tokens(const Dependence& store) {
  const std::size_t name_count = store.names().size();
  token_count_ = name_count;
  // One pass finds whether some list repeats a name: a name met again in
  // the list that last stamped it. Most inputs have none and stop here.
  std::vector<std::size_t> stamp(name_count, 0);
  std::size_t list_number = 0;
  bool repeats = false;
  for_each_list(store, [&](std::span<const NameId> list) {
    ++list_number;
    for (const NameId id : list) {
      // list_number starts at 1, so the zeroed stamps never match; in list [a, b, a] the second a
      // finds its stamp equal to the current list.
      repeats = repeats || stamp[id] == list_number;
      stamp[id] = list_number;
    }
  });
  if (!repeats) {
    return;
  }
  // Frees the stamps before the two name-sized vectors are made.
  std::vector<std::size_t>().swap(stamp);
  // Then the most copies of each name in any one list.
  std::vector<std::uint32_t> copies(name_count, 1);
  std::vector<std::uint32_t> seen(name_count, 0);
  for_each_list(store, [&](std::span<const NameId> list) {
    for_each_copy(list, seen,
                  [&](NameId id, std::uint32_t k) { copies[id] = std::max(copies[id], k + 1); });
  });
  first_token_.resize(name_count);
  Token next = 0;
  for (std::size_t id = 0; id < name_count; ++id) {
    first_token_[id] = next;
    // Copies 1, 2, 1 give first tokens 0, 1, 3 and four tokens in all.
    next += copies[id];
  }
  token_count_ = next;
  token_names_.resize(token_count_);
  for (std::size_t id = 0; id < name_count; ++id) {
    std::fill_n(token_names_.begin() + first_token_[id], copies[id], static_cast<NameId>(id));
  }
}

void TokenSets::convert_lists(const Dependence& store) {
  std::vector<std::uint32_t> seen(store.names().size(), 0);
  const auto convert = [&](const ListStore& from, ListStore& to) {
    for (std::size_t i = 0; i < from.size(); ++i) {
      for_each_copy(from[i], seen,
                    [&](NameId id, std::uint32_t k) { to.push(first_token_[id] + k); });
      to.close_list();
    }
  };
  convert(store.components(), own_components_);
  convert(store.left_sides(), own_left_sides_);
  convert(store.right_sides(), own_right_sides_);
  // Switched only after every list is converted.
  components_ = &own_components_;
  left_sides_ = &own_left_sides_;
  right_sides_ = &own_right_sides_;
}

void TokenSets::index_components() {
  holder_ends_.assign(token_count_ + 1, 0);
  for (std::size_t c = 0; c < component_count(); ++c) {
    for (const Token t : component(c)) {
      ++holder_ends_[t + 1];
    }
  }
  for (std::size_t t = 0; t < token_count_; ++t) {
    // Counts per token become ends by prefix sum: counts 2, 1 give ends 0, 2, 3.
    holder_ends_[t + 1] += holder_ends_[t];
  }
  holders_.resize(holder_ends_[token_count_]);
  // Each token's next free slot starts at its range's start; components are visited in order, so
  // each token's holders come out ascending.
  std::vector<std::size_t> fill(holder_ends_.begin(), holder_ends_.end() - 1);
  for (std::size_t c = 0; c < component_count(); ++c) {
    for (const Token t : component(c)) {
      holders_[fill[t]++] = static_cast<std::uint32_t>(c);
    }
  }
}

}  // namespace fdp
