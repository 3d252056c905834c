#pragma once
// The file list control of the browse panel: the files of one folder that
// match a mask, with a picture before each name, several of them selectable.
// The listing reads its folder, mask, names and selection.
#include <QFlags>
#include <QListView>
#include <string>
#include <vector>

#include "listing/FolderScan.h"

namespace scanroll::ui {

// The kinds of file the list admits besides plain ones.
enum TFileAttr { ftNormal = 0x1, ftHidden = 0x2, ftSystem = 0x4 };
Q_DECLARE_FLAGS(TFileType, TFileAttr)
Q_DECLARE_OPERATORS_FOR_FLAGS(TFileType)

class FileListModel;

class TScanrollBox : public QListView {
  Q_OBJECT

 public:
  explicit TScanrollBox(QWidget* parent = nullptr);
  ~TScanrollBox() override;

  // The folder whose files are listed: absolute, no trailing "/" except "/".
  // At first the program's current folder.
  const std::u16string& Directory() const { return directory_; }
  // Makes `path` the Directory and re-reads the list; nothing happens when it
  // already is the Directory. False, with Directory and list as they were and
  // the reason in `error` ("<path>: <system's reason>"), when the folder
  // cannot be entered or read.
  bool ApplyFilePath(const std::u16string& path, std::u16string* error = nullptr);

  // Patterns separated by ";". Writing a different text re-reads the list.
  const std::u16string& Mask() const { return mask_; }
  void SetMask(const std::u16string& mask);

  // Writing a different set re-reads the list. At first [ftNormal].
  TFileType FileType() const { return fileType_; }
  void SetFileType(TFileType fileType);

  int Count() const;
  const std::u16string& Item(int index) const;
  bool IsSelected(int index) const;
  int SelCount() const;
  // True when entry `index` shows the program picture rather than the file one.
  bool IsProgram(int index) const;

  // What the listing reads: Directory, Mask, the names and their selection.
  listing::FileListState State() const;

  // Reads the list anew (and loses the selection), then raises Change.
  void Update();

 signals:
  // After every re-read, and after a click that moved the current entry.
  void Change();
  // Whenever the user changes the selection, before the Change it may bring.
  void Click();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void SelectionChanged();

  FileListModel* model_;
  std::u16string directory_;
  std::u16string mask_ = u"*.*";
  TFileType fileType_ = ftNormal;
  bool everRead_ = false;
  bool reading_ = false;
  int lastCurrent_ = -1;  // the current entry at the last Change
};

}  // namespace scanroll::ui
