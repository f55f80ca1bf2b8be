#include "core/report/utf8.h"

#include <cstddef>
#include <cstdint>

namespace fdp {
namespace {

// The length of the character that starts with `lead`, and the range its
// second byte must lie in (which rules out overlong forms, surrogates and
// code points past U+10FFFF); 0 for a byte that starts no character.
struct Lead {
  std::size_t length;
  std::uint8_t low;
  std::uint8_t high;
};

Lead lead_of(std::uint8_t lead) {
  if (lead < 0x80) {
    return {1, 0, 0};
  }
  if (lead >= 0xC2 && lead <= 0xDF) {
    return {2, 0x80, 0xBF};
  }
  if (lead == 0xE0) {
    return {3, 0xA0, 0xBF};
  }
  if (lead == 0xED) {
    return {3, 0x80, 0x9F};
  }
  if (lead >= 0xE1 && lead <= 0xEF) {
    return {3, 0x80, 0xBF};
  }
  if (lead == 0xF0) {
    return {4, 0x90, 0xBF};
  }
  if (lead >= 0xF1 && lead <= 0xF3) {
    return {4, 0x80, 0xBF};
  }
  if (lead == 0xF4) {
    return {4, 0x80, 0x8F};
  }
  return {0, 0, 0};
}

bool continuation(std::uint8_t byte) { return byte >= 0x80 && byte <= 0xBF; }

}  // namespace

bool valid_utf8(std::string_view bytes) {
  for (std::size_t at = 0; at < bytes.size();) {
    const auto lead = static_cast<std::uint8_t>(bytes[at]);
    const Lead shape = lead_of(lead);
    if (shape.length == 0 || at + shape.length > bytes.size()) {
      return false;
    }
    if (shape.length > 1) {
      const auto second = static_cast<std::uint8_t>(bytes[at + 1]);
      if (second < shape.low || second > shape.high) {
        return false;
      }
      for (std::size_t k = 2; k < shape.length; ++k) {
        if (!continuation(static_cast<std::uint8_t>(bytes[at + k]))) {
          return false;
        }
      }
    }
    at += shape.length;
  }
  return true;
}

}  // namespace fdp
