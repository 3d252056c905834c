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

class MemIniFile {
 public:
  MemIniFile() = default;
  // Parses `text` (no byte-order mark); any text whatsoever is accepted.
  explicit MemIniFile(std::u16string_view text);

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
  struct Line {
    std::u16string Key;    // the text before "=", or the whole line without one
    std::u16string Value;  // the text after "="
    bool HasValue = false;
  };
  struct Section {
    std::u16string Name;
    std::vector<Line> Lines;
  };

  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::size_t SectionIndex(std::u16string_view name) const;
  static std::size_t LineIndex(const Section& section, std::u16string_view key);

  std::vector<Section> sections_;
};

}  // namespace scanroll::settings
