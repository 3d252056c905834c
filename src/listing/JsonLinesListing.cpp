// SPDX-License-Identifier: GPL-3.0-or-later
#include "listing/JsonLinesListing.h"

#include <charconv>

#include "listing/AttributeLetters.h"
#include "listing/ExportFields.h"

namespace scanroll::listing {
namespace {

// Builds each row of the listing as one JSON object, appended piece by piece to the output text
// that StreamRows hands to the row callback. Folder and file names go through AppendJsonString,
// which copies unescaped stretches as UTF-8 and breaks them only where a unit needs an escape. The
// callback keeps nothing from one row to the next and takes its clock as an argument.
constexpr char kHexDigits[] = "0123456789abcdef";

void AppendEscape(std::string& out, char16_t unit) {
  out += "\\u";
  // Runs from the highest four bits down and always gives four digits: 0xDCE9 becomes "dce9",
  // 0x0001 becomes "0001".
  for (int shift = 12; shift >= 0; shift -= 4) out += kHexDigits[(unit >> shift) & 0xF];
}

bool IsHigh(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLow(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

void AppendJsonString(std::string& out, std::u16string_view text) {
  out += '"';
  std::size_t plain = 0;  // the start of the stretch not yet written
  const auto flush = [&](std::size_t end) {
    AppendUtf8Replacing(out, text.substr(plain, end - plain));
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    // A high surrogate at the end of the text, or before anything but a low one, is no pair and
    // falls through to the escape.
    if (IsHigh(c) && i + 1 < text.size() && IsLow(text[i + 1])) {
      // Without this step the low half would be met next and escaped as a lone surrogate.
      ++i;  // a pair: one character, written as UTF-8
      continue;
    }
    const bool lone = IsHigh(c) || IsLow(c);
    if (!lone && c >= 0x20 && c != u'"' && c != u'\\') continue;
    // The pending stretch must go out before the escape to keep the order. For a"b, flush(1)
    // writes a, plain becomes 2, and the flush after the loop writes b.
    flush(i);
    plain = i + 1;
    switch (c) {
      case u'"':
        out += "\\\"";
        break;
      case u'\\':
        out += "\\\\";
        break;
      case u'\n':
        out += "\\n";
        break;
      case u'\r':
        out += "\\r";
        break;
      case u'\t':
        out += "\\t";
        break;
      default:  // other control characters, and the bytes that were not UTF-8
        AppendEscape(out, c);
        break;
    }
  }
  flush(text.size());
  out += '"';
}

bool WriteJsonLinesListing(const EntryList& list, const LayoutOptions& options, int jobs,
                           const ByteSink& write) {
  return StreamRows(
      list, jobs, std::string(),
      [&](std::string& out, const ListedFile& entry, platform::LocalTimeConverter& clock) {
        // The folder is always there and comes first, so each later field brings its own leading
        // comma and any column can be off.
        out += "{\"folder\": ";
        AppendJsonString(out, entry.FolderPath());
        if (!options.foldersOnly) {
          const FileRecord& record = entry.Record();
          out += ", \"name\": ";
          AppendJsonString(out, record.name);
          if (options.size.shown) {
            out += ", \"size\": ";
            // A 64-bit number takes at most 20 characters, sign included, so the conversion cannot
            // run out of room. It writes no terminating null, hence the append up to result.ptr.
            char digits[24];
            const auto result = std::to_chars(digits, digits + sizeof digits, record.size);
            out.append(digits, result.ptr);
          }
          if (options.date.shown) {
            out += ", \"mtime\": ";
            platform::LocalDateTime local;
            if (clock.ToLocal(record.lastWriteTime, local)) {
              out += '"';
              AppendIsoTimeWithOffset(out, local);
              out += '"';
            } else {
              out += "null";
            }
          }
          if (options.attributes.shown) {
            out += ", \"attributes\": \"";
            // The letters skip AppendJsonString, so they must stay ASCII characters that JSON does
            // not escape.
            for (const char16_t letter : AttributeLetters(record.attributes)) {
              out += static_cast<char>(letter);
            }
            out += '"';
          }
        }
        out += "}\n";
      },
      write);
}

}  // namespace scanroll::listing
