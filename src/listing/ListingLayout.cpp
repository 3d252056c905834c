// SPDX-License-Identifier: GPL-3.0-or-later
#include "listing/ListingLayout.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "listing/NumberUtils.h"
#include "util/StringUtils.h"

namespace scanroll::listing {
namespace {

int HeldWidth(int width) { return std::clamp(width, 1, 99); }

bool IsControl(char16_t c) { return c < 0x20 || c == 0x7F; }

// Linux names may hold line breaks and other control characters; written as
// they are, one file would become two lines of the listing, the second one
// posing as a header or file line of its own. They show as "?".
void AppendShown(std::u16string& out, std::u16string_view text) {
  if (std::none_of(text.begin(), text.end(), IsControl)) {
    out += text;
    return;
  }
  for (const char16_t c : text) out += IsControl(c) ? u'?' : c;
}

}  // namespace

EntryFormatter::EntryFormatter(const LayoutOptions& options, LayoutContext& context)
    : options_(options),
      context_(context),
      date_(context.formats.shortDateFormat, context.formats),
      time_(context.formats.longTimeFormat, context.formats),
      nameWidth_(HeldWidth(options.name.width) - 1),
      sizeWidth_(HeldWidth(options.size.width) - 1),
      dateWidth_(HeldWidth(options.date.width) - 1),
      attributeWidth_(HeldWidth(options.attributes.width)) {}

void EntryFormatter::Append(std::u16string& line, const FileRecord& record) {
  line += u"  ";
  if (options_.name.shown) {
    field_.clear();
    AppendShown(field_, record.name);
    field_ += u' ';
    util::AppendPadRight(line, field_, nameWidth_);
  }
  if (options_.size.shown) {
    field_.clear();
    AppendSizeText(field_, record.size);
    field_ += u' ';
    util::AppendPadLeft(line, field_, sizeWidth_);
  }
  if (options_.date.shown) {
    field_.clear();
    AppendTimeStamp(field_, record.lastWriteTime);
    field_ += u' ';
    util::AppendPadLeft(line, field_, dateWidth_);
  }
  if (options_.attributes.shown) {
    const char16_t letters[4] = {record.attributes & kReadOnlyAttribute ? u'r' : u'-',
                                 record.attributes & kArchiveAttribute ? u'a' : u'-',
                                 record.attributes & kHiddenAttribute ? u'h' : u'-',
                                 record.attributes & kSystemAttribute ? u's' : u'-'};
    util::AppendPadLeft(line, std::u16string_view(letters, 4), attributeWidth_);
  }
}

void EntryFormatter::AppendSizeText(std::u16string& out, std::int64_t size) const {
  switch (options_.sizeMode) {
    case static_cast<int>(SizeMode::Bytes):
      AppendInteger(out, size, -1, context_.formats);
      break;
    case static_cast<int>(SizeMode::Decimal):
      AppendSize(out, size, true, false, u'\0', context_.formats);
      break;
    default:  // "binär", and no choice at all
      AppendSize(out, size, false, false, u'\0', context_.formats);
      break;
  }
}

// The date, then a blank and the time unless it is exactly midnight; a time
// that cannot be converted shows as the zero date.
void EntryFormatter::AppendTimeStamp(std::u16string& out, platform::FileTime utc) {
  platform::LocalDateTime local;
  if (context_.clock != nullptr) context_.clock->ToLocal(utc, local);
  date_.AppendTo(out, local);
  if (!local.IsMidnight()) {
    out += u' ';
    time_.AppendTo(out, local);
  }
}

std::u16string FormatEntry(const FileRecord& record, const LayoutOptions& options,
                           LayoutContext& context) {
  std::u16string line;
  EntryFormatter(options, context).Append(line, record);
  return line;
}

namespace {

// Where a stretch of the listing starts: the group of the entry before it
// and the depth its indent comes from (none before the first header).
struct LayoutState {
  GroupNumber group = 0;
  Depth indentDepth = -1;
};

// The lines of `count` entries from `it` on, as the whole walk makes them.
bool LayOutStretch(EntryList::const_iterator it, std::size_t count, LayoutState state,
                   const LayoutOptions& options, EntryFormatter& formatter,
                   const ListingLineSink& sink) {
  std::u16string indent;
  if (options.indent && state.indentDepth > 0) indent = util::Spaces(state.indentDepth);
  GroupNumber group = state.group;
  std::u16string line;  // reused for every line
  for (; count > 0; --count, ++it) {
    const ListedFile entry = *it;
    if (entry.Group() != group) {
      indent = options.indent ? util::Spaces(entry.FolderDepth()) : std::u16string();
      if (!options.foldersOnly && group > 0 && !sink(std::u16string_view())) return false;
      line.assign(indent);
      line += u"==> ";
      AppendShown(line, entry.FolderPath());
      if (!sink(line)) return false;
      group = entry.Group();
    }
    if (!options.foldersOnly) {
      line.assign(indent);
      formatter.Append(line, entry.Record());
      if (!sink(line)) return false;
    }
  }
  return true;
}

// Entries per chunk: enough that handing a chunk on costs little against its
// lines, few enough that the chunks made ahead of the one delivered take
// little memory.
constexpr std::size_t kChunkEntries = 1024;

struct ChunkStart {
  EntryList::const_iterator it;
  std::size_t count;
  LayoutState state;
};

}  // namespace

bool LayOutListing(const EntryList& list, const LayoutOptions& options, LayoutContext& context,
                   const ListingLineSink& sink) {
  EntryFormatter formatter(options, context);
  return LayOutStretch(list.begin(), list.Count(), LayoutState{}, options, formatter, sink);
}

bool LayOutListingInChunks(const EntryList& list, const LayoutOptions& options,
                           const platform::RegionalFormats& formats, int jobs,
                           const ListingChunkMaker& makeChunk,
                           const ListingChunkDelivery& deliver) {
  // Where each chunk starts, in one quick pass: the headers depend only on
  // the entry before.
  std::vector<ChunkStart> starts;
  {
    LayoutState state;
    std::size_t index = 0;
    const std::size_t total = list.Count();
    for (auto it = list.begin(); it != list.end(); ++it, ++index) {
      if (index % kChunkEntries == 0) {
        starts.push_back(ChunkStart{it, std::min(kChunkEntries, total - index), state});
      }
      const ListedFile entry = *it;
      if (entry.Group() != state.group) {
        state.group = entry.Group();
        state.indentDepth = entry.FolderDepth();
      }
    }
  }
  auto make = [&](const ChunkStart& start, LayoutContext& context) {
    std::unique_ptr<ListingChunk> chunk = makeChunk();
    EntryFormatter formatter(options, context);
    LayOutStretch(start.it, start.count, start.state, options, formatter,
                  [&chunk](std::u16string_view line) {
                    chunk->AddLine(line);
                    return true;
                  });
    chunk->Finish();
    return chunk;
  };
  const int threads = std::clamp(jobs, 1, 256);
  if (threads == 1 || starts.size() < 2) {
    platform::LocalTimeConverter clock;
    LayoutContext context{formats, &clock};
    for (const ChunkStart& start : starts) {
      if (!deliver(make(start, context))) return false;
    }
    return true;
  }

  // Threads make the chunks a little ahead of the one delivered next.
  const std::size_t ahead = static_cast<std::size_t>(threads) + 2;
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::unique_ptr<ListingChunk>> done(starts.size());
  std::size_t next = 0, delivered = 0;
  bool stop = false;
  auto work = [&] {
    platform::LocalTimeConverter clock;
    LayoutContext context{formats, &clock};
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
      changed.wait(lock, [&] { return stop || next >= starts.size() || next < delivered + ahead; });
      if (stop || next >= starts.size()) return;
      const std::size_t index = next++;
      lock.unlock();
      std::unique_ptr<ListingChunk> chunk = make(starts[index], context);
      lock.lock();
      done[index] = std::move(chunk);
      changed.notify_all();
    }
  };
  bool complete = true;
  {
    std::vector<std::jthread> workers;
    for (int i = 0; i < threads; ++i) workers.emplace_back(work);
    std::unique_lock<std::mutex> lock(mutex);
    while (delivered < starts.size()) {
      changed.wait(lock, [&] { return done[delivered] != nullptr; });
      std::unique_ptr<ListingChunk> chunk = std::move(done[delivered]);
      ++delivered;
      changed.notify_all();
      lock.unlock();
      const bool more = deliver(std::move(chunk));
      lock.lock();
      if (!more) {
        complete = false;
        stop = true;
        changed.notify_all();
        break;
      }
    }
  }
  return complete;
}

std::vector<std::u16string> LayOutListing(const EntryList& list, const LayoutOptions& options,
                                          LayoutContext& context) {
  std::vector<std::u16string> lines;
  // File lines, and room for the headers and blank lines of the folder groups.
  lines.reserve(list.Count() + list.Count() / 4 + 4);
  LayOutListing(list, options, context, [&lines](std::u16string_view line) {
    lines.emplace_back(line);
    return true;
  });
  return lines;
}

}  // namespace scanroll::listing
