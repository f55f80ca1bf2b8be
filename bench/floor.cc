/*
 * Reads an input file the way the tools do, but decides nothing. Every non-blank line is echoed to
 * out. Lines up to the first blank after the components become component name lists. Later lines
 * are split into left and right texts, each becoming a list. All names are interned in one
 * NameTable, and the returned counts come straight from those stores.
 */
#include "bench/floor.h"

#include <string_view>

#include "core/input/line_reader.h"
#include "core/store/line_syntax.h"
#include "core/store/list_store.h"
#include "core/store/name_table.h"

namespace fdp::bench {
namespace {

// Each call closes exactly one list, so a ListStore's size counts the lines fed to it;
// left_sides.size() is therefore the dependence count.
void keep_names(std::string_view text, NameTable& names, ListStore& lists) {
  for_each_name(text, [&](std::string_view name) { lists.push(names.intern(name)); });
  lists.close_list();
}

}  // namespace

FloorCounts read_floor(std::istream& in, std::ostream& out) {
  LineReader lines(in);
  NameTable names;
  ListStore components;
  ListStore left_sides;
  ListStore right_sides;
  std::string_view line;
  bool in_components = true;
  while (lines.next(line)) {
    if (line.empty()) {
      // Blank lines before the components are skipped; the first one after
      // them ends the block.
      in_components = in_components && components.empty();
      continue;
    }
    out.write(line.data(), static_cast<std::streamsize>(line.size()));
    out.put('\n');
    if (in_components) {
      keep_names(line, names, components);
    } else {
      const DependenceTexts texts = split_dependence_texts(line);
      keep_names(texts.left, names, left_sides);
      keep_names(texts.right, names, right_sides);
    }
  }
  return {names.size(), components.size(), left_sides.size(),
          components.total_names() + left_sides.total_names() + right_sides.total_names()};
}

}  // namespace fdp::bench
