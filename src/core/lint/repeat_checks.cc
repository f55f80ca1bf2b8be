// The check for a dependency written twice: a dependency line whose sides
// hold the same names as an earlier line's, in any order. Repeats count, as
// everywhere (`A,A->B` asks for two copies of A), so they must match too.
// Each repeat names the first line of its dependency.
//
// Cost: one pass over the dependences in line order, each keyed (its sorted
// names packed into a word when they fit, as on every benchmark shape, else
// a hash that a match checks name by name) and looked up among the distinct
// dependencies seen (FirstOfKey). So linear in the input; memory 12 bytes a
// distinct dependency and a table of 8 to 16: on the design of 200,000
// dependencies (47,000 distinct) some 1 MB, on a chain of 200,000 distinct
// ones 4.4 MB.

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/lint/checks.h"

namespace fdp {
namespace {

using Ids = std::span<const NameId>;

// Every repeat up to this many has its own warning; the one after it also
// counts the rest, which a machine-made input may hold by the thousand.
constexpr std::size_t kRepeatsTold = 10;

std::uint64_t mixed(std::uint64_t x) {
  x ^= x >> 33U;
  x *= 0xff51afd7ed558ccdULL;
  x ^= x >> 33U;
  x *= 0xc4ceb9fe1a85ec53ULL;
  x ^= x >> 33U;
  return x;
}

// The key of a dependence: its sides sorted, each name in as many bits as
// the largest name number needs, then the two sizes, packed into 63 bits
// when they fit, so that equal keys are equal dependencies; else a hash of
// them with the top bit set, which only says that they may be. Repeats
// count: a side is a multiset.
class Keys {
 public:
  explicit Keys(const Dependence& store)
      : store_(store), bits_(std::max<std::size_t>(1, std::bit_width(store.names().size()))) {}

  // Whether a key is exact.
  static bool exact(std::uint64_t key) { return (key >> 63U) == 0; }

  std::uint64_t key_of(std::size_t i) {
    const Ids left = store_.left_sides()[i];
    const Ids right = store_.right_sides()[i];
    const std::size_t names = left.size() + right.size();
    if (left.size() <= kPackedSide && right.size() <= kPackedSide && names * bits_ + 8 <= 63) {
      const std::uint64_t key = packed(packed(0, left), right);
      // The sizes in the low byte say how the rest divides into names.
      return key << 8U | left.size() << 4U | right.size();
    }
    return (hash_of(left) * 3 + mixed(hash_of(right))) | (std::uint64_t{1} << 63U);
  }

  // Whether dependences `a` and `b` have the same sides, as multisets.
  bool same_sides(std::size_t a, std::size_t b) {
    return same_multiset(store_.left_sides()[a], store_.left_sides()[b]) &&
           same_multiset(store_.right_sides()[a], store_.right_sides()[b]);
  }

 private:
  // A sum over the names, so that their order does not count.
  static std::uint64_t hash_of(Ids ids) {
    std::uint64_t sum = 0;
    for (const NameId id : ids) {
      sum += mixed(std::uint64_t{id} + 1);
    }
    return sum;
  }

  // A side of at most this many names packs into a key; the sizes take
  // four bits each.
  static constexpr std::size_t kPackedSide = 15;

  // `key` followed by the names of `ids` (at most kPackedSide) in ascending
  // order: as they stand when they do, as most sides do, else sorted on the
  // stack.
  [[nodiscard, gnu::always_inline]] std::uint64_t packed(std::uint64_t key, Ids ids) const {
    if (std::is_sorted(ids.begin(), ids.end())) {
      return packed_in_order(key, ids);
    }
    if (ids.size() <= 4) {
      return packed_short(key, ids);
    }
    std::array<NameId, kPackedSide> order;  // NOLINT(cppcoreguidelines-pro-type-member-init)
    auto* const end = std::copy(ids.begin(), ids.end(), order.begin());
    std::sort(order.begin(), end);
    return packed_in_order(key, {order.begin(), end});
  }

  // The same for two to four names out of order, nearly every such side:
  // put in order by a network of compare-exchanges on four values, padded
  // with the largest, which a library sort would do with calls.
  [[nodiscard]] std::uint64_t packed_short(std::uint64_t key, Ids ids) const {
    constexpr NameId kPad = UINT32_MAX;
    NameId a = ids[0];
    NameId b = ids[1];
    NameId c = ids.size() > 2 ? ids[2] : kPad;
    NameId d = ids.size() > 3 ? ids[3] : kPad;
    const auto exchange = [](NameId& low, NameId& high) {
      const NameId least = std::min(low, high);
      high = std::max(low, high);
      low = least;
    };
    exchange(a, b);
    exchange(c, d);
    exchange(a, c);
    exchange(b, d);
    exchange(b, c);
    key = (((key << bits_) | a) << bits_) | b;
    if (ids.size() > 2) {
      key = (key << bits_) | c;
    }
    if (ids.size() > 3) {
      key = (key << bits_) | d;
    }
    return key;
  }

  [[nodiscard]] std::uint64_t packed_in_order(std::uint64_t key, Ids ids) const {
    for (const NameId id : ids) {
      key = (key << bits_) | id;
    }
    return key;
  }

  static void sorted(Ids ids, std::vector<NameId>& out) {
    out.assign(ids.begin(), ids.end());
    std::sort(out.begin(), out.end());
  }

  bool same_multiset(Ids a, Ids b) {
    if (a.size() != b.size()) {
      return false;
    }
    if (std::equal(a.begin(), a.end(), b.begin())) {
      return true;
    }
    sorted(a, left_);
    sorted(b, right_);
    return left_ == right_;
  }

  const Dependence& store_;
  std::size_t bits_;
  std::vector<NameId> left_;
  std::vector<NameId> right_;
};

// The first dependence of each key. The distinct keys stand in order of
// first sight beside their first dependences, in two arrays reserved for
// every dependence but touched only as they fill; an open-addressing table
// at most half full, of 4 bytes a slot, holds each one's place there plus 1
// (0 for an empty slot). With d distinct dependences that touches 12 d bytes
// and a table of 8 d to 16 d, where slots that held the keys themselves
// would take three times the table.
class FirstOfKey {
 public:
  // `store` must have at most UINT32_MAX dependences.
  explicit FirstOfKey(const Dependence& store) : keys_(store), slots_(kFirstSlots, 0) {
    distinct_keys_.reserve(store.dependence_count());
    distinct_firsts_.reserve(store.dependence_count());
  }

  // The earlier dependence that `i` repeats, or `i` itself when it is the
  // first of its dependency (then it is remembered).
  std::size_t first_of(std::size_t i) {
    const std::uint64_t key = keys_.key_of(i);
    std::size_t slot = mixed(key) & mask();
    for (; slots_[slot] != 0; slot = (slot + 1) & mask()) {
      const std::size_t d = slots_[slot] - 1;
      if (distinct_keys_[d] == key &&
          (Keys::exact(key) || keys_.same_sides(distinct_firsts_[d], i))) {
        return distinct_firsts_[d];
      }
    }
    distinct_keys_.push_back(key);
    distinct_firsts_.push_back(static_cast<std::uint32_t>(i));
    if (2 * distinct_keys_.size() > slots_.size()) {
      grow();  // which places the new key too
    } else {
      slots_[slot] = static_cast<std::uint32_t>(distinct_keys_.size());
    }
    return i;
  }

 private:
  static constexpr std::size_t kFirstSlots = 1024;

  [[nodiscard]] std::size_t mask() const { return slots_.size() - 1; }

  // Doubles the table and places every distinct key anew.
  void grow() {
    slots_.assign(2 * slots_.size(), 0);
    for (std::size_t d = 0; d < distinct_keys_.size(); ++d) {
      std::size_t slot = mixed(distinct_keys_[d]) & mask();
      while (slots_[slot] != 0) {
        slot = (slot + 1) & mask();
      }
      slots_[slot] = static_cast<std::uint32_t>(d + 1);
    }
  }

  Keys keys_;
  std::vector<std::uint64_t> distinct_keys_;
  std::vector<std::uint32_t> distinct_firsts_;
  std::vector<std::uint32_t> slots_;
};

}  // namespace

void check_repeated_dependencies(const LintInput& input, std::vector<Warning>& warnings) {
  const Dependence& store = input.store();
  // A dependence's number is kept in 32 bits: no input of fewer bytes than
  // memory holds comes near.
  if (store.dependence_count() < 2 || store.dependence_count() > UINT32_MAX) {
    return;
  }
  FirstOfKey finder(store);
  // The first repeats in line order, (repeat, first), and how many there are.
  std::vector<std::pair<std::size_t, std::size_t>> told;
  std::size_t repeats = 0;
  for (std::size_t i = 0; i < store.dependence_count(); ++i) {
    if (input.arrowless(i)) {
      continue;  // dependency-without-arrow tells of it
    }
    const std::size_t first = finder.first_of(i);
    if (first != i && ++repeats <= kRepeatsTold + 1) {
      told.emplace_back(i, first);
    }
  }
  const auto& lines = input.lines().dependences;
  for (std::size_t k = 0; k < told.size(); ++k) {
    std::string message = "the same dependency as line " +
                          std::to_string(lines.line_of(told[k].second)) +
                          ": a repeat changes nothing, so one of the two can go";
    if (k == kRepeatsTold && repeats > kRepeatsTold + 1) {
      message += "; " + std::to_string(repeats - kRepeatsTold - 1) +
                 " later lines repeat an earlier one too, not told one by one";
    }
    add_warning(warnings, WarningKind::kRepeatedDependency, lines.line_of(told[k].first),
                std::move(message));
  }
}

}  // namespace fdp
