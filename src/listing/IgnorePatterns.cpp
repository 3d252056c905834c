// SPDX-License-Identifier: GPL-3.0-or-later
#include "listing/IgnorePatterns.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace scanroll::listing {
namespace {

// Turns the text of an ignore file into patterns and asks them for a verdict on a path. Parse cuts
// the text into lines; Compile strips a line's marks, has CompileTokens split the rest into tokens
// and picks a shape that can be compared directly where there is one. Decide goes through the
// patterns from last to first, and Matches compares the literal or, for the Wild shape, goes on to
// MatchesWild, which runs the tokens as states. Deciding changes nothing in the object: the
// working states are locals. Letters are folded for ASCII alone, independent of the locale.
unsigned char Lower(unsigned char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}
unsigned char Upper(unsigned char c) {
  return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

// The line without the blanks at its end that no "\" quotes.
std::string_view TrimTrailingBlanks(std::string_view line) {
  // `end` is one past the last byte to keep. For "foo" followed by "\" and two blanks, the quoted
  // blank moves it to 5 and the second blank leaves it there. Only spaces are dropped, not tabs,
  // and a lone "\" at the very end is kept, for CompileTokens to refuse.
  std::size_t end = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\\' && i + 1 < line.size()) {
      ++i;
      end = i + 1;
    } else if (line[i] != ' ') {
      end = i + 1;
    }
  }
  return line.substr(0, end);
}

// The bytes of a class such as "[:alpha:]": ASCII only, as git has them in
// every locale.
bool AddClass(std::string_view name, std::bitset<256>& set) {
  static constexpr std::array<std::pair<std::string_view, int (*)(int)>, 12> kClasses{{
      {"alnum", [](int c) { return std::isalnum(c); }},
      {"alpha", [](int c) { return std::isalpha(c); }},
      {"blank", [](int c) { return std::isblank(c); }},
      {"cntrl", [](int c) { return std::iscntrl(c); }},
      {"digit", [](int c) { return std::isdigit(c); }},
      {"graph", [](int c) { return std::isgraph(c); }},
      {"lower", [](int c) { return std::islower(c); }},
      {"print", [](int c) { return std::isprint(c); }},
      {"punct", [](int c) { return std::ispunct(c); }},
      {"space", [](int c) { return std::isspace(c); }},
      {"upper", [](int c) { return std::isupper(c); }},
      {"xdigit", [](int c) { return std::isxdigit(c); }},
  }};
  for (const auto& [className, test] : kClasses) {
    if (className != name) continue;
    for (int c = 0; c < 128; ++c) {
      if (test(c) != 0) set.set(static_cast<std::size_t>(c));
    }
    return true;
  }
  return false;
}

// The set that begins at text[i] == '['; i ends after its "]". False for a
// set that never ends or names no class git knows: git then matches nothing.
bool ParseSet(std::string_view text, std::size_t& i, bool ignoreCase, std::bitset<256>& set) {
  // `i` moves only on success, and on failure `set` may be half filled, so the caller has to
  // discard it.
  std::size_t j = i + 1;
  bool negated = false;
  if (j < text.size() && (text[j] == '!' || text[j] == '^')) {
    negated = true;
    ++j;
  }
  bool first = true;
  int previous = -1;  // the last single byte, where a range may begin
  for (;;) {
    if (j >= text.size()) return false;
    unsigned char c = static_cast<unsigned char>(text[j]);
    // A "]" right after "[" or after the negation is a member of the set, not its end: "[]a]"
    // holds "]" and "a".
    if (c == ']' && !first) break;
    first = false;
    if (c == '\\') {
      if (++j >= text.size()) return false;
      c = static_cast<unsigned char>(text[j]);
    } else if (c == '[' && j + 1 < text.size() && text[j + 1] == ':') {
      const std::size_t end = text.find(":]", j + 2);
      if (end == std::string_view::npos) return false;
      if (!AddClass(text.substr(j + 2, end - j - 2), set)) return false;
      // A class is no single byte, so a "-" after it cannot begin a range and stands for itself.
      previous = -1;
      j = end + 2;
      continue;
    } else if (c == '-' && previous >= 0 && j + 1 < text.size() && text[j + 1] != ']') {
      ++j;
      unsigned char last = static_cast<unsigned char>(text[j]);
      if (last == '\\') {
        if (++j >= text.size()) return false;
        last = static_cast<unsigned char>(text[j]);
      }
      // The start of the range is in the set already, so a reversed range such as "[z-a]" adds
      // nothing and leaves just "z". The int counter lets a range end at 255 without wrapping
      // round.
      for (int b = previous; b <= last; ++b) set.set(static_cast<std::size_t>(b));
      previous = -1;
      ++j;
      continue;
    }
    set.set(c);
    previous = c;
    ++j;
  }
  i = j + 1;
  // Folding has to come before the negation: "[!a]" must first hold both "a" and "A", so that the
  // flip shuts out both.
  if (ignoreCase) {
    for (unsigned c = 'a'; c <= 'z'; ++c) {
      const unsigned up = Upper(static_cast<unsigned char>(c));
      if (set.test(c) || set.test(up)) {
        set.set(c);
        set.set(up);
      }
    }
  }
  if (negated) set.flip();
  // Comes after the flip, which would otherwise let "[!a]" match a "/" and so reach across
  // folders.
  set.reset('/');
  return true;
}

}  // namespace

IgnorePatterns IgnorePatterns::Parse(std::string_view text, bool ignoreCase) {
  IgnorePatterns result;
  result.ignoreCase_ = ignoreCase;
  // A byte-order mark before the first line is no part of it.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    // Looks at the raw first byte, so a line beginning with "\#" is a pattern for a name that
    // starts with "#". A line of blanks passes here and ends as Never in Compile.
    if (line.empty() || line.front() == '#') continue;
    Pattern pattern = Compile(line, ignoreCase);
    if (pattern.shape == Shape::Never) continue;
    // Set from the patterns kept alone, so that a dropped line does not make callers put paths
    // together.
    result.needsPath_ = result.needsPath_ || pattern.anchored;
    result.patterns_.push_back(std::move(pattern));
  }
  return result;
}

IgnorePatterns::Pattern IgnorePatterns::Compile(std::string_view line, bool ignoreCase) {
  Pattern pattern;
  // The order of these steps counts. Blanks go first, or the "/" of "build/ " would not be seen as
  // the last byte; the final "/" goes before the search for others, so that "build/" still matches
  // at any depth while "/build" and "a/b" are anchored.
  line = TrimTrailingBlanks(line);
  if (line.starts_with('!')) {
    pattern.negated = true;
    line.remove_prefix(1);
  }
  if (line.ends_with('/')) {
    pattern.folderOnly = true;
    line.remove_suffix(1);
  }
  pattern.anchored = line.find('/') != std::string_view::npos;
  // The leading "/" has done its work by anchoring; the paths matched are relative and do not
  // begin with one.
  if (line.starts_with('/')) line.remove_prefix(1);
  // Nothing is left of lines such as "/" or "!", and they match nothing.
  if (line.empty() || !CompileTokens(line, ignoreCase, pattern)) {
    pattern.shape = Shape::Never;
    return pattern;
  }
  using Type = Token::Type;
  auto allBytes = [&](std::size_t from, std::size_t to) {
    return std::all_of(pattern.tokens.begin() + static_cast<std::ptrdiff_t>(from),
                       pattern.tokens.begin() + static_cast<std::ptrdiff_t>(to),
                       [](const Token& t) { return t.type == Type::Byte; });
  };
  auto literalOf = [&](std::size_t from, std::size_t to) {
    std::string literal;
    for (std::size_t i = from; i < to; ++i) literal += static_cast<char>(pattern.tokens[i].byte);
    return literal;
  };
  const std::size_t n = pattern.tokens.size();
  if (allBytes(0, n)) {
    pattern.shape = Shape::Literal;
    pattern.literal = literalOf(0, n);
  } else if (n > 1 && pattern.tokens[0].type == Type::Star && allBytes(1, n)) {
    pattern.shape = Shape::Suffix;
    pattern.literal = literalOf(1, n);
  } else if (n > 1 && pattern.tokens[n - 1].type == Type::Star && allBytes(0, n - 1)) {
    pattern.shape = Shape::Prefix;
    pattern.literal = literalOf(0, n - 1);
  } else {
    pattern.shape = Shape::Wild;
    // The bytes at its end that every match ends with: a text without them
    // needs no walk through the states. A "**/" whose skip reaches into them
    // shortens them to what follows it.
    std::size_t from = n;
    while (from > 0 && pattern.tokens[from - 1].type == Type::Byte) --from;
    for (std::size_t i = 0; i + 3 <= n; ++i) {
      if (pattern.tokens[i].type == Type::SkipFolders) from = std::max(from, i + 3);
    }
    pattern.literal = literalOf(from, n);
  }
  return pattern;
}

bool IgnorePatterns::CompileTokens(std::string_view text, bool ignoreCase, Pattern& pattern) {
  using Type = Token::Type;
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    Token token;
    if (c == '\\') {
      // A "\" at the very end quotes nothing: git matches nothing with it.
      if (i + 1 >= text.size()) return false;
      // A quoted byte becomes an ordinary Byte token, so "\*" matches just a star.
      token.byte = static_cast<unsigned char>(text[i + 1]);
      i += 2;
    } else if (c == '?') {
      token.type = Type::AnyByte;
      ++i;
    } else if (c == '[') {
      std::bitset<256> set;
      if (!ParseSet(text, i, ignoreCase, set)) return false;
      token.type = Type::Set;
      // The index is taken before the set is added, and stays right when the vector grows.
      token.set = static_cast<std::uint32_t>(pattern.sets.size());
      pattern.sets.push_back(set);
    } else if (c == '*') {
      const std::size_t begin = i;
      while (i < text.size() && text[i] == '*') ++i;
      const bool wholeComponent = i - begin >= 2 && (begin == 0 || text[begin - 1] == '/') &&
                                  (i == text.size() || text[i] == '/');
      if (wholeComponent && i < text.size()) {
        Token skip;
        skip.type = Type::SkipFolders;
        pattern.tokens.push_back(skip);
      }
      token.type = wholeComponent ? Type::GlobStar : Type::Star;
    } else {
      token.byte = static_cast<unsigned char>(c);
      ++i;
    }
    pattern.tokens.push_back(token);
  }
  return true;
}

bool IgnorePatterns::Equal(std::string_view a, std::string_view b) const {
  if (a.size() != b.size()) return false;
  if (!ignoreCase_) return a == b;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Lower(static_cast<unsigned char>(a[i])) != Lower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

bool IgnorePatterns::Matches(const Pattern& pattern, std::string_view text) const {
  const std::string_view literal = pattern.literal;
  switch (pattern.shape) {
    case Shape::Never:
      return false;
    case Shape::Literal:
      return Equal(text, literal);
    case Shape::Suffix:
      return text.size() >= literal.size() &&
             Equal(text.substr(text.size() - literal.size()), literal) &&
             text.substr(0, text.size() - literal.size()).find('/') == std::string_view::npos;
    case Shape::Prefix:
      return text.size() >= literal.size() && Equal(text.substr(0, literal.size()), literal) &&
             text.find('/', literal.size()) == std::string_view::npos;
    case Shape::Wild:
      return text.size() >= literal.size() &&
             Equal(text.substr(text.size() - literal.size()), literal) &&
             MatchesWild(pattern, text);
  }
  return false;
}

// The states are the token positions (the last one: matched); each byte of
// the text moves every live state at once.
bool IgnorePatterns::MatchesWild(const Pattern& pattern, std::string_view text) const {
  using Type = Token::Type;
  const std::vector<Token>& tokens = pattern.tokens;
  const std::size_t n = tokens.size();
  // Only the states of the pattern are cleared, not the whole room.
  std::array<std::uint8_t, 128> small1, small2;
  std::vector<std::uint8_t> large1, large2;
  std::uint8_t* live = small1.data();
  std::uint8_t* next = small2.data();
  // There is one state more than tokens, so patterns of up to 127 tokens need no heap memory.
  if (n + 1 > small1.size()) {
    large1.assign(n + 1, 0);
    large2.assign(n + 1, 0);
    live = large1.data();
    next = large2.data();
  } else {
    std::fill(live, live + n + 1, std::uint8_t{0});
  }
  // A star may match nothing; "**/" no folder at all, its "/" included.
  auto close = [&](std::uint8_t* states) {
    // One pass upwards is enough because marks are only set further on. `i + 3` stays within the
    // states, since CompileTokens puts a SkipFolders only where a GlobStar and a "/" follow.
    for (std::size_t i = 0; i < n; ++i) {
      if (states[i] == 0) continue;
      const Token& t = tokens[i];
      if (t.type == Type::Star || t.type == Type::GlobStar || t.type == Type::SkipFolders) {
        states[i + 1] = 1;
      }
      if (t.type == Type::SkipFolders) states[i + 3] = 1;
    }
  };
  live[0] = 1;
  close(live);
  for (const char ch : text) {
    const unsigned char c = static_cast<unsigned char>(ch);
    std::fill(next, next + n + 1, std::uint8_t{0});
    bool any = false;
    // State n is not advanced, so a match complete before the text ends dies with the next byte:
    // the whole text has to match.
    for (std::size_t i = 0; i < n; ++i) {
      if (live[i] == 0) continue;
      const Token& t = tokens[i];
      std::size_t to = n + 1;  // none
      switch (t.type) {
        case Type::Byte:
          if (c == t.byte || (ignoreCase_ && Lower(c) == Lower(t.byte))) to = i + 1;
          break;
        case Type::AnyByte:
          if (c != '/') to = i + 1;
          break;
        case Type::Set:
          if (pattern.sets[t.set].test(c)) to = i + 1;
          break;
        // A star stays where it is; the step past it was already made by `close`.
        case Type::Star:
          if (c != '/') to = i;
          break;
        case Type::GlobStar:
          to = i;
          break;
        case Type::SkipFolders:
          break;
      }
      if (to <= n) {
        next[to] = 1;
        any = true;
      }
    }
    // With no state live, no later byte can bring one back.
    if (!any) return false;
    close(next);
    std::swap(live, next);
  }
  return live[n] != 0;
}

IgnoreVerdict IgnorePatterns::Decide(std::string_view path, std::size_t nameStart,
                                     bool folder) const {
  const std::string_view name = path.substr(nameStart);
  // The first match from the end decides: with "*.log" followed by "!keep.log", "keep.log" is Kept
  // and "a.log" Ignored.
  for (auto it = patterns_.rbegin(); it != patterns_.rend(); ++it) {
    if (it->folderOnly && !folder) continue;
    if (Matches(*it, it->anchored ? path : name)) {
      return it->negated ? IgnoreVerdict::Kept : IgnoreVerdict::Ignored;
    }
  }
  return IgnoreVerdict::None;
}

}  // namespace scanroll::listing
