// The memory this process holds.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/Memory.h"

#include <QFile>
#include <QList>
#include <unistd.h>

// Takes the second field of /proc/self/statm, the resident pages, and converts it: 1000 pages of
// 4096 bytes give 4000.
long residentKb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * sysconf(_SC_PAGESIZE) / 1024 : 0;
}
