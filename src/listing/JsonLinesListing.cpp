// SPDX-License-Identifier: GPL-3.0-or-later
#include "listing/JsonLinesListing.h"

#include <charconv>

#include "listing/AttributeLetters.h"
#include "listing/ExportFields.h"

namespace scanroll::listing {
namespace {

// Turns listing entries into JSON objects, one to a line. A JsonLinesWriter passes each part to
// its RowStreamer, which holds two callbacks: one opens the object with the folder's path, the
// other puts that opening before an entry's own fields and closes the object. Both public entry
// points use this writer; the one-call form also finishes it, while whoever takes the writer of
// parts calls Finish after the last part.
constexpr char kHexDigits[] = "0123456789abcdef";

void AppendEscape(std::string& out, char16_t unit) {
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += kHexDigits[(unit >> shift) & 0xF];
}

}  // namespace

void AppendJsonString(std::string& out, std::u16string_view text) {
  out += '"';
  const auto escaped = [](char16_t c) { return c < 0x20 || c == u'"' || c == u'\\'; };
  for (std::size_t i = 0;;) {
    // Copies the longest stretch that needs no escape and moves `i` past it. Unless that reaches
    // the end, text[i] is the unit that stopped it, so each turn consumes at least one unit; an
    // empty text leaves just the two quotes.
    i += AppendUtf8Until<LoneSurrogate::Stop>(out, text.substr(i), escaped);
    if (i == text.size()) break;
    switch (const char16_t c = text[i++]) {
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
  out += '"';
}

namespace {

// The rows of JSON Lines, as the parts come.
class JsonLinesWriter final : public ListingWriter {
 public:
  JsonLinesWriter(const LayoutOptions& options, int jobs, ByteSink write)
      : options_(options), rows_(jobs, std::string(), FolderField, Row(), std::move(write)) {}
  bool Part(const EntryList& part) override { return rows_.Part(part); }
  bool Finish() override { return rows_.Finish(); }

 private:
  static void FolderField(std::string& out, const ListedFolder& folder) {
    out += "{\"folder\": ";
    AppendJsonString(out, folder.path);
  }
  RowWriter Row() const {
    return [this](std::string& out, const ListedFile& entry, std::string_view folderField,
                  platform::LocalTimeConverter& clock) {
      // The opening has no closing brace yet, so in the folders-only mode only the brace below is
      // added.
      out += folderField;
      if (!options_.foldersOnly) {
        const FileRecord& record = entry.Record();
        out += ", \"name\": ";
        // The name's own bytes, where none is escaped and they are UTF-8;
        // else its text.
        out += '"';
        if (AppendNameBytes(out, entry,
                            [](unsigned char c) { return c < 0x20 || c == '"' || c == '\\'; })) {
          out += '"';
        } else {
          // Takes back the opening quote, as AppendJsonString writes its own pair.
          out.pop_back();
          thread_local std::u16string name;  // of this thread's rows
          AppendJsonString(out, entry.NameInto(name));
        }
        if (options_.size.shown) {
          out += ", \"size\": ";
          // A 64-bit number takes at most 20 characters with its sign, so the conversion cannot
          // run out of room.
          char digits[24];
          const auto result = std::to_chars(digits, digits + sizeof digits, record.size);
          out.append(digits, result.ptr);
        }
        if (options_.date.shown) {
          out += ", \"mtime\": ";
          platform::LocalDateTime local;
          if (clock.ToLocal(record.LastWriteTime(), local)) {
            out += '"';
            AppendIsoTimeWithOffset(out, local);
            out += '"';
          } else {
            out += "null";
          }
        }
        if (options_.attributes.shown) {
          out += ", \"attributes\": \"";
          for (const char16_t letter : AttributeLetters(record.Attributes())) {
            out += static_cast<char>(letter);
          }
          out += '"';
        }
      }
      out += "}\n";
    };
  }

  // A copy, read by the row callback through `this`: the writer must stay at its address while
  // rows are made.
  const LayoutOptions options_;
  RowStreamer rows_;
};

}  // namespace

bool WriteJsonLinesListing(const EntryList& list, const LayoutOptions& options, int jobs,
                           const ByteSink& write) {
  JsonLinesWriter writer(options, jobs, write);
  // Finish is skipped once Part returns false.
  return writer.Part(list) && writer.Finish();
}

std::unique_ptr<ListingWriter> JsonLinesListingWriter(const LayoutOptions& options, int jobs,
                                                      ByteSink write) {
  return std::make_unique<JsonLinesWriter>(options, jobs, std::move(write));
}

}  // namespace scanroll::listing
