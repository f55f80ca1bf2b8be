#include "core/report/repaired_input.h"

#include "core/report/echo.h"
#include "core/report/text_sink.h"

namespace fdp {

void write_repaired_input(std::ostream& stream, const Dependence& store, const Repair& repair) {
  TextSink out(stream);
  const ListStore& components = store.components();
  for (std::size_t c = 0; c < components.size(); ++c) {
    write_ids(out, store.names(), components[c]);
    out << '\n';
  }
  for (const std::vector<NameId>& added : repair.added) {
    write_ids(out, store.names(), added);
    out << '\n';
  }
  out << '\n';
  for (std::size_t i = 0; i < store.dependence_count(); ++i) {
    write_dependence(out, store, i);
    out << '\n';
  }
}

}  // namespace fdp
