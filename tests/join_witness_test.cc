// The join at size: the decision on paths and stars of components against
// the literal chase, the compact form of the final tableau held to the full
// tableau both ways (expand and compress) and to the literal chase's, and
// the writers of a tableau too large to show.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "bench/join_shapes.h"
#include "core/explain/explanation.h"
#include "core/input/input_reader.h"
#include "core/join/chase.h"
#include "core/report/json_report.h"
#include "core/report/tableau_text.h"
#include "core/report/text_report.h"
#include "random_inputs.h"
#include "reference/literal_chase.h"
#include "store_of_text.h"
#include "verdict_cases.h"

namespace fdp {
namespace {

using testing::store_of_text;

// The final tableau of the literal chase, lossless or lossy.
Tableau literal_final_tableau(const Dependence& store) {
  LiteralTableau tableau(store);
  tableau.chase_to_end();
  return tableau.numbered();
}

JoinResult chase_asking(const Dependence& store, bool steps, bool compact) {
  std::vector<std::uint32_t> all(store.dependence_count());
  std::iota(all.begin(), all.end(), 0U);
  JoinRequest request;
  request.steps = steps;
  request.compact = compact;
  return chase(store, all, request);
}

// The verdict of every kind of request against the literal chase, and the
// compact form against the literal final tableau, both ways.
void expect_all_forms_match_literal(const Dependence& store) {
  const JoinResult literal = literal_chase(store);
  const Tableau final_tableau = literal_final_tableau(store);
  const bool whole = shown_whole(final_tableau.rows, final_tableau.columns.size());
  for (const bool steps : {false, true}) {
    SCOPED_TRACE(steps ? "with steps" : "without steps");
    JoinResult plain = chase_asking(store, steps, false);
    EXPECT_EQ(plain.lossless, literal.lossless);
    EXPECT_EQ(plain.component, literal.component);
    EXPECT_FALSE(plain.compact);
    if (!literal.lossless) {
      EXPECT_EQ(plain.joined, literal.joined);
      EXPECT_EQ(plain.tableau.columns, literal.tableau.columns);
      EXPECT_EQ(plain.tableau.rows, literal.tableau.rows);
      EXPECT_EQ(plain.tableau.symbols,
                whole ? literal.tableau.symbols : std::vector<std::uint32_t>{});
    }
    const JoinResult full = chase_asking(store, steps, true);
    ASSERT_TRUE(full.compact);
    EXPECT_EQ(full.lossless, literal.lossless);
    EXPECT_EQ(full.component, literal.component);
    EXPECT_EQ(full.joined, literal.joined);
    EXPECT_EQ(full.steps, plain.steps);
    EXPECT_EQ(expand(*full.compact), final_tableau);
    EXPECT_EQ(compress(final_tableau), *full.compact);
    EXPECT_EQ(full.tableau.symbols, whole ? final_tableau.symbols : std::vector<std::uint32_t>{});
  }
}

TEST(JoinWitness, VerdictCasesInEveryForm) {
  for (const auto& c : testing::verdict_cases()) {
    SCOPED_TRACE(c.name);
    expect_all_forms_match_literal(testing::store_of(c.components, c.dependences));
  }
}

TEST(JoinWitness, RandomInputsInEveryForm) {
  constexpr std::size_t kInputs = 3000;
  testing::RandomInputs inputs(20261217, {2, 6, 6, 4, 0, 8});
  for (std::size_t n = 0; n < kInputs && !HasFailure(); ++n) {
    const testing::Input input = inputs.next();
    SCOPED_TRACE("input " + std::to_string(n) + ":\n" + testing::text_of(input));
    expect_all_forms_match_literal(testing::store_of(input));
  }
}

// Paths and stars on both sides of the bound of a tableau shown whole: the
// shapes where the decision follows one row (bench/join_shapes.h).
TEST(JoinWitness, PathsAndStarsInEveryForm) {
  for (const std::size_t n : {1, 2, 3, 7, 49, 50, 64}) {
    for (const bool lossy : {false, true}) {
      SCOPED_TRACE(std::to_string(n) + (lossy ? " lossy" : " lossless"));
      std::ostringstream path;
      bench::write_join_path(path, n, lossy);
      const Dependence path_store = store_of_text(path.str());
      expect_all_forms_match_literal(path_store);
      EXPECT_EQ(literal_chase(path_store).lossless, !lossy || n == 1);
      std::ostringstream star;
      bench::write_join_star(star, n, lossy, 7);
      const Dependence star_store = store_of_text(star.str());
      expect_all_forms_match_literal(star_store);
      EXPECT_EQ(literal_chase(star_store).lossless, !lossy);
    }
  }
}

// Where only symbols that are not distinguished link the rows, the row
// followed alone proves nothing and the chase decides, lossless or lossy.
TEST(JoinWitness, AgreementsOnOtherSymbolsDecide) {
  // Components x0,b0 and bi,bi+1; bi->di and di->bi+1, di in no component.
  std::ostringstream components;
  std::ostringstream rules;
  components << "x0,b0\n";
  for (int i = 0; i < 60; ++i) {
    components << 'b' << i << ",b" << i + 1 << '\n';
    rules << 'b' << i << "->d" << i << "\nd" << i << "->b" << i + 1 << '\n';
  }
  const std::string lossless = components.str();
  const std::string lossy = lossless;
  const Dependence yes = store_of_text(lossless + "\n" + rules.str());
  expect_all_forms_match_literal(yes);
  EXPECT_TRUE(literal_chase(yes).lossless);
  // Without b0->d0 the first row reaches nothing.
  const std::string without_first = rules.str().substr(rules.str().find('\n') + 1);
  const Dependence no = store_of_text(lossy + "\n" + without_first);
  expect_all_forms_match_literal(no);
  EXPECT_FALSE(literal_chase(no).lossless);
}

// A lossy tableau past the bound: the report gives its size in one line, the
// table goes to the tableau file, and JSON gives the compact form without
// "rows", while the digest keeps its first rows.
TEST(JoinWitness, LargeTableauIsSummarisedAndWrittenWhole) {
  std::ostringstream input;
  bench::write_join_path(input, 60, true);
  const Dependence store = store_of_text(input.str());
  ExplainOptions options;
  const Explanation plain = explain(store, options);
  std::ostringstream text;
  write_text_report(text, store, plain);
  EXPECT_NE(text.str().find("\njoin: lossy\n\ttableau of 60 rows and 61 columns, too large to "
                            "show: --tableau FILE writes it whole\nFuggosegorzo\n"),
            std::string::npos);

  options.witness = true;
  const Explanation full = explain(store, options);
  std::ostringstream table;
  write_tableau_text(table, store, full.join);
  std::istringstream lines(table.str());
  std::string line;
  std::size_t count = 0;
  for (; std::getline(lines, line); ++count) {
    EXPECT_EQ(line[0], '\t');
  }
  EXPECT_EQ(count, 62U);  // the header, 60 rows and the joined row
  JoinResult whole = full.join;
  whole.tableau = expand(*full.join.compact);
  whole.compact.reset();
  std::ostringstream from_symbols;
  write_tableau_text(from_symbols, store, whole);
  EXPECT_EQ(from_symbols.str(), table.str());

  std::ostringstream document;
  write_json_report(document, store, full);
  const auto join = nlohmann::json::parse(document.str()).at("join");
  EXPECT_FALSE(join.at("tableau").contains("rows"));
  EXPECT_EQ(join.at("tableau").at("compact").at("distinguished").size(), 60U);
  std::ostringstream digest;
  write_json_digest(digest, store, full, 10, 61 * 3);
  const auto rows = nlohmann::json::parse(digest.str()).at("join").at("tableau").at("rows");
  ASSERT_EQ(rows.size(), 3U);
  EXPECT_EQ(rows[2].size(), 61U);
  EXPECT_EQ(rows[2][2], "a");
  EXPECT_EQ(rows[2][3], "a");
}

// The compact form in JSON, for a tableau past the bound: expanding it as
// the manual says gives the rows that the digest lists.
TEST(JsonWitness, CompactFormExpandsToRows) {
  testing::RandomInputs inputs(5, {2, 6, 6, 4, 0, 8});
  for (std::size_t n = 0; n < 300 && !HasFailure(); ++n) {
    testing::Input input = inputs.next();
    for (int k = 0; k <= 50; ++k) {
      // Components of their own, past the bound of 50 rows.
      input.components.insert(input.components.begin(), std::to_string(k));
    }
    SCOPED_TRACE(testing::text_of(input));
    const Dependence store = testing::store_of(input);
    ExplainOptions options;
    options.witness = true;
    const Explanation result = explain(store, options);
    std::ostringstream out;
    write_json_report(out, store, result);
    const auto tableau = nlohmann::json::parse(out.str()).at("join").at("tableau");
    EXPECT_FALSE(tableau.contains("rows"));
    std::ostringstream digest;
    write_json_digest(digest, store, result, 0, std::size_t{1} << 30);
    const auto listed = nlohmann::json::parse(digest.str()).at("join").at("tableau").at("rows");
    const std::size_t width = tableau.at("columns").size();
    const auto& compact = tableau.at("compact");
    // 0 for a, n for bn, kUnset for a cell that holds a symbol of its own.
    constexpr std::uint64_t kUnset = UINT64_MAX;
    std::vector<std::vector<std::uint64_t>> rows(compact.at("distinguished").size(),
                                                 std::vector<std::uint64_t>(width, kUnset));
    for (std::size_t row = 0; row < rows.size(); ++row) {
      for (const auto& column : compact.at("distinguished")[row]) {
        rows[row][column.get<std::size_t>() - 1] = 0;
      }
    }
    for (const auto& shared : compact.at("shared")) {
      const std::string symbol = shared.at("symbol").get<std::string>();
      for (const auto& row : shared.at("rows")) {
        rows[row.get<std::size_t>() - 1][shared.at("column").get<std::size_t>() - 1] =
            std::stoull(symbol.substr(1));
      }
    }
    std::uint64_t last = 0;
    auto expanded = nlohmann::json::array();
    for (auto& row : rows) {
      auto& symbols = expanded.emplace_back(nlohmann::json::array());
      for (std::uint64_t& symbol : row) {
        if (symbol == kUnset) {
          symbol = ++last;
        } else if (symbol > last) {
          EXPECT_EQ(symbol, last + 1);  // a shared symbol's first cell
          last = symbol;
        }
        std::ostringstream text;
        text << 'b' << symbol;
        symbols.push_back(symbol == 0 ? nlohmann::json("a") : nlohmann::json(text.str()));
      }
    }
    EXPECT_EQ(listed, expanded);
  }
}

}  // namespace
}  // namespace fdp
