// SPDX-License-Identifier: GPL-3.0-or-later
#include "listing/RowStream.h"

#include <algorithm>
#include <vector>

#include "listing/ChunkPipeline.h"

namespace scanroll::listing {
namespace {

// Cuts a list into chunks of entries, has a pipeline turn each into bytes on several threads, and
// passes the finished pieces to the sink. Part may run repeatedly, with Finish last; wrote_
// carries over between parts whether the head has gone out.
constexpr std::size_t kChunkEntries = 4096;

struct ChunkStart {
  EntryList::const_iterator it;
  std::size_t count;
};

}  // namespace

bool StreamRows(const EntryList& list, int jobs, std::string head,
                const FolderFieldWriter& folderField, const RowWriter& row, const ByteSink& write) {
  RowStreamer streamer(jobs, std::move(head), folderField, row, write);
  return streamer.Part(list) && streamer.Finish();
}

RowStreamer::RowStreamer(int jobs, std::string head, FolderFieldWriter folderField, RowWriter row,
                         ByteSink write)
    : jobs_(jobs),
      head_(std::move(head)),
      folderField_(std::move(folderField)),
      row_(std::move(row)),
      write_(std::move(write)) {}

bool RowStreamer::Part(const EntryList& list) {
  std::vector<ChunkStart> starts;
  {
    const std::size_t total = list.Count();
    auto it = list.begin();
    // 10000 entries give chunks of 4096, 4096 and 1808; the iterator moves on only while another
    // chunk follows, jumping within a folder rather than stepping entry by entry.
    for (std::size_t index = 0; index < total; index += kChunkEntries) {
      starts.push_back(ChunkStart{it, std::min(kChunkEntries, total - index)});
      if (total - index > kChunkEntries) {
        for (std::size_t left = kChunkEntries; left > 0;) {
          const std::size_t step = std::min(it.SameFolderAhead(), left);
          it.Skip(step);
          left -= step;
        }
      }
    }
  }
  std::vector<std::string> made(starts.size());
  return RunChunkPipeline(
      starts.size(), jobs_,
      [&](std::size_t index, platform::LocalTimeConverter& clock) {
        std::string& bytes = made[index];
        // The head before the first row; the chunks before are taken.
        if (index == 0 && !wrote_) bytes = std::move(head_);
        const ListedFolder* folder = nullptr;
        std::string field;
        auto it = starts[index].it;
        for (std::size_t n = starts[index].count; n > 0; --n, ++it) {
          const ListedFile entry = *it;
          // Folders are told apart by address; starting from null makes the field anew in each
          // chunk, since chunks share no state.
          if (&entry.Folder() != folder) {
            folder = &entry.Folder();
            field.clear();
            folderField_(field, *folder);
          }
          row_(bytes, entry, field, clock);
        }
      },
      [&](std::size_t index) {
        wrote_ = true;
        const bool more = write_(made[index]);
        // Swapping with an empty string frees the buffer, where clear() would keep its capacity
        // until the part ends.
        std::string().swap(made[index]);
        return more;
      },
      clocks_);
}

// With no chunk written, head_ has not been moved from, so an empty listing still gets its head.
bool RowStreamer::Finish() { return wrote_ || write_(head_); }

}  // namespace scanroll::listing
