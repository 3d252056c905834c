// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The toolkit's own texts (the save dialog, the edits' context menus) in the
// user's language, like the rest of the program's texts.
#include <QLocale>

class QCoreApplication;
class QTranslator;

namespace scanroll::ui {

// Installs the toolkit's translation for `locale` into `app`, which owns it.
// Null when no translation for that language is installed (the toolkit then
// speaks English).
QTranslator* installToolkitTranslation(QCoreApplication& app, const QLocale& locale);

}  // namespace scanroll::ui
