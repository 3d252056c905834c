// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace scanroll::ui {
namespace {

// Both installers end here: a translator that failed to load or install is deleted at once rather
// than left as an unused child of the application, and null reports it.
QTranslator* install(QTranslator* translator, bool loaded) {
  if (!loaded || !QCoreApplication::installTranslator(translator)) {
    delete translator;
    return nullptr;
  }
  return translator;
}

}  // namespace

QTranslator* installToolkitTranslation(QCoreApplication& app, const QLocale& locale,
                                       const QString& folder) {
  auto* translator = new QTranslator(&app);
  const auto loadFrom = [&](const QString& from) {
    return translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), from);
  };
  // The second folder is tried only when the first load fails; for de_AT each try accepts
  // qtbase_de_AT or the more general qtbase_de.
  return install(translator,
                 loadFrom(QLibraryInfo::path(QLibraryInfo::TranslationsPath)) || loadFrom(folder));
}

QTranslator* installProgramTranslation(QCoreApplication& app, platform::MessagesLanguage language,
                                       const QString& folder) {
  if (language == platform::MessagesLanguage::German) return nullptr;
  auto* translator = new QTranslator(&app);
  // Every language but German gets the English catalogue; load() appends the ".qm" itself.
  return install(translator, translator->load(QStringLiteral("scanroll_en"), folder));
}

// Only joins text, without checking that the folder exists: "/usr/share" gives
// "/usr/share/scanroll/translations".
QString translationsFolder(const QString& dataFolder) {
  return dataFolder + QStringLiteral("/scanroll/translations");
}

}  // namespace scanroll::ui
