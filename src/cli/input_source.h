#pragma once

// An INPUT operand opened for reading: a file, or standard input when the
// operand is "-" (a file of that name is reached as ./-). Either way the
// bytes come exactly as they are, and a read that fails part-way sets the
// stream's badbit with errno telling why, as a failing file does, so that
// no verdict is given over part of the input.
//
// Cost: standard input is read through a buffer of 64 KiB; a file through
// its std::ifstream.

#include <array>
#include <cstddef>
#include <fstream>
#include <istream>
#include <streambuf>
#include <string_view>

namespace fdp {

// The operand that stands for standard input (and fdpreserve's standard
// output).
inline constexpr std::string_view kStandardStream = "-";

// Whether `path` is the operand "-".
inline bool is_standard_stream(const char* path) { return path == kStandardStream; }

// Reads a file descriptor with read(2). A failing read throws, which the
// istream reading it turns into its badbit; errno is left as read(2) set it.
class DescriptorBuffer : public std::streambuf {
 public:
  explicit DescriptorBuffer(int descriptor) : descriptor_(descriptor) {}

 protected:
  int_type underflow() override;

 private:
  static constexpr std::size_t kBytes = std::size_t{1} << 16;
  int descriptor_;
  std::array<char, kBytes> bytes_{};
};

class InputSource {
 public:
  InputSource() = default;
  InputSource(const InputSource&) = delete;
  InputSource& operator=(const InputSource&) = delete;
  InputSource(InputSource&&) = delete;
  InputSource& operator=(InputSource&&) = delete;
  ~InputSource() = default;

  // Opens `path` ("-": standard input, file descriptor 0). False when it
  // cannot be read: missing, unreadable, a folder. Call once.
  bool open(const char* path);

  // The stream to read; requires a successful open().
  std::istream& stream() { return *stream_; }

  // Closes a file; standard input stays open, as it belongs to the caller.
  void close();

 private:
  std::ifstream file_;
  DescriptorBuffer standard_buffer_{0};
  std::istream standard_{&standard_buffer_};
  std::istream* stream_ = nullptr;
};

}  // namespace fdp
