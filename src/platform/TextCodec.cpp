// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TextCodec.h"

#include <iconv.h>
#include <langinfo.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "platform/FileNames.h"

namespace scanroll::platform {
namespace {

// Converts between UTF-16 text and the bytes of a character set, by two codecs behind the
// TextCodec interface. ForCharset picks one: names that spell UTF-8 get the codec built on ICU and
// the file-name encoder, others the iconv one, after a trial opening in both directions. System
// does this once for the locale's set and keeps the result for the life of the process. The codecs
// hold only their name, as each iconv conversion opens a descriptor of its own, so no shift state
// passes from one call to the next.
constexpr const char* kUtf16 = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";
constexpr char16_t kReplacement = 0xFFFD;

bool IsHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Drops "-" and "_" and folds ASCII letters by hand, so the locale has no say: "utf-8", "UTF8" and
// "Utf_8" all become "UTF8".
bool IsUtf8Name(std::string_view name) {
  std::string folded;
  for (char c : name) {
    if (c == '-' || c == '_') continue;
    folded += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  }
  return folded == "UTF8";
}

// An iconv descriptor that is closed again when it goes out of scope.
class Iconv {
 public:
  Iconv(const std::string& to, const std::string& from)
      : cd_(iconv_open(to.c_str(), from.c_str())) {}
  // iconv_open reports failure as (iconv_t)-1, which must not reach iconv_close.
  ~Iconv() {
    if (ok()) iconv_close(cd_);
  }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t get() const { return cd_; }

 private:
  iconv_t cd_;
};

class Utf8Codec final : public TextCodec {
 public:
  const std::string& Name() const override { return name_; }
  bool IsUtf8() const override { return true; }

  std::string Encode(std::u16string_view text) const override { return EncodeFileName(text); }

  void AppendEncoded(std::u16string_view text, std::string& out) const override {
    AppendEncodedFileName(text, out);
  }

  std::size_t MostBytesPerUnit() const override { return kEncodedBytesPerUnit; }
  bool EncodesAsFileNames() const override { return true; }

  char* EncodeTo(std::u16string_view text, char* out) const override {
    return EncodeFileNameTo(text, out);
  }

  std::u16string Decode(std::string_view bytes) const override {
    std::u16string out;
    while (!bytes.empty()) {
      // ICU counts in int32_t; a longer text goes in pieces cut between sequences.
      std::size_t n = std::min<std::size_t>(bytes.size(), std::size_t{INT32_MAX} / 2);
      // bytes[n] would open the next piece: while it is a continuation byte (10xxxxxx), the cut
      // moves back to the lead byte. Three steps suffice for a four-byte sequence, and the limit
      // keeps a long run of stray continuation bytes from pulling n to 0, which would loop
      // forever.
      if (n < bytes.size()) {
        for (int k = 0; k < 3 && n > 0 && (static_cast<unsigned char>(bytes[n]) & 0xC0) == 0x80;
             ++k) {
          --n;
        }
      }
      const std::size_t start = out.size();
      out.resize(start + n);  // never more UTF-16 units than UTF-8 bytes
      int32_t length = 0;
      UErrorCode error = U_ZERO_ERROR;
      u_strFromUTF8WithSub(out.data() + start, static_cast<int32_t>(n), &length, bytes.data(),
                           static_cast<int32_t>(n), kReplacement, nullptr, &error);
      // Shrinks to the units really written: "é" is two bytes but one unit. A piece of pure ASCII
      // fills the buffer exactly; ICU then only warns of the missing terminator, which U_SUCCESS
      // accepts.
      out.resize(U_SUCCESS(error) ? start + static_cast<std::size_t>(length) : start);
      bytes.remove_prefix(n);
    }
    return out;
  }

 private:
  std::string name_ = "UTF-8";
};

class IconvCodec final : public TextCodec {
 public:
  explicit IconvCodec(std::string name) : name_(std::move(name)) {}

  const std::string& Name() const override { return name_; }
  bool IsUtf8() const override { return false; }

  std::string Encode(std::u16string_view text) const override {
    std::string out;
    AppendEncoded(text, out);
    return out;
  }

  void AppendEncoded(std::u16string_view text, std::string& out) const override {
    if (text.empty()) return;
    Iconv cd(name_ + "//TRANSLIT", kUtf16);
    if (!cd.ok()) {  // cannot happen for a codec that ForCharset made
      out.append(text.size(), '?');
      return;
    }
    const std::u16string clean = WithoutLoneSurrogates(text);
    char* in = const_cast<char*>(reinterpret_cast<const char*>(clean.data()));
    std::size_t inLeft = clean.size() * sizeof(char16_t);
    std::size_t used = out.size();
    out.resize(used + clean.size() + 16);
    // Runs iconv once and moves `used` past what it wrote. The output pointer is worked out anew
    // on each call, because a resize may move the buffer; errno is saved before that resize can
    // change it.
    const auto convert = [&](char** input, std::size_t* inputLeft) {
      char* outPtr = out.data() + used;
      std::size_t outLeft = out.size() - used;
      const std::size_t r = iconv(cd.get(), input, inputLeft, &outPtr, &outLeft);
      const int error = r == static_cast<std::size_t>(-1) ? errno : 0;
      used = out.size() - outLeft;
      // Room for the rest at one byte per unit again, as the output is mostly that.
      if (error == E2BIG) out.resize(out.size() + inLeft + 64);
      return error;
    };
    while (inLeft > 0) {
      const int error = convert(&in, &inLeft);
      // Without an error all input is consumed and the loop ends; after E2BIG, `in` already stands
      // at the first unconverted character.
      if (error == 0 || error == E2BIG) continue;
      // A character that neither the set nor its transliteration holds.
      char16_t first;
      std::memcpy(&first, in, sizeof first);
      // A surrogate pair is skipped whole, so U+1F600 (D83D DE00, four bytes) gives one "?". Lone
      // surrogates are gone by now, so a high one always starts a pair.
      const std::size_t skip = std::min<std::size_t>(IsHighSurrogate(first) ? 4 : 2, inLeft);
      in += skip;
      inLeft -= skip;
      if (used == out.size()) out.resize(out.size() * 2 + 16);
      out[used++] = '?';
    }
    // A null input makes iconv return a stateful set, such as ISO-2022-JP, to its initial state.
    // inLeft is 0 here, so each retry adds 64 bytes.
    while (convert(nullptr, nullptr) == E2BIG) {
      // the shift state's closing bytes did not fit; try again with more room
    }
    out.resize(used);
  }

  std::u16string Decode(std::string_view bytes) const override {
    std::u16string out;
    if (bytes.empty()) return out;
    // kUtf16 states its byte order, so iconv puts no byte-order mark before the text.
    Iconv cd(kUtf16, name_);
    if (!cd.ok()) return std::u16string(bytes.size(), kReplacement);
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    std::size_t used = 0;  // in UTF-16 units
    out.resize(bytes.size() + 16);
    while (inLeft > 0) {
      char* outPtr = reinterpret_cast<char*>(out.data() + used);
      std::size_t outLeft = (out.size() - used) * sizeof(char16_t);
      const std::size_t r = iconv(cd.get(), &in, &inLeft, &outPtr, &outLeft);
      // Meaningful only when r is -1, but read before a resize below could overwrite it.
      const int error = errno;
      used = out.size() - outLeft / sizeof(char16_t);
      if (r != static_cast<std::size_t>(-1)) break;
      if (error == E2BIG) {
        out.resize(out.size() * 2 + 16);
        continue;
      }
      // An invalid or incomplete sequence: one replacement, one byte further.
      if (used == out.size()) out.resize(out.size() * 2 + 16);
      out[used++] = kReplacement;
      ++in;
      --inLeft;
    }
    out.resize(used);
    return out;
  }

 private:
  // iconv refuses lone surrogates; they stand for bytes that no other set can
  // hold anyway.
  static std::u16string WithoutLoneSurrogates(std::u16string_view text) {
    std::u16string out(text);
    for (std::size_t i = 0; i < out.size(); ++i) {
      if (IsHighSurrogate(out[i]) && i + 1 < out.size() && IsLowSurrogate(out[i + 1])) {
        ++i;
      } else if (IsHighSurrogate(out[i]) || IsLowSurrogate(out[i])) {
        out[i] = u'?';
      }
    }
    return out;
  }

  std::string name_;
};

}  // namespace

const TextCodec& TextCodec::System() {
  // Initialised once, even with several threads calling; a later setlocale does not change the
  // codec.
  static const std::unique_ptr<TextCodec> codec = [] {
    std::unique_ptr<TextCodec> found = ForCharset(nl_langinfo(CODESET));
    return found ? std::move(found) : ForCharset("UTF-8");
  }();
  return *codec;
}

std::unique_ptr<TextCodec> TextCodec::ForCharset(const std::string& name) {
  if (IsUtf8Name(name)) return std::make_unique<Utf8Codec>();
  if (name.empty()) return nullptr;
  // Opened only to learn whether iconv knows the set both ways; both close on return.
  const Iconv encoder(name + "//TRANSLIT", kUtf16);
  const Iconv decoder(kUtf16, name);
  if (!encoder.ok() || !decoder.ok()) return nullptr;
  return std::make_unique<IconvCodec>(name);
}

}  // namespace scanroll::platform
