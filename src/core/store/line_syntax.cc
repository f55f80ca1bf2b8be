/*
 * Splits a dependence line at its first arrow and a text at its commas, with no trimming.
 */
#include "core/store/line_syntax.h"

namespace fdp {

DependenceTexts split_dependence_texts(std::string_view line) {
  constexpr std::string_view kArrow = "->";
  const auto arrow = line.find(kArrow);
  // Without an arrow: "A,B" gives left "A,B", right empty, arrow false.
  if (arrow == std::string_view::npos) {
    return {line, std::string_view{}};
  }
  return {line.substr(0, arrow), line.substr(arrow + kArrow.size()), true};
}

AttributeList split_names(std::string_view text) {
  AttributeList names;
  for_each_name(text, [&names](std::string_view name) { names.emplace_back(name); });
  return names;
}

}  // namespace fdp
