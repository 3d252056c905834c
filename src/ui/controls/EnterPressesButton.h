// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Enter on a focused push button presses it, as Space does. The toolkit
// leaves Enter to a dialog's default button, and outside dialogs to nothing;
// on the desktop people expect the button that has the focus to take it.

class QAbstractButton;

namespace scanroll::ui {

// From now on Return and the keypad's Enter, without other modifiers, press
// `button` while it has the focus. A held key presses it once.
void pressOnEnter(QAbstractButton* button);

}  // namespace scanroll::ui
