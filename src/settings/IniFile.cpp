// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/IniFile.h"

#include <algorithm>

#include "platform/CaseFolding.h"
#include "settings/IniInteger.h"

namespace scanroll::settings {
namespace {

// Parses settings text into a flat list of entries, looks values up in it, changes them and writes
// the text out again. The constructor and WriteString put all text into pool_ through Store, and
// each entry keeps only offsets into it. A section has no object of its own: it is its head entry
// and the entries up to the next head, so the order of entries_ is the structure of the file. The
// read methods go through ReadValue, which finds the head first and then the pair behind it.
constexpr std::u16string_view kLineEnd = u"\r\n";

// Blanks and control characters: every code below 33.
std::u16string_view Trim(std::u16string_view s) {
  // Text of blanks alone ends with begin equal to end and gives an empty view. The result points
  // into `s` and owns nothing.
  std::size_t begin = 0, end = s.size();
  while (begin < end && s[begin] < 33) ++begin;
  while (end > begin && s[end - 1] < 33) --end;
  return s.substr(begin, end - begin);
}

// Looks for the same two characters at which the constructor ends a line.
bool HasLineBreak(std::u16string_view s) {
  return s.find_first_of(u"\r\n") != std::u16string_view::npos;
}

}  // namespace

IniFile::IniFile(std::u16string_view text) {
  // Enough for the whole parse: what is stored is trimmed pieces of the text, with "=" only where
  // the line had one.
  pool_.reserve(text.size());
  // Only LF is counted. A file with lone CRs has more lines than this, and the vector then grows
  // as needed.
  entries_.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), u'\n')) + 1);
  bool inSection = false;
  std::size_t pos = 0;
  while (pos < text.size()) {
    // One line up to CR LF, a lone CR or a lone LF.
    std::size_t end = text.find_first_of(u"\r\n", pos);
    std::size_t next;
    if (end == std::u16string_view::npos) {
      end = next = text.size();
    } else {
      next = end + 1;
      if (text[end] == u'\r' && next < text.size() && text[next] == u'\n') ++next;
    }
    const std::u16string_view line = Trim(text.substr(pos, end - pos));
    pos = next;

    if (line.empty() || line.front() == u';') continue;
    // Both brackets are needed. "[Main" is no head and falls through to the tests below, so the
    // lines after it still belong to the section before.
    if (line.size() >= 2 && line.front() == u'[' && line.back() == u']') {
      entries_.push_back(Store(Trim(line.substr(1, line.size() - 2)), LineKind::Section, 0));
      inSection = true;
      continue;
    }
    if (!inSection) continue;  // text before the first section
    // The first "=" divides the line, so "a=b=c" has the key "a" and the value "b=c".
    const std::size_t eq = line.find(u'=');
    if (eq == std::u16string_view::npos) {
      entries_.push_back(Store(line, LineKind::Other, 0));
    } else {
      const std::u16string_view key = Trim(line.substr(0, eq));
      const std::u16string_view value = Trim(line.substr(eq + 1));
      // Store is given the key alone, so the length is corrected once "=" and the value lie behind
      // it in the pool. "a = b" ends as "a=b" with equals 1 and length 3.
      Entry entry = Store(key, LineKind::Pair, key.size());
      pool_ += u'=';
      pool_ += value;
      entry.length = pool_.size() - entry.begin;
      entries_.push_back(entry);
    }
  }
}

// Appends to the pool but not to entries_; that is left to the caller. The entry is made before
// the append, while the pool's size is still the offset at which the text will begin.
IniFile::Entry IniFile::Store(std::u16string_view text, LineKind type, std::size_t equals) {
  Entry entry{pool_.size(), text.size(), equals, type};
  pool_ += text;
  return entry;
}

// The view is good only until pool_ next changes, as an append may move its buffer. ReadValue
// therefore hands out a copy.
std::u16string_view IniFile::TextOf(const Entry& entry) const {
  return std::u16string_view(pool_).substr(entry.begin, entry.length);
}

std::u16string_view IniFile::KeyOf(const Entry& entry) const {
  return TextOf(entry).substr(0, entry.equals);
}

// For pairs only, as it skips the character at `equals`. An empty value ("key=") gives an empty
// view.
std::u16string_view IniFile::ValueOf(const Entry& entry) const {
  return TextOf(entry).substr(entry.equals + 1);
}

std::u16string IniFile::Text() const {
  std::size_t size = 0;
  // Six units cover the most an entry adds: two brackets, its own CR LF and the CR LF of the
  // section's empty line.
  for (const Entry& entry : entries_) size += entry.length + 6;
  std::u16string text;
  text.reserve(size);
  bool first = true;
  for (const Entry& entry : entries_) {
    if (entry.kind == LineKind::Section) {
      if (!first) text += kLineEnd;  // the empty line after each section
      first = false;
      text += u'[';
      text += TextOf(entry);
      text += u']';
    } else {
      text += TextOf(entry);
    }
    text += kLineEnd;
  }
  // The loop writes a section's empty line when the next head comes, so the last section gets its
  // own here. Without entries the text stays empty.
  if (!first) text += kLineEnd;
  return text;
}

std::size_t IniFile::SectionIndex(std::u16string_view name) const {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].kind == LineKind::Section &&
        platform::EqualIgnoringCase(TextOf(entries_[i]), name)) {
      return i;
    }
  }
  return kNone;
}

// Must stop at the next head, or a key missing here would be found in a later section.
std::size_t IniFile::PairIndex(std::size_t section, std::u16string_view key) const {
  for (std::size_t i = section + 1; i < entries_.size(); ++i) {
    const Entry& entry = entries_[i];
    if (entry.kind == LineKind::Section) break;
    if (entry.kind == LineKind::Pair && platform::EqualIgnoringCase(KeyOf(entry), key)) return i;
  }
  return kNone;
}

bool IniFile::ValueExists(std::u16string_view section, std::u16string_view key) const {
  return ReadValue(section, key).has_value();
}

std::optional<std::u16string> IniFile::ReadValue(std::u16string_view section,
                                                 std::u16string_view key) const {
  const std::size_t s = SectionIndex(section);
  if (s == kNone) return std::nullopt;
  const std::size_t p = PairIndex(s, key);
  if (p == kNone) return std::nullopt;
  return std::u16string(ValueOf(entries_[p]));
}

// The fallback stands in for a missing key only; a key with an empty value gives an empty string.
std::u16string IniFile::ReadString(std::u16string_view section, std::u16string_view key,
                                   std::u16string_view fallback) const {
  std::optional<std::u16string> value = ReadValue(section, key);
  return value ? std::move(*value) : std::u16string(fallback);
}

std::int32_t IniFile::ReadInteger(std::u16string_view section, std::u16string_view key,
                                  std::int32_t fallback) const {
  const std::optional<std::u16string> value = ReadValue(section, key);
  if (!value) return fallback;
  return ParseIniInteger(*value).value_or(fallback);
}

// Words such as "true" are not integers, so they give the fallback.
bool IniFile::ReadBool(std::u16string_view section, std::u16string_view key, bool fallback) const {
  return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

bool IniFile::WriteString(std::u16string_view section, std::u16string_view key,
                          std::u16string_view value) {
  // Checked before anything is stored, so that a refusal leaves no new section behind.
  if (HasLineBreak(value) || HasLineBreak(key) || HasLineBreak(section)) return false;
  std::size_t s = SectionIndex(section);
  if (s == kNone) {
    s = entries_.size();
    entries_.push_back(Store(section, LineKind::Section, 0));
  }
  // The new line's text goes to the end of the pool; a replaced line's old
  // text simply stays unused there.
  Entry entry = Store(key, LineKind::Pair, key.size());
  pool_ += u'=';
  pool_ += value;
  entry.length = pool_.size() - entry.begin;
  const std::size_t p = PairIndex(s, key);
  if (p != kNone) {
    entries_[p] = entry;
  } else {
    // A new pair goes in just before the next head, at the end of its own section. The insertion
    // shifts the entries behind it, so indices must not be kept across a write.
    std::size_t end = s + 1;
    while (end < entries_.size() && entries_[end].kind != LineKind::Section) ++end;
    entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(end), entry);
  }
  return true;
}

void IniFile::WriteInteger(std::u16string_view section, std::u16string_view key,
                           std::int32_t value) {
  WriteString(section, key, IniIntegerText(value));
}

void IniFile::WriteBool(std::u16string_view section, std::u16string_view key, bool value) {
  WriteString(section, key, value ? u"1" : u"0");
}

}  // namespace scanroll::settings
