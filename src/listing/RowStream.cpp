// SPDX-License-Identifier: GPL-3.0-or-later
#include "listing/RowStream.h"

#include <algorithm>
#include <vector>

#include "listing/ChunkPipeline.h"

namespace scanroll::listing {
namespace {

constexpr std::size_t kChunkEntries = 4096;

struct ChunkStart {
  EntryList::const_iterator it;
  std::size_t count;
};

}  // namespace

bool StreamRows(const EntryList& list, int jobs, std::string head,
                const FolderFieldWriter& folderField, const RowWriter& row, const ByteSink& write) {
  std::vector<ChunkStart> starts;
  {
    std::size_t index = 0;
    const std::size_t total = list.Count();
    for (auto it = list.begin(); it != list.end(); ++it, ++index) {
      if (index % kChunkEntries == 0) {
        starts.push_back(ChunkStart{it, std::min(kChunkEntries, total - index)});
      }
    }
  }
  std::vector<std::string> made(starts.size());
  bool wrote = false;
  const bool complete = RunChunkPipeline(
      starts.size(), jobs,
      [&](std::size_t index, platform::LocalTimeConverter& clock) {
        std::string& bytes = made[index];
        if (index == 0) bytes = std::move(head);
        const ListedFolder* folder = nullptr;
        std::string field;
        auto it = starts[index].it;
        for (std::size_t n = starts[index].count; n > 0; --n, ++it) {
          const ListedFile entry = *it;
          if (&entry.Folder() != folder) {
            folder = &entry.Folder();
            field.clear();
            folderField(field, *folder);
          }
          row(bytes, entry, field, clock);
        }
      },
      [&](std::size_t index) {
        wrote = true;
        const bool more = write(made[index]);
        std::string().swap(made[index]);
        return more;
      });
  if (!complete) return false;
  return wrote || write(head);
}

}  // namespace scanroll::listing
