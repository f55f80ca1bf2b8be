// The checks for notation copied from textbooks and other editors: a
// relation's name and parentheses, set braces and "=", arrows other than
// "->", a byte-order mark.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/lint/checks.h"

namespace fdp {
namespace {

using Ids = std::span<const NameId>;

constexpr std::string_view kByteOrderMark = "\xef\xbb\xbf";

// Whether `list` is written as R(A,B,C) or R = (A,B): its first name holds
// "(" with something before it and no ")" after it, its last ends in ")"
// with no "(" in it; a single name needs the "=" of R = (A). So a list of
// names with parentheses of their own, f(x),g(x), is none.
bool relation_shaped(const NameTable& names, Ids list) {
  const std::string_view first = names.name(list.front());
  const std::string_view last = names.name(list.back());
  const auto open = first.find('(');
  if (open == std::string_view::npos || open == 0) {
    return false;
  }
  const auto close = first.find(')', open);
  if (list.size() == 1) {
    return close == first.size() - 1 && first.substr(0, open).find('=') != std::string_view::npos;
  }
  return close == std::string_view::npos && !last.empty() && last.back() == ')' &&
         last.find('(') == std::string_view::npos;
}

// Whether `list` has a brace before its first name and after its last:
// {A,B}, R = {A,B}.
bool braced(const NameTable& names, Ids list) {
  const std::string_view first = names.name(list.front());
  const std::string_view last = names.name(list.back());
  return first.find('{') != std::string_view::npos && !last.empty() && last.back() == '}';
}

// "'X' and 'Y' are names here" for the first and last name of `list`.
std::string ends_are_names(const NameTable& names, Ids list) {
  if (list.size() == 1) {
    return quoted(names.name(list.front())) + " is a name here";
  }
  return quoted(names.name(list.front())) + " and " + quoted(names.name(list.back())) +
         " are names here";
}

std::optional<std::string> other_arrow_message(const LintInput& input, Ids side) {
  for (const NameId id : side) {
    if (input.has_other_arrow(id)) {
      const std::string_view name = input.store().names().name(id);
      return "dependency line writes the arrow " + quoted(other_arrow_of(name)) +
             ", which divides nothing here: only '->' does, so " + quoted(name) + " is one name";
    }
  }
  return std::nullopt;
}

}  // namespace

void check_byte_order_mark(const LintInput& input, std::vector<Warning>& warnings) {
  const Dependence& store = input.store();
  if (store.components().empty() || input.lines().components.line_of(0) != 1) {
    return;
  }
  const std::string_view first = store.names().name(store.components()[0].front());
  if (first.substr(0, kByteOrderMark.size()) != kByteOrderMark) {
    return;
  }
  const std::string_view plain = first.substr(kByteOrderMark.size());
  add_warning(warnings, WarningKind::kByteOrderMark, 1,
              "the file begins with a byte-order mark (the bytes EF BB BF some editors write "
              "first), which is part of the first name here: it is not the name " +
                  quoted(plain) + (store.names().find(plain) ? " of the other lines" : ""));
}

void check_relation_notation(const LintInput& input, std::vector<Warning>& warnings) {
  if (!input.any_notation()) {
    return;
  }
  const NameTable& names = input.store().names();
  const ListStore& components = input.store().components();
  for (std::size_t c = 0; c < components.size(); ++c) {
    const Ids list = components[c];
    if (input.has_parenthesis(list.front()) && relation_shaped(names, list)) {
      add_warning(warnings, WarningKind::kRelationNotation, input.lines().components.line_of(c),
                  "component line looks like a relation written with its name and "
                  "parentheses: " +
                      ends_are_names(names, list) + "; only the names belong on the line");
    }
  }
}

void check_set_notation(const LintInput& input, std::vector<Warning>& warnings) {
  if (!input.any_notation()) {
    return;
  }
  const NameTable& names = input.store().names();
  const ListStore& components = input.store().components();
  for (std::size_t c = 0; c < components.size(); ++c) {
    const Ids list = components[c];
    const NameId first = list.front();
    // R = (A,B) is told of as a relation.
    if (input.has_parenthesis(first) && relation_shaped(names, list)) {
      continue;
    }
    const bool braces = input.has_brace(first) && braced(names, list);
    if (braces || input.has_equals(first)) {
      add_warning(warnings, WarningKind::kSetNotation, input.lines().components.line_of(c),
                  std::string("component line holds ") +
                      (braces ? "braces around its names" : "'='") + ": " +
                      ends_are_names(names, list) + "; only the names belong on the line");
    }
  }
}

void check_dependency_notation(const LintInput& input, std::vector<Warning>& warnings) {
  if (!input.any_notation()) {
    return;
  }
  const Dependence& store = input.store();
  for (std::size_t i = 0; i < store.dependence_count(); ++i) {
    const Ids left = store.left_sides()[i];
    const Ids right = store.right_sides()[i];
    std::optional<std::string> message = other_arrow_message(input, left);
    if (!message && !input.arrowless(i)) {
      message = other_arrow_message(input, right);
    }
    if (!message) {
      const bool left_braced = input.has_brace(left.front()) && braced(store.names(), left);
      const bool right_braced =
          !input.arrowless(i) && input.has_brace(right.front()) && braced(store.names(), right);
      if (left_braced || right_braced) {
        message = "braces around a side of '->': " +
                  ends_are_names(store.names(), left_braced ? left : right) +
                  "; write the names alone, as A,B->C";
      }
    }
    if (message) {
      add_warning(warnings, WarningKind::kDependencyNotation, input.lines().dependences.line_of(i),
                  std::move(*message));
    }
  }
}

}  // namespace fdp
