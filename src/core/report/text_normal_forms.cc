/*
 * Writes the normal-forms lines: one per component with its form, its keys and any witness, then
 * the keys of R. Key lists are cut at a fixed count, with a count of the keys left out.
 */
#include "core/report/text_normal_forms.h"

#include <algorithm>
#include <cstddef>

#include "core/report/echo.h"

namespace fdp {
namespace {

constexpr std::size_t kKeysListed = 10;

// The form a witness shows the component falls short of.
const char* broken_by_witness(NormalForm form) {
  // A 2NF component breaks 3NF and a 1NF one breaks 2NF; every other form, 3NF and undecided
  // included, names BCNF.
  switch (form) {
    case NormalForm::k2nf:
      return "3NF";
    case NormalForm::k1nf:
      return "2NF";
    default:
      return "BCNF";
  }
}

void write_component(TextSink& out, const Dependence& store, std::size_t c,
                     const ComponentForm& form) {
  out << "normal form\tcomponent " << c + 1 << " (";
  write_ids(out, store.names(), store.components()[c]);
  out << ")\t" << std::string_view(normal_form_name(form.form)) << "\tkeys: ";
  write_keys(out, store.names(), form.keys);
  if (form.violation) {
    out << '\t';
    write_witness(out, store, form);
  }
  out << '\n';
}

}  // namespace

void write_keys(TextSink& out, const NameTable& names, const KeyList& list) {
  // At most kKeysListed keys are written; e.g. 13 keys write 10, then "; and 3 more".
  const std::size_t listed = std::min(list.keys.size(), kKeysListed);
  for (std::size_t k = 0; k < listed; ++k) {
    if (k != 0) {
      out << "; ";
    }
    write_ids(out, names, list.keys[k]);
  }
  // The separator is empty only when no key was written, so an empty incomplete list reads "and
  // more, not all counted" alone.
  const char* separator = listed == 0 ? "" : "; ";
  if (list.keys.size() > listed) {
    out << separator << "and " << list.keys.size() - listed << " more";
    separator = "; ";
  }
  if (!list.complete) {
    out << separator << "and more, not all counted";
  }
}

void write_witness(TextSink& out, const Dependence& store, const ComponentForm& form) {
  // Writes nothing without a violation, so it may be called for any component.
  if (form.violation) {
    out << std::string_view(broken_by_witness(form.form)) << " fails: ";
    write_ids(out, store.names(), form.violation->left);
    out << "->" << store.names().name(form.violation->right);
  }
}

void write_normal_forms(TextSink& out, const Dependence& store, const NormalForms& forms) {
  for (std::size_t c = 0; c < forms.components.size(); ++c) {
    write_component(out, store, c, forms.components[c]);
  }
  out << "keys of R\t";
  write_keys(out, store.names(), forms.relation_keys);
  out << '\n';
}

}  // namespace fdp
