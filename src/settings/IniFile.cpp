#include "settings/IniFile.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include "settings/IniInteger.h"

namespace scanroll::settings {
namespace {

constexpr std::u16string_view kLineEnd = u"\r\n";

// Blanks and control characters: every code below 33.
std::u16string_view Trim(std::u16string_view s) {
  std::size_t begin = 0, end = s.size();
  while (begin < end && s[begin] < 33) ++begin;
  while (end > begin && s[end - 1] < 33) --end;
  return s.substr(begin, end - begin);
}

bool SameNameIgnoringCase(std::u16string_view a, std::u16string_view b) {
  UErrorCode status = U_ZERO_ERROR;
  const int order = u_strCaseCompare(a.data(), static_cast<int32_t>(a.size()), b.data(),
                                     static_cast<int32_t>(b.size()), U_FOLD_CASE_DEFAULT, &status);
  return U_SUCCESS(status) && order == 0;
}

bool HasLineBreak(std::u16string_view s) {
  return s.find_first_of(u"\r\n") != std::u16string_view::npos;
}

}  // namespace

MemIniFile::MemIniFile(std::u16string_view text) {
  Section* current = nullptr;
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
    if (line.size() >= 2 && line.front() == u'[' && line.back() == u']') {
      sections_.push_back({std::u16string(Trim(line.substr(1, line.size() - 2))), {}});
      current = &sections_.back();
      continue;
    }
    if (current == nullptr) continue;  // text before the first section
    const std::size_t eq = line.find(u'=');
    if (eq == std::u16string_view::npos) {
      current->Lines.push_back({std::u16string(line), {}, false});
    } else {
      current->Lines.push_back({std::u16string(Trim(line.substr(0, eq))),
                                std::u16string(Trim(line.substr(eq + 1))), true});
    }
  }
}

std::u16string MemIniFile::Text() const {
  std::size_t size = 0;
  for (const Section& section : sections_) {
    size += section.Name.size() + 6;
    for (const Line& line : section.Lines) size += line.Key.size() + line.Value.size() + 3;
  }
  std::u16string text;
  text.reserve(size);
  for (const Section& section : sections_) {
    text += u'[';
    text += section.Name;
    text += u']';
    text += kLineEnd;
    for (const Line& line : section.Lines) {
      text += line.Key;
      if (line.HasValue) {
        text += u'=';
        text += line.Value;
      }
      text += kLineEnd;
    }
    text += kLineEnd;
  }
  return text;
}

std::size_t MemIniFile::SectionIndex(std::u16string_view name) const {
  for (std::size_t i = 0; i < sections_.size(); ++i) {
    if (SameNameIgnoringCase(sections_[i].Name, name)) return i;
  }
  return kNone;
}

std::size_t MemIniFile::LineIndex(const Section& section, std::u16string_view key) {
  for (std::size_t i = 0; i < section.Lines.size(); ++i) {
    const Line& line = section.Lines[i];
    if (line.HasValue && SameNameIgnoringCase(line.Key, key)) return i;
  }
  return kNone;
}

bool MemIniFile::ValueExists(std::u16string_view section, std::u16string_view key) const {
  return ReadValue(section, key).has_value();
}

std::optional<std::u16string> MemIniFile::ReadValue(std::u16string_view section,
                                                    std::u16string_view key) const {
  const std::size_t s = SectionIndex(section);
  if (s == kNone) return std::nullopt;
  const std::size_t l = LineIndex(sections_[s], key);
  if (l == kNone) return std::nullopt;
  return sections_[s].Lines[l].Value;
}

std::u16string MemIniFile::ReadString(std::u16string_view section, std::u16string_view key,
                                      std::u16string_view fallback) const {
  std::optional<std::u16string> value = ReadValue(section, key);
  return value ? std::move(*value) : std::u16string(fallback);
}

std::int32_t MemIniFile::ReadInteger(std::u16string_view section, std::u16string_view key,
                                     std::int32_t fallback) const {
  const std::optional<std::u16string> value = ReadValue(section, key);
  if (!value) return fallback;
  return ParseIniInteger(*value).value_or(fallback);
}

bool MemIniFile::ReadBool(std::u16string_view section, std::u16string_view key,
                          bool fallback) const {
  return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

bool MemIniFile::WriteString(std::u16string_view section, std::u16string_view key,
                             std::u16string_view value) {
  if (HasLineBreak(value) || HasLineBreak(key) || HasLineBreak(section)) return false;
  std::size_t s = SectionIndex(section);
  if (s == kNone) {
    s = sections_.size();
    sections_.push_back({std::u16string(section), {}});
  }
  Section& target = sections_[s];
  Line replacement{std::u16string(key), std::u16string(value), true};
  const std::size_t l = LineIndex(target, key);
  if (l == kNone) {
    target.Lines.push_back(std::move(replacement));
  } else {
    target.Lines[l] = std::move(replacement);
  }
  return true;
}

void MemIniFile::WriteInteger(std::u16string_view section, std::u16string_view key,
                              std::int32_t value) {
  WriteString(section, key, IniIntegerText(value));
}

void MemIniFile::WriteBool(std::u16string_view section, std::u16string_view key, bool value) {
  WriteString(section, key, value ? u"1" : u"0");
}

}  // namespace scanroll::settings
