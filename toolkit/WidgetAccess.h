// The Qt widgets behind edit fields and buttons, made if not made yet: for the toolkit itself and for tests
// that look at focus, geometry or typing. No layer above the toolkit includes this (tools/check-layers.sh).
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/Button.h"
#include "toolkit/EditField.h"

class QLineEdit;
class QPushButton;

namespace tk {

inline QLineEdit& qtWidget(const EditField& field) { return field.widget(); }
inline QPushButton& qtWidget(const Button& button) { return button.widget(); }

} // namespace tk
