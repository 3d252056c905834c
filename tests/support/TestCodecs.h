// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Legacy character sets for the tests, independent of the machine's locale:
// ISO 8859-1 (one byte per code unit up to U+00FF, "?" beyond) and UTF-8.
#include <string>

#include "platform/FileNames.h"
#include "platform/TextCodec.h"

namespace scanroll::testsupport {

class Latin1Codec final : public platform::TextCodec {
 public:
  const std::string& Name() const override { return name_; }
  bool IsUtf8() const override { return false; }
  std::string Encode(std::u16string_view text) const override {
    std::string bytes;
    for (const char16_t c : text) bytes += c <= 0xFF ? static_cast<char>(c) : '?';
    return bytes;
  }
  std::u16string Decode(std::string_view bytes) const override {
    std::u16string text;
    for (const char b : bytes) text += static_cast<char16_t>(static_cast<unsigned char>(b));
    return text;
  }

 private:
  std::string name_ = "ISO-8859-1";
};

class Utf8Codec final : public platform::TextCodec {
 public:
  const std::string& Name() const override { return name_; }
  bool IsUtf8() const override { return true; }
  std::string Encode(std::u16string_view text) const override {
    return platform::EncodeFileName(text);
  }
  std::u16string Decode(std::string_view bytes) const override {
    return platform::DecodeFileName(bytes);
  }

 private:
  std::string name_ = "UTF-8";
};

}  // namespace scanroll::testsupport
