#pragma once
// The standard message box with a chosen position or the centre of a chosen
// monitor, an optional title that also widens the box, an optional time-out
// after which the box closes by itself, and staying on top of other windows.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <initializer_list>

namespace scanroll::MsgDialogs {

// Message types, in this order (0 to 4).
enum class MsgDlgType { Warning, Error, Information, Confirmation, Custom };

// The standard buttons, in this order (0 to 11).
enum class MsgDlgBtn {
  Yes,
  No,
  OK,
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

// Where a centred box goes (0 to 3).
enum class DefaultMonitor { Desktop, Primary, MainForm, ActiveForm };

// The result codes of the buttons; Help has none (0) and keeps the box open.
namespace ModalResult {
inline constexpr int None = 0;
inline constexpr int Ok = 1;
inline constexpr int Cancel = 2;
inline constexpr int Abort = 3;
inline constexpr int Retry = 4;
inline constexpr int Ignore = 5;
inline constexpr int Yes = 6;
inline constexpr int No = 7;
inline constexpr int Close = 8;
inline constexpr int All = 12;
inline constexpr int NoToAll = 13;
inline constexpr int YesToAll = 14;
}  // namespace ModalResult

// The code that a button closes the box with.
int ResultOf(MsgDlgBtn button);

// A set of buttons.
class MsgDlgButtons {
 public:
  constexpr MsgDlgButtons() = default;
  constexpr MsgDlgButtons(std::initializer_list<MsgDlgBtn> buttons) {
    for (MsgDlgBtn button : buttons) bits_ |= Bit(button);
  }
  constexpr bool Contains(MsgDlgBtn button) const { return (bits_ & Bit(button)) != 0; }
  constexpr bool Empty() const { return bits_ == 0; }

 private:
  static constexpr unsigned Bit(MsgDlgBtn button) { return 1u << static_cast<unsigned>(button); }
  unsigned bits_ = 0;
};

// A position whose X and Y are both negative asks for a centred box.
inline constexpr QPoint DefaultDialogPos{-1, -1};

// Shows the box and returns the result code of the button that closed it, or
// 1 (OK's code) when the box closed itself after `timeoutSeconds` (0 or less:
// no time-out, the box waits modally). Closing a modal box through its frame
// gives Cancel's code. `defaultButton` is pressed by Enter and has the focus,
// provided that it is in `buttons`. An empty `title` keeps the type's caption.
// Line breaks may be written CR LF.
int ShowMessageDialogEx(const QString& title, const QString& message, MsgDlgType type,
                        MsgDlgButtons buttons, MsgDlgBtn defaultButton, QPoint position,
                        int timeoutSeconds, DefaultMonitor monitor);

// The default button of a set: OK, else Yes, else Retry (none when Retry is
// not in the set either).
MsgDlgBtn DefaultButtonFor(MsgDlgButtons buttons);

// ShowMessageDialogEx with the default button of DefaultButtonFor.
int ShowMessageDialog(const QString& title, const QString& message, MsgDlgType type,
                      MsgDlgButtons buttons, QPoint position, int timeoutSeconds,
                      DefaultMonitor monitor);

// An information box with OK alone, no time-out.
int ShowInfoDialogAt(QPoint position, const QString& title, const QString& message,
                     DefaultMonitor monitor);

// A centred information box with its standard caption, waiting for OK.
int ShowInfoDialog(const QString& message, DefaultMonitor monitor);

// Placement helpers of the boxes, on the monitors that Qt knows.

// The top-left corner of a `size` window placed at `topLeft`, moved into the
// work area of the monitor nearest to that point (WinUtils::FitIntoWorkArea
// with that monitor's work area and pixel density).
QPoint FitIntoNearestWorkArea(QPoint topLeft, QSize size);

// The work area that a centred box is centred in.
QRect WorkAreaFor(DefaultMonitor monitor);

}  // namespace scanroll::MsgDialogs
