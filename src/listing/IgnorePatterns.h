// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The patterns of one ignore file of a git work tree (a ".gitignore", the
// repository's "info/exclude", the user's excludes file), and which of them
// decides a path. Matched on the path's bytes as git matches them (UTF-8 on
// Windows), so that a listing leaves out what git leaves out.
//
// A line is a pattern unless it is blank or begins with "#"; blanks at its
// end are dropped unless "\" quotes them; "!" at its start negates it; a
// final "/" makes it match folders only. A pattern with a "/" at its start or
// inside is matched against the path relative to the folder of its file, any
// other against the path's last component alone. "*" matches a run of bytes
// and "?" one byte, neither of them "/"; "[...]" is a set of bytes ("!" or
// "^" first negates it, ranges, "[:alpha:]" and its kin); "\" quotes the
// next byte; "**" as a whole component matches any number of folders ("**/"
// at the start none as well, "/**" at the end everything below). Of the
// patterns that match, the last one in the file decides.
//
// Matching takes time proportional to the path's length times the pattern's
// at worst (a set of states, no backtracking), and the common shapes ("name",
// "*.ext", "prefix*") are compared directly.
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace scanroll::listing {

enum class IgnoreVerdict : std::uint8_t {
  None,     // no pattern matches: the next file up decides
  Ignored,  // the last pattern that matches ignores the path
  Kept,     // the last pattern that matches is a negation
};

class IgnorePatterns {
 public:
  IgnorePatterns() = default;
  // The patterns of an ignore file's bytes; with `ignoreCase` (git's
  // core.ignoreCase) ASCII letters match either case.
  static IgnorePatterns Parse(std::string_view text, bool ignoreCase);

  bool Empty() const { return patterns_.empty(); }
  // Whether a pattern is matched against the relative path rather than the
  // last component: only then need the path be put together.
  bool NeedsPath() const { return needsPath_; }

  // The verdict for `path`, relative to the folder of the file, whose last
  // component begins at `nameStart`; `folder` tells whether it is a folder
  // (a link is none).
  IgnoreVerdict Decide(std::string_view path, std::size_t nameStart, bool folder) const;

 private:
  struct Token {
    // SkipFolders stands before the "**" and "/" of a "**/", which may match
    // no folder at all: it consumes nothing and leads past both.
    enum class Type : std::uint8_t { Byte, AnyByte, Set, Star, GlobStar, SkipFolders };
    Type type = Type::Byte;
    unsigned char byte = 0;
    std::uint32_t set = 0;  // index into Pattern::sets
  };
  enum class Shape : std::uint8_t { Never, Literal, Suffix, Prefix, Wild };
  struct Pattern {
    Shape shape = Shape::Never;
    bool negated = false;
    bool folderOnly = false;
    bool anchored = false;  // matched against the relative path
    std::string literal;    // of Literal, Suffix and Prefix; of Wild, the end every match has
    std::vector<Token> tokens;
    std::vector<std::bitset<256>> sets;
  };

  static Pattern Compile(std::string_view line, bool ignoreCase);
  static bool CompileTokens(std::string_view text, bool ignoreCase, Pattern& pattern);
  bool Matches(const Pattern& pattern, std::string_view text) const;
  bool MatchesWild(const Pattern& pattern, std::string_view text) const;
  bool Equal(std::string_view a, std::string_view b) const;

  std::vector<Pattern> patterns_;
  bool ignoreCase_ = false;
  bool needsPath_ = false;
};

}  // namespace scanroll::listing
