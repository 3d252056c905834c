// SPDX-License-Identifier: GPL-3.0-or-later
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
enum class FileKind { Normal = 0x1, Hidden = 0x2, System = 0x4 };
Q_DECLARE_FLAGS(FileKinds, FileKind)
Q_DECLARE_OPERATORS_FOR_FLAGS(FileKinds)

class FileListModel;

class FileListBox : public QListView {
  Q_OBJECT

 public:
  explicit FileListBox(QWidget* parent = nullptr);
  ~FileListBox() override;

  // The folder whose files are listed: absolute, no trailing "/" except "/".
  // At first the program's current folder.
  const std::u16string& folder() const { return folder_; }
  // Makes `path` the folder and re-reads the list; nothing happens when it
  // already is the folder. False, with folder and list as they were and the
  // reason in `error` ("<path>: <system's reason>"), when the folder cannot
  // be entered or read.
  bool openFolder(const std::u16string& path, std::u16string* error = nullptr);

  // Patterns separated by ";". Writing a different text re-reads the list.
  const std::u16string& mask() const { return mask_; }
  void setMask(const std::u16string& mask);

  // Writing a different set re-reads the list. At first Normal alone.
  FileKinds fileKinds() const { return fileKinds_; }
  void setFileKinds(FileKinds kinds);

  int count() const;
  const std::u16string& item(int index) const;
  bool isSelected(int index) const;
  int selectedCount() const;
  // True when entry `index` shows the program picture rather than the file one.
  bool isProgram(int index) const;

  // What the listing reads: folder, mask, the names and their selection.
  listing::ScanSource scanSource() const;

  // Reads the list anew (and loses the selection), then raises changed.
  void reread();

 signals:
  // After every re-read, and after a click that moved the current entry.
  void changed();
  // Whenever the user changes the selection, before the changed it may bring.
  void userSelectionChanged();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void onSelectionChanged();

  FileListModel* model_;
  std::u16string folder_;
  std::u16string mask_ = u"*.*";
  FileKinds fileKinds_ = FileKind::Normal;
  bool everRead_ = false;
  bool reading_ = false;
  int lastCurrent_ = -1;  // the current entry at the last changed
};

}  // namespace scanroll::ui
