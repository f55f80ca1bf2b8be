#pragma once

// A bounded memo keyed by a set and a component's number: what the
// component adds to that set (the deciders' closure(z ∩ Ri) ∩ Ri − z, in
// whatever form each keeps it). It holds at most kLimit entries and then
// stops remembering; what is not found is computed again, so the bound costs
// time, never a wrong answer, and caps the memory of a run that meets many
// distinct sets. Set is a bit set of the engine's (Mask or Bits<W>), for
// hash_of_set.

#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "core/sets/wide_bits.h"

namespace fdp {

template <typename Set, typename Value = Set>
class PartMemo {
 public:
  static constexpr std::size_t kLimit = std::size_t{1} << 16;

  // What was remembered for (`inside`, `component`), or null; the pointer
  // is valid until the next call.
  [[nodiscard]] const Value* find(const Set& inside, std::uint32_t component) const {
    const auto known = memo_.find(Key{inside, component});
    return known == memo_.end() ? nullptr : &known->second;
  }

  // Remembers `value` for (`inside`, `component`) while under the bound.
  void remember(const Set& inside, std::uint32_t component, const Value& value) {
    if (memo_.size() < kLimit) {
      memo_.emplace(Key{inside, component}, value);
    }
  }

 private:
  struct Key {
    Set inside{};
    std::uint32_t component = 0;
    bool operator==(const Key&) const = default;
  };
  struct Hash {
    std::size_t operator()(const Key& key) const { return hash_of_set(key.inside) ^ key.component; }
  };
  std::unordered_map<Key, Value, Hash> memo_;
};

}  // namespace fdp
