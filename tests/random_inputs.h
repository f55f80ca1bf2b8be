#pragma once

// Seeded random small inputs for the differential tests: a few names that
// collide on purpose, components drawn from them and dependences that mostly
// stay within one component, so that both verdicts are common.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/store/dependence.h"
#include "verdict_cases.h"

namespace fdp::testing {

// Names that collide on purpose: the empty name, a space, a name with a
// space, case, and a prefix of another name.
constexpr std::array<std::string_view, 8> kNames = {"A", "B", "C", "", " ", "A B", "a", "AB"};

struct Input {
  std::vector<std::string> components;
  std::vector<std::string> dependences;
};

// The ranges the sizes of an input are drawn from.
struct Shape {
  std::size_t fewest_names;
  std::size_t most_names;
  std::size_t most_components;
  std::size_t most_component_names;
  std::size_t fewest_dependences;
  std::size_t most_dependences;
  std::size_t fewest_components = 0;
  std::size_t fewest_component_names = 1;
  // Every dependence drawn from the names alone, a left side of 1 to 3 and a
  // right side of 1 to 2 names, none from the components: verdicts then
  // lean to lost, and z crosses components more often.
  bool free_dependences = false;
};

class RandomInputs {
 public:
  RandomInputs(std::uint64_t seed, const Shape& shape) : rng_(seed), shape_(shape) {}

  Input next() {
    Input input;
    // Some of the names, drawn afresh for each input.
    std::shuffle(names_.begin(), names_.end(), rng_);
    pool_ = pick(shape_.fewest_names, shape_.most_names);
    const std::size_t components = pick(shape_.fewest_components, shape_.most_components);
    for (std::size_t c = 0; c < components; ++c) {
      input.components.push_back(
          list(pick(shape_.fewest_component_names, shape_.most_component_names)));
    }
    const std::size_t dependences = pick(shape_.fewest_dependences, shape_.most_dependences);
    for (std::size_t i = 0; i < dependences; ++i) {
      input.dependences.push_back(dependence(input.components));
    }
    return input;
  }

 private:
  std::size_t pick(std::size_t low, std::size_t high) {
    return std::uniform_int_distribution<std::size_t>(low, high)(rng_);
  }
  std::string name() { return std::string(names_[pick(0, pool_ - 1)]); }
  std::string list(std::size_t size) {
    std::string text = name();
    for (std::size_t k = 1; k < size; ++k) {
      text += ',' + name();
    }
    return text;
  }
  // Most take both sides from one component, so that preserved inputs are
  // common (repeats may still ask for more than it holds), or the right side
  // from another one, so that z must cross components.
  std::string dependence(const std::vector<std::string>& components) {
    if (shape_.free_dependences) {
      return list(pick(1, 3)) + "->" + list(pick(1, 2));
    }
    const std::size_t kind = pick(0, 4);
    if (components.empty() || kind == 0) {
      return list(pick(1, 3)) + "->" + list(pick(1, 3));
    }
    const std::string& from = components[pick(0, components.size() - 1)];
    const std::string& to = kind <= 2 ? from : components[pick(0, components.size() - 1)];
    return some_of(from, pick(1, 2)) + "->" + some_of(to, pick(1, 2));
  }
  // `size` names drawn from the list `text`.
  std::string some_of(const std::string& text, std::size_t size) {
    std::vector<std::string> names;
    for (std::size_t begin = 0;;) {
      const std::size_t comma = text.find(',', begin);
      names.push_back(text.substr(begin, comma - begin));
      if (comma == std::string::npos) {
        break;
      }
      begin = comma + 1;
    }
    std::string out = names[pick(0, names.size() - 1)];
    for (std::size_t k = 1; k < size; ++k) {
      out += ',' + names[pick(0, names.size() - 1)];
    }
    return out;
  }

  std::mt19937_64 rng_;
  Shape shape_;
  std::array<std::string_view, kNames.size()> names_ = kNames;
  std::size_t pool_ = 1;
};

inline Dependence store_of(const Input& input) {
  return store_of(input.components, input.dependences);
}

inline std::string text_of(const Input& input) {
  std::string text;
  for (const auto& line : input.components) {
    text += line + '\n';
  }
  text += '\n';
  for (const auto& line : input.dependences) {
    text += line + '\n';
  }
  return text;
}

}  // namespace fdp::testing
