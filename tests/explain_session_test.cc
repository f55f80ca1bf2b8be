// The web page's session against the program: on the same bytes, every
// string the session gives is what fdexplain writes, byte for byte, and the
// status is its exit status. The inputs are the bundled examples, inputs
// that draw warnings or hold odd bytes, and seeded random ones.

#include "web/explain_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "example_inputs.h"
#include "process.h"
#include "random_inputs.h"

namespace fdp::testing {
namespace {

namespace fs = std::filesystem;
using std::string_literals::operator""s;

const std::string kExplain = FDP_FDEXPLAIN;

// The lines that `fdexplain --trace` writes under each dependence's line,
// one string per dependence. A trace line starts with "\tpass "; the
// dependences end at the report's first empty line.
std::vector<std::string> traces_of(const std::string& report) {
  std::vector<std::string> traces;
  for (std::size_t begin = 0; begin < report.size();) {
    const std::size_t end = report.find('\n', begin) + 1;
    const std::string line = report.substr(begin, end - begin);
    begin = end;
    if (line == "\n") {
      break;
    }
    if (line.starts_with("\tpass ")) {
      traces.back() += line;
    } else {
      traces.emplace_back();
    }
  }
  return traces;
}

// The digest holds the JSON report's fields for the lost dependences (all
// of them, for inputs with fewer than kListedLost), the counts, the join, the
// warnings and the verdict.
void expect_digest_of(web::ExplainSession& session) {
  const auto full = nlohmann::json::parse(session.json_report());
  const auto digest = nlohmann::json::parse(session.digest());
  auto lost = nlohmann::json::array();
  for (std::size_t i = 0; i < full["dependencies"].size(); ++i) {
    const auto& dependency = full["dependencies"][i];
    if (!dependency["preserved"].get<bool>()) {
      lost.push_back({{"dependency", i + 1},
                      {"missing", dependency["missing"]},
                      {"reached", dependency["reached"]}});
    }
  }
  EXPECT_EQ(digest["lost"], lost);
  for (const char* field : {"counts", "join", "warnings", "verdict"}) {
    EXPECT_EQ(digest[field], full[field]) << field;
  }
}

// The first `count` lines of `text`, each with its line end.
std::string first_lines(const std::string& text, std::size_t count) {
  std::size_t end = 0;
  for (std::size_t k = 0; k < count; ++k) {
    end = text.find('\n', end) + 1;
  }
  return text.substr(0, end);
}

// The rows of the table that `fdexplain --tableau FILE` writes, each as its
// symbols, without the header and the "joined" line.
std::vector<std::vector<std::string>> tableau_rows(const std::string& table) {
  std::vector<std::vector<std::string>> rows;
  std::size_t begin = table.find('\n') + 1;
  while (begin < table.size()) {
    const std::size_t end = table.find('\n', begin);
    std::vector<std::string> fields;
    for (std::size_t at = begin + 1; at <= end;) {
      const std::size_t next = std::min(table.find('\t', at), end);
      fields.push_back(table.substr(at, next - at));
      at = next + 1;
    }
    if (fields.front() != "joined") {
      rows.emplace_back(fields.begin() + 1, fields.end());
    }
    begin = end + 1;
  }
  return rows;
}

// The grid's columns as the --json document's lists give them: each name
// of the components once, in order of first appearance, then each name
// found only in the dependencies.
nlohmann::json expected_columns(const nlohmann::json& full) {
  auto columns = nlohmann::json::array();
  const auto add = [&](const nlohmann::json& names) {
    for (const auto& name : names) {
      if (std::find(columns.begin(), columns.end(), name) == columns.end()) {
        columns.push_back(name);
      }
    }
  };
  for (const auto& component : full["components"]) {
    add(component);
  }
  for (const auto& dependency : full["dependencies"]) {
    add(dependency["left"]);
    add(dependency["right"]);
  }
  return columns;
}

// What the page draws, from the digest: each dependency's outcome, the count
// and join lines of the text report, the grid (a row per component marking
// its names) and the final tableau, lossless or lossy, equal to what
// `fdexplain --tableau FILE` writes.
void expect_drawing_of(web::ExplainSession& session, const fs::path& path, const TempDir& dir) {
  const auto full = nlohmann::json::parse(session.json_report());
  const auto digest = nlohmann::json::parse(session.digest());
  std::string preserved;
  for (const auto& dependency : full["dependencies"]) {
    preserved += dependency["preserved"].get<bool>() ? '1' : '0';
  }
  EXPECT_EQ(digest["preserved"], preserved);
  const std::string report = session.text_report();
  const std::size_t count = session.dependence_count();
  const std::string lines =
      first_lines(report, count + 3).substr(first_lines(report, count + 1).size());
  EXPECT_EQ(digest["lines"]["counts"].get<std::string>() + '\n' +
                digest["lines"]["join"].get<std::string>() + '\n',
            lines);
  EXPECT_EQ(report.substr(0, session.dependency_lines_size()), first_lines(report, count));

  const auto& grid = digest["grid"];
  EXPECT_EQ(grid["columns"], expected_columns(full));
  EXPECT_EQ(grid["row_count"], full["components"].size());
  ASSERT_EQ(grid["rows"].size(), full["components"].size());
  for (std::size_t row = 0; row < grid["rows"].size(); ++row) {
    auto held = nlohmann::json::array();
    for (const auto& column : grid["rows"][row]) {
      held.push_back(grid["columns"][column.get<std::size_t>() - 1]);
    }
    // The columns the component's names are in, in column order.
    auto expected = nlohmann::json::array();
    for (const auto& name : grid["columns"]) {
      const auto& component = full["components"][row];
      if (std::find(component.begin(), component.end(), name) != component.end()) {
        expected.push_back(name);
      }
    }
    EXPECT_EQ(held, expected) << "row " << row + 1;
  }

  const fs::path table = dir.path("tableau.txt");
  run_process(kExplain, {"--tableau", table.string(), path.string()});
  const auto rows = tableau_rows(read_file(table));
  const auto& drawn = digest["final_tableau"];
  EXPECT_EQ(drawn["row_count"], rows.size());
  EXPECT_EQ(drawn["rows"], nlohmann::json(rows));
}

// Runs fdexplain on `path` in each of its modes and holds the session on the
// file's bytes, named by the same path, to every result.
void expect_same_as_fdexplain(const fs::path& path) {
  SCOPED_TRACE(path.string());
  const std::string input = read_file(path);
  web::ExplainSession session(input, path.string());

  const auto plain = run_process(kExplain, {path.string()});
  EXPECT_EQ(session.status(), plain.status);
  EXPECT_EQ(session.text_report(), plain.out);
  EXPECT_EQ(session.errors(), plain.err);
  EXPECT_EQ(session.json_report(), run_process(kExplain, {"--json", path.string()}).out);
  expect_digest_of(session);

  const std::vector<std::string> traces =
      traces_of(run_process(kExplain, {"--trace", path.string()}).out);
  ASSERT_EQ(traces.size(), session.dependence_count());
  for (std::size_t i = 0; i < traces.size(); ++i) {
    EXPECT_EQ(session.trace(i), traces[i]) << "dependency " << i + 1;
  }
  EXPECT_EQ(session.trace(traces.size()), "");

  const auto traced =
      nlohmann::json::parse(run_process(kExplain, {"--json", "--trace", path.string()}).out);
  for (std::size_t i = 0; i < traces.size(); ++i) {
    EXPECT_EQ(nlohmann::json::parse(session.dependency(i)), traced["dependencies"][i])
        << "dependency " << i + 1;
  }
  EXPECT_EQ(session.dependency(traces.size()), "");
  const TempDir dir;
  expect_drawing_of(session, path, dir);

  EXPECT_EQ(session.repaired_input(), run_process(kExplain, {"--repair", path.string()}).out);
}

// The fields of `line`, split at its tabs.
std::vector<std::string> fields_of(const std::string& line) {
  std::vector<std::string> fields;
  for (std::size_t at = 0; at <= line.size();) {
    const std::size_t end = std::min(line.find('\t', at), line.size());
    fields.push_back(line.substr(at, end - at));
    at = end + 1;
  }
  return fields;
}

// The digest's form, keys and witness of each grid row, and the keys of R,
// are the fields of the lines `lines` (fdexplain --normal-forms's).
void expect_grid_forms(const nlohmann::json& digest, const std::string& lines) {
  std::size_t row = 0;
  for (std::size_t begin = 0; begin < lines.size();) {
    const std::size_t end = lines.find('\n', begin);
    const std::vector<std::string> fields = fields_of(lines.substr(begin, end - begin));
    begin = end + 1;
    if (fields[0] == "keys of R") {
      EXPECT_EQ(digest["relation_keys"], fields[1]);
      continue;
    }
    ASSERT_LT(row, digest["grid_forms"].size());
    const auto& form = digest["grid_forms"][row++];
    EXPECT_EQ(form["form"], fields[2]);
    ASSERT_TRUE(fields[3].starts_with("keys: "));
    EXPECT_EQ(form["keys"], fields[3].substr(std::string_view("keys: ").size()));
    EXPECT_EQ(form["witness"], fields.size() > 4 ? fields[4] : "");
  }
  EXPECT_EQ(row, digest["grid_forms"].size());
}

// The lines fdexplain --normal-forms adds, and the digest's "normal_forms"
// is the --json document's, on inputs the page shows; a larger input gets
// none, and its report stays fdexplain's.
TEST(ExplainSession, GivesTheNormalFormsOfInputsThePageShows) {
  const TempDir dir;
  std::vector<fs::path> inputs = example_inputs();
  std::string large = "A,B\nB,C\n\n";
  while (large.size() <= web::ExplainSession::kNormalFormsBytes) {
    large += "A->B\n";
  }
  write_file(dir.path("large.txt"), large);
  inputs.emplace_back(dir.path("large.txt"));
  for (const fs::path& path : inputs) {
    SCOPED_TRACE(path.string());
    const std::string input = read_file(path);
    web::ExplainSession session(input, path.string());
    std::string expected;
    const std::string report = run_process(kExplain, {"--normal-forms", path.string()}).out;
    for (std::size_t begin = 0; begin < report.size();) {
      const std::size_t end = report.find('\n', begin) + 1;
      const std::string line = report.substr(begin, end - begin);
      if (line.starts_with("normal form\t") || line.starts_with("keys of R\t")) {
        expected += line;
      }
      begin = end;
    }
    const bool shown = input.size() <= web::ExplainSession::kNormalFormsBytes;
    EXPECT_EQ(session.normal_forms(), shown ? expected : "");
    const auto digest = nlohmann::json::parse(session.digest());
    const auto full = nlohmann::json::parse(
        run_process(kExplain, {"--json", "--normal-forms", path.string()}).out);
    EXPECT_EQ(digest.contains("normal_forms"), shown);
    EXPECT_EQ(digest.contains("grid_forms"), shown);
    if (shown) {
      EXPECT_EQ(digest["normal_forms"], full["normal_forms"]);
      expect_grid_forms(digest, expected);
    }
    EXPECT_EQ(session.text_report(), run_process(kExplain, {path.string()}).out);
  }
}

TEST(ExplainSession, GivesWhatFdexplainWritesOnTheExamples) {
  const auto inputs = example_inputs();
  ASSERT_FALSE(inputs.empty());
  for (const fs::path& input : inputs) {
    expect_same_as_fdexplain(input);
  }
}

// Warnings, a lossy join, CR LF, a name ending in CR, NUL and 0xFF bytes (a
// name that is not UTF-8, hex in the JSON), no components, nothing at all.
TEST(ExplainSession, GivesWhatFdexplainWritesOnOddInputs) {
  const std::vector<std::string> inputs = {
      "A, B\nB,C\n\nA->B\n",
      "A,B\r\nB,C\r\n\r\nA->C\r\nA->B\r\n",
      "A\r\r\nB,C\n\nA\r->C\nB->C\n",
      "N\0M,\xff\n\xff,Q\n\nN\0M->Q\n"s,
      "A,B\nA->B\nB,C\n\nA->C\n",
      "\n\nA->B\n",
      "",
  };
  const TempDir dir;
  for (std::size_t k = 0; k < inputs.size(); ++k) {
    const fs::path path = dir.path("odd" + std::to_string(k) + ".txt");
    write_file(path, inputs[k]);
    expect_same_as_fdexplain(path);
  }
}

TEST(ExplainSession, GivesWhatFdexplainWritesOnRandomInputs) {
  RandomInputs random(20240611, {2, 6, 4, 4, 1, 6});
  const TempDir dir;
  for (int k = 0; k < 40; ++k) {
    const fs::path path = dir.path("random" + std::to_string(k) + ".txt");
    write_file(path, text_of(random.next()));
    expect_same_as_fdexplain(path);
  }
}

// However many are lost, the digest lists the first kListedLost of them.
TEST(ExplainSession, DigestListsTheFirstLostDependencies) {
  std::string input = "A,B\n\n";
  const std::size_t lost = web::ExplainSession::kListedLost + 100;
  for (std::size_t i = 0; i < lost; ++i) {
    input.append("A->C").append(std::to_string(i)).append("\n");
  }
  input += "A->B\n";
  web::ExplainSession session(input, "many");
  const auto digest = nlohmann::json::parse(session.digest());
  ASSERT_EQ(digest["lost"].size(), web::ExplainSession::kListedLost);
  EXPECT_EQ(digest["lost"].back()["dependency"], web::ExplainSession::kListedLost);
  const std::string last =
      std::string("C").append(std::to_string(web::ExplainSession::kListedLost - 1));
  EXPECT_EQ(digest["lost"].back()["missing"], nlohmann::json::array({last}));
  EXPECT_EQ(digest["counts"]["lost"], lost);
  EXPECT_EQ(digest["counts"]["preserved"], 1);
}

// On a large design the digest's grid and final tableau hold their first
// rows up to kDrawnCells cells, over at most kDrawnColumns columns, and
// count them all.
TEST(ExplainSession, DigestDrawsTheFirstRowsOfALargeDesign) {
  using web::ExplainSession;
  const auto name_of = [](std::size_t k) { return std::string(1, 'n').append(std::to_string(k)); };
  // 120 components of 4 names each (480 names, more than are drawn), and
  // one component of more names than there are cells to draw.
  for (const auto& [components, names_each] :
       {std::pair<std::size_t, std::size_t>{120, 4}, {1, ExplainSession::kDrawnCells + 10}}) {
    std::string input;
    for (std::size_t c = 0; c < components; ++c) {
      for (std::size_t k = 0; k < names_each; ++k) {
        input.append(k == 0 ? "" : ",").append(name_of(c * names_each + k));
      }
      input += '\n';
    }
    input += "\nn0->n1\n";
    SCOPED_TRACE(components);
    const std::size_t names = components * names_each;
    const std::size_t columns = std::min(names, ExplainSession::kDrawnColumns);
    const std::size_t rows =
        std::min(components, std::max<std::size_t>(1, ExplainSession::kDrawnCells / columns));
    ASSERT_LT(columns, names);
    ExplainSession session(input, "large");
    const auto digest = nlohmann::json::parse(session.digest());
    const auto& grid = digest["grid"];
    EXPECT_EQ(grid["column_count"], names);
    EXPECT_EQ(grid["columns"].size(), columns);
    EXPECT_EQ(grid["columns"].back(), name_of(columns - 1));
    EXPECT_EQ(grid["row_count"], components);
    ASSERT_EQ(grid["rows"].size(), rows);
    EXPECT_EQ(grid["rows"].back().size(), std::min(names_each, columns));
    const auto& tableau = digest["final_tableau"];
    EXPECT_EQ(tableau["row_count"], components);
    ASSERT_EQ(tableau["rows"].size(), rows);
    EXPECT_EQ(tableau["rows"].front().size(), columns);
  }
}

// The page lists the added components on their own: they are the lines the
// repaired input holds after the input's own components.
TEST(ExplainSession, AddedComponentsAreThoseOfTheRepairedInput) {
  web::ExplainSession lost("A,B\nB,C\nC,D\n\nA->D\n", "chain");
  EXPECT_EQ(lost.added_components(), "A,D\n");
  EXPECT_EQ(lost.repaired_input(), "A,B\nB,C\nC,D\nA,D\n\nA->D\n");
  web::ExplainSession preserved("A,B\n\nA->B\n", "kept");
  EXPECT_EQ(preserved.added_components(), "");
}

}  // namespace
}  // namespace fdp::testing
