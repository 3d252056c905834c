// SPDX-License-Identifier: GPL-3.0-or-later
// The catalogues compiled into the program (Windows has no gettext): the
// English one is the compiled form of po/en.po, the same file that glibc's
// gettext reads on Linux, looked up here by its sorted table of texts.
#include "platform/MessageCatalog.h"

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace scanroll::platform {

extern const unsigned char kEnglishCatalogue[];
extern const std::size_t kEnglishCatalogueSize;

namespace {

std::atomic<MessagesLanguage> chosen{MessagesLanguage::German};

// A compiled catalogue: a header, then the originals' and the translations'
// tables of (length, offset), the originals sorted by their bytes. A text
// with a plural holds both forms one after the other, NUL between them.
class CompiledCatalogue {
 public:
  CompiledCatalogue(const unsigned char* data, std::size_t size) : data_(data), size_(size) {
    valid_ = size_ >= 28 && Word(0) == 0x950412de;
    if (!valid_) return;
    count_ = Word(8);
    originals_ = Word(12);
    translations_ = Word(16);
    valid_ = originals_ + std::uint64_t{count_} * 8 <= size_ &&
             translations_ + std::uint64_t{count_} * 8 <= size_;
  }

  // The translation of `msgid` (all its forms), or an empty view.
  std::string_view Find(const char* msgid) const {
    if (!valid_) return {};
    std::uint32_t low = 0, high = count_;
    while (low < high) {
      const std::uint32_t middle = low + (high - low) / 2;
      const std::string_view original = String(originals_, middle);
      if (original.data() == nullptr) return {};  // a table pointing outside the data
      const int order = std::strcmp(original.data(), msgid);
      if (order == 0) return String(translations_, middle);
      if (order < 0) {
        low = middle + 1;
      } else {
        high = middle;
      }
    }
    return {};
  }

 private:
  std::uint32_t Word(std::size_t at) const {
    std::uint32_t value;
    std::memcpy(&value, data_ + at, sizeof value);  // written on a little-endian host
    return value;
  }

  // The string at `index` of a table, NUL-terminated in the data; empty
  // when the table points outside it.
  std::string_view String(std::uint32_t table, std::uint32_t index) const {
    const std::uint32_t length = Word(table + std::size_t{index} * 8);
    const std::uint32_t offset = Word(table + std::size_t{index} * 8 + 4);
    if (std::uint64_t{offset} + length >= size_ || data_[offset + length] != 0) return {};
    return std::string_view(reinterpret_cast<const char*>(data_ + offset), length);
  }

  const unsigned char* data_;
  std::size_t size_;
  bool valid_ = false;
  std::uint32_t count_ = 0, originals_ = 0, translations_ = 0;
};

const CompiledCatalogue& English() {
  static const CompiledCatalogue catalogue(kEnglishCatalogue, kEnglishCatalogueSize);
  return catalogue;
}

}  // namespace

MessagesLanguage SetUpMessages(std::u16string_view) {
  // The language of the user's interface, as on Linux: German for German,
  // English for any other.
  const LANGID language = GetUserDefaultUILanguage();
  const MessagesLanguage chosenLanguage =
      PRIMARYLANGID(language) == LANG_GERMAN ? MessagesLanguage::German : MessagesLanguage::English;
  chosen.store(chosenLanguage);
  return chosenLanguage;
}

MessagesLanguage CurrentMessagesLanguage() { return chosen.load(); }

const char* Translate(const char* msgid) {
  if (chosen.load() == MessagesLanguage::German) return msgid;
  const std::string_view found = English().Find(msgid);
  return found.empty() ? msgid : found.data();
}

const char* TranslatePlural(const char* msgid, const char* msgidPlural, std::uint64_t n) {
  if (chosen.load() == MessagesLanguage::German) return n == 1 ? msgid : msgidPlural;
  const std::string_view found = English().Find(msgid);
  const std::size_t firstEnd = found.find('\0');
  if (found.empty() || firstEnd == std::string_view::npos) return n == 1 ? msgid : msgidPlural;
  // English has two forms: the first for one, the second for every other count.
  return n == 1 ? found.data() : found.data() + firstEnd + 1;
}

}  // namespace scanroll::platform
