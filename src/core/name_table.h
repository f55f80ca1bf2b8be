#pragma once

// Numbers each distinct attribute name once, so that the rest of the core
// works on small integers and keeps each name's bytes only once.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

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
  // Every name's bytes live in one std::string of `storage_`; a deque never
  // moves its elements, so the views in `names_` and the keys of `ids_` stay
  // valid as the table grows.
  std::deque<std::string> storage_;
  std::deque<std::string_view> names_;
  std::unordered_map<std::string_view, NameId> ids_;
};

}  // namespace fdp
