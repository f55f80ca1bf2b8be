#include "core/normal/normal_forms_result.h"

namespace fdp {

const char* normal_form_name(NormalForm form) {
  switch (form) {
    case NormalForm::kBcnf:
      return "BCNF";
    case NormalForm::k3nf:
      return "3NF";
    case NormalForm::k2nf:
      return "2NF";
    case NormalForm::k1nf:
      return "1NF";
    case NormalForm::kUndecided:
      break;
  }
  return "undecided";
}

}  // namespace fdp
