// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Work on the entry list in chunks on several threads, handed on in the
// listing's order: the text listing, the CSV and the JSON Lines rows are all
// made this way, so a million-file listing is never held whole.
#include <cstddef>
#include <functional>
#include <vector>

#include "platform/LocalTime.h"

namespace scanroll::listing {

// Makes chunk `index` on some thread; `clock` is that thread's own converter.
using ChunkMaker = std::function<void(std::size_t index, platform::LocalTimeConverter& clock)>;
// Takes chunk `index` on the calling thread; false stops the pipeline.
using ChunkTaker = std::function<bool(std::size_t index)>;

// Calls make(i) for every i below `count` on up to `jobs` threads, at most a
// few chunks ahead of the one taken, and take(0), take(1), ... in order on the
// calling thread, each as soon as its chunk is made. With one job (or one
// chunk) everything runs on the calling thread. Returns false when `take`
// stopped it; make is then called for no further chunk. Whatever make(i)
// writes is seen by take(i).
bool RunChunkPipeline(std::size_t count, int jobs, const ChunkMaker& make, const ChunkTaker& take);

// The time converters of a pipeline's threads, kept from one run to the
// next: a converter learns the zone's changes as it meets them, and a new
// one asks the C library again, under its lock.
using TimeConverters = std::vector<platform::LocalTimeConverter>;

// The same with the converters of `clocks`, made there on the calling
// thread where too few are.
bool RunChunkPipeline(std::size_t count, int jobs, const ChunkMaker& make, const ChunkTaker& take,
                      TimeConverters& clocks);

}  // namespace scanroll::listing
