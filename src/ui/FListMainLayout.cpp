// The main window's controls at their designed places (pixels at 96 pixels
// per inch; Qt's device-independent pixels scale them), their captions and
// hints, the tab order, and the anchors that keep them in place on resizing.
#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "ui/ColumnRuler.h"
#include "ui/FListMain.h"
#include "ui/FListMainStyle.h"
#include "ui/FileListBox.h"
#include "ui/FilterComboBox.h"
#include "ui/FolderTreeView.h"
#include "ui/Fonts.h"
#include "ui/PreviewList.h"

namespace scanroll::ui {
namespace {

// The size the window was designed at. ApplyAnchors measures growth against it, so changing it
// moves or stretches every anchored control. With the panel heights below, the preview starts at
// 256 + 25 = 281 and gets 550 - 281 = 269 pixels.
constexpr int kDesignWidth = 836;
constexpr int kDesignHeight = 550;
constexpr int kTopPanelHeight = 256;
constexpr int kRulerPanelHeight = 25;
// Two pixels less than its panel, leaving one for the frame above and one below.
constexpr int kRulerHeight = 23;
constexpr QSize kButtonPicture{20, 20};

// A caption is never cut: where the toolkit's box and font need more room
// than the design gave, the control grows to the right.
void WidenToCaption(QWidget* control) {
  // Polishing first settles the style and font that sizeHint() measures with.
  control->ensurePolished();
  const int needed = control->sizeHint().width();
  if (needed > control->width()) control->resize(needed, control->height());
}

// Creates a control that its parent owns and deletes. The place is relative to that parent, and
// the name must be Latin-1.
template <typename T>
T* Make(QWidget* parent, const char* name, QRect place) {
  T* control = new T(parent);
  control->setObjectName(QString::fromLatin1(name));
  control->setGeometry(place);
  return control;
}

QCheckBox* MakeCheckBox(QWidget* parent, const char* name, const QString& caption, QRect place) {
  QCheckBox* box = Make<QCheckBox>(parent, name, place);
  box->setText(caption);
  return box;
}

QSpinBox* MakeSpinEdit(QWidget* parent, const char* name, QRect place, int min, int max,
                       int value) {
  QSpinBox* edit = Make<QSpinBox>(parent, name, place);
  // The range goes first, because setValue() clamps to the range in force: a new spin box starts
  // at 0 to 99 and would turn a negative value into 0.
  edit->setRange(min, max);
  edit->setValue(value);
  return edit;
}

QPushButton* MakePictureButton(QWidget* parent, const char* name, const char* picture,
                               const QString& hint, QRect place) {
  QPushButton* button = Make<QPushButton>(parent, name, place);
  // The picture is looked up in the program's resources: "store" becomes ":/icons/store.svg".
  button->setIcon(QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(picture))));
  button->setIconSize(kButtonPicture);
  if (!hint.isEmpty()) button->setToolTip(hint);
  return button;
}

QGroupBox* MakeGroupBox(QWidget* parent, const char* name, const QString& caption, QRect place) {
  // Handed back as a plain QGroupBox; the frame's own painting still applies, since paintEvent is
  // virtual.
  QGroupBox* box = Make<TCaptionFrame>(parent, name, place);
  box->setTitle(caption);
  return box;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption, QRect place) {
  QLabel* label = Make<QLabel>(parent, name, place);
  // Without this a label guesses the format, and text that looks like markup would be interpreted
  // instead of shown as it is.
  label->setTextFormat(Qt::PlainText);
  label->setText(caption);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return label;
}

}  // namespace

// Builds the window level first, then the children of the top panel, then applies the compact
// style and records the anchors. It must run before SetTabOrder and ApplyAnchors, which use these
// pointers unchecked.
void THauptForm::CreateControls() {
  setWindowTitle(QStringLiteral("Erstellen von Dateilisten"));
  setFont(WindowFont());
  resize(kDesignWidth, kDesignHeight);
  move(375, 126);

  // Window level: the top panel, the ruler's panel, the preview.
  paTop = Make<QFrame>(this, "paTop", {0, 0, kDesignWidth, kTopPanelHeight});
  paTop->setFrameStyle(QFrame::Panel | QFrame::Raised);
  paRuler = Make<QFrame>(this, "paRuler", {0, kTopPanelHeight, kDesignWidth, kRulerPanelHeight});
  paRuler->setFrameStyle(QFrame::Panel | QFrame::Raised);
  Ruler = Make<ColumnRuler>(paRuler, "Ruler", {1, 1, kDesignWidth - 2, kRulerHeight});
  QFont rulerFont(QStringLiteral("Tahoma"));
  rulerFont.setStyleHint(QFont::SansSerif);
  // A size in pixels rather than points, so the text keeps its proportion to the ruler's height,
  // which is in pixels too.
  rulerFont.setPixelSize(11);
  Ruler->setFont(rulerFont);
  Ruler->setUnit(RulerUnit::User);
  Ruler->setPixelsPerUserUnit(7);
  Ruler->setLabelInterval(10);
  Ruler->setIncrement(1);
  lbPreview = Make<PreviewList>(this, "lbPreview",
                                {0, kTopPanelHeight + kRulerPanelHeight, kDesignWidth,
                                 kDesignHeight - kTopPanelHeight - kRulerPanelHeight});
  lbPreview->setFont(PreviewFont());

  // The browse panel.
  Label1 = MakeLabel(paTop, "Label1", QStringLiteral("Verzeichnis:"), {10, 10, 57, 13});
  laDirectory = MakeLabel(paTop, "laDirectory", QString(), {75, 10, 554, 13});
  ShellTreeView = Make<FolderTreeView>(paTop, "ShellTreeView", {5, 30, 199, 216});
  filterCombo_ = Make<FilterComboBox>(paTop, "FilterComboBox", {215, 30, 211, 21});
  ScanrollBox = Make<FileListBox>(paTop, "ScanrollBox", {215, 55, 211, 191});
  // Both controls must exist by now, as the combo box is handed a pointer to the list.
  filterCombo_->setFileList(ScanrollBox);

  // Display options.
  gbDisplay = MakeGroupBox(paTop, "gbDisplay", QStringLiteral("Anzeigen:"), {435, 5, 191, 166});
  cbHidden =
      MakeCheckBox(gbDisplay, "cbHidden", QStringLiteral("versteckte Dateien"), {15, 15, 146, 17});
  cbSystem =
      MakeCheckBox(gbDisplay, "cbSystem", QStringLiteral("Systemdateien"), {15, 35, 151, 17});
  cbShowDir =
      MakeCheckBox(gbDisplay, "cbShowDir", QStringLiteral("nur Verzeichnisse"), {15, 55, 141, 17});
  cbIndent = MakeCheckBox(gbDisplay, "cbIndent", QStringLiteral("Verzeichnisse einrücken"),
                          {15, 75, 161, 17});
  SubDirCB = MakeCheckBox(gbDisplay, "SubDirCB", QStringLiteral("mit Unterverzeichnissen"),
                          {15, 105, 141, 17});
  NumLevels = MakeSpinEdit(gbDisplay, "NumLevels", {15, 130, 61, 22}, settings::kMinSubDirLevels,
                           settings::kMaxSubDirLevels, 0);
  Label4 = MakeLabel(gbDisplay, "Label4", QStringLiteral("Verzeichnisebenen (-1 = alle)"),
                     {85, 127, 96, 26});
  // The caption is wider than the 96 pixels next to the spin box, so it wraps; 26 pixels give two
  // lines of 13.
  Label4->setWordWrap(true);

  // Column options.
  gbScanroll = MakeGroupBox(paTop, "gbScanroll", QStringLiteral("Dateiliste:"), {635, 5, 191, 121});
  cbFilename =
      MakeCheckBox(gbScanroll, "cbFilename", QStringLiteral("mit Dateiname"), {15, 20, 97, 17});
  cbFileSize =
      MakeCheckBox(gbScanroll, "cbFileSize", QStringLiteral("mit Dateigröße"), {15, 45, 97, 17});
  cbFileDate =
      MakeCheckBox(gbScanroll, "cbFileDate", QStringLiteral("mit Dateidatum"), {15, 70, 97, 17});
  cbFileAttr = MakeCheckBox(gbScanroll, "cbFileAttr", QStringLiteral("mit Dateiattributen"),
                            {15, 95, 106, 17});
  // ColumnWidth in the refresh clamps to the same two limits when it reads the text, so both
  // places must keep using these constants.
  const int minWidth = settings::kMinColumnWidth;
  const int maxWidth = settings::kMaxColumnWidth;
  seFilename = MakeSpinEdit(gbScanroll, "seFilename", {125, 15, 56, 22}, minWidth, maxWidth, 1);
  seFileSize = MakeSpinEdit(gbScanroll, "seFileSize", {125, 40, 56, 22}, minWidth, maxWidth, 1);
  seFileDate = MakeSpinEdit(gbScanroll, "seFileDate", {125, 65, 56, 22}, minWidth, maxWidth, 1);
  seFileAttr = MakeSpinEdit(gbScanroll, "seFileAttr", {125, 90, 56, 22}, minWidth, maxWidth, 1);

  // The size display: three items in three columns, the second as designed.
  rgSize = MakeGroupBox(paTop, "rgSize", QStringLiteral("Dateigröße"), {635, 130, 191, 41});
  // The ids given below are the item numbers that CurrentLayoutOptions passes on as SizeItem, so
  // reordering the captions changes what each id means to the layout.
  rgSizeItems = new QButtonGroup(rgSize);
  const QString sizeItems[] = {QStringLiteral("Bytes"), QStringLiteral("binär"),
                               QStringLiteral("dezimal")};
  for (int i = 0; i < 3; ++i) {
    // The items start at 8, 68 and 128. The shared name given here is replaced at once by rgSize0,
    // rgSize1 and rgSize2.
    auto* item = Make<QRadioButton>(rgSize, "rgSizeItem", {8 + 60 * i, 18, 60, 17});
    item->setObjectName(QStringLiteral("rgSize%1").arg(i));
    item->setText(sizeItems[i]);
    rgSizeItems->addButton(item, i);
  }
  // The group is exclusive by default, so once an item is checked the user can only switch to
  // another one, not clear them all.
  rgSizeItems->button(1)->setChecked(true);

  // Status and commands.
  Label3 = MakeLabel(paTop, "Label3", QStringLiteral("Status:"), {435, 188, 35, 13});
  // Two lines of the scan, and a third one when a walk was stopped.
  stStatus = MakeLabel(paTop, "stStatus", QString(), {435, 205, 191, 41});
  // The five small buttons step by 35 pixels. The last ends at 795 + 31 = 826, flush with the
  // group boxes above and with ShowBtn below.
  StoreBtn = MakePictureButton(paTop, "StoreBtn", "store",
                               QStringLiteral("Liste als Datei speichern"), {655, 180, 31, 31});
  CopyBtn =
      MakePictureButton(paTop, "CopyBtn", "copy",
                        QStringLiteral("Liste in die Zwischenablage kopieren"), {690, 180, 31, 31});
  FilterBtn = MakePictureButton(paTop, "FilterBtn", "filter",
                                QStringLiteral("Dateifilter bearbeiten"), {725, 180, 31, 31});
  InfoBtn = MakePictureButton(paTop, "InfoBtn", "info", QString(), {760, 180, 31, 31});
  QuitBtn = MakePictureButton(paTop, "QuitBtn", "quit", QStringLiteral("Programm beenden"),
                              {795, 180, 31, 31});
  ShowBtn = MakePictureButton(paTop, "ShowBtn", "show", QString(), {655, 215, 171, 31});
  ShowBtn->setText(QStringLiteral("Vorschau aktualisieren"));

  // setStyle() does not take ownership, so the window becomes the parent of the one style object
  // that all the boxes share.
  auto* indicatorStyle = new CompactIndicatorStyle;
  indicatorStyle->setParent(this);
  // The search also reaches into the group boxes, but finds only what exists already, so new boxes
  // must be made above this point. The style is set before widening because the indicator size is
  // part of the width measured.
  for (QCheckBox* box : findChildren<QCheckBox*>()) {
    box->setStyle(indicatorStyle);
    WidenToCaption(box);
  }
  for (QRadioButton* item : findChildren<QRadioButton*>()) {
    item->setStyle(indicatorStyle);
    WidenToCaption(item);
  }

  // Records the geometry as it is now, so this has to follow any widening or moving. The flags
  // mean left, top, right and bottom. Only direct children of paTop belong here, since
  // ApplyAnchors works in that panel's coordinates.
  auto anchor = [this](QWidget* control, bool left, bool top, bool right, bool bottom) {
    anchored_.push_back({control, control->geometry(), left, top, right, bottom});
  };
  // Held at both sides, these two stretch with the window; the controls below hold only the right
  // side and move instead.
  anchor(laDirectory, true, true, true, false);
  anchor(ShellTreeView, true, true, true, true);
  for (QWidget* control : std::initializer_list<QWidget*>{
           filterCombo_, gbDisplay, gbScanroll, rgSize, Label3, stStatus, StoreBtn, CopyBtn,
           FilterBtn, InfoBtn, QuitBtn, ShowBtn}) {
    anchor(control, false, true, true, false);
  }
  anchor(ScanrollBox, false, true, true, true);
}

void THauptForm::SetTabOrder() {
  // Window level: the preview, then the top panel's controls; the ruler's
  // panel holds nothing that takes the focus.
  QWidget* const order[] = {
      lbPreview,
      filterCombo_,
      ScanrollBox,
      CopyBtn,
      FilterBtn,
      QuitBtn,
      cbHidden,
      cbSystem,
      SubDirCB,
      cbShowDir,
      cbIndent,
      NumLevels,
      cbFileSize,
      cbFileAttr,
      cbFileDate,
      cbFilename,
      seFilename,
      seFileSize,
      seFileDate,
      seFileAttr,
      StoreBtn,
      ShowBtn,
      ShellTreeView,
      InfoBtn,
      rgSizeItems->button(0),
      rgSizeItems->button(1),
      rgSizeItems->button(2),
  };
  // Each call puts the second control right after the first, so the pairs must be linked from
  // front to back to form one chain.
  for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
  stStatus->setFocusPolicy(Qt::NoFocus);
  Ruler->setFocusPolicy(Qt::NoFocus);
}

// Places everything anew from the window's current size. Nothing builds on the previous placement,
// so repeated calls at one size give the same result.
void THauptForm::ApplyAnchors() {
  const int w = width();
  const int h = height();
  paTop->setGeometry(0, 0, w, kTopPanelHeight);
  paRuler->setGeometry(0, kTopPanelHeight, w, kRulerPanelHeight);
  const int previewTop = kTopPanelHeight + kRulerPanelHeight;
  // A window lower than 281 pixels gives the preview a height of 0 instead of a negative one. This
  // comes before the ruler, whose left edge is derived from the preview's position.
  lbPreview->setGeometry(0, previewTop, w, std::max(0, h - previewTop));
  // The ruler's 0 stands on the left edge of the preview's first column.
  const int rulerLeft = lbPreview->x() + lbPreview->textLeft() - paRuler->x();
  // The left edge is relative to paRuler, and the last pixel is left to the panel's frame: with
  // rulerLeft at 3 and a window 836 wide, the ruler gets 832.
  Ruler->setGeometry(rulerLeft, 1, std::max(0, w - rulerLeft - 1), kRulerHeight);

  // Negative when the window is narrower than designed. At a width of 936, dw is 100: laDirectory
  // grows from 554 to 654 and gbDisplay moves from 435 to 535.
  const int dw = paTop->width() - kDesignWidth;
  const int dh = paTop->height() - kTopPanelHeight;
  for (const AnchoredControl& item : anchored_) {
    // A copy of the designed place, so rounding or clamping at a small size is not carried over
    // when the window grows again.
    QRect place = item.Design;
    if (item.Right) {
      if (item.Left) {
        place.setWidth(std::max(0, place.width() + dw));
      } else {
        // moveLeft() keeps the width, whereas setLeft() would shrink or stretch the control.
        place.moveLeft(place.left() + dw);
      }
    }
    if (item.Bottom) {
      if (item.Top) {
        place.setHeight(std::max(0, place.height() + dh));
      } else {
        place.moveTop(place.top() + dh);
      }
    }
    item.Control->setGeometry(place);
  }
}

}  // namespace scanroll::ui
