#pragma once
// Translation hooks of the dialogs. The program ships German texts only, so
// the hooks hand every text back unchanged; they mark the places where a
// translation would plug in.
#include <string>
#include <string_view>

namespace scanroll::GgtDummy {

// The text domain of the program's dialogs.
inline constexpr std::u16string_view kDialogsDomain = u"dialogs";

// The translation of `text` in `domain`: the text itself.
std::u16string DGetText(std::u16string_view domain, std::u16string_view text);

// Translates the texts of `component` and its children in `domain`: nothing
// to do while no translation exists.
template <typename Component>
void TranslateComponent(Component& component, std::u16string_view domain) {
  static_cast<void>(component);
  static_cast<void>(domain);
}

}  // namespace scanroll::GgtDummy
