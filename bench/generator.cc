/*
 * Writes synthetic dependence inputs as text: a components block, a blank line, then one
 * left->right line per dependence. Design lays overlapping component windows over the attribute
 * order and seeds sorted base rules inside each. It then draws further dependences whose right
 * sides come from the one-pass closure of a random left side over those base rules. Each right
 * side is either kept inside the left side's window or pushed outside every window holding it. The
 * path writers emit fixed chains with forward links and shortcut rules. All randomness comes from
 * one mt19937_64 seeded by the shape.
 */
#include "bench/generator.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace fdp::bench {
namespace {

using Names = std::vector<std::size_t>;

// Base rules carry one right name, which closure() reads with front(); generated rules carry up to
// three.
struct Rule {
  Names left;
  Names right;
};

// Attribute numbers as a bit set.
class AttributeSet {
 public:
  // One bit per attribute in 64-bit words: 60 attributes fit in one word, 120 in two.
  explicit AttributeSet(std::size_t size) : words_((size + 63) / 64, 0) {}
  void add(std::size_t a) { words_[a / 64] |= std::uint64_t{1} << (a % 64); }
  [[nodiscard]] bool has(std::size_t a) const { return (words_[a / 64] >> (a % 64) & 1U) != 0; }
  [[nodiscard]] bool has_all(const Names& names) const {
    return std::all_of(names.begin(), names.end(), [this](std::size_t a) { return has(a); });
  }

 private:
  std::vector<std::uint64_t> words_;
};

// make_windows must run before make_base, which samples inside begin_ and end_.
class Design {
 public:
  explicit Design(const DesignShape& shape) : shape_(shape), rng_(shape.seed) {
    make_windows();
    make_base();
  }

  DesignCounts write(std::ostream& out) {
    std::vector<Rule> lines = base_;
    DesignCounts counts{base_.size(), 0, 0};
    // A schema too small to have crossing dependences gets within ones only.
    constexpr std::size_t kGiveUp = 100000;
    // misses counts failed crossing attempts over the whole file; after kGiveUp of them no further
    // crossing rule is tried.
    std::size_t misses = 0;
    while (lines.size() < shape_.dependences) {
      // shape_.crossing is a fraction: 0.3 makes below(1000) < 300 true for about 30% of draws.
      bool crossing =
          misses < kGiveUp && static_cast<double>(below(1000)) < shape_.crossing * 1000.0;
      Rule rule;
      while (!(crossing ? make_crossing(rule) : make_within(rule))) {
        // A failed within draw retries with fresh choices, and a crossing draw turns into within
        // ones once misses reaches kGiveUp; the tally below follows the kind that finally
        // succeeded.
        crossing = crossing && ++misses < kGiveUp;
      }
      lines.push_back(std::move(rule));
      ++(crossing ? counts.crossing : counts.within);
    }
    // Shuffling hides the base rules, which lead the list in sorted order.
    std::shuffle(lines.begin(), lines.end(), rng_);
    write_components(out);
    out << '\n';
    for (const Rule& rule : lines) {
      write_names(out, rule.left);
      out << "->";
      write_names(out, rule.right);
      out << '\n';
    }
    return counts;
  }

 private:
  // Callers guard n against zero where it can vary: make_base calls below(end - last - 1) only
  // after checking that it is positive.
  std::size_t below(std::size_t n) { return static_cast<std::size_t>(rng_() % n); }

  // Component c is the window [begin_[c], end_[c]) of the attribute order.
  void make_windows() {
    // Each window spans two steps and starts one step after the previous one, so neighbours
    // overlap by half: 60 attributes and 12 components give step 5 and windows [0,10), [5,15), and
    // so on.
    const std::size_t step = std::max<std::size_t>(1, shape_.attributes / shape_.components);
    for (std::size_t c = 0; c < shape_.components; ++c) {
      // Begin is clamped so a window stays non-empty even with more components than attributes.
      begin_.push_back(std::min(c * step, shape_.attributes - 1));
      end_.push_back(std::min(c * step + 2 * step, shape_.attributes));
    }
    // The last window is stretched so attributes left over by the integer step still belong to a
    // component: 70 attributes and 12 components turn [55,65) into [55,70).
    end_.back() = shape_.attributes;
  }

  // `count` distinct attributes of [begin, end), ascending.
  Names sample(std::size_t begin, std::size_t end, std::size_t count) {
    // Shuffling the whole window and keeping a prefix gives distinct names; a window smaller than
    // count yields all of it.
    Names all(end - begin);
    for (std::size_t a = begin; a < end; ++a) {
      all[a - begin] = a;
    }
    std::shuffle(all.begin(), all.end(), rng_);
    all.resize(std::min(count, all.size()));
    std::sort(all.begin(), all.end());
    return all;
  }

  void make_base() {
    for (std::size_t c = 0; c < shape_.components; ++c) {
      for (std::size_t made = 0; made < shape_.base_per_component;) {
        Names left = sample(begin_[c], end_[c], 1 + below(3));
        // A left side ending at the window's last attribute leaves no room for a right name after
        // it, so it is drawn again.
        if (left.back() + 1 < end_[c]) {
          // The right name lies strictly after the left's last name and inside the window: last
          // name 7 in [5,15) draws from 8 to 14.
          base_.push_back({left, {left.back() + 1 + below(end_[c] - left.back() - 1)}});
          ++made;
        }
      }
    }
    // A rule's left side is reached only by rules with a smaller last name,
    // so one pass in this order closes a set.
    std::sort(base_.begin(), base_.end(),
              [](const Rule& a, const Rule& b) { return a.left.back() < b.left.back(); });
  }

  [[nodiscard]] AttributeSet closure(const Names& x) const {
    AttributeSet set(shape_.attributes);
    for (const std::size_t a : x) {
      set.add(a);
    }
    // One pass is enough only because base_ is sorted by last left name; generated rules are never
    // applied.
    for (const Rule& rule : base_) {
      if (set.has_all(rule.left)) {
        set.add(rule.right.front());
      }
    }
    return set;
  }

  // Y: up to `count` names of closure(X) − X that `allowed` accepts.
  template <typename Allowed>
  bool pick_right(Rule& rule, std::size_t count, Allowed allowed) {
    // Candidates are closure(X) minus X; since each base rule's right name exceeds its left's last
    // name, every reached attribute is at least X's smallest.
    const AttributeSet reached = closure(rule.left);
    Names candidates;
    for (std::size_t a = 0; a < shape_.attributes; ++a) {
      // binary_search needs rule.left sorted, which sample() guarantees.
      if (reached.has(a) && !std::binary_search(rule.left.begin(), rule.left.end(), a) &&
          allowed(a)) {
        candidates.push_back(a);
      }
    }
    // On failure rule.right is left untouched and the caller draws a whole new rule.
    if (candidates.empty()) {
      return false;
    }
    std::shuffle(candidates.begin(), candidates.end(), rng_);
    candidates.resize(std::min(count, candidates.size()));
    std::sort(candidates.begin(), candidates.end());
    rule.right = std::move(candidates);
    return true;
  }

  bool make_within(Rule& rule) {
    const std::size_t c = below(shape_.components);
    rule.left = sample(begin_[c], end_[c], 1 + below(4));
    // Reached names never fall below begin_[c], so bounding them by end_[c] keeps Y inside window
    // c.
    return pick_right(rule, 1 + below(3), [&](std::size_t a) { return a < end_[c]; });
  }

  bool make_crossing(Rule& rule) {
    const std::size_t c = below(shape_.components);
    rule.left = sample(begin_[c], end_[c], 1 + below(4));
    // Outside every component that holds all of X.
    return pick_right(rule, 1 + below(2), [&](std::size_t a) {
      for (std::size_t h = 0; h < shape_.components; ++h) {
        if (begin_[h] <= rule.left.front() && rule.left.back() < end_[h] && begin_[h] <= a &&
            a < end_[h]) {
          return false;
        }
      }
      return true;
    });
  }

  void write_components(std::ostream& out) {
    Names order(shape_.components);
    for (std::size_t c = 0; c < order.size(); ++c) {
      order[c] = c;
    }
    // Components go out in shuffled order, each as its window's names in ascending order.
    std::shuffle(order.begin(), order.end(), rng_);
    for (const std::size_t c : order) {
      Names window;
      for (std::size_t a = begin_[c]; a < end_[c]; ++a) {
        window.push_back(a);
      }
      write_names(out, window);
      out << '\n';
    }
  }

  static void write_names(std::ostream& out, const Names& names) {
    for (std::size_t k = 0; k < names.size(); ++k) {
      out << (k == 0 ? "attr" : ",attr") << names[k];
    }
  }

  DesignShape shape_;
  std::mt19937_64 rng_;
  Names begin_;
  Names end_;
  std::vector<Rule> base_;
};

}  // namespace

DesignCounts write_design(std::ostream& out, const DesignShape& shape) {
  return Design(shape).write(out);
}

void write_path(std::ostream& out, std::size_t attributes) {
  // i is decremented before the first body, so components run from a{n-2},a{n-1} down to a0,a1, in
  // reverse order.
  for (std::size_t i = attributes - 1; i-- > 0;) {
    out << 'a' << i << ",a" << i + 1 << '\n';
  }
  out << '\n';
  for (std::size_t i = 0; i + 1 < attributes; ++i) {
    out << 'a' << i << "->a" << i + 1 << '\n';
  }
  // The shortcut a0->a{n-1} follows only through every link; with two attributes it would repeat
  // a0->a1.
  if (attributes > 2) {  // else it is the one link
    out << "a0->a" << attributes - 1 << '\n';
  }
}

void write_path_to_end(std::ostream& out, std::size_t attributes) {
  for (std::size_t i = 0; i + 1 < attributes; ++i) {
    out << 'a' << i << ",a" << i + 1 << '\n';
  }
  out << '\n';
  for (std::size_t i = 0; i + 1 < attributes; ++i) {
    out << 'a' << i << "->a" << i + 1 << '\n';
  }
  // i + 2 < attributes skips a{n-2}, whose link already reaches the end: with 4 attributes this
  // adds a0->a3 and a1->a3.
  for (std::size_t i = 0; i + 2 < attributes; ++i) {
    out << 'a' << i << "->a" << attributes - 1 << '\n';
  }
}

void write_pair_path_to_end(std::ostream& out, std::size_t attributes) {
  // An odd attribute count drops its last one: 7 gives 3 pairs, a0..a2 and b0..b2.
  const std::size_t pairs = attributes / 2;
  for (std::size_t i = 0; i + 1 < pairs; ++i) {
    out << 'a' << i << ",b" << i << ",a" << i + 1 << ",b" << i + 1 << '\n';
  }
  out << '\n';
  for (std::size_t i = 0; i + 1 < pairs; ++i) {
    out << 'a' << i << ",b" << i << "->a" << i + 1 << ",b" << i + 1 << '\n';
  }
  // Shortcuts name only a{pairs-1}, not its b: with 6 attributes this adds a0,b0->a2.
  for (std::size_t i = 0; i + 2 < pairs; ++i) {
    out << 'a' << i << ",b" << i << "->a" << pairs - 1 << '\n';
  }
}

}  // namespace fdp::bench
