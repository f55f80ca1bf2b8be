#include "bench/mined.h"

#include <algorithm>
#include <bit>
#include <random>
#include <vector>

namespace fdp::bench {
namespace {

using Mask = std::uint64_t;

struct Rule {
  Mask left = 0;
  std::size_t right = 0;
};

Mask bit(std::size_t a) { return Mask{1} << a; }

constexpr std::size_t kNoRule = static_cast<std::size_t>(-1);

// The closure of `start` under `rules`, skipping rule `skip`.
Mask closure(Mask start, const std::vector<Rule>& rules, std::size_t skip = kNoRule) {
  Mask set = start;
  for (bool grew = true; grew;) {
    grew = false;
    for (std::size_t r = 0; r < rules.size(); ++r) {
      if (r != skip && (rules[r].left & ~set) == 0 && (set & bit(rules[r].right)) == 0) {
        set |= bit(rules[r].right);
        grew = true;
      }
    }
  }
  return set;
}

class Miner {
 public:
  explicit Miner(const MinedShape& shape)
      : shape_(shape),
        rng_(shape.seed),
        all_(shape.attributes >= 64 ? ~Mask{0} : bit(shape.attributes) - 1) {}

  std::vector<Rule> draw() {
    std::vector<std::vector<Mask>> by_right(shape_.attributes);
    std::vector<Rule> rules;
    while (rules.size() < shape_.dependences) {
      const Rule rule = candidate();
      std::vector<Mask>& lefts = by_right[rule.right];
      const bool comparable = std::any_of(lefts.begin(), lefts.end(), [&](Mask other) {
        return (other & ~rule.left) == 0 || (rule.left & ~other) == 0;
      });
      if (!comparable) {
        lefts.push_back(rule.left);
        rules.push_back(rule);
      }
    }
    return rules;
  }

  // Components of a 3NF synthesis from a minimal cover of `rules`.
  std::vector<Mask> synthesize(const std::vector<Rule>& rules, std::size_t& cover_size) const {
    const std::vector<Rule> cover = minimal_cover(rules);
    cover_size = cover.size();
    std::vector<Mask> lefts;
    std::vector<Mask> parts;
    for (const Rule& rule : cover) {
      const auto at = std::find(lefts.begin(), lefts.end(), rule.left);
      if (at == lefts.end()) {
        lefts.push_back(rule.left);
        parts.push_back(rule.left | bit(rule.right));
      } else {
        parts[static_cast<std::size_t>(at - lefts.begin())] |= bit(rule.right);
      }
    }
    parts = without_contained(parts);
    const bool keyed = std::any_of(parts.begin(), parts.end(),
                                   [&](Mask part) { return closure(part, cover) == all_; });
    if (!keyed) {
      parts.push_back(key(cover));
    }
    return parts;
  }

  // Components of repeated splits on violations, starting from all attributes.
  std::vector<Mask> split(const std::vector<Rule>& rules) {
    std::vector<Mask> parts{all_};
    while (parts.size() < shape_.components) {
      Rule violation;
      const std::size_t at = find_violation(parts, rules, violation);
      if (at == parts.size()) {
        break;
      }
      const Mask part = parts[at];
      parts[at] = violation.left | bit(violation.right);
      parts.push_back(part & ~bit(violation.right));
      parts = without_contained(parts);
    }
    return parts;
  }

 private:
  std::size_t below(std::size_t n) { return static_cast<std::size_t>(rng_() % n); }

  Rule candidate() {
    const std::size_t size = shape_.fewest_left + below(shape_.most_left - shape_.fewest_left + 1);
    std::vector<std::size_t> order(shape_.attributes);
    for (std::size_t a = 0; a < order.size(); ++a) {
      order[a] = a;
    }
    std::shuffle(order.begin(), order.end(), rng_);
    Rule rule;
    for (std::size_t k = 0; k < size; ++k) {
      rule.left |= bit(order[k]);
    }
    rule.right = order[size];
    return rule;
  }

  // Redundant rules dropped, left sides reduced, redundant ones dropped again.
  static std::vector<Rule> minimal_cover(std::vector<Rule> rules) {
    rules = without_redundant(std::move(rules));
    for (Rule& rule : rules) {
      for (Mask rest = rule.left; rest != 0; rest &= rest - 1) {
        const Mask smaller = rule.left & ~(rest & -rest);
        if ((closure(smaller, rules) & bit(rule.right)) != 0) {
          rule.left = smaller;
        }
      }
    }
    return without_redundant(std::move(rules));
  }

  static std::vector<Rule> without_redundant(std::vector<Rule> rules) {
    for (std::size_t r = rules.size(); r-- > 0;) {
      if ((closure(rules[r].left, rules, r) & bit(rules[r].right)) != 0) {
        rules.erase(rules.begin() + static_cast<std::ptrdiff_t>(r));
      }
    }
    return rules;
  }

  static std::vector<Mask> without_contained(const std::vector<Mask>& parts) {
    std::vector<Mask> kept;
    for (std::size_t p = 0; p < parts.size(); ++p) {
      bool inside = false;
      for (std::size_t q = 0; q < parts.size() && !inside; ++q) {
        inside = q != p && (parts[p] & ~parts[q]) == 0 && (parts[p] != parts[q] || q < p);
      }
      if (!inside) {
        kept.push_back(parts[p]);
      }
    }
    return kept;
  }

  [[nodiscard]] Mask key(const std::vector<Rule>& rules) const {
    Mask k = all_;
    for (std::size_t a = 0; a < shape_.attributes; ++a) {
      if (closure(k & ~bit(a), rules) == all_) {
        k &= ~bit(a);
      }
    }
    return k;
  }

  // A violation X->A in some component: X ∪ A within it, A outside X, X->A
  // implied, and X not determining all of it. Returns the component's place, or parts.size() when
  // none is found.
  std::size_t find_violation(const std::vector<Mask>& parts, const std::vector<Rule>& rules,
                             Rule& violation) {
    std::vector<std::size_t> order(parts.size());
    for (std::size_t p = 0; p < order.size(); ++p) {
      order[p] = p;
    }
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      return std::popcount(parts[a]) > std::popcount(parts[b]);
    });
    for (const std::size_t p : order) {
      if (violation_in(parts[p], rules, violation)) {
        return p;
      }
    }
    return parts.size();
  }

  bool violation_in(Mask part, const std::vector<Rule>& rules, Rule& violation) {
    // The one with the largest left side, so that both parts are large
    // enough to split again: among every subset of a small component, or
    // random ones of a large one.
    constexpr int kMostEnumerated = 14;
    constexpr int kTries = 4000;
    const bool every = std::popcount(part) <= kMostEnumerated;
    bool found = false;
    Mask left = 0;
    for (int t = 0; every ? (left = (left - part) & part) != 0 : t < kTries; ++t) {
      if (!every) {
        left = random_subset(part);
      }
      const Mask reached = closure(left, rules) & part;
      if (left != 0 && (reached & ~left) != 0 && reached != part &&
          (!found || std::popcount(left) > std::popcount(violation.left))) {
        violation = {left, static_cast<std::size_t>(std::countr_zero(reached & ~left))};
        found = true;
      }
    }
    return found;
  }

  Mask random_subset(Mask part) {
    Mask left = 0;
    for (Mask rest = part; rest != 0; rest &= rest - 1) {
      if (below(3) == 0) {
        left |= rest & -rest;
      }
    }
    return left;
  }

  MinedShape shape_;
  std::mt19937_64 rng_;
  Mask all_;
};

void write_mask(std::ostream& out, Mask set) {
  bool first = true;
  for (; set != 0; set &= set - 1) {
    out << (first ? "a" : ",a") << std::countr_zero(set);
    first = false;
  }
}

}  // namespace

MinedCounts write_mined(std::ostream& out, const MinedShape& shape) {
  Miner miner(shape);
  const std::vector<Rule> rules = miner.draw();
  MinedCounts counts;
  std::vector<Mask> parts;
  switch (shape.decomposition) {
    case Decomposition::kSynthesized:
      parts = miner.synthesize(rules, counts.cover);
      break;
    case Decomposition::kSplit:
      parts = miner.split(rules);
      break;
    case Decomposition::kWide:
      parts = {shape.attributes >= 64 ? ~Mask{0} : bit(shape.attributes) - 1};
      break;
  }
  for (const Mask part : parts) {
    write_mask(out, part);
    out << '\n';
  }
  out << '\n';
  for (const Rule& rule : rules) {
    write_mask(out, rule.left);
    out << "->a" << rule.right << '\n';
  }
  counts.components = parts.size();
  counts.dependences = rules.size();
  return counts;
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
