#include "bench/mined.h"

#include <algorithm>
#include <bit>
#include <random>
#include <type_traits>
#include <vector>

#include "core/sets/wide_bits.h"

namespace fdp::bench {
namespace {

template <typename Set>
struct Rule {
  Set left{};
  std::size_t right = 0;
};

template <typename Set>
Set bit(std::size_t a) {
  return set_of_token<Set>(static_cast<Token>(a));
}

template <typename Set>
Set below_bits(std::size_t n) {
  Set set{};
  for (std::size_t a = 0; a < n; ++a) {
    set |= bit<Set>(a);
  }
  return set;
}

template <typename Set>
std::size_t lowest(const Set& set) {
  std::size_t found = 0;
  bool seen = false;
  for_each_token(set, [&](Token t) {
    if (!seen) {
      found = t;
      seen = true;
    }
  });
  return found;
}

template <typename Set>
int popcount(const Set& set) {
  return static_cast<int>(token_count_of(set));
}

constexpr std::size_t kNoRule = static_cast<std::size_t>(-1);

// The closure of `start` under `rules`, skipping rule `skip` and the rules
// marked dead. On one word, passes over all rules until one adds nothing.
// Wider, each rule keeps a count of its left side's attributes not yet
// reached, and each attribute lists the rules whose left side held it when
// the index was built; left sides only shrink afterwards, so a listed rule
// counts an attribute only while its left side still holds it. Both reach
// the same fixpoint.
template <typename Set>
class Closer {
 public:
  Closer(const std::vector<Rule<Set>>& rules, std::size_t attributes)
      : rules_(rules), with_(attributes), unmet_(rules.size()), stamp_(rules.size(), 0) {
    for (std::size_t r = 0; r < rules.size() && kIndexed; ++r) {
      for_each_token(rules[r].left, [&](Token a) { with_[a].push_back(r); });
    }
  }

  std::vector<bool> dead;

  Set closure(const Set& start, std::size_t skip = kNoRule) {
    return kIndexed ? indexed_closure(start, skip) : passes_closure(start, skip);
  }

 private:
  static constexpr bool kIndexed = !std::is_same_v<Set, Mask>;

  [[nodiscard]] bool skipped(std::size_t r, std::size_t skip) const {
    return r == skip || (!dead.empty() && dead[r]);
  }

  Set passes_closure(Set set, std::size_t skip) const {
    for (bool grew = true; grew;) {
      grew = false;
      for (std::size_t r = 0; r < rules_.size(); ++r) {
        if (!skipped(r, skip) && within(rules_[r].left, set) &&
            !holds(set, static_cast<Token>(rules_[r].right))) {
          set |= bit<Set>(rules_[r].right);
          grew = true;
        }
      }
    }
    return set;
  }

  Set indexed_closure(const Set& start, std::size_t skip) {
    ++epoch_;
    Set set = start;
    queue_.clear();
    for_each_token(start, [&](Token a) { queue_.push_back(a); });
    for (std::size_t head = 0; head < queue_.size(); ++head) {
      const auto a = static_cast<Token>(queue_[head]);
      for (const std::size_t r : with_[a]) {
        if (skipped(r, skip) || !holds(rules_[r].left, a)) {
          continue;
        }
        if (stamp_[r] != epoch_) {
          stamp_[r] = epoch_;
          unmet_[r] = popcount(rules_[r].left);
        }
        if (--unmet_[r] == 0 && !holds(set, static_cast<Token>(rules_[r].right))) {
          set |= bit<Set>(rules_[r].right);
          queue_.push_back(rules_[r].right);
        }
      }
    }
    return set;
  }

  const std::vector<Rule<Set>>& rules_;
  std::vector<std::vector<std::size_t>> with_;
  std::vector<int> unmet_;
  std::vector<std::size_t> stamp_;
  std::size_t epoch_ = 0;
  std::vector<std::size_t> queue_;
};

template <typename Set>
class Miner {
 public:
  explicit Miner(const MinedShape& shape)
      : shape_(shape), rng_(shape.seed), all_(below_bits<Set>(shape.attributes)) {}

  std::vector<Rule<Set>> draw() {
    std::vector<std::vector<Set>> by_right(shape_.attributes);
    std::vector<Rule<Set>> rules;
    while (rules.size() < shape_.dependences) {
      const Rule<Set> rule = candidate();
      std::vector<Set>& lefts = by_right[rule.right];
      const bool comparable = std::any_of(lefts.begin(), lefts.end(), [&](const Set& other) {
        return within(other, rule.left) || within(rule.left, other);
      });
      if (!comparable) {
        lefts.push_back(rule.left);
        rules.push_back(rule);
      }
    }
    return rules;
  }

  // Components of a 3NF synthesis from a minimal cover of `rules`.
  std::vector<Set> synthesize(const std::vector<Rule<Set>>& rules, std::size_t& cover_size) const {
    const std::vector<Rule<Set>> cover = minimal_cover(rules, shape_.attributes);
    cover_size = cover.size();
    std::vector<Set> lefts;
    std::vector<Set> parts;
    for (const Rule<Set>& rule : cover) {
      const auto at = std::find(lefts.begin(), lefts.end(), rule.left);
      if (at == lefts.end()) {
        lefts.push_back(rule.left);
        parts.push_back(rule.left | bit<Set>(rule.right));
      } else {
        parts[static_cast<std::size_t>(at - lefts.begin())] |= bit<Set>(rule.right);
      }
    }
    parts = without_contained(parts);
    Closer<Set> closer(cover, shape_.attributes);
    const bool keyed = std::any_of(parts.begin(), parts.end(),
                                   [&](const Set& part) { return closer.closure(part) == all_; });
    if (!keyed) {
      parts.push_back(key(closer));
    }
    return parts;
  }

  // Components of repeated splits on violations, starting from all attributes.
  std::vector<Set> split(const std::vector<Rule<Set>>& rules) {
    Closer<Set> closer(rules, shape_.attributes);
    std::vector<Set> parts{all_};
    while (parts.size() < shape_.components) {
      Rule<Set> violation;
      const std::size_t at = find_violation(parts, closer, violation);
      if (at == parts.size()) {
        break;
      }
      const Set part = parts[at];
      parts[at] = violation.left | bit<Set>(violation.right);
      parts.push_back(part & ~bit<Set>(violation.right));
      parts = without_contained(parts);
    }
    return parts;
  }

 private:
  std::size_t below(std::size_t n) { return static_cast<std::size_t>(rng_() % n); }

  Rule<Set> candidate() {
    const std::size_t size = shape_.fewest_left + below(shape_.most_left - shape_.fewest_left + 1);
    std::vector<std::size_t> order(shape_.attributes);
    for (std::size_t a = 0; a < order.size(); ++a) {
      order[a] = a;
    }
    std::shuffle(order.begin(), order.end(), rng_);
    Rule<Set> rule;
    for (std::size_t k = 0; k < size; ++k) {
      rule.left |= bit<Set>(order[k]);
    }
    rule.right = order[size];
    return rule;
  }

  // Redundant rules dropped, left sides reduced, redundant ones dropped again.
  static std::vector<Rule<Set>> minimal_cover(std::vector<Rule<Set>> rules,
                                              std::size_t attributes) {
    rules = without_redundant(std::move(rules), attributes);
    Closer<Set> closer(rules, attributes);
    for (Rule<Set>& rule : rules) {
      const Set first_left = rule.left;
      for_each_token(first_left, [&](Token a) {
        const Set smaller = rule.left & ~bit<Set>(a);
        if (holds(closer.closure(smaller), static_cast<Token>(rule.right))) {
          rule.left = smaller;
        }
      });
    }
    return without_redundant(std::move(rules), attributes);
  }

  // From the last rule back, each rule implied by the others still kept is
  // dropped.
  static std::vector<Rule<Set>> without_redundant(std::vector<Rule<Set>> rules,
                                                  std::size_t attributes) {
    Closer<Set> closer(rules, attributes);
    closer.dead.assign(rules.size(), false);
    for (std::size_t r = rules.size(); r-- > 0;) {
      closer.dead[r] = holds(closer.closure(rules[r].left, r), static_cast<Token>(rules[r].right));
    }
    std::vector<Rule<Set>> kept;
    for (std::size_t r = 0; r < rules.size(); ++r) {
      if (!closer.dead[r]) {
        kept.push_back(rules[r]);
      }
    }
    return kept;
  }

  static std::vector<Set> without_contained(const std::vector<Set>& parts) {
    std::vector<Set> kept;
    for (std::size_t p = 0; p < parts.size(); ++p) {
      bool inside = false;
      for (std::size_t q = 0; q < parts.size() && !inside; ++q) {
        inside = q != p && within(parts[p], parts[q]) && (parts[p] != parts[q] || q < p);
      }
      if (!inside) {
        kept.push_back(parts[p]);
      }
    }
    return kept;
  }

  [[nodiscard]] Set key(Closer<Set>& closer) const {
    Set k = all_;
    for (std::size_t a = 0; a < shape_.attributes; ++a) {
      if (closer.closure(k & ~bit<Set>(a)) == all_) {
        k &= ~bit<Set>(a);
      }
    }
    return k;
  }

  // A violation X->A in some component: X ∪ A within it, A outside X, X->A
  // implied, and X not determining all of it. Returns the component's place,
  // or parts.size() when none is found.
  std::size_t find_violation(const std::vector<Set>& parts, Closer<Set>& closer,
                             Rule<Set>& violation) {
    std::vector<std::size_t> order(parts.size());
    for (std::size_t p = 0; p < order.size(); ++p) {
      order[p] = p;
    }
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      return popcount(parts[a]) > popcount(parts[b]);
    });
    for (const std::size_t p : order) {
      if (violation_in(parts[p], closer, violation)) {
        return p;
      }
    }
    return parts.size();
  }

  bool violation_in(const Set& part, Closer<Set>& closer, Rule<Set>& violation) {
    // The one with the largest left side, so that both parts are large
    // enough to split again: among every subset of a small component (in
    // the order of their bits at the component's places), or random ones of
    // a large one.
    constexpr int kMostEnumerated = 14;
    constexpr int kTries = 4000;
    const bool every = popcount(part) <= kMostEnumerated;
    const std::size_t subsets = every ? std::size_t{1} << popcount(part) : 0;
    bool found = false;
    for (std::size_t t = 1; every ? t < subsets : t <= kTries; ++t) {
      const Set left = every ? unpacked(t, part) : random_subset(part);
      const Set reached = closer.closure(left) & part;
      if (!is_empty(left) && !within(reached, left) && reached != part &&
          (!found || popcount(left) > popcount(violation.left))) {
        violation = {left, lowest(reached & ~left)};
        found = true;
      }
    }
    return found;
  }

  // The subset of `part` whose bits at part's places are those of `index`.
  static Set unpacked(std::size_t index, const Set& part) {
    Set set{};
    std::size_t k = 0;
    for_each_token(part, [&](Token a) {
      if ((index >> k++ & 1U) != 0) {
        set |= bit<Set>(a);
      }
    });
    return set;
  }

  // Each attribute with odds 1 in 3, or in a part of more than 24, 1 in
  // an eighth of its size: some eight attributes, few enough for closures
  // that stop short of the part.
  Set random_subset(const Set& part) {
    const std::size_t odds = std::max<std::size_t>(3, static_cast<std::size_t>(popcount(part)) / 8);
    Set left{};
    for_each_token(part, [&](Token a) {
      if (below(odds) == 0) {
        left |= bit<Set>(a);
      }
    });
    return left;
  }

  MinedShape shape_;
  std::mt19937_64 rng_;
  Set all_;
};

template <typename Set>
void write_mask(std::ostream& out, const Set& set) {
  bool first = true;
  for_each_token(set, [&](Token a) {
    out << (first ? "a" : ",a") << a;
    first = false;
  });
}

template <typename Set>
MinedCounts write_mined_in(std::ostream& out, const MinedShape& shape) {
  Miner<Set> miner(shape);
  const std::vector<Rule<Set>> rules = miner.draw();
  MinedCounts counts;
  std::vector<Set> parts;
  switch (shape.decomposition) {
    case Decomposition::kSynthesized:
      parts = miner.synthesize(rules, counts.cover);
      break;
    case Decomposition::kSplit:
      parts = miner.split(rules);
      break;
    case Decomposition::kWide:
      parts = {below_bits<Set>(shape.attributes)};
      break;
  }
  for (const Set& part : parts) {
    write_mask(out, part);
    out << '\n';
  }
  out << '\n';
  for (const Rule<Set>& rule : rules) {
    write_mask(out, rule.left);
    out << "->a" << rule.right << '\n';
  }
  counts.components = parts.size();
  counts.dependences = rules.size();
  return counts;
}

}  // namespace

// One word when it holds the attributes; the sets are the same either way.
MinedCounts write_mined(std::ostream& out, const MinedShape& shape) {
  return shape.attributes <= 64 ? write_mined_in<Mask>(out, shape)
                                : write_mined_in<Bits<kMostMinedAttributes / 64>>(out, shape);
}

MinedShape wide_mined_shape(MinedShape shape, std::size_t attributes) {
  shape.attributes = std::min(attributes, kMostMinedAttributes);
  shape.fewest_left = kWideFewestLeft;
  shape.most_left = kWideMostLeft;
  return shape;
}

void write_chain(std::ostream& out, std::size_t attributes) {
  for (std::size_t a = 0; a < attributes; ++a) {
    out << (a == 0 ? "a" : ",a") << a;
  }
  out << "\n\n";
  for (std::size_t i = 0; i + 1 < attributes; ++i) {
    out << 'a' << i << "->a" << i + 1 << '\n';
  }
  // The last link already says a(n-2)->a(n-1).
  for (std::size_t i = 0; i + 2 < attributes; ++i) {
    out << 'a' << i << "->a" << attributes - 1 << '\n';
  }
}

}  // namespace fdp::bench
