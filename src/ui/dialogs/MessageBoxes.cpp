// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/MessageBoxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QThread>
#include <QWidget>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>

#include "ui/dialogs/WindowPlacement.h"

namespace scanroll::ui {

namespace {

constexpr int kTimeoutLookMs = 100;  // the pause between two looks at a timed box

TimeoutPause& replacedPause() {
  static TimeoutPause pause;
  return pause;
}

TimeoutPause timeoutPause() {
  if (replacedPause()) return replacedPause();
  return [](int milliseconds) { QThread::msleep(static_cast<unsigned long>(milliseconds)); };
}

constexpr std::array<MessageButton, 12> kAllButtons = {
    MessageButton::Yes,     MessageButton::No,       MessageButton::Ok,     MessageButton::Cancel,
    MessageButton::Abort,   MessageButton::Retry,    MessageButton::Ignore, MessageButton::All,
    MessageButton::NoToAll, MessageButton::YesToAll, MessageButton::Help,   MessageButton::Close};

// Qt's own button for each of ours, with the text it carries when no
// translation of Qt is loaded and the program's text that replaces it then
// (German, looked up in the context "messages").
struct ButtonText {
  QMessageBox::StandardButton standard;  // NoButton: a button of our own
  const char* qtEnglish;
  const char* german;  // the source text of the program's own
};

ButtonText textsOf(MessageButton button) {
  switch (button) {
    case MessageButton::Yes:
      return {QMessageBox::Yes, "&Yes", QT_TRANSLATE_NOOP("messages", "&Ja")};
    case MessageButton::No:
      return {QMessageBox::No, "&No", QT_TRANSLATE_NOOP("messages", "&Nein")};
    case MessageButton::Ok:
      return {QMessageBox::Ok, "OK", QT_TRANSLATE_NOOP("messages", "OK")};
    case MessageButton::Cancel:
      return {QMessageBox::Cancel, "Cancel", QT_TRANSLATE_NOOP("messages", "Abbrechen")};
    case MessageButton::Abort:
      return {QMessageBox::Abort, "Abort", QT_TRANSLATE_NOOP("messages", "&Abbrechen")};
    case MessageButton::Retry:
      return {QMessageBox::Retry, "Retry", QT_TRANSLATE_NOOP("messages", "&Wiederholen")};
    case MessageButton::Ignore:
      return {QMessageBox::Ignore, "Ignore", QT_TRANSLATE_NOOP("messages", "&Ignorieren")};
    case MessageButton::All:
      return {QMessageBox::NoButton, "", QT_TRANSLATE_NOOP("messages", "&Alle")};
    case MessageButton::NoToAll:
      return {QMessageBox::NoToAll, "N&o to All", QT_TRANSLATE_NOOP("messages", "N&ein für alle")};
    case MessageButton::YesToAll:
      return {QMessageBox::YesToAll, "Yes to &All", QT_TRANSLATE_NOOP("messages", "Ja für a&lle")};
    case MessageButton::Help:
      return {QMessageBox::Help, "Help", QT_TRANSLATE_NOOP("messages", "&Hilfe")};
    case MessageButton::Close:
      return {QMessageBox::Close, "Close", QT_TRANSLATE_NOOP("messages", "&Schließen")};
  }
  return {QMessageBox::NoButton, "", ""};
}

QString withoutMnemonic(QString text) { return text.remove(QLatin1Char('&')); }

QMessageBox::Icon iconFor(MessageType type) {
  switch (type) {
    case MessageType::Warning:
      return QMessageBox::Warning;
    case MessageType::Error:
      return QMessageBox::Critical;
    case MessageType::Information:
      return QMessageBox::Information;
    case MessageType::Confirmation:
      return QMessageBox::Question;
    case MessageType::Custom:
      return QMessageBox::NoIcon;
  }
  return QMessageBox::NoIcon;
}

QString captionFor(MessageType type) {
  switch (type) {
    case MessageType::Warning:
      return QCoreApplication::translate("messages", "Warnung");
    case MessageType::Error:
      return QCoreApplication::translate("messages", "Fehler");
    case MessageType::Information:
      return QCoreApplication::translate("messages", "Informationen");
    case MessageType::Confirmation:
      return QCoreApplication::translate("messages", "Bestätigen");
    case MessageType::Custom:
      return QGuiApplication::applicationDisplayName();
  }
  return {};
}

ScreenRect toScreenRect(const QRect& r) {
  return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

int pixelsPerInch(const QScreen* screen) {
  return static_cast<int>(std::lround(screen->logicalDotsPerInch()));
}

// Squared distance from a point to a rectangle; 0 inside it.
std::int64_t distanceSquared(QPoint p, const QRect& r) {
  const std::int64_t dx =
      p.x() < r.left() ? r.left() - p.x() : (p.x() > r.right() ? p.x() - r.right() : 0);
  const std::int64_t dy =
      p.y() < r.top() ? r.top() - p.y() : (p.y() > r.bottom() ? p.y() - r.bottom() : 0);
  return dx * dx + dy * dy;
}

QScreen* nearestScreen(QPoint p) {
  if (QScreen* screen = QGuiApplication::screenAt(p)) return screen;
  QScreen* nearest = QGuiApplication::primaryScreen();
  std::int64_t best = -1;
  for (QScreen* screen : QGuiApplication::screens()) {
    const std::int64_t d = distanceSquared(p, screen->geometry());
    if (best < 0 || d < best) {
      best = d;
      nearest = screen;
    }
  }
  return nearest;
}

// The program's main window: its first top-level QMainWindow, else its first
// visible plain top-level window.
QWidget* programMainWindow() {
  const QWidgetList windows = QApplication::topLevelWidgets();
  for (QWidget* w : windows) {
    if (qobject_cast<QMainWindow*>(w) != nullptr) return w;
  }
  for (QWidget* w : windows) {
    if (w->isVisible() && w->windowType() == Qt::Window) return w;
  }
  return nullptr;
}

QScreen* screenOf(const QWidget* w) {
  if (w == nullptr) return nullptr;
  return w->screen();
}

// A message box whose buttons close it with our result codes. Qt's own
// handling of the clicks is cut off, so that Help can leave the box open and
// closing through the frame gives Cancel's code.
class MessageBox : public QMessageBox {
 public:
  MessageBox(const QString& title, const QString& message, MessageType type, MessageButtons buttons,
             MessageButton defaultButton, QPoint position, BoxMonitor monitor, bool timed)
      : title_(title), position_(position), monitor_(monitor), timed_(timed) {
    // Without waiting the box is not modal. Qt resets the window flags when
    // the modality changes, so this comes first.
    setWindowModality(timed ? Qt::NonModal : Qt::ApplicationModal);
    setIcon(iconFor(type));
    // Outside text (file names, system reasons) is shown as it stands, never
    // read as markup. Line breaks may come as CR LF.
    setTextFormat(Qt::PlainText);
    QString text = message;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    setText(text);
    setWindowTitle(title.isEmpty() ? captionFor(type) : title);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);

    // Qt would add an OK button of its own to a box without buttons; ours
    // carries OK's code.
    if (buttons.isEmpty()) buttons = {MessageButton::Ok};
    for (MessageButton button : kAllButtons) {
      if (!buttons.contains(button)) continue;
      const ButtonText texts = textsOf(button);
      const QString ownText = QCoreApplication::translate("messages", texts.german);
      QPushButton* pushButton = texts.standard == QMessageBox::NoButton
                                    ? addButton(ownText, AcceptRole)
                                    : addButton(texts.standard);
      if (withoutMnemonic(pushButton->text())
              .compare(withoutMnemonic(QString::fromUtf8(texts.qtEnglish)), Qt::CaseInsensitive) ==
          0) {
        pushButton->setText(ownText);
      }
      // Enter presses the default button only, never the one that merely has
      // the focus.
      pushButton->setAutoDefault(false);
      codes_[pushButton] = resultOf(button);
      buttons_[button] = pushButton;
    }
    if (auto it = buttons_.find(defaultButton); it != buttons_.end()) {
      setDefaultButton(it->second);
      it->second->setFocus();
    }
    for (MessageButton escape : {MessageButton::Cancel, MessageButton::No, MessageButton::Ok}) {
      if (auto it = buttons_.find(escape); it != buttons_.end()) {
        setEscapeButton(it->second);
        break;
      }
    }

    if (auto* box = findChild<QDialogButtonBox*>()) {
      QObject::disconnect(box, &QDialogButtonBox::clicked, this, nullptr);
      QObject::connect(box, &QDialogButtonBox::clicked, this,
                       [this](QAbstractButton* button) { onButtonClicked(button); });
    }
  }

  // The code of the button that closed the box; None while it is open.
  BoxResult buttonResult() const { return result_; }

 protected:
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);  // fixes the box's size to its contents
    if (!placed_) {
      placed_ = true;
      place();
    }
  }

  bool event(QEvent* event) override {
    const bool handled = QMessageBox::event(event);
    // Qt recomputes the box's size on these; the widening for the title must survive it.
    if (placed_ && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::FontChange ||
                    event->type() == QEvent::StyleChange)) {
      widenForTitle();
    }
    return handled;
  }

  // Closing through the frame gives Cancel's code; during a time-out it only
  // hides the box.
  void closeEvent(QCloseEvent* event) override {
    event->accept();
    if (!timed_ && result_ == BoxResult::None) {
      result_ = BoxResult::Cancel;
      done(static_cast<int>(result_));
    }
  }

 private:
  void onButtonClicked(QAbstractButton* button) {
    auto it = codes_.find(button);
    if (it == codes_.end() || it->second == BoxResult::None) return;  // Help stays open
    result_ = it->second;
    done(static_cast<int>(result_));
  }

  void place() {
    const bool centred = position_.x() < 0 && position_.y() < 0;
    // Position and size of the whole window, frame included, where the
    // frame is known already.
    if (!centred) move(fitIntoNearestWorkArea(position_, frameGeometry().size()));
    // A box placed at a point is not moved again after the widening; a
    // centred one is centred with its final width.
    widenForTitle();
    if (centred) {
      const QRect area = workAreaFor(monitor_);
      const QSize outer = frameGeometry().size();
      move(area.left() + (area.width() - outer.width()) / 2,
           area.top() + (area.height() - outer.height()) / 2);
    }
  }

  void widenForTitle() {
    if (title_.isEmpty()) return;
    const int wanted = QFontMetrics(font()).horizontalAdvance(title_) + 50;
    if (wanted > width()) setFixedWidth(wanted);
  }

  QString title_;
  QPoint position_;
  BoxMonitor monitor_;
  std::map<QAbstractButton*, BoxResult> codes_;
  std::map<MessageButton, QPushButton*> buttons_;
  BoxResult result_ = BoxResult::None;
  bool timed_;
  bool placed_ = false;
};

}  // namespace

BoxResult resultOf(MessageButton button) {
  switch (button) {
    case MessageButton::Yes:
      return BoxResult::Yes;
    case MessageButton::No:
      return BoxResult::No;
    case MessageButton::Ok:
      return BoxResult::Ok;
    case MessageButton::Cancel:
      return BoxResult::Cancel;
    case MessageButton::Abort:
      return BoxResult::Abort;
    case MessageButton::Retry:
      return BoxResult::Retry;
    case MessageButton::Ignore:
      return BoxResult::Ignore;
    case MessageButton::All:
      return BoxResult::All;
    case MessageButton::NoToAll:
      return BoxResult::NoToAll;
    case MessageButton::YesToAll:
      return BoxResult::YesToAll;
    case MessageButton::Help:
      return BoxResult::None;
    case MessageButton::Close:
      return BoxResult::Close;
  }
  return BoxResult::None;
}

QPoint fitIntoNearestWorkArea(QPoint topLeft, QSize size) {
  const QScreen* screen = nearestScreen(topLeft);
  if (screen == nullptr) return topLeft;
  int x = topLeft.x();
  int y = topLeft.y();
  fitIntoWorkArea(x, y, size.width(), size.height(), toScreenRect(screen->availableGeometry()),
                  pixelsPerInch(screen));
  return {x, y};
}

QRect workAreaFor(BoxMonitor monitor) {
  QScreen* primary = QGuiApplication::primaryScreen();
  if (primary == nullptr) return {};
  QScreen* screen = nullptr;
  switch (monitor) {
    case BoxMonitor::Desktop:
      return primary->availableVirtualGeometry();
    case BoxMonitor::Primary:
      screen = primary;
      break;
    case BoxMonitor::MainWindow:
      screen = screenOf(programMainWindow());
      break;
    case BoxMonitor::ActiveWindow: {
      screen = screenOf(QApplication::activeWindow());
      if (screen == nullptr) screen = screenOf(programMainWindow());
      break;
    }
  }
  return (screen != nullptr ? screen : primary)->availableGeometry();
}

BoxResult showMessageBox(const QString& title, const QString& message, MessageType type,
                         MessageButtons buttons, MessageButton defaultButton, QPoint position,
                         int timeoutSeconds, BoxMonitor monitor) {
  // On the stack, so the box is destroyed on every way out, exceptions included.
  const bool timed = timeoutSeconds > 0;
  MessageBox box(title, message, type, buttons, defaultButton, position, monitor, timed);
  if (!timed) {
    box.exec();
    return box.buttonResult() != BoxResult::None ? box.buttonResult() : BoxResult::Cancel;
  }

  box.show();
  const TimeoutPause pause = timeoutPause();
  // The result is tested after each pause, so a press is noticed within one.
  const std::int64_t looks = std::int64_t{1000} / kTimeoutLookMs * timeoutSeconds;
  for (std::int64_t look = 0; look < looks; ++look) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    pause(kTimeoutLookMs);
    if (box.buttonResult() != BoxResult::None) return box.buttonResult();
  }
  box.hide();
  return BoxResult::Ok;
}

MessageButton defaultButtonFor(MessageButtons buttons) {
  if (buttons.contains(MessageButton::Ok)) return MessageButton::Ok;
  if (buttons.contains(MessageButton::Yes)) return MessageButton::Yes;
  return MessageButton::Retry;
}

BoxResult showMessageBox(const QString& title, const QString& message, MessageType type,
                         MessageButtons buttons, QPoint position, int timeoutSeconds,
                         BoxMonitor monitor) {
  return showMessageBox(title, message, type, buttons, defaultButtonFor(buttons), position,
                        timeoutSeconds, monitor);
}

BoxResult showInformationAt(QPoint position, const QString& title, const QString& message,
                            BoxMonitor monitor) {
  return showMessageBox(title, message, MessageType::Information, {MessageButton::Ok}, position, 0,
                        monitor);
}

TimeoutPause replaceTimeoutPause(TimeoutPause pause) {
  return std::exchange(replacedPause(), std::move(pause));
}

BoxResult showInformation(const QString& message, BoxMonitor monitor) {
  return showInformationAt(kCentredBox, QString(), message, monitor);
}

}  // namespace scanroll::ui
