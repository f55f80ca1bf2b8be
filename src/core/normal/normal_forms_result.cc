/*
 * Gives each form its display name and folds the components' forms into the lowest one.
 */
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

NormalForm lowest_form(const NormalForms& forms) {
  NormalForm lowest = NormalForm::kBcnf;
  bool undecided = false;
  for (const ComponentForm& component : forms.components) {
    if (component.form == NormalForm::kUndecided) {
      undecided = true;
    } else if (component.form > lowest) {
      lowest = component.form;  // the enum runs from the highest form down
    }
  }
  // Only a decided 1NF, the lowest form, outranks an undecided component; for example, 3NF with
  // undecided gives undecided.
  return undecided && lowest != NormalForm::k1nf ? NormalForm::kUndecided : lowest;
}

}  // namespace fdp
