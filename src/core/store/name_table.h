#pragma once

// Numbers each distinct attribute name once, so that the rest of the core
// works on small integers and keeps each name's bytes only once.
//
// Cost per distinct name of b bytes: the b bytes in a block of name bytes,
// its view (16 bytes, up to 32 while the view array has room to grow; it
// starts with room for 32 views, the names the first 64 slots take) and two
// to four hash slots of 4 bytes, so b + 24 to b + 48 bytes; a name longer
// than a quarter block gets a block of its own, exactly its size. `intern`
// costs one hash of the name and, expected, O(1) comparisons; growing the
// slots rehashes every name, amortised O(b) each.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace fdp {

using NameId = std::uint32_t;

class NameTable {
 public:
  NameTable() = default;
  NameTable(const NameTable&) = delete;
  NameTable& operator=(const NameTable&) = delete;
  NameTable(NameTable&&) = default;
  NameTable& operator=(NameTable&&) = default;
  ~NameTable() = default;

  // The id of `name`, numbering it when it is new. Ids are dense, from 0, in
  // order of first sight. Throws std::length_error past 2^32 - 1 names.
  NameId intern(std::string_view name);

  // The id of `name` when the table holds it.
  [[nodiscard]] std::optional<NameId> find(std::string_view name) const;

  // The bytes of the name numbered `id`; valid for the table's lifetime.
  [[nodiscard]] std::string_view name(NameId id) const { return names_[id]; }

  [[nodiscard]] std::size_t size() const { return names_.size(); }

 private:
  // The slot that holds the id of `name`, or the empty slot where it belongs.
  [[nodiscard]] std::size_t slot_of(std::string_view name) const;
  // A copy of `name`'s bytes in the blocks.
  std::string_view keep(std::string_view name);
  // Doubles the slots (the first time to 64) and places every id anew.
  void grow_slots();

  // The bytes of the names: blocks filled in turn, the one being filled
  // open_block_, and a block of its own for each name longer than a quarter
  // of the largest block (16 KiB). The blocks start at 1 KiB and double up
  // to 64 KiB, so a small input reserves little. No block ever reallocates,
  // so the views in `names_` stay valid as the table grows (and when it is
  // moved).
  std::vector<std::vector<char>> blocks_;
  std::vector<char> open_block_;
  std::size_t next_block_bytes_ = std::size_t{1} << 10;
  std::vector<std::string_view> names_;
  // Open addressing with linear probing: each slot holds an id or kNoName; a
  // power of two in size, at most half full.
  std::vector<NameId> slots_;
};

}  // namespace fdp
