#include "core/input/line_reader.h"

#include <cstring>

namespace fdp {
namespace {
std::string_view without_cr(std::string_view line) {
  if (!line.empty() && line.back() == '\r') {
    line.remove_suffix(1);
  }
  return line;
}

// The first chunk's size: one byte past what `in` holds ready when it says
// so and that is less than `usual` (0 and -1 say nothing certain).
std::size_t first_chunk_bytes(std::istream& in, std::size_t usual) {
  std::streambuf* buffer = in.rdbuf();
  const std::streamsize ready = buffer == nullptr ? 0 : buffer->in_avail();
  if (ready <= 0 || static_cast<std::size_t>(ready) >= usual) {
    return usual;
  }
  return static_cast<std::size_t>(ready) + 1;
}
}  // namespace

LineReader::LineReader(std::istream& in, std::size_t chunk_bytes)
    : in_(in), chunk_(first_chunk_bytes(in, kFirstChunkBytes), chunk_bytes) {}

bool LineReader::refill() {
  if (at_end_) {
    return false;
  }
  // Nothing of the chunk is in use here (pos_ == end_): a full last read
  // says more is coming, so the next one may be larger.
  if (end_ == chunk_.size()) {
    chunk_.grow();
  }
  in_.read(chunk_.data(), static_cast<std::streamsize>(chunk_.size()));
  pos_ = 0;
  end_ = static_cast<std::size_t>(in_.gcount());
  if (end_ < chunk_.size()) {
    at_end_ = true;
  }
  return end_ > 0;
}

bool LineReader::next(std::string_view& line) {
  spill_.clear();
  bool have_bytes = false;
  for (;;) {
    if (pos_ == end_ && !refill()) {
      if (!have_bytes) {
        return false;
      }
      line = spill_;  // last line, no line feed after it: keep a final CR
      return true;
    }
    const char* start = chunk_.data() + pos_;
    const auto* feed = static_cast<const char*>(std::memchr(start, '\n', end_ - pos_));
    if (feed != nullptr) {
      const auto length = static_cast<std::size_t>(feed - start);
      pos_ += length + 1;
      if (!have_bytes) {
        line = without_cr({start, length});
        return true;
      }
      spill_.append(start, length);
      line = without_cr(spill_);
      return true;
    }
    spill_.append(start, end_ - pos_);
    pos_ = end_;
    have_bytes = true;
  }
}

}  // namespace fdp
