/*
 * Writes the tableau as a header, a numbered line per row and, for a lossy join, the joined line.
 * Rows come one at a time from the compact form when there is one, else as slices of the full
 * symbol array.
 */
#include "core/report/tableau_text.h"

#include <cstdint>
#include <span>

namespace fdp {
namespace {

void write_symbol(TextSink& out, std::uint64_t symbol) {
  out << '\t';
  // kDistinguished prints as "a"; any other symbol prints as "b" followed by its number, e.g. 3
  // gives "b3".
  if (symbol == kDistinguished) {
    out << 'a';
  } else {
    out << 'b' << static_cast<std::size_t>(symbol);
  }
}

template <typename Symbols>
void write_row(TextSink& out, std::size_t row, const Symbols& symbols) {
  out << '\t' << row + 1;
  for (const auto symbol : symbols) {
    write_symbol(out, symbol);
  }
  out << '\n';
}

}  // namespace

void write_tableau_text(TextSink& out, const Dependence& store, const JoinResult& join) {
  const Tableau& tableau = join.tableau;
  out << "\trow";
  for (const NameId id : tableau.columns) {
    out << '\t' << store.names().name(id);
  }
  out << '\n';
  if (join.compact) {
    TableauRows rows(*join.compact);
    for (std::size_t row = 0; row < join.compact->rows; ++row) {
      write_row(out, row, rows.next());
    }
  } else {
    const std::size_t width = tableau.columns.size();
    // Row r holds symbols [r*width, r*width+width); e.g. with width 3, row 1 takes symbols 3 to 5.
    for (std::size_t row = 0; row < tableau.rows; ++row) {
      write_row(out, row,
                std::span<const std::uint32_t>(tableau.symbols).subspan(row * width, width));
    }
  }
  if (!join.lossless) {
    out << "\tjoined";
    for (const std::uint32_t symbol : join.joined) {
      write_symbol(out, symbol);
    }
    out << '\n';
  }
}

void write_tableau_text(std::ostream& stream, const Dependence& store, const JoinResult& join) {
  TextSink out(stream);
  write_tableau_text(out, store, join);
}

}  // namespace fdp
