// Whether a folder is the player's own, and the words that refuse one.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "FolderAccess.h"

namespace folderaccess {

namespace {

// Whether the ACL's mask lets the named entries and the owning group write (so where there is no mask).
bool maskLetsWrite(const std::vector<Entry>& acl)
{
    for (const Entry& entry : acl)
        if (entry.tag == Tag::Mask)
            return entry.write;
    return true;
}

// The verdict on who may write in a folder of an owner that is allowed: everyone (the others' entry), named
// accounts and groups, and the owning group, each that may write besides the player and root.
Verdict writers(const Folder& folder, unsigned player, const MembersOf& membersOf)
{
    Verdict verdict;
    const bool mask = maskLetsWrite(folder.acl);
    bool othersWrite = false;
    bool groupRefused = false;
    for (const Entry& entry : folder.acl) {
        // The mask caps what named entries and the owning group may; the owner's and the others' entries stand.
        const bool masked = entry.tag == Tag::User || entry.tag == Tag::Group || entry.tag == Tag::GroupObj;
        if (!entry.write || (masked && !mask))
            continue;
        switch (entry.tag) {
        case Tag::Other: othersWrite = true; break;
        case Tag::User:
            if (entry.id != player && entry.id != 0)
                verdict.users.push_back(entry.id);
            break;
        case Tag::Group:
            if (membersOf(entry.id).known != Members::Known::OnlyPlayer)
                verdict.groups.push_back(entry.id);
            break;
        case Tag::GroupObj:
            verdict.members = membersOf(folder.group);
            groupRefused = verdict.members.known != Members::Known::OnlyPlayer;
            break;
        case Tag::UserObj:
        case Tag::Mask: break;
        }
    }
    const bool entries = !verdict.users.empty() || !verdict.groups.empty();
    if (othersWrite) {
        verdict.problem = Problem::OthersWrite;
        // chmod's group bits are the mask where there is one, so go-w takes the named entries' write too.
        verdict.groupToo = groupRefused || entries;
    } else if (entries) {
        verdict.problem = Problem::Entries;
    } else if (groupRefused) {
        verdict.problem = Problem::GroupWrite;
    }
    return verdict;
}

} // namespace

Verdict judge(const Folder& folder, Role role, unsigned player, const MembersOf& membersOf)
{
    Verdict verdict;
    if (folder.kind != Kind::Folder) {
        verdict.problem = folder.kind == Kind::Link ? Problem::Link : Problem::NotFolder;
        return verdict;
    }
    if (folder.owner != player && !(role == Role::Parent && folder.owner == 0)) {
        verdict.problem = Problem::ForeignOwner;
        return verdict;
    }
    if (role == Role::Parent && folder.sticky)
        return verdict;
    return writers(folder, player, membersOf);
}

std::string shellQuoted(std::string_view word)
{
    std::string quoted = "'";
    for (const char c : word) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

namespace {

std::string inQuotes(std::string_view text) { return "„" + std::string(text) + "“"; }

// "Der Ordner „…“" or "Im Ordner „…“", for the parent with where the player's folder lies.
std::string folderPhrase(std::string_view preposition, Role role, std::string_view shown)
{
    std::string phrase = std::string(preposition) + " Ordner " + inQuotes(shown);
    if (role == Role::Parent)
        phrase += ", in dem „spiel“ liegt,";
    return phrase;
}

// "das Konto „a“, die Gruppe „b“ und die Gruppe „c“".
std::string entryList(const Verdict& verdict, const Names& names)
{
    std::vector<std::string> items;
    for (const unsigned uid : verdict.users)
        items.push_back("das Konto " + inQuotes(names.user(uid)));
    for (const unsigned gid : verdict.groups)
        items.push_back("die Gruppe " + inQuotes(names.group(gid)));
    std::string list;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            list += i + 1 == items.size() ? " und " : ", ";
        list += items[i];
    }
    return list;
}

// setfacl's list of the entries to remove: "u:4712,g:4713".
std::string entriesToRemove(const Verdict& verdict)
{
    std::string entries;
    for (const unsigned uid : verdict.users)
        entries += (entries.empty() ? "u:" : ",u:") + std::to_string(uid);
    for (const unsigned gid : verdict.groups)
        entries += (entries.empty() ? "g:" : ",g:") + std::to_string(gid);
    return entries;
}

const char* const kNotHere = "; dort startet das Spiel nicht. Abhilfe: ";

} // namespace

std::string refusal(const Verdict& verdict, const Folder& folder, Role role, std::string_view shown, const Names& names)
{
    const std::string path = shellQuoted(shown);
    switch (verdict.problem) {
    case Problem::None: return {};
    case Problem::Link:
        return folderPhrase("Der", role, shown)
               + " ist eine Verknüpfung; die Highscores kommen nur in einen echten eigenen Ordner. Abhilfe: die "
                 "Verknüpfung an einen anderen Ort verschieben.";
    case Problem::NotFolder:
        return inQuotes(shown)
               + " ist kein Ordner; die Highscores kommen nur in einen echten eigenen Ordner. Abhilfe: es an einen "
                 "anderen Ort verschieben.";
    case Problem::ForeignOwner:
        return folderPhrase("Der", role, shown) + " gehört dem Konto " + inQuotes(names.user(folder.owner))
               + (role == Role::Data ? ", nicht dir" : ", weder dir noch root")
               + "; dort startet das Spiel nicht. Abhilfe als root: chown " + shellQuoted(names.player) + " " + path;
    case Problem::OthersWrite:
        return folderPhrase("Im", role, shown) + " dürfen alle schreiben"
               + (role == Role::Parent ? " (ohne Sticky-Bit)" : "") + kNotHere + "chmod "
               + (verdict.groupToo ? "go-w " : "o-w ") + path;
    case Problem::Entries:
        return folderPhrase("Im", role, shown)
               + (verdict.users.size() + verdict.groups.size() == 1 ? " darf" : " dürfen") + " laut seiner ACL auch "
               + entryList(verdict, names) + " schreiben" + kNotHere + "setfacl -x " + entriesToRemove(verdict) + " "
               + path;
    case Problem::GroupWrite: {
        std::string line = folderPhrase("Im", role, shown) + " darf seine Gruppe " + inQuotes(names.group(folder.group))
                           + " schreiben, ";
        if (verdict.members.known == Members::Known::Unknown)
            line += "und wer zu ihr gehört, lässt sich hier nicht feststellen (" + verdict.members.who + ")";
        else
            line += "und zu ihr gehört auch " + verdict.members.who;
        return line + kNotHere + "chmod g-w " + path;
    }
    }
    return {};
}

std::string unexamined(Role role, std::string_view shown, std::string_view reason)
{
    return folderPhrase("Der", role, shown) + " lässt sich nicht prüfen (" + std::string(reason)
           + "); dort startet das Spiel nicht. Abhilfe: XDG_DATA_HOME auf einen Ordner setzen, den du betreten darfst.";
}

} // namespace folderaccess
