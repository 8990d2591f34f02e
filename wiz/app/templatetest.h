#ifndef TEMPLATETEST_H
#define TEMPLATETEST_H

#include "commandline.h"

// wiz --test-template DIR: each folder DIR/tests/CASE/ is one run of the
// template folder DIR, with the arguments of its file "args" (one a line),
// into a scratch location of its own, with numbered GUIDs and a fixed date,
// as a build server would run it. What it wrote (its record .wiz aside) is
// compared with CASE/expected/, and its exit status and standard error with
// CASE/status and CASE/stderr where the case has them. No compiler and no
// build system take part.
namespace templateTest {

// Prints one line per case and a unified diff of each difference; returns 0
// when every case passed (or, with request.bless, was written), else 1.
int run(const wizRequest &request);

} // namespace templateTest

#endif
