/*
 * Opens real Qt message boxes through the MsgDialogs functions and checks their result codes,
 * captions, sizes, positions and time-outs. A dialog call blocks until its box is done, so a test
 * first arms WhenShown(), whose timer ticks inside that wait and hands the visible box to the
 * test's lambda. The lambda inspects the box, presses or closes it, and passes its findings back
 * through captured locals, which are read once the call has returned. The fixture then checks that
 * no box is left. The time-out tests run against the real clock, and main() supplies the one
 * QApplication they need.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>
#include <ostream>
#include <string>

#include "util/MsgDialogs.h"
#include "util/WinUtils.h"

// Readable QStrings in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}

namespace scanroll::MsgDialogs {
namespace {

// Finds the box without help from the code under test, by looking through the application's
// top-level widgets. Null means that none is visible, which WhenShown() takes as a reason to keep
// polling.
QMessageBox* VisibleBox() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* box = qobject_cast<QMessageBox*>(w);
    if (box != nullptr && box->isVisible()) return box;
  }
  return nullptr;
}

// Runs `action` on the box once it shows, from inside the box's own wait. A
// box that does not show within a few seconds fails the test instead of
// hanging it.
void WhenShown(std::function<void(QMessageBox&)> action, int delayMs = 0) {
  // Timer and clock live on the heap because this function returns before the box is opened. The
  // lambda below frees both on either way out.
  auto* timer = new QTimer;
  auto* elapsed = new QElapsedTimer;
  elapsed->start();
  timer->setInterval(10);
  // Everything is captured by value, `action` included, since the arguments are gone when the
  // first tick comes. Locals that `action` itself refers to must outlive the dialog call.
  QObject::connect(timer, &QTimer::timeout, [timer, elapsed, action, delayMs] {
    QMessageBox* box = VisibleBox();
    // The delay counts from arming, not from the moment the box appears. With 300, a box visible
    // after 20 ms is still left alone until the first tick at 300 ms or later.
    if (box == nullptr || elapsed->elapsed() < delayMs) {
      // Gives up after five seconds without running the action. This depends on an event loop
      // still delivering ticks.
      if (elapsed->elapsed() > 5000) {
        ADD_FAILURE() << "no message box showed";
        timer->stop();
        timer->deleteLater();
        delete elapsed;
      }
      return;
    }
    // Stopped before the action runs, because the box may stay open afterwards and a further tick
    // would run the action again.
    timer->stop();
    // Deferred, not deleted outright: the lambda being executed belongs to this timer's
    // connection.
    timer->deleteLater();
    delete elapsed;
    // Last, so that nothing is left to clean up however long the action takes or whatever it
    // closes.
    action(*box);
  });
  // Ticks need a running event loop, so nothing happens until the dialog call starts to wait.
  timer->start();
}

// Closes whatever box is left open, so that a failing check cannot hang.
void CloseSoon(QMessageBox& box) {
  // With the box as context the timer is dropped when the box is destroyed, so a test that ends in
  // time never sees this failure.
  QTimer::singleShot(3000, &box, [&box] {
    ADD_FAILURE() << "box still open";
    box.close();
  });
}

// Works on a copy of the text without "&", the mnemonic marker. Returns null if no button matches,
// so callers that pass the result straight on rely on the button being there.
QPushButton* ButtonWithText(QMessageBox& box, const QString& text) {
  for (QAbstractButton* b : box.buttons()) {
    if (QString(b->text()).remove(QLatin1Char('&')) == text) return qobject_cast<QPushButton*>(b);
  }
  return nullptr;
}

// Goes by Qt's own default flag, not by focus, so that the two can be checked separately.
QPushButton* DefaultPushButton(QMessageBox& box) {
  for (QAbstractButton* b : box.buttons()) {
    auto* pb = qobject_cast<QPushButton*>(b);
    if (pb != nullptr && pb->isDefault()) return pb;
  }
  return nullptr;
}

// Shows a box with time-out 0, which makes the call wait until a button or the frame ends it. The
// result is a plain int, compared with numbers or ModalResult constants.
int ShowModal(MsgDlgButtons buttons, MsgDlgBtn defaultButton, QPoint position = DefaultDialogPos,
              const QString& title = QString(), MsgDlgType type = MsgDlgType::Information) {
  return ShowMessageDialogEx(title, QStringLiteral("Eine Nachricht."), type, buttons, defaultButton,
                             position, 0, DefaultMonitor::Primary);
}

// Screen space without reserved parts such as a taskbar. Its origin may differ from 0,0, so the
// expectations are built from its left and top.
QRect PrimaryWorkArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }

// The expected margins are written unscaled and converted here with the primary screen's DPI,
// rounded to a whole number.
int Scaled(int pixels) {
  return WinUtils::ScaleForMonitor(pixels,
                                   qRound(QGuiApplication::primaryScreen()->logicalDotsPerInch()));
}

// Base of the tests here, including the parameterised ones, so the check for leftover boxes
// follows each of them.
class MsgDialogsTest : public testing::Test {
 protected:
  void TearDown() override {
    // Every box is destroyed before its call returns.
    for (QWidget* w : QApplication::topLevelWidgets()) {
      // Hidden boxes count as leftovers too, since top-level widgets are listed whether visible or
      // not.
      EXPECT_EQ(qobject_cast<QMessageBox*>(w), nullptr) << "a box outlived its call";
    }
  }
};

// --- Buttons and their codes ---

struct ButtonCase {
  // Used as the suffix of the test name: unique within the list, and without spaces or
  // punctuation.
  const char* Name;
  MsgDlgBtn Button;
  const char* Text;  // German, without the mnemonic
  int Code;
};

class ButtonCodeTest : public MsgDialogsTest, public testing::WithParamInterface<ButtonCase> {};

// ShowModal() returns once the armed callback has clicked, so `found` and the result both describe
// the same box.
TEST_P(ButtonCodeTest, ClickGivesTheButtonsCode) {
  const ButtonCase& c = GetParam();
  bool found = false;
  WhenShown([&](QMessageBox& box) {
    CloseSoon(box);
    QPushButton* button = ButtonWithText(box, QString::fromUtf8(c.Text));
    // Kept for a check after the call, so that a wrong text is reported as such and not just as a
    // wrong code.
    found = button != nullptr;
    if (button != nullptr) QTest::mouseClick(button, Qt::LeftButton);
  });
  // One button per box keeps the lookup clear: "Abbrechen" is Cancel in one case and Abort in
  // another, with codes 2 and 3.
  const int result = ShowModal({c.Button}, c.Button);
  EXPECT_TRUE(found) << "no button reads " << c.Text;
  EXPECT_EQ(result, c.Code);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, ButtonCodeTest,
    testing::Values(ButtonCase{"Yes", MsgDlgBtn::Yes, "Ja", 6},
                    ButtonCase{"No", MsgDlgBtn::No, "Nein", 7},
                    ButtonCase{"OK", MsgDlgBtn::OK, "OK", 1},
                    ButtonCase{"Cancel", MsgDlgBtn::Cancel, "Abbrechen", 2},
                    ButtonCase{"Abort", MsgDlgBtn::Abort, "Abbrechen", 3},
                    ButtonCase{"Retry", MsgDlgBtn::Retry, "Wiederholen", 4},
                    ButtonCase{"Ignore", MsgDlgBtn::Ignore, "Ignorieren", 5},
                    ButtonCase{"All", MsgDlgBtn::All, "Alle", 12},
                    ButtonCase{"NoToAll", MsgDlgBtn::NoToAll, "Nein für alle", 13},
                    ButtonCase{"YesToAll", MsgDlgBtn::YesToAll, "Ja für alle", 14},
                    ButtonCase{"Close", MsgDlgBtn::Close, "Schließen", 8}),
    [](const testing::TestParamInfo<ButtonCase>& paramInfo) {
      // Makes a failing case readable, as in
      // Buttons/ButtonCodeTest.ClickGivesTheButtonsCode/NoToAll.
      return std::string(paramInfo.param.Name);
    });

// Pressing Help has to leave the call waiting. Had it ended the box, the timer below would die
// with it, openAfterHelp would stay false and the result would not come from OK.
TEST_F(MsgDialogsTest, HelpLeavesTheBoxOpen) {
  bool openAfterHelp = false;
  WhenShown([&](QMessageBox& box) {
    CloseSoon(box);
    QTest::mouseClick(ButtonWithText(box, QStringLiteral("Hilfe")), Qt::LeftButton);
    // Fifty milliseconds give the event loop time to act on the Help click before the box is
    // examined.
    QTimer::singleShot(50, &box, [&] {
      openAfterHelp = box.isVisible();
      QTest::mouseClick(ButtonWithText(box, QStringLiteral("OK")), Qt::LeftButton);
    });
  });
  EXPECT_EQ(ShowModal({MsgDlgBtn::OK, MsgDlgBtn::Help}, MsgDlgBtn::OK), ModalResult::Ok);
  EXPECT_TRUE(openAfterHelp);
}

// Neither button offered is Cancel, yet closing the frame reports it, so callers need a branch for
// it even with Yes and No alone.
TEST_F(MsgDialogsTest, ClosingThroughTheFrameGivesCancel) {
  WhenShown([](QMessageBox& box) { box.close(); });
  EXPECT_EQ(ShowModal({MsgDlgBtn::Yes, MsgDlgBtn::No}, MsgDlgBtn::Yes), ModalResult::Cancel);
}

// OK is the default button, so this also shows that Escape does not fall through to the default.
TEST_F(MsgDialogsTest, EscapePressesCancel) {
  WhenShown([](QMessageBox& box) {
    CloseSoon(box);
    QTest::keyClick(&box, Qt::Key_Escape);
  });
  EXPECT_EQ(ShowModal({MsgDlgBtn::OK, MsgDlgBtn::Cancel}, MsgDlgBtn::OK), ModalResult::Cancel);
}

// --- The default button ---

struct DefaultCase {
  const char* Name;
  MsgDlgButtons Buttons;
  // The result expected from DefaultButtonFor(), which can be a button that is not in the set, as
  // Retry is for {Close}.
  MsgDlgBtn Expected;
  const char* Text;  // the default button's text; empty: no default button
  int CodeOnEnter;   // 0: Enter presses nothing
};

class DefaultButtonTest : public MsgDialogsTest, public testing::WithParamInterface<DefaultCase> {};

// First checks the function that picks the default, then that a real box marks that button, gives
// it the focus and presses it on Enter.
TEST_P(DefaultButtonTest, EnterPressesTheDefaultButton) {
  const DefaultCase& c = GetParam();
  EXPECT_EQ(DefaultButtonFor(c.Buttons), c.Expected);

  QString defaultText;
  bool defaultHasFocus = false;
  bool openAfterEnter = false;
  WhenShown([&](QMessageBox& box) {
    CloseSoon(box);
    if (QPushButton* def = DefaultPushButton(box)) {
      // Stays empty if the box has no default button, which is what the CloseHasNone case expects.
      defaultText = QString(def->text()).remove(QLatin1Char('&'));
      defaultHasFocus = box.focusWidget() == def;
    }
    // QTest delivers the key to exactly the widget it is given, so the focused one is used, or the
    // box if there is none.
    QWidget* target = box.focusWidget() != nullptr ? box.focusWidget() : &box;
    QTest::keyClick(target, Qt::Key_Return);
    // Runs just if Enter left the box open, because a destroyed box takes its timer along. Closing
    // it here lets the blocked call return.
    QTimer::singleShot(50, &box, [&] {
      openAfterEnter = box.isVisible();
      if (openAfterEnter) box.close();
    });
  });
  // Unlike ShowMessageDialogEx(), this call is given no default button, so the choice is made from
  // the button set.
  const int result =
      ShowMessageDialog(QString(), QStringLiteral("Frage?"), MsgDlgType::Confirmation, c.Buttons,
                        DefaultDialogPos, 0, DefaultMonitor::Primary);
  EXPECT_EQ(defaultText, QString::fromUtf8(c.Text));
  // A code of 0 marks the case without a default: the box must still be open after Enter and
  // yields Cancel when the timer closes it. Otherwise Enter itself must give the code, such as 4
  // for "Wiederholen".
  if (c.CodeOnEnter != 0) {
    EXPECT_TRUE(defaultHasFocus);
    EXPECT_EQ(result, c.CodeOnEnter);
  } else {
    EXPECT_TRUE(openAfterEnter);
    EXPECT_EQ(result, ModalResult::Cancel);
  }
}

// In OkBeforeYes the set names Yes first but OK is expected, so the choice follows a ranking and
// not the order of listing.
INSTANTIATE_TEST_SUITE_P(
    Sets, DefaultButtonTest,
    testing::Values(DefaultCase{"YesNo", {MsgDlgBtn::Yes, MsgDlgBtn::No}, MsgDlgBtn::Yes, "Ja", 6},
                    DefaultCase{"AbortRetryIgnore",
                                {MsgDlgBtn::Abort, MsgDlgBtn::Retry, MsgDlgBtn::Ignore},
                                MsgDlgBtn::Retry,
                                "Wiederholen",
                                4},
                    DefaultCase{"OkBeforeYes",
                                {MsgDlgBtn::Yes, MsgDlgBtn::OK, MsgDlgBtn::Cancel},
                                MsgDlgBtn::OK,
                                "OK",
                                1},
                    DefaultCase{"CloseHasNone", {MsgDlgBtn::Close}, MsgDlgBtn::Retry, "", 0}),
    [](const testing::TestParamInfo<DefaultCase>& paramInfo) {
      return std::string(paramInfo.param.Name);
    });

// --- Caption and icon ---

struct TypeCase {
  const char* Name;
  MsgDlgType Type;
  QMessageBox::Icon Icon;
  const char* Caption;  // empty: the application's name
};

class TypeTest : public MsgDialogsTest, public testing::WithParamInterface<TypeCase> {};

// With an empty title the caption depends on the type alone. The return value is ignored, since
// closing the box is just the way to end the call.
TEST_P(TypeTest, TypeGivesIconAndCaption) {
  const TypeCase& c = GetParam();
  QString caption;
  // Custom boxes are expected to have no icon either, so in that case the caption check is what
  // shows that the box was examined.
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  WhenShown([&](QMessageBox& box) {
    caption = box.windowTitle();
    icon = box.icon();
    box.close();
  });
  ShowModal({MsgDlgBtn::OK}, MsgDlgBtn::OK, DefaultDialogPos, QString(), c.Type);
  // Custom has no caption of its own in the table and falls back on the application's display
  // name, "Scanroll".
  const QString expected =
      *c.Caption != '\0' ? QString::fromUtf8(c.Caption) : QGuiApplication::applicationDisplayName();
  EXPECT_EQ(caption, expected);
  EXPECT_EQ(icon, c.Icon);
}

INSTANTIATE_TEST_SUITE_P(
    Types, TypeTest,
    testing::Values(
        TypeCase{"Warning", MsgDlgType::Warning, QMessageBox::Warning, "Warnung"},
        TypeCase{"Error", MsgDlgType::Error, QMessageBox::Critical, "Fehler"},
        TypeCase{"Information", MsgDlgType::Information, QMessageBox::Information, "Informationen"},
        TypeCase{"Confirmation", MsgDlgType::Confirmation, QMessageBox::Question, "Bestätigen"},
        TypeCase{"Custom", MsgDlgType::Custom, QMessageBox::NoIcon, ""}),
    [](const testing::TestParamInfo<TypeCase>& paramInfo) {
      return std::string(paramInfo.param.Name);
    });

// --- Look of the box ---

struct Shown {
  // Filled while the box is alive and returned by value, since the box no longer exists when a
  // test looks at the results.
  QString Caption;
  QRect Geometry;  // frame included
  // Excludes the window frame, so it is not the same as Geometry.width(), which the centring
  // checks use.
  int ClientWidth = 0;
  QString Text;
  Qt::TextFormat Format = Qt::AutoText;
  bool OnTop = false;
  bool Modal = false;
};

// Takes a snapshot of a box that has OK as its one button, then presses it. The negative and zero
// time-outs passed here keep the box waiting until that press.
Shown ShowAndObserve(const QString& title, QPoint position, int timeoutSeconds = 0,
                     const QString& message = QStringLiteral("Eine Nachricht."),
                     DefaultMonitor monitor = DefaultMonitor::Primary) {
  Shown shown;
  WhenShown([&](QMessageBox& box) {
    shown.Caption = box.windowTitle();
    shown.Geometry = box.frameGeometry();
    shown.ClientWidth = box.width();
    shown.Text = box.text();
    shown.Format = box.textFormat();
    shown.OnTop = box.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    // Compares with this very box, so another modal window would not satisfy the check.
    shown.Modal = QApplication::activeModalWidget() == &box;
    QTest::mouseClick(ButtonWithText(box, QStringLiteral("OK")), Qt::LeftButton);
  });
  ShowMessageDialogEx(title, message, MsgDlgType::Information, {MsgDlgBtn::OK}, MsgDlgBtn::OK,
                      position, timeoutSeconds, monitor);
  return shown;
}

TEST_F(MsgDialogsTest, MessageIsPlainTextWithCrLfAsLineBreak) {
  const Shown shown =
      ShowAndObserve(QString(), DefaultDialogPos, 0, QStringLiteral("Zeile 1\r\nZeile <b>2</b>"));
  // The carriage return is gone and the line feed kept. The markup survives as text, which matches
  // the plain-text format checked next.
  EXPECT_EQ(shown.Text, QStringLiteral("Zeile 1\nZeile <b>2</b>"));
  EXPECT_EQ(shown.Format, Qt::PlainText);
}

class WaitsModallyTest : public MsgDialogsTest, public testing::WithParamInterface<int> {};

// Both 0 and a negative number of seconds mean no time limit, and such a box blocks the other
// windows and stays above them.
TEST_P(WaitsModallyTest, NoTimeOutWaitsModallyOnTop) {
  const Shown shown = ShowAndObserve(QString(), DefaultDialogPos, GetParam());
  EXPECT_TRUE(shown.Modal);
  EXPECT_TRUE(shown.OnTop);
}

INSTANTIATE_TEST_SUITE_P(TimeOuts, WaitsModallyTest, testing::Values(0, -5),
                         [](const testing::TestParamInfo<int>& paramInfo) {
                           // Test names cannot contain "-", so the sign is spelled out: -5 gives
                           // "Minus5".
                           return paramInfo.param < 0 ? "Minus" + std::to_string(-paramInfo.param)
                                                      : std::to_string(paramInfo.param);
                         });

// The second box differs from the first by its title alone, so equal widths show that a short
// title needs no widening.
TEST_F(MsgDialogsTest, ShortTitleChangesOnlyTheCaption) {
  const Shown plain = ShowAndObserve(QString(), DefaultDialogPos);
  const Shown titled = ShowAndObserve(QStringLiteral("Hinweis"), DefaultDialogPos);
  EXPECT_EQ(plain.Caption, QStringLiteral("Informationen"));
  EXPECT_EQ(titled.Caption, QStringLiteral("Hinweis"));
  EXPECT_EQ(titled.ClientWidth, plain.ClientWidth);
}

// Measures in the font of a message box, which may differ from the application's default font. The
// probe stays hidden and ends with this function.
int TitleWidth(const QString& title) {
  QMessageBox probe;  // the font the box measures with
  return QFontMetrics(probe.font()).horizontalAdvance(title);
}

TEST_F(MsgDialogsTest, LongTitleWidensTheCentredBox) {
  const QString title = QStringLiteral("Ein recht langer Titel für eine kurze Nachricht");
  const Shown plain = ShowAndObserve(QString(), DefaultDialogPos);
  const Shown shown = ShowAndObserve(title, DefaultDialogPos);
  const QRect area = PrimaryWorkArea();
  EXPECT_EQ(shown.Caption, title);
  EXPECT_GT(shown.ClientWidth, plain.ClientWidth);
  // The box needs the title's width plus 50 pixels: a title measuring 400 asks for at least 450.
  EXPECT_GE(shown.ClientWidth, TitleWidth(title) + 50);
  // Centred with the widened width.
  EXPECT_EQ(shown.Geometry.left(), area.left() + (area.width() - shown.Geometry.width()) / 2);
}

TEST_F(MsgDialogsTest, TitleWiderThanTheScreenIsMeasuredInFull) {
  const QString title = QStringLiteral("Ein sehr langer Titel, ").repeated(8);
  // The case needs a title wider than the screen, so the test stops if the screen is too large for
  // that.
  ASSERT_GT(TitleWidth(title) + 50, PrimaryWorkArea().width());
  const Shown shown = ShowAndObserve(title, DefaultDialogPos);
  // Equality shows that the screen's width puts no upper limit on the widening.
  EXPECT_EQ(shown.ClientWidth, TitleWidth(title) + 50);
}

TEST_F(MsgDialogsTest, WidenedBoxAtAPointMayReachPastTheWorkArea) {
  const QRect area = PrimaryWorkArea();
  // The exclusive right edge: for an area from 0 with width 1920 this is 1920, while
  // QRect::right() gives 1919.
  const int right = area.left() + area.width();
  const QString title = QStringLiteral("Ein sehr langer Titel, ").repeated(8);
  const Shown shown = ShowAndObserve(title, QPoint(right - 10, area.top() + 50));
  // The point was fitted for the box before it was widened, and is kept.
  EXPECT_EQ(shown.Geometry.left(), area.left() + Scaled(20));
  // The left edge is inside the work area, but the box keeps its full width and so ends beyond it.
  EXPECT_GT(shown.Geometry.right(), right);
}

// --- Placement ---

TEST_F(MsgDialogsTest, DefaultPositionCentresTheBox) {
  const Shown shown = ShowAndObserve(QString(), DefaultDialogPos);
  const QRect area = PrimaryWorkArea();
  EXPECT_EQ(shown.Geometry.left(), area.left() + (area.width() - shown.Geometry.width()) / 2);
  // Vertically the same rule as horizontally: on an area 1080 high, a frame of 180 starts (1080 -
  // 180) / 2 = 450 below the top.
  EXPECT_EQ(shown.Geometry.top(), area.top() + (area.height() - shown.Geometry.height()) / 2);
}

// Each axis is tried alone. The -1 is pulled in to the scaled margin of 20, and the coordinate 50
// inside the area is left untouched.
TEST_F(MsgDialogsTest, OneNegativeCoordinateGoesThroughTheWorkAreaFit) {
  const QRect area = PrimaryWorkArea();
  const Shown left = ShowAndObserve(QString(), QPoint(-1, area.top() + 50));
  EXPECT_EQ(left.Geometry.topLeft(), QPoint(area.left() + Scaled(20), area.top() + 50));
  const Shown top = ShowAndObserve(QString(), QPoint(area.left() + 50, -1));
  EXPECT_EQ(top.Geometry.topLeft(), QPoint(area.left() + 50, area.top() + Scaled(20)));
}

TEST_F(MsgDialogsTest, BoxAtTheLowerRightCornerIsPulledInside) {
  const QRect area = PrimaryWorkArea();
  const int right = area.left() + area.width();
  const int bottom = area.top() + area.height();
  const Shown shown = ShowAndObserve(QString(), QPoint(right - 10, bottom - 10));
  // The requested point would leave room for 10 pixels of the box, so it moves back by its own
  // size plus a margin, 20 at the right and 30 at the bottom.
  EXPECT_EQ(shown.Geometry.left(), right - shown.Geometry.width() - Scaled(20));
  EXPECT_EQ(shown.Geometry.top(), bottom - shown.Geometry.height() - Scaled(30));
}

TEST_F(MsgDialogsTest, FitIntoNearestWorkAreaUsesTheScreenNearestThePoint) {
  const QRect area = PrimaryWorkArea();
  // Far outside every screen: the nearest one still holds the window.
  const QPoint p =
      FitIntoNearestWorkArea(QPoint(area.right() + 5000, area.bottom() + 5000), QSize(300, 150));
  // Tested without a box, with a fixed size of 300 by 150, so the result depends on the screen and
  // the margins alone.
  EXPECT_EQ(p, QPoint(area.left() + area.width() - 300 - Scaled(20),
                      area.top() + area.height() - 150 - Scaled(30)));
}

TEST_F(MsgDialogsTest, DesktopCentresOnTheWholeDesktopWorkArea) {
  // Covers the available space of the whole virtual desktop, which equals the primary work area
  // when there is a single screen.
  EXPECT_EQ(WorkAreaFor(DefaultMonitor::Desktop),
            QGuiApplication::primaryScreen()->availableVirtualGeometry());
  EXPECT_EQ(WorkAreaFor(DefaultMonitor::Primary), PrimaryWorkArea());
  // Without a main or active window the primary monitor is taken.
  EXPECT_EQ(WorkAreaFor(DefaultMonitor::MainForm), PrimaryWorkArea());
  EXPECT_EQ(WorkAreaFor(DefaultMonitor::ActiveForm), PrimaryWorkArea());
}

// --- Time-out ---

TEST_F(MsgDialogsTest, PressDuringTheTimeOutGivesItsCodeAtOnce) {
  // True until the callback proves otherwise, so a callback that never ran cannot pass the last
  // check.
  bool modal = true;
  // The press comes about 300 ms after arming, well inside the time-out of one second, so the box
  // is already waiting when it is pressed.
  WhenShown(
      [&](QMessageBox& box) {
        // Looks at the box's own setting and at the application, since either could block the
        // other windows.
        modal =
            box.windowModality() != Qt::NonModal || QApplication::activeModalWidget() != nullptr;
        QTest::mouseClick(ButtonWithText(box, QStringLiteral("Nein")), Qt::LeftButton);
      },
      300);
  QElapsedTimer clock;
  clock.start();
  const int result =
      ShowMessageDialogEx(QString(), QStringLiteral("Frage?"), MsgDlgType::Confirmation,
                          {MsgDlgBtn::Yes, MsgDlgBtn::No}, MsgDlgBtn::Yes, DefaultDialogPos, 1,
                          DefaultMonitor::Primary);
  EXPECT_EQ(result, ModalResult::No);
  // A press noticed only at the end would take the full 1000 ms, so 900 separates the two
  // outcomes.
  EXPECT_LT(clock.elapsed(), 900) << "the press was not noticed before the time-out";
  EXPECT_FALSE(modal) << "a box with a time-out must not be modal";
}

// No callback is armed, so nothing touches the box. The result is Ok, although the box offers Yes
// and No and has Yes as its default.
TEST_F(MsgDialogsTest, NoPressGivesOkAfterTheTimeOut) {
  QElapsedTimer clock;
  clock.start();
  const int result =
      ShowMessageDialogEx(QString(), QStringLiteral("Frage?"), MsgDlgType::Confirmation,
                          {MsgDlgBtn::Yes, MsgDlgBtn::No}, MsgDlgBtn::Yes, DefaultDialogPos, 1,
                          DefaultMonitor::Primary);
  EXPECT_EQ(result, ModalResult::Ok);
  // Leaves 50 ms of tolerance below the nominal second for timers that fire a little early.
  EXPECT_GE(clock.elapsed(), 950);
}

TEST_F(MsgDialogsTest, ClosingThroughTheFrameDuringTheTimeOutOnlyHidesTheBox) {
  bool hidden = false;
  // Without a delay this acts on the first tick that finds the box visible, so most of the
  // time-out is still to come.
  WhenShown([&](QMessageBox& box) {
    box.close();
    hidden = !box.isVisible();
  });
  QElapsedTimer clock;
  clock.start();
  const int result =
      ShowMessageDialogEx(QString(), QStringLiteral("Frage?"), MsgDlgType::Confirmation,
                          {MsgDlgBtn::Yes, MsgDlgBtn::No}, MsgDlgBtn::Yes, DefaultDialogPos, 1,
                          DefaultMonitor::Primary);
  EXPECT_TRUE(hidden);
  EXPECT_EQ(result, ModalResult::Ok);
  // The call must wait out its full time although the box has been hidden since the start. An
  // untimed box would have returned Cancel straight away.
  EXPECT_GE(clock.elapsed(), 950);
}

TEST_F(MsgDialogsTest, InfoDialogIsCentredInformationWithOk) {
  QString caption;
  QStringList buttons;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  WhenShown([&](QMessageBox& box) {
    caption = box.windowTitle();
    icon = box.icon();
    for (QAbstractButton* b : box.buttons()) buttons << b->text();
    // Enter relies on OK being the default button, which the call does not state.
    QTest::keyClick(box.focusWidget() != nullptr ? box.focusWidget() : &box, Qt::Key_Return);
  });
  EXPECT_EQ(
      ShowInfoDialog(QStringLiteral("Scanroll (3.0)\r\nTovarin-Tools"), DefaultMonitor::ActiveForm),
      ModalResult::Ok);
  EXPECT_EQ(caption, QStringLiteral("Informationen"));
  EXPECT_EQ(icon, QMessageBox::Information);
  // The raw texts are compared, so the box must have this one button and its text must carry no
  // mnemonic marker.
  EXPECT_EQ(buttons, QStringList{QStringLiteral("OK")});
}

}  // namespace
}  // namespace scanroll::MsgDialogs

int main(int argc, char** argv) {
  // Created before the tests run because QMessageBox and the screen queries need it. It keeps
  // using argc and argv, which live as long as main().
  QApplication app(argc, argv);
  QApplication::setApplicationDisplayName(QStringLiteral("Scanroll"));
  // Removes the options meant for GoogleTest from argc and argv, such as a test filter.
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
