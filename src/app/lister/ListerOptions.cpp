// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/lister/ListerOptions.h"

#include <getopt.h>

#include <charconv>
#include <string_view>

#include "platform/FileNames.h"
#include "platform/MessageCatalog.h"

namespace scanroll::lister {
namespace {

// What a name of a file in the folder cannot hold: the path delimiter, and on
// Windows also the other delimiter and the drive's colon.
#ifdef _WIN32
constexpr std::string_view kNotInAName = "/\\:";
#else
// Only the delimiter is ruled out here: a backslash or a colon is an ordinary character in a Linux
// file name, so "--select=a:b" is accepted on Linux and refused on Windows.
constexpr std::string_view kNotInAName = "/";
#endif

// Values of the options that have no short form: above every character, so
// that getopt_long cannot hand back one of them for a short option.
constexpr int kIndent = 256;
constexpr int kNoIndent = 257;
constexpr int kName = 258;
constexpr int kNoName = 259;
constexpr int kSize = 260;
constexpr int kNoSize = 261;
constexpr int kSizeUnit = 262;
constexpr int kDate = 263;
constexpr int kNoDate = 264;
constexpr int kAttr = 265;
constexpr int kNoAttr = 266;
constexpr int kSelect = 267;
constexpr int kLf = 268;
constexpr int kSettings = 269;
constexpr int kNoFoldersOnly = 270;
constexpr int kNoHidden = 271;
constexpr int kNoSystem = 272;
constexpr int kVersion = 273;
constexpr int kExclude = 274;
constexpr int kFormat = 275;
constexpr int kTotals = 276;
constexpr int kNoTotals = 277;
constexpr int kGitIgnore = 278;
constexpr int kNoGitIgnore = 279;
// A further value must stay at 256 or above and be unique: OptionName and Unknown test against 256
// to tell a long-only option from a letter, and Apply tells the options apart by these numbers
// alone.
constexpr int kNoOneFileSystem = 280;

// The leading ':' makes getopt return ':' for a missing value instead of '?', which Apply needs to
// word the two errors differently. A letter with ':' behind it (m, L, o, j) takes a value. Unknown
// also searches this string to learn whether a letter is a known option.
constexpr char kShortOptions[] = ":m:rRL:dHSxo:qj:h";

// With a null flag pointer getopt_long returns the last field, so "--mask" and "-m" reach the same
// case in Apply. An optional value counts only when joined by "=": in "--size 12" the 12 is the
// folder. Unique abbreviations are accepted, and an exact name wins over a longer one, so "--size"
// is not ambiguous with "--size-unit". The all-null entry ends the table for getopt_long and for
// the loop in OptionName.
constexpr option kLongOptions[] = {
    {"mask", required_argument, nullptr, 'm'},
    {"subdirs", no_argument, nullptr, 'r'},
    {"no-subdirs", no_argument, nullptr, 'R'},
    {"levels", required_argument, nullptr, 'L'},
    {"only-dirs", no_argument, nullptr, 'd'},
    {"no-only-dirs", no_argument, nullptr, kNoFoldersOnly},
    {"indent", no_argument, nullptr, kIndent},
    {"no-indent", no_argument, nullptr, kNoIndent},
    {"hidden", no_argument, nullptr, 'H'},
    {"system", no_argument, nullptr, 'S'},
    {"no-hidden", no_argument, nullptr, kNoHidden},
    {"no-system", no_argument, nullptr, kNoSystem},
    {"gitignore", no_argument, nullptr, kGitIgnore},
    {"no-gitignore", no_argument, nullptr, kNoGitIgnore},
    {"one-file-system", no_argument, nullptr, 'x'},
    {"no-one-file-system", no_argument, nullptr, kNoOneFileSystem},
    {"name", optional_argument, nullptr, kName},
    {"no-name", no_argument, nullptr, kNoName},
    {"size", optional_argument, nullptr, kSize},
    {"no-size", no_argument, nullptr, kNoSize},
    {"size-unit", required_argument, nullptr, kSizeUnit},
    {"date", optional_argument, nullptr, kDate},
    {"no-date", no_argument, nullptr, kNoDate},
    {"attr", optional_argument, nullptr, kAttr},
    {"no-attr", no_argument, nullptr, kNoAttr},
    {"totals", optional_argument, nullptr, kTotals},
    {"no-totals", no_argument, nullptr, kNoTotals},
    {"exclude", required_argument, nullptr, kExclude},
    {"select", required_argument, nullptr, kSelect},
    {"output", required_argument, nullptr, 'o'},
    {"format", required_argument, nullptr, kFormat},
    {"lf", no_argument, nullptr, kLf},
    {"jobs", required_argument, nullptr, 'j'},
    {"quiet", no_argument, nullptr, 'q'},
    {"settings", optional_argument, nullptr, kSettings},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, kVersion},
    {nullptr, 0, nullptr, 0},
};

// Appended piece by piece: GCC 12 warns (-Wrestrict) about "\"" + text + "\"".
std::string Quoted(std::string_view text) {
  // The text goes in as it is, without escaping, so a quote inside an argument shows up unchanged
  // in the message.
  std::string quoted;
  quoted.reserve(text.size() + 2);
  quoted += '"';
  quoted += text;
  quoted += '"';
  return quoted;
}

// The name under which the user can have written option `value`.
std::string OptionName(int value) {
  // The table is searched by value, so the messages follow it when an option is renamed: 'm' gives
  // "-m/--mask", while 262 has no letter and gives "--size-unit". Both forms are named because
  // getopt does not report which one was typed.
  for (const option* o = kLongOptions; o->name; ++o) {
    if (o->val == value) {
      return value < 256 ? std::string("-") + static_cast<char>(value) + "/--" + o->name
                         : std::string("--") + o->name;
    }
  }
  return std::string("-") + static_cast<char>(value);
}

// A whole decimal number, optionally negative, within [low, high].
bool ParseInteger(std::string_view text, int low, int high, int& value) {
  int parsed = 0;
  // from_chars skips no blanks and takes no "+", so " 5" and "+5" fail. "12x" stops at the x,
  // which the comparison with the end catches, and a number too large for int comes back as an
  // error code instead of wrapping.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return false;
  if (parsed < low || parsed > high) return false;
  // Written only after every test has passed, so a caller's value, such as a column width,
  // survives a failed parse.
  value = parsed;
  return true;
}

// Each pattern of a list given at once ("a;b") is left out.
void AddExclusions(const std::u16string& patterns, std::vector<std::u16string>& excluded) {
  // Cuts at each semicolon and appends what lies between: "*.tmp;build" adds "*.tmp" and "build".
  // Empty pieces are kept, so "a;" adds "a" and an empty pattern, and an empty text adds one empty
  // pattern.
  std::u16string_view rest = patterns;
  for (;;) {
    const std::size_t semicolon = rest.find(u';');
    excluded.emplace_back(rest.substr(0, semicolon));
    if (semicolon == std::u16string_view::npos) return;
    rest.remove_prefix(semicolon + 1);
  }
}

// Holds the result of one parse while getopt_long walks the arguments. Run fetches the options in
// order and Apply enters each into result_, so for a single-valued setting the last option given
// wins, while exclusions and selections accumulate. getopt keeps its position in global variables
// (optind, optarg, optopt), so two parsers must not run at the same time.
class Parser {
 public:
  // Starting from the base means that an option left out keeps the base's value, and that the
  // lists of exclusions and selections grow from what the base already holds.
  explicit Parser(const ListerOptions& base) { result_.options = base; }

  ParseResult Run(std::span<const std::string> args) {
    // getopt_long takes an array of writable strings and may reorder it, so it works on copies.
    // The strings must stay put once argv points into them: optarg and the values handed to Apply
    // are views of this storage.
    std::vector<std::string> storage(args.begin(), args.end());
    // getopt takes the first entry for the program's name and starts looking after it. Without
    // this stand-by name an empty argument list would leave it no such entry.
    if (storage.empty()) storage.emplace_back("scanroll-list");
    std::vector<char*> argv;
    for (std::string& arg : storage) argv.push_back(arg.data());
    argv.push_back(nullptr);
    const int argc = static_cast<int>(storage.size());

    optind = 0;  // glibc: start afresh, so that parsing can run more than once
    opterr = 0;  // the messages are ours
    for (;;) {
      const int c = getopt_long(argc, argv.data(), kShortOptions, kLongOptions, nullptr);
      if (c == -1) break;
      // A null optarg becomes a view whose data() is null, and Apply relies on that to tell
      // "--name" (no value, keep the width) from "--name=" (an empty value, which is an error).
      // Testing empty() alone would merge the two.
      if (!Apply(c, optarg ? std::string_view(optarg) : std::string_view(), argv.data())) {
        result_.action = Action::Fail;
        return result_;
      }
      // Help and version end the parse at once: a wrong option after "--help" goes unreported,
      // while one before it has already failed.
      if (result_.action != Action::Run) return result_;
    }
    // getopt leaves optind within 0 ... argc.
    const auto firstOperand = static_cast<std::size_t>(optind);
    // By default glibc moves the operands behind the options, so "dir -r" works like "-r dir", and
    // what follows "--" is an operand even if it begins with a dash. The first operand replaces
    // the base's folder; with none, the base's folder stays.
    for (std::size_t i = firstOperand; i < static_cast<std::size_t>(argc); ++i) {
      if (i > firstOperand) {
        return Fail(
            platform::TranslateFormat("mehr als ein Verzeichnis angegeben: %s", Quoted(argv[i])));
      }
      result_.options.folder = platform::DecodeFileName(argv[i]);
    }
    return result_;
  }

 private:
  // For failures found in Run itself, which returns the whole result. Apply and its helpers use
  // Error instead, which stores the message and leaves it to Run to set the action.
  ParseResult Fail(std::string message) {
    result_.action = Action::Fail;
    result_.error = std::move(message);
    return result_;
  }

  // Returns false in every case so that a case of Apply can store its message and stop in one
  // statement. A false return without a message would give a failure with nothing to show.
  bool Error(std::string message) {
    result_.error = std::move(message);
    return false;
  }

  bool Width(std::string_view value, int option, listing::ColumnOption& column) {
    // Naming a column shows it, whatever hid it before. Hiding leaves the width alone, so
    // "--name=30 --no-name --name" ends with the column shown at width 30.
    column.shown = true;
    if (value.data() == nullptr) return true;  // "--name" alone keeps the width
    if (ParseInteger(value, kMinWidth, kMaxWidth, column.width)) return true;
    return Error(platform::TranslateFormat("ungültige Spaltenbreite %s für %s (erlaubt: %d bis %d)",
                                           Quoted(value), OptionName(option), kMinWidth,
                                           kMaxWidth));
  }

  // Applies one option and returns false only when it has stored an error. The value is a view of
  // Run's storage, so whatever must outlive the parse is decoded into a string of its own. argv
  // serves the error messages, which quote the word as typed.
  bool Apply(int c, std::string_view value, char* const* argv) {
    ListerOptions& o = result_.options;
    listing::LayoutOptions& layout = o.layout;
    switch (c) {
      case 'm':
        o.mask = platform::DecodeFileName(value);
        return true;
      case 'r':
        o.subfolders = true;
        return true;
      case 'R':
        o.subfolders = false;
        return true;
      case 'L':
        if (int levels = 0; ParseInteger(value, kMinLevels, kMaxLevels, levels)) {
          // The lowest value means "no limit" and is stored as an empty optional, which also lifts
          // a limit set by the base or by an earlier -L. "-L -1" works because getopt takes the
          // next word as the required value even when it begins with a dash.
          o.depthLimit = levels == kMinLevels ? std::nullopt : std::optional<int>(levels);
          return true;
        }
        return Error(platform::TranslateFormat(
            "ungültige Verzeichnisebenen %s für -L/--levels (erlaubt: %d bis %d)", Quoted(value),
            kMinLevels, kMaxLevels));
      case 'd':
      case kNoFoldersOnly:
        // A pair of opposite options shares its case, and the option itself supplies the new
        // value: 'd' gives true and kNoFoldersOnly false.
        o.foldersOnly = c == 'd';
        return true;
      case kIndent:
      case kNoIndent:
        layout.indentFolders = c == kIndent;
        return true;
      case 'H':
      case kNoHidden:
        o.hidden = c == 'H';
        return true;
      case 'S':
      case kNoSystem:
        o.system = c == 'S';
        return true;
      case kGitIgnore:
      case kNoGitIgnore:
        o.gitIgnore = c == kGitIgnore;
        return true;
      case 'x':
      case kNoOneFileSystem:
        o.oneFileSystem = c == 'x';
        return true;
      case kName:
        return Width(value, c, layout.name);
      case kSize:
        return Width(value, c, layout.size);
      case kDate:
        return Width(value, c, layout.date);
      case kAttr:
        return Width(value, c, layout.attributes);
      case kNoName:
        layout.name.shown = false;
        return true;
      case kNoSize:
        layout.size.shown = false;
        return true;
      case kNoDate:
        layout.date.shown = false;
        return true;
      case kNoAttr:
        layout.attributes.shown = false;
        return true;
      case kSizeUnit:
        if (value == "bytes") {
          layout.sizeMode = listing::SizeMode::Bytes;
        } else if (value == "binary") {
          layout.sizeMode = listing::SizeMode::Binary;
        } else if (value == "decimal") {
          layout.sizeMode = listing::SizeMode::Decimal;
        } else {
          return Error(platform::TranslateFormat(
              "ungültige Größeneinheit %s für --size-unit (erlaubt: bytes, binary, decimal)",
              Quoted(value)));
        }
        return true;
      case kTotals:
      case kNoTotals:
        // "--totals" alone: each folder's own files; "--totals=tree" with its subfolders'.
        if (c == kTotals && value.data() != nullptr && value != "tree") {
          return Error(platform::TranslateFormat("ungültiger Wert %s für --totals (erlaubt: tree)",
                                                 Quoted(value)));
        }
        layout.totals = c == kTotals;
        // At this point a value that is present can only be "tree": everything else, the empty one
        // of "--totals=" included, was refused above. Both flags are set each time, so
        // "--totals=tree --totals" goes back to each folder's own files.
        layout.totalsWithSubfolders = c == kTotals && value.data() != nullptr;
        return true;
      case kFormat:
        if (value == "text") {
          o.format = OutputFormat::Text;
        } else if (value == "csv") {
          o.format = OutputFormat::Csv;
        } else if (value == "jsonl") {
          o.format = OutputFormat::JsonLines;
        } else if (value == "html") {
          o.format = OutputFormat::Html;
        } else {
          return Error(platform::TranslateFormat(
              "ungültiges Format %s für --format (erlaubt: text, csv, jsonl, html)",
              Quoted(value)));
        }
        return true;
      case kExclude:
        // Appended to a list apart from the mask, so a later "-m" replaces the mask without
        // dropping the exclusions.
        AddExclusions(platform::DecodeFileName(value), o.excluded);
        return true;
      case kSelect:
        // One name of a file in the folder, as it is listed.
        if (value.empty() || value.find_first_of(kNotInAName) != std::string_view::npos ||
            value == "." || value == "..") {
          return Error(platform::TranslateFormat(
              "--select erwartet den Namen einer Datei im Verzeichnis, nicht %s", Quoted(value)));
        }
        o.selected.push_back(platform::DecodeFileName(value));
        return true;
      case 'o':
        if (value.empty()) return Error(platform::Translate("leerer Dateiname für -o/--output"));
        // "-" is standard output, as everywhere on the command line ("./-"
        // names the file).
        if (value == "-") {
          // Clearing the option, instead of storing "-", also undoes a file named by an earlier -o
          // or by the base.
          o.output.reset();
        } else {
          o.output = platform::DecodeFileName(value);
        }
        return true;
      case kLf:
        o.lfLineEnds = true;
        return true;
      // The braces are needed: without them the later case labels would jump past the
      // initialisation of jobs, which C++ does not allow.
      case 'j': {
        int jobs = 0;
        if (!ParseInteger(value, kMinJobs, kMaxJobs, jobs)) {
          return Error(platform::TranslateFormat(
              "ungültige Zahl der Threads %s für -j/--jobs (erlaubt: %d bis %d)", Quoted(value),
              kMinJobs, kMaxJobs));
        }
        o.jobs = jobs;
        return true;
      }
      case 'q':
        o.quiet = true;
        return true;
      case kSettings:
        o.useSettings = true;
        // Only the joined form names a file: in "--settings my.ini" the second word is the folder
        // to list.
        if (value.data() == nullptr) return true;  // the window's own file
        if (value.empty()) return Error(platform::Translate("leerer Dateiname für --settings"));
        o.settingsFile = platform::DecodeFileName(value);
        return true;
      case 'h':
        result_.action = Action::ShowHelp;
        return true;
      case kVersion:
        result_.action = Action::ShowVersion;
        return true;
      case ':':
        // The BSD getopt_long of Windows builds (mingw-w64) also answers ':'
        // for a value given to a long option that takes none.
        if (optind > 0 && std::string_view(argv[optind - 1]).starts_with("--") &&
            std::string_view(argv[optind - 1]).find('=') != std::string_view::npos) {
          return Unknown(argv);
        }
        // optopt holds the option that lacks its value, for a long option its number from the
        // table. "-o" as the last word therefore reports "-o/--output".
        return Error(platform::TranslateFormat("Option %s braucht einen Wert", OptionName(optopt)));
      default:
        return Unknown(argv);
    }
  }

  // getopt_long's '?': an unknown or ambiguous option, or a value given to an
  // option that takes none.
  bool Unknown(char* const* argv) {
    // A known option arrives here when it was given a value it does not take. "--lf=x" leaves 268
    // in optopt, and "--hidden=1" leaves 'H', which is found among the short options, so the
    // message can name the option properly.
    if (optopt >= 256 ||
        (optopt > 0 && std::string_view(kShortOptions).find(static_cast<char>(optopt)) !=
                           std::string_view::npos)) {
      return Error(platform::TranslateFormat("Option %s erwartet keinen Wert: %s",
                                             OptionName(optopt), Quoted(argv[optind - 1])));
    }
    // An unknown letter is reported by itself, not by its word: in "-rZ" only the Z is wrong, and
    // optind need not have moved past that word yet.
    if (optopt > 0) {
      return Error(platform::TranslateFormat("unbekannte Option %s",
                                             Quoted(std::string("-") + static_cast<char>(optopt))));
    }
    // For an unknown long option glibc sets optopt to 0, so only the word itself is left to quote.
    // "--no-s" ends here too, since it could mean --no-subdirs, --no-system or --no-size.
    return Error(platform::TranslateFormat("unbekannte oder mehrdeutige Option %s",
                                           Quoted(argv[optind - 1])));
  }

  ParseResult result_;
};

}  // namespace

// Joins the mask and the separate exclusions into one mask text: "*.txt" with "a" and "b" gives
// "*.txt;!a;!b". With an empty mask no semicolon is put in front, so "a" alone gives "!a". The
// stored options are not changed.
std::u16string ListerOptions::EffectiveMask() const {
  std::u16string effective = mask;
  for (const std::u16string& pattern : excluded) {
    if (!effective.empty()) effective += u';';
    effective += u'!';
    effective += pattern;
  }
  return effective;
}

// Each call has a Parser of its own, and Run resets getopt's position, so nothing carries over
// from an earlier call and the same line can be parsed again over another base.
ParseResult ParseArguments(std::span<const std::string> args, const ListerOptions& base) {
  return Parser(base).Run(args);
}

// The limits and defaults in these sections are plain text, not filled in from kMaxWidth,
// kMaxLevels, kMaxJobs and the like: a change to one of those, or to the option tables, has to be
// repeated here by hand.
std::string UsageText() {
  // One text per section, so that a new option changes only its section's.
  std::string text;
  // The raw strings keep line breaks and column alignment exactly as typed, and the empty line
  // before each closing delimiter separates the section from the next.
  text += platform::Translate(R"(Aufruf: scanroll-list [OPTION]... [VERZEICHNIS]
Schreibt die Liste der Dateien in VERZEICHNIS (Vorgabe: das aktuelle Verzeichnis)
auf die Standardausgabe, so wie Scanroll sie als Datei speichert.

)");
  text += platform::Translate(R"(Einstellungen:
      --settings[=DATEI]  von den Einstellungen ausgehen, die das Fenster
                          gespeichert hat (oder denen in DATEI); die übrigen
                          Optionen gelten darüber. Die Datei wird nur gelesen.

)");
  text += platform::Translate(R"(Auswahl:
  -m, --mask=MASKE        Dateimaske, Muster getrennt durch ";" (Vorgabe "*.*");
                          ein Muster mit "!" davor schließt aus: Dateien und
                          Verzeichnisse, auf deren Namen es passt, fehlen, und
                          solche Verzeichnisse werden nicht durchsucht
      --exclude=MUSTER    wie ";!MUSTER" in der Maske (mehrfach möglich), z. B.
                          --exclude=node_modules --exclude='*.tmp'
  -r, --subdirs           mit Unterverzeichnissen (Vorgabe)
  -R, --no-subdirs        nur die Dateien des Verzeichnisses
  -L, --levels=N          Verzeichnisebenen, -1 bis 9999 (-1 = alle, Vorgabe)
  -d, --only-dirs         nur Verzeichnisse
      --no-only-dirs      auch Dateien (Vorgabe)
  -H, --hidden            versteckte Dateien (--no-hidden: keine, Vorgabe)
  -S, --system            Systemdateien (--no-system: keine, Vorgabe)
      --gitignore         in einem Git-Arbeitsverzeichnis auslassen, was git
                          ignoriert (.gitignore, .git/info/exclude,
                          core.excludesFile); --no-gitignore: nichts (Vorgabe)
  -x, --one-file-system   Verzeichnisse auf einem anderen Dateisystem auflisten,
                          aber nicht durchsuchen (--no-one-file-system: auch
                          sie durchsuchen, Vorgabe)
      --select=NAME       nur diese Datei des Verzeichnisses (mehrfach möglich)

)");
  text += platform::Translate(R"(Spalten (Breite B von 1 bis 99):
      --indent, --no-indent  Verzeichnisse einrücken (Vorgabe: ja)
      --name[=B], --no-name  Dateiname (Vorgabe: ja, 20)
      --size[=B], --no-size  Dateigröße (Vorgabe: nein, 10)
      --size-unit=EINHEIT    bytes, binary (Vorgabe) oder decimal
      --date[=B], --no-date  Dateidatum (Vorgabe: nein, 16)
      --attr[=B], --no-attr  Dateiattribute (Vorgabe: nein, 4)
      --totals, --no-totals  Summen je Verzeichnis (Anzahl und Größe seiner
                             Dateien) und die Gesamtsumme (Vorgabe: nein)
      --totals=tree          dazu in jeder Summe die Dateien aller
                             Unterverzeichnisse; mit -d die Anzahl und
                             Größe der Dateien unter jedem Verzeichnis

)");
  text += platform::Translate(R"(Ausgabe:
  -o, --output=DATEI      in DATEI schreiben ("-": Standardausgabe); eine
                          vorhandene Datei wird erst ersetzt, wenn die neue
                          vollständig ist
      --format=FORMAT     text (wie Scanroll die Liste speichert, Vorgabe),
                          csv (eine Zeile je Datei für Tabellenkalkulationen,
                          UTF-8, Trennzeichen ";" bei Dezimalkomma, sonst ","),
                          jsonl (JSON Lines, ein Objekt je Datei) oder html
                          (eine Seite zum Weitergeben und Ansehen, UTF-8)
      --lf                Zeilenende LF und keine Byte-Order-Mark (text, csv)
  -q, --quiet             keine Statuszeilen und keine Meldungen über
                          Verzeichnisse, die nicht gelesen werden können
  -j, --jobs=N            N Threads durchsuchen und schreiben, 1 bis 256
                          (Vorgabe: so viele, wie Prozessoren nutzbar sind;
                          1: nacheinander im Hauptthread)
  -h, --help              diese Hilfe
      --version           Version

)");
  text += platform::Translate(
      R"(Ein Unterverzeichnis, das nicht gelesen werden kann, meldet eine Zeile auf der
Standardfehlerausgabe; die Liste wird trotzdem geschrieben.

Exit-Status: 0 gelungen, 1 Verzeichnis, Einstellungsdatei oder Ausgabe nicht
nutzbar, 2 ungültige Option oder ungültiger Wert.
)");
  return text;
}

}  // namespace scanroll::lister
