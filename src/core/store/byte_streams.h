#pragma once

// Streams over bytes in memory that copy nothing: ByteSource reads a string
// view in place, StringSink appends all that is written to a string the
// caller keeps (and may reuse). std::istringstream copies its input and
// std::ostringstream its output (str() returns a copy, and libc++'s buffer
// grows by resizing, which zeroes every byte first): for a report of
// megabytes in the WebAssembly build those copies cost as much as writing
// the report, and the fuzzer reads and writes every input several times.

#include <ios>
#include <streambuf>
#include <string>
#include <string_view>

namespace fdp {

class ByteSource : public std::streambuf {
 public:
  // `bytes` must outlive the stream; it is only read.
  explicit ByteSource(std::string_view bytes) {
    // The get area is never written through: the stream only reads.
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-const-cast)
    char* begin = const_cast<char*>(bytes.data());
    setg(begin, begin, begin + bytes.size());
  }
};

class StringSink : public std::streambuf {
 public:
  explicit StringSink(std::string& out) : out_(out) {}

 protected:
  std::streamsize xsputn(const char* bytes, std::streamsize count) override {
    out_.append(bytes, static_cast<std::size_t>(count));
    return count;
  }
  int_type overflow(int_type byte) override {
    if (!traits_type::eq_int_type(byte, traits_type::eof())) {
      out_.push_back(traits_type::to_char_type(byte));
    }
    return traits_type::not_eof(byte);
  }

 private:
  std::string& out_;
};

}  // namespace fdp
