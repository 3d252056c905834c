// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TextCodec.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>

#include "platform/FileNames.h"
#include "platform/windows/WidePath.h"

namespace scanroll::platform {
namespace {

constexpr UINT kUtf8 = CP_UTF8;  // 65001
constexpr UINT kUsAscii = 20127;
// Texts go to the system in pieces that its int lengths hold with room to spare.
constexpr std::size_t kPiece = std::size_t{1} << 26;

bool IsHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

std::string Upper(std::string_view name) {
  std::string out;
  for (char c : name) out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

bool ParseNumber(std::string_view digits, UINT& value) {
  if (digits.empty() || digits.size() > 5) return false;
  value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<UINT>(c - '0');
  }
  return true;
}

// The code page of a character-set name as iconv would know it: "UTF-8",
// "CP1252", "windows-1252", "1252", "ISO-8859-15", "LATIN1", "ASCII" and a
// few others; 0 when none is known.
UINT CodePageOf(std::string_view name) {
  std::string upper = Upper(name);
  std::replace(upper.begin(), upper.end(), '_', '-');
  if (upper == "UTF-8" || upper == "UTF8") return kUtf8;
  UINT number = 0;
  for (std::string_view prefix : {"CP", "WINDOWS-", "IBM", ""}) {
    if (std::string_view(upper).starts_with(prefix) &&
        ParseNumber(std::string_view(upper).substr(prefix.size()), number)) {
      return number;
    }
  }
  for (std::string_view prefix : {"ISO-8859-", "ISO8859-", "ISO8859"}) {
    if (std::string_view(upper).starts_with(prefix) &&
        ParseNumber(std::string_view(upper).substr(prefix.size()), number) && number >= 1 &&
        number <= 16) {
      return 28590 + number;
    }
  }
  struct Alias {
    std::string_view name;
    UINT codePage;
  };
  static constexpr Alias kAliases[] = {
      {"LATIN1", 28591},   {"LATIN-1", 28591},     {"LATIN9", 28605},
      {"ASCII", kUsAscii}, {"US-ASCII", kUsAscii}, {"ANSI-X3.4-1968", kUsAscii},
      {"KOI8-R", 20866},   {"KOI8-U", 21866},      {"SHIFT-JIS", 932},
      {"SJIS", 932},       {"EUC-JP", 20932},      {"GBK", 936},
      {"GB2312", 936},     {"BIG5", 950},          {"EUC-KR", 51949},
  };
  std::replace(upper.begin(), upper.end(), ' ', '-');
  for (const Alias& alias : kAliases) {
    if (upper == alias.name) return alias.codePage;
  }
  return 0;
}

// A code page of the system's conversion tables (MultiByteToWideChar and
// WideCharToMultiByte), with the system's best fit: a character that the
// page cannot hold becomes a near one ("ł" as "l") or, where none fits, "?".
class CodePageCodec final : public TextCodec {
 public:
  CodePageCodec(UINT codePage, std::string name) : codePage_(codePage), name_(std::move(name)) {
    CPINFO info{};
    multiByte_ = GetCPInfo(codePage_, &info) && info.MaxCharSize > 1 && codePage_ != kUtf8;
  }

  const std::string& Name() const override { return name_; }
  bool IsUtf8() const override { return codePage_ == kUtf8; }

  std::string Encode(std::u16string_view text) const override {
    std::string out;
    AppendEncoded(text, out);
    return out;
  }

  void AppendEncoded(std::u16string_view text, std::string& out) const override {
    while (!text.empty()) {
      std::size_t n = std::min(text.size(), kPiece);
      if (n < text.size() && IsHighSurrogate(text[n - 1])) --n;  // a pair stays whole
      AppendPiece(text.substr(0, n), out);
      text.remove_prefix(n);
    }
  }

  std::u16string Decode(std::string_view bytes) const override {
    std::u16string out;
    while (!bytes.empty()) {
      const std::size_t n = PieceEnd(bytes);
      DecodePiece(bytes.substr(0, n), out);
      bytes.remove_prefix(n);
    }
    return out;
  }

 private:
  void AppendPiece(std::u16string_view text, std::string& out) const {
    // A lone surrogate (a name that is no valid UTF-16) is "?" in every page;
    // so is a character beyond the BMP in a page that has none (all but
    // UTF-8 and GB 18030), as one mark and not one per unit.
    const bool astral = IsUtf8() || codePage_ == 54936;
    std::wstring wide;
    wide.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
      const char16_t u = text[i];
      if (IsHighSurrogate(u) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
        if (astral) {
          wide += static_cast<wchar_t>(u);
          wide += static_cast<wchar_t>(text[i + 1]);
        } else {
          wide += L'?';
        }
        ++i;
      } else if (IsHighSurrogate(u) || IsLowSurrogate(u)) {
        wide += L'?';
      } else {
        wide += static_cast<wchar_t>(u);
      }
    }
    const int length = static_cast<int>(wide.size());
    // UTF-8 takes neither a default character nor its flag.
    const char* fallback = IsUtf8() ? nullptr : "?";
    const int needed =
        WideCharToMultiByte(codePage_, 0, wide.data(), length, nullptr, 0, fallback, nullptr);
    if (needed <= 0) {
      out.append(wide.size(), '?');
      return;
    }
    const std::size_t at = out.size();
    out.resize(at + static_cast<std::size_t>(needed));
    const int written = WideCharToMultiByte(codePage_, 0, wide.data(), length, out.data() + at,
                                            needed, fallback, nullptr);
    out.resize(at + static_cast<std::size_t>(std::max(written, 0)));
  }

  void DecodePiece(std::string_view bytes, std::u16string& out) const {
    if (IsUtf8()) {
      // Our own decoding: Wine's drops the character after an invalid byte.
      // Each byte that is not part of valid UTF-8 becomes U+FFFD.
      for (char16_t u : DecodeFileName(bytes)) {
        out +=
            IsLowSurrogate(u) && u >= 0xDC80 && u <= 0xDCFF && !PairedBefore(out) ? u'\uFFFD' : u;
      }
      return;
    }
    if (codePage_ == kUsAscii) {
      // Our own as well: Wine turns a byte beyond ASCII into U+0000, a NUL
      // in the middle of a text.
      for (const char c : bytes) {
        out += static_cast<unsigned char>(c) < 0x80 ? static_cast<char16_t>(c) : u'\uFFFD';
      }
      return;
    }
    const int length = static_cast<int>(bytes.size());
    const int needed = MultiByteToWideChar(codePage_, 0, bytes.data(), length, nullptr, 0);
    if (needed <= 0) {
      out.append(bytes.size(), u'\uFFFD');
      return;
    }
    std::wstring wide(static_cast<std::size_t>(needed), L'\0');
    const int written =
        MultiByteToWideChar(codePage_, 0, bytes.data(), length, wide.data(), needed);
    out += FromWide(wide.data(), static_cast<std::size_t>(std::max(written, 0)));
  }

  // Whether the last unit of `out` is the high half of a surrogate pair, so
  // that a low surrogate after it is the pair's and not an escaped byte.
  static bool PairedBefore(const std::u16string& out) {
    return !out.empty() && IsHighSurrogate(out.back());
  }

  // Where a piece of `bytes` may end without cutting a character in two.
  std::size_t PieceEnd(std::string_view bytes) const {
    if (bytes.size() <= kPiece) return bytes.size();
    std::size_t n = kPiece;
    if (IsUtf8()) {
      for (int k = 0; k < 3 && (static_cast<unsigned char>(bytes[n]) & 0xC0) == 0x80; ++k) --n;
      return n;
    }
    if (!multiByte_) return n;
    // Lead bytes can also be trail bytes: count characters from the start.
    std::size_t i = 0;
    while (i < kPiece) {
      const std::size_t step = IsDBCSLeadByteEx(codePage_, static_cast<BYTE>(bytes[i])) ? 2 : 1;
      if (i + step > kPiece) break;
      i += step;
    }
    return i;
  }

  UINT codePage_;
  std::string name_;
  bool multiByte_ = false;
};

}  // namespace

const TextCodec& TextCodec::System() {
  static const std::unique_ptr<TextCodec> codec = [] {
    const UINT ansi = GetACP();
    std::unique_ptr<TextCodec> found =
        ForCharset(ansi == kUtf8 ? std::string("UTF-8") : "CP" + std::to_string(ansi));
    return found ? std::move(found) : ForCharset("UTF-8");
  }();
  return *codec;
}

std::unique_ptr<TextCodec> TextCodec::ForCharset(const std::string& name) {
  const UINT codePage = CodePageOf(name);
  if (codePage == 0 || !IsValidCodePage(codePage)) return nullptr;
  return std::make_unique<CodePageCodec>(codePage, codePage == kUtf8 ? "UTF-8" : name);
}

}  // namespace scanroll::platform
