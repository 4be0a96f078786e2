// The list of pictures the build needs, by path below the output folder, and writing them all.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <vector>

namespace picgen {

struct Picture {
    QString path; // relative to the output folder
    QImage image;
};

// All 31 pictures: the field and the six figures under "embedded/", the 19 car files under
// "files/Autos und Figuren/", "files/GameOver.bmp", and the icon in four sizes as "icons/<size>.png".
std::vector<Picture> drawAll();

// Draws every picture and saves it (BMP, the icons PNG) below `outdir`, creating folders as needed.
// Returns the paths that could not be written; empty on success.
QStringList writeAll(const QString& outdir);

} // namespace picgen
