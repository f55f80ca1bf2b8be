#pragma once

// TextSink: text gathered in a buffer and handed to a stream in blocks of
// up to 64 KiB (1 KiB at first, doubling with each block that fills), so
// that a report made of millions of short pieces costs a few stream writes
// instead of a stream call per piece. The bytes that reach the
// stream are exactly the pieces, in order; they all have by `flush` or the
// destructor. A piece longer than the buffer goes to the stream directly.

#include <array>
#include <charconv>
#include <cstddef>
#include <cstring>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "core/store/byte_buffer.h"
#include "core/store/name_table.h"

namespace fdp {

class TextSink {
 public:
  explicit TextSink(std::ostream& out) : out_(out), buffer_(kFirstBlock, kBlock) {}
  TextSink(const TextSink&) = delete;
  TextSink& operator=(const TextSink&) = delete;
  TextSink(TextSink&&) = delete;
  TextSink& operator=(TextSink&&) = delete;
  ~TextSink() { flush(); }

  TextSink& operator<<(std::string_view text) {
    if (text.empty()) {
      return *this;  // its data() may be null, which memcpy must not see
    }
    if (text.size() > buffer_.size() - used_) {
      return put_large(text);
    }
    std::memcpy(buffer_.data() + used_, text.data(), text.size());
    used_ += text.size();
    return *this;
  }
  TextSink& operator<<(char c) {
    if (used_ == buffer_.size()) {
      flush_full();
    }
    buffer_.data()[used_++] = c;
    return *this;
  }
  TextSink& operator<<(std::size_t number) {
    // As std::to_string writes it, without building a string.
    std::array<char, 20> digits{};
    char* const end = std::to_chars(digits.data(), digits.data() + digits.size(), number).ptr;
    return *this << std::string_view(digits.data(), static_cast<std::size_t>(end - digits.data()));
  }

  // The names of `ids` joined by ",".
  void names(const NameTable& table, std::span<const NameId> ids) {
    for (std::size_t k = 0; k < ids.size(); ++k) {
      if (k != 0) {
        *this << ',';
      }
      *this << table.name(ids[k]);
    }
  }

  // Hands everything gathered so far to the stream.
  void flush() {
    out_.write(buffer_.data(), static_cast<std::streamsize>(used_));
    used_ = 0;
  }

 private:
  static constexpr std::size_t kFirstBlock = std::size_t{1} << 10;
  static constexpr std::size_t kBlock = std::size_t{1} << 16;

  // Flushes a buffer that could not take the next piece, and lets it grow.
  void flush_full() {
    flush();
    buffer_.grow();
  }

  TextSink& put_large(std::string_view text) {
    flush_full();
    if (text.size() >= buffer_.size()) {
      out_.write(text.data(), static_cast<std::streamsize>(text.size()));
      return *this;
    }
    return *this << text;
  }

  std::ostream& out_;
  ByteBuffer buffer_;
  std::size_t used_ = 0;
};

}  // namespace fdp
