// SPDX-License-Identifier: GPL-3.0-or-later
// What the lister does on one thread after its walk, before the next piece
// of the listing can be written: the parts whose order was final laid out
// while the walk ran; then the rest's folder order sealed, the layout's pass
// that finds its chunks' starts, its first chunk. Measured inside the
// process, on the lister's options (hidden files, sizes, dates, attributes);
// the walk's own last step, its one pass over the folder tree, counts to the
// walk:
//   after_walk [--jobs=N] TREE   ->   "WALK_SECONDS AFTER_SECONDS"
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "listing/EntryList.h"
#include "listing/FolderScan.h"
#include "listing/ListingLayout.h"
#include "listing/TreeWalk.h"
#include "platform/FileNames.h"
#include "platform/Processors.h"
#include "platform/RegionalFormats.h"

namespace {

using Clock = std::chrono::steady_clock;

struct NoLines final : scanroll::listing::ListingChunk {
  void AddLine(std::u16string_view, scanroll::listing::LineKind) override {}
};

}  // namespace

int main(int argc, char** argv) {
  using namespace scanroll;
  int jobs = platform::AvailableProcessors();
  const char* tree = nullptr;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.substr(0, 7) == "--jobs=") {
      const auto [end, error] = std::from_chars(arg.data() + 7, arg.data() + arg.size(), jobs);
      if (error != std::errc() || end != arg.data() + arg.size() || jobs < 1) tree = nullptr;
    } else {
      tree = argv[i];
    }
  }
  if (tree == nullptr) {
    std::fprintf(stderr, "usage: after_walk [--jobs=N] TREE\n");
    return 2;
  }
  listing::FixedScanOptions options(true, false);
  listing::ScanRequest request(options);
  request.source.folder = platform::DecodeFileName(tree);
  request.source.mask = u"*.*";
  request.jobs = jobs;
  listing::LayoutOptions layout;
  layout.size.shown = layout.date.shown = layout.attributes.shown = true;
  const platform::RegionalFormats formats = platform::ReadRegionalFormats();
  // As the lister does: the parts whose order is final laid out while the
  // walk runs, on the walk's job count.
  listing::PartedLayout parted(layout, formats, jobs);
  const auto noLines = [] { return std::make_unique<NoLines>(); };
  request.onListedPart = [&](const listing::EntryList& part) {
    return parted.LayOut(part, noLines,
                         [](std::unique_ptr<listing::ListingChunk>) { return true; });
  };
  listing::EntryList list;
  listing::ScanResult result;
  const Clock::time_point start = Clock::now();
  // BuildEntryList's steps, the walk apart from what follows it.
  list.SetCommonKeyPrefix(request.source.folder);
  listing::WalkTree(request, list, result);
  const Clock::time_point walked = Clock::now();
  list.PutInOrder(jobs);
  // The first chunk of the rest, or the end of the rest where it has none.
  Clock::time_point first = walked;
  const bool any = parted.LayOut(list, noLines, [&](std::unique_ptr<listing::ListingChunk>) {
    first = Clock::now();
    return false;  // the rest is made on every thread
  });
  if (any) first = Clock::now();
  const auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
  std::printf("%.6f %.6f\n", seconds(walked - start), seconds(first - walked));
  return 0;
}
