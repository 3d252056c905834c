// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The lines of the listing: a header per folder group, blank lines between
// groups, and one line of fixed-width fields per file; with totals, a line
// after each folder's file lines and the grand total at the end.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "listing/EntryList.h"
#include "listing/FileRecord.h"
#include "listing/SizeMode.h"
#include "platform/DateTimeFormat.h"
#include "platform/FileNames.h"
#include "platform/LocalTime.h"
#include "platform/RegionalFormats.h"

namespace scanroll::listing {

struct ColumnOption {
  bool shown = false;
  int width = 1;  // held to 1 ... 99 when used
};

struct LayoutOptions {
  bool indentFolders = true;  // each header and its file lines indented by the folder's depth
  bool foldersOnly = false;   // header lines only
  ColumnOption name{true, 20};
  ColumnOption size{false, 10};
  ColumnOption date{false, 16};  // the time stamp
  ColumnOption attributes{false, 4};
  SizeMode sizeMode = SizeMode::Binary;
  // After the file lines of each folder its count and size, and the grand
  // total after the last; none with foldersOnly.
  bool totals = false;
  // Each folder's total also counts the files of every listed folder below
  // it and stands where its subtree has ended (the grand total as with
  // totals); with foldersOnly each header gets the count and size of the
  // files below its folder (the walk must have counted them).
  bool totalsWithSubfolders = false;
};

// What a line of the listing is, told with the line, so that no reader has
// to guess it from the text (a file may well be named "==> x").
enum class LineKind : std::uint8_t {
  Header,       // the indent, "==> " and the folder path
  File,         // the indent and the fields of one file
  Blank,        // the empty line before a header (not the first) and before the grand total
  FolderTotal,  // the indent, three blanks, the folder's count and size
  GrandTotal,   // the listing's count of files and folders and their size
};

// Everything the layout reads from the system, passed in as one value.
struct LayoutContext {
  platform::RegionalFormats formats;
  platform::LocalTimeConverter* clock = nullptr;  // none: every date is the zero date
};

// Writes file lines by one set of options and formats, prepared once for
// all the lines of a layout run.
class EntryFormatter {
 public:
  EntryFormatter(const LayoutOptions& options, LayoutContext& context);
  // Appends the line of `file` (see FormatEntry) to `line`.
  void Append(std::u16string& line, const FileDetails& file);
  void Append(std::u16string& line, const ListedFile& entry);

  // For a writer whose codec encodes as file names do
  // (TextCodec::EncodesAsFileNames): the line of `entry` after its indent as
  // those bytes, written without decoding the name, where the fields have a
  // bound (WritesUtf8Lines; else Append). Utf8LineRoom is the room it needs.
  bool WritesUtf8Lines() const;
  std::size_t Utf8LineRoom(const ListedFile& entry) const {
    return 2 + platform::kEncodedBytesPerUnit * entry.NativeName().size() + 1 +
           static_cast<std::size_t>(nameWidth_ > 0 ? nameWidth_ : 0) +
           platform::kEncodedBytesPerUnit * fieldsRoom_;
  }
  char* WriteUtf8Line(char* out, const ListedFile& entry);

  // The texts of the size and time-stamp fields, as the line shows them
  // but without padding (the name's is util::AppendShown).
  void AppendSizeText(std::u16string& out, std::int64_t size) const;
  void AppendTimeStamp(std::u16string& out, platform::FileTime utc);
  // The local time of `utc` by this formatter's converter; false when it
  // cannot be converted (the time stamp then shows the zero date).
  bool ToLocal(platform::FileTime utc, platform::LocalDateTime& local) const;

 private:
  const LayoutOptions& options_;
  LayoutContext& context_;
  platform::DateTimePattern date_, time_;
  platform::DateTimePattern stamp_;  // the date, a blank and the time
  void EndName(std::u16string& line, std::size_t at) const;
  // The size, time-stamp and attribute fields that are shown.
  void AppendFields(std::u16string& line, std::int64_t size, platform::FileTime lastWriteTime,
                    std::uint32_t attributes);
  // The same written side by side into a buffer (room for fieldsRoom_
  // units) and appended to the line at once.
  void AppendFieldsAfterName(std::u16string& line, std::int64_t size,
                             platform::FileTime lastWriteTime, std::uint32_t attributes);
  // Those fields written at `at` (room for fieldsRoom_); returns their end.
  char16_t* WriteFields(char16_t* at, std::int64_t size, platform::FileTime lastWriteTime,
                        std::uint32_t attributes);
  char16_t* WriteSizeField(char16_t* at, std::int64_t size);
  char16_t* WriteTimeStamp(char16_t* at, platform::FileTime utc);

  int nameWidth_, sizeWidth_, dateWidth_, attributeWidth_;
  std::size_t timeStampRoom_;  // DateTimePattern::kUnbounded: not written into a buffer
  std::size_t fieldsRoom_;
  std::u16string field_;  // reused for every field of every line
};

// One file line without the group's indent: two blanks, then the name, size,
// time-stamp and attribute fields that are shown. The name, size and time
// stamp each end in a blank and fill width - 1 columns; the attribute letters
// fill the width. A longer text widens its field; nothing is cut or trimmed.
std::u16string FormatEntry(const FileDetails& file, const LayoutOptions& options,
                           LayoutContext& context);

// Takes one line of the listing, without a line end (a blank line is empty),
// and its kind; returns false to stop the walk. The text is valid only during
// the call.
using ListingLineSink = std::function<bool(std::u16string_view line, LineKind kind)>;

// All lines of the listing, walking `list` in its order: a header
// "==> folder" whenever the group number changes (indented by the level when
// asked), a blank line before every header but the first, and the file lines
// under it; with foldersOnly the headers alone. With totals (not with
// foldersOnly), a folder's total follows its file lines where its last run of
// entries ends (see ListingTotals.h), and after the last line a blank line
// and the grand total; picked files (group 0, no headers) get the grand total
// alone, and an empty listing its grand total without the blank line. Each
// line goes to `sink` as soon as it is made, so no caller has to hold them
// all; returns false when the sink stopped the walk.
bool LayOutListing(const EntryList& list, const LayoutOptions& options, LayoutContext& context,
                   const ListingLineSink& sink);

// The same lines, all of them at once (without their kinds).
std::vector<std::u16string> LayOutListing(const EntryList& list, const LayoutOptions& options,
                                          LayoutContext& context);

// Where the lines of one chunk of the listing go, on the thread that makes them.
class ListingChunk {
 public:
  virtual ~ListingChunk() = default;
  virtual void AddLine(std::u16string_view line, LineKind kind) = 0;
  // A header or file line with the entry it is made of, and the formatter
  // that made it (this chunk's thread's): for a reader that writes the
  // fields in a form of its own. By default the line alone.
  virtual void AddEntryLine(std::u16string_view line, LineKind kind, const ListedFile& entry,
                            EntryFormatter& formatter) {
    (void)entry;
    (void)formatter;
    AddLine(line, kind);
  }
  // True for a reader that writes the file lines itself
  // (EntryFormatter::WriteUtf8Line): AddEntryLine then gets a file line as
  // its indent alone. Asked once per chunk, with the chunk's formatter.
  virtual bool WritesFileLines(const EntryFormatter& formatter) {
    (void)formatter;
    return false;
  }
  // A folder's total line with the folder it counts: with the totals with
  // subfolders a folder's total stands where its subtree ends, after the
  // lines of the folders below it. By default the line alone.
  virtual void AddTotalLine(std::u16string_view line, const ListedFolder& folder) {
    (void)folder;
    AddLine(line, LineKind::FolderTotal);
  }
  // After the chunk's last line, still on its thread.
  virtual void Finish() {}
};

// The same lines made by `jobs` threads, a chunk of entries each: `makeChunk`
// (called on those threads) gives each chunk its collector, and the chunks go
// to `deliver` in the listing's order, on the calling thread, as soon as they
// are done; only a few chunks are made ahead of the one delivered. Returns
// false when `deliver` stopped it. Each thread converts the time stamps with
// a converter of its own.
using ListingChunkMaker = std::function<std::unique_ptr<ListingChunk>()>;
using ListingChunkDelivery = std::function<bool(std::unique_ptr<ListingChunk>)>;
bool LayOutListingInChunks(const EntryList& list, const LayoutOptions& options,
                           const platform::RegionalFormats& formats, int jobs,
                           const ListingChunkMaker& makeChunk, const ListingChunkDelivery& deliver);

// The same lines for a listing whose entries come in parts, each part's
// entries following those of the parts before it in the listing's order
// (the parts a walk hands on, ScanRequest::onListedPart): byte for byte the
// lines LayOutListingInChunks makes of the whole list. The totals need the
// whole list: with them only one part may come.
class PartedLayout {
 public:
  PartedLayout(const LayoutOptions& options, const platform::RegionalFormats& formats, int jobs);
  // The lines of the next part, as LayOutListingInChunks delivers them.
  bool LayOut(const EntryList& part, const ListingChunkMaker& makeChunk,
              const ListingChunkDelivery& deliver);

 private:
  LayoutOptions options_;
  platform::RegionalFormats formats_;
  int jobs_;
  // Where the parts before left off: the last entry's group and the depth
  // of its indent.
  GroupNumber group_ = 0;
  Depth indentDepth_ = -1;
  std::vector<platform::LocalTimeConverter> clocks_;  // the threads', from part to part
};

// Every line of the listing and its kind, side by side (kinds[i] is the kind
// of lines[i]): what a caller keeps to show the listing and print it, made by
// LayOutListingInChunks on `jobs` threads.
struct LaidOutListing {
  std::vector<std::u16string> lines;
  std::vector<LineKind> kinds;
};
LaidOutListing LayOutListingLines(const EntryList& list, const LayoutOptions& options,
                                  const platform::RegionalFormats& formats, int jobs);

// The lines of a listing made when they are read, for a reader that shows a
// few at a time (a window's preview) and should not hold them all: one quick
// pass keeps the kind of every line (a byte each) and where each chunk of
// entries starts; a line's text is made with the lines of its chunk, of
// which the last two read stay. The same lines, byte for byte,
// as LayOutListing makes with these options. The list must not change while
// this reads it. One reader at a time.
class ListingLines {
 public:
  ListingLines();  // no lines
  ListingLines(const EntryList& list, const LayoutOptions& options,
               const platform::RegionalFormats& formats);
  ~ListingLines();
  ListingLines(ListingLines&&) noexcept;
  ListingLines& operator=(ListingLines&&) noexcept;

  std::size_t Count() const;
  LineKind Kind(std::size_t line) const;
  // Valid until a line of a third chunk is read.
  std::u16string_view Line(std::size_t line) const;
  // Every line and its kind, made on `jobs` threads.
  LaidOutListing All(int jobs) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace scanroll::listing
