#pragma once

// Running the tool on two files: the input is read, the output gets the echo
// and the verdict line. Everything that can go wrong with the files is found
// here and reported as an exit status and one console line. "-" as the
// input is standard input, as the output standard output.

#include <ostream>

namespace fdp {

// The one message of an input that cannot be read, on standard output.
inline constexpr const char* kCannotFindInput = "Sorry, cannot find the specified file";

// Whether the input and the output name one existing regular file (same
// device and inode, through any hard or symbolic link); "-" stands for what
// standard input, as the input, or standard output, as the output, is open on.
bool same_regular_file(const char* input_path, const char* output_path);

// The whole fdpreserve run on two paths. `console` (standard output) gets the
// unreadable-input message and, when `output_path` is "-", the output;
// `errors` every other trouble, as one line naming the path and the reason.
// Returns kExitOk after a complete output, kExitTrouble else. The input file
// is never changed.
int run_files(const char* input_path, const char* output_path, std::ostream& console,
              std::ostream& errors);

}  // namespace fdp
