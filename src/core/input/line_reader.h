#pragma once

// Cuts a byte stream into lines. A line is the bytes up to the next line feed,
// which is consumed; a carriage return directly before a line feed belongs to
// the line end, so CR LF input reads like LF input. A last line without a line
// feed is still a line; a carriage return ending it is kept, since no line
// feed follows it. A read that fails ends the lines as the end of the input
// does; the stream's badbit tells the two apart.
//
// Memory: one chunk (at most 64 KiB), plus one copy of a line that spans
// chunks while it is the current line. The chunk starts at 1 KiB and doubles
// with every read that fills it, so a small input never pays for the whole
// chunk (a process that reads many small inputs, the fuzzer's, allocates and
// touches only what they need). A stream that says how many bytes it holds
// ready, fewer than 1 KiB (a string stream says all of its rest), gets a
// first chunk one byte longer than that: the first read comes up short, so
// a small text takes one chunk and one read.

#include <cstddef>
#include <istream>
#include <string>
#include <string_view>

#include "core/store/byte_buffer.h"

namespace fdp {

class LineReader {
 public:
  static constexpr std::size_t kChunkBytes = std::size_t{1} << 16;
  static constexpr std::size_t kFirstChunkBytes = std::size_t{1} << 10;

  // Reads `in` in chunks of at most `chunk_bytes` (at least 1); the lines
  // are the same for every chunk size, which only the tests choose.
  explicit LineReader(std::istream& in, std::size_t chunk_bytes = kChunkBytes);

  // Sets `line` to the next line and returns true, or returns false at the
  // end of the input. `line` stays valid until the next call.
  bool next(std::string_view& line);

 private:
  bool refill();

  std::istream& in_;
  ByteBuffer chunk_;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
  bool at_end_ = false;
  // Holds a line that spans chunks.
  std::string spill_;
};

}  // namespace fdp
