// The list of pictures the build needs, by path below the output folder, and writing them all.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <vector>

namespace picgen {

// Whether the game embeds a picture, and how its sprite draws it: the form it is stored in.
enum class Embedded { No, Opaque, Keyed };

struct Picture {
    QString path; // relative to the output folder
    QImage image;
    Embedded embedded = Embedded::No;
    const char* resource = nullptr; // an embedded picture's resource name, ":/pictures/<name>.pixels"
};

// Every picture: the field and the six figures under "embedded/", the 19 car files under
// "files/Autos und Figuren/", "files/GameOver.bmp", and the icon in the sizes given as "icons/<size>.png".
std::vector<Picture> drawAll(const std::vector<int>& iconSizes);

// The bytes of an embedded picture as the game stores it (the layout of facts/Pictures.h), made from the
// picture as its bitmap file decodes: the same pixels the game showed when it decoded that file itself.
QByteArray stored(const QImage& decoded, Embedded how);

// Draws every picture and saves it (BMP, the icons PNG) below `outdir`, creating folders as needed; an
// embedded picture also as it is stored, "embedded/<name>.pixels" beside its "embedded/<name>.bmp". Then
// "embedded.qrc", the resource list the build compiles: every embedded picture by its resource name.
// Returns the paths that could not be written; empty on success.
QStringList writeAll(const QString& outdir, const std::vector<int>& iconSizes);

} // namespace picgen
