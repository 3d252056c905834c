// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/CompactIndicatorStyle.h"

namespace scanroll::ui {

// Fixes the check box and radio button measurements at one size whatever the base style answers,
// so a layout can count on them.
int CompactIndicatorStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                                       const QWidget* widget) const {
  switch (metric) {
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
    case PM_ExclusiveIndicatorWidth:
    case PM_ExclusiveIndicatorHeight:
      return 13;
    case PM_CheckBoxLabelSpacing:
    case PM_RadioButtonLabelSpacing:
      return 4;
    default:
      // Other metrics must reach the base style, or they would lose their platform values.
      return QProxyStyle::pixelMetric(metric, option, widget);
  }
}

}  // namespace scanroll::ui
