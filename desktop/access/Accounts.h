// Who has a group besides the player and root, asked of the account databases through glibc's NSS (passwd,
// group, gshadow), and whether the sources that /etc/nsswitch.conf names for them can be listed whole.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FolderAccess.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace folderaccess {

// The sources an nsswitch.conf text names for a database ("files", "systemd", "ldap" …) on all its lines,
// without the [actions]; none when no line names the database.
std::vector<std::string> sources(std::string_view nsswitch, std::string_view database);

// Why not every account that has a group can be known from the sources of passwd, group and gshadow (which
// takes group's where it has no line of its own): a source that no listing shows whole (a directory service),
// a database without a source, or a file of the files source that this process may not read (readable says;
// a file that is not there lists nobody). Empty when every account can be known.
std::string unlisted(std::string_view nsswitch, const std::function<bool(const char* file)>& readable);

// A gshadow or group password that lets anyone who knows it join the group (newgrp, sg): not empty, not
// "x" (see gshadow), not locked ("!…", "*…").
bool joinable(const char* password);

// Who has the group besides the player and root, from this system's sources: as the primary group of an
// account, as a member of a group entry of that number (under any name), or in gshadow as a member, an
// administrator (who can add members) or through a password.
Members membersOf(unsigned gid, unsigned player);

// The account's or group's name, or its number when it has none.
std::string userName(unsigned uid);
std::string groupName(unsigned gid);

} // namespace folderaccess
