// The error texts a window has shown, each shown once.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <algorithm>
#include <vector>

namespace tk {

// The error texts a window has shown. Each is shown once, until the window forgets them: a broken picture
// file stays broken, and the player was told.
class ShownErrors {
public:
    // True the first time a text is noted, false after that.
    bool note(const QString& text)
    {
        if (std::find(texts_.begin(), texts_.end(), text) != texts_.end())
            return false;
        texts_.push_back(text);
        return true;
    }
    void forget() { texts_.clear(); }

private:
    std::vector<QString> texts_;
};

} // namespace tk
