/*
 * Writes fdexplain's JSON output as text, field by field, onto a TextSink; nlohmann::json is used
 * only to encode single strings. There are four entry points, each making a fresh JsonWriter over
 * a store: the full document, an error document, a digest for a page's drawing, and one dependence
 * with its steps. Each name is encoded once per id and kept in names_; names that are not valid
 * UTF-8 are written as hex objects. Each array element is preceded by comma(k). Some objects are
 * left open by one method and closed by its caller, so the order of calls matters.
 */
#include "core/report/json_report.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "core/report/echo.h"
#include "core/report/text_normal_forms.h"
#include "core/report/text_report.h"
#include "core/report/text_sink.h"
#include "core/report/utf8.h"
#include "core/store/verdict.h"

namespace fdp {
namespace {

// Each byte becomes two lowercase digits, high half first, so the result is twice the input's
// length and empty input gives "". For example, the byte 0xC3 gives "c3".
std::string hex_of(std::string_view bytes) {
  constexpr std::string_view kDigits = "0123456789abcdef";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (const char byte : bytes) {
    const auto value = static_cast<unsigned char>(byte);
    hex += kDigits[value >> 4];
    hex += kDigits[value & 0x0F];
  }
  return hex;
}

// What `write` puts on a TextSink, without its last line end.
template <typename Write>
std::string line_of(const Write& write) {
  // The sink lives in an inner scope so it is gone before the text is taken. Only one trailing
  // '\n' is dropped.
  std::ostringstream text;
  {
    TextSink sink(text);
    write(sink);
  }
  std::string line = std::move(text).str();
  if (!line.empty() && line.back() == '\n') {
    line.pop_back();
  }
  return line;
}

// A text as a JSON string. Names reach here only when valid UTF-8; any
// other text (a message) would have a stray byte replaced, never rejected.
std::string encoded(std::string_view text) {
  // dump(-1) gives no indentation, and ensure_ascii false keeps UTF-8 bytes as they are. The
  // replace handler substitutes invalid bytes instead of throwing. The result includes the
  // surrounding quotes.
  return nlohmann::json(std::string(text))
      .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

class JsonWriter {
 public:
  // One empty slot per name id, filled on first use by name().
  JsonWriter(std::ostream& out, const Dependence& store)
      : out_(out), store_(store), names_(store.names().size()) {}

  void document(const Explanation& result, const JsonSource* source) {
    // input() ends with its own comma, which is why "components" needs no leading one; every field
    // after it writes its own leading comma.
    out_ << R"({"format":"fdexplain","version":1,)";
    if (source != nullptr && source->input) {
      input(*source->input);
    }
    out_ << R"("components":[)";
    for (std::size_t c = 0; c < store_.components().size(); ++c) {
      comma(c);
      names(store_.components()[c]);
    }
    out_ << ']';
    const InputLines* lines = source != nullptr ? source->lines : nullptr;
    if (lines != nullptr) {
      out_ << R"(,"component_lines":[)";
      for (std::size_t c = 0; c < lines->components.size(); ++c) {
        comma(c);
        out_ << lines->components.line_of(c);
      }
      out_ << ']';
    }
    out_ << R"(,"dependencies":[)";
    for (std::size_t i = 0; i < result.outcomes.size(); ++i) {
      comma(i);
      dependence_fields(i, result.outcomes[i],
                        lines != nullptr ? lines->dependences.line_of(i) : 0);
      if (result.traced) {
        booked_steps(result.traces, i);
      }
      // Closes the object that dependence_fields left open, so that "steps" could go inside it.
      out_ << '}';
    }
    out_ << R"(],"counts":{"preserved":)" << result.counts.preserved << R"(,"lost":)"
         << result.counts.lost << R"(},"join":)";
    // The chase steps of the join appear only in a traced result.
    join(result.join, result.traced);
    if (result.normal_forms) {
      normal_forms(*result.normal_forms);
    }
    warnings(result.warnings);
    if (result.repair) {
      out_ << R"(,"repair":{"added":[)";
      for (std::size_t c = 0; c < result.repair->added.size(); ++c) {
        comma(c);
        names(result.repair->added[c]);
      }
      out_ << ']';
      if (result.normal_forms) {
        repair_components(*result.repair);
      }
      out_ << '}';
    }
    if (source != nullptr && source->reference != nullptr) {
      reference(*source->reference);
    }
    out_ << R"(,"verdict":)" << std::string_view(encoded(verdict_text(result.preserved())))
         << "}\n";
  }

  // An error document holds only format, version, input and error; the comma that input() writes
  // comes before "error".
  void trouble(std::string_view path, std::string_view why) {
    out_ << R"({"format":"fdexplain","version":1,)";
    input(path);
    out_ << R"("error":)" << std::string_view(encoded(why)) << "}\n";
  }

  void digest(const Explanation& result, std::size_t listed, std::size_t shown_cells,
              DigestBounds drawn) {
    // Set before join() runs, so that tableau() lists rows up to this bound instead of following
    // the document's rule.
    digest_cells_ = shown_cells;
    out_ << R"({"format":"fdexplain-digest","version":1,"lost":[)";
    std::size_t count = 0;
    // Stops after `listed` lost dependences, while "counts" still covers all of them. Dependences
    // are numbered from 1.
    for (std::size_t i = 0; i < result.outcomes.size() && count < listed; ++i) {
      const Outcome& outcome = result.outcomes[i];
      if (outcome.preserved) {
        continue;
      }
      comma(count++);
      out_ << R"({"dependency":)" << i + 1 << R"(,"missing":)";
      names_in_input_order(outcome.missing);
      out_ << R"(,"reached":)";
      names_in_input_order(outcome.reached);
      out_ << '}';
    }
    out_ << R"(],"counts":{"preserved":)" << result.counts.preserved << R"(,"lost":)"
         << result.counts.lost << R"(},"join":)";
    // Passing false leaves the chase steps out of the digest.
    join(result.join, false);
    if (result.normal_forms) {
      normal_forms(*result.normal_forms);
    }
    warnings(result.warnings);
    drawing(result, drawn);
    out_ << R"(,"verdict":)" << std::string_view(encoded(verdict_text(result.preserved())))
         << "}\n";
  }

  // The dependence's entry of the document, with its steps.
  void lone_dependence(const Explanation& result, std::size_t i, const std::vector<Growth>& steps,
                       std::size_t line) {
    // Written as one object on its own line. The steps come from the caller rather than from a
    // TraceBook.
    dependence_fields(i, result.outcomes[i], line);
    out_ << R"(,"steps":[)";
    for (std::size_t s = 0; s < steps.size(); ++s) {
      step(s, steps[s].pass, steps[s].component, steps[s].added);
    }
    out_ << "]}\n";
  }

 private:
  void warnings(const std::vector<Warning>& list) {
    // Always written, as an empty array when there are no warnings.
    out_ << R"(,"warnings":[)";
    for (std::size_t w = 0; w < list.size(); ++w) {
      comma(w);
      warning(list[w]);
    }
    out_ << ']';
  }

  void normal_forms(const NormalForms& forms) {
    out_ << R"(,"normal_forms":{"components":[)";
    for (std::size_t c = 0; c < forms.components.size(); ++c) {
      const ComponentForm& form = forms.components[c];
      comma(c);
      out_ << R"({"form":)" << std::string_view(encoded(normal_form_name(form.form)));
      keys(form.keys);
      out_ << R"(,"violation":)";
      if (form.violation) {
        out_ << R"({"left":)";
        names(form.violation->left);
        // The violation's right side is a single name, wrapped in an array.
        out_ << R"(,"right":[)" << name(form.violation->right) << "]}";
      } else {
        out_ << "null";
      }
      out_ << '}';
    }
    out_ << R"(],"relation":{"names":)";
    names(forms.relation);
    keys(forms.relation_keys);
    out_ << "}}";
  }

  // What each added component is for: the lost dependences it restores,
  // numbered from 1, and whether it holds a key of R for the join.
  void repair_components(const Repair& repair) {
    out_ << R"(,"components":[)";
    for (std::size_t c = 0; c < repair.added.size(); ++c) {
      comma(c);
      out_ << R"({"names":)";
      names(repair.added[c]);
      out_ << R"(,"restores":[)";
      for (std::size_t r = 0; r < repair.restores[c].size(); ++r) {
        comma(r);
        // Restored dependences are stored from 0 and written from 1.
        out_ << std::size_t{repair.restores[c][r]} + 1;
      }
      // Only the last added component can carry for_join: c + 1 == size is true for that one only.
      const bool for_join = repair.for_join && c + 1 == repair.added.size();
      out_ << R"(],"for_join":)" << std::string_view(for_join ? "true" : "false") << '}';
    }
    out_ << ']';
  }

  // A name's bytes as a JSON value, as name() writes it.
  static std::string raw_name(std::string_view bytes) {
    // Valid UTF-8 becomes a JSON string; any other bytes become {"hex":…}, so every byte string
    // can be written. For example, the single byte 0xFF gives {"hex":"ff"}.
    return valid_utf8(bytes) ? encoded(bytes) : R"({"hex":)" + encoded(hex_of(bytes)) + "}";
  }

  void raw_names(const std::vector<std::string>& list) {
    out_ << '[';
    for (std::size_t k = 0; k < list.size(); ++k) {
      comma(k);
      out_ << std::string_view(raw_name(list[k]));
    }
    out_ << ']';
  }

  void keys(const KeyList& list) {
    out_ << R"(,"keys":[)";
    for (std::size_t k = 0; k < list.keys.size(); ++k) {
      comma(k);
      names(list.keys[k]);
    }
    out_ << R"(],"keys_complete":)" << std::string_view(list.complete ? "true" : "false");
  }

  void reference(const ReferenceFit& fit) {
    // A path may be arbitrary bytes, so it goes through raw_name like a name.
    out_ << R"(,"reference":{"path":)" << std::string_view(raw_name(fit.path))
         << R"(,"missing_names":)";
    raw_names(fit.missing_names);
    out_ << R"(,"extra_names":)";
    raw_names(fit.extra_names);
    out_ << '}';
  }

  // The digest's fields for the page's drawing (json_report.h).
  void drawing(const Explanation& result, DigestBounds drawn) {
    // One character per dependence in input order, '1' for preserved and '0' for lost. For
    // example, three dependences with the second lost give "101".
    out_ << R"(,"preserved":")";
    for (std::size_t i = 0; i < result.outcomes.size(); ++i) {
      out_ << (result.outcomes.preserved(i) ? '1' : '0');
    }
    // These are the text report's own count and join lines, taken through line_of without their
    // line end.
    const std::string counts =
        line_of([&](TextSink& out) { write_count_line(out, result.counts); });
    const std::string join_line =
        line_of([&](TextSink& out) { write_join_line(out, store_, result.join); });
    out_ << R"(","lines":{"counts":)" << std::string_view(encoded(counts)) << R"(,"join":)"
         << std::string_view(encoded(join_line)) << '}';
    const Tableau shape = tableau_shape(store_);
    // There are at most drawn.columns columns, and rows = cells / columns, at least 1 and at most
    // shape.rows. For example, 100 cells over 8 columns give 12 rows. max(columns, 1) keeps zero
    // columns from dividing by zero.
    const std::size_t columns = std::min(shape.columns.size(), drawn.columns);
    const std::size_t rows = std::min(
        shape.rows, std::max<std::size_t>(1, drawn.cells / std::max<std::size_t>(columns, 1)));
    grid(shape, columns, rows);
    if (result.normal_forms) {
      // Forms are listed for no more rows than the grid shows and no more than there are
      // components.
      forms(*result.normal_forms, std::min(rows, result.normal_forms->components.size()));
    }
    final_tableau(result.join, columns, rows);
  }

  // The normal forms of the grid's rows as the text report writes their
  // fields, and the keys of R.
  void forms(const NormalForms& forms, std::size_t rows) {
    out_ << R"(,"grid_forms":[)";
    for (std::size_t row = 0; row < rows; ++row) {
      const ComponentForm& form = forms.components[row];
      const std::string keys =
          line_of([&](TextSink& out) { write_keys(out, store_.names(), form.keys); });
      const std::string witness = line_of([&](TextSink& out) { write_witness(out, store_, form); });
      comma(row);
      out_ << R"({"form":)" << std::string_view(encoded(normal_form_name(form.form)))
           << R"(,"keys":)" << std::string_view(encoded(keys)) << R"(,"witness":)"
           << std::string_view(encoded(witness)) << '}';
    }
    const std::string keys =
        line_of([&](TextSink& out) { write_keys(out, store_.names(), forms.relation_keys); });
    out_ << R"(],"relation_keys":)" << std::string_view(encoded(keys));
  }

  void grid(const Tableau& shape, std::size_t columns, std::size_t rows) {
    out_ << R"(,"grid":{"columns":)";
    names(std::span<const NameId>(shape.columns).first(columns));
    out_ << R"(,"column_count":)" << shape.columns.size() << R"(,"r_columns":)" << shape.r_columns
         << R"(,"rows":[)";
    // place[id]: the column of name `id`, from 1; 0 when not listed.
    std::vector<std::uint32_t> place(store_.names().size(), 0);
    for (std::size_t k = 0; k < columns; ++k) {
      place[shape.columns[k]] = static_cast<std::uint32_t>(k + 1);
    }
    for (std::size_t row = 0; row < rows; ++row) {
      // The listed columns that the row's names fall in. Names beyond the column cap are skipped,
      // and repeats are removed. Columns are written from 1. For example, A,B,A with A in column 3
      // and B in column 1 gives [1,3].
      std::vector<std::uint32_t> held;
      for (const NameId id : store_.components()[row]) {
        if (place[id] != 0) {
          held.push_back(place[id] - 1);
        }
      }
      std::sort(held.begin(), held.end());
      held.erase(std::unique(held.begin(), held.end()), held.end());
      comma(row);
      numbers(held, 1);
    }
    out_ << R"(],"row_count":)" << shape.rows << '}';
  }

  // The first `rows` rows of the final tableau, their first `columns`
  // symbols each.
  void final_tableau(const JoinResult& join, std::size_t columns, std::size_t rows) {
    const Tableau& tableau = join.tableau;
    // Whole means the symbols hold every cell, except that a lossless join with zero rows does not
    // count. If the tableau is neither compact nor whole, no "final_tableau" field is written.
    const bool whole = tableau.symbols.size() == tableau.rows * tableau.columns.size() &&
                       (tableau.rows != 0 || !join.lossless);
    if (!join.compact && !whole) {
      return;
    }
    std::optional<TableauRows> expanded;
    if (join.compact) {
      // The compact form is expanded one row per next() call, so rows must be read in order from
      // the first.
      expanded.emplace(*join.compact);
    }
    out_ << R"(,"final_tableau":{"rows":[)";
    for (std::size_t row = 0; row < std::min(rows, tableau.rows); ++row) {
      comma(row);
      out_ << '[';
      const std::span<const std::uint64_t> symbols =
          expanded ? expanded->next() : std::span<const std::uint64_t>();
      for (std::size_t column = 0; column < columns; ++column) {
        comma(column);
        symbol(expanded ? symbols[column] : tableau.symbol(row, column));
      }
      out_ << ']';
    }
    out_ << R"(],"row_count":)" << tableau.rows << '}';
  }

  // "input": PATH, and a comma.
  void input(std::string_view path) {
    out_ << R"("input":)" << std::string_view(raw_name(path)) << ',';
  }

  // Writes the separator before every element except index 0, so each array loop passes its own
  // index.
  void comma(std::size_t k) {
    if (k != 0) {
      out_ << ',';
    }
  }

  // A name as a JSON value, encoded once.
  std::string_view name(NameId id) {
    // An empty slot means not yet encoded. A cached value is never empty, since raw_name always
    // yields quotes or braces.
    std::string& value = names_[id];
    if (value.empty()) {
      const std::string_view bytes = store_.names().name(id);
      value = raw_name(bytes);
    }
    return value;
  }

  void names(std::span<const NameId> ids) {
    out_ << '[';
    for (std::size_t k = 0; k < ids.size(); ++k) {
      comma(k);
      out_ << name(ids[k]);
    }
    out_ << ']';
  }

  // Ids number names in order of first appearance: ascending is input order.
  void names_in_input_order(std::vector<NameId> ids) {
    // Sorts a copy, so the caller's list keeps its order.
    std::sort(ids.begin(), ids.end());
    names(ids);
  }

  // The dependence's fields up to its steps, the object left open. `line`
  // 0: no "line" field.
  void dependence_fields(std::size_t i, const Outcome& outcome, std::size_t line) {
    out_ << R"({"left":)";
    names(store_.left_sides()[i]);
    out_ << R"(,"right":)";
    names(store_.right_sides()[i]);
    if (line != 0) {
      out_ << R"(,"line":)" << line;
    }
    out_ << R"(,"preserved":)" << std::string_view(outcome.preserved ? "true" : "false");
    // Missing and reached names are written only for a lost dependence.
    if (!outcome.preserved) {
      out_ << R"(,"missing":)";
      names_in_input_order(outcome.missing);
      out_ << R"(,"reached":)";
      names_in_input_order(outcome.reached);
    }
  }

  // The "steps" field of dependence `i` from `book`.
  void booked_steps(const TraceBook& book, std::size_t i) {
    out_ << R"(,"steps":[)";
    const std::span<const TraceBook::Step> steps = book.steps(i);
    for (std::size_t s = 0; s < steps.size(); ++s) {
      step(s, steps[s].pass, steps[s].component, book.added(i, s));
    }
    out_ << ']';
  }

  // Step `s` (from 0) of a "steps" array.
  void step(std::size_t s, std::size_t pass, std::size_t component, std::span<const NameId> added) {
    comma(s);
    // Components are written from 1; the added names are sorted into input order.
    out_ << R"({"pass":)" << pass << R"(,"component":)" << component + 1 << R"(,"added":)";
    names_in_input_order({added.begin(), added.end()});
    out_ << '}';
  }

  void symbol(std::uint64_t value) {
    // The distinguished symbol is written as "a", and any other symbol as "b" followed by its
    // number; for example, 7 gives "b7".
    if (value == kDistinguished) {
      out_ << R"("a")";
    } else {
      out_ << R"("b)" << static_cast<std::size_t>(value) << '"';
    }
  }

  void join(const JoinResult& join, bool traced) {
    out_ << R"({"lossless":)" << std::string_view(join.lossless ? "true" : "false");
    if (join.lossless) {
      // The component is written from 1, and only when the join is lossless.
      out_ << R"(,"component":)" << join.component + 1;
    }
    if (traced) {
      out_ << R"(,"steps":[)";
      for (std::size_t s = 0; s < join.steps.size(); ++s) {
        const ChaseStep step = join.steps[s];
        comma(s);
        // The dependence and both rows are written from 1.
        out_ << R"({"dependency":)" << step.dependence + 1 << R"(,"rows":[)" << step.first + 1
             << ',' << step.second + 1 << R"(],"agreed":)";
        names(step.agreed);
        out_ << '}';
      }
      out_ << ']';
    }
    // A tableau within the bound is whole in "rows" (a lossless join's is
    // left out, as it always was); a larger one is in compact form.
    if (!join.lossless || beyond_bound(join)) {
      tableau(join);
    }
    if (!join.lossless) {
      out_ << R"(,"joined":[)";
      for (std::size_t column = 0; column < join.joined.size(); ++column) {
        comma(column);
        symbol(join.joined[column]);
      }
      out_ << ']';
    }
    out_ << '}';
  }

  // Whether the result holds the compact form of a tableau too large to
  // show whole.
  static bool beyond_bound(const JoinResult& join) {
    // The compact form must be present, and shown_whole must reject its size.
    return join.compact && !shown_whole(join.compact->rows, join.compact->columns.size());
  }

  void tableau(const JoinResult& join) {
    const Tableau& tableau = join.tableau;
    const std::size_t width = tableau.columns.size();
    out_ << R"(,"tableau":{"columns":)";
    names(tableau.columns);
    out_ << R"(,"r_columns":)" << tableau.r_columns;
    // The tableau is whole when its symbols hold every cell. Without that or a compact form, no
    // rows can be written.
    const bool whole = tableau.symbols.size() == tableau.rows * width;
    if (whole || join.compact) {
      // The document shows the rows of a tableau shown whole; the digest, the
      // first rows up to its bound.
      std::size_t listed = shown_whole(tableau.rows, width) ? tableau.rows : 0;
      if (digest_cells_ != 0) {
        // In the digest, rows = digest_cells_ / width, at least 1 and at most the tableau's rows.
        // For example, 60 cells over a width of 4 give 15 rows.
        listed = std::min(tableau.rows, std::max<std::size_t>(
                                            1, digest_cells_ / std::max<std::size_t>(width, 1)));
      }
      // In the document, a tableau that shown_whole rejects gets no "rows" field at all.
      if (digest_cells_ != 0 || shown_whole(tableau.rows, width)) {
        out_ << R"(,"rows":[)";
        rows(join, listed);
        out_ << ']';
      }
    }
    if (beyond_bound(join)) {
      compact(*join.compact);
    }
    out_ << '}';
  }

  // The first `count` rows of the tableau, from its symbols when it holds
  // them, else from the compact form.
  void rows(const JoinResult& join, std::size_t count) {
    const Tableau& tableau = join.tableau;
    const std::size_t width = tableau.columns.size();
    std::optional<TableauRows> expanded;
    // When the symbols don't hold every cell, the rows come from the compact form; the guard in
    // tableau() lets this case through only when join.compact is set.
    if (tableau.symbols.size() != tableau.rows * width) {
      expanded.emplace(*join.compact);
    }
    for (std::size_t row = 0; row < count; ++row) {
      comma(row);
      out_ << '[';
      if (expanded) {
        const std::span<const std::uint64_t> symbols = expanded->next();
        for (std::size_t column = 0; column < width; ++column) {
          comma(column);
          symbol(symbols[column]);
        }
      } else {
        for (std::size_t column = 0; column < width; ++column) {
          comma(column);
          symbol(tableau.symbol(row, column));
        }
      }
      out_ << ']';
    }
  }

  void compact(const CompactTableau& compact) {
    out_ << R"(,"compact":{"distinguished":[)";
    for (std::size_t row = 0; row < compact.rows; ++row) {
      comma(row);
      // Each row's numbers from distinguished_in, each plus 1.
      numbers(compact.distinguished_in(row), 1);
    }
    out_ << R"(],"shared":[)";
    // Each shared symbol is written with its column and rows, all numbered from 1.
    for (std::size_t s = 0; s < compact.shared_count(); ++s) {
      comma(s);
      out_ << R"({"symbol":)";
      symbol(compact.symbol[s]);
      out_ << R"(,"column":)" << std::size_t{compact.place[s]} + 1 << R"(,"rows":)";
      numbers(compact.rows_of(s), 1);
      out_ << '}';
    }
    out_ << "]}";
  }

  // Numbers as a JSON array, each plus `offset`.
  void numbers(std::span<const std::uint32_t> values, std::size_t offset) {
    out_ << '[';
    for (std::size_t k = 0; k < values.size(); ++k) {
      comma(k);
      // The value is widened to size_t before the offset is added, so the sum is not computed in
      // 32 bits.
      out_ << std::size_t{values[k]} + offset;
    }
    out_ << ']';
  }

  void warning(const Warning& warning) {
    // line and last_line are written as numbers; kind and message are encoded as strings.
    out_ << R"({"line":)" << warning.line << R"(,"last_line":)" << warning.last_line
         << R"(,"kind":)" << std::string_view(encoded(kind_name(warning.kind))) << R"(,"message":)"
         << std::string_view(encoded(warning.message)) << '}';
  }

  TextSink out_;
  const Dependence& store_;
  std::vector<std::string> names_;
  // In the digest: the most symbols its tableau's "rows" may hold; 0 in the
  // document.
  std::size_t digest_cells_ = 0;
};

}  // namespace

// Each call builds a fresh writer, so the name cache and digest_cells_ never carry over from one
// output to the next.
void write_json_report(std::ostream& out, const Dependence& store, const Explanation& result,
                       const JsonSource* source) {
  JsonWriter(out, store).document(result, source);
}

void write_json_trouble(std::ostream& out, std::string_view input, std::string_view why) {
  // The error document writes no names, so an empty store is enough.
  const Dependence none;
  JsonWriter(out, none).trouble(input, why);
}

void write_json_digest(std::ostream& out, const Dependence& store, const Explanation& result,
                       std::size_t listed, std::size_t shown_cells, DigestBounds drawn) {
  JsonWriter(out, store).digest(result, listed, shown_cells, drawn);
}

void write_json_dependence(std::ostream& out, const Dependence& store, const Explanation& result,
                           std::size_t i, const std::vector<Growth>& steps, std::size_t line) {
  JsonWriter(out, store).lone_dependence(result, i, steps, line);
}

}  // namespace fdp
