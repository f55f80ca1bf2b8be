#include "core/input/input_reader.h"

#include <string_view>

#include "core/input/line_reader.h"

namespace fdp {
namespace {

// Keeps no line facts: the reading of fdpreserve, at no extra cost.
struct NoLines {
  void line_read() {}
  void component() {}
  void dependence(bool /*arrow*/) {}
  void blank_after_components() {}
};

// Counts the lines and keeps where each list stood.
class LineRecorder {
 public:
  explicit LineRecorder(InputLines& lines) : lines_(lines) {}
  void line_read() { ++number_; }
  void component() { lines_.components.add(number_); }
  // `arrow`: whether the dependence's line holds "->".
  void dependence(bool arrow) {
    if (!arrow) {
      lines_.arrowless.push_back(lines_.dependences.size());
    }
    lines_.dependences.add(number_);
  }
  void blank_after_components() { lines_.blank_after_components = true; }

 private:
  InputLines& lines_;
  std::size_t number_ = 0;
};

template <typename Record>
bool next_line(LineReader& lines, std::string_view& line, Record& record) {
  if (!lines.next(line)) {
    return false;
  }
  record.line_read();
  return true;
}

template <typename Record>
void read_blocks(LineReader& lines, Dependence& store, Record& record) {
  std::string_view line;
  // Leading blank lines.
  do {
    if (!next_line(lines, line, record)) {
      return;
    }
  } while (line.empty());
  // Components, up to the first blank line.
  while (!line.empty()) {
    record.component();
    store.set_decomposition(line);
    if (!next_line(lines, line, record)) {
      return;
    }
  }
  record.blank_after_components();
  // Separator: every blank line after the components.
  while (line.empty()) {
    if (!next_line(lines, line, record)) {
      return;
    }
  }
  // Dependences, to the end; blank lines among them are skipped.
  do {
    if (!line.empty()) {
      record.dependence(store.set_dependence(line));
    }
  } while (next_line(lines, line, record));
}

}  // namespace

bool read_input(std::istream& in, Dependence& store, InputLines* lines) {
  LineReader reader(in);
  if (lines == nullptr) {
    NoLines record;
    read_blocks(reader, store, record);
  } else {
    LineRecorder record(*lines);
    read_blocks(reader, store, record);
  }
  return !in.bad();
}

}  // namespace fdp
