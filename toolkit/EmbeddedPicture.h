// The pictures the build embeds in the program, read where they lie.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>

namespace tk {

// An embedded picture (":/..."), stored by the build as its sprite draws it (the layout of facts/Pictures.h):
// wrapped where it lies in the binary's read-only data, never copied. Opaque ones are RGB32, keyed ones
// ARGB32_Premultiplied. Null when there is no such resource or it holds no picture stored that way.
// Anything that would write to it (painting on it, bits(), setPixel) detaches a copy first: only read it.
QImage embeddedPicture(const QString& path);

} // namespace tk
