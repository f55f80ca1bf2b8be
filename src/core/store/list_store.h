#pragma once

// Many lists of name ids in one flat array: list i is the ids from ends_[i-1]
// up to ends_[i]. Lists are only appended, never changed, so the spans handed
// out stay meaningful (though not valid across a later append).
//
// Memory: both arrays start with room for 16 entries (64 and 128 bytes) and
// double from there, so a small store takes one allocation for each instead
// of one per doubling from 1.

#include <cstddef>
#include <span>
#include <vector>

#include "core/store/name_table.h"

namespace fdp {

class ListStore {
 public:
  // Appends one id to the list being built; `close_list` ends it.
  void push(NameId id) {
    start_small(ids_);
    ids_.push_back(id);
  }
  void close_list() {
    start_small(ends_);
    ends_.push_back(ids_.size());
  }

  [[nodiscard]] std::size_t size() const { return ends_.size(); }
  [[nodiscard]] bool empty() const { return ends_.empty(); }
  [[nodiscard]] std::size_t total_names() const { return ids_.size(); }

  [[nodiscard]] std::span<const NameId> operator[](std::size_t i) const {
    const std::size_t begin = i == 0 ? 0 : ends_[i - 1];
    return {ids_.data() + begin, ends_[i] - begin};
  }

  // The ids of every list, one list after another: for a question that
  // does not care which list a name stands in.
  [[nodiscard]] std::span<const NameId> all_ids() const { return ids_; }

  // Calls `on_list(i, list)` for each list in order; a walk over all of them
  // at less than indexing each.
  template <typename OnList>
  void for_each_list(OnList&& on_list) const {
    std::size_t begin = 0;
    for (std::size_t i = 0; i < ends_.size(); ++i) {
      on_list(i, std::span<const NameId>(ids_.data() + begin, ends_[i] - begin));
      begin = ends_[i];
    }
  }

 private:
  static constexpr std::size_t kFirstEntries = 16;

  template <typename T>
  static void start_small(std::vector<T>& entries) {
    if (entries.capacity() == 0) {
      entries.reserve(kFirstEntries);
    }
  }

  std::vector<NameId> ids_;
  std::vector<std::size_t> ends_;
};

}  // namespace fdp
