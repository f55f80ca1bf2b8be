#pragma once

// Scratch sets and counters over 0..size-1 that empty in O(1): each slot
// carries the epoch it was last written in, and `clear` starts a new epoch.
// A search that touches k slots thus costs O(k), however large the universe.
// When the 32-bit epoch wraps, the slots are wiped once (O(size)), so no
// stale stamp can ever match.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace fdp {

class StampSet {
 public:
  explicit StampSet(std::size_t size = 0) : stamps_(size, 0) {}

  // Empties the set.
  void clear() {
    if (++epoch_ == 0) {
      std::fill(stamps_.begin(), stamps_.end(), 0);
      epoch_ = 1;
    }
  }
  // Adds i; returns whether it was new.
  bool insert(std::size_t i) {
    if (stamps_[i] == epoch_) {
      return false;
    }
    stamps_[i] = epoch_;
    return true;
  }
  void erase(std::size_t i) { stamps_[i] = 0; }
  // Makes room for 0 .. size-1; new slots are outside the set.
  void resize(std::size_t size) { stamps_.resize(size, 0); }
  [[nodiscard]] bool contains(std::size_t i) const { return stamps_[i] == epoch_; }

 private:
  std::vector<std::uint32_t> stamps_;
  std::uint32_t epoch_ = 1;
};

// Counters that read as `initial` until first touched after a `clear`.
class StampCounters {
 public:
  explicit StampCounters(std::size_t size = 0) : touched_(size), values_(size, 0) {}

  void clear() { touched_.clear(); }
  // The counter of slot i, set to `initial` if untouched in this epoch.
  std::uint32_t& at(std::size_t i, std::uint32_t initial) {
    if (touched_.insert(i)) {
      values_[i] = initial;
    }
    return values_[i];
  }

 private:
  StampSet touched_;
  std::vector<std::uint32_t> values_;
};

}  // namespace fdp
