// SPDX-License-Identifier: GPL-3.0-or-later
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
#include <utility>

#include "support/WhenShown.h"
#include "ui/dialogs/MessageBoxes.h"
#include "ui/dialogs/WindowPlacement.h"

// Readable QStrings in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}

namespace scanroll::ui {

// GoogleTest finds PrintTo by argument-dependent lookup, which does not search an unnamed
// namespace, so this stands outside the one below. A failing comparison then shows the numeric
// code, such as 6 for Yes.
void PrintTo(BoxResult result, std::ostream* os) { *os << static_cast<int>(result); }

namespace {

// Finds the box for tests that hook into the pauses of a timed box, where the hook gets only the
// number of the look. Gives null when no box is on screen, so callers check before they use it.
QMessageBox* VisibleBox() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* box = qobject_cast<QMessageBox*>(w);
    // A hidden box is still a top-level widget, so being listed is not enough.
    if (box != nullptr && box->isVisible()) return box;
  }
  return nullptr;
}

// Runs `action` on the box once it shows, from inside the box's own wait.
void WhenShown(std::function<void(QMessageBox&)> action) {
  // Call this before the function that shows the box: that call returns only when the box is done,
  // so nothing after it can act on the box. Actions may capture the test's locals by reference,
  // since the test waits inside the call meanwhile.
  testsupport::WhenShown<QMessageBox>(std::move(action),
                                      [](const char* what) { ADD_FAILURE() << what; });
}

// Closes whatever box is left open, so that a failing check cannot hang.
void CloseSoon(QMessageBox& box) {
  // The box is the timer's context object, so destroying the box drops the timer. A test that ends
  // its box within three seconds thus records no failure, and the lambda cannot touch a dead box.
  QTimer::singleShot(3000, &box, [&box] {
    ADD_FAILURE() << "box still open";
    box.close();
  });
}

// Compares the whole text without mnemonics and gives the first match, or null if no button reads
// so. "Abbrechen" is the text of both Cancel and Abort, so a box holding both could not be
// searched this way.
QPushButton* ButtonWithText(QMessageBox& box, const QString& text) {
  for (QAbstractButton* b : box.buttons()) {
    // The text is copied first because remove() changes the string it is called on.
    if (QString(b->text()).remove(QLatin1Char('&')) == text) return qobject_cast<QPushButton*>(b);
  }
  return nullptr;
}

// Null means that the box marks no button as default, which is the expected outcome for a set with
// only Close.
QPushButton* DefaultPushButton(QMessageBox& box) {
  for (QAbstractButton* b : box.buttons()) {
    auto* pb = qobject_cast<QPushButton*>(b);
    if (pb != nullptr && pb->isDefault()) return pb;
  }
  return nullptr;
}

// Shows a box without a time-out, so the call blocks until something ends the box: set up
// WhenShown first. With the title left empty, the caption follows from the type.
BoxResult ShowModal(MessageButtons buttons, MessageButton defaultButton,
                    QPoint position = kCentredBox, const QString& title = QString(),
                    MessageType type = MessageType::Information) {
  return showMessageBox(title, QStringLiteral("Eine Nachricht."), type, buttons, defaultButton,
                        position, 0, BoxMonitor::Primary);
}

// The work area leaves out task bars and docked panels. QRect::right() is left + width - 1, so
// tests that need the edge itself compute left + width instead.
QRect PrimaryWorkArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }

// Margins are expected in the primary screen's resolution: 20 stays 20 at 96 dots per inch and
// becomes 30 at 144. Tests must use this instead of bare numbers to pass on scaled screens too.
int Scaled(int pixels) {
  return scaleForMonitor(pixels, qRound(QGuiApplication::primaryScreen()->logicalDotsPerInch()));
}

class MessageBoxesTest : public testing::Test {
 protected:
  // Runs after each test built on this fixture, the parameterised ones included, so a box left
  // behind is reported by the test that leaked it.
  void TearDown() override {
    // Every box is destroyed before its call returns.
    for (QWidget* w : QApplication::topLevelWidgets()) {
      // Visibility is not asked here: a box that was merely hidden counts as left over too.
      EXPECT_EQ(qobject_cast<QMessageBox*>(w), nullptr) << "a box outlived its call";
    }
  }
};

// --- Buttons and their codes ---

struct ButtonCase {
  // Becomes the last part of the test's name, so it must be unique in the table and hold only
  // letters, digits or underscores.
  const char* name;
  MessageButton button;
  const char* text;  // German, without the mnemonic
  // The number behind BoxResult. It is what tells Abort (3) from Cancel (2), whose texts are the
  // same.
  int code;
};

// Takes WithParamInterface rather than TestWithParam, because MessageBoxesTest already brings in
// testing::Test and a second copy of that base would be ambiguous.
class ButtonCodeTest : public MessageBoxesTest, public testing::WithParamInterface<ButtonCase> {};

// Each box holds just the button under test, so the text identifies it even where two kinds share
// one. The click happens inside ShowModal, and the code is read from what that call returns.
TEST_P(ButtonCodeTest, ClickGivesTheButtonsCode) {
  const ButtonCase& c = GetParam();
  bool found = false;
  WhenShown([&](QMessageBox& box) {
    CloseSoon(box);
    QPushButton* button = ButtonWithText(box, QString::fromUtf8(c.text));
    // Noted for the check after the call. Without a match nothing is clicked, and CloseSoon ends
    // the box so that the test fails instead of hanging.
    found = button != nullptr;
    if (button != nullptr) QTest::mouseClick(button, Qt::LeftButton);
  });
  const BoxResult result = ShowModal({c.button}, c.button);
  EXPECT_TRUE(found) << "no button reads " << c.text;
  EXPECT_EQ(static_cast<int>(result), c.code);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, ButtonCodeTest,
    testing::Values(ButtonCase{"Yes", MessageButton::Yes, "Ja", 6},
                    ButtonCase{"No", MessageButton::No, "Nein", 7},
                    ButtonCase{"OK", MessageButton::Ok, "OK", 1},
                    ButtonCase{"Cancel", MessageButton::Cancel, "Abbrechen", 2},
                    ButtonCase{"Abort", MessageButton::Abort, "Abbrechen", 3},
                    ButtonCase{"Retry", MessageButton::Retry, "Wiederholen", 4},
                    ButtonCase{"Ignore", MessageButton::Ignore, "Ignorieren", 5},
                    ButtonCase{"All", MessageButton::All, "Alle", 12},
                    ButtonCase{"NoToAll", MessageButton::NoToAll, "Nein für alle", 13},
                    ButtonCase{"YesToAll", MessageButton::YesToAll, "Ja für alle", 14},
                    ButtonCase{"Close", MessageButton::Close, "Schließen", 8}),
    [](const testing::TestParamInfo<ButtonCase>& paramInfo) {
      return std::string(paramInfo.param.name);
    });

// Help must not end the wait: the box has to survive the first click and still take the second,
// whose code is the one returned.
TEST_F(MessageBoxesTest, HelpLeavesTheBoxOpen) {
  bool openAfterHelp = false;
  WhenShown([&](QMessageBox& box) {
    CloseSoon(box);
    QTest::mouseClick(ButtonWithText(box, QStringLiteral("Hilfe")), Qt::LeftButton);
    // Looks again from the box's event loop, after the click has been dealt with. Had Help ended
    // the box, this timer would go with it and openAfterHelp would stay false.
    QTimer::singleShot(50, &box, [&] {
      openAfterHelp = box.isVisible();
      QTest::mouseClick(ButtonWithText(box, QStringLiteral("OK")), Qt::LeftButton);
    });
  });
  EXPECT_EQ(ShowModal({MessageButton::Ok, MessageButton::Help}, MessageButton::Ok), BoxResult::Ok);
  EXPECT_TRUE(openAfterHelp);
}

// The set has no Cancel button, yet closing the window must give Cancel and not the default, Yes.
// No CloseSoon is needed, as the action itself closes the box.
TEST_F(MessageBoxesTest, ClosingThroughTheFrameGivesCancel) {
  WhenShown([](QMessageBox& box) { box.close(); });
  EXPECT_EQ(ShowModal({MessageButton::Yes, MessageButton::No}, MessageButton::Yes),
            BoxResult::Cancel);
}

// Here Cancel is one of the buttons while OK is the default, so the result shows that Escape does
// not fall back to the default button.
TEST_F(MessageBoxesTest, EscapePressesCancel) {
  WhenShown([](QMessageBox& box) {
    CloseSoon(box);
    QTest::keyClick(&box, Qt::Key_Escape);
  });
  EXPECT_EQ(ShowModal({MessageButton::Ok, MessageButton::Cancel}, MessageButton::Ok),
            BoxResult::Cancel);
}

// --- The default button ---

struct DefaultCase {
  const char* name;
  MessageButtons buttons;
  // What defaultButtonFor returns, which need not be in the set: for Close alone it is Retry, a
  // button the box does not have, and so the box shows no default.
  MessageButton expected;
  const char* text;  // the default button's text; empty: no default button
  int codeOnEnter;   // 0: Enter presses nothing
};

class DefaultButtonTest : public MessageBoxesTest,
                          public testing::WithParamInterface<DefaultCase> {};

// Checks the choice twice: directly through defaultButtonFor, then through the showMessageBox
// overload that takes no default button and has to choose one itself.
TEST_P(DefaultButtonTest, EnterPressesTheDefaultButton) {
  const DefaultCase& c = GetParam();
  EXPECT_EQ(defaultButtonFor(c.buttons), c.expected);

  QString defaultText;
  bool defaultHasFocus = false;
  bool openAfterEnter = false;
  WhenShown([&](QMessageBox& box) {
    CloseSoon(box);
    // With no default button the text stays empty, which is what such a case expects.
    if (QPushButton* def = DefaultPushButton(box)) {
      defaultText = QString(def->text()).remove(QLatin1Char('&'));
      defaultHasFocus = box.focusWidget() == def;
    }
    // Keys go to the widget with the focus, as they do for a user; the box itself takes them when
    // nothing in it has the focus.
    QWidget* target = box.focusWidget() != nullptr ? box.focusWidget() : &box;
    QTest::keyClick(target, Qt::Key_Return);
    // If Enter pressed a button, the box ends and openAfterEnter stays false. If the box is still
    // there, it is closed here, since nothing else would end the wait before CloseSoon reports a
    // failure.
    QTimer::singleShot(50, &box, [&] {
      openAfterEnter = box.isVisible();
      if (openAfterEnter) box.close();
    });
  });
  const BoxResult result =
      showMessageBox(QString(), QStringLiteral("Frage?"), MessageType::Confirmation, c.buttons,
                     kCentredBox, 0, BoxMonitor::Primary);
  EXPECT_EQ(defaultText, QString::fromUtf8(c.text));
  // A code of 0 selects the other branch: Enter left the box open, and the Cancel checked there
  // comes from the close() in the timer, not from a key.
  if (c.codeOnEnter != 0) {
    EXPECT_TRUE(defaultHasFocus);
    EXPECT_EQ(static_cast<int>(result), c.codeOnEnter);
  } else {
    EXPECT_TRUE(openAfterEnter);
    EXPECT_EQ(result, BoxResult::Cancel);
  }
}

// The sets show the precedence: Retry is taken from Abort, Retry and Ignore, and OK is taken from
// Yes, OK and Cancel although Yes is listed first. Yes is the default only where there is no OK,
// as in Yes and No.
INSTANTIATE_TEST_SUITE_P(
    Sets, DefaultButtonTest,
    testing::Values(
        DefaultCase{"YesNo", {MessageButton::Yes, MessageButton::No}, MessageButton::Yes, "Ja", 6},
        DefaultCase{"AbortRetryIgnore",
                    {MessageButton::Abort, MessageButton::Retry, MessageButton::Ignore},
                    MessageButton::Retry,
                    "Wiederholen",
                    4},
        DefaultCase{"OkBeforeYes",
                    {MessageButton::Yes, MessageButton::Ok, MessageButton::Cancel},
                    MessageButton::Ok,
                    "OK",
                    1},
        DefaultCase{"CloseHasNone", {MessageButton::Close}, MessageButton::Retry, "", 0}),
    [](const testing::TestParamInfo<DefaultCase>& paramInfo) {
      return std::string(paramInfo.param.name);
    });

// --- Caption and icon ---

struct TypeCase {
  const char* name;
  MessageType type;
  QMessageBox::Icon icon;
  const char* caption;  // empty: the application's name
};

class TypeTest : public MessageBoxesTest, public testing::WithParamInterface<TypeCase> {};

// The title is passed empty, so that the caption has to come from the type. An empty caption in
// the table stands for the application's display name, which main sets.
TEST_P(TypeTest, TypeGivesIconAndCaption) {
  const TypeCase& c = GetParam();
  QString caption;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  WhenShown([&](QMessageBox& box) {
    // Values are copied out while the box is up, as it no longer exists once ShowModal returns.
    caption = box.windowTitle();
    icon = box.icon();
    box.close();
  });
  ShowModal({MessageButton::Ok}, MessageButton::Ok, kCentredBox, QString(), c.type);
  const QString expected =
      *c.caption != '\0' ? QString::fromUtf8(c.caption) : QGuiApplication::applicationDisplayName();
  EXPECT_EQ(caption, expected);
  EXPECT_EQ(icon, c.icon);
}

INSTANTIATE_TEST_SUITE_P(
    Types, TypeTest,
    testing::Values(TypeCase{"Warning", MessageType::Warning, QMessageBox::Warning, "Warnung"},
                    TypeCase{"Error", MessageType::Error, QMessageBox::Critical, "Fehler"},
                    TypeCase{"Information", MessageType::Information, QMessageBox::Information,
                             "Informationen"},
                    TypeCase{"Confirmation", MessageType::Confirmation, QMessageBox::Question,
                             "Bestätigen"},
                    TypeCase{"Custom", MessageType::Custom, QMessageBox::NoIcon, ""}),
    [](const testing::TestParamInfo<TypeCase>& paramInfo) {
      return std::string(paramInfo.param.name);
    });

// --- Look of the box ---

struct Shown {
  QString caption;
  QRect geometry;  // frame included
  // Without the frame, unlike geometry. Title widths are compared with this one, centring with the
  // other.
  int clientWidth = 0;
  QString text;
  Qt::TextFormat format = Qt::AutoText;
  bool onTop = false;
  bool modal = false;
};

// Takes a snapshot of the box while it waits and then presses OK to end it. The result holds only
// copies, so tests can compare two showings after both boxes are gone.
Shown ShowAndObserve(const QString& title, QPoint position, int timeoutSeconds = 0,
                     const QString& message = QStringLiteral("Eine Nachricht."),
                     BoxMonitor monitor = BoxMonitor::Primary) {
  Shown shown;
  WhenShown([&](QMessageBox& box) {
    shown.caption = box.windowTitle();
    shown.geometry = box.frameGeometry();
    shown.clientWidth = box.width();
    shown.text = box.text();
    shown.format = box.textFormat();
    shown.onTop = box.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    // Asked during the wait, the only time at which the box can be the active modal widget.
    shown.modal = QApplication::activeModalWidget() == &box;
    QTest::mouseClick(ButtonWithText(box, QStringLiteral("OK")), Qt::LeftButton);
  });
  showMessageBox(title, message, MessageType::Information, {MessageButton::Ok}, MessageButton::Ok,
                 position, timeoutSeconds, monitor);
  return shown;
}

TEST_F(MessageBoxesTest, MessageIsPlainTextWithCrLfAsLineBreak) {
  const Shown shown =
      ShowAndObserve(QString(), kCentredBox, 0, QStringLiteral("Zeile 1\r\nZeile <b>2</b>"));
  // The carriage return is gone and one line feed is left, while the tags come through as ordinary
  // characters; the format checked next keeps them from being read as markup.
  EXPECT_EQ(shown.text, QStringLiteral("Zeile 1\nZeile <b>2</b>"));
  EXPECT_EQ(shown.format, Qt::PlainText);
}

// The parameter is the time-out in seconds. Zero and negative values alike mean that the box waits
// until it is answered.
class WaitsModallyTest : public MessageBoxesTest, public testing::WithParamInterface<int> {};

TEST_P(WaitsModallyTest, NoTimeOutWaitsModallyOnTop) {
  const Shown shown = ShowAndObserve(QString(), kCentredBox, GetParam());
  EXPECT_TRUE(shown.modal);
  EXPECT_TRUE(shown.onTop);
}

INSTANTIATE_TEST_SUITE_P(TimeOuts, WaitsModallyTest, testing::Values(0, -5),
                         [](const testing::TestParamInfo<int>& paramInfo) {
                           // Test names may not contain a minus sign, so -5 becomes "Minus5" and 0
                           // becomes "0".
                           return paramInfo.param < 0 ? "Minus" + std::to_string(-paramInfo.param)
                                                      : std::to_string(paramInfo.param);
                         });

// A title that fits the box's natural width must not widen it, so both showings have to come out
// equally wide.
TEST_F(MessageBoxesTest, ShortTitleChangesOnlyTheCaption) {
  const Shown plain = ShowAndObserve(QString(), kCentredBox);
  const Shown titled = ShowAndObserve(QStringLiteral("Hinweis"), kCentredBox);
  EXPECT_EQ(plain.caption, QStringLiteral("Informationen"));
  EXPECT_EQ(titled.caption, QStringLiteral("Hinweis"));
  EXPECT_EQ(titled.clientWidth, plain.clientWidth);
}

// Gives the advance of the title on a single line, in pixels. The tests add 50 to it for the least
// client width: a title of 400 pixels asks for 450.
int TitleWidth(const QString& title) {
  QMessageBox probe;  // the font the box measures with
  return QFontMetrics(probe.font()).horizontalAdvance(title);
}

TEST_F(MessageBoxesTest, LongTitleWidensTheCentredBox) {
  const QString title = QStringLiteral("Ein recht langer Titel für eine kurze Nachricht");
  const Shown plain = ShowAndObserve(QString(), kCentredBox);
  const Shown shown = ShowAndObserve(title, kCentredBox);
  const QRect area = PrimaryWorkArea();
  EXPECT_EQ(shown.caption, title);
  EXPECT_GT(shown.clientWidth, plain.clientWidth);
  EXPECT_GE(shown.clientWidth, TitleWidth(title) + 50);
  // Centred with the widened width.
  EXPECT_EQ(shown.geometry.left(), area.left() + (area.width() - shown.geometry.width()) / 2);
}

// The width is not capped at the work area: the client area comes out at exactly the title's
// advance plus 50.
TEST_F(MessageBoxesTest, TitleWiderThanTheScreenIsMeasuredInFull) {
  const QString title = QStringLiteral("Ein sehr langer Titel, ").repeated(8);
  // A precondition of the test: on a screen wide enough for the title, the check below would say
  // nothing about capping, so the test stops here.
  ASSERT_GT(TitleWidth(title) + 50, PrimaryWorkArea().width());
  const Shown shown = ShowAndObserve(title, kCentredBox);
  EXPECT_EQ(shown.clientWidth, TitleWidth(title) + 50);
}

TEST_F(MessageBoxesTest, WidenedBoxAtAPointMayReachPastTheWorkArea) {
  const QRect area = PrimaryWorkArea();
  const int right = area.left() + area.width();
  const QString title = QStringLiteral("Ein sehr langer Titel, ").repeated(8);
  const Shown shown = ShowAndObserve(title, QPoint(right - 10, area.top() + 50));
  // The point was fitted for the box before it was widened, and is kept.
  EXPECT_EQ(shown.geometry.left(), area.left() + Scaled(20));
  EXPECT_GT(shown.geometry.right(), right);
}

// --- Placement ---

TEST_F(MessageBoxesTest, DefaultPositionCentresTheBox) {
  const Shown shown = ShowAndObserve(QString(), kCentredBox);
  const QRect area = PrimaryWorkArea();
  // Centring counts the frame: in a work area 1920 wide that starts at 0, a box of 400 with its
  // frame starts at 760.
  EXPECT_EQ(shown.geometry.left(), area.left() + (area.width() - shown.geometry.width()) / 2);
  EXPECT_EQ(shown.geometry.top(), area.top() + (area.height() - shown.geometry.height()) / 2);
}

// A single negative coordinate does not ask for centring. Only that coordinate is moved, to the
// margin inside the edge: at 96 dots per inch with the work area at the origin, (-1, 50) becomes
// (20, 50).
TEST_F(MessageBoxesTest, OneNegativeCoordinateGoesThroughTheWorkAreaFit) {
  const QRect area = PrimaryWorkArea();
  const Shown left = ShowAndObserve(QString(), QPoint(-1, area.top() + 50));
  EXPECT_EQ(left.geometry.topLeft(), QPoint(area.left() + Scaled(20), area.top() + 50));
  const Shown top = ShowAndObserve(QString(), QPoint(area.left() + 50, -1));
  EXPECT_EQ(top.geometry.topLeft(), QPoint(area.left() + 50, area.top() + Scaled(20)));
}

// The margins differ: 20 at the right and 30 at the bottom, before scaling. In a work area of 1920
// x 1040 at 96 dots per inch, a box of 300 x 150 would go to (1600, 860).
TEST_F(MessageBoxesTest, BoxAtTheLowerRightCornerIsPulledInside) {
  const QRect area = PrimaryWorkArea();
  const int right = area.left() + area.width();
  const int bottom = area.top() + area.height();
  const Shown shown = ShowAndObserve(QString(), QPoint(right - 10, bottom - 10));
  EXPECT_EQ(shown.geometry.left(), right - shown.geometry.width() - Scaled(20));
  EXPECT_EQ(shown.geometry.top(), bottom - shown.geometry.height() - Scaled(30));
}

TEST_F(MessageBoxesTest, FitIntoNearestWorkAreaUsesTheScreenNearestThePoint) {
  const QRect area = PrimaryWorkArea();
  // Far outside every screen: the nearest one still holds the window.
  const QPoint p =
      fitIntoNearestWorkArea(QPoint(area.right() + 5000, area.bottom() + 5000), QSize(300, 150));
  // The expectation is built from the primary screen, so it holds where that is the screen nearest
  // the point, as with a single screen.
  EXPECT_EQ(p, QPoint(area.left() + area.width() - 300 - Scaled(20),
                      area.top() + area.height() - 150 - Scaled(30)));
}

TEST_F(MessageBoxesTest, DesktopCentresOnTheWholeDesktopWorkArea) {
  // The virtual geometry spans all screens of the desktop; with one screen it is the same as the
  // primary work area.
  EXPECT_EQ(workAreaFor(BoxMonitor::Desktop),
            QGuiApplication::primaryScreen()->availableVirtualGeometry());
  EXPECT_EQ(workAreaFor(BoxMonitor::Primary), PrimaryWorkArea());
  // Without a main or active window the primary monitor is taken.
  EXPECT_EQ(workAreaFor(BoxMonitor::MainWindow), PrimaryWorkArea());
  EXPECT_EQ(workAreaFor(BoxMonitor::ActiveWindow), PrimaryWorkArea());
}

// --- Time-out ---

// Stands in for the sleep between two looks at a timed box: adds up the time
// the box waited and runs `atLook(n)` in the n-th pause, as a user acting
// meanwhile would.
class CountedPauses {
 public:
  explicit CountedPauses(std::function<void(int look)> atLook = {}) : atLook_(std::move(atLook)) {
    // Installs the counting pause and keeps the one it replaces. Nothing really sleeps while this
    // object lives, so a ten-second time-out costs no time.
    previous_ = replaceTimeoutPause([this](int milliseconds) {
      // Counted before atLook runs, so the first pause is look 1.
      ++looks_;
      waitedMs_ += milliseconds;
      if (atLook_) atLook_(looks_);
    });
  }
  // Puts the former pause back, as the installed one points to this object and must not outlive
  // it. Nested objects therefore have to end in reverse order, as locals do.
  ~CountedPauses() { replaceTimeoutPause(std::move(previous_)); }
  // A copy would restore the pause a second time, while the installed lambda still pointed to the
  // first object.
  CountedPauses(const CountedPauses&) = delete;
  CountedPauses& operator=(const CountedPauses&) = delete;

  int looks() const { return looks_; }
  int waitedMs() const { return waitedMs_; }

 private:
  std::function<void(int)> atLook_;
  TimeoutPause previous_;
  int looks_ = 0;
  int waitedMs_ = 0;
};

// The set has only Yes and No, so a result of Ok cannot come from a press: it means that the time
// ran out.
BoxResult ShowTimed(int timeoutSeconds) {
  return showMessageBox(QString(), QStringLiteral("Frage?"), MessageType::Confirmation,
                        {MessageButton::Yes, MessageButton::No}, MessageButton::Yes, kCentredBox,
                        timeoutSeconds, BoxMonitor::Primary);
}

TEST_F(MessageBoxesTest, PressDuringTheTimeOutGivesItsCodeAtOnce) {
  // Starts as true so that the test also fails if the third look never comes.
  bool modal = true;
  const CountedPauses pauses([&](int look) {
    if (look != 3) return;
    QMessageBox* box = VisibleBox();
    // ASSERT_NE leaves only the lambda; the timed call goes on and returns as usual.
    ASSERT_NE(box, nullptr);
    modal = box->windowModality() != Qt::NonModal || QApplication::activeModalWidget() != nullptr;
    QTest::mouseClick(ButtonWithText(*box, QStringLiteral("Nein")), Qt::LeftButton);
  });
  EXPECT_EQ(ShowTimed(10), BoxResult::No);
  // The press falls in the third pause and must end the wait right after it. A fourth look would
  // mean that the box waited on.
  EXPECT_EQ(pauses.looks(), 3) << "the press was not noticed at the next look";
  EXPECT_FALSE(modal) << "a box with a time-out must not be modal";
}

TEST_F(MessageBoxesTest, NoPressGivesOkAfterTheTimeOut) {
  for (int seconds : {1, 3}) {
    // Made anew for each round, so that counting starts at zero and the former pause is back in
    // between.
    const CountedPauses pauses;
    EXPECT_EQ(ShowTimed(seconds), BoxResult::Ok);
    EXPECT_EQ(pauses.waitedMs(), 1000 * seconds);
    EXPECT_EQ(VisibleBox(), nullptr) << "the box closed itself";
  }
}

// Closing a timed box is no answer: the wait goes on to its end and gives Ok, not the Cancel that
// closing an untimed box gives.
TEST_F(MessageBoxesTest, ClosingThroughTheFrameDuringTheTimeOutOnlyHidesTheBox) {
  bool hidden = false;
  const CountedPauses pauses([&](int look) {
    if (look != 2) return;
    QMessageBox* box = VisibleBox();
    ASSERT_NE(box, nullptr);
    box->close();
    hidden = !box->isVisible();
  });
  EXPECT_EQ(ShowTimed(1), BoxResult::Ok);
  EXPECT_TRUE(hidden);
  // The box was closed in the second pause, so a full 1000 ms shows that the remaining pauses
  // still took place.
  EXPECT_EQ(pauses.waitedMs(), 1000) << "the time-out runs on after the box was hidden";
}

// The pause the program itself uses is a real sleep: a load on the machine
// can only lengthen the wait, never shorten it.
TEST_F(MessageBoxesTest, TimeOutWaitsInRealTime) {
  // No CountedPauses here, so the pause in place is the real one and the test takes about a
  // second.
  QElapsedTimer clock;
  clock.start();
  EXPECT_EQ(ShowTimed(1), BoxResult::Ok);
  // The bound leaves 50 ms of tolerance below the nominal second. There is no upper bound, because
  // a busy machine may stretch the wait.
  EXPECT_GE(clock.elapsed(), 950);
}

TEST_F(MessageBoxesTest, InfoDialogIsCentredInformationWithOk) {
  QString caption;
  QStringList buttons;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  WhenShown([&](QMessageBox& box) {
    caption = box.windowTitle();
    icon = box.icon();
    for (QAbstractButton* b : box.buttons()) buttons << b->text();
    // Enter both ends the box and shows that OK is reached by the keyboard; the code is checked on
    // the return value.
    QTest::keyClick(box.focusWidget() != nullptr ? box.focusWidget() : &box, Qt::Key_Return);
  });
  EXPECT_EQ(
      showInformation(QStringLiteral("Scanroll (3.0)\r\nTovarin-Tools"), BoxMonitor::ActiveWindow),
      BoxResult::Ok);
  EXPECT_EQ(caption, QStringLiteral("Informationen"));
  EXPECT_EQ(icon, QMessageBox::Information);
  // Compares the whole list, so a second button would fail the test as well.
  EXPECT_EQ(buttons, QStringList{QStringLiteral("OK")});
}

}  // namespace
}  // namespace scanroll::ui

int main(int argc, char** argv) {
  // Widgets need an application object, so it is made before any test runs. It keeps references to
  // argc and argv and lives until main returns.
  QApplication app(argc, argv);
  // TypeTest expects this name as the caption of a Custom box.
  QApplication::setApplicationDisplayName(QStringLiteral("Scanroll"));
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
