#pragma once
// Points at which the end-to-end tests can hold the lister. Each is inert
// unless its environment variable is set; nothing else uses these variables.
namespace scanroll::lister {

// Test hook: with SCANROLL_LIST_TEST_STOP_AT_TEMPORARY set (not empty), the
// lister stops itself (SIGSTOP) once its temporary output file exists, so that
// a test can signal it at that point and then let it continue.
void TestHookStopAtTemporaryFile();

}  // namespace scanroll::lister
