// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Pictures.h"

#include <QDir>
#include <QStringList>

// The pictures live in this static library's resources, which the linker
// keeps only when something refers to them.
static void initPictureResources() {
#if defined(SCANROLL_PNG_PICTURES)
  Q_INIT_RESOURCE(scanroll_pictures);
#else
  Q_INIT_RESOURCE(icons);
  Q_INIT_RESOURCE(dialog_icons);
#endif
}

namespace scanroll::ui {

QIcon pictureIcon(const QString& name) {
  static const bool initialised = (initPictureResources(), true);
  (void)initialised;
  const QString path = QStringLiteral(":/") + name;
#if defined(SCANROLL_PNG_PICTURES)
  // One file per size ("20.png", "40.png"): the icon picks the one nearest
  // to the size and the screen's scale it is drawn at.
  QIcon icon;
  const QDir folder(path);
  for (const QString& file : folder.entryList({QStringLiteral("*.png")}, QDir::Files)) {
    icon.addFile(folder.filePath(file));
  }
  return icon;
#else
  return QIcon(path + QStringLiteral(".svg"));
#endif
}

}  // namespace scanroll::ui
