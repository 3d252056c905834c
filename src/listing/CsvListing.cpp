// SPDX-License-Identifier: GPL-3.0-or-later
#include "listing/CsvListing.h"

#include <charconv>

#include "listing/AttributeLetters.h"
#include "listing/ExportFields.h"
#include "platform/FileNames.h"
#include "platform/MessageCatalog.h"

namespace scanroll::listing {
namespace {

// Writes an entry list as CSV, in one call or part by part. Both ways go through a CsvWriter,
// which gives its RowStreamer the head, a function for the folder field and a function for the
// row. The row function gets the folder field ready-made, already quoted, and appends it as it
// stands. Names and attribute letters take shortcuts past AppendCsvField, so a change to its
// quoting or formula rule must be made there too.
bool StartsAFormula(char16_t c) {
  return c == u'=' || c == u'+' || c == u'-' || c == u'@' || c == u'\t' || c == u'\r';
}

void AppendLineEnd(std::string& out, platform::LineEnd lineEnd) {
  out += lineEnd == platform::LineEnd::CrLf ? "\r\n" : "\n";
}

// A caption of the header row, after a separator.
void AppendCaption(std::string& out, const char* translated, char separator) {
  out += separator;
  AppendCsvField(out, platform::DecodeFileName(translated), separator);
}

}  // namespace

char CsvSeparatorFor(const platform::RegionalFormats& formats) {
  return formats.decimalSeparator == u',' ? ';' : ',';
}

CsvOptions CsvFileOptions(const platform::RegionalFormats& formats) {
  return CsvOptions{CsvSeparatorFor(formats), platform::LineEnd::CrLf, true};
}

// Tries the plain form first and, if a character asks for quotes, starts the field again in
// quotes. The mark goes inside them: with ";" as separator, =A;"B" becomes "'=A;""B""".
void AppendCsvField(std::string& out, std::u16string_view value, char separator) {
  if (value.empty()) return;
  const std::size_t at = out.size();
  const bool prefixed = StartsAFormula(value.front());
  if (prefixed) out += '\'';
  // Most fields need no quotes: written in one pass that gives up at the
  // first character that asks for them.
  const auto needsQuotes = [separator](char16_t c) {
    return c == u'"' || c == u'\r' || c == u'\n' || c == static_cast<unsigned char>(separator);
  };
  if (AppendUtf8Until(out, value, needsQuotes) == value.size()) return;
  // Drops the half-written attempt, its mark included, which is why the mark is written again
  // below.
  out.resize(at);
  out += '"';
  if (prefixed) out += '\'';
  for (std::size_t begin = 0;;) {
    begin += AppendUtf8Until(out, value.substr(begin), [](char16_t c) { return c == u'"'; });
    // A value that ends in a quote comes here with an empty rest, adds nothing and ends the loop.
    if (begin == value.size()) break;
    out += "\"\"";  // a quote, doubled
    ++begin;
  }
  out += '"';
}

// The conditions and their order must match those in CsvWriter::Row, or captions stand over the
// wrong columns.
std::string CsvHeaderRow(const LayoutOptions& options, char separator) {
  std::string row;
  AppendCsvField(row, platform::DecodeFileName(platform::Translate("Verzeichnis")), separator);
  if (options.foldersOnly) return row;
  AppendCaption(row, platform::Translate("Name"), separator);
  if (options.size.shown) AppendCaption(row, platform::Translate("Größe"), separator);
  if (options.date.shown) AppendCaption(row, platform::Translate("Geändert"), separator);
  if (options.attributes.shown) AppendCaption(row, platform::Translate("Attribute"), separator);
  return row;
}

namespace {

// The rows of the CSV listing, as the parts come.
class CsvWriter final : public ListingWriter {
 public:
  CsvWriter(const LayoutOptions& options, const CsvOptions& csv, int jobs, ByteSink write)
      : options_(options), csv_(csv), rows_(jobs, Head(), FolderField(), Row(), std::move(write)) {}
  bool Part(const EntryList& part) override { return rows_.Part(part); }
  bool Finish() override { return rows_.Finish(); }

 private:
  std::string Head() const {
    std::string head = csv_.bom ? "\xEF\xBB\xBF" : "";
    head += CsvHeaderRow(options_, csv_.separator);
    AppendLineEnd(head, csv_.lineEnd);
    return head;
  }
  FolderFieldWriter FolderField() const {
    return [separator = csv_.separator](std::string& out, const ListedFolder& folder) {
      AppendCsvField(out, folder.path, separator);
    };
  }
  RowWriter Row() const {
    // Holds `this`, so the writer must stay at one address while rows_ keeps the function.
    return [this](std::string& out, const ListedFile& entry, std::string_view folderField,
                  platform::LocalTimeConverter& clock) {
      const char separator = csv_.separator;
      out += folderField;
      if (!options_.foldersOnly) {
        const FileRecord& record = entry.Record();
        out += separator;
        // The name's own bytes, where they need neither quotes nor the mark
        // of no formula and are UTF-8; else its text.
        bool first = true;
        // Carries state from byte to byte: the formula test counts for the first one alone, so
        // "a-b" passes and "-a" goes to the fallback. The fallback appends the whole field, so it
        // relies on a refused attempt leaving nothing in `out`.
        const auto special = [&first, separator](unsigned char c) {
          const bool formula = first && StartsAFormula(c);
          first = false;
          return formula || c == '"' || c == '\r' || c == '\n' ||
                 c == static_cast<unsigned char>(separator);
        };
        if (!AppendNameBytes(out, entry, special)) {
          thread_local std::u16string name;  // of this thread's rows
          AppendCsvField(out, entry.NameInto(name), separator);
        }
        if (options_.size.shown) {
          out += separator;
          // A 64-bit number takes at most 20 characters, so the conversion cannot run out of room
          // and its error code is not looked at.
          char digits[24];
          const auto result = std::to_chars(digits, digits + sizeof digits, record.size);
          out.append(digits, result.ptr);
        }
        if (options_.date.shown) {
          // Written before the conversion is tried, so that a failed one still keeps the later
          // columns in place.
          out += separator;
          platform::LocalDateTime local;
          // A time that cannot be converted leaves the field empty.
          if (clock.ToLocal(record.LastWriteTime(), local)) AppendLocalIsoTime(out, local);
        }
        if (options_.attributes.shown) {
          out += separator;
          // ASCII letters and "-", never quoted: the mark of no formula
          // where the first is "-", as AppendCsvField would write them.
          const auto letters = AttributeLetters(record.Attributes());
          // An archive-only file gives '-a-- and one that is also read-only gives ra--, without
          // the mark.
          if (StartsAFormula(letters[0])) out += '\'';
          for (const char16_t letter : letters) out += static_cast<char>(letter);
        }
      }
      AppendLineEnd(out, csv_.lineEnd);
    };
  }

  // options_ and csv_ must stay declared before rows_: members are initialised in this order, and
  // Head() reads both while rows_ is being built.
  const LayoutOptions options_;
  const CsvOptions csv_;
  RowStreamer rows_;
};

}  // namespace

bool WriteCsvListing(const EntryList& list, const LayoutOptions& options, const CsvOptions& csv,
                     int jobs, const ByteSink& write) {
  CsvWriter writer(options, csv, jobs, write);
  // A stop in Part skips Finish, so nothing more is sent to `write`.
  return writer.Part(list) && writer.Finish();
}

std::unique_ptr<ListingWriter> CsvListingWriter(const LayoutOptions& options, const CsvOptions& csv,
                                                int jobs, ByteSink write) {
  return std::make_unique<CsvWriter>(options, csv, jobs, std::move(write));
}

}  // namespace scanroll::listing
