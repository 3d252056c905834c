// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#ifndef _WIN32
#include <pthread.h>

#include <csignal>
#endif

#include <atomic>
#include <cstddef>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "listing/ChunkPipeline.h"

namespace scanroll::listing {
namespace {

struct PipelineCase {
  int jobs;
  std::size_t count;
  std::size_t stopAfter;  // take returns false for this index; beyond count: never
  friend void PrintTo(const PipelineCase& c, std::ostream* os) {
    *os << c.jobs << " jobs, " << c.count << " chunks, stop after " << c.stopAfter;
  }
};

class ChunkPipelineTest : public testing::TestWithParam<PipelineCase> {};

TEST_P(ChunkPipelineTest, TakesEveryChunkInOrderOnceItIsMadeAndStopsWhenAsked) {
  const PipelineCase& c = GetParam();
  std::vector<int> made(c.count, 0);
  std::vector<std::size_t> taken;
  std::atomic<std::size_t> makes{0};
  const bool complete = RunChunkPipeline(
      c.count, c.jobs,
      [&](std::size_t index, platform::LocalTimeConverter&) {
        made[index] = static_cast<int>(index) + 1;
        ++makes;
      },
      [&](std::size_t index) {
        EXPECT_EQ(made[index], static_cast<int>(index) + 1);  // what make wrote is seen
        taken.push_back(index);
        return index != c.stopAfter;
      });
  const bool stops = c.stopAfter < c.count;
  EXPECT_EQ(complete, !stops);
  std::vector<std::size_t> expected;
  for (std::size_t i = 0; i < (stops ? c.stopAfter + 1 : c.count); ++i) expected.push_back(i);
  EXPECT_EQ(taken, expected);
  // A stop leaves the rest unmade but for the few made ahead.
  if (stops) {
    EXPECT_LE(makes.load(), c.stopAfter + 1 + static_cast<std::size_t>(c.jobs) + 2);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Jobs, ChunkPipelineTest,
    testing::Values(PipelineCase{1, 0, 99}, PipelineCase{4, 0, 99}, PipelineCase{4, 1, 99},
                    PipelineCase{1, 50, 99}, PipelineCase{2, 50, 99}, PipelineCase{8, 200, 999},
                    PipelineCase{1, 50, 10}, PipelineCase{3, 50, 0}, PipelineCase{8, 200, 17}),
    [](const testing::TestParamInfo<PipelineCase>& paramInfo) {
      const PipelineCase& c = paramInfo.param;
      return "Jobs" + std::to_string(c.jobs) + "Chunks" + std::to_string(c.count) +
             (c.stopAfter < c.count ? "StopAt" + std::to_string(c.stopAfter) : "");
    });

// An exception out of `take` (running out of memory while writing) must not
// leave the worker threads waiting for ever.
TEST(ChunkPipelineStopTest, AnExceptionWhileTakingEndsTheWorkers) {
  EXPECT_THROW(RunChunkPipeline(
                   100, 4, [](std::size_t, platform::LocalTimeConverter&) {},
                   [](std::size_t index) -> bool {
                     if (index == 3) throw std::runtime_error("full");
                     return true;
                   }),
               std::runtime_error);
}

#ifndef _WIN32
// The makers run on threads that block the termination signals: such a
// signal is handled on the calling thread, never on a maker.
TEST(ChunkPipelineSignalsTest, MakersBlockTheTerminationSignals) {
  std::atomic<int> unblocked{0};
  RunChunkPipeline(
      64, 8,
      [&](std::size_t, platform::LocalTimeConverter&) {
        sigset_t mask;
        pthread_sigmask(SIG_BLOCK, nullptr, &mask);
        for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
          if (!sigismember(&mask, signal)) ++unblocked;
        }
      },
      [](std::size_t) { return true; });
  EXPECT_EQ(unblocked.load(), 0);
}
#endif

}  // namespace
}  // namespace scanroll::listing
