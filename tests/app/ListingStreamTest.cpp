// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/lister/ListingStream.h"
#include "listing/EntryList.h"
#include "listing/ListingLayout.h"
#include "platform/LocalTime.h"
#include "platform/RegionalFormats.h"
#include "platform/TextCodec.h"

namespace scanroll::lister {
namespace {

// Builds lists of entries in memory and checks that StreamListing hands its sink the same bytes as
// the plain route, where LayOutListing makes the lines and EncodeListing turns them into bytes. A
// row of the table pairs a function that fills the list with layout options, and the test runs it
// through combinations of charset, line end, byte order mark and number of jobs. A last test
// checks that a sink which returns false ends the streaming. Record derives the time from the
// size, so entries of different sizes also differ in their dates.
listing::FileDetails Record(std::u16string_view name, std::int64_t size, std::uint32_t attr = 0) {
  listing::FileDetails r;
  r.name = name;
  r.size = size;
  r.attributes = attr;
  r.lastWriteTime = {1703441109 + size, 0};
  return r;
}

// Folders at several levels, long and unusual names, and enough entries that
// the bytes come in more than one piece.
void FillTree(listing::EntryList& list) {
  // The returned pointers tie entries to their folder. root is still used after two more calls of
  // AddFolder, so the list must keep its folders at fixed addresses.
  const listing::ListedFolder* root = list.AddFolder(u"/daten", 1, 0);
  const listing::ListedFolder* sub = list.AddFolder(u"/daten/alt", 2, 1);
  const listing::ListedFolder* deep = list.AddFolder(u"/daten/alt/\u00E4ltere Dateien", 3, 2);
  list.Add(u"/daten bericht.txt", root, Record(u"bericht.txt", 1234, listing::kArchiveAttribute));
  // A character beyond 16 bits: a surrogate pair here, four bytes in UTF-8, and not representable
  // in ISO-8859-1.
  list.Add(u"/daten \U0001F600.png", root,
           Record(u"\U0001F600.png", 5, listing::kReadOnlyAttribute));
  // A lone surrogate, the form in which a name that is not UTF-8 carries its byte E9.
  list.Add(u"/daten caf\xDCE9", root, Record(u"caf\xDCE9", 0, listing::kHiddenAttribute));
  // Control characters inside a name, one of them a line feed, which must not be confused with the
  // end of a line.
  list.Add(u"/daten neu\nzeile\x7F", root, Record(u"neu\nzeile\x7F", 3));
  for (int i = 0; i < 3000; ++i) {
    // Length and last letter vary separately: i = 45 gives five "x" and a "t". The pattern repeats
    // after 520 steps, so the list also holds equal names with different sizes.
    const std::u16string name = u"Zusammenfassung der Ergebnisse M\u00E4rz " +
                                std::u16string(static_cast<std::size_t>(i % 40), u'x') +
                                std::u16string(1, static_cast<char16_t>(u'a' + i % 26)) + u".txt";
    // The sizes run from 0 to 23749081, which still fits an int, and move the dates over about 275
    // days.
    list.Add(u"/daten/alt " + name, sub, Record(name, i * 7919));
  }
  // A negative size, which both routes have to lay out alike.
  list.Add(u"/daten/alt/\u00E4ltere Dateien a", deep, Record(u"a", -1, listing::kSystemAttribute));
}

// Files listed by bare name, without the folder's path in the first argument, and added with b
// before a.
void FillNamedFiles(listing::EntryList& list) {
  const listing::ListedFolder* folder = list.AddFolder(u"/daten", 0, 1);
  list.Add(u"b.txt", folder, Record(u"b.txt", 1));
  list.Add(u"a.txt", folder, Record(u"a.txt", 2));
}

// fill is a plain function pointer, so a lambda in the table must not capture. The list is filled
// inside the test, not when the table is built.
struct StreamCase {
  const char* name;
  void (*fill)(listing::EntryList&);
  listing::LayoutOptions options;
};

void PrintTo(const StreamCase& c, std::ostream* os) { *os << c.name; }

// Turns on the columns for size, date and attributes with explicit widths, so that the bytes
// compared also cover numbers and times.
listing::LayoutOptions AllColumns() {
  listing::LayoutOptions o;
  o.size = {true, 12};
  o.date = {true, 21};
  o.attributes = {true, 5};
  o.sizeMode = listing::SizeMode::Bytes;
  return o;
}
listing::LayoutOptions NoIndent() {
  listing::LayoutOptions o;
  o.indentFolders = false;
  return o;
}
listing::LayoutOptions FoldersOnly() {
  listing::LayoutOptions o;
  o.foldersOnly = true;
  return o;
}
// Hides the name and leaves the other columns at their defaults.
listing::LayoutOptions NoColumns() {
  listing::LayoutOptions o;
  o.name.shown = false;
  return o;
}
// Built on AllColumns, so the totals are laid out together with the size column.
listing::LayoutOptions Totals() {
  listing::LayoutOptions o = AllColumns();
  o.totals = true;
  return o;
}
listing::LayoutOptions FoldersOnlyTotals() {
  listing::LayoutOptions o = FoldersOnly();
  o.totals = true;
  return o;
}

class ListingStreamTest : public testing::TestWithParam<StreamCase> {};

// Runs 16 combinations for a row. The list is filled once and shared by them, so neither route may
// change it in a way that shows in the other's bytes.
TEST_P(ListingStreamTest, GivesTheBytesOfTheEncodedListingLines) {
  listing::EntryList list;
  GetParam().fill(list);
  const auto utf8 = platform::TextCodec::ForCharset("UTF-8");
  const auto latin1 = platform::TextCodec::ForCharset("ISO-8859-1");
  // Stops before the loop, which would otherwise use a null codec.
  ASSERT_TRUE(utf8 && latin1);
  for (const platform::TextCodec* codec : {utf8.get(), latin1.get()}) {
    for (const auto lineEnd : {platform::LineEnd::CrLf, platform::LineEnd::Lf}) {
      for (const bool bom : {true, false}) {
        // The bytes must not depend on how many threads share the work.
        for (const int jobs : {1, 3}) {
          SCOPED_TRACE(codec->Name() + (lineEnd == platform::LineEnd::Lf ? " LF" : " CRLF") +
                       (bom ? " BOM" : "") + " jobs " + std::to_string(jobs));
          // Each route gets its own converter and context, so neither can profit from something
          // the other left behind in them.
          platform::LocalTimeConverter clockA, clockB;
          listing::LayoutContext a{platform::RegionalFormats::German(), &clockA};
          listing::LayoutContext b{platform::RegionalFormats::German(), &clockB};
          const std::string expected = platform::EncodeListing(
              LayOutListing(list, GetParam().options, a), *codec, lineEnd, bom);
          std::string streamed;
          int pieces = 0;
          ASSERT_TRUE(StreamListing(
              list, GetParam().options, b, *codec, lineEnd, bom,
              [&](std::string_view bytes) {
                // The view is copied at once. There is no lock here, so with three jobs the pieces
                // must still arrive one at a time and in order.
                streamed += bytes;
                ++pieces;
                return true;
              },
              jobs));
          EXPECT_EQ(streamed, expected);
          // Holds for the empty list too: the sink is called at least once even when there is no
          // entry and no mark.
          EXPECT_GE(pieces, 1);
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, ListingStreamTest,
    testing::Values(StreamCase{"Tree", FillTree, listing::LayoutOptions{}},
                    StreamCase{"TreeAllColumns", FillTree, AllColumns()},
                    StreamCase{"TreeNoIndent", FillTree, NoIndent()},
                    StreamCase{"TreeFoldersOnly", FillTree, FoldersOnly()},
                    StreamCase{"TreeNoColumns", FillTree, NoColumns()},
                    StreamCase{"NamedFiles", FillNamedFiles, AllColumns()},
                    StreamCase{"NamedFilesFoldersOnly", FillNamedFiles, FoldersOnly()},
                    StreamCase{"Empty", [](listing::EntryList&) {}, listing::LayoutOptions{}},
                    StreamCase{"TreeTotals", FillTree, Totals()},
                    StreamCase{"TreeFoldersOnlyTotals", FillTree, FoldersOnlyTotals()},
                    StreamCase{"NamedFilesTotals", FillNamedFiles, Totals()},
                    StreamCase{"EmptyTotals", [](listing::EntryList&) {}, Totals()}),
    [](const testing::TestParamInfo<StreamCase>& paramInfo) {
      return std::string(paramInfo.param.name);
    });

// Needs the large tree: with a listing that fits in one piece, a single call would prove nothing
// about stopping.
TEST(ListingStreamPiecesTest, LargeListingComesInPiecesAndStopsWhenWritingFails) {
  listing::EntryList list;
  FillTree(list);
  platform::LocalTimeConverter clock;
  listing::LayoutContext context{platform::RegionalFormats::German(), &clock};
  const auto utf8 = platform::TextCodec::ForCharset("UTF-8");
  int calls = 0;
  EXPECT_FALSE(StreamListing(list, listing::LayoutOptions{}, context, *utf8,
                             platform::LineEnd::CrLf, true, [&](std::string_view bytes) {
                               ++calls;
                               EXPECT_FALSE(bytes.empty());
                               // Acts like a failed write; StreamListing must pass the failure on
                               // as its own result.
                               return false;
                             }));
  // No further piece is offered after the first refusal.
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace scanroll::lister
