// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "listing/HtmlListing.h"
#include "platform/Collator.h"
#include "support/ScopedTimeZone.h"

namespace scanroll::listing {
namespace {

// Checks the HTML page of a listing down to the byte, first the escaping of single texts, then
// whole pages. Each page test fills list_ with folders and files, sets LayoutOptions and calls
// Body, which writes the page, checks its head and returns the part after the opening main tag.
// The collator, time zone, formats and creation time are fixed, so the expected strings do not
// depend on the machine. The tests with many folders compare a page made with eight jobs to the
// same page made with one.
struct TextCase {
  const char* name;
  std::u16string text;
  std::string html;
  friend void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }
};

class HtmlTextTest : public testing::TestWithParam<TextCase> {};

// An ampersand is escaped wherever it stands, even if it already begins an entity. Otherwise a
// file really named "a&amp;b" would be displayed as "a&b".
TEST_P(HtmlTextTest, EscapesMarkupAndKeepsEveryOtherCharacter) {
  std::string out;
  AppendHtmlText(out, GetParam().text);
  EXPECT_EQ(out, GetParam().html);
}

// The newline and the byte 7F each become "?". U+DCE9 is half of a surrogate pair without its
// partner and has no UTF-8 form, so the three bytes of U+FFFD take its place, while a complete
// pair becomes one sequence of four bytes.
INSTANTIATE_TEST_SUITE_P(
    Texts, HtmlTextTest,
    testing::Values(TextCase{"Plain", u"bericht.txt", "bericht.txt"},
                    TextCase{"Markup", u"<img src=x onerror=alert(1)>",
                             "&lt;img src=x onerror=alert(1)&gt;"},
                    TextCase{"Quotes", u"it's \"q\"", "it&#39;s &quot;q&quot;"},
                    TextCase{"AmpersandAndEntity", u"a&amp;b", "a&amp;amp;b"},
                    TextCase{"ControlCharacters", u"a\nb\x7F", "a?b?"},
                    TextCase{"Umlaut", u"M\u00E4rz", "M\xC3\xA4rz"},
                    TextCase{"SurrogatePair", u"\U0001F600", "\xF0\x9F\x98\x80"},
                    TextCase{"BytesNotUtf8BecomeReplacement", u"caf\xDCE9", "caf\xEF\xBF\xBD"}),
    [](const testing::TestParamInfo<TextCase>& paramInfo) { return paramInfo.param.name; });

// Counts matches that do not overlap. `what` must not be empty, because the search moves on by its
// length.
std::size_t Occurrences(std::string_view text, std::string_view what) {
  std::size_t count = 0;
  for (std::size_t at = 0; (at = text.find(what, at)) != std::string_view::npos;
       at += what.size()) {
    ++count;
  }
  return count;
}

constexpr std::int64_t kJulyMorning = 1720942205;  // 2024-07-14 09:30:05 in Berlin

class HtmlListingTest : public testing::Test {
 protected:
  HtmlListingTest() : list_(platform::Collator::ForLocale("de_DE")) {}

  // The page from the end of its head on.
  std::string Body(const LayoutOptions& options, int jobs = 1) {
    std::string bytes;
    // The language and the formats differ here: the page is marked as "en", while "Erstellt am",
    // the column titles and the totals come out in German.
    const HtmlOptions html{u"/daten", platform::FileTime{kJulyMorning, 0},
                           platform::MessagesLanguage::English};
    // The page arrives in pieces, which are joined in the order they come. Where it is cut
    // therefore plays no part in the comparisons.
    EXPECT_TRUE(WriteHtmlListing(list_, options, html, platform::RegionalFormats::German(), jobs,
                                 [&](std::string_view piece) {
                                   bytes += piece;
                                   return true;
                                 }));
    EXPECT_TRUE(bytes.starts_with("<!DOCTYPE html>\n<html lang=\"en\">\n")) << bytes;
    EXPECT_NE(bytes.find("<h1>/daten</h1>\n<p>Erstellt am <time "
                         "datetime=\"2024-07-14T09:30:05+02:00\">14.07.2024 09:30:05</time></p>"),
              std::string::npos)
        << bytes;
    // 7 is the length of the main tag with its newline. If the tag is missing, the whole page is
    // returned and the caller's comparison shows it.
    const std::size_t main = bytes.find("<main>\n");
    return main == std::string::npos ? bytes : bytes.substr(main + 7);
  }

  // Two folders at depths 0 and 1, the second with angle brackets in its name so that the headings
  // have something to escape.
  void Fill() {
    const ListedFolder* d = list_.AddFolder(u"/daten", 1, 0);
    const ListedFolder* alt = list_.AddFolder(u"/daten/<alt>", 2, 1);
    list_.Add(
        u"/daten bericht.txt", d,
        FileDetails{u"bericht.txt", 1234, kArchiveAttribute, platform::FileTime{kJulyMorning, 0}});
    // This is the first second of the year 10000 in UTC, one past 9999-12-31 23:59:59. The page is
    // expected to show the zero date for it.
    list_.Add(u"/daten/<alt> x", alt, FileDetails{u"x", 5, 0, platform::FileTime{253402300800, 0}});
  }

  // Berlin is two hours ahead of UTC in July, which turns 07:30:05 UTC into the 09:30:05 and the
  // "+02:00" that the pages are compared with.
  testsupport::ScopedTimeZone zone_{"Europe/Berlin"};
  EntryList list_;
};

TEST_F(HtmlListingTest, SectionsWithTheColumnsSwitchedOnAndTheTotals) {
  Fill();
  LayoutOptions o;
  o.size.shown = o.date.shown = true;
  o.totals = true;
  // The literal is split after \x9F because the "e" that follows is a hex digit and would be read
  // as part of the escape.
  const std::string head =
      "<table><thead><tr><th scope=\"col\">Name</th><th scope=\"col\" "
      "class=\"r\">Gr\xC3\xB6\xC3\x9F"
      "e</th><th scope=\"col\" class=\"r\">Ge\xC3\xA4ndert</th></tr></thead>\n<tbody>\n";
  // 1234 bytes are 1.205 KiB, shown as 1,21. The grand total of 1239 bytes is 1.2099 KiB and
  // rounds to the same text. The colspan of a total row equals the number of columns shown, 3 here
  // and 1 where only the name is.
  EXPECT_EQ(Body(o),
            "<section><h2>/daten</h2>" + head +
                "<tr><td>bericht.txt</td><td class=\"r\" data-bytes=\"1234\">1,21 KiB</td>"
                "<td class=\"r\"><time datetime=\"2024-07-14T09:30:05+02:00\">14.07.2024 "
                "09:30:05</time></td></tr>\n"
                "<tr class=\"total\"><td colspan=\"3\">1 Datei, 1,21 KiB</td></tr>\n"
                "</tbody></table></section>\n"
                "<section style=\"--depth:1\"><h2>/daten/&lt;alt&gt;</h2>" +
                head +
                // A time that cannot be converted: the zero date, no machine-readable time.
                "<tr><td>x</td><td class=\"r\" data-bytes=\"5\">5 B</td>"
                "<td class=\"r\">30.12.1899</td></tr>\n"
                "<tr class=\"total\"><td colspan=\"3\">1 Datei, 5 B</td></tr>\n"
                "</tbody></table></section>\n"
                "<p class=\"grand-total\">Gesamt: 2 Dateien in 2 Verzeichnissen, 1,21 KiB</p>\n"
                "</main>\n</body>\n</html>\n");
}

TEST_F(HtmlListingTest, TheSameOnManyThreads) {
  // Two letters give 676 different paths, so i = 0 and i = 676 both yield "/d/aa", with different
  // group numbers and sizes. Entries that share a path must come out in the same order too.
  for (int i = 0; i < 5000; ++i) {
    const ListedFolder* folder = list_.AddFolder(
        u"/d/" + std::u16string(1, u'a' + i % 26) + std::u16string(1, u'a' + (i / 26) % 26), i + 1,
        1);
    list_.Add(folder->path + u" f", folder, FileDetails{u"f", i, 0, platform::FileTime{}});
  }
  LayoutOptions o;
  o.totals = true;
  // Both pages are written from the same list_, so the first write must leave the list fit for the
  // second.
  EXPECT_EQ(Body(o, 8), Body(o, 1));
}

// The totals with subfolders, without the plain totals, as the window can
// have them: every section is closed once.
TEST_F(HtmlListingTest, SubfolderTotalsAloneCloseEachSectionOnce) {
  Fill();
  LayoutOptions o;
  o.totalsWithSubfolders = true;
  const std::string body = Body(o);
  // The grand total is there although `totals` is off; the totals with subfolders are enough to
  // bring it.
  EXPECT_TRUE(
      body.ends_with("</tbody></table></section>\n<p class=\"grand-total\">Gesamt: 2 "
                     "Dateien in 2 Verzeichnissen, 1,21 KiB</p>\n</main>\n</body>\n"
                     "</html>\n"))
      << body;
  // The opening tag is counted without its closing bracket, since sections below the top carry a
  // style attribute.
  EXPECT_EQ(Occurrences(body, "</section>"), Occurrences(body, "<section")) << body;
}

TEST_F(HtmlListingTest, FoldersOnlyIsTheHeadingsAlone) {
  // The FileDetails stay empty: the expected page shows only the path and depth of each folder.
  list_.Add(u"/d", list_.AddFolder(u"/d", 1, 0), FileDetails{});
  list_.Add(u"/d/x", list_.AddFolder(u"/d/x", 2, 1), FileDetails{});
  LayoutOptions o;
  o.foldersOnly = true;
  o.totals = true;  // none in this mode
  EXPECT_EQ(Body(o),
            "<section><h2>/d</h2></section>\n"
            "<section style=\"--depth:1\"><h2>/d/x</h2></section>\n"
            "</main>\n</body>\n</html>\n");
}

// With subfolders a folder's total stands where its subtree ends: below the
// last table of its subtree, in a table of its own that names the folder.
TEST_F(HtmlListingTest, TotalsWithSubfoldersNameTheirFolder) {
  const ListedFolder* d = list_.AddFolder(u"/d", 1, 0);
  const ListedFolder* x = list_.AddFolder(u"/d/x", 2, 1);
  const ListedFolder* y = list_.AddFolder(u"/d/x/<y>", 3, 2);
  list_.Add(u"/d a", d, FileDetails{u"a", 1, 0, platform::FileTime{}});
  list_.Add(u"/d/x b", x, FileDetails{u"b", 2, 0, platform::FileTime{}});
  list_.Add(u"/d/x/<y> c", y, FileDetails{u"c", 4, 0, platform::FileTime{}});
  LayoutOptions o;
  o.totals = o.totalsWithSubfolders = true;
  const std::string head = "<table><thead><tr><th scope=\"col\">Name</th></tr></thead>\n<tbody>\n";
  // The totals come from the inside out. The deepest folder ends its own subtree, so its total of
  // 4 B stays in its own table. Then "/d/x" follows with 2 + 4 = 6 B in 2 files, and "/d" with 1 +
  // 2 + 4 = 7 B in 3 files.
  EXPECT_EQ(Body(o),
            "<section><h2>/d</h2>" + head + "<tr><td>a</td></tr>\n</tbody></table></section>\n" +
                "<section style=\"--depth:1\"><h2>/d/x</h2>" + head +
                "<tr><td>b</td></tr>\n</tbody></table></section>\n" +
                "<section style=\"--depth:2\"><h2>/d/x/&lt;y&gt;</h2>" + head +
                "<tr><td>c</td></tr>\n"
                "<tr class=\"total\"><td colspan=\"1\">1 Datei, 4 B; mit Unterverzeichnissen 1 "
                "Datei, 4 B</td></tr>\n"
                "</tbody></table></section>\n"
                "<section style=\"--depth:1\"><table><caption>/d/x</caption>\n<tbody>\n"
                "<tr class=\"total\"><td colspan=\"1\">1 Datei, 2 B; mit Unterverzeichnissen 2 "
                "Dateien, 6 B</td></tr>\n"
                "</tbody></table></section>\n"
                "<section><table><caption>/d</caption>\n<tbody>\n"
                "<tr class=\"total\"><td colspan=\"1\">1 Datei, 1 B; mit Unterverzeichnissen 3 "
                "Dateien, 7 B</td></tr>\n"
                "</tbody></table></section>\n"
                "<p class=\"grand-total\">Gesamt: 3 Dateien in 3 Verzeichnissen, 7 B</p>\n"
                "</main>\n</body>\n</html>\n");
}

// A subtree's total may stand in a later chunk than its folder's table.
TEST_F(HtmlListingTest, TotalsWithSubfoldersTheSameOnManyThreads) {
  GroupNumber group = 1;
  const ListedFolder* r = list_.AddFolder(u"/r", group++, 0);
  list_.Add(u"/r f", r, FileDetails{u"f", 1, 0, platform::FileTime{}});
  for (int i = 0; i < 1500; ++i) {
    // The third letter keeps the 1500 names apart: i = 1 gives "baa" and i = 677 gives "bab".
    // Without it the names would repeat after 676.
    const std::u16string name = u"/r/" + std::u16string(1, u'a' + i % 26) +
                                std::u16string(1, u'a' + i / 26 % 26) +
                                std::u16string(1, u'a' + i / 676);
    const ListedFolder* folder = list_.AddFolder(name, group++, 1);
    list_.Add(name + u" f", folder, FileDetails{u"f", i, 0, platform::FileTime{}});
    const ListedFolder* below = list_.AddFolder(name + u"/b", group++, 2);
    list_.Add(name + u"/b g", below, FileDetails{u"g", 2, 0, platform::FileTime{}});
  }
  LayoutOptions o;
  o.totalsWithSubfolders = true;
  const std::string body = Body(o, 1);
  EXPECT_EQ(Body(o, 8), body);
  EXPECT_EQ(Occurrences(body, "</section>"), Occurrences(body, "<section"));
  // A table per folder, one more per folder with a subfolder.
  EXPECT_EQ(Occurrences(body, "<section"), 3001u + 1501u);
}

TEST_F(HtmlListingTest, FoldersOnlyWithSubfoldersTellsTheFilesBelow) {
  // The counts given for an entry are the folder's own files. "/d" therefore shows 2 + 1 = 3 files
  // and 300 + 1234 = 1534 bytes, which is 1,50 KiB.
  list_.AddFolderEntry(u"/d", 1, 0, {}, 2, 300);
  list_.AddFolderEntry(u"/d/x", 2, 1, {}, 1, 1234);
  LayoutOptions o;
  o.foldersOnly = o.totalsWithSubfolders = true;
  EXPECT_EQ(Body(o),
            "<section><h2>/d</h2><p class=\"total\">mit Unterverzeichnissen 3 Dateien, 1,50 "
            "KiB</p></section>\n"
            "<section style=\"--depth:1\"><h2>/d/x</h2><p class=\"total\">mit "
            "Unterverzeichnissen 1 Datei, 1,21 KiB</p></section>\n"
            "</main>\n</body>\n</html>\n");
}

TEST_F(HtmlListingTest, PickedFilesAreOneTableWithoutHeading) {
  // Unlike the folders in the other tests, this one has group number 0. Its path appears in no
  // heading, and with indentFolders off its depth of 1 leaves no style on the section.
  const ListedFolder* picked = list_.AddFolder(u"/daten", 0, 1);
  list_.Add(u"a", picked, FileDetails{u"a", 1, 0, platform::FileTime{}});
  LayoutOptions o;
  o.indentFolders = false;
  EXPECT_EQ(Body(o),
            "<section><table><thead><tr><th scope=\"col\">Name</th></tr></thead>\n<tbody>\n"
            "<tr><td>a</td></tr>\n</tbody></table></section>\n</main>\n</body>\n</html>\n");
}

TEST_F(HtmlListingTest, AnEmptyListingHasItsGrandTotal) {
  LayoutOptions o;
  EXPECT_EQ(Body(o), "</main>\n</body>\n</html>\n");
  // Without totals an empty list leaves nothing between the main tags. With them the line is still
  // written, with zeros.
  o.totals = true;
  EXPECT_EQ(Body(o),
            "<p class=\"grand-total\">Gesamt: 0 Dateien in 0 Verzeichnissen, 0 B</p>\n"
            "</main>\n</body>\n</html>\n");
}

}  // namespace
}  // namespace scanroll::listing
