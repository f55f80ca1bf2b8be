#include "core/engine/cover.h"

#include <algorithm>
#include <cstddef>
#include <span>

namespace fdp {
namespace {

// Bit sets of up to this many 64-bit words, i.e. 4096 tokens.
constexpr std::size_t kMostWords = 64;

// What earlier closures of each left side reached.
class LeftSideMemo {
 public:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  struct Entry {
    std::uint32_t dependence = 0;  // whose left side this is
    std::uint32_t rules = 0;       // the size of K when last closed
    bool whole = false;            // that closure ran to its end
  };

  explicit LeftSideMemo(const TokenSets& tokens)
      : tokens_(tokens), words_((tokens.token_count() + 63) / 64) {
    std::size_t listed = 0;
    for (std::size_t i = 0; i < tokens.dependence_count(); ++i) {
      listed += tokens.left(i).size() + tokens.right(i).size();
    }
    // As many words as the id lists have bytes over 8, i.e. as much memory.
    most_entries_ = words_ == 0 || words_ > kMostWords ? 0 : listed / 2 / words_;
    slots_.assign(most_entries_ == 0 ? 0 : 1024, 0);
  }

  // The entry of dependence i's left side, made fresh when new; kNone when
  // the memo is full or off.
  std::size_t find(std::size_t i, bool& fresh) {
    fresh = false;
    if (slots_.empty()) {
      return kNone;
    }
    const std::span<const Token> left = tokens_.left(i);
    std::size_t slot = hash(left) & (slots_.size() - 1);
    for (; slots_[slot] != 0; slot = (slot + 1) & (slots_.size() - 1)) {
      const std::size_t e = slots_[slot] - 1;
      if (std::ranges::equal(tokens_.left(entries_[e].dependence), left)) {
        return e;
      }
    }
    if (entries_.size() >= most_entries_) {
      return kNone;
    }
    fresh = true;
    entries_.push_back({static_cast<std::uint32_t>(i), 0, false});
    bits_.resize(bits_.size() + words_, 0);
    slots_[slot] = static_cast<std::uint32_t>(entries_.size());
    if (2 * entries_.size() > slots_.size()) {
      grow();
    }
    return entries_.size() - 1;
  }

  [[nodiscard]] const Entry& entry(std::size_t e) const { return entries_[e]; }

  [[nodiscard]] bool holds(std::size_t e, std::span<const Token> y) const {
    const std::uint64_t* bits = bits_.data() + e * words_;
    return std::all_of(y.begin(), y.end(),
                       [bits](Token t) { return (bits[t / 64] >> (t % 64) & 1U) != 0; });
  }

  // Adds what a closure reached, with K of size `rules`.
  void keep(std::size_t e, std::span<const Token> reached, std::size_t rules, bool whole) {
    std::uint64_t* bits = bits_.data() + e * words_;
    for (const Token t : reached) {
      bits[t / 64] |= std::uint64_t{1} << (t % 64);
    }
    entries_[e].rules = static_cast<std::uint32_t>(rules);
    entries_[e].whole = whole;
  }

 private:
  static std::size_t hash(std::span<const Token> tokens) {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (const Token t : tokens) {
      h = (h ^ t) * 0x100000001b3ULL;
    }
    return static_cast<std::size_t>(h ^ (h >> 29));
  }

  void grow() {
    slots_.assign(slots_.size() * 2, 0);
    for (std::size_t e = 0; e < entries_.size(); ++e) {
      std::size_t slot = hash(tokens_.left(entries_[e].dependence)) & (slots_.size() - 1);
      while (slots_[slot] != 0) {
        slot = (slot + 1) & (slots_.size() - 1);
      }
      slots_[slot] = static_cast<std::uint32_t>(e + 1);
    }
  }

  const TokenSets& tokens_;
  std::size_t words_;
  std::size_t most_entries_ = 0;
  std::vector<std::uint32_t> slots_;  // entry + 1; 0 is empty
  std::vector<Entry> entries_;
  std::vector<std::uint64_t> bits_;
};

// Whether the rules of `closure` (the kept set K, of size `rules`) imply
// dependence i.
bool implied(const TokenSets& tokens, TokenClosure& closure, LeftSideMemo& memo, std::size_t i,
             std::size_t rules) {
  const std::span<const Token> x = tokens.left(i);
  const std::span<const Token> y = tokens.right(i);
  bool fresh = false;
  const std::size_t e = memo.find(i, fresh);
  if (e == LeftSideMemo::kNone) {
    return closure.reach(x, y).complete;
  }
  if (!fresh) {
    if (memo.holds(e, y)) {
      return true;
    }
    const LeftSideMemo::Entry& known = memo.entry(e);
    if (known.rules == rules) {
      if (!known.whole) {
        memo.keep(e, closure.close(x), rules, true);
      }
      return memo.holds(e, y);
    }
  }
  const bool found = closure.reach(x, y).complete;
  memo.keep(e, closure.closure(), rules, !found);
  return found;
}

}  // namespace

std::vector<std::uint32_t> build_cover(const TokenSets& tokens, TokenClosure& closure) {
  std::vector<std::uint32_t> kept;
  LeftSideMemo memo(tokens);
  for (std::size_t i = 0; i < tokens.dependence_count(); ++i) {
    if (!implied(tokens, closure, memo, i, kept.size())) {
      closure.add_rule(i);
      kept.push_back(static_cast<std::uint32_t>(i));
    }
  }
  return kept;
}

}  // namespace fdp
