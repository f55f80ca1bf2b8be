#pragma once

// Whether bytes are valid UTF-8: every character in its shortest form, no
// surrogate (U+D800 to U+DFFF) and nothing past U+10FFFF, as RFC 3629 and
// JSON want. Names are bytes; the JSON report writes the valid ones as
// strings and the others by their bytes.

#include <string_view>

namespace fdp {

bool valid_utf8(std::string_view bytes);

}  // namespace fdp
