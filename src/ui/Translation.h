// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's texts in the messages language, and the toolkit's own texts
// (the save dialog, the edits' context menus) in the user's language.
//
// The window's texts are written in German, each in
// QCoreApplication::translate("window" | "dialogs" | "messages", "...") (or
// QT_TRANSLATE_NOOP where a table holds it); their English is in
// src/ui/translations/scanroll_en.ts, compiled to scanroll_en.qm.
#include <QLocale>
#include <QString>

#include "platform/MessagesLanguage.h"

class QCoreApplication;
class QTranslator;

namespace scanroll::ui {

// Installs the toolkit's translation for `locale` into `app`, which owns it:
// from the toolkit's own translations folder, else from `folder`, the
// window's catalogues (where the Windows build, whose Qt is linked in, puts
// the toolkit's German). Null when neither holds one for that language (the
// toolkit then speaks English).
QTranslator* installToolkitTranslation(QCoreApplication& app, const QLocale& locale,
                                       const QString& folder);

// Installs the window's catalogue for `language` from `folder` into `app`,
// which owns it. German needs none (null); null too when the catalogue
// cannot be loaded from `folder` (the texts then stay German).
QTranslator* installProgramTranslation(QCoreApplication& app, platform::MessagesLanguage language,
                                       const QString& folder);

// The folder of the window's catalogues below a program data folder.
QString translationsFolder(const QString& dataFolder);

}  // namespace scanroll::ui
