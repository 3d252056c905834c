// SPDX-License-Identifier: GPL-3.0-or-later
#include "listing/GitConfig.h"

#include <algorithm>
#include <cctype>

#include "platform/Environment.h"
#include "platform/FileNames.h"
#include "platform/FolderReader.h"
#include "util/PathUtils.h"

namespace scanroll::listing {
namespace {

// Configuration files are small; a bigger one is not git's.
constexpr std::size_t kMostConfigBytes = 1 << 20;
// git's own limit on nested includes.
constexpr int kMostIncludeDepth = 10;

// Lower-cases ASCII keywords for the comparisons here. The cast to unsigned char is needed because
// std::tolower has no defined result for a negative char, which a UTF-8 byte may be.
std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// A carriage return counts as a blank, so in a file with CRLF line ends ReadValue drops the one
// before each newline as a trailing blank.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Reads a value as a boolean: the words in any letter case, an empty text as false, and digits by
// whether one of them is not zero. An absent value and an empty one differ: "ignorecase" alone is
// true, "ignorecase =" is false.
std::optional<bool> ParseBool(const std::optional<std::string>& value) {
  if (!value) return true;  // a key without "=" is true
  const std::string v = Lower(*value);
  if (v == "true" || v == "yes" || v == "on") return true;
  if (v.empty() || v == "false" || v == "no" || v == "off") return false;
  if (!v.empty() && std::all_of(v.begin(), v.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    // "00" is false and "010" is true. A text with a sign or a unit is not all digits and yields
    // no value.
    return v.find_first_not_of('0') != std::string::npos;
  }
  return std::nullopt;  // git refuses the file; the value is passed over here
}

// The configuration text, one variable at a time.
class ConfigReader {
 public:
  // The reader keeps a view, so the text must outlive it.
  explicit ConfigReader(std::string_view text) : text_(text) {}

  // Calls onVariable(section, hasSubsection, key, value) for each variable;
  // section and key in lower case, no value for a key without "=".
  template <typename OnVariable>
  void Read(OnVariable onVariable) {
    while (i_ < text_.size()) {
      const char c = text_[i_];
      if (IsBlank(c) || c == '\n') {
        ++i_;
      } else if (c == '#' || c == ';') {
        SkipLine();
      } else if (c == '[') {
        ReadSection();
      } else if (std::isalpha(static_cast<unsigned char>(c))) {
        const std::size_t begin = i_;
        while (i_ < text_.size() &&
               (std::isalnum(static_cast<unsigned char>(text_[i_])) || text_[i_] == '-')) {
          ++i_;
        }
        const std::string key = Lower(text_.substr(begin, i_ - begin));
        while (i_ < text_.size() && IsBlank(text_[i_])) ++i_;
        // Stays unset for a key without "=", which ParseBool takes as true; ReadValue always gives
        // a text, if only an empty one.
        std::optional<std::string> value;
        if (i_ < text_.size() && text_[i_] == '=') {
          ++i_;
          value = ReadValue();
        }
        // ReadValue stops on the newline, a comment mark or the end of the text. This drops the
        // rest of the line, also what follows a key that has no "=".
        SkipLine();
        onVariable(section_, subsection_, key, value);
      } else {
        SkipLine();  // no line git accepts
      }
    }
  }

 private:
  void SkipLine() {
    const std::size_t end = text_.find('\n', i_);
    i_ = end == std::string_view::npos ? text_.size() : end + 1;
  }

  // "[name]", "[name "subsection"]" or the older "[name.subsection]"; a
  // variable may follow on the same line.
  void ReadSection() {
    ++i_;
    const std::size_t begin = i_;
    while (i_ < text_.size() && text_[i_] != ']' && text_[i_] != '"' && !IsBlank(text_[i_]) &&
           text_[i_] != '\n') {
      ++i_;
    }
    const std::string name = Lower(text_.substr(begin, i_ - begin));
    // In the older form the dot marks the subsection: "[core.x]" gives the section "core" with
    // subsection_ set. The subsection's own name is not kept, only that there is one.
    subsection_ = name.find('.') != std::string::npos;
    section_ = subsection_ ? name.substr(0, name.find('.')) : name;
    while (i_ < text_.size() && text_[i_] != ']' && text_[i_] != '\n') {
      if (text_[i_] == '"') subsection_ = true;
      // An escaped character is stepped over together with its backslash, so that an escaped quote
      // or bracket is not taken for the real one.
      if (text_[i_] == '\\') ++i_;
      ++i_;
    }
    // A header without its "]" ends at the newline, which is left for Read to pass over.
    if (i_ < text_.size() && text_[i_] == ']') ++i_;
  }

  // A value: blanks around it dropped, "..." keeps blanks and comment marks,
  // "\" escapes and continues the line.
  std::string ReadValue() {
    // Blanks are held back until another character follows, and so are lost at the end of the
    // value. In "a b  # c" the first blank is added when "b" comes, while the two before "#" are
    // dropped, leaving "a b".
    std::string out, blanks;
    bool quoted = false;
    while (i_ < text_.size() && IsBlank(text_[i_])) ++i_;
    while (i_ < text_.size()) {
      const char c = text_[i_];
      // The newline is not consumed, even inside quotes: Read calls SkipLine next, which would
      // otherwise swallow the following line.
      if (c == '\n') break;
      if (!quoted && (c == '#' || c == ';')) break;
      if (!quoted && IsBlank(c)) {
        blanks += c;
        ++i_;
        continue;
      }
      out += blanks;
      blanks.clear();
      // A backslash that is the last character of the text has nothing to escape and is kept as it
      // stands.
      if (c == '\\' && i_ + 1 < text_.size()) {
        const char e = text_[++i_];
        // A continued line adds neither the backslash nor the newline; reading goes on with the
        // next line, and the quoted state stays as it was.
        if (e == '\n') {
          ++i_;
          continue;
        }
        // Only n, t and b stand for control characters. Any other escaped character stands for
        // itself, which is how a value holds a quote or a backslash.
        out += e == 'n' ? '\n' : e == 't' ? '\t' : e == 'b' ? '\b' : e;
      } else if (c == '"') {
        quoted = !quoted;
      } else {
        out += c;
      }
      ++i_;
    }
    return out;
  }

  std::string_view text_;
  std::size_t i_ = 0;
  std::string section_;
  bool subsection_ = false;
};

std::u16string Join(std::u16string_view folder, std::u16string_view name) {
  return util::JoinFileName(folder, name, u"");
}

// "git/<name>" in the user's configuration folder: $XDG_CONFIG_HOME, else
// ~/.config.
std::u16string InUserGitFolder(const GitEnvironment& environment, std::u16string_view name) {
  std::u16string folder = environment.xdgConfigHome;
  if (folder.empty()) {
    // Without either folder there is no path. The empty text goes through to the readers, which
    // take it as no file.
    if (environment.home.empty()) return {};
    folder = Join(environment.home, u".config");
  }
  return Join(Join(folder, u"git"), name);
}

// The folder part of a path, without its delimiter except at the root: "/etc/gitconfig" gives
// "/etc", "/gitconfig" gives "/". A bare name gives the empty text.
std::u16string FolderOf(std::u16string_view path) {
  const std::size_t cut = path.rfind(util::kPathDelimiter);
  if (cut == std::u16string_view::npos) return {};
  return std::u16string(path.substr(0, cut == 0 ? 1 : cut));
}

// An environment variable that is set but empty counts as not set, so that the fallbacks apply to
// it too.
std::optional<std::u16string> NonEmpty(const char* name) {
  std::optional<std::u16string> value = platform::EnvironmentValue(name);
  if (value && value->empty()) value.reset();
  return value;
}

}  // namespace

GitEnvironment GitEnvironment::FromProcess() {
  GitEnvironment environment;
  std::optional<std::u16string> home = NonEmpty("HOME");
#ifdef _WIN32
  if (!home) home = NonEmpty("USERPROFILE");
#else
  environment.systemConfig = u"/etc/gitconfig";
#endif
  environment.home = home.value_or(u"");
  environment.xdgConfigHome = NonEmpty("XDG_CONFIG_HOME").value_or(u"");
  environment.globalConfig = NonEmpty("GIT_CONFIG_GLOBAL").value_or(u"");
  // Read after the platform's default path is in place, since it replaces that path.
  if (const std::optional<std::u16string> system = NonEmpty("GIT_CONFIG_SYSTEM")) {
    environment.systemConfig = *system;
  }
  // Asked for directly and not through NonEmpty, since an empty value has a meaning to ParseBool:
  // false, so the system's file is read. A value that is no boolean has the same effect.
  if (const std::optional<std::u16string> noSystem =
          platform::EnvironmentValue("GIT_CONFIG_NOSYSTEM")) {
    const std::optional<bool> set = ParseBool(platform::EncodeFileName(*noSystem));
    environment.readSystem = !set.value_or(false);
  }
  return environment;
}

std::u16string GitConfigPath(std::u16string_view value, std::u16string_view folder,
                             const GitEnvironment& environment) {
  std::u16string path(value);
#ifdef _WIN32
  // Done before the tests for "~", which look for the platform's own delimiter after it.
  std::replace(path.begin(), path.end(), u'/', u'\\');
#endif
  if (path == u"~") return environment.home;
  if (path.size() >= 2 && path[0] == u'~' && path[1] == util::kPathDelimiter) {
    // An empty result means that the path cannot be resolved; joining to an empty home would name
    // some other file.
    if (environment.home.empty()) return {};
    return Join(environment.home, std::u16string_view(path).substr(2));
  }
  if (path.starts_with(u'~')) return {};  // another user's home: not looked up
  return Join(folder, path);
}

// Works in recursion with ReadGitConfigFile. An include is read at the point where its line
// stands, so its values win over the lines before it and lose to the lines after it.
void ReadGitConfigText(std::string_view text, std::u16string_view folder,
                       const GitEnvironment& environment, GitIgnoreSettings& settings, int depth) {
  ConfigReader(text).Read([&](const std::string& section, bool subsection, const std::string& key,
                              const std::optional<std::string>& value) {
    // None of the settings wanted here has a subsection. This also passes over conditional
    // includes, "[includeIf ...]", whose condition stands in the subsection.
    if (subsection) return;
    if (section == "core" && key == "excludesfile" && value) {
      settings.excludesFile = GitConfigPath(platform::DecodeFileName(*value), folder, environment);
    } else if (section == "core" && key == "ignorecase") {
      // A value that is no boolean leaves the setting of an earlier line or file in force.
      if (const std::optional<bool> on = ParseBool(value)) settings.ignoreCase = *on;
    } else if (section == "include" && key == "path" && value && !value->empty() &&
               depth < kMostIncludeDepth) {
      // The depth grows with each file, so a file that includes itself comes to an end: a text
      // read at depth 10 follows no further includes.
      ReadGitConfigFile(GitConfigPath(platform::DecodeFileName(*value), folder, environment),
                        environment, settings, depth + 1);
    }
  });
}

void ReadGitConfigFile(std::u16string_view path, const GitEnvironment& environment,
                       GitIgnoreSettings& settings, int depth) {
  std::string bytes;
  // A file that cannot be read is no error: the settings gathered so far stay as they are.
  if (path.empty() || !platform::ReadRegularFile(path, bytes, kMostConfigBytes)) return;
  ReadGitConfigText(bytes, FolderOf(path), environment, settings, depth);
}

GitIgnoreSettings ReadUserGitSettings(const GitEnvironment& environment) {
  GitIgnoreSettings settings;
  if (environment.readSystem) ReadGitConfigFile(environment.systemConfig, environment, settings);
  // The one global file stands in for both of the user's files below, which are then not read at
  // all.
  if (!environment.globalConfig.empty()) {
    ReadGitConfigFile(environment.globalConfig, environment, settings);
    return settings;
  }
  ReadGitConfigFile(InUserGitFolder(environment, u"config"), environment, settings);
  if (!environment.home.empty()) {
    // Read after the file in the configuration folder, so that ~/.gitconfig wins where both set a
    // value.
    ReadGitConfigFile(Join(environment.home, u".gitconfig"), environment, settings);
  }
  return settings;
}

std::u16string DefaultExcludesFile(const GitEnvironment& environment) {
  return InUserGitFolder(environment, u"ignore");
}

}  // namespace scanroll::listing
