#pragma once

// RepairGrowth: the z loop of the preservation test over a decomposition
// that changes: the store's components, plus components added, removed
// and shrunk by the repair. For each test it records which components added
// something to z, so that after a change only the tests that used the
// changed component need to run again.
//
// Exact: the same z as the list algebra's loop over the current components
// (in any order of visiting, since the loop is a monotone fixpoint), token
// for token (TokenSets), so repeated names count. And if a test's z grew
// without component c, then running it without c, or with c shrunk, takes
// the same steps: the same verdict, the same z.
//
// Cost of `test`: like ZGrowth, one closure under the store's dependences
// per visited component whose z ∩ Ri grew, looked up instead when the same
// component, unchanged, has seen the same z ∩ Ri before (components of up to
// 64 tokens, a bounded table). With at most 64 tokens, sets are bit masks
// (MaskSets) and a visit is a few word operations, closures a MaskRules.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "core/sets/cover.h"
#include "core/sets/mask_rules.h"
#include "core/sets/mask_sets.h"
#include "core/sets/stamp_set.h"
#include "core/sets/token_closure.h"
#include "core/sets/token_sets.h"

namespace fdp {

class RepairGrowth {
 public:
  // Starts from the store's components; `tokens` must outlive this object.
  // `bit_masks` false keeps to token lists even for 64 tokens or fewer.
  explicit RepairGrowth(const TokenSets& tokens, bool bit_masks = true);

  // Adds a component (tokens, none twice) and returns its number; the
  // store's components are numbered first, from 0.
  std::uint32_t add(std::vector<Token> component);
  // Takes component c out of the decomposition, or puts it back.
  void set_active(std::uint32_t c, bool active);
  // Replaces component c's tokens, which must stay a subset of them.
  void shrink(std::uint32_t c, std::vector<Token> tokens);
  [[nodiscard]] std::span<const Token> tokens_of(std::uint32_t c) const {
    return components_[c].tokens;
  }

  // Grows z from dependence i's left side over the active components until
  // its right side lies within z (true) or nothing grows (false). `used`
  // gets the components that added something, in the order they did.
  bool test(std::size_t i, std::vector<std::uint32_t>& used);
  // The same, over only the components of `order`, visited in that order
  // until nothing grows: a true answer holds for the whole decomposition
  // too (z grows only by what the full loop adds), a false one says
  // nothing. Cheap when `order` is what an earlier test used.
  bool replay(std::size_t i, std::span<const std::uint32_t> order,
              std::vector<std::uint32_t>& used);
  // Whether the last test took token t into z.
  [[nodiscard]] bool in_z(Token t) const {
    return masks_ ? (z_ >> t & 1U) != 0 : in_z_.contains(t);
  }

 private:
  struct Component {
    std::vector<Token> tokens;
    bool active = true;
    std::uint32_t version = 0;  // bumped when shrunk
  };

  void start(std::size_t i, std::vector<std::uint32_t>& used);
  bool test_by_masks(std::size_t i, std::vector<std::uint32_t>& used);
  bool replay_by_masks(std::size_t i, std::span<const std::uint32_t> order,
                       std::vector<std::uint32_t>& used);
  // closure(z ∩ Ri) ∩ Ri − z, on masks.
  Mask contribution_by_masks(std::uint32_t c);
  void add_to_z(Token t, bool enqueue);
  std::span<const Token> contribution(std::uint32_t c);

  const TokenSets& tokens_;
  // With more than 64 tokens: closures under a cover of the dependences.
  std::optional<TokenClosure> closure_;
  std::optional<Cover> cover_;
  std::vector<Component> components_;

  // With at most 64 tokens: the store's masks, every dependence as a rule,
  // each component's mask, z, and z ∩ Ri at Ri's last visit in this test.
  std::optional<MaskSets> masks_;
  std::optional<MaskRules> rules_;
  std::vector<Mask> component_masks_;
  std::vector<std::uint32_t> sizes_;
  std::vector<Mask> seen_;
  Mask z_ = 0;
  // What closure(m) ∩ Ri adds to m, for components of up to 12 tokens, by
  // m's bits at Ri's positions; emptied when Ri shrinks.
  std::vector<std::vector<Mask>> tables_;
  // For each token, the components that held it when added.
  std::vector<std::vector<std::uint32_t>> holders_;

  StampSet in_z_;
  StampSet in_y_;
  std::size_t y_missing_ = 0;
  StampSet queued_;
  std::vector<std::uint32_t> queue_;
  std::vector<Token> inside_;
  std::vector<Token> added_;

  struct MemoKey {
    std::uint64_t inside = 0;
    std::uint32_t component = 0;
    std::uint32_t version = 0;
    bool operator==(const MemoKey&) const = default;
  };
  struct MemoHash {
    std::size_t operator()(const MemoKey& key) const {
      return std::hash<std::uint64_t>{}(key.inside * 0x9e3779b97f4a7c15ULL ^
                                        (std::uint64_t{key.component} << 32 | key.version));
    }
  };
  std::unordered_map<MemoKey, std::uint64_t, MemoHash> memo_;
};

}  // namespace fdp
