// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The standard message box with a chosen position or the centre of a chosen
// monitor, an optional title that also widens the box, an optional time-out
// after which the box closes by itself, and staying on top of other windows.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>
#include <initializer_list>

namespace scanroll::ui {

// What the box says it is: its icon and standard caption (0 to 4).
enum class MessageType { Warning, Error, Information, Confirmation, Custom };

// The standard buttons, in the order the box shows them (0 to 11).
enum class MessageButton {
  Yes,
  No,
  Ok,
  Cancel,
  Abort,
  Retry,
  Ignore,
  All,
  NoToAll,
  YesToAll,
  Help,
  Close
};

// The monitor whose work area a centred box is centred in (0 to 3).
enum class BoxMonitor { Desktop, Primary, MainWindow, ActiveWindow };

// The codes a box closes with. Help has none (None) and keeps the box open.
enum class BoxResult {
  None = 0,
  Ok = 1,
  Cancel = 2,
  Abort = 3,
  Retry = 4,
  Ignore = 5,
  Yes = 6,
  No = 7,
  Close = 8,
  All = 12,
  NoToAll = 13,
  YesToAll = 14
};

// The code that a button closes the box with.
BoxResult resultOf(MessageButton button);

// A set of buttons.
class MessageButtons {
 public:
  constexpr MessageButtons() = default;
  constexpr MessageButtons(std::initializer_list<MessageButton> buttons) {
    for (MessageButton button : buttons) bits_ |= bit(button);
  }
  constexpr bool contains(MessageButton button) const { return (bits_ & bit(button)) != 0; }
  constexpr bool isEmpty() const { return bits_ == 0; }

 private:
  static constexpr unsigned bit(MessageButton button) {
    return 1u << static_cast<unsigned>(button);
  }
  unsigned bits_ = 0;
};

// A position whose x and y are both negative asks for a centred box.
inline constexpr QPoint kCentredBox{-1, -1};

// Shows the box and returns the code of the button that closed it, or Ok when
// the box closed itself after `timeoutSeconds` (0 or less: no time-out, the
// box waits modally). Closing a modal box through its frame gives Cancel.
// `defaultButton` is pressed by Enter and has the focus, provided that it is
// in `buttons`. An empty `title` keeps the type's caption. Line breaks may be
// written CR LF.
BoxResult showMessageBox(const QString& title, const QString& message, MessageType type,
                         MessageButtons buttons, MessageButton defaultButton, QPoint position,
                         int timeoutSeconds, BoxMonitor monitor);

// The default button of a set: Ok, else Yes, else Retry (none when Retry is
// not in the set either).
MessageButton defaultButtonFor(MessageButtons buttons);

// showMessageBox with the default button of defaultButtonFor.
BoxResult showMessageBox(const QString& title, const QString& message, MessageType type,
                         MessageButtons buttons, QPoint position, int timeoutSeconds,
                         BoxMonitor monitor);

// An information box with Ok alone, no time-out.
BoxResult showInformationAt(QPoint position, const QString& title, const QString& message,
                            BoxMonitor monitor);

// A centred information box with its standard caption, waiting for Ok.
BoxResult showInformation(const QString& message, BoxMonitor monitor);

// The pause between two looks at a box with a time-out: 100 ms each, ten
// looks per second of the time-out.
using TimeoutPause = std::function<void(int milliseconds)>;

// Puts `pause` in place of the sleep between the looks and returns the pause
// it replaced (empty: the sleep). Tests count the looks instead of waiting.
TimeoutPause replaceTimeoutPause(TimeoutPause pause);

// Placement helpers of the boxes, on the monitors that Qt knows.

// The top-left corner of a `size` window placed at `topLeft`, moved into the
// work area of the monitor nearest to that point (fitIntoWorkArea with that
// monitor's work area and pixel density).
QPoint fitIntoNearestWorkArea(QPoint topLeft, QSize size);

// The work area that a centred box is centred in.
QRect workAreaFor(BoxMonitor monitor);

}  // namespace scanroll::ui
