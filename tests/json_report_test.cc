// The JSON report: every name comes back as its exact bytes, the UTF-8 test
// that decides how a name is written agrees with the JSON library's, and a
// whole document holds what the text report says.

#include "core/report/json_report.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/input/input_reader.h"
#include "core/report/utf8.h"
#include "store_of_text.h"

namespace fdp {
namespace {

using nlohmann::json;

using testing::store_of_text;

// Runs explain with the given options, writes the JSON report to a string and parses it back, so
// each test compares parsed values, where key order and spacing do not matter.
json document_of(const Dependence& store, const ExplainOptions& options) {
  std::ostringstream out;
  write_json_report(out, store, explain(store, options));
  return json::parse(out.str());
}

// A name's bytes from its JSON value: a string, or {"hex": ...}.
std::string bytes_of(const json& name) {
  // A name that is valid UTF-8 is written as a plain JSON string and comes back as it stands.
  if (name.is_string()) {
    return name.get<std::string>();
  }
  // Any other name is an object whose "hex" holds two hex digits per byte.
  const std::string hex = name.at("hex").get<std::string>();
  std::string bytes;
  for (std::size_t at = 0; at < hex.size(); at += 2) {
    // Each pair is read in base 16 and narrowed to a char, so "00" yields a NUL byte that stays
    // inside the std::string.
    bytes += static_cast<char>(std::stoi(hex.substr(at, 2), nullptr, 16));
  }
  return bytes;
}

// Reads a JSON array of names, in either form, back into an AttributeList in array order, so it
// compares directly with the store's own lists.
AttributeList list_of(const json& names) {
  AttributeList list;
  for (const json& name : names) {
    list.push_back(bytes_of(name));
  }
  return list;
}

TEST(JsonReport, EveryNameComesBackAsItsBytes) {
  // Built with an explicit length of 3 so the NUL stays inside the name; from the literal alone
  // the name would end after "N".
  const std::string nul("N\0L", 3);
  const std::string surrogate = "\xED\xA0\x80";  // U+D800's bytes
  // One component line of eight comma-separated names, then a blank line, then three dependency
  // lines that reuse the odd names on both sides; names[k] in the checks below is the k-th name of
  // this component.
  const std::string text = "A," + nul + ",\xFF,C\rR," + surrogate + ",,\xC5\x91,\"q\\\n\n" + nul +
                           "->\xFF," + surrogate + "\n->C\rR\n\xC5\x91->\"q\\\n";
  const Dependence store = store_of_text(text);
  const json document = document_of(store, {});
  const auto components = store.decomposition();
  // The counts must match before any entry is read by index.
  ASSERT_EQ(document.at("components").size(), components.size());
  EXPECT_EQ(list_of(document.at("components")[0]), components[0]);
  const auto dependences = store.dependences();
  ASSERT_EQ(document.at("dependencies").size(), dependences.size());
  // Both sides of every dependency must come back byte for byte; the index is streamed so a
  // failure names the entry.
  for (std::size_t i = 0; i < dependences.size(); ++i) {
    const json& entry = document.at("dependencies")[i];
    EXPECT_EQ(list_of(entry.at("left")), dependences[i].first) << i;
    EXPECT_EQ(list_of(entry.at("right")), dependences[i].second) << i;
  }
  // Valid UTF-8 stays a string; the others are bytes.
  const json& names = document.at("components")[0];
  EXPECT_TRUE(names[1].is_string());  // NUL is a character
  EXPECT_TRUE(names[2].is_object());  // 0xFF is not
  EXPECT_TRUE(names[3].is_string());  // nor is CR anything odd
  EXPECT_TRUE(names[4].is_object());  // a surrogate's bytes are not UTF-8
  EXPECT_EQ(names[5], "");            // the empty name
  EXPECT_EQ(names[6], "\xC5\x91");    // ő
  EXPECT_EQ(names[7], "\"q\\");
}

TEST(JsonReport, Utf8TestAgreesWithTheLibrary) {
  // The library's dump throws type_error on a string that is not valid UTF-8, so whether it throws
  // tells what the library accepts.
  const auto library_accepts = [](const std::string& bytes) {
    try {
      (void)json(bytes).dump();
      return true;
    } catch (const json::type_error&) {
      return false;
    }
  };
  // Hand-picked cases of every sequence length, both just inside and just outside the encoding's
  // rules, plus the empty string and a lone NUL built with an explicit length.
  std::vector<std::string> cases = {"",
                                    "plain",
                                    "\xC5\x91",
                                    "\xE2\x82\xAC",
                                    "\xF0\x9F\x98\x80",
                                    "\xC0\x80",
                                    "\xE0\x80\x80",
                                    "\xED\xA0\x80",
                                    "\xED\x9F\xBF",
                                    "\xF4\x90\x80\x80",
                                    "\xF4\x8F\xBF\xBF",
                                    "\x80",
                                    "\xC5",
                                    "\xE2\x82",
                                    "\xFE",
                                    std::string("\0", 1)};
  // A fixed seed keeps the random cases the same on every run, so a failure can be reproduced.
  std::mt19937_64 rng(7);
  for (int n = 0; n < 20000; ++n) {
    std::string bytes;
    // Zero to four bytes per case; zero gives one more empty string.
    for (std::size_t k = rng() % 5; k > 0; --k) {
      // Mostly bytes near the edges of the UTF-8 ranges.
      static const unsigned char kBytes[] = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F,
                                             0xA0, 0xBF, 0xC0, 0xC1, 0xC2, 0xDF, 0xE0,
                                             0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF};
      // sizeof on an array of unsigned char is its element count, so every entry can be drawn.
      bytes += static_cast<char>(kBytes[rng() % sizeof(kBytes)]);
    }
    cases.push_back(bytes);
  }
  for (const std::string& bytes : cases) {
    EXPECT_EQ(valid_utf8(bytes), library_accepts(bytes))
        << json(json::binary(std::vector<std::uint8_t>(bytes.begin(), bytes.end()))).dump();
  }
}

TEST(JsonReport, HoldsWhatTheTextReportSays) {
  // D is in no component, so A->D cannot be preserved, while B->C holds in the second component.
  const Dependence store = store_of_text("A,B\nB,C\n\nB->C\nA->D\n");
  ExplainOptions options;
  // trace adds the "steps" arrays to each dependency and to the join, and repair adds the "repair"
  // object, as the expected document shows.
  options.trace = true;
  options.repair = true;
  const json expected = json::parse(R"({
    "format": "fdexplain", "version": 1,
    "components": [["A", "B"], ["B", "C"]],
    "dependencies": [
      {"left": ["B"], "right": ["C"], "preserved": true,
       "steps": [{"pass": 1, "component": 2, "added": ["C"]}]},
      {"left": ["A"], "right": ["D"], "preserved": false, "missing": ["D"], "reached": ["A"],
       "steps": []}],
    "counts": {"preserved": 1, "lost": 1},
    "join": {"lossless": true, "component": 1,
             "steps": [{"dependency": 1, "rows": [1, 2], "agreed": ["C"]}]},
    "warnings": [],
    "repair": {"added": [["A", "D"]]},
    "verdict": "Nem fuggosegorzo"})");
  // The whole document must be equal, so any key the writer adds or drops fails the test.
  EXPECT_EQ(document_of(store, options), expected);

  // Without options: no steps, no repair; a lossy join with its tableau.
  const json plain = document_of(store_of_text("A,B\nC,D\n\nA->B\n"), {});
  EXPECT_EQ(plain.at("dependencies")[0],
            json::parse(R"({"left":["A"],"right":["B"],"preserved":true})"));
  EXPECT_FALSE(plain.contains("repair"));
  // The lossy join is written with its tableau rows, "a" in distinguished cells and numbered "b"
  // symbols elsewhere, and with the joined row.
  EXPECT_EQ(plain.at("join"), json::parse(R"({"lossless": false,
    "tableau": {"columns": ["A", "B", "C", "D"], "r_columns": 4,
                "rows": [["a", "a", "b1", "b2"], ["b3", "b4", "a", "a"]]},
    "joined": ["a", "a", "a", "a"]})"));
  EXPECT_EQ(plain.at("verdict"), "Fuggosegorzo");
}

}  // namespace
}  // namespace fdp
