// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a file name: decoding and encoding again must give the same
// bytes (no name is ever lost), whichever of the decoder's and encoder's
// forms is used; and any UTF-16 text, encoded, must be bytes that survive
// the same round trip.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "platform/FileNames.h"

namespace {

using namespace scanroll::platform;

void CheckRoundTrip(std::string_view bytes) {
  const std::u16string name = DecodeFileName(bytes);
  SCANROLL_FUZZ_CHECK(name.size() <= bytes.size());
  SCANROLL_FUZZ_CHECK(EncodeFileName(name) == bytes);

  std::u16string into(bytes.size(), u'\0');
  into.resize(DecodeFileNameInto(bytes, into.data()));
  SCANROLL_FUZZ_CHECK(into == name);

  std::string appended = "prefix";
  AppendEncodedFileName(name, appended);
  SCANROLL_FUZZ_CHECK(appended == "prefix" + std::string(bytes));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  CheckRoundTrip(bytes);
  // Text of any origin (lone surrogates too) encodes to a name that then
  // round-trips like any other.
  CheckRoundTrip(EncodeFileName(scanroll::fuzz::Utf16Units(data, size)));
  return 0;
}
