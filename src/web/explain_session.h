#pragma once

// ExplainSession: one fdexplain run on an input held in memory, for the web
// page (web/fdexplain_wasm.cc hands its results to the page's script). It
// decides nothing of its own: it reads the bytes with read_input, explains
// them with explain() and writes the results with the report writers that
// fdexplain uses, so that each string below is byte for byte what fdexplain
// writes for a file holding the same bytes.
//
// The session keeps the store, so that a dependence's trace and the repair
// can be asked for later without reading the input again; it is neither
// copied nor moved, since the tracer points into the store.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/explain/explanation.h"
#include "core/explain/tracer.h"
#include "core/input/input_lines.h"
#include "core/store/dependence.h"

namespace fdp::web {

class ExplainSession {
 public:
  // Reads `input` as fdexplain reads an input file and explains it with the
  // warnings; `input_name` stands where fdexplain names the path (in the
  // warnings and in the messages of trouble).
  ExplainSession(std::string_view input, std::string_view input_name);
  ExplainSession(const ExplainSession&) = delete;
  ExplainSession& operator=(const ExplainSession&) = delete;
  ExplainSession(ExplainSession&&) = delete;
  ExplainSession& operator=(ExplainSession&&) = delete;
  ~ExplainSession();

  // fdexplain's exit status: 0 when every dependence is preserved, 1 when
  // some is lost, 2 when the input could not be explained (out of memory,
  // too many names); then only errors() holds anything.
  [[nodiscard]] int status() const { return status_; }
  // What `fdexplain INPUT` writes on standard error: the warnings, or the
  // one line of trouble.
  [[nodiscard]] const std::string& errors() const { return errors_; }
  // What `fdexplain INPUT` writes on standard output.
  [[nodiscard]] const std::string& text_report() const { return text_; }
  // The JSON digest of the result (write_json_digest), listing the first
  // kListedLost lost dependences and the first rows of the join's tableau
  // up to kShownCells symbols: what the page shows beside the text.
  [[nodiscard]] const std::string& digest() const { return digest_; }
  static constexpr std::size_t kListedLost = 500;
  // The lines `fdexplain --normal-forms INPUT` adds to the report (its
  // forms and keys, which the digest holds too), for inputs of at most
  // kNormalFormsBytes, the ones the page shows in its box; else empty.
  [[nodiscard]] const std::string& normal_forms() const { return normal_forms_; }
  static constexpr std::size_t kNormalFormsBytes = std::size_t{64} * 1024;
  static constexpr std::size_t kShownCells = 100000;
  // What `fdexplain --json INPUT` writes on standard output. Computed on the
  // first call: it is many times the size of the digest.
  const std::string& json_report();
  // How many dependences the input holds (the report's first lines, one
  // each).
  [[nodiscard]] std::size_t dependence_count() const;

  // The lines that `fdexplain --trace INPUT` writes under the line of
  // dependence `i` (from 0, input order); empty when `i` is not one or the
  // session is in trouble.
  std::string trace(std::size_t i);

  // What `fdexplain --repair INPUT` writes on standard output: INPUT again
  // with the components to add. Computed on the first call.
  const std::string& repaired_input();
  // The components the repair adds, one a line as the echo writes them;
  // empty when nothing is added. Computes the repair too.
  const std::string& added_components();

 private:
  void compute_repair();

  Dependence store_;
  // Where the store's lists stood, for the JSON document's "line".
  InputLines lines_;
  Explanation result_;
  int status_ = 2;
  std::string errors_;
  std::string text_;
  std::string digest_;
  std::string normal_forms_;
  std::optional<std::string> json_;
  std::optional<std::string> repaired_;
  std::string added_;
  // Builds its engine on the first trace, then keeps it: that costs a pass
  // over the store.
  Tracer tracer_{store_};
};

}  // namespace fdp::web
