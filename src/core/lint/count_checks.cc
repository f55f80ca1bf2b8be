#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/lint/checks.h"
#include "core/sets/stamp_set.h"

namespace fdp {
namespace {

using Ids = std::span<const NameId>;

const char* place_of(Part part) {
  switch (part) {
    case Part::kComponent:
      return "in this component";
    case Part::kLeft:
    case Part::kWholeLeft:
      return "on the left side";
    case Part::kRight:
      break;
  }
  return "on the right side";
}

// Finds the first name a list holds twice. A short list compares its names
// pairwise; a longer one gives each name the list's stamp, and a name met
// with the current stamp is a repeat.
class RepeatFinder {
 public:
  explicit RepeatFinder(const NameTable& names) : names_(names) {}

  std::optional<std::string> operator()(Ids ids, Part part) {
    const std::optional<NameId> repeat = repeat_of(ids);
    if (!repeat) {
      return std::nullopt;
    }
    return message(ids, *repeat, part);
  }

  // Whether some list of `lists` holds a name twice.
  bool any_in(const ListStore& lists) {
    bool any = false;
    lists.for_each_list([&](std::size_t /*i*/, Ids ids) {
      any = any || (ids.size() > 1 && repeat_of(ids).has_value());
    });
    return any;
  }

 private:
  std::string message(Ids ids, NameId repeat, Part part) const {
    const auto count = static_cast<std::size_t>(std::count(ids.begin(), ids.end(), repeat));
    return quoted(names_.name(repeat)) + " stands " + times(count) + " " + place_of(part) +
           ", and counts " + times(count) + " here";
  }

  static constexpr std::size_t kPairwise = 8;

  std::optional<NameId> repeat_of(Ids ids) {
    return ids.size() <= kPairwise ? pairwise_repeat(ids) : stamped_repeat(ids);
  }

  static std::optional<NameId> pairwise_repeat(Ids ids) {
    for (std::size_t k = 1; k < ids.size(); ++k) {
      for (std::size_t j = 0; j < k; ++j) {
        if (ids[j] == ids[k]) {
          return ids[k];
        }
      }
    }
    return std::nullopt;
  }

  std::optional<NameId> stamped_repeat(Ids ids) {
    seen_.resize(names_.size());
    seen_.clear();
    for (const NameId id : ids) {
      if (!seen_.insert(id)) {
        return id;
      }
    }
    return std::nullopt;
  }

  const NameTable& names_;
  // The names of the list being looked at; sized on first use.
  StampSet seen_;
};

// "'X'", "'X' and 'Y'", "'X', 'Y' and 'Z'", "'X', 'Y', 'Z' and 2 more".
std::string name_list(const NameTable& names, const std::vector<NameId>& ids) {
  constexpr std::size_t kShown = 3;
  const std::size_t shown = ids.size() > kShown ? kShown : ids.size();
  std::string text;
  for (std::size_t k = 0; k < shown; ++k) {
    const bool last = k + 1 == shown && shown == ids.size();
    text += k == 0 ? "" : (last ? " and " : ", ");
    text += quoted(names.name(ids[k]));
  }
  if (shown < ids.size()) {
    text += " and " + std::to_string(ids.size() - shown) + " more";
  }
  return text;
}

// The right-side names that no component holds, each told of once: at the
// first dependence whose left side lacks it.
class UnheldNames {
 public:
  explicit UnheldNames(const LintInput& input)
      : store_(input.store()), quiet_(store_.names().size(), 0) {
    for (std::size_t c = 0; c < store_.components().size(); ++c) {
      for (const NameId id : store_.components()[c]) {
        quiet_[id] = 1;
      }
    }
    // An empty name is told of as such.
    if (const auto empty = input.empty_name()) {
      quiet_[*empty] = 1;
    }
  }

  // Whether some right side holds a name no component holds (the empty one
  // aside): most inputs have none, and then no dependence is looked at.
  [[nodiscard]] bool any() const {
    const auto ids = store_.right_sides().all_ids();
    return std::any_of(ids.begin(), ids.end(), [&](NameId id) { return quiet_[id] == 0; });
  }

  // The names of dependence i's right side to tell of now.
  std::vector<NameId> take(std::size_t i) {
    std::vector<NameId> found;
    bool left_marked = false;
    for (const NameId id : store_.right_sides()[i]) {
      if (quiet_[id] != 0) {
        continue;
      }
      if (!left_marked) {
        mark_left(i);
        left_marked = true;
      }
      if (on_left_[id] != i + 1) {
        found.push_back(id);
        quiet_[id] = 1;
      }
    }
    return found;
  }

 private:
  void mark_left(std::size_t i) {
    on_left_.resize(store_.names().size(), 0);
    for (const NameId id : store_.left_sides()[i]) {
      on_left_[id] = i + 1;
    }
  }

  const Dependence& store_;
  // Names held by a component or told of already: 1, else 0.
  std::vector<std::uint8_t> quiet_;
  // Names of the left side of dependence i carry i + 1; filled on first use.
  std::vector<std::size_t> on_left_;
};

}  // namespace

void check_repeated_names(const LintInput& input, std::vector<Warning>& warnings) {
  const Dependence& store = input.store();
  RepeatFinder find_repeat(store.names());
  // Most inputs repeat no name in a list: a walk over the lists, with no
  // line to find and no message to make, tells.
  if (!find_repeat.any_in(store.components()) && !find_repeat.any_in(store.left_sides()) &&
      !find_repeat.any_in(store.right_sides())) {
    return;
  }
  for_each_line(input, WarningKind::kRepeatedName, warnings, find_repeat);
}

void check_right_names_in_no_component(const LintInput& input, std::vector<Warning>& warnings) {
  UnheldNames unheld(input);
  if (!unheld.any()) {
    return;
  }
  for (std::size_t i = 0; i < input.store().dependence_count(); ++i) {
    if (input.arrowless(i)) {
      continue;  // the right side was not written
    }
    const std::vector<NameId> names = unheld.take(i);
    if (names.empty()) {
      continue;
    }
    const bool one = names.size() == 1;
    add_warning(
        warnings, WarningKind::kRightNameInNoComponent, input.lines().dependences.line_of(i),
        name_list(input.store().names(), names) + " on the right side " + (one ? "is" : "are") +
            " in no component and not on the left side, so this dependency can only "
            "be lost");
  }
}

}  // namespace fdp
