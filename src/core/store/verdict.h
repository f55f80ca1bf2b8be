#pragma once

// The verdict line's text, the one wording of the answer that fdpreserve's
// output file, fdexplain's reports and the warnings all use.

namespace fdp {

// "Fuggosegorzo" when the decomposition preserves every dependence, else
// "Nem fuggosegorzo".
inline const char* verdict_text(bool preserved) {
  return preserved ? "Fuggosegorzo" : "Nem fuggosegorzo";
}

}  // namespace fdp
