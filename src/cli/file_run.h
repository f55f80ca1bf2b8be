#pragma once

// Running the tool on two files: the input is read, the output gets the echo
// and the verdict line. Everything that can go wrong with the files is found
// here and reported as an exit status and one console line.

#include <fstream>
#include <ostream>

namespace fdp {

// The one message of an input that cannot be read, on standard output.
inline constexpr const char* kCannotFindInput = "Sorry, cannot find the specified file";

// Opens `input_path` for reading: on success `in` is open on a file that can
// be read (not a directory). Returns false when it cannot be read.
bool open_input(const char* input_path, std::ifstream& in);

// Whether both paths name one existing regular file (same device and inode,
// through any hard or symbolic link).
bool same_regular_file(const char* first_path, const char* second_path);

// The whole fdpreserve run on two paths. `console` gets the unreadable-input
// message, `errors` every other trouble, as one line naming the path and the
// reason. Returns kExitOk after a complete output file, kExitTrouble else.
// The input file is never changed.
int run_files(const char* input_path, const char* output_path, std::ostream& console,
              std::ostream& errors);

}  // namespace fdp
