/*
 * Reads input lines into Dependence's id lists and copies them back out as name lists. Each line's
 * names are interned into the one NameTable and pushed as a closed list, so a name repeated across
 * lines gets one id, and to_list turns ids back into name copies.
 */
#include "core/store/dependence.h"

#include "core/store/line_syntax.h"

namespace fdp {

void Dependence::append_names(std::string_view text, ListStore& lists) {
  // for_each_name yields at least one name, so every closed list holds one id or more; an empty
  // text stores one empty name.
  for_each_name(text, [&](std::string_view name) { lists.push(names_.intern(name)); });
  lists.close_list();
}

void Dependence::set_decomposition(std::string_view line) { append_names(line, decomposition_); }

bool Dependence::set_dependence(std::string_view line) {
  const DependenceTexts texts = split_dependence_texts(line);
  // Both sides are appended even without an arrow (the empty right text gives one empty name), so
  // left_sides_ and right_sides_ keep equal counts and dependences() can index both by i.
  append_names(texts.left, left_sides_);
  append_names(texts.right, right_sides_);
  return texts.arrow;
}

AttributeList Dependence::to_list(std::span<const NameId> ids) const {
  AttributeList list;
  list.reserve(ids.size());
  for (const NameId id : ids) {
    list.emplace_back(names_.name(id));
  }
  return list;
}

std::vector<AttributeList> Dependence::decomposition() const {
  std::vector<AttributeList> lists;
  lists.reserve(decomposition_.size());
  for (std::size_t i = 0; i < decomposition_.size(); ++i) {
    lists.push_back(to_list(decomposition_[i]));
  }
  return lists;
}

std::vector<DependencePair> Dependence::dependences() const {
  std::vector<DependencePair> pairs;
  pairs.reserve(dependence_count());
  for (std::size_t i = 0; i < dependence_count(); ++i) {
    pairs.emplace_back(to_list(left_sides_[i]), to_list(right_sides_[i]));
  }
  return pairs;
}

}  // namespace fdp
