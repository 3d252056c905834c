// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/SaveDialog.h"

#include <QFileDialog>
#include <QStringList>

#include "util/PathUtils.h"

namespace scanroll::ui {

SaveDialogSetup saveDialogSetupFor(std::u16string_view saveName,
                                   std::u16string_view documentsFolder) {
  const std::size_t slash = saveName.rfind(util::kPathDelimiter);
  if (slash == std::u16string_view::npos) {
    // A bare name tells no folder; the documents folder is the sensible start.
    return {QString::fromStdU16String(std::u16string(documentsFolder)),
            QString::fromStdU16String(std::u16string(saveName))};
  }
  return {QString::fromStdU16String(std::u16string(saveName.substr(0, slash + 1))),
          QString::fromStdU16String(std::u16string(saveName.substr(slash + 1)))};
}

std::u16string withDefaultExtension(std::u16string_view path) {
  std::u16string out(path);
  const std::size_t slash = out.rfind(util::kPathDelimiter);
  const std::size_t nameStart = slash == std::u16string::npos ? 0 : slash + 1;
  // An empty name or a folder ("…/") is no file name to complete.
  if (nameStart < out.size() && out.find(u'.', nameStart) == std::u16string::npos) {
    out += u'.';
    out += kDefaultExtension;
  }
  return out;
}

std::optional<QString> showSaveDialog(QWidget* parent, const SaveDialogSetup& setup) {
  QFileDialog dialog(parent);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  dialog.setNameFilter(QStringLiteral("Text (*.txt)"));
  // The list of file types names the filter "Text", without its pattern.
  dialog.setOption(QFileDialog::HideNameFilterDetails, true);
  dialog.setDefaultSuffix(QString::fromStdU16String(kDefaultExtension));
  dialog.setSizeGripEnabled(true);
  if (!setup.folder.isEmpty()) dialog.setDirectory(setup.folder);
  if (!setup.fileName.isEmpty()) dialog.selectFile(setup.fileName);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty() || chosen.first().isEmpty()) return std::nullopt;
  return chosen.first();
}

}  // namespace scanroll::ui
