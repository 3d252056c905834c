// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The system's legacy text encoding (the locale's character set,
// nl_langinfo(CODESET)), converted with iconv. Characters the set cannot hold
// are transliterated where possible and become "?" otherwise. UTF-8 plays the
// part of the Unicode code page: text files written in it begin with a BOM.
//
// Neither direction ever fails or drops text: a lone surrogate (a file-name
// byte that was not valid UTF-8, see FileNames.h) encodes as that byte in
// UTF-8 and as "?" in any other set; undecodable bytes decode as U+FFFD.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace scanroll::platform {

class TextCodec {
 public:
  virtual ~TextCodec() = default;
  // The character set's name as iconv knows it, e.g. "UTF-8", "ISO-8859-1".
  virtual const std::string& Name() const = 0;
  virtual bool IsUtf8() const = 0;
  virtual std::string Encode(std::u16string_view text) const = 0;
  virtual std::u16string Decode(std::string_view bytes) const = 0;
  // Encode, appended to `out`.
  virtual void AppendEncoded(std::u16string_view text, std::string& out) const;
  // For a codec that encodes a short text as cheaply as a long one (UTF-8
  // here): the most bytes that one code unit becomes; 0 for the others, which
  // are best given text in long pieces.
  virtual std::size_t MostBytesPerUnit() const { return 0; }
  // Encode, written to `out`, which has room for MostBytesPerUnit() bytes per
  // unit of `text`; returns the end of what it wrote.
  virtual char* EncodeTo(std::u16string_view text, char* out) const;
  // Whether a file name's text encodes as EncodeFileNameTo does (UTF-8 on
  // POSIX): its bytes can then be written without decoding them.
  virtual bool EncodesAsFileNames() const { return false; }

  // The codec of the process locale's character set, made on first use (the
  // programs call setlocale before that); UTF-8 if iconv does not know the set.
  static const TextCodec& System();
  // A codec for a named character set; nullptr when iconv does not know it.
  static std::unique_ptr<TextCodec> ForCharset(const std::string& name);
};

enum class LineEnd { CrLf, Lf };

// The bytes of a listing: every line followed by the line end, encoded with
// `codec`; the UTF-8 byte-order mark first when the codec is UTF-8 and `bom`.
// No lines give no bytes (only the mark, where it is written).
std::string EncodeListing(const std::vector<std::u16string>& lines, const TextCodec& codec,
                          LineEnd lineEnd = LineEnd::CrLf, bool bom = true);

}  // namespace scanroll::platform
