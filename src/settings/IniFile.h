// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings file held in memory: sections of "key=value" lines, read from
// and written to one text. Reading normalises the text: lines are trimmed,
// comments, empty lines and lines before the first section are dropped, blanks
// around "=" are removed. Writing keeps the order of sections and lines.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scanroll::settings {

class IniFile {
 public:
  IniFile() = default;
  // Parses `text` (no byte-order mark); any text whatsoever is accepted.
  explicit IniFile(std::u16string_view text);

  // The whole file: each section as "[name]", its lines, an empty line; CR LF
  // after every line.
  std::u16string Text() const;

  // Section names and keys compare without regard to case; the first section
  // of a name and the first line of a key are the ones that count.
  bool ValueExists(std::u16string_view section, std::u16string_view key) const;
  std::optional<std::u16string> ReadValue(std::u16string_view section,
                                          std::u16string_view key) const;
  std::u16string ReadString(std::u16string_view section, std::u16string_view key,
                            std::u16string_view fallback) const;
  // Decimal with an optional sign, or hexadecimal after "0x" or "$";
  // `fallback` for anything else.
  std::int32_t ReadInteger(std::u16string_view section, std::u16string_view key,
                           std::int32_t fallback) const;
  // Stored as an integer: any integer other than 0 is true.
  bool ReadBool(std::u16string_view section, std::u16string_view key, bool fallback) const;

  // Replaces the key's line (in this letter case) or appends one to the
  // section, which is appended when missing. A value with a line break cannot
  // stand on one line: it would split into lines of its own when read, so it
  // is refused (false) and the file stays as it was.
  bool WriteString(std::u16string_view section, std::u16string_view key, std::u16string_view value);
  void WriteInteger(std::u16string_view section, std::u16string_view key, std::int32_t value);
  void WriteBool(std::u16string_view section, std::u16string_view key, bool value);

 private:
  // The file as one flat list of section heads and lines, whose texts lie in
  // one pool: a file of millions of tiny lines costs a few words per line,
  // not a string or a vector each.
  enum class LineKind : std::uint8_t { Section, Pair, Other };
  struct Entry {
    std::size_t begin = 0;   // in pool_
    std::size_t length = 0;  // a section's name, or the whole line "key=value"
    std::size_t equals = 0;  // a pair's "=", counted from begin
    LineKind kind = LineKind::Other;
  };

  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::u16string_view TextOf(const Entry& entry) const;
  std::u16string_view KeyOf(const Entry& entry) const;
  std::u16string_view ValueOf(const Entry& entry) const;
  Entry Store(std::u16string_view text, LineKind type, std::size_t equals);
  // The index of the first section of that name, or kNone.
  std::size_t SectionIndex(std::u16string_view name) const;
  // The index of the first pair of that key in the section at `section`, or kNone.
  std::size_t PairIndex(std::size_t section, std::u16string_view key) const;

  std::u16string pool_;
  std::vector<Entry> entries_;
};

}  // namespace scanroll::settings
