// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A group box drawn as the main window's option groups are designed: the
// frame begins half a line below its top edge, with the caption drawn over
// the frame's top line; its controls are placed from the box's outer edge.
#include <QGroupBox>

namespace scanroll::ui {

class EtchedGroupBox : public QGroupBox {
  Q_OBJECT

 public:
  using QGroupBox::QGroupBox;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace scanroll::ui
