// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Fonts.h"

#include <QFile>
#include <QFontDatabase>

namespace scanroll::ui {

void loadApplicationFonts() {
#ifndef Q_OS_WIN
  // fonts-wine installs Tahoma outside fontconfig's folders. On Windows it is
  // a font of the system.
  for (const char* path :
       {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"}) {
    if (QFile::exists(QString::fromLatin1(path)))
      QFontDatabase::addApplicationFont(QString::fromLatin1(path));
  }
#endif
}

QFont windowFont() {
  QFont font(QStringLiteral("Tahoma"));
  font.setPointSize(8);
  font.setStyleHint(QFont::SansSerif);
  return font;
}

namespace {

// "Courier New" where the system has it, else the first fixed-pitch family
// of those that match it best, never a proportional one: the preview's
// columns and the ruler must line up.
QString previewFamily() {
  for (const char* family : {"Courier New", "Liberation Mono", "Cousine", "DejaVu Sans Mono",
                             "Consolas", "Lucida Console"}) {
    const QString name = QString::fromLatin1(family);
    if (QFontDatabase::hasFamily(name) && QFontDatabase::isFixedPitch(name)) return name;
  }
  return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
}

}  // namespace

QFont previewFont() {
  QFont font(previewFamily());
  font.setPointSize(8);
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  return font;
}

}  // namespace scanroll::ui
