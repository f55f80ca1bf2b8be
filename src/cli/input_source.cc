/*
 * Opens an INPUT operand: "-" selects a read(2) stream on descriptor 0, any other path a binary
 * ifstream once directories are refused.
 */
#include "cli/input_source.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ios>
#include <system_error>

namespace fdp {

DescriptorBuffer::int_type DescriptorBuffer::underflow() {
  for (;;) {
    // Each refill asks for up to the whole 64 KiB buffer; an EINTR interruption retries and a zero
    // count is end of file.
    const ssize_t count = ::read(descriptor_, bytes_.data(), bytes_.size());
    if (count > 0) {
      setg(bytes_.data(), bytes_.data(), bytes_.data() + count);
      return traits_type::to_int_type(bytes_[0]);
    }
    if (count == 0) {
      return traits_type::eof();
    }
    if (errno != EINTR) {
      // The istream catches this and sets its badbit; errno, which making
      // the exception leaves alone, still tells why.
      throw std::ios_base::failure("read", std::error_code(errno, std::generic_category()));
    }
  }
}

bool InputSource::open(const char* path) {
  if (is_standard_stream(path)) {
    stream_ = &standard_;
    return true;
  }
  struct stat info {};
  // Directories are rejected here rather than by the open; when stat fails, is_open decides.
  if (::stat(path, &info) == 0 && S_ISDIR(info.st_mode)) {
    return false;
  }
  file_.open(path, std::ios::in | std::ios::binary);
  stream_ = &file_;
  return file_.is_open();
}

void InputSource::close() {
  if (file_.is_open()) {
    file_.close();
  }
}

}  // namespace fdp
