#pragma once

// The syntax of one input line: names split at commas, a dependence split at
// its first "->". Nothing is trimmed, folded or validated.

#include <string_view>

#include "core/store/attribute_list.h"

namespace fdp {

// The two texts of a dependence line. A line without "->" reads as if "->"
// stood at its end: the whole line is the left text, the right text is empty.
struct DependenceTexts {
  std::string_view left;
  std::string_view right;
  // Whether the line holds "->".
  bool arrow = false;
};

DependenceTexts split_dependence_texts(std::string_view line);

// Calls `on_name(std::string_view)` for each name of `text`, in order. A text
// with n commas yields n + 1 names; the empty text yields one empty name.
template <typename OnName>
void for_each_name(std::string_view text, OnName&& on_name) {
  for (;;) {
    const auto comma = text.find(',');
    if (comma == std::string_view::npos) {
      on_name(text);
      return;
    }
    on_name(text.substr(0, comma));
    text.remove_prefix(comma + 1);
  }
}

// The names of `text` as a list (never empty).
AttributeList split_names(std::string_view text);

}  // namespace fdp
