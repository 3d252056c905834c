// SPDX-License-Identifier: GPL-3.0-or-later
#include "listing/ListingLayout.h"

#include <algorithm>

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

bool LayOutListing(const EntryList& list, const LayoutOptions& options, LayoutContext& context,
                   const ListingLineSink& sink) {
  EntryFormatter formatter(options, context);
  std::int32_t group = 0;  // the folder number of the last header
  std::u16string indent;
  std::u16string line;  // reused for every line
  for (const ListedFile& entry : list) {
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
