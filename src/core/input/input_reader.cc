#include "core/input/input_reader.h"

#include <string_view>

#include "core/input/line_reader.h"

namespace fdp {
namespace {

void read_blocks(LineReader& lines, Dependence& store) {
  std::string_view line;
  // Leading blank lines.
  do {
    if (!lines.next(line)) {
      return;
    }
  } while (line.empty());
  // Components, up to the first blank line.
  while (!line.empty()) {
    store.set_decomposition(line);
    if (!lines.next(line)) {
      return;
    }
  }
  // Separator: every blank line after the components.
  while (line.empty()) {
    if (!lines.next(line)) {
      return;
    }
  }
  // Dependences, to the end; blank lines among them are skipped.
  do {
    if (!line.empty()) {
      store.set_dependence(line);
    }
  } while (lines.next(line));
}

}  // namespace

bool read_input(std::istream& in, Dependence& store) {
  LineReader lines(in);
  read_blocks(lines, store);
  return !in.bad();
}

}  // namespace fdp
