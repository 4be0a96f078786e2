// A folder as the check sees it: opened without following a link at its name, its owner, group and sticky
// bit, and its access ACL as libacl reads it (the minimal ACL of the mode bits where there is none, or where
// the file system takes no ACLs).
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FolderAccess.h"

namespace folderaccess {

struct Examined {
    Folder folder;
    int error = 0; // errno when the folder could not be looked at
};

Examined examine(const char* path);

} // namespace folderaccess
