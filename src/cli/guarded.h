#pragma once

// The failures a run can meet once its files are open: an input too large for
// memory or for the 32-bit name numbering. Either ends the run with one line
// on the error stream instead of an abort.

#include <new>
#include <ostream>
#include <stdexcept>
#include <string_view>

namespace fdp {

// Runs `work()`; returns true when it completed, false after reporting one of
// those failures as "PROGRAM: ... 'INPUT' ...".
template <typename Work>
bool run_guarded(std::string_view program, const char* input_path, std::ostream& errors,
                 Work&& work) {
  try {
    work();
    return true;
  } catch (const std::bad_alloc&) {
    errors << program << ": not enough memory for input '" << input_path << "'\n" << std::flush;
  } catch (const std::length_error& error) {
    errors << program << ": input '" << input_path << "' is too large: " << error.what() << '\n'
           << std::flush;
  }
  return false;
}

}  // namespace fdp
