// SPDX-License-Identifier: GPL-3.0-or-later
// A listing written in parts, as a walk hands them on while it runs, gives
// the bytes of the whole list written at once: the text lines, CSV, JSON
// Lines and the HTML page.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "listing/CsvListing.h"
#include "listing/HtmlListing.h"
#include "listing/JsonLinesListing.h"
#include "listing/ListingLayout.h"
#include "platform/Collator.h"
#include "platform/FileNames.h"
#include "support/ScopedTimeZone.h"

namespace scanroll::listing {
namespace {

struct Folder {
  std::u16string path;
  Depth depth;
  std::vector<std::u16string> files;
};
using Part = std::vector<Folder>;

// Parts in the listing's order: "/d" and "/d b" share runs (the entries of
// one sort between those of the other), so they come in one part; an empty
// part; folders of several depths.
const std::vector<Part> kParts = {
    {{u"/d", 0, {u"a", u"b", u"b c"}}, {u"/d b", 0, {u"c", u"a"}}},
    {{u"/d/a", 1, {u"x.txt", u"X.txt"}}},
    {},
    {{u"/d/a/z", 2, {u"1", u"2", u"10"}}, {u"/e", 0, {u"\u00E4rger", u"<b>"}}},
};

// The lists of `parts`, or one list of them all; every folder a group of its own.
std::vector<std::unique_ptr<EntryList>> Lists(const std::vector<Part>& parts, bool whole) {
  std::vector<std::unique_ptr<EntryList>> lists;
  GroupNumber group = 0;
  std::int64_t size = 0;
  for (const Part& part : parts) {
    if (lists.empty() || !whole) {
      lists.push_back(std::make_unique<EntryList>(platform::Collator::ForLocale("de_DE")));
    }
    for (const Folder& folder : part) {
      const ListedFolder* f = lists.back()->AddFolder(folder.path, ++group, folder.depth);
      for (const std::u16string& name : folder.files) {
        lists.back()->AddFile(
            f, FileDetails{name, size * 1000, 0, platform::FileTime{1720942205 + size * 61, 0}});
        ++size;
      }
    }
  }
  return lists;
}

using Sink = std::function<bool(std::string_view)>;

// A writer of the listing in parts, and the writing of a whole list, in one form.
struct Form {
  const char* name;
  std::function<std::unique_ptr<ListingWriter>(const LayoutOptions&, Sink)> parted;
  std::function<bool(const EntryList&, const LayoutOptions&, Sink)> whole;
  friend void PrintTo(const Form& f, std::ostream* os) { *os << f.name; }
};

constexpr int kJobs = 3;
const HtmlOptions kHtml{u"/d", platform::FileTime{1720942205, 0},
                        platform::MessagesLanguage::German};

// The text lines, each ending in a line break.
class TextWriter final : public ListingWriter {
 public:
  TextWriter(const LayoutOptions& options, Sink write)
      : layout_(options, platform::RegionalFormats::German(), kJobs), write_(std::move(write)) {}
  bool Part(const EntryList& part) override {
    struct Lines final : ListingChunk {
      void AddLine(std::u16string_view line, LineKind) override {
        text += platform::EncodeFileName(std::u16string(line)) + "\n";
      }
      std::string text;
    };
    return layout_.LayOut(
        part, [] { return std::make_unique<Lines>(); },
        [&](std::unique_ptr<ListingChunk> chunk) {
          return write_(static_cast<Lines&>(*chunk).text);
        });
  }
  bool Finish() override { return true; }

 private:
  PartedLayout layout_;
  Sink write_;
};

const Form kForms[] = {
    {"Text",
     [](const LayoutOptions& o, Sink w) { return std::make_unique<TextWriter>(o, std::move(w)); },
     [](const EntryList& list, const LayoutOptions& o, Sink w) {
       // The lines of the whole list as the layout on one thread makes them.
       platform::LocalTimeConverter clock;
       LayoutContext context{platform::RegionalFormats::German(), &clock};
       std::string text;
       for (const std::u16string& line : LayOutListing(list, o, context)) {
         text += platform::EncodeFileName(line) + "\n";
       }
       return text.empty() || w(text);
     }},
    {"Csv",
     [](const LayoutOptions& o, Sink w) {
       return CsvListingWriter(o, CsvOptions{}, kJobs, std::move(w));
     },
     [](const EntryList& list, const LayoutOptions& o, Sink w) {
       return WriteCsvListing(list, o, CsvOptions{}, kJobs, w);
     }},
    {"JsonLines",
     [](const LayoutOptions& o, Sink w) { return JsonLinesListingWriter(o, kJobs, std::move(w)); },
     [](const EntryList& list, const LayoutOptions& o, Sink w) {
       return WriteJsonLinesListing(list, o, kJobs, w);
     }},
    {"Html",
     [](const LayoutOptions& o, Sink w) {
       return HtmlListingWriter(o, kHtml, platform::RegionalFormats::German(), kJobs, std::move(w));
     },
     [](const EntryList& list, const LayoutOptions& o, Sink w) {
       return WriteHtmlListing(list, o, kHtml, platform::RegionalFormats::German(), kJobs, w);
     }},
};

class ListingPartsTest : public testing::TestWithParam<Form> {
 protected:
  testsupport::ScopedTimeZone zone_{"Europe/Berlin"};
};

TEST_P(ListingPartsTest, PartsGiveTheBytesOfTheWholeList) {
  LayoutOptions columns;
  columns.size.shown = columns.date.shown = columns.attributes.shown = true;
  LayoutOptions plain;
  plain.indentFolders = false;
  plain.name.width = 3;
  for (const std::vector<Part>& parts : {kParts, std::vector<Part>{{}, {}}}) {
    for (const LayoutOptions& options : {columns, plain}) {
      std::string whole, parted;
      const auto into = [](std::string& bytes) {
        return [&bytes](std::string_view piece) {
          bytes += piece;
          return true;
        };
      };
      ASSERT_TRUE(GetParam().whole(*Lists(parts, true).front(), options, into(whole)));
      const std::unique_ptr<ListingWriter> writer = GetParam().parted(options, into(parted));
      for (const std::unique_ptr<EntryList>& part : Lists(parts, false)) {
        ASSERT_TRUE(writer->Part(*part));
      }
      ASSERT_TRUE(writer->Finish());
      EXPECT_EQ(parted, whole);
      EXPECT_EQ(whole.find("rger") != std::string::npos, parts.size() > 2);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Forms, ListingPartsTest, testing::ValuesIn(kForms),
                         [](const testing::TestParamInfo<Form>& paramInfo) {
                           return paramInfo.param.name;
                         });

}  // namespace
}  // namespace scanroll::listing
