/*
 * Turns the token lists of a TokenSets into bit sets of one width: mask_sets_of builds one Set per
 * component, left side and right side, in input order, and returns nothing when the store has more
 * tokens than the Set has bits. wide_sets_fit weighs the memory such sets would take against the
 * lists' names. The explicit instantiations are the widths available: one word and 2, 3, 4, 5, 6,
 * 8 and 16 words.
 */
#include "core/sets/mask_sets.h"

namespace fdp {
namespace {

template <typename Set>
Set set_of(std::span<const Token> list) {
  // Each token ORs in its own bit; an empty list yields the empty set.
  Set set{};
  for (const Token t : list) {
    set |= set_of_token<Set>(t);
  }
  return set;
}

}  // namespace

template <typename Set>
std::optional<MaskSetsOf<Set>> mask_sets_of(const TokenSets& tokens) {
  // A Set has 64 bits per word, so with a one-word Set a store of 65 tokens returns nothing.
  if (tokens.token_count() > 64 * kWordsOf<Set>) {
    return std::nullopt;
  }
  MaskSetsOf<Set> masks;
  masks.tokens = tokens.token_count();
  masks.components.reserve(tokens.component_count());
  for (std::size_t c = 0; c < tokens.component_count(); ++c) {
    masks.components.push_back(set_of<Set>(tokens.component(c)));
    // A component holds no token twice, so this length is also the number of bits set.
    masks.component_sizes.push_back(static_cast<std::uint32_t>(tokens.component(c).size()));
  }
  masks.left.reserve(tokens.dependence_count());
  masks.right.reserve(tokens.dependence_count());
  for (std::size_t i = 0; i < tokens.dependence_count(); ++i) {
    masks.left.push_back(set_of<Set>(tokens.left(i)));
    masks.right.push_back(set_of<Set>(tokens.right(i)));
  }
  return masks;
}

bool wide_sets_fit(const TokenSets& tokens, std::size_t words) {
  std::size_t names = 0;
  for (std::size_t c = 0; c < tokens.component_count(); ++c) {
    names += tokens.component(c).size();
  }
  for (std::size_t i = 0; i < tokens.dependence_count(); ++i) {
    names += tokens.left(i).size() + tokens.right(i).size();
  }
  const std::size_t lists = tokens.component_count() + 2 * tokens.dependence_count();
  // A Set costs 8 bytes a word per list; the budget is 32 bytes a name plus 16 a list. With 20
  // lists holding 40 names, 4 words need 640 bytes, within 1600; 16 words need 2560, which is
  // over.
  return 8 * words * lists <= 32 * names + 16 * lists;
}

template std::optional<MaskSetsOf<Mask>> mask_sets_of(const TokenSets&);
template std::optional<MaskSetsOf<Bits<2>>> mask_sets_of(const TokenSets&);
template std::optional<MaskSetsOf<Bits<3>>> mask_sets_of(const TokenSets&);
template std::optional<MaskSetsOf<Bits<4>>> mask_sets_of(const TokenSets&);
template std::optional<MaskSetsOf<Bits<5>>> mask_sets_of(const TokenSets&);
template std::optional<MaskSetsOf<Bits<6>>> mask_sets_of(const TokenSets&);
template std::optional<MaskSetsOf<Bits<8>>> mask_sets_of(const TokenSets&);
template std::optional<MaskSetsOf<Bits<16>>> mask_sets_of(const TokenSets&);

}  // namespace fdp
