#pragma once

// The normal forms straight from their definitions, by trying every subset
// of a part: slow and obviously right, for the tests and the fuzzer to hold
// find_normal_forms (core/normal/normal_forms.h) to. Header only. Names are sets: the
// closure takes a dependence's sides as the sets of their names.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/normal/normal_forms_result.h"
#include "core/store/dependence.h"

namespace fdp::testing {

// The closure of `set` under every dependence of `store`: each pass adds
// the right side of every dependence whose left side it holds.
inline std::vector<bool> brute_closure(const Dependence& store, std::vector<bool> set) {
  for (bool grew = true; grew;) {
    grew = false;
    for (std::size_t i = 0; i < store.dependence_count(); ++i) {
      const auto left = store.left_sides()[i];
      if (!std::all_of(left.begin(), left.end(), [&](NameId id) { return set[id]; })) {
        continue;
      }
      for (const NameId id : store.right_sides()[i]) {
        grew = grew || !set[id];
        set[id] = true;
      }
    }
  }
  return set;
}

// A part of at most 20 names (each once) with the closure of every subset,
// as masks over the part: bit i is names[i].
class BrutePart {
 public:
  BrutePart(const Dependence& store, std::vector<NameId> names) : names_(std::move(names)) {
    const std::uint32_t subsets = std::uint32_t{1} << names_.size();
    closures_.resize(subsets);
    for (std::uint32_t x = 0; x < subsets; ++x) {
      std::vector<bool> set(store.names().size(), false);
      for (std::size_t i = 0; i < names_.size(); ++i) {
        set[names_[i]] = (x >> i & 1) != 0;
      }
      const std::vector<bool> closed = brute_closure(store, set);
      for (std::size_t i = 0; i < names_.size(); ++i) {
        closures_[x] |= closed[names_[i]] ? std::uint32_t{1} << i : 0;
      }
    }
  }

  [[nodiscard]] std::uint32_t all() const { return (std::uint32_t{1} << names_.size()) - 1; }
  [[nodiscard]] std::uint32_t close(std::uint32_t x) const { return closures_[x]; }
  [[nodiscard]] bool superkey(std::uint32_t x) const { return close(x) == all(); }
  [[nodiscard]] std::uint32_t mask_of(const std::vector<NameId>& ids) const {
    std::uint32_t mask = 0;
    for (const NameId id : ids) {
      const auto at = std::find(names_.begin(), names_.end(), id);
      mask |= at == names_.end() ? ~std::uint32_t{0} : std::uint32_t{1} << (at - names_.begin());
    }
    return mask;
  }

  // Every superkey none of whose subsets is one, as ids ascending, by size
  // and then by ids.
  [[nodiscard]] std::vector<std::vector<NameId>> keys() const {
    std::vector<std::vector<NameId>> found;
    for (std::uint32_t x = 0; x <= all(); ++x) {
      // Superkeys rise with the set, so a superkey is a key when no set one
      // name smaller is one.
      bool least = superkey(x);
      for (std::uint32_t bits = x; bits != 0 && least; bits &= bits - 1) {
        least = !superkey(x & ~(bits & (~bits + 1)));
      }
      if (least) {
        found.push_back(ids(x));
      }
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
      return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    return found;
  }

  [[nodiscard]] std::uint32_t primes() const {
    std::uint32_t primes = 0;
    for (const auto& key : keys()) {
      primes |= mask_of(key);
    }
    return primes;
  }

  // The highest form, from the definitions over every X and A.
  [[nodiscard]] NormalForm form() const {
    const std::uint32_t prime = primes();
    bool bcnf = true;
    bool third = true;
    bool second = true;
    for (std::uint32_t x = 0; x <= all(); ++x) {
      const std::uint32_t implied = close(x) & ~x;
      if (implied == 0 || superkey(x)) {
        continue;
      }
      bcnf = false;
      third = third && (implied & ~prime) == 0;
      if ((implied & ~prime) != 0 && within_a_key(x)) {
        second = false;
      }
    }
    return bcnf     ? NormalForm::kBcnf
           : third  ? NormalForm::k3nf
           : second ? NormalForm::k2nf
                    : NormalForm::k1nf;
  }

  // Whether x lies strictly within some key.
  [[nodiscard]] bool within_a_key(std::uint32_t x) const {
    const auto all_keys = keys();
    return std::any_of(all_keys.begin(), all_keys.end(), [&](const auto& key) {
      const std::uint32_t k = mask_of(key);
      return (x & ~k) == 0 && x != k;
    });
  }

  // Whether `violation` keeps the promise of a witness for `form`.
  [[nodiscard]] bool witnesses(NormalForm form, const Violation& violation) const {
    const std::uint32_t x = mask_of(violation.left);
    const std::uint32_t a = mask_of({violation.right});
    if (x > all() || a > all() || (x & a) != 0 || (close(x) & a) == 0 || superkey(x)) {
      return false;
    }
    if (form == NormalForm::k2nf || form == NormalForm::k1nf) {
      if ((a & primes()) != 0) {
        return false;
      }
    }
    return form != NormalForm::k1nf || within_a_key(x);
  }

  [[nodiscard]] std::vector<NameId> ids(std::uint32_t x) const {
    std::vector<NameId> out;
    for (std::size_t i = 0; i < names_.size(); ++i) {
      if ((x >> i & 1) != 0) {
        out.push_back(names_[i]);
      }
    }
    return out;
  }

 private:
  std::vector<NameId> names_;
  std::vector<std::uint32_t> closures_;
};

}  // namespace fdp::testing
