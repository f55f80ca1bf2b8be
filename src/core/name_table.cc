/*
 * Numbers attribute names: intern appends a new name's bytes to storage and indexes that kept
 * copy, while find only looks a name up.
 */
#include "core/name_table.h"

#include <limits>
#include <stdexcept>

namespace fdp {

NameId NameTable::intern(std::string_view name) {
  const auto found = ids_.find(name);
  if (found != ids_.end()) {
    return found->second;
  }
  if (names_.size() >= std::numeric_limits<NameId>::max()) {
    throw std::length_error("too many distinct attribute names");
  }
  const std::string_view kept = storage_.emplace_back(name);
  const auto id = static_cast<NameId>(names_.size());
  names_.push_back(kept);
  // The key is `kept`, not `name`, since `name` may view the caller's memory.
  ids_.emplace(kept, id);
  return id;
}

std::optional<NameId> NameTable::find(std::string_view name) const {
  const auto found = ids_.find(name);
  if (found == ids_.end()) {
    return std::nullopt;
  }
  return found->second;
}

}  // namespace fdp
