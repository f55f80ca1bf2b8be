#pragma once

// The exit statuses of both programs, as the manual pages list them.

namespace fdp {

enum ExitStatus : int {
  kExitOk = 0,
  // fdexplain only: the run succeeded and some dependence is lost.
  kExitLost = 1,
  kExitTrouble = 2,
};

}  // namespace fdp
