// SPDX-License-Identifier: GPL-3.0-or-later
#include "listing/ChunkPipeline.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/WorkerThread.h"

namespace scanroll::listing {

bool RunChunkPipeline(std::size_t count, int jobs, const ChunkMaker& make, const ChunkTaker& take) {
  TimeConverters clocks;
  return RunChunkPipeline(count, jobs, make, take, clocks);
}

bool RunChunkPipeline(std::size_t count, int jobs, const ChunkMaker& make, const ChunkTaker& take,
                      TimeConverters& clocks) {
  // No more threads than chunks: a short listing starts few.
  const int threads = static_cast<int>(
      std::min<std::size_t>(static_cast<std::size_t>(std::clamp(jobs, 1, 256)), count));
  if (threads == 0) return true;
  // Each thread's converter, made here before any thread starts: making one
  // reads the zone's rules (tzset), which is not for several threads at once.
  if (clocks.size() < static_cast<std::size_t>(threads)) {
    clocks.resize(static_cast<std::size_t>(threads));
  }
  if (threads == 1) {
    for (std::size_t i = 0; i < count; ++i) {
      make(i, clocks.front());
      if (!take(i)) return false;
    }
    return true;
  }

  // Threads make the chunks a little ahead of the one taken next, so that
  // only a few are held at a time. The taker and the makers wait on signals
  // of their own: a wake-up of every thread per chunk would cost more than
  // making the chunk.
  const std::size_t ahead = static_cast<std::size_t>(threads) + 2;
  std::mutex mutex;
  std::condition_variable made, room;
  std::vector<bool> done(count, false);
  std::size_t next = 0, taken = 0;
  bool stop = false;
  auto work = [&](platform::LocalTimeConverter& clock) {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
      room.wait(lock, [&] { return stop || next >= count || next < taken + ahead; });
      if (stop || next >= count) return;
      const std::size_t index = next++;
      lock.unlock();
      make(index, clock);
      lock.lock();
      done[index] = true;
      if (index == taken) made.notify_one();  // the one the taker waits for
    }
  };
  // Whatever ends the taking (the last chunk, a stop, an exception out of
  // `take`), the workers are told to stop before they are joined.
  struct StopAndJoin {
    std::mutex& mutex;
    std::condition_variable& room;
    bool& stop;
    std::vector<std::jthread> workers;
    ~StopAndJoin() {
      {
        const std::lock_guard<std::mutex> lock(mutex);
        stop = true;
      }
      room.notify_all();
    }  // the workers are joined here, after the stop
  } threadsOf{mutex, room, stop, {}};
  for (std::size_t i = 0; i < static_cast<std::size_t>(threads); ++i) {
    platform::LocalTimeConverter& clock = clocks[i];
    threadsOf.workers.push_back(platform::StartWorkerThread([&work, &clock] { work(clock); }));
  }

  std::unique_lock<std::mutex> lock(mutex);
  while (taken < count) {
    made.wait(lock, [&] { return done[taken]; });
    const std::size_t index = taken++;
    room.notify_one();  // room for one more chunk ahead
    lock.unlock();
    const bool more = take(index);
    lock.lock();
    if (!more) return false;
  }
  return true;
}

}  // namespace scanroll::listing
