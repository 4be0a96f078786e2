// Whether a folder is the player's own (no one but the player and root may write in it), decided from its
// owner, its access ACL and who has its groups; and the one line that refuses a folder with what to change.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace folderaccess {

// The player's folder itself, or the one above it: that one may also be root's, and may let others write
// when its sticky bit keeps them from renaming or replacing what is not theirs.
enum class Role { Data, Parent };

// An entry of a folder's access ACL; a folder without an ACL has the minimal one of its mode bits.
enum class Tag { UserObj, User, GroupObj, Group, Mask, Other };
struct Entry {
    Tag tag = Tag::Other;
    unsigned id = 0; // the account of a User entry, the group of a Group entry
    bool write = false;
};

enum class Kind { Folder, Link, NotFolder };
struct Folder {
    Kind kind = Kind::Folder;
    unsigned owner = 0;
    unsigned group = 0;
    bool sticky = false;
    std::vector<Entry> acl;
};

// Who has a group besides the player and root, as the account sources tell.
struct Members {
    enum class Known { OnlyPlayer, Others, Unknown };
    Known known = Known::OnlyPlayer;
    // Others: one who also has it ("das Konto „fremd“"); Unknown: why no one can tell.
    std::string who;
};
using MembersOf = std::function<Members(unsigned gid)>;

enum class Problem { None, Link, NotFolder, ForeignOwner, OthersWrite, Entries, GroupWrite };

struct Verdict {
    Problem problem = Problem::None;
    // OthersWrite: the group class must lose its write as well (chmod go-w, not o-w).
    bool groupToo = false;
    // The named ACL entries that let another account write: accounts, groups.
    std::vector<unsigned> users;
    std::vector<unsigned> groups;
    // Who else has the folder's own group, when that group may write.
    Members members;
};

// The one decision: a link or no folder, an owner other than the player (for the parent: or root), and then
// each ACL entry that may write (named entries and the owning group through the mask): the player, root and a
// group only they have may; anyone else makes the folder another's. membersOf is asked only for a group that
// may write.
Verdict judge(const Folder& folder, Role role, unsigned player, const MembersOf& membersOf);

// Names for the words: of accounts and groups by number, and the player's login name.
struct Names {
    std::function<std::string(unsigned)> user;
    std::function<std::string(unsigned)> group;
    std::string player;
};

// The German line that refuses the folder, shown as `shown`, ending in what to change: a command with the
// folder's path quoted for the shell, or the one step to take. Empty when the verdict refuses nothing.
std::string refusal(const Verdict& verdict, const Folder& folder, Role role, std::string_view shown,
                    const Names& names);

// The line for a folder that could not be looked at, with the system's reason.
std::string unexamined(Role role, std::string_view shown, std::string_view reason);

// The word as a POSIX shell reads it back: in single quotes, each ' as '\''.
std::string shellQuoted(std::string_view word);

} // namespace folderaccess
