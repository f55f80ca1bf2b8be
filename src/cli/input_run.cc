/*
 * Reads a whole input into a Dependence store and hands it to a callback, turning a failed read,
 * exhausted memory or a length error into one line on the error stream.
 */
#include "cli/input_run.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <stdexcept>

#include "core/input/input_reader.h"
#include "core/report/run_trouble.h"

namespace fdp {

std::string_view reason_of(int error_number) {
  return error_number != 0 ? std::strerror(error_number) : "unknown error";
}

void report_trouble(std::ostream& errors, std::string_view program, std::string_view what,
                    std::string_view path, int error_number) {
  errors << program << ": " << what << " '" << path << "': " << reason_of(error_number) << '\n'
         << std::flush;
}

bool read_and_use(InputSource& in, std::string_view program, const char* input_path,
                  std::ostream& errors, const std::function<void(const Dependence&)>& use,
                  InputLines* lines) {
  try {
    Dependence store;
    // Cleared first so that after read_input errno holds only this read's error; a 0 then prints
    // as "unknown error".
    errno = 0;
    const bool read_whole = read_input(in.stream(), store, lines);
    const int read_error = errno;
    // Closed before use runs, whether or not the read was whole.
    in.close();
    if (!read_whole) {
      // Part of the input is lost: no result over the rest.
      report_trouble(errors, program, "cannot read input file", input_path, read_error);
      return false;
    }
    // Cleared again so the caller finds in errno only what use itself set.
    errno = 0;
    use(store);
    return true;
  } catch (const std::bad_alloc&) {
    write_out_of_memory(errors, program, input_path);
    errors << std::flush;
  } catch (const std::length_error& error) {
    write_too_large(errors, program, input_path, error.what());
    errors << std::flush;
  }
  return false;
}

}  // namespace fdp
