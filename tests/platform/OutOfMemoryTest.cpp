// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdio>
#include <new>
#include <stdexcept>
#include <string>

#include "platform/OutOfMemory.h"

namespace scanroll::platform {
namespace {

// Checks that RunReportingOutOfMemory turns a std::bad_alloc from its body into one line on the
// given stream and the result 1. Contents rewinds before it reads, since writing and reading share
// one file position.
std::string Contents(std::FILE* file) {
  std::rewind(file);
  std::string text;
  for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
  return text;
}

TEST(OutOfMemoryTest, RunningOutOfMemoryIsOneLineAndStatusOne) {
  std::FILE* err = std::tmpfile();
  ASSERT_NE(err, nullptr);
  EXPECT_EQ(RunReportingOutOfMemory(err, "scanroll-list", []() -> int { throw std::bad_alloc(); }),
            1);
  EXPECT_EQ(Contents(err), "scanroll-list: nicht genug Speicher\n");
  std::fclose(err);
}

TEST(OutOfMemoryTest, TheBodysResultAndOtherErrorsPassThrough) {
  std::FILE* err = std::tmpfile();
  ASSERT_NE(err, nullptr);
  EXPECT_EQ(RunReportingOutOfMemory(err, "scanroll", [] { return 7; }), 7);
  EXPECT_THROW(
      RunReportingOutOfMemory(err, "scanroll", []() -> int { throw std::runtime_error("other"); }),
      std::runtime_error);
  // Neither the plain result nor the other exception may leave a line, so one look after both
  // calls covers them.
  EXPECT_EQ(Contents(err), "");
  std::fclose(err);
}

}  // namespace
}  // namespace scanroll::platform
