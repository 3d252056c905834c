// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The look of the main window's check boxes and radio buttons where the
// toolkit's style differs from the design: a 13-pixel box with the caption
// starting 4 pixels after it, so that the designed widths hold their captions.
#include <QProxyStyle>

namespace scanroll::ui {

class CompactIndicatorStyle : public QProxyStyle {
  Q_OBJECT

 public:
  int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr) const override;
};

}  // namespace scanroll::ui
