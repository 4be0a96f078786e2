// The launcher's check of the player's folder and the one above it: whether anyone but the player (and root)
// may write in them, asked of the real ACL and every account source. Silent with status 0 when all are the
// player's own; otherwise one German line that says what to change, and status 1.
// check-folder {data|parent} <folder> <name to show> …
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Accounts.h"
#include "FolderAccess.h"
#include "FolderAcl.h"

#include <clocale>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

void say(const std::string& line) { std::fprintf(stderr, "spiel: %s\n", line.c_str()); }

int check(int argc, char** argv)
{
    using namespace folderaccess;
    const unsigned player = getuid();
    const Names names{userName, groupName, userName(player)};
    for (int i = 1; i + 2 < argc; i += 3) {
        const std::string_view kind = argv[i];
        const Role role = kind == "parent" ? Role::Parent : Role::Data;
        const char* shown = argv[i + 2];
        const Examined examined = examine(argv[i + 1]);
        if (examined.error != 0) {
            say(unexamined(role, shown, std::strerror(examined.error)));
            return 1;
        }
        const Verdict verdict =
            judge(examined.folder, role, player, [player](unsigned gid) { return membersOf(gid, player); });
        if (verdict.problem != Problem::None) {
            say(refusal(verdict, examined.folder, role, shown, names));
            return 1;
        }
    }
    return 0;
}

bool usable(int argc, char** argv)
{
    if (argc < 4 || (argc - 1) % 3 != 0)
        return false;
    for (int i = 1; i < argc; i += 3)
        if (std::string_view(argv[i]) != "data" && std::string_view(argv[i]) != "parent")
            return false;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // The system's reasons (strerror) in the player's language.
    std::setlocale(LC_MESSAGES, "");
    if (!usable(argc, argv)) {
        std::fprintf(stderr, "usage: %s {data|parent} <folder> <name to show> …\n", argv[0]);
        return 2;
    }
    try {
        return check(argc, argv);
    } catch (const std::exception& error) {
        say(std::string("Die Ordner lassen sich nicht prüfen: ") + error.what());
        return 1;
    }
}
