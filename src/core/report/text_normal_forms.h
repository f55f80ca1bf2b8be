#pragma once

// The normal forms as lines of fdexplain's text report, after the join and
// before the verdict: a line per component in input order, then the keys of
// R. Fields are separated by a tab, lists written as the echo writes them:
//
//   normal form<TAB>component 2 (course,teacher,room)<TAB>2NF<TAB>keys: course<TAB>3NF fails:
//   teacher->room keys of R<TAB>student,course
//
// The form is BCNF, 3NF, 2NF, 1NF or undecided. The keys are separated by
// "; ", the first 10 of them, then "and N more" when there are; when they
// were not all found, "and more, not all counted" ends the list. Below BCNF
// the witness names the form above the component's own that it breaks
// ("BCNF fails:" for 3NF, "3NF fails:" for 2NF, "2NF fails:" for 1NF; for
// undecided, "BCNF fails:" when one is known), with one name on its right.

#include "core/normal/normal_forms_result.h"
#include "core/report/text_sink.h"
#include "core/store/dependence.h"

namespace fdp {

void write_normal_forms(TextSink& out, const Dependence& store, const NormalForms& forms);

// The fields of those lines on their own, for the page: a list of keys as
// after "keys: ", and a component's witness ("BCNF fails: zip->city"),
// nothing when it has none.
void write_keys(TextSink& out, const NameTable& names, const KeyList& list);
void write_witness(TextSink& out, const Dependence& store, const ComponentForm& form);

}  // namespace fdp
