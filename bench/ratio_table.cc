/*
 * Builds and prints the rows of the ratio table. The two row builders divide top by bottom and
 * write the target as its relation and bound. They mark the row met by comparing the ratio with
 * that bound. print_rows sets the rows out in fixed-width columns under a header.
 */
#include "bench/ratio_table.h"

#include <iomanip>
#include <sstream>

namespace fdp::bench {
namespace {

std::string target_text(const char* relation, double bound) {
  std::ostringstream text;
  text << relation << ' ' << bound;
  return text.str();
}

}  // namespace

Row at_most_row(const std::string& workload, const std::string& measure, double top, double bottom,
                double most, const std::string& detail) {
  // A bottom of 0 gives an infinite or NaN ratio, and with NaN the row is never met.
  const double value = top / bottom;
  return {workload, measure, value, target_text("<=", most), value <= most, detail};
}

Row at_least_row(const std::string& workload, const std::string& measure, double top, double bottom,
                 double least, const std::string& detail) {
  const double value = top / bottom;
  return {workload, measure, value, target_text(">=", least), value >= least, detail};
}

std::string seconds_text(double seconds) {
  std::ostringstream text;
  // For example, 0.0123 s gives "12.30 ms" and 0.25 s gives "250.0 ms".
  text << std::fixed << std::setprecision(seconds < 0.1 ? 2 : 1) << seconds * 1000 << " ms";
  return text.str();
}

// Rounds to the nearest MiB: 1536 KiB gives (1536+512)/1024 = 2, and 1535 KiB gives 1.
std::string mib_text(long kib) { return std::to_string((kib + 512) / 1024) + " MiB"; }

void print_rows(std::ostream& out, const std::vector<Row>& rows) {
  out << std::left << std::setw(17) << "workload" << std::setw(50) << "measure" << std::setw(10)
      << "ratio" << std::setw(10) << "target" << std::setw(6) << "met"
      << "from\n";
  for (const Row& row : rows) {
    std::ostringstream value;
    // Ratios of 100 or more drop their decimals: 123.456 prints "123", while 2.5 prints "2.50".
    value << std::fixed << std::setprecision(row.value >= 100 ? 0 : 2) << row.value;
    out << std::setw(17) << row.workload << std::setw(50) << row.measure << std::setw(10)
        << value.str() << std::setw(10) << row.target << std::setw(6) << (row.met ? "yes" : "NO")
        << row.detail << '\n';
  }
}

}  // namespace fdp::bench
