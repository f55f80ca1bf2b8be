#pragma once

// ByteBuffer: a buffer of bytes for reading or writing in blocks, which
// starts small and doubles, when asked, up to its limit. Its bytes are not
// zeroed: a user looks only at the bytes it put there. Starting small keeps a
// small input or report from paying for (allocating, touching) a whole block,
// which matters to a process that handles many small ones, as the fuzzer
// does; a large one reaches the limit after a few doublings.

#include <algorithm>
#include <cstddef>
#include <memory>

namespace fdp {

class ByteBuffer {
 public:
  // A buffer of min(first, limit) bytes, at least 1, that grows to `limit`.
  ByteBuffer(std::size_t first, std::size_t limit)
      : limit_(limit > 0 ? limit : 1),
        size_(first > 0 && first < limit_ ? first : limit_),
        bytes_(make(size_)) {}

  [[nodiscard]] char* data() { return bytes_.get(); }
  [[nodiscard]] const char* data() const { return bytes_.get(); }
  [[nodiscard]] std::size_t size() const { return size_; }

  // Doubles the size, up to the limit, dropping the contents; false once
  // the buffer has its limit.
  bool grow() {
    if (size_ == limit_ || size_ == 0) {  // never 0: said for the analyzer
      return false;
    }
    size_ = std::min(limit_, size_ * 2);
    bytes_ = make(size_);
    return true;
  }

 private:
  // std::make_unique (and std::vector) would zero the bytes, which is the
  // cost this buffer is for avoiding.
  // NOLINTNEXTLINE(modernize-avoid-c-arrays)
  static std::unique_ptr<char[]> make(std::size_t size) {
    return std::unique_ptr<char[]>(new char[size]);  // NOLINT(modernize-avoid-c-arrays)
  }

  std::size_t limit_;
  std::size_t size_;
  std::unique_ptr<char[]> bytes_;  // NOLINT(modernize-avoid-c-arrays)
};

}  // namespace fdp
