/*
 * Writes one note line per component the repair adds, numbering the added components after the
 * store's own and naming either the lost dependences each restores or that it holds a key of R.
 */
#include "core/report/repair_notes.h"

#include "core/report/echo.h"
#include "core/report/text_sink.h"

namespace fdp {

void write_repair_notes(std::ostream& stream, std::string_view input, const Dependence& store,
                        const Repair& repair) {
  TextSink out(stream);
  for (std::size_t k = 0; k < repair.added.size(); ++k) {
    out << input << ": note: added component " << store.components().size() + k + 1 << " (";
    write_ids(out, store.names(), repair.added[k]);
    out << ") ";
    // Only the last added component is treated as the join's when the repair was for the join; it
    // gets no restores list.
    if (repair.for_join && k + 1 == repair.added.size()) {
      out << "holds a key of R, so the join is lossless\n";
      continue;
    }
    const auto& restored = repair.restores[k];
    out << "restores " << (restored.size() == 1 ? "dependency " : "dependencies ");
    for (std::size_t r = 0; r < restored.size(); ++r) {
      out << (r == 0 ? "" : ", ") << std::size_t{restored[r]} + 1 << " (";
      write_dependence(out, store, restored[r]);
      out << ')';
    }
    out << '\n';
  }
}

}  // namespace fdp
