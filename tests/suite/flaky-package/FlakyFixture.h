// FlakyFixture: the unit of flakyfixture.bpl, a package for the suite's tests only.
// Each script's IDE of a suite that loads it counts itself in a file of its
// script's own (NAME.count in the folder that QUORVEL_TEST_ATTEMPTS names, one
// byte more per IDE) and shows the count in an edit of a form of its own,
// Application->FlakyForm[TForm]->AttemptEdit[TEdit], so that a script can fail
// in its first IDE and pass in the next: a flaky script on demand.
#pragma once

namespace FlakyFixture {
void Register();
}
