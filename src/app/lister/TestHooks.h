// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Points at which the end-to-end tests can hold the lister. They are compiled
// into test builds only (the CMake option SCANROLL_TEST_HOOKS); in every other
// build each hook is an empty function and its environment variable is never
// read.
namespace scanroll::lister {

#if SCANROLL_TEST_HOOKS
// With SCANROLL_LIST_TEST_STOP_AT_TEMPORARY set (not empty), the lister stops
// itself (SIGSTOP) once its temporary output file exists, so that a test can
// signal it at that point and then let it continue.
void TestHookStopAtTemporaryFile();
#else
inline void TestHookStopAtTemporaryFile() {}
#endif

}  // namespace scanroll::lister
