// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Points at which the end-to-end tests can hold the lister. They are compiled
// into test builds only (the CMake option SCANROLL_TEST_HOOKS); in every other
// build each hook is an empty function and its environment variable is never
// read.
#include <cstddef>

namespace scanroll::lister {

#if SCANROLL_TEST_HOOKS
// With SCANROLL_LIST_TEST_STOP_AT_TEMPORARY set (not empty), the lister stops
// itself (SIGSTOP) once its temporary output file exists, so that a test can
// signal it at that point and then let it continue.
void TestHookStopAtTemporaryFile();
// SCANROLL_LIST_TEST_PART_ENTRIES (a count) in place of `entries`, the
// fewest entries of a part of the listing written while the walk runs: a
// small tree is then written in parts too.
std::size_t TestHookLeastPartEntries(std::size_t entries);
#else
inline void TestHookStopAtTemporaryFile() {}
inline std::size_t TestHookLeastPartEntries(std::size_t entries) { return entries; }
#endif

}  // namespace scanroll::lister
