// SPDX-License-Identifier: GPL-3.0-or-later
#include "listing/ListingLayout.h"

#include <absl/functional/function_ref.h>

#include <algorithm>
#include <span>

#include "listing/AttributeLetters.h"
#include "listing/ChunkPipeline.h"
#include "listing/ListingTotals.h"
#include "listing/NumberUtils.h"
#include "util/StringUtils.h"

namespace scanroll::listing {
namespace {

int HeldWidth(int width) { return std::clamp(width, 1, 99); }

constexpr std::size_t kUnbounded = platform::DateTimePattern::kUnbounded;
// The size column's text in units (AppendSize) has at most 16 digits, a
// decimal separator and two decimals, a blank and the unit.
constexpr std::size_t kSizeTextRoom = 32;
// The stack buffers of one line's fields and of a time stamp.
constexpr std::size_t kFieldsRoom = 768;
constexpr std::size_t kTimeStampRoom = 384;

// Room for the date alone or the date and time.
std::size_t TimeStampRoom(const platform::DateTimePattern& date,
                          const platform::DateTimePattern& stamp) {
  if (date.MaxLength() == kUnbounded || stamp.MaxLength() == kUnbounded) return kUnbounded;
  return std::max(date.MaxLength(), stamp.MaxLength());
}

std::size_t FieldsRoom(const LayoutOptions& options, std::size_t timeStampRoom) {
  std::size_t room = 0;
  if (options.size.shown) {
    room += static_cast<std::size_t>(HeldWidth(options.size.width)) +
            std::max(kIntegerRoom, kSizeTextRoom) + 1;
  }
  if (options.date.shown) {
    if (timeStampRoom == kUnbounded) return kUnbounded;
    room += static_cast<std::size_t>(HeldWidth(options.date.width)) + timeStampRoom + 1;
  }
  if (options.attributes.shown)
    room += static_cast<std::size_t>(HeldWidth(options.attributes.width)) + 4;
  return room;
}

// Blanks in front of the text [begin, end) up to `width` units, in place
// (the room behind it must hold them); returns the new end.
char16_t* PadLeftInPlace(char16_t* begin, char16_t* end, int width) {
  const std::ptrdiff_t blanks = width - (end - begin);
  if (blanks <= 0) return end;
  std::copy_backward(begin, end, end + blanks);
  std::fill(begin, begin + blanks, u' ');
  return end + blanks;
}

}  // namespace

EntryFormatter::EntryFormatter(const LayoutOptions& options, LayoutContext& context)
    : options_(options),
      context_(context),
      date_(context.formats.shortDateFormat, context.formats),
      time_(context.formats.longTimeFormat, context.formats),
      stamp_(date_, u" ", time_),
      nameWidth_(HeldWidth(options.name.width) - 1),
      sizeWidth_(HeldWidth(options.size.width) - 1),
      dateWidth_(HeldWidth(options.date.width) - 1),
      attributeWidth_(HeldWidth(options.attributes.width)),
      timeStampRoom_(TimeStampRoom(date_, stamp_)),
      fieldsRoom_(FieldsRoom(options, timeStampRoom_)) {}

bool EntryFormatter::ToLocal(platform::FileTime utc, platform::LocalDateTime& local) const {
  return context_.clock != nullptr && context_.clock->ToLocal(utc, local);
}

void EntryFormatter::Append(std::u16string& line, const FileDetails& file) {
  line += u"  ";
  if (options_.name.shown) {
    const std::size_t at = line.size();
    util::AppendShown(line, file.name);
    EndName(line, at);
  }
  AppendFields(line, file.size, file.lastWriteTime, file.attributes);
}

void EntryFormatter::Append(std::u16string& line, const ListedFile& entry) {
  line.push_back(u' ');  // two blanks, without a call to copy them
  line.push_back(u' ');
  if (options_.name.shown) {
    // Decoded straight into the line, shown as it is decoded.
    const std::size_t at = line.size();
    entry.AppendShownName(line);
    EndName(line, at);
  }
  const FileRecord& record = entry.Record();
  AppendFields(line, record.size, record.LastWriteTime(), record.Attributes());
}

// The name is padded on the right: its blank and the padding go straight
// after it in the line.
void EntryFormatter::EndName(std::u16string& line, std::size_t at) const {
  line += u' ';
  const std::size_t written = line.size() - at;
  if (nameWidth_ > 0 && static_cast<std::size_t>(nameWidth_) > written) {
    line.append(static_cast<std::size_t>(nameWidth_) - written, u' ');
  }
}

void EntryFormatter::AppendFields(std::u16string& line, std::int64_t size,
                                  platform::FileTime lastWriteTime, std::uint32_t attributes) {
  if (fieldsRoom_ <= kFieldsRoom) {
    AppendFieldsAfterName(line, size, lastWriteTime, attributes);
    return;
  }
  if (options_.size.shown) {
    field_.clear();
    AppendSizeText(field_, size);
    field_ += u' ';
    util::AppendPadLeft(line, field_, sizeWidth_);
  }
  if (options_.date.shown) {
    field_.clear();
    AppendTimeStamp(field_, lastWriteTime);
    field_ += u' ';
    util::AppendPadLeft(line, field_, dateWidth_);
  }
  if (options_.attributes.shown) {
    const auto letters = AttributeLetters(attributes);
    util::AppendPadLeft(line, std::u16string_view(letters.data(), letters.size()), attributeWidth_);
  }
}

void EntryFormatter::AppendFieldsAfterName(std::u16string& line, std::int64_t size,
                                           platform::FileTime lastWriteTime,
                                           std::uint32_t attributes) {
  char16_t fields[kFieldsRoom];
  line.append(fields, static_cast<std::size_t>(
                          WriteFields(fields, size, lastWriteTime, attributes) - fields));
}

bool EntryFormatter::WritesUtf8Lines() const { return fieldsRoom_ <= kFieldsRoom; }

char* EntryFormatter::WriteUtf8Line(char* out, const ListedFile& entry) {
  *out++ = ' ';
  *out++ = ' ';
  if (options_.name.shown) {
    std::size_t units = 0;
    out = platform::WriteShownNativeNameUtf8(entry.NativeName(), out, units);
    *out++ = ' ';
    const std::size_t written = units + 1;
    if (nameWidth_ > 0 && static_cast<std::size_t>(nameWidth_) > written) {
      out = std::fill_n(out, static_cast<std::size_t>(nameWidth_) - written, ' ');
    }
  }
  const FileRecord& record = entry.Record();
  char16_t fields[kFieldsRoom];
  const char16_t* const end =
      WriteFields(fields, record.size, record.LastWriteTime(), record.Attributes());
  return platform::EncodeFileNameTo(
      std::u16string_view(fields, static_cast<std::size_t>(end - fields)), out);
}

char16_t* EntryFormatter::WriteFields(char16_t* at, std::int64_t size,
                                      platform::FileTime lastWriteTime, std::uint32_t attributes) {
  if (options_.size.shown) at = WriteSizeField(at, size);
  if (options_.date.shown) {
    char16_t* const begin = at;
    at = WriteTimeStamp(at, lastWriteTime);
    *at++ = u' ';
    at = PadLeftInPlace(begin, at, dateWidth_);
  }
  if (options_.attributes.shown) {
    const auto letters = AttributeLetters(attributes);
    for (int i = static_cast<int>(letters.size()); i < attributeWidth_; ++i) *at++ = u' ';
    at = std::copy(letters.begin(), letters.end(), at);
  }
  return at;
}

char16_t* EntryFormatter::WriteSizeField(char16_t* at, std::int64_t size) {
  char16_t* end = nullptr;
  if (options_.sizeMode == SizeMode::Bytes) {
    // Written backwards into a room of its own: then its length is known
    // and the blanks go in front of it at once.
    char16_t digits[kIntegerRoom];
    char16_t* const digitsEnd = digits + kIntegerRoom;
    const char16_t* first =
        WriteIntegerBackwards(digitsEnd, size, context_.formats.thousandSeparator);
    for (std::ptrdiff_t i = digitsEnd - first + 1; i < sizeWidth_; ++i) *at++ = u' ';
    at = std::copy(first, static_cast<const char16_t*>(digitsEnd), at);
    *at++ = u' ';
    return at;
  } else {
    field_.clear();
    AppendSizeText(field_, size);
    end = std::copy(field_.begin(), field_.end(), at);
  }
  *end++ = u' ';
  return PadLeftInPlace(at, end, sizeWidth_);
}

char16_t* EntryFormatter::WriteTimeStamp(char16_t* at, platform::FileTime utc) {
  platform::LocalDateTime local;
  if (context_.clock != nullptr) context_.clock->ToLocal(utc, local);
  return local.IsMidnight() ? date_.WriteTo(at, local) : stamp_.WriteTo(at, local);
}

void EntryFormatter::AppendSizeText(std::u16string& out, std::int64_t size) const {
  AppendSizeColumnText(out, size, options_.sizeMode, context_.formats);
}

// The date, then a blank and the time unless it is exactly midnight; a time
// that cannot be converted shows as the zero date.
void EntryFormatter::AppendTimeStamp(std::u16string& out, platform::FileTime utc) {
  if (timeStampRoom_ <= kTimeStampRoom) {
    char16_t buffer[kTimeStampRoom];
    out.append(buffer, static_cast<std::size_t>(WriteTimeStamp(buffer, utc) - buffer));
    return;
  }
  platform::LocalDateTime local;
  if (context_.clock != nullptr) context_.clock->ToLocal(utc, local);
  date_.AppendTo(out, local);
  if (!local.IsMidnight()) {
    out += u' ';
    time_.AppendTo(out, local);
  }
}

std::u16string FormatEntry(const FileDetails& file, const LayoutOptions& options,
                           LayoutContext& context) {
  std::u16string line;
  EntryFormatter(options, context).Append(line, file);
  return line;
}

namespace {

// Where a stretch of the listing starts: the group of the entry before it
// and the depth its indent comes from (none before the first header).
struct LayoutState {
  GroupNumber group = 0;
  Depth indentDepth = -1;
};

// `count` entries from `it` on, `first` being the list position of `it`.
struct Stretch {
  EntryList::const_iterator it;
  std::size_t first = 0;
  std::size_t count = 0;
  LayoutState state;
};

constexpr std::size_t kNoPosition = static_cast<std::size_t>(-1);

// What the lines of a stretch are made with.
struct StretchMaker {
  const LayoutOptions& options;
  const platform::RegionalFormats& formats;
  const ListingTotals* totals;  // null without totals
  std::size_t listCount;
  bool subtrees = false;         // the totals with subfolders
  bool grandTotal = false;       // the totals' lines after the file lines
  bool kindsOnly = false;        // the kinds of the lines, their texts left empty
  bool fileLinesBySink = false;  // file lines as their indent (ListingChunk::WritesFileLines)
};

// Takes each line with its kind and, for headers and file lines, its entry;
// for a folder's total, the folder it counts.
using StretchSink = absl::FunctionRef<bool(std::u16string_view line, LineKind kind,
                                           const ListedFile* entry, const ListedFolder* folder)>;

// The lines of one stretch of the listing, as the whole walk makes them.
bool LayOutStretch(const Stretch& stretch, const StretchMaker& maker, EntryFormatter& formatter,
                   StretchSink sink) {
  const LayoutOptions& options = maker.options;
  std::u16string indent;
  if (options.indentFolders && stretch.state.indentDepth > 0) {
    indent = util::Spaces(stretch.state.indentDepth);
  }
  GroupNumber group = stretch.state.group;
  // The total of the current folder, written after its entry at groupLast.
  const FileTotal* groupTotal = nullptr;
  std::size_t groupLast = kNoPosition;
  const auto takeUpTotal = [&] {
    groupTotal = maker.totals != nullptr && group != 0 && !maker.subtrees
                     ? maker.totals->OfGroup(group)
                     : nullptr;
    groupLast = groupTotal != nullptr ? groupTotal->last : kNoPosition;
  };
  // With subfolders: the totals that stand after the entries of this stretch.
  std::span<const ListingTotals::Ending> endings;
  if (maker.totals != nullptr && maker.subtrees) {
    endings = maker.totals->Endings();
    endings = endings.subspan(
        static_cast<std::size_t>(std::lower_bound(endings.begin(), endings.end(), stretch.first,
                                                  [](const ListingTotals::Ending& e,
                                                     std::size_t at) { return e.position < at; }) -
                                 endings.begin()));
  }
  takeUpTotal();
  std::u16string line;  // reused for every line
  EntryList::const_iterator it = stretch.it;
  for (std::size_t index = stretch.first; index < stretch.first + stretch.count; ++index, ++it) {
    const ListedFile entry = *it;
    if (entry.Group() != group) {
      indent = options.indentFolders ? util::Spaces(entry.FolderDepth()) : std::u16string();
      if (!options.foldersOnly && group > 0 &&
          !sink(std::u16string_view(), LineKind::Blank, nullptr, nullptr)) {
        return false;
      }
      line.assign(indent);
      line += u"==> ";
      util::AppendShown(line, entry.FolderPath());
      if (maker.kindsOnly) {
        line.clear();
      } else if (options.foldersOnly && maker.subtrees && maker.totals != nullptr) {
        if (const FileTotal* below = maker.totals->SubtreeOfGroup(entry.Group())) {
          line += u" (";
          line += SubtreeTotalText(*below, options.sizeMode, maker.formats);
          line += u')';
        }
      }
      if (!sink(line, LineKind::Header, &entry, nullptr)) return false;
      group = entry.Group();
      takeUpTotal();
    }
    if (options.foldersOnly) continue;
    if (maker.fileLinesBySink) {
      if (!sink(indent, LineKind::File, &entry, nullptr)) return false;
    } else {
      line.assign(indent);
      if (!maker.kindsOnly) formatter.Append(line, entry);
      if (!sink(line, LineKind::File, &entry, nullptr)) return false;
    }
    for (; !endings.empty() && endings.front().position == index; endings = endings.subspan(1)) {
      const ListingTotals::Ending& ending = endings.front();
      line.assign(options.indentFolders ? util::Spaces(ending.depth) : std::u16string());
      line += u"   ";
      if (!maker.kindsOnly) {
        line += FolderTotalWithSubfoldersText(*maker.totals->OfGroup(ending.group),
                                              *maker.totals->SubtreeOfGroup(ending.group),
                                              options.sizeMode, maker.formats);
      }
      if (!sink(line, LineKind::FolderTotal, nullptr, ending.folder)) return false;
    }
    if (index == groupLast) {
      line.assign(indent);
      line += u"   ";
      if (!maker.kindsOnly) line += FolderTotalText(*groupTotal, options.sizeMode, maker.formats);
      if (!sink(line, LineKind::FolderTotal, nullptr, &entry.Folder())) return false;
    }
  }
  if (maker.grandTotal && stretch.first + stretch.count == maker.listCount) {
    if (maker.listCount > 0 && !sink(std::u16string_view(), LineKind::Blank, nullptr, nullptr)) {
      return false;
    }
    if (!sink(maker.kindsOnly ? std::u16string()
                              : GrandTotalText(*maker.totals, options.sizeMode, maker.formats),
              LineKind::GrandTotal, nullptr, nullptr)) {
      return false;
    }
  }
  return true;
}

// The totals' lines after the file lines.
bool WithTotals(const LayoutOptions& options) {
  return (options.totals || options.totalsWithSubfolders) && !options.foldersOnly;
}
// A pass that counts the entries: for those lines, or the folders-only
// headers with subfolders.
bool Counts(const LayoutOptions& options) {
  return WithTotals(options) || (options.foldersOnly && options.totalsWithSubfolders);
}

// Entries per chunk: enough that handing a chunk on costs little against its
// lines, few enough that the chunks made ahead of the one delivered take
// little memory.
constexpr std::size_t kChunkEntries = 1024;

// Where each chunk of the listing starts, and the totals, in one quick pass:
// the headers depend only on the entry before. `state` is where the
// entries before the list's left off, and becomes where its own do.
std::vector<Stretch> FindStretches(const EntryList& list, const LayoutOptions& options,
                                   ListingTotals& totals, LayoutState& state) {
  const bool withTotals = Counts(options);
  const bool subtrees = options.totalsWithSubfolders;
  std::vector<Stretch> starts;
  const std::size_t total = list.Count();
  auto it = list.begin();
  for (std::size_t index = 0; index < total;) {
    if (index % kChunkEntries == 0) {
      starts.push_back(Stretch{it, index, std::min(kChunkEntries, total - index), state});
    }
    const ListedFile entry = *it;
    if (entry.Group() != state.group) {
      state.group = entry.Group();
      state.indentDepth = entry.FolderDepth();
    }
    std::size_t step = 1;
    if (subtrees) {
      // A folders-only entry counts the files the walk counted in its folder.
      const bool folderEntry = options.foldersOnly;
      totals.Add(index, entry.Folder(), folderEntry ? entry.Folder().files : 1,
                 folderEntry ? entry.Folder().bytes : entry.Record().size);
    } else if (withTotals) {
      totals.Add(index, entry.Group(), entry.Record().size);
    } else {
      // The entries of one folder after its first change nothing: on to the
      // next folder or chunk.
      step = std::min(it.SameFolderAhead(), kChunkEntries - index % kChunkEntries);
    }
    it.Skip(step);
    index += step;
  }
  totals.Finish(subtrees);
  // An empty listing still has its grand total.
  if (starts.empty() && WithTotals(options)) {
    starts.push_back(Stretch{list.end(), 0, 0, LayoutState{}});
  }
  return starts;
}

}  // namespace

bool LayOutListing(const EntryList& list, const LayoutOptions& options, LayoutContext& context,
                   const ListingLineSink& sink) {
  // A folder's total stands after its last run of entries, which only a pass
  // over the list can tell.
  ListingTotals totals;
  if (Counts(options)) totals = CountListing(list, options.totalsWithSubfolders);
  EntryFormatter formatter(options, context);
  const StretchMaker maker{options,
                           context.formats,
                           Counts(options) ? &totals : nullptr,
                           list.Count(),
                           options.totalsWithSubfolders,
                           WithTotals(options)};
  return LayOutStretch(Stretch{list.begin(), 0, list.Count(), LayoutState{}}, maker, formatter,
                       [&sink](std::u16string_view line, LineKind kind, const ListedFile*,
                               const ListedFolder*) { return sink(line, kind); });
}

bool LayOutListingInChunks(const EntryList& list, const LayoutOptions& options,
                           const platform::RegionalFormats& formats, int jobs,
                           const ListingChunkMaker& makeChunk,
                           const ListingChunkDelivery& deliver) {
  return PartedLayout(options, formats, jobs).LayOut(list, makeChunk, deliver);
}

PartedLayout::PartedLayout(const LayoutOptions& options, const platform::RegionalFormats& formats,
                           int jobs)
    : options_(options), formats_(formats), jobs_(jobs) {}

bool PartedLayout::LayOut(const EntryList& list, const ListingChunkMaker& makeChunk,
                          const ListingChunkDelivery& deliver) {
  const LayoutOptions& options = options_;
  const platform::RegionalFormats& formats = formats_;
  const int jobs = jobs_;
  const bool withTotals = Counts(options);
  const bool subtrees = options.totalsWithSubfolders;
  ListingTotals totals;
  LayoutState state{group_, indentDepth_};
  const std::vector<Stretch> starts = FindStretches(list, options, totals, state);
  group_ = state.group;
  indentDepth_ = state.indentDepth;
  const StretchMaker maker{options,      formats,  withTotals ? &totals : nullptr,
                           list.Count(), subtrees, WithTotals(options)};
  std::vector<std::unique_ptr<ListingChunk>> made(starts.size());
  return RunChunkPipeline(
      starts.size(), jobs,
      [&](std::size_t index, platform::LocalTimeConverter& clock) {
        LayoutContext context{formats, &clock};
        EntryFormatter formatter(options, context);
        std::unique_ptr<ListingChunk> chunk = makeChunk();
        StretchMaker chunkMaker = maker;
        chunkMaker.fileLinesBySink = chunk->WritesFileLines(formatter);
        LayOutStretch(starts[index], chunkMaker, formatter,
                      [&](std::u16string_view line, LineKind kind, const ListedFile* entry,
                          const ListedFolder* folder) {
                        if (entry != nullptr) {
                          chunk->AddEntryLine(line, kind, *entry, formatter);
                        } else if (folder != nullptr) {
                          chunk->AddTotalLine(line, *folder);
                        } else {
                          chunk->AddLine(line, kind);
                        }
                        return true;
                      });
        chunk->Finish();
        made[index] = std::move(chunk);
      },
      [&](std::size_t index) { return deliver(std::move(made[index])); }, clocks_);
}

std::vector<std::u16string> LayOutListing(const EntryList& list, const LayoutOptions& options,
                                          LayoutContext& context) {
  std::vector<std::u16string> lines;
  // File lines, and room for the headers and blank lines of the folder groups.
  lines.reserve(list.Count() + list.Count() / 4 + 4);
  LayOutListing(list, options, context, [&lines](std::u16string_view line, LineKind) {
    lines.emplace_back(line);
    return true;
  });
  return lines;
}

namespace {

// The lines of one chunk and their kinds.
struct CollectedChunk final : ListingChunk {
  void AddLine(std::u16string_view line, LineKind kind) override {
    laidOut.lines.emplace_back(line);
    laidOut.kinds.push_back(kind);
  }
  LaidOutListing laidOut;
};

}  // namespace

LaidOutListing LayOutListingLines(const EntryList& list, const LayoutOptions& options,
                                  const platform::RegionalFormats& formats, int jobs) {
  LaidOutListing all;
  // File lines, and room for the headers and blank lines of the folder groups.
  all.lines.reserve(list.Count() + list.Count() / 4 + 4);
  all.kinds.reserve(all.lines.capacity());
  LayOutListingInChunks(
      list, options, formats, jobs, [] { return std::make_unique<CollectedChunk>(); },
      [&all](std::unique_ptr<ListingChunk> chunk) {
        LaidOutListing& part = static_cast<CollectedChunk&>(*chunk).laidOut;
        for (std::u16string& line : part.lines) all.lines.push_back(std::move(line));
        all.kinds.insert(all.kinds.end(), part.kinds.begin(), part.kinds.end());
        return true;
      });
  return all;
}

struct ListingLines::Impl {
  const EntryList* list = nullptr;
  LayoutOptions options;
  platform::RegionalFormats formats;
  ListingTotals totals;
  std::vector<Stretch> stretches;
  std::vector<std::size_t> firstLine;  // of each stretch, and the count at the end
  std::vector<LineKind> kinds;
  // The texts of the two stretches read last (a view that shows the end of
  // one and the start of the next makes neither again), one line after another.
  struct Made {
    std::size_t stretch = kNoPosition;
    std::u16string text;
    std::vector<std::size_t> ends;  // where each line ends in `text`
  };
  Made made[2];
  std::size_t older = 0;  // which of them goes next
  platform::LocalTimeConverter clock;

  StretchMaker Maker(bool kindsOnly) const {
    return StretchMaker{options,
                        formats,
                        Counts(options) ? &totals : nullptr,
                        list->Count(),
                        options.totalsWithSubfolders,
                        WithTotals(options),
                        kindsOnly};
  }
};

ListingLines::ListingLines() = default;
ListingLines::~ListingLines() = default;
ListingLines::ListingLines(ListingLines&&) noexcept = default;
ListingLines& ListingLines::operator=(ListingLines&&) noexcept = default;

ListingLines::ListingLines(const EntryList& list, const LayoutOptions& options,
                           const platform::RegionalFormats& formats)
    : impl_(std::make_unique<Impl>()) {
  Impl& m = *impl_;
  m.list = &list;
  m.options = options;
  m.formats = formats;
  LayoutState state;
  m.stretches = FindStretches(list, m.options, m.totals, state);
  // The kinds alone: no field is written and no time converted.
  const StretchMaker maker = m.Maker(true);
  LayoutContext context{m.formats, nullptr};
  EntryFormatter formatter(m.options, context);
  m.kinds.reserve(list.Count() + list.Count() / 8 + 2);
  for (const Stretch& stretch : m.stretches) {
    m.firstLine.push_back(m.kinds.size());
    LayOutStretch(stretch, maker, formatter,
                  [&](std::u16string_view, LineKind kind, const ListedFile*, const ListedFolder*) {
                    m.kinds.push_back(kind);
                    return true;
                  });
  }
  m.firstLine.push_back(m.kinds.size());
  m.kinds.shrink_to_fit();
}

std::size_t ListingLines::Count() const { return impl_ ? impl_->kinds.size() : 0; }

LineKind ListingLines::Kind(std::size_t line) const { return impl_->kinds[line]; }

std::u16string_view ListingLines::Line(std::size_t line) const {
  Impl& m = *impl_;
  const std::size_t stretch = static_cast<std::size_t>(
      std::upper_bound(m.firstLine.begin(), m.firstLine.end(), line) - m.firstLine.begin() - 1);
  Impl::Made* made = m.made[0].stretch == stretch   ? &m.made[0]
                     : m.made[1].stretch == stretch ? &m.made[1]
                                                    : nullptr;
  if (made == nullptr) {
    made = &m.made[m.older];
    m.older = 1 - m.older;
    made->stretch = kNoPosition;
    made->text.clear();
    made->ends.clear();
    LayoutContext context{m.formats, &m.clock};
    EntryFormatter formatter(m.options, context);
    LayOutStretch(m.stretches[stretch], m.Maker(false), formatter,
                  [&](std::u16string_view text, LineKind, const ListedFile*, const ListedFolder*) {
                    made->text += text;
                    made->ends.push_back(made->text.size());
                    return true;
                  });
    made->stretch = stretch;
  } else if (made == &m.made[m.older]) {
    m.older = 1 - m.older;  // the other one is the older now
  }
  const std::size_t at = line - m.firstLine[stretch];
  const std::size_t begin = at == 0 ? 0 : made->ends[at - 1];
  return std::u16string_view(made->text).substr(begin, made->ends[at] - begin);
}

LaidOutListing ListingLines::All(int jobs) const {
  if (!impl_) return {};
  return LayOutListingLines(*impl_->list, impl_->options, impl_->formats, jobs);
}

}  // namespace scanroll::listing
