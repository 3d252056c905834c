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

QFont previewFont() {
  QFont font(QStringLiteral("Courier New"));
  font.setPointSize(8);
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  return font;
}

}  // namespace scanroll::ui
