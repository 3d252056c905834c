// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's controls at their designed places (pixels at 96 pixels
// per inch; Qt's device-independent pixels scale them), their captions and
// hints, the tab order, and the anchors that keep them in place on resizing.
#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <algorithm>
#include <utility>
#include <vector>

#include "ui/Fonts.h"
#include "ui/Pictures.h"
#include "ui/controls/ColumnRuler.h"
#include "ui/controls/CompactIndicatorStyle.h"
#include "ui/controls/ElidedLabel.h"
#include "ui/controls/EnterPressesButton.h"
#include "ui/controls/EtchedGroupBox.h"
#include "ui/controls/FileListBox.h"
#include "ui/controls/FilterComboBox.h"
#include "ui/controls/FolderTreeView.h"
#include "ui/controls/PreviewList.h"
#include "ui/dialogs/WindowPlacement.h"
#include "ui/mainwindow/MainWindow.h"

namespace scanroll::ui {
namespace {

constexpr int kDesignWidth = 836;
constexpr int kDesignHeight = 550;
constexpr int kTopPanelHeight = 256;
constexpr int kRulerPanelHeight = 25;
constexpr int kRulerHeight = 23;
constexpr QSize kButtonPicture{20, 20};
constexpr int kLeastTreeCharacters = 25;

// A caption is never cut: where the toolkit's box and font need more room
// than the design gave, the control grows to the right.
void widenToCaption(QWidget* control) {
  control->ensurePolished();
  const int needed = control->sizeHint().width();
  if (needed > control->width()) control->resize(needed, control->height());
}

template <typename T>
T* make(QWidget* parent, const char* name, QRect place) {
  T* control = new T(parent);
  control->setObjectName(QString::fromLatin1(name));
  control->setGeometry(place);
  return control;
}

QCheckBox* makeCheckBox(QWidget* parent, const char* name, const QString& caption, QRect place) {
  QCheckBox* box = make<QCheckBox>(parent, name, place);
  box->setText(caption);
  return box;
}

QSpinBox* makeSpinBox(QWidget* parent, const char* name, QRect place, int min, int max, int value) {
  QSpinBox* edit = make<QSpinBox>(parent, name, place);
  edit->setRange(min, max);
  edit->setValue(value);
  return edit;
}

QPushButton* makePictureButton(QWidget* parent, const char* name, const char* picture,
                               const QString& hint, QRect place) {
  QPushButton* button = make<QPushButton>(parent, name, place);
  button->setIcon(pictureIcon(QStringLiteral("icons/") + QLatin1String(picture)));
  button->setIconSize(kButtonPicture);
  if (!hint.isEmpty()) button->setToolTip(hint);
  pressOnEnter(button);
  return button;
}

QGroupBox* makeGroupBox(QWidget* parent, const char* name, const QString& caption, QRect place) {
  QGroupBox* box = make<EtchedGroupBox>(parent, name, place);
  box->setTitle(caption);
  return box;
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& caption, QRect place) {
  QLabel* label = make<QLabel>(parent, name, place);
  label->setTextFormat(Qt::PlainText);
  label->setText(caption);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return label;
}

}  // namespace

void MainWindow::createControls() {
  setWindowTitle(QCoreApplication::translate("window", "Erstellen von Dateilisten"));
  setFont(windowFont());
  resize(kDesignWidth, kDesignHeight);
  move(375, 126);

  // Window level: the top panel, the ruler's panel, the preview.
  topPanel_ = make<QFrame>(this, "topPanel", {0, 0, kDesignWidth, kTopPanelHeight});
  topPanel_->setFrameStyle(QFrame::Panel | QFrame::Raised);
  rulerPanel_ =
      make<QFrame>(this, "rulerPanel", {0, kTopPanelHeight, kDesignWidth, kRulerPanelHeight});
  rulerPanel_->setFrameStyle(QFrame::Panel | QFrame::Raised);
  ruler_ = make<ColumnRuler>(rulerPanel_, "ruler", {1, 1, kDesignWidth - 2, kRulerHeight});
  QFont rulerFont(QStringLiteral("Tahoma"));
  rulerFont.setStyleHint(QFont::SansSerif);
  rulerFont.setPixelSize(11);
  ruler_->setFont(rulerFont);
  ruler_->setUnit(RulerUnit::User);
  ruler_->setPixelsPerUserUnit(7);
  ruler_->setLabelInterval(10);
  ruler_->setIncrement(1);
  preview_ = make<PreviewList>(this, "preview",
                               {0, kTopPanelHeight + kRulerPanelHeight, kDesignWidth,
                                kDesignHeight - kTopPanelHeight - kRulerPanelHeight});
  preview_->setFont(previewFont());

  // The browse panel.
  folderCaption_ =
      makeLabel(topPanel_, "folderCaption", QCoreApplication::translate("window", "Verzeichnis:"),
                {10, 10, 57, 13});
  // A long path is cut in the middle; its tool tip holds the whole.
  folderLabel_ = make<ElidedLabel>(topPanel_, "folderLabel", {75, 10, 554, 13});
  folderLabel_->setTextFormat(Qt::PlainText);
  folderLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  folderTree_ = make<FolderTreeView>(topPanel_, "folderTree", {5, 30, 199, 216});
  filterCombo_ = make<FilterComboBox>(topPanel_, "filterCombo", {215, 30, 211, 21});
  fileList_ = make<FileListBox>(topPanel_, "fileList", {215, 55, 211, 191});
  filterCombo_->setFileList(fileList_);

  // Display options.
  displayGroup_ =
      makeGroupBox(topPanel_, "displayGroup", QCoreApplication::translate("window", "Anzeigen:"),
                   {435, 5, 191, 166});
  hiddenCheck_ =
      makeCheckBox(displayGroup_, "hiddenCheck",
                   QCoreApplication::translate("window", "versteckte Dateien"), {15, 15, 146, 17});
  systemCheck_ =
      makeCheckBox(displayGroup_, "systemCheck",
                   QCoreApplication::translate("window", "Systemdateien"), {15, 35, 151, 17});
  foldersOnlyCheck_ =
      makeCheckBox(displayGroup_, "foldersOnlyCheck",
                   QCoreApplication::translate("window", "nur Verzeichnisse"), {15, 55, 141, 17});
  indentCheck_ = makeCheckBox(displayGroup_, "indentCheck",
                              QCoreApplication::translate("window", "Verzeichnisse einrücken"),
                              {15, 75, 161, 17});
  subfoldersCheck_ = makeCheckBox(displayGroup_, "subfoldersCheck",
                                  QCoreApplication::translate("window", "mit Unterverzeichnissen"),
                                  {15, 105, 141, 17});
  levelsSpin_ = makeSpinBox(displayGroup_, "levelsSpin", {15, 130, 61, 22}, settings::kNoDepthLimit,
                            settings::kMaxDepthLimit, 0);
  levelsCaption_ = makeLabel(displayGroup_, "levelsCaption",
                             QCoreApplication::translate("window", "Verzeichnisebenen (-1 = alle)"),
                             {85, 127, 96, 26});
  levelsCaption_->setWordWrap(true);

  // Column options.
  columnsGroup_ =
      makeGroupBox(topPanel_, "columnsGroup", QCoreApplication::translate("window", "Dateiliste:"),
                   {635, 5, 191, 121});
  nameCheck_ =
      makeCheckBox(columnsGroup_, "nameCheck",
                   QCoreApplication::translate("window", "mit Dateiname"), {15, 20, 97, 17});
  sizeCheck_ =
      makeCheckBox(columnsGroup_, "sizeCheck",
                   QCoreApplication::translate("window", "mit Dateigröße"), {15, 45, 97, 17});
  dateCheck_ =
      makeCheckBox(columnsGroup_, "dateCheck",
                   QCoreApplication::translate("window", "mit Dateidatum"), {15, 70, 97, 17});
  attributesCheck_ =
      makeCheckBox(columnsGroup_, "attributesCheck",
                   QCoreApplication::translate("window", "mit Dateiattributen"), {15, 95, 106, 17});
  const int minWidth = settings::kMinColumnWidth;
  const int maxWidth = settings::kMaxColumnWidth;
  nameWidthSpin_ =
      makeSpinBox(columnsGroup_, "nameWidthSpin", {125, 15, 56, 22}, minWidth, maxWidth, 1);
  sizeWidthSpin_ =
      makeSpinBox(columnsGroup_, "sizeWidthSpin", {125, 40, 56, 22}, minWidth, maxWidth, 1);
  dateWidthSpin_ =
      makeSpinBox(columnsGroup_, "dateWidthSpin", {125, 65, 56, 22}, minWidth, maxWidth, 1);
  attributesWidthSpin_ =
      makeSpinBox(columnsGroup_, "attributesWidthSpin", {125, 90, 56, 22}, minWidth, maxWidth, 1);

  // The size display: three items in three columns, the second as designed.
  sizeUnitGroup_ =
      makeGroupBox(topPanel_, "sizeUnitGroup", QCoreApplication::translate("window", "Dateigröße"),
                   {635, 130, 191, 41});
  sizeUnitButtons_ = new QButtonGroup(sizeUnitGroup_);
  const std::pair<const char*, QString> sizeUnits[] = {
      {"bytesRadio", QCoreApplication::translate("window", "Bytes")},
      {"binaryRadio", QCoreApplication::translate("window", "binär")},
      {"decimalRadio", QCoreApplication::translate("window", "dezimal")}};
  // In the order of the modes' values, which are the group's ids.
  static_assert(static_cast<int>(listing::SizeMode::Bytes) == 0 &&
                static_cast<int>(listing::SizeMode::Binary) == 1 &&
                static_cast<int>(listing::SizeMode::Decimal) == 2);
  for (int i = 0; i < 3; ++i) {
    auto* item = make<QRadioButton>(sizeUnitGroup_, sizeUnits[i].first, {8 + 60 * i, 18, 60, 17});
    item->setText(sizeUnits[i].second);
    sizeUnitButtons_->addButton(item, i);
  }
  showSizeMode(listing::SizeMode::Binary);

  // Status and commands.
  statusCaption_ = makeLabel(topPanel_, "statusCaption",
                             QCoreApplication::translate("window", "Status:"), {435, 188, 35, 13});
  // Two lines of the scan, and a third one when a walk was stopped.
  statusLabel_ = makeLabel(topPanel_, "statusLabel", QString(), {435, 205, 191, 41});
  saveButton_ = makePictureButton(
      topPanel_, "saveButton", "store",
      QCoreApplication::translate("window", "Liste als Datei speichern"), {655, 180, 31, 31});
  copyButton_ = makePictureButton(
      topPanel_, "copyButton", "copy",
      QCoreApplication::translate("window", "Liste in die Zwischenablage kopieren"),
      {690, 180, 31, 31});
  editFiltersButton_ = makePictureButton(
      topPanel_, "editFiltersButton", "filter",
      QCoreApplication::translate("window", "Dateifilter bearbeiten"), {725, 180, 31, 31});
  aboutButton_ = makePictureButton(topPanel_, "aboutButton", "info", QString(), {760, 180, 31, 31});
  quitButton_ = makePictureButton(topPanel_, "quitButton", "quit",
                                  QCoreApplication::translate("window", "Programm beenden"),
                                  {795, 180, 31, 31});
  refreshButton_ =
      makePictureButton(topPanel_, "refreshButton", "show", QString(), {655, 215, 171, 31});
  refreshButton_->setText(QCoreApplication::translate("window", "Vorschau aktualisieren"));

  auto* indicatorStyle = new CompactIndicatorStyle;
  indicatorStyle->setParent(this);
  for (QCheckBox* box : findChildren<QCheckBox*>()) {
    box->setStyle(indicatorStyle);
    widenToCaption(box);
  }
  for (QRadioButton* item : findChildren<QRadioButton*>()) {
    item->setStyle(indicatorStyle);
    widenToCaption(item);
  }
  // The one-line captions too ("Verzeichnis:" needs a pixel more than its
  // place at Tahoma 8, more at Wine's metrics); a wrapped one keeps its box
  // unless its longest word needs more ("Verzeichnisebenen" at Wine's).
  for (QLabel* label : findChildren<QLabel*>()) {
    if (label->text().isEmpty()) continue;
    if (!label->wordWrap()) {
      widenToCaption(label);
      continue;
    }
    label->ensurePolished();
    int longestWord = 0;
    for (const QString& word : label->text().split(u' ', Qt::SkipEmptyParts)) {
      longestWord = std::max(longestWord, label->fontMetrics().horizontalAdvance(word));
    }
    const int needed = longestWord + label->width() - label->contentsRect().width();
    if (needed > label->width()) label->resize(needed, label->height());
  }
  fitColumnWidthBoxes();
  // The folder's path keeps the designed gap after a caption that grew.
  constexpr int kCaptionGap = 8;
  const int pathLeft = folderCaption_->x() + folderCaption_->width() + kCaptionGap;
  if (pathLeft > folderLabel_->x()) {
    const QRect place = folderLabel_->geometry();
    folderLabel_->setGeometry(pathLeft, place.y(), place.right() + 1 - pathLeft, place.height());
  }

  auto anchor = [this](QWidget* control, bool left, bool top, bool right, bool bottom) {
    anchored_.push_back({control, control->geometry(), left, top, right, bottom});
  };
  anchor(folderLabel_, true, true, true, false);
  anchor(folderTree_, true, true, true, true);
  for (QWidget* control : std::initializer_list<QWidget*>{
           filterCombo_, displayGroup_, columnsGroup_, sizeUnitGroup_, statusCaption_, statusLabel_,
           saveButton_, copyButton_, editFiltersButton_, aboutButton_, quitButton_,
           refreshButton_}) {
    anchor(control, false, true, true, false);
  }
  anchor(fileList_, false, true, true, true);
  nameControls();
  setMinimumSize(leastWindowSize());
}

// A check box's caption runs into nothing: where one of the columns' captions
// needs more room than the design gave (Wine's Tahoma, another language),
// their width boxes move right, keeping their right edge and narrowing as far
// as their numbers allow, and the group grows to the right by the rest.
void MainWindow::fitColumnWidthBoxes() {
  constexpr int kGap = 4;  // the designed gap after "mit Dateiattributen"
  int captionsRight = 0;
  for (const QCheckBox* box : {nameCheck_, sizeCheck_, dateCheck_, attributesCheck_}) {
    captionsRight = std::max(captionsRight, box->x() + box->width());
  }
  int grow = 0;
  for (QSpinBox* edit : {nameWidthSpin_, sizeWidthSpin_, dateWidthSpin_, attributesWidthSpin_}) {
    const int left = captionsRight + kGap;
    if (left <= edit->x()) continue;
    edit->ensurePolished();
    const int right = edit->x() + edit->width();
    const int width = std::max(right - left, edit->minimumSizeHint().width());
    edit->setGeometry(left, edit->y(), width, edit->height());
    grow = std::max(grow, left + width - right);
  }
  if (grow > 0) columnsGroup_->resize(columnsGroup_->width() + grow, columnsGroup_->height());
}

void MainWindow::nameControls() {
  // A screen reader names a control by its caption; these have none, or
  // only a picture and a hint.
  for (QPushButton* button : {saveButton_, copyButton_, editFiltersButton_, quitButton_}) {
    button->setAccessibleName(button->toolTip());
  }
  aboutButton_->setAccessibleName(QCoreApplication::translate("window", "Informationen"));
  folderTree_->setAccessibleName(QCoreApplication::translate("window", "Verzeichnisse"));
  fileList_->setAccessibleName(QCoreApplication::translate("window", "Dateien"));
  filterCombo_->setAccessibleName(QCoreApplication::translate("window", "Dateifilter"));
  levelsCaption_->setBuddy(levelsSpin_);
  const std::pair<QSpinBox*, const char*> widths[] = {
      {nameWidthSpin_, QT_TRANSLATE_NOOP("window", "Breite des Dateinamens")},
      {sizeWidthSpin_, QT_TRANSLATE_NOOP("window", "Breite der Dateigröße")},
      {dateWidthSpin_, QT_TRANSLATE_NOOP("window", "Breite des Dateidatums")},
      {attributesWidthSpin_, QT_TRANSLATE_NOOP("window", "Breite der Dateiattribute")}};
  for (const auto& [edit, name] : widths) {
    edit->setAccessibleName(QCoreApplication::translate("window", name));
  }
  preview_->setAccessibleName(QCoreApplication::translate("window", "Vorschau"));
  preview_->setAccessibleDescription(QCoreApplication::translate(
      "window", "Die Liste, wie sie gespeichert, kopiert und gedruckt wird"));
  ruler_->setAccessibleName(QCoreApplication::translate("window", "Spaltenlineal"));
  ruler_->setAccessibleDescription(QCoreApplication::translate(
      "window", "Die Zeichenspalten der Vorschau, jede zehnte mit ihrer Zahl"));
  statusLabel_->setAccessibleDescription(statusCaption_->text());
}

QSize MainWindow::leastWindowSize() const {
  // The width: a control that takes the window's extra width must keep its
  // own minimum (a label is cut at its right edge, as a long path is at the
  // designed size); one that keeps its width and moves with the right edge
  // must stay inside the panel and must not run into a control that stays
  // at the left and lies beside it.
  int leastShift = -kDesignWidth;  // how far the right edge may come in (negative)
  std::vector<QRect> staying;
  for (QWidget* control : topPanel_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    const auto item = std::find_if(anchored_.begin(), anchored_.end(),
                                   [&](const AnchoredControl& a) { return a.control == control; });
    if (item == anchored_.end() || !item->right) staying.push_back(control->geometry());
  }
  for (const AnchoredControl& item : anchored_) {
    if (!item.right) continue;
    const QRect& place = item.designed;
    if (item.left) {
      item.control->ensurePolished();
      int least = qobject_cast<const QLabel*>(item.control) != nullptr
                      ? 0
                      : item.control->minimumSizeHint().width();
      // The folder tree shows at least 25 average characters of its names.
      if (item.control == folderTree_) {
        least =
            std::max(least, kLeastTreeCharacters * folderTree_->fontMetrics().averageCharWidth() +
                                2 * folderTree_->frameWidth());
      }
      leastShift = std::max(leastShift, least - place.width());
      continue;
    }
    leastShift = std::max(leastShift, -place.left());
    for (const QRect& other : staying) {
      const bool beside =
          other.top() < place.top() + place.height() && place.top() < other.top() + other.height();
      const bool clearAtDesign = other.left() + other.width() <= place.left();
      if (beside && clearAtDesign) {
        leastShift = std::max(leastShift, other.left() + other.width() - place.left());
      }
    }
  }
  // The height: the top panel and the ruler's panel keep theirs; the preview
  // keeps its own minimum.
  const int leastHeight =
      kTopPanelHeight + kRulerPanelHeight + preview_->minimumSizeHint().height();
  return {kDesignWidth + std::min(leastShift, 0), std::min(leastHeight, kDesignHeight)};
}

void MainWindow::keepOnScreen() {
  // The screen the window opens on: the one under its middle.
  const QScreen* shown = QGuiApplication::screenAt(geometry().center());
  if (shown == nullptr) shown = screen();
  if (shown == nullptr) return;
  const QRect inner = geometry();
  const QRect outer = frameGeometry();  // the same as inner while no frame is known
  const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(),
                       outer.right() - inner.right(), outer.bottom() - inner.bottom());
  const QRect area = shown->availableGeometry();
  const QSize least = minimumSize().grownBy(frame);
  const ScreenRect placed = keepInsideArea(
      {outer.left(), outer.top(), outer.left() + outer.width(), outer.top() + outer.height()},
      least.width(), least.height(),
      {area.left(), area.top(), area.left() + area.width(), area.top() + area.height()});
  const QRect wanted =
      QRect(placed.left, placed.top, placed.right - placed.left, placed.bottom - placed.top)
          .marginsRemoved(frame);
  if (wanted != inner) setGeometry(wanted);
}

void MainWindow::setUpTabOrder() {
  // Window level: the preview, then the top panel's controls; the ruler's
  // panel holds nothing that takes the focus.
  QWidget* const order[] = {
      preview_,
      filterCombo_,
      fileList_,
      copyButton_,
      editFiltersButton_,
      quitButton_,
      hiddenCheck_,
      systemCheck_,
      subfoldersCheck_,
      foldersOnlyCheck_,
      indentCheck_,
      levelsSpin_,
      sizeCheck_,
      attributesCheck_,
      dateCheck_,
      nameCheck_,
      nameWidthSpin_,
      sizeWidthSpin_,
      dateWidthSpin_,
      attributesWidthSpin_,
      saveButton_,
      refreshButton_,
      folderTree_,
      aboutButton_,
      sizeUnitButtons_->button(0),
      sizeUnitButtons_->button(1),
      sizeUnitButtons_->button(2),
  };
  for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
  statusLabel_->setFocusPolicy(Qt::NoFocus);
  ruler_->setFocusPolicy(Qt::NoFocus);
}

void MainWindow::applyAnchors() {
  const int w = width();
  const int h = height();
  topPanel_->setGeometry(0, 0, w, kTopPanelHeight);
  rulerPanel_->setGeometry(0, kTopPanelHeight, w, kRulerPanelHeight);
  const int previewTop = kTopPanelHeight + kRulerPanelHeight;
  preview_->setGeometry(0, previewTop, w, std::max(0, h - previewTop));
  // The ruler's 0 stands on the left edge of the preview's first column.
  const int rulerLeft = preview_->x() + preview_->textLeft() - rulerPanel_->x();
  ruler_->setGeometry(rulerLeft, 1, std::max(0, w - rulerLeft - 1), kRulerHeight);

  const int dw = topPanel_->width() - kDesignWidth;
  const int dh = topPanel_->height() - kTopPanelHeight;
  for (const AnchoredControl& item : anchored_) {
    QRect place = item.designed;
    if (item.right) {
      if (item.left) {
        place.setWidth(std::max(0, place.width() + dw));
      } else {
        place.moveLeft(place.left() + dw);
      }
    }
    if (item.bottom) {
      if (item.top) {
        place.setHeight(std::max(0, place.height() + dh));
      } else {
        place.moveTop(place.top() + dh);
      }
    }
    item.control->setGeometry(place);
  }
}

}  // namespace scanroll::ui
