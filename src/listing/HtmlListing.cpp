// SPDX-License-Identifier: GPL-3.0-or-later
#include "listing/HtmlListing.h"

#include <algorithm>
#include <charconv>
#include <memory>

#include "listing/AttributeLetters.h"
#include "listing/ExportFields.h"
#include "platform/FileNames.h"
#include "platform/MessageCatalog.h"
#include "platform/ProgramInfo.h"
#include "util/StringUtils.h"

namespace scanroll::listing {
namespace {

// The page's own style: nothing is fetched from elsewhere. Names keep their
// blanks; sizes and times stand right-aligned in digits of one width.
constexpr std::string_view kStyle =
    "body{font-family:system-ui,sans-serif;margin:1.5em;color:#111;background:#fff}"
    "h1{font-size:1.4em;margin:0 0 .2em}"
    "h1,h2{overflow-wrap:anywhere;white-space:pre-wrap}"
    "h2{font-size:1em;margin:1.2em 0 .3em;font-family:ui-monospace,monospace}"
    "section{margin-left:calc(var(--depth,0)*1.5em)}"
    "table{border-collapse:collapse}"
    "th,td{padding:.1em 1em .1em 0;text-align:left;vertical-align:top}"
    "th{font-weight:600;border-bottom:1px solid #999}"
    "td{white-space:pre}"
    ".r{text-align:right;font-variant-numeric:tabular-nums}"
    "tr.total td{border-top:1px solid #ccc;white-space:normal}"
    "caption{text-align:left;font-family:ui-monospace,monospace;overflow-wrap:anywhere;"
    "white-space:pre-wrap;padding:.6em 0 .2em}"
    "p.total{margin:.2em 0}"
    ".grand-total{margin-top:1.2em;font-weight:600}"
    "@media (prefers-color-scheme:dark){body{color:#eee;background:#121212}"
    "th{border-color:#777}tr.total td{border-color:#555}}";

void AppendUtf8Code(std::string& out, char32_t c) { platform::AppendUtf8(out, c); }

void AppendText(std::string& out, std::u16string_view text) { AppendHtmlText(out, text); }

void AppendText(std::string& out, const char* utf8) {
  AppendHtmlText(out, platform::DecodeFileName(utf8));
}

void AppendNumber(std::string& out, std::int64_t value) {
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, result.ptr);
}

// A total line's text without the indent and blanks before it.
std::u16string_view Trimmed(std::u16string_view line) {
  const std::size_t first = line.find_first_not_of(u' ');
  return first == std::u16string_view::npos ? std::u16string_view() : line.substr(first);
}

// What a folders-only header line with subfolders has after the folder's
// path `shownPath`: the text of "==> path (mit Unterverzeichnissen ...)"
// between the parentheses; empty when it has none.
std::u16string_view HeaderTotal(std::u16string_view line, std::u16string_view shownPath) {
  const std::u16string_view rest =
      Trimmed(line).substr(std::min(Trimmed(line).size(), 4 + shownPath.size()));
  if (rest.size() < 3 || !rest.starts_with(u" (") || !rest.ends_with(u')')) return {};
  return rest.substr(2, rest.size() - 3);
}

int ColumnCount(const LayoutOptions& options) {
  return (options.name.shown ? 1 : 0) + (options.size.shown ? 1 : 0) +
         (options.date.shown ? 1 : 0) + (options.attributes.shown ? 1 : 0);
}

void AppendSectionStart(std::string& out, const LayoutOptions& options, Depth depth) {
  out += "<section";
  if (options.indentFolders && depth > 0) {
    out += " style=\"--depth:";
    AppendNumber(out, depth);
    out += '"';
  }
  out += '>';
}

void AppendTableStart(std::string& out, const LayoutOptions& options) {
  out += "<table><thead><tr>";
  auto caption = [&](const char* translated, bool right) {
    out += right ? "<th scope=\"col\" class=\"r\">" : "<th scope=\"col\">";
    AppendText(out, translated);
    out += "</th>";
  };
  if (options.name.shown) caption(platform::Translate("Name"), false);
  if (options.size.shown) caption(platform::Translate("Größe"), true);
  if (options.date.shown) caption(platform::Translate("Geändert"), true);
  if (options.attributes.shown) caption(platform::Translate("Attribute"), false);
  out += "</tr></thead>\n<tbody>\n";
}

constexpr std::string_view kSectionEnd = "</tbody></table></section>\n";

// The markup of one chunk of the listing, made on its thread.
class HtmlChunk final : public ListingChunk {
 public:
  explicit HtmlChunk(const LayoutOptions& options) : options_(options) {}

  std::string& Bytes() { return bytes_; }

  void AddLine(std::u16string_view line, LineKind kind) override {
    switch (kind) {
      case LineKind::Blank:
        if (!options_.foldersOnly) bytes_ += kSectionEnd;
        break;
      case LineKind::FolderTotal:
        AppendTotalRow(line);
        break;
      case LineKind::GrandTotal:
        bytes_ += "<p class=\"grand-total\">";
        AppendText(bytes_, line);
        bytes_ += "</p>\n";
        break;
      case LineKind::Header:
      case LineKind::File:
        break;  // they come with their entries
    }
  }

  // With subfolders a folder's total stands where its subtree ends, below
  // the tables of the folders in it: there it is a table of its own,
  // indented as its folder and captioned with the folder's path, so that no
  // total reads as another folder's. The blank line or total that follows
  // closes it as it closes a folder's table.
  void AddTotalLine(std::u16string_view line, const ListedFolder& folder) override {
    if (folder.group != shownGroup_) {
      bytes_ += kSectionEnd;
      AppendSectionStart(bytes_, options_, folder.depth);
      bytes_ += "<table><caption>";
      field_.clear();
      util::AppendShown(field_, folder.path);
      AppendText(bytes_, field_);
      bytes_ += "</caption>\n<tbody>\n";
      shownGroup_ = folder.group;
    }
    AppendTotalRow(line);
  }

  void AddEntryLine(std::u16string_view line, LineKind kind, const ListedFile& entry,
                    EntryFormatter& formatter) override {
    shownGroup_ = entry.Group();
    if (kind == LineKind::Header) {
      AppendSectionStart(bytes_, options_, entry.FolderDepth());
      bytes_ += "<h2>";
      field_.clear();
      util::AppendShown(field_, entry.FolderPath());
      AppendText(bytes_, field_);
      bytes_ += "</h2>";
      if (options_.foldersOnly) {
        if (const std::u16string_view total = HeaderTotal(line, field_); !total.empty()) {
          bytes_ += "<p class=\"total\">";
          AppendText(bytes_, total);
          bytes_ += "</p>";
        }
        bytes_ += "</section>\n";
      } else {
        AppendTableStart(bytes_, options_);
      }
      return;
    }
    const FileRecord& record = entry.Record();
    bytes_ += "<tr>";
    if (options_.name.shown) {
      bytes_ += "<td>";
      field_.clear();
      util::AppendShown(field_, entry.NameInto(name_));
      AppendText(bytes_, field_);
      bytes_ += "</td>";
    }
    if (options_.size.shown) {
      bytes_ += "<td class=\"r\" data-bytes=\"";
      AppendNumber(bytes_, record.size);
      bytes_ += "\">";
      field_.clear();
      formatter.AppendSizeText(field_, record.size);
      AppendText(bytes_, field_);
      bytes_ += "</td>";
    }
    if (options_.date.shown) {
      bytes_ += "<td class=\"r\">";
      platform::LocalDateTime local;
      const bool converted = formatter.ToLocal(record.LastWriteTime(), local);
      if (converted) {
        bytes_ += "<time datetime=\"";
        AppendIsoTimeWithOffset(bytes_, local);
        bytes_ += "\">";
      }
      field_.clear();
      formatter.AppendTimeStamp(field_, record.LastWriteTime());
      AppendText(bytes_, field_);
      if (converted) bytes_ += "</time>";
      bytes_ += "</td>";
    }
    if (options_.attributes.shown) {
      bytes_ += "<td>";
      const auto letters = AttributeLetters(record.Attributes());
      AppendText(bytes_, std::u16string_view(letters.data(), letters.size()));
      bytes_ += "</td>";
    }
    bytes_ += "</tr>\n";
  }

 private:
  void AppendTotalRow(std::u16string_view line) {
    bytes_ += "<tr class=\"total\"><td colspan=\"";
    AppendNumber(bytes_, std::max(1, ColumnCount(options_)));
    bytes_ += "\">";
    AppendText(bytes_, Trimmed(line));
    bytes_ += "</td></tr>\n";
  }

  const LayoutOptions& options_;
  // The folder whose table the last rows of this chunk went to (none yet:
  // a chunk's first total follows a file row of the chunk).
  GroupNumber shownGroup_ = -1;
  std::string bytes_;
  std::u16string field_;
  std::u16string name_;  // the entry's name, decoded
};

// The page up to its listing; `list` is the first part of the listing that
// has entries, if any.
std::string PageHead(const EntryList* list, const LayoutOptions& options, const HtmlOptions& html,
                     const platform::RegionalFormats& formats) {
  std::string head = "<!DOCTYPE html>\n<html lang=\"";
  head += html.language == platform::MessagesLanguage::German ? "de" : "en";
  head += "\">\n<head>\n<meta charset=\"utf-8\">\n";
  head += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
  head += "<meta name=\"generator\" content=\"Scanroll ";
  head += platform::kProgramVersion;
  head += "\">\n<title>";
  std::u16string shown;
  util::AppendShown(shown, html.folder);
  AppendText(head, shown);
  head += "</title>\n<style>";
  head += kStyle;
  head += "</style>\n</head>\n<body>\n<header>\n<h1>";
  AppendText(head, shown);
  head += "</h1>\n<p>";
  AppendText(head, platform::Translate("Erstellt am"));
  head += ' ';
  platform::LocalTimeConverter clock;
  LayoutContext context{formats, &clock};
  EntryFormatter formatter(options, context);
  platform::LocalDateTime local;
  const bool converted = clock.ToLocal(html.listedAt, local);
  if (converted) {
    head += "<time datetime=\"";
    AppendIsoTimeWithOffset(head, local);
    head += "\">";
  }
  std::u16string when;
  formatter.AppendTimeStamp(when, html.listedAt);
  AppendText(head, when);
  if (converted) head += "</time>";
  head += "</p>\n</header>\n<main>\n";
  // Picked files have no folder heading: their table opens here.
  if (!options.foldersOnly && list != nullptr && list->Count() > 0 &&
      (*list->begin()).Group() == 0) {
    head += "<section>";
    AppendTableStart(head, options);
  }
  return head;
}

}  // namespace

void AppendHtmlText(std::string& out, std::u16string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    switch (c) {
      case u'&':
        out += "&amp;";
        continue;
      case u'<':
        out += "&lt;";
        continue;
      case u'>':
        out += "&gt;";
        continue;
      case u'"':
        out += "&quot;";
        continue;
      case u'\'':
        out += "&#39;";
        continue;
      default:
        break;
    }
    if (c < 0x80) {
      // Control characters are no text of a page.
      out += c < 0x20 || c == 0x7F ? '?' : static_cast<char>(c);
    } else if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
               text[i + 1] <= 0xDFFF) {
      AppendUtf8Code(out, 0x10000 + ((char32_t{c} - 0xD800) << 10) + (text[++i] - 0xDC00));
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      AppendUtf8Code(out, 0xFFFD);  // a byte of a name that was not UTF-8
    } else {
      AppendUtf8Code(out, c);
    }
  }
}

namespace {

// The page, as the parts of the listing come.
class HtmlWriter final : public ListingWriter {
 public:
  HtmlWriter(const LayoutOptions& options, const HtmlOptions& html,
             const platform::RegionalFormats& formats, int jobs, ByteSink write)
      : options_(options),
        html_(html),
        formats_(formats),
        layout_(options, formats, jobs),
        write_(std::move(write)) {}

  bool Part(const EntryList& part) override {
    // The head is made with the first entries (or the first totals' line).
    if (!headMade_ && (part.Count() > 0 || options_.totals || options_.totalsWithSubfolders)) {
      pending_ = PageHead(&part, options_, html_, formats_);
      headMade_ = true;
    }
    entries_ += part.Count();
    return layout_.LayOut(
        part, [this] { return std::make_unique<HtmlChunk>(options_); },
        [this](std::unique_ptr<ListingChunk> chunk) {
          std::string& bytes = static_cast<HtmlChunk&>(*chunk).Bytes();
          if (!pending_.empty()) {
            pending_ += bytes;
            const bool more = write_(pending_);
            std::string().swap(pending_);
            return more;
          }
          return write_(bytes);
        });
  }

  bool Finish() override {
    if (!headMade_) pending_ = PageHead(nullptr, options_, html_, formats_);
    std::string tail = std::move(pending_);
    // With totals (either kind) a blank line closes the last section before
    // the grand total.
    const bool sectionOpen =
        !options_.foldersOnly && entries_ > 0 && !options_.totals && !options_.totalsWithSubfolders;
    if (sectionOpen) tail += kSectionEnd;
    tail += "</main>\n</body>\n</html>\n";
    return write_(tail);
  }

 private:
  const LayoutOptions options_;
  const HtmlOptions html_;
  const platform::RegionalFormats formats_;
  PartedLayout layout_;
  ByteSink write_;
  bool headMade_ = false;
  std::string pending_;  // the head, until the first chunk is written with it
  std::size_t entries_ = 0;
};

}  // namespace

bool WriteHtmlListing(const EntryList& list, const LayoutOptions& options, const HtmlOptions& html,
                      const platform::RegionalFormats& formats, int jobs, const ByteSink& write) {
  HtmlWriter writer(options, html, formats, jobs, write);
  return writer.Part(list) && writer.Finish();
}

std::unique_ptr<ListingWriter> HtmlListingWriter(const LayoutOptions& options,
                                                 const HtmlOptions& html,
                                                 const platform::RegionalFormats& formats, int jobs,
                                                 ByteSink write) {
  return std::make_unique<HtmlWriter>(options, html, formats, jobs, std::move(write));
}

}  // namespace scanroll::listing
