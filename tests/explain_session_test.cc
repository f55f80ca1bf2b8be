// The web page's session against the program: on the same bytes, every
// string the session gives is what fdexplain writes, byte for byte, and the
// status is its exit status. The inputs are the bundled examples, inputs
// that draw warnings or hold odd bytes, and seeded random ones.

#include "web/explain_session.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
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

  EXPECT_EQ(session.repaired_input(), run_process(kExplain, {"--repair", path.string()}).out);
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
    if (shown) {
      EXPECT_EQ(digest["normal_forms"], full["normal_forms"]);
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
