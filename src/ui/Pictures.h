// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's pictures by their resource path without the suffix
// ("icons/store", "dialog-icons/ok"): the SVG where Qt draws SVG, otherwise
// the PNG renderings the build made of it, each of its sizes.
#include <QIcon>
#include <QString>

namespace scanroll::ui {

QIcon pictureIcon(const QString& name);

}  // namespace scanroll::ui
