// Whether the program is ending: the main window that has been closed, while it stays closed.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/ProgramEnd.h"

namespace tk {

namespace {

const void* closedMain = nullptr;

} // namespace

bool programEnding() { return closedMain != nullptr; }

void mainWindowClosed(const void* window) { closedMain = window; }

void mainWindowBack(const void* window)
{
    if (closedMain == window)
        closedMain = nullptr;
}

} // namespace tk
