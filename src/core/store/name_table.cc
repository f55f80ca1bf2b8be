#include "core/store/name_table.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <stdexcept>
#include <utility>

namespace fdp {
namespace {

constexpr NameId kNoName = std::numeric_limits<NameId>::max();
constexpr std::size_t kFirstSlots = 64;
// The views start with room for as many names as the first slots take
// (half of them), not for one.
constexpr std::size_t kFirstNames = kFirstSlots / 2;
constexpr std::size_t kBlockBytes = std::size_t{1} << 16;

std::size_t hash_of(std::string_view name) { return std::hash<std::string_view>{}(name); }

}  // namespace

NameId NameTable::intern(std::string_view name) {
  if (2 * (names_.size() + 1) > slots_.size()) {
    grow_slots();
  }
  const std::size_t slot = slot_of(name);
  if (slots_[slot] != kNoName) {
    return slots_[slot];
  }
  // kNoName marks an empty slot, so the ids end one below it.
  if (names_.size() >= std::numeric_limits<NameId>::max()) {
    throw std::length_error("too many distinct attribute names");
  }
  const auto id = static_cast<NameId>(names_.size());
  if (names_.capacity() == 0) {
    names_.reserve(kFirstNames);
  }
  names_.push_back(keep(name));
  slots_[slot] = id;
  return id;
}

std::optional<NameId> NameTable::find(std::string_view name) const {
  if (slots_.empty()) {
    return std::nullopt;
  }
  const NameId id = slots_[slot_of(name)];
  if (id == kNoName) {
    return std::nullopt;
  }
  return id;
}

std::size_t NameTable::slot_of(std::string_view name) const {
  const std::size_t mask = slots_.size() - 1;
  std::size_t slot = hash_of(name) & mask;
  while (slots_[slot] != kNoName && names_[slots_[slot]] != name) {
    slot = (slot + 1) & mask;
  }
  return slot;
}

std::string_view NameTable::keep(std::string_view name) {
  if (name.empty()) {
    return {};
  }
  if (name.size() > kBlockBytes / 4) {
    const std::vector<char>& own = blocks_.emplace_back(name.begin(), name.end());
    return {own.data(), own.size()};
  }
  if (open_block_.capacity() - open_block_.size() < name.size()) {
    // Moving a vector keeps its buffer, so the views into it stay valid.
    blocks_.push_back(std::move(open_block_));
    open_block_ = {};
    // A name longer than the next block (at most a quarter of the largest)
    // gets a block as long as it.
    open_block_.reserve(std::max(next_block_bytes_, name.size()));
    next_block_bytes_ = std::min(kBlockBytes, 2 * next_block_bytes_);
  }
  const std::size_t at = open_block_.size();
  open_block_.insert(open_block_.end(), name.begin(), name.end());
  return {open_block_.data() + at, name.size()};
}

void NameTable::grow_slots() {
  const std::size_t count = slots_.empty() ? kFirstSlots : 2 * slots_.size();
  slots_.assign(count, kNoName);
  for (std::size_t id = 0; id < names_.size(); ++id) {
    slots_[slot_of(names_[id])] = static_cast<NameId>(id);
  }
}

}  // namespace fdp
