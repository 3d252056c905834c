/*
 * Hands each text back as an owned copy, ignoring the domain.
 */
#include "util/GgtDummy.h"

namespace scanroll::GgtDummy {

std::u16string DGetText(std::u16string_view domain, std::u16string_view text) {
  static_cast<void>(domain);
  return std::u16string(text);
}

}  // namespace scanroll::GgtDummy
