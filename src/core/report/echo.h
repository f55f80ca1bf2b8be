#pragma once

// The echo: the parsed input written back in its own line syntax, names
// joined by ",", a dependence as left side, "->", right side. Since lines are
// split at every "," and joined by ",", each echoed line equals the input line
// it came from (a dependence line without "->" comes back with "->" at its end).

#include <ostream>
#include <span>
#include <vector>

#include "core/report/text_sink.h"
#include "core/store/attribute_list.h"
#include "core/store/dependence.h"

namespace fdp {

// The names joined by ","; no line end. One empty name writes nothing.
std::ostream& operator<<(std::ostream& out, const AttributeList& list);
// Each list on a line of its own.
std::ostream& operator<<(std::ostream& out, const std::vector<AttributeList>& lists);
// Each pair as "left->right" on a line of its own.
std::ostream& operator<<(std::ostream& out, const std::vector<DependencePair>& pairs);

// Writes the names of `ids` joined by ","; no line end.
void write_ids(TextSink& out, const NameTable& names, std::span<const NameId> ids);
// Writes dependence `i` of `store` as "left->right"; no line end.
void write_dependence(TextSink& out, const Dependence& store, std::size_t i);

// The echo of the whole store: the components one per line, an empty line,
// the dependences one per line, an empty line. Streams from the store without
// copying its lists.
void write_echo(std::ostream& stream, const Dependence& store);

// The whole output file: the echo, then the verdict line of `check`. `check`
// runs first, so when it throws (std::bad_alloc) nothing has been written.
void write_report(std::ostream& out, const Dependence& store);

}  // namespace fdp
