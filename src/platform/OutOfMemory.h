// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The programs' last line of defence against running out of memory: one line
// on standard error and exit status 1, instead of an abort (status 134) with
// a bare "std::bad_alloc".
#include <absl/functional/function_ref.h>

#include <cstdio>
#include <string_view>

namespace scanroll::platform {

// "<program>: nicht genug Speicher" and a line end, in the locale's set.
void ReportOutOfMemory(std::FILE* err, std::string_view program);

// Runs `body` and returns its result; when it runs out of memory, reports it
// on `err` and returns 1.
int RunReportingOutOfMemory(std::FILE* err, std::string_view program,
                            absl::FunctionRef<int()> body);

}  // namespace scanroll::platform
