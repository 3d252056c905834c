#include "util/MsgDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QElapsedTimer>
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

#include "util/WinUtils.h"

namespace scanroll::MsgDialogs {

namespace {

constexpr std::array<MsgDlgBtn, 12> kAllButtons = {
    MsgDlgBtn::Yes,     MsgDlgBtn::No,       MsgDlgBtn::OK,     MsgDlgBtn::Cancel,
    MsgDlgBtn::Abort,   MsgDlgBtn::Retry,    MsgDlgBtn::Ignore, MsgDlgBtn::All,
    MsgDlgBtn::NoToAll, MsgDlgBtn::YesToAll, MsgDlgBtn::Help,   MsgDlgBtn::Close};

// Qt's own button for each of ours, with the text it carries when no
// translation of Qt is loaded and the German text that replaces it then.
struct ButtonText {
  QMessageBox::StandardButton Standard;  // NoButton: a button of our own
  const char* QtEnglish;
  const char* German;
};

ButtonText TextsOf(MsgDlgBtn button) {
  switch (button) {
    case MsgDlgBtn::Yes:
      return {QMessageBox::Yes, "&Yes", "&Ja"};
    case MsgDlgBtn::No:
      return {QMessageBox::No, "&No", "&Nein"};
    case MsgDlgBtn::OK:
      return {QMessageBox::Ok, "OK", "OK"};
    case MsgDlgBtn::Cancel:
      return {QMessageBox::Cancel, "Cancel", "Abbrechen"};
    case MsgDlgBtn::Abort:
      return {QMessageBox::Abort, "Abort", "&Abbrechen"};
    case MsgDlgBtn::Retry:
      return {QMessageBox::Retry, "Retry", "&Wiederholen"};
    case MsgDlgBtn::Ignore:
      return {QMessageBox::Ignore, "Ignore", "&Ignorieren"};
    case MsgDlgBtn::All:
      return {QMessageBox::NoButton, "", "&Alle"};
    case MsgDlgBtn::NoToAll:
      return {QMessageBox::NoToAll, "N&o to All", "N&ein für alle"};
    case MsgDlgBtn::YesToAll:
      return {QMessageBox::YesToAll, "Yes to &All", "Ja für a&lle"};
    case MsgDlgBtn::Help:
      return {QMessageBox::Help, "Help", "&Hilfe"};
    case MsgDlgBtn::Close:
      return {QMessageBox::Close, "Close", "&Schließen"};
  }
  return {QMessageBox::NoButton, "", ""};
}

QString WithoutMnemonic(QString text) { return text.remove(QLatin1Char('&')); }

QMessageBox::Icon IconFor(MsgDlgType type) {
  switch (type) {
    case MsgDlgType::Warning:
      return QMessageBox::Warning;
    case MsgDlgType::Error:
      return QMessageBox::Critical;
    case MsgDlgType::Information:
      return QMessageBox::Information;
    case MsgDlgType::Confirmation:
      return QMessageBox::Question;
    case MsgDlgType::Custom:
      return QMessageBox::NoIcon;
  }
  return QMessageBox::NoIcon;
}

QString CaptionFor(MsgDlgType type) {
  switch (type) {
    case MsgDlgType::Warning:
      return QStringLiteral("Warnung");
    case MsgDlgType::Error:
      return QStringLiteral("Fehler");
    case MsgDlgType::Information:
      return QStringLiteral("Informationen");
    case MsgDlgType::Confirmation:
      return QStringLiteral("Bestätigen");
    case MsgDlgType::Custom:
      return QGuiApplication::applicationDisplayName();
  }
  return {};
}

WinUtils::Rect ToRect(const QRect& r) {
  return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

int PixelsPerInch(const QScreen* screen) {
  return static_cast<int>(std::lround(screen->logicalDotsPerInch()));
}

// Squared distance from a point to a rectangle; 0 inside it.
std::int64_t DistanceSquared(QPoint p, const QRect& r) {
  const std::int64_t dx =
      p.x() < r.left() ? r.left() - p.x() : (p.x() > r.right() ? p.x() - r.right() : 0);
  const std::int64_t dy =
      p.y() < r.top() ? r.top() - p.y() : (p.y() > r.bottom() ? p.y() - r.bottom() : 0);
  return dx * dx + dy * dy;
}

QScreen* NearestScreen(QPoint p) {
  if (QScreen* screen = QGuiApplication::screenAt(p)) return screen;
  QScreen* nearest = QGuiApplication::primaryScreen();
  std::int64_t best = -1;
  for (QScreen* screen : QGuiApplication::screens()) {
    const std::int64_t d = DistanceSquared(p, screen->geometry());
    if (best < 0 || d < best) {
      best = d;
      nearest = screen;
    }
  }
  return nearest;
}

// The program's main window: its first top-level QMainWindow, else its first
// visible plain top-level window.
QWidget* MainWindow() {
  const QWidgetList windows = QApplication::topLevelWidgets();
  for (QWidget* w : windows) {
    if (qobject_cast<QMainWindow*>(w) != nullptr) return w;
  }
  for (QWidget* w : windows) {
    if (w->isVisible() && w->windowType() == Qt::Window) return w;
  }
  return nullptr;
}

QScreen* ScreenOf(const QWidget* w) {
  if (w == nullptr) return nullptr;
  return w->screen();
}

// A message box whose buttons close it with our result codes. Qt's own
// handling of the clicks is cut off, so that Help can leave the box open and
// closing through the frame gives Cancel's code.
class MessageBox : public QMessageBox {
 public:
  MessageBox(const QString& title, const QString& message, MsgDlgType type, MsgDlgButtons buttons,
             MsgDlgBtn defaultButton, QPoint position, DefaultMonitor monitor, bool timed)
      : title_(title), position_(position), monitor_(monitor), timed_(timed) {
    // Without waiting the box is not modal. Qt resets the window flags when
    // the modality changes, so this comes first.
    setWindowModality(timed ? Qt::NonModal : Qt::ApplicationModal);
    setIcon(IconFor(type));
    // Outside text (file names, system reasons) is shown as it stands, never
    // read as markup. Line breaks may come as CR LF.
    setTextFormat(Qt::PlainText);
    QString text = message;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    setText(text);
    setWindowTitle(title.isEmpty() ? CaptionFor(type) : title);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);

    // Qt would add an OK button of its own to a box without buttons; ours
    // carries OK's code.
    if (buttons.Empty()) buttons = {MsgDlgBtn::OK};
    for (MsgDlgBtn button : kAllButtons) {
      if (!buttons.Contains(button)) continue;
      const ButtonText texts = TextsOf(button);
      QPushButton* pushButton = texts.Standard == QMessageBox::NoButton
                                    ? addButton(QString::fromUtf8(texts.German), AcceptRole)
                                    : addButton(texts.Standard);
      if (WithoutMnemonic(pushButton->text())
              .compare(WithoutMnemonic(QString::fromUtf8(texts.QtEnglish)), Qt::CaseInsensitive) ==
          0) {
        pushButton->setText(QString::fromUtf8(texts.German));
      }
      // Enter presses the default button only, never the one that merely has
      // the focus.
      pushButton->setAutoDefault(false);
      codes_[pushButton] = ResultOf(button);
      buttons_[button] = pushButton;
    }
    if (auto it = buttons_.find(defaultButton); it != buttons_.end()) {
      setDefaultButton(it->second);
      it->second->setFocus();
    }
    for (MsgDlgBtn escape : {MsgDlgBtn::Cancel, MsgDlgBtn::No, MsgDlgBtn::OK}) {
      if (auto it = buttons_.find(escape); it != buttons_.end()) {
        setEscapeButton(it->second);
        break;
      }
    }

    if (auto* box = findChild<QDialogButtonBox*>()) {
      QObject::disconnect(box, &QDialogButtonBox::clicked, this, nullptr);
      QObject::connect(box, &QDialogButtonBox::clicked, this,
                       [this](QAbstractButton* button) { OnButtonClicked(button); });
    }
  }

  // The code of the button that closed the box; None while it is open.
  int Result() const { return result_; }

 protected:
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);  // fixes the box's size to its contents
    if (!placed_) {
      placed_ = true;
      Place();
    }
  }

  bool event(QEvent* event) override {
    const bool handled = QMessageBox::event(event);
    // Qt recomputes the box's size on these; the widening for the title must survive it.
    if (placed_ && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::FontChange ||
                    event->type() == QEvent::StyleChange)) {
      WidenForTitle();
    }
    return handled;
  }

  // Closing through the frame gives Cancel's code; during a time-out it only
  // hides the box.
  void closeEvent(QCloseEvent* event) override {
    event->accept();
    if (!timed_ && result_ == ModalResult::None) {
      result_ = ModalResult::Cancel;
      done(result_);
    }
  }

 private:
  void OnButtonClicked(QAbstractButton* button) {
    auto it = codes_.find(button);
    if (it == codes_.end() || it->second == ModalResult::None) return;  // Help stays open
    result_ = it->second;
    done(result_);
  }

  void Place() {
    const bool centred = position_.x() < 0 && position_.y() < 0;
    // Position and size of the whole window, frame included, where the
    // frame is known already.
    if (!centred) move(FitIntoNearestWorkArea(position_, frameGeometry().size()));
    // A box placed at a point is not moved again after the widening; a
    // centred one is centred with its final width.
    WidenForTitle();
    if (centred) {
      const QRect area = WorkAreaFor(monitor_);
      const QSize outer = frameGeometry().size();
      move(area.left() + (area.width() - outer.width()) / 2,
           area.top() + (area.height() - outer.height()) / 2);
    }
  }

  void WidenForTitle() {
    if (title_.isEmpty()) return;
    const int wanted = QFontMetrics(font()).horizontalAdvance(title_) + 50;
    if (wanted > width()) setFixedWidth(wanted);
  }

  QString title_;
  QPoint position_;
  DefaultMonitor monitor_;
  std::map<QAbstractButton*, int> codes_;
  std::map<MsgDlgBtn, QPushButton*> buttons_;
  int result_ = ModalResult::None;
  bool timed_;
  bool placed_ = false;
};

}  // namespace

int ResultOf(MsgDlgBtn button) {
  switch (button) {
    case MsgDlgBtn::Yes:
      return ModalResult::Yes;
    case MsgDlgBtn::No:
      return ModalResult::No;
    case MsgDlgBtn::OK:
      return ModalResult::Ok;
    case MsgDlgBtn::Cancel:
      return ModalResult::Cancel;
    case MsgDlgBtn::Abort:
      return ModalResult::Abort;
    case MsgDlgBtn::Retry:
      return ModalResult::Retry;
    case MsgDlgBtn::Ignore:
      return ModalResult::Ignore;
    case MsgDlgBtn::All:
      return ModalResult::All;
    case MsgDlgBtn::NoToAll:
      return ModalResult::NoToAll;
    case MsgDlgBtn::YesToAll:
      return ModalResult::YesToAll;
    case MsgDlgBtn::Help:
      return ModalResult::None;
    case MsgDlgBtn::Close:
      return ModalResult::Close;
  }
  return ModalResult::None;
}

QPoint FitIntoNearestWorkArea(QPoint topLeft, QSize size) {
  const QScreen* screen = NearestScreen(topLeft);
  if (screen == nullptr) return topLeft;
  int x = topLeft.x();
  int y = topLeft.y();
  WinUtils::FitIntoWorkArea(x, y, size.width(), size.height(), ToRect(screen->availableGeometry()),
                            PixelsPerInch(screen));
  return {x, y};
}

QRect WorkAreaFor(DefaultMonitor monitor) {
  QScreen* primary = QGuiApplication::primaryScreen();
  if (primary == nullptr) return {};
  QScreen* screen = nullptr;
  switch (monitor) {
    case DefaultMonitor::Desktop:
      return primary->availableVirtualGeometry();
    case DefaultMonitor::Primary:
      screen = primary;
      break;
    case DefaultMonitor::MainForm:
      screen = ScreenOf(MainWindow());
      break;
    case DefaultMonitor::ActiveForm: {
      screen = ScreenOf(QApplication::activeWindow());
      if (screen == nullptr) screen = ScreenOf(MainWindow());
      break;
    }
  }
  return (screen != nullptr ? screen : primary)->availableGeometry();
}

int ShowMessageDialogEx(const QString& title, const QString& message, MsgDlgType type,
                        MsgDlgButtons buttons, MsgDlgBtn defaultButton, QPoint position,
                        int timeoutSeconds, DefaultMonitor monitor) {
  // On the stack, so the box is destroyed on every way out, exceptions included.
  const bool timed = timeoutSeconds > 0;
  MessageBox box(title, message, type, buttons, defaultButton, position, monitor, timed);
  if (!timed) {
    box.exec();
    return box.Result() != ModalResult::None ? box.Result() : ModalResult::Cancel;
  }

  box.show();
  // The result is tested after the sleep, so a press is noticed within 100 ms.
  const std::int64_t rounds = std::int64_t{10} * timeoutSeconds;
  for (std::int64_t round = 0; round < rounds; ++round) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QThread::msleep(100);
    if (box.Result() != ModalResult::None) return box.Result();
  }
  box.hide();
  return ModalResult::Ok;
}

MsgDlgBtn DefaultButtonFor(MsgDlgButtons buttons) {
  if (buttons.Contains(MsgDlgBtn::OK)) return MsgDlgBtn::OK;
  if (buttons.Contains(MsgDlgBtn::Yes)) return MsgDlgBtn::Yes;
  return MsgDlgBtn::Retry;
}

int ShowMessageDialog(const QString& title, const QString& message, MsgDlgType type,
                      MsgDlgButtons buttons, QPoint position, int timeoutSeconds,
                      DefaultMonitor monitor) {
  return ShowMessageDialogEx(title, message, type, buttons, DefaultButtonFor(buttons), position,
                             timeoutSeconds, monitor);
}

int ShowInfoDialogAt(QPoint position, const QString& title, const QString& message,
                     DefaultMonitor monitor) {
  return ShowMessageDialog(title, message, MsgDlgType::Information, {MsgDlgBtn::OK}, position, 0,
                           monitor);
}

int ShowInfoDialog(const QString& message, DefaultMonitor monitor) {
  return ShowInfoDialogAt(DefaultDialogPos, QString(), message, monitor);
}

}  // namespace scanroll::MsgDialogs
