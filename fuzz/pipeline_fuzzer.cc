// The whole pipeline on arbitrary bytes, in memory: read_input, write_echo,
// check, and fdexplain's join, warnings and repair. Besides the sanitizers'
// own findings it stops on seven broken promises.
//
// 1. The echo reads back to the same lists. The echo writes each stored line
//    as its names joined by ",", a dependence as left "->" right, and one
//    empty line after each block. Reading it again gives the same
//    decomposition() and dependences() because:
//    - a dependence line without "->" was stored with a right side of one
//      empty name and comes back as "left->", which reads to the same pair;
//    - the left text holds no "->" (it ends before the first one), so the
//      first "->" of an echoed dependence is the one the echo wrote, and a
//      later "->" stays inside a right-side name as it did on the way in;
//    - a component line holding "->" is read in the component block, where
//      "->" is part of a name;
//    - no echoed line is blank (a component has at least one name and was a
//      non-empty line; a dependence line holds "->"), so the one empty line
//      after the components is exactly the separator, and leading, separating
//      and scattered blank lines of the input, which were never stored, are
//      simply not written;
//    - zero components means the input had no non-blank line at all, so it
//      has zero dependences too: the echo "\n\n" reads back as nothing. (Were
//      there dependences without components, the echo would start with its
//      empty line and the dependences would read back as components; the
//      reader cannot produce that store, and the fuzzer would say so.)
//    The one break is by design: a CR directly before a line feed belongs to
//    the line end, yet a stored line may end in CR (a line "A\r\r\n" is "A\r",
//    and a last line "A\r" without a line feed keeps its CR). Its echo
//    "A\r\n" reads back as "A". So the LF echo must read back equal exactly
//    when no echoed line ends in CR; and the echo with every line feed written
//    as CR LF must read back equal always, since the reader then takes
//    exactly the one added CR off every line.
// 2. LineReader cuts the same lines whatever its chunk size, the lines its
//    header defines (cut here from the bytes in place, as views). Inputs here
//    are shorter than its usual 64 KiB chunk, so chunks of a few bytes make
//    every line span chunks, a CR LF split between two of them included.
// 3. check() gives the verdict of check_literal() on inputs of at most
//    kLiteralBudget bytes. The literal reference copies and sorts lists in
//    every step: per dependence, z grows over up to N passes across the C
//    components, each taking a closure of up to N passes over the D
//    dependences, so about D^2 * C * N^2 list operations for N names, some
//    n^5 in the input size n. That is polynomial but steep: the worst shape
//    found, a chain of two-name components listed in reverse order, takes
//    0.1 s at 128 bytes in an optimised build and 2 s in this instrumented
//    one. 64 bytes still hold half a dozen components and dependences of
//    one-byte names: chains, cycles, repeats and empty names. On every
//    input, the deciders are held to each other: the bit sets and the token
//    lists (Preservation with and without bit sets) give the same verdict
//    for the store and for each dependence, with the same z at the fixpoint.
// 4. chase() gives the JoinResult of literal_chase() on inputs of at most
//    kLiteralBudget bytes. The literal chase tries every dependence on every
//    pair of rows in each pass, and a pass may change a single cell, so it
//    is steep too; 128 bytes hold the same shapes as above. Larger inputs
//    still run chase(). Asked for the compact final tableau, it gives the
//    same verdict, a compact form that expanding and compressing again
//    leaves as it is, and for a lossy join the tableau of the plain result.
// 5. The warnings change nothing and are well formed: reading with the line
//    facts recorded gives the same lists; the recorded lines of the lists
//    rise and are the input's non-blank lines, all of them (every non-blank
//    line is a list); the warnings stand in line order,
//    at most one a kind and line, each within the input's lines, each
//    message one non-empty line (names are shown escaped).
// 6. The repaired input preserves every dependence: by check() on every
//    input, and by check_literal() too on inputs of at most kLiteralBudget
//    bytes.
// 7. The normal forms keep their word, on every input, by a closure straight
//    from the definition (src/reference/brute_normal_forms.h): each witness X->A has
//    X and A within its component, A not in X, A in the closure of X and X
//    not a superkey; below 3NF, A lies in no key found, and below 2NF, X lies
//    strictly within one; every key listed (the first kKeysChecked of each)
//    is a superkey that no name can be dropped from.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <istream>
#include <numeric>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine/preservation.h"
#include "core/explain/explanation.h"
#include "core/input/input_reader.h"
#include "core/input/line_reader.h"
#include "core/join/chase.h"
#include "core/lint/lint.h"
#include "core/normal/normal_forms.h"
#include "core/report/echo.h"
#include "core/report/repaired_input.h"
#include "core/store/byte_streams.h"
#include "core/store/dependence.h"
#include "reference/brute_normal_forms.h"
#include "reference/literal_chase.h"
#include "reference/literal_check.h"

namespace {

constexpr std::size_t kLiteralBudget = 64;
constexpr std::array<std::size_t, 4> kSmallChunks = {1, 2, 3, 7};
constexpr std::size_t kKeysChecked = 8;

void require(bool holds, const char* promise) {
  if (!holds) {
    std::fprintf(stderr, "broken promise: %s\n", promise);
    std::abort();
  }
}

void read_text(std::string_view text, fdp::Dependence& store) {
  fdp::ByteSource bytes(text);
  std::istream in(&bytes);
  fdp::read_input(in, store);
}

// The echo of `store` in `text`, which is emptied first (its capacity stays).
void echo_into(const fdp::Dependence& store, std::string& text) {
  text.clear();
  fdp::StringSink sink(text);
  std::ostream out(&sink);
  fdp::write_echo(out, store);
}

void with_crlf(std::string_view text, std::string& out) {
  out.clear();
  out.reserve(text.size() * 2);
  for (const char byte : text) {
    if (byte == '\n') {
      out += '\r';
    }
    out += byte;
  }
}

bool ends_in_cr(const fdp::Dependence& store, std::span<const fdp::NameId> ids) {
  const std::string_view last = store.names().name(ids.back());
  return !last.empty() && last.back() == '\r';
}

// Whether some echoed line ends in CR: the last name of a component or of a
// right side (a left side is followed by "->").
bool some_line_ends_in_cr(const fdp::Dependence& store) {
  for (std::size_t i = 0; i < store.components().size(); ++i) {
    if (ends_in_cr(store, store.components()[i])) {
      return true;
    }
  }
  for (std::size_t i = 0; i < store.dependence_count(); ++i) {
    if (ends_in_cr(store, store.right_sides()[i])) {
      return true;
    }
  }
  return false;
}

// The lines of `text` as views into it, cut by the definition: the bytes up
// to each line feed, a CR directly before it dropped; a last line without a
// line feed is a line too and keeps a final CR.
std::vector<std::string_view> lines_by_definition(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t feed = text.find('\n');
    if (feed == std::string_view::npos) {
      lines.push_back(text);
      break;
    }
    std::string_view line = text.substr(0, feed);
    if (!line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
    }
    lines.push_back(line);
    text.remove_prefix(feed + 1);
  }
  return lines;
}

// Whether LineReader, in chunks of `chunk_bytes`, cuts `text` into `lines`.
bool reads_lines(std::string_view text, std::size_t chunk_bytes,
                 const std::vector<std::string_view>& lines) {
  fdp::ByteSource bytes(text);
  std::istream in(&bytes);
  fdp::LineReader reader(in, chunk_bytes);
  std::string_view line;
  for (const std::string_view expected : lines) {
    if (!reader.next(line) || line != expected) {
      return false;
    }
  }
  return !reader.next(line);
}

bool same_names(const fdp::Dependence& a, std::span<const fdp::NameId> in_a,
                const fdp::Dependence& b, std::span<const fdp::NameId> in_b) {
  return std::equal(
      in_a.begin(), in_a.end(), in_b.begin(), in_b.end(),
      [&](fdp::NameId x, fdp::NameId y) { return a.names().name(x) == b.names().name(y); });
}

// Whether a and b hold the same decomposition() and dependences(), compared
// name by name in place rather than as copies of the lists.
bool same_lists(const fdp::Dependence& a, const fdp::Dependence& b) {
  if (a.components().size() != b.components().size() ||
      a.dependence_count() != b.dependence_count()) {
    return false;
  }
  for (std::size_t i = 0; i < a.components().size(); ++i) {
    if (!same_names(a, a.components()[i], b, b.components()[i])) {
      return false;
    }
  }
  for (std::size_t i = 0; i < a.dependence_count(); ++i) {
    if (!same_names(a, a.left_sides()[i], b, b.left_sides()[i]) ||
        !same_names(a, a.right_sides()[i], b, b.right_sides()[i])) {
      return false;
    }
  }
  return true;
}

bool in_order(const fdp::Warning& before, const fdp::Warning& after) {
  return before.line < after.line || (before.line == after.line && before.kind < after.kind);
}

// The lines recorded for the lists, components first.
std::vector<std::size_t> list_lines(const fdp::InputLines& lines) {
  std::vector<std::size_t> numbers;
  for (std::size_t c = 0; c < lines.components.size(); ++c) {
    numbers.push_back(lines.components.line_of(c));
  }
  for (std::size_t i = 0; i < lines.dependences.size(); ++i) {
    numbers.push_back(lines.dependences.line_of(i));
  }
  return numbers;
}

void check_warnings(std::string_view bytes, const fdp::Dependence& store,
                    const std::vector<std::string_view>& input_lines) {
  fdp::ByteSource source(bytes);
  std::istream in(&source);
  fdp::Dependence recorded;
  fdp::InputLines lines;
  fdp::read_input(in, recorded, &lines);
  require(same_lists(store, recorded), "recording the lines changes no list");
  std::vector<std::size_t> non_blank;
  for (std::size_t n = 0; n < input_lines.size(); ++n) {
    if (!input_lines[n].empty()) {
      non_blank.push_back(n + 1);
    }
  }
  require(lines.components.size() == store.components().size() &&
              lines.dependences.size() == store.dependence_count() &&
              list_lines(lines) == non_blank,
          "the lists stand on the non-blank lines, in order");
  const std::size_t line_count = input_lines.size();
  const std::vector<fdp::Warning> warnings = fdp::find_warnings(recorded, lines);
  for (std::size_t k = 0; k < warnings.size(); ++k) {
    const fdp::Warning& warning = warnings[k];
    require(
        warning.line >= 1 && warning.line <= warning.last_line && warning.last_line <= line_count,
        "a warning points at lines of the input");
    require(!warning.message.empty() && warning.message.find('\n') == std::string::npos,
            "a warning is one non-empty line");
    require(k == 0 || in_order(warnings[k - 1], warning),
            "warnings in line order, at most one a kind and line");
  }
}

// The input with the repair's components added.
fdp::Dependence repaired(const fdp::Dependence& store) {
  fdp::ExplainOptions options;
  options.repair = true;
  options.join = false;
  const fdp::Explanation result = fdp::explain(store, options);
  std::string text;
  fdp::StringSink sink(text);
  std::ostream out(&sink);
  fdp::write_repaired_input(out, store, *result.repair);
  fdp::Dependence fixed;
  read_text(text, fixed);
  return fixed;
}

// The bit-set deciders against the token-list ones, for the store and for
// each dependence.
void check_deciders_agree(const fdp::Dependence& store, bool preserved) {
  fdp::Preservation by_tokens(store, /*bit_masks=*/false);
  require(by_tokens.all_preserved() == preserved, "bit sets and token lists give one verdict");
  fdp::Preservation by_sets(store);
  for (std::size_t i = 0; i < store.dependence_count(); ++i) {
    const fdp::Outcome a = by_sets.decide(i, nullptr, fdp::Stop::kAtFixpoint);
    const fdp::Outcome b = by_tokens.decide(i, nullptr, fdp::Stop::kAtFixpoint);
    require(a.preserved == b.preserved && a.reached == b.reached && a.missing == b.missing,
            "bit sets and token lists reach one z for each dependence");
    require(by_sets.decide(i).preserved == a.preserved, "stopping early keeps the verdict");
  }
}

// The names of `ids` as a set over all names.
std::vector<bool> set_of(const fdp::Dependence& store, std::span<const fdp::NameId> ids) {
  std::vector<bool> set(store.names().size(), false);
  for (const fdp::NameId id : ids) {
    set[id] = true;
  }
  return set;
}

bool determines_all(const fdp::Dependence& store, std::span<const fdp::NameId> from,
                    std::span<const fdp::NameId> part) {
  const std::vector<bool> closure = fdp::testing::brute_closure(store, set_of(store, from));
  return std::all_of(part.begin(), part.end(), [&](fdp::NameId id) { return closure[id]; });
}

bool is_key(const fdp::Dependence& store, const std::vector<fdp::NameId>& key,
            std::span<const fdp::NameId> part) {
  if (!determines_all(store, key, part)) {
    return false;
  }
  for (std::size_t i = 0; i < key.size(); ++i) {
    std::vector<fdp::NameId> fewer = key;
    fewer.erase(fewer.begin() + static_cast<std::ptrdiff_t>(i));
    if (determines_all(store, fewer, part)) {
      return false;
    }
  }
  return true;
}

void check_witness(const fdp::Dependence& store, std::span<const fdp::NameId> part,
                   const fdp::ComponentForm& form) {
  const fdp::Violation& witness = *form.violation;
  const std::vector<bool> in_part = set_of(store, part);
  require(std::all_of(witness.left.begin(), witness.left.end(),
                      [&](fdp::NameId id) { return in_part[id]; }) &&
              in_part[witness.right],
          "a witness lies within its component");
  const std::vector<bool> left = set_of(store, witness.left);
  require(!left[witness.right] && fdp::testing::brute_closure(store, left)[witness.right],
          "a witness X->A holds, A not in X");
  require(!determines_all(store, witness.left, part), "a witness's X is not a superkey");
  const auto& keys = form.keys.keys;
  if (form.form == fdp::NormalForm::k2nf || form.form == fdp::NormalForm::k1nf) {
    require(std::none_of(keys.begin(), keys.end(),
                         [&](const auto& key) {
                           return std::find(key.begin(), key.end(), witness.right) != key.end();
                         }),
            "below 3NF, a witness's A lies in no key");
  }
  if (form.form == fdp::NormalForm::k1nf) {
    require(std::any_of(keys.begin(), keys.end(),
                        [&](const auto& key) {
                          return key.size() > witness.left.size() &&
                                 std::includes(key.begin(), key.end(), witness.left.begin(),
                                               witness.left.end());
                        }),
            "below 2NF, a witness's X lies strictly within a key");
  }
}

void check_normal_forms(const fdp::Dependence& store) {
  const fdp::NormalForms forms = fdp::find_normal_forms(store, nullptr);
  require(forms.components.size() == store.components().size(), "a form per component");
  for (std::size_t c = 0; c < forms.components.size(); ++c) {
    std::vector<fdp::NameId> part(store.components()[c].begin(), store.components()[c].end());
    std::sort(part.begin(), part.end());
    part.erase(std::unique(part.begin(), part.end()), part.end());
    const fdp::ComponentForm& form = forms.components[c];
    require(form.violation.has_value() == (form.form != fdp::NormalForm::kBcnf) ||
                form.form == fdp::NormalForm::kUndecided,
            "a witness for every form below BCNF, none for BCNF");
    if (form.violation) {
      check_witness(store, part, form);
    }
    for (std::size_t k = 0; k < form.keys.keys.size() && k < kKeysChecked; ++k) {
      require(is_key(store, form.keys.keys[k], part), "every key listed is a key");
    }
  }
}

// The join asked for its compact final tableau agrees with the plain one.
void check_compact_form(const fdp::Dependence& store, const fdp::JoinResult& join) {
  std::vector<std::uint32_t> all(store.dependence_count());
  std::iota(all.begin(), all.end(), 0U);
  fdp::JoinRequest request;
  request.compact = true;
  const fdp::JoinResult witnessed = fdp::chase(store, all, request);
  require(witnessed.compact.has_value(), "the compact form is there when asked for");
  require(witnessed.lossless == join.lossless && witnessed.component == join.component,
          "asking for the compact form changes no verdict");
  const fdp::Tableau whole = fdp::expand(*witnessed.compact);
  require(fdp::compress(whole) == *witnessed.compact, "the compact form expands and back");
  require(
      join.lossless || !fdp::shown_whole(whole.rows, whole.columns.size()) || whole == join.tableau,
      "the compact form holds the lossy tableau");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  fdp::Dependence store;
  read_text(bytes, store);
  require(store.components().size() > 0 || store.dependence_count() == 0,
          "dependences are only read after a component");

  // One echo and one second text, reused by the echo checks.
  std::string echo;
  std::string other;
  echo_into(store, echo);
  with_crlf(echo, other);
  fdp::Dependence from_crlf_echo;
  read_text(other, from_crlf_echo);
  require(same_lists(store, from_crlf_echo), "the CR LF echo reads back to the same lists");
  if (!some_line_ends_in_cr(store)) {
    fdp::Dependence from_echo;
    read_text(echo, from_echo);
    require(same_lists(store, from_echo), "the echo reads back to the same lists");
    echo_into(from_echo, other);
    require(other == echo, "the echo of the echo is the echo");
  }

  const std::vector<std::string_view> lines = lines_by_definition(bytes);
  require(reads_lines(bytes, fdp::LineReader::kChunkBytes, lines),
          "LineReader cuts the lines as defined");
  for (const std::size_t chunk_bytes : kSmallChunks) {
    require(reads_lines(bytes, chunk_bytes, lines), "the lines do not depend on the chunk size");
  }
  check_warnings(bytes, store, lines);

  check_normal_forms(store);

  const bool preserved = store.check();
  check_deciders_agree(store, preserved);
  const fdp::JoinResult join = fdp::chase(store, false);
  check_compact_form(store, join);
  const fdp::Dependence fixed = repaired(store);
  require(fixed.check(), "the repaired input preserves every dependence");
  if (size <= kLiteralBudget) {
    require(preserved == fdp::check_literal(store), "check() agrees with check_literal()");
    require(join == fdp::literal_chase(store), "chase() agrees with literal_chase()");
    require(fdp::check_literal(fixed), "the repaired input preserves every dependence, literally");
  }
  return 0;
}
