#pragma once

// The table fdmeasure prints: one row per target, the measured ratio, the
// target, whether it is met, and the figures the ratio came from.

#include <ostream>
#include <string>
#include <vector>

namespace fdp::bench {

struct Row {
  std::string workload;
  std::string measure;
  double value = 0;
  std::string target;
  bool met = false;
  std::string detail;
};

// A row for a ratio top / bottom that should be at most `most`.
Row at_most_row(const std::string& workload, const std::string& measure, double top, double bottom,
                double most, const std::string& detail);
// A row for a ratio top / bottom that should be at least `least`.
Row at_least_row(const std::string& workload, const std::string& measure, double top, double bottom,
                 double least, const std::string& detail);

std::string seconds_text(double seconds);  // "12.34 ms"
std::string mib_text(long kib);            // "11 MiB"

void print_rows(std::ostream& out, const std::vector<Row>& rows);

}  // namespace fdp::bench
