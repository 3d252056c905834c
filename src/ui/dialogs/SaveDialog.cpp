// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/SaveDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QStringList>

#include "util/PathUtils.h"

namespace scanroll::ui {
namespace {

constexpr SaveFileType kTypes[] = {SaveFileType::Text, SaveFileType::Csv, SaveFileType::Html,
                                   SaveFileType::Pdf};

std::optional<SaveFileType> typeOfExtension(QStringView extension) {
  for (SaveFileType type : kTypes) {
    const std::u16string_view own = extensionFor(type);
    if (extension.compare(QStringView(own.data(), static_cast<qsizetype>(own.size())),
                          Qt::CaseInsensitive) == 0) {
      return type;
    }
  }
  return std::nullopt;
}

// The dialog tells the type chosen by its filter, or, with the patterns
// hidden, by its name alone ("CSV").
SaveFileType typeOfNameFilter(const QString& filter) {
  for (SaveFileType type : kTypes) {
    const QString full = nameFilterFor(type);
    if (filter == full || filter == full.left(full.indexOf(QLatin1String(" (")))) return type;
  }
  return SaveFileType::Text;
}

QString extensionText(SaveFileType type) {
  const std::u16string_view extension = extensionFor(type);
  return QString(reinterpret_cast<const QChar*>(extension.data()),
                 static_cast<qsizetype>(extension.size()));
}

}  // namespace

std::u16string_view extensionFor(SaveFileType type) {
  switch (type) {
    case SaveFileType::Csv:
      return u"csv";
    case SaveFileType::Html:
      return u"html";
    case SaveFileType::Pdf:
      return u"pdf";
    case SaveFileType::Text:
      break;
  }
  return kDefaultExtension;
}

QString nameFilterFor(SaveFileType type) {
  // The names of the file types are the same in every language.
  switch (type) {
    case SaveFileType::Csv:
      return QStringLiteral("CSV (*.csv)");
    case SaveFileType::Html:
      return QStringLiteral("HTML (*.html)");
    case SaveFileType::Pdf:
      return QStringLiteral("PDF (*.pdf)");
    case SaveFileType::Text:
      break;
  }
  return QStringLiteral("Text (*.txt)");
}

SaveFileType typeOfFileName(std::u16string_view name) {
  const std::size_t dot = name.rfind(u'.');
  if (dot == std::u16string_view::npos) return SaveFileType::Text;
  const std::u16string_view extension = name.substr(dot + 1);
  return typeOfExtension(QStringView(extension.data(), static_cast<qsizetype>(extension.size())))
      .value_or(SaveFileType::Text);
}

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

std::u16string withDefaultExtension(std::u16string_view path, SaveFileType type) {
  std::u16string out(path);
  const std::size_t slash = out.rfind(util::kPathDelimiter);
  const std::size_t nameStart = slash == std::u16string::npos ? 0 : slash + 1;
  // An empty name or a folder ("…/") is no file name to complete.
  if (nameStart < out.size() && out.find(u'.', nameStart) == std::u16string::npos) {
    out += u'.';
    out += extensionFor(type);
  }
  return out;
}

QString fileNameForType(const QString& fileName, SaveFileType type) {
  if (fileName.isEmpty()) return fileName;
  const qsizetype dot = fileName.lastIndexOf(u'.');
  QString base = fileName;
  if (dot > 0 && typeOfExtension(QStringView(fileName).mid(dot + 1))) base.truncate(dot);
  return base + u'.' + extensionText(type);
}

std::optional<SaveChoice> showSaveDialog(QWidget* parent, const SaveDialogSetup& setup) {
  QFileDialog dialog(parent);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  // The list of file types names each by its name, without its pattern;
  // set first, since it fills the list anew.
  dialog.setOption(QFileDialog::HideNameFilterDetails, true);
  QStringList filters;
  for (SaveFileType type : setup.types) filters << nameFilterFor(type);
  if (filters.isEmpty()) filters << nameFilterFor(SaveFileType::Text);
  dialog.setNameFilters(filters);
  dialog.selectNameFilter(nameFilterFor(setup.type));
  // A name typed without extension gets the one of the type shown. The
  // signal tells the type's name as the list shows it, so the dialog is
  // asked for its filter.
  auto followType = [&dialog] {
    dialog.setDefaultSuffix(extensionText(typeOfNameFilter(dialog.selectedNameFilter())));
  };
  followType();
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, followType);
  dialog.setSizeGripEnabled(true);
  if (!setup.folder.isEmpty()) dialog.setDirectory(setup.folder);
  if (!setup.fileName.isEmpty()) dialog.selectFile(setup.fileName);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty() || chosen.first().isEmpty()) return std::nullopt;
  // Qt's paths have "/" on Windows too; the engine's have the system's.
  return SaveChoice(QDir::toNativeSeparators(chosen.first()),
                    typeOfNameFilter(dialog.selectedNameFilter()));
}

}  // namespace scanroll::ui
