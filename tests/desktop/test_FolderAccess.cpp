// Tests of the launcher's folder check: the decision on a table of folders, its words against the shell that
// reads their commands back, the account sources it trusts, and real folders with ACLs read through libacl.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/access/Accounts.h"
#include "desktop/access/FolderAccess.h"
#include "desktop/access/FolderAcl.h"
#include "support/WorkDir.h"

#include <acl/libacl.h>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace folderaccess;

namespace {

constexpr unsigned kPlayer = 1000;
constexpr unsigned kOther = 1001;
constexpr unsigned kOwnGroup = 1000;    // only the player has it
constexpr unsigned kSharedGroup = 100;  // another account has it
constexpr unsigned kUnknownGroup = 200; // who has it cannot be known

Members fakeMembers(unsigned gid)
{
    switch (gid) {
    case kOwnGroup: return {};
    case kSharedGroup: return {Members::Known::Others, "das Konto „fremd“"};
    default: return {Members::Known::Unknown, "die Konten kommen auch aus „ldap“"};
    }
}

// A folder's minimal ACL from its mode bits, with the named entries and the mask given in `extra`.
Folder folder(unsigned owner, unsigned group, unsigned mode, std::vector<Entry> extra = {})
{
    Folder f;
    f.owner = owner;
    f.group = group;
    f.sticky = (mode & 01000) != 0;
    f.acl = {{Tag::UserObj, 0, (mode & 0200) != 0}, {Tag::GroupObj, 0, (mode & 020) != 0}};
    f.acl.insert(f.acl.end(), extra.begin(), extra.end());
    f.acl.push_back({Tag::Other, 0, (mode & 02) != 0});
    return f;
}

Entry user(unsigned uid, bool write = true) { return {Tag::User, uid, write}; }
Entry group(unsigned gid, bool write = true) { return {Tag::Group, gid, write}; }
Entry mask(bool write) { return {Tag::Mask, 0, write}; }

} // namespace

// Each kind of folder the launcher meets, with the one verdict it gets.
TEST(FolderAccess, JudgesOwnerModesAclEntriesAndGroups)
{
    Folder link;
    link.kind = Kind::Link;
    Folder file;
    file.kind = Kind::NotFolder;
    struct Case {
        const char* what;
        Folder folder;
        Role role;
        Problem problem;
        bool groupToo = false;
        std::vector<unsigned> users = {};
        std::vector<unsigned> groups = {};
    };
    const std::vector<Case> cases = {
        {"a private folder", folder(kPlayer, kSharedGroup, 0700), Role::Data, Problem::None},
        {"a link", link, Role::Data, Problem::Link},
        {"no folder", file, Role::Data, Problem::NotFolder},
        {"another's folder", folder(kOther, kOwnGroup, 0700), Role::Data, Problem::ForeignOwner},
        {"root's folder as the data folder", folder(0, 0, 0700), Role::Data, Problem::ForeignOwner},
        {"root's folder above", folder(0, 0, 0755), Role::Parent, Problem::None},
        {"another's folder above, even sticky", folder(kOther, 0, 01777), Role::Parent, Problem::ForeignOwner},
        {"all may write", folder(kPlayer, kOwnGroup, 0707), Role::Data, Problem::OthersWrite},
        {"all may write, sticky", folder(kPlayer, kOwnGroup, 01777), Role::Data, Problem::OthersWrite},
        {"all may write above, sticky", folder(0, kSharedGroup, 01777), Role::Parent, Problem::None},
        {"all may write above, no sticky bit", folder(0, kOwnGroup, 0777), Role::Parent, Problem::OthersWrite},
        {"all and a shared group may write", folder(kPlayer, kSharedGroup, 0777), Role::Data, Problem::OthersWrite,
         true},
        {"all and a group unknown may write", folder(kPlayer, kUnknownGroup, 0777), Role::Data, Problem::OthersWrite,
         true},
        {"the player's own group may write", folder(kPlayer, kOwnGroup, 0770), Role::Data, Problem::None},
        {"a shared group may write", folder(kPlayer, kSharedGroup, 0770), Role::Data, Problem::GroupWrite},
        {"a group unknown may write above", folder(kPlayer, kUnknownGroup, 0775), Role::Parent, Problem::GroupWrite},
        {"a shared group may read only", folder(kPlayer, kSharedGroup, 0750), Role::Data, Problem::None},
        {"another account by ACL",
         folder(kPlayer, kOwnGroup, 0700, {user(kOther), mask(true)}),
         Role::Data,
         Problem::Entries,
         false,
         {kOther}},
        {"another account by ACL above",
         folder(kPlayer, kOwnGroup, 0755, {user(kOther), mask(true)}),
         Role::Parent,
         Problem::Entries,
         false,
         {kOther}},
        {"another account by ACL, reading only", folder(kPlayer, kOwnGroup, 0700, {user(kOther, false), mask(true)}),
         Role::Data, Problem::None},
        {"another account by ACL, masked", folder(kPlayer, kOwnGroup, 0700, {user(kOther), mask(false)}), Role::Data,
         Problem::None},
        {"the player and root by ACL", folder(kPlayer, kOwnGroup, 0700, {user(kPlayer), user(0), mask(true)}),
         Role::Data, Problem::None},
        {"a shared group by ACL above",
         folder(kPlayer, kOwnGroup, 0755, {group(kSharedGroup), mask(true)}),
         Role::Parent,
         Problem::Entries,
         false,
         {},
         {kSharedGroup}},
        {"a group unknown by ACL",
         folder(kPlayer, kOwnGroup, 0700, {group(kUnknownGroup), mask(true)}),
         Role::Data,
         Problem::Entries,
         false,
         {},
         {kUnknownGroup}},
        {"the player's own group by ACL", folder(kPlayer, kSharedGroup, 0700, {group(kOwnGroup), mask(true)}),
         Role::Data, Problem::None},
        {"a shared owning group, masked", folder(kPlayer, kSharedGroup, 0770, {user(kPlayer), mask(false)}), Role::Data,
         Problem::None},
        {"several entries at once",
         folder(kPlayer, kOwnGroup, 0700, {user(kOther), user(kOther + 1), group(kSharedGroup), mask(true)}),
         Role::Data,
         Problem::Entries,
         false,
         {kOther, kOther + 1},
         {kSharedGroup}},
        {"all may write, and another account by ACL",
         folder(kPlayer, kOwnGroup, 0707, {user(kOther), mask(true)}),
         Role::Data,
         Problem::OthersWrite,
         true,
         {kOther}},
        {"above, sticky, with another account by ACL", folder(0, 0, 01755, {user(kOther), mask(true)}), Role::Parent,
         Problem::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Verdict verdict = judge(c.folder, c.role, kPlayer, fakeMembers);
        EXPECT_EQ(verdict.problem, c.problem);
        if (c.problem == Problem::OthersWrite) {
            EXPECT_EQ(verdict.groupToo, c.groupToo);
        }
        if (c.problem == Problem::Entries || c.problem == Problem::OthersWrite) {
            EXPECT_EQ(verdict.users, c.users);
            EXPECT_EQ(verdict.groups, c.groups);
        }
    }
}

// Root as the player: root's own folder is the player's.
TEST(FolderAccess, RootPlaysInRootsFolder)
{
    EXPECT_EQ(judge(folder(0, 0, 0700), Role::Data, 0, fakeMembers).problem, Problem::None);
    EXPECT_EQ(judge(folder(kPlayer, 0, 0700), Role::Data, 0, fakeMembers).problem, Problem::ForeignOwner);
}

namespace {

// What sh makes of a command line: its words, each on a line of its own.
std::string wordsOf(const std::string& command)
{
    const std::string script = "set -- " + command + "; for word; do printf '%s\\n' \"$word\"; done";
    std::FILE* shell = popen(("sh -c " + shellQuoted(script)).c_str(), "r");
    if (shell == nullptr)
        return {};
    std::string out;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, shell) != nullptr)
        out += buffer;
    pclose(shell);
    return out;
}

} // namespace

// Every refusal ends with what to change: the command, with the folder's path as the shell reads it back
// (spaces, quotes, a dollar sign), or the one step to take.
TEST(FolderAccess, EveryRefusalEndsWithWhatToChange)
{
    const std::string path = "/heim/Omas 'alte' $Spiele/spiel";
    const Names names{[](unsigned uid) { return uid == kOther ? std::string("fremd") : std::to_string(uid); },
                      [](unsigned gid) { return "gruppe" + std::to_string(gid); }, "o'brien"};
    Folder link;
    link.kind = Kind::Link;
    Folder file;
    file.kind = Kind::NotFolder;
    struct Case {
        Folder folder;
        Role role;
        std::string remedy;  // after "Abhilfe: " or "Abhilfe als root: "; the folder's path follows a command
        std::string command; // its words before the path, one a line
        std::string says;
    };
    const std::vector<Case> cases = {
        {link, Role::Data, "die Verknüpfung an einen anderen Ort verschieben.", "", "ist eine Verknüpfung"},
        {file, Role::Data, "es an einen anderen Ort verschieben.", "", "ist kein Ordner"},
        {folder(kOther, kOwnGroup, 0700), Role::Data, "", "chown\no'brien", "gehört dem Konto „fremd“, nicht dir"},
        {folder(kOther, kOwnGroup, 0755), Role::Parent, "", "chown\no'brien", "weder dir noch root"},
        {folder(kPlayer, kOwnGroup, 0707), Role::Data, "", "chmod\no-w", "dürfen alle schreiben"},
        {folder(kPlayer, kOwnGroup, 0777), Role::Parent, "", "chmod\no-w", "(ohne Sticky-Bit)"},
        {folder(kPlayer, kSharedGroup, 0777), Role::Data, "", "chmod\ngo-w", "dürfen alle schreiben"},
        {folder(kPlayer, kOwnGroup, 0700, {user(kOther), group(kSharedGroup), mask(true)}), Role::Data, "",
         "setfacl\n-x\nu:1001,g:100", "das Konto „fremd“ und die Gruppe „gruppe100“"},
        {folder(kPlayer, kSharedGroup, 0770), Role::Data, "", "chmod\ng-w", "und zu ihr gehört auch das Konto „fremd“"},
        {folder(kPlayer, kUnknownGroup, 0775), Role::Parent, "", "chmod\ng-w",
         "lässt sich hier nicht feststellen (die Konten kommen auch aus „ldap“)"},
    };
    for (const Case& c : cases) {
        const Verdict verdict = judge(c.folder, c.role, kPlayer, fakeMembers);
        const std::string line = refusal(verdict, c.folder, c.role, path, names);
        SCOPED_TRACE(line);
        EXPECT_NE(line.find("„" + path + "“"), std::string::npos) << "names the folder";
        EXPECT_NE(line.find(c.says), std::string::npos);
        EXPECT_EQ(line.find('\n'), std::string::npos) << "one line";
        if (c.command.empty()) {
            const std::string tail = "Abhilfe: " + c.remedy;
            ASSERT_GE(line.size(), tail.size());
            EXPECT_EQ(line.substr(line.size() - tail.size()), tail);
            continue;
        }
        // The command after "Abhilfe: " (or "Abhilfe als root: "), word for word as the shell reads it, the
        // folder's very path the last.
        const std::size_t at = line.find(": ", line.rfind("Abhilfe"));
        ASSERT_NE(at, std::string::npos);
        EXPECT_EQ(wordsOf(line.substr(at + 2)), c.command + "\n" + path + "\n");
    }
    const std::string line = unexamined(Role::Data, path, "Keine Berechtigung");
    EXPECT_NE(line.find("(Keine Berechtigung)"), std::string::npos);
    EXPECT_NE(line.find("Abhilfe: "), std::string::npos);
}

// The sources trusted to list every account: files and systemd only, for passwd, group and gshadow (which
// takes group's when it has no line), each of their files readable or absent.
TEST(FolderAccess, KnowsTheAccountsOnlyFromSourcesThatListThemWhole)
{
    EXPECT_EQ(sources("passwd: files [NOTFOUND=return] ldap # comment\n group:files\n", "passwd"),
              (std::vector<std::string>{"files", "ldap"}));
    EXPECT_EQ(sources("#passwd: ldap\npasswdx: nis\n", "passwd"), std::vector<std::string>{});
    const auto all = [](const char*) { return true; };
    struct Case {
        const char* nsswitch;
        const char* unreadable; // a file the process may not read, or nullptr
        const char* why;        // a part of the reason, or "" when every account is known
    };
    const Case cases[] = {
        {"passwd: files systemd\ngroup: files systemd\ngshadow: files\n", nullptr, ""},
        {"passwd: files\ngroup: files\n", nullptr, ""},
        {"passwd: files\ngroup: files\n", "/etc/gshadow", "„/etc/gshadow“ darf hier nicht gelesen werden"},
        {"passwd: files\ngroup: files\ngshadow: systemd\n", "/etc/gshadow", ""},
        {"passwd: files\ngroup: files\ngshadow: files\n", "/etc/group", "„/etc/group“"},
        {"passwd: files ldap\ngroup: files\n", nullptr, "„ldap“"},
        {"passwd: files\ngroup: sss files\n", nullptr, "„sss“"},
        {"passwd: files\ngroup: files\ngshadow: files nis\n", nullptr, "„nis“"},
        {"passwd: compat\ngroup: compat\n", nullptr, "„compat“"},
        {"passwd: files\n", nullptr, "„group“ keine Quelle"},
        {"", nullptr, "„passwd“ keine Quelle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nsswitch);
        const std::string unreadable = c.unreadable != nullptr ? c.unreadable : "";
        const std::string why = unlisted(c.nsswitch, [&](const char* file) { return unreadable != file; });
        if (*c.why == '\0')
            EXPECT_EQ(why, "");
        else
            EXPECT_NE(why.find(c.why), std::string::npos) << why;
        EXPECT_EQ(unlisted(c.nsswitch, all).empty(), *c.why == '\0' || c.unreadable != nullptr);
    }
}

// A password of the group lets whoever knows it in; an empty, a locked one or the pointer to gshadow do not.
TEST(FolderAccess, GroupPasswordsThatLetOthersJoin)
{
    struct Case {
        const char* password;
        bool lets;
    };
    const Case cases[] = {{"", false},  {"x", false},           {"!", false},    {"!$6$salz$hash", false},
                          {"*", false}, {"$6$salz$hash", true}, {"geheim", true}};
    for (const Case& c : cases)
        EXPECT_EQ(joinable(c.password), c.lets) << c.password;
    EXPECT_FALSE(joinable(nullptr));
}

namespace {

// Sets the folder's access ACL from its text form; false where the file system takes no ACLs.
bool setAcl(const char* path, const char* text)
{
    acl_t acl = acl_from_text(text);
    if (acl == nullptr)
        return false;
    const int set = acl_set_file(path, ACL_TYPE_ACCESS, acl);
    const int error = errno;
    acl_free(acl);
    if (set != 0 && error != ENOTSUP)
        ADD_FAILURE() << "setting the ACL " << text << " failed: " << std::strerror(error);
    return set == 0;
}

} // namespace

// Real folders as the check reads them: the kind at the name, the minimal ACL of the mode bits, and named
// entries with the mask that caps them.
TEST(FolderAccess, ReadsRealFoldersAndTheirAcls)
{
    WorkDir dir(false);
    namespace fs = std::filesystem;
    const unsigned player = getuid();
    const unsigned other = player + 4711;
    const auto own = [](unsigned) { return Members{}; };

    fs::create_directory("eigen");
    ASSERT_EQ(chmod("eigen", 0770), 0);
    Examined examined = examine("eigen");
    ASSERT_EQ(examined.error, 0);
    EXPECT_EQ(examined.folder.kind, Kind::Folder);
    EXPECT_EQ(examined.folder.owner, player);
    EXPECT_EQ(examined.folder.group, getgid());
    ASSERT_EQ(examined.folder.acl.size(), 3u) << "the minimal ACL of the mode bits";
    const auto shared = [](unsigned) { return Members{Members::Known::Others, "das Konto „fremd“"}; };
    EXPECT_EQ(judge(examined.folder, Role::Data, player, own).problem, Problem::None);
    EXPECT_EQ(judge(examined.folder, Role::Data, player, shared).problem, Problem::GroupWrite);

    fs::create_directory_symlink("eigen", "verknüpfung");
    EXPECT_EQ(examine("verknüpfung").folder.kind, Kind::Link);
    writeFile("datei", "meins");
    EXPECT_EQ(examine("datei").folder.kind, Kind::NotFolder);
    EXPECT_EQ(examine("fehlt").error, ENOENT);

    fs::create_directory("acl");
    const std::string named = "u:" + std::to_string(other) + ":rwx,g::---,o::---";
    if (!setAcl("acl", ("u::rwx," + named + ",m::rwx").c_str()))
        GTEST_SKIP() << "the file system of the temporary folder takes no ACLs";
    examined = examine("acl");
    ASSERT_EQ(examined.error, 0);
    Verdict verdict = judge(examined.folder, Role::Data, player, own);
    EXPECT_EQ(verdict.problem, Problem::Entries);
    EXPECT_EQ(verdict.users, std::vector<unsigned>{other});

    ASSERT_TRUE(setAcl("acl", ("u::rwx," + named + ",m::r-x").c_str()));
    EXPECT_EQ(judge(examine("acl").folder, Role::Data, player, own).problem, Problem::None) << "the mask caps it";

    // The folder above, which the player need not be able to read: looked at without opening it for reading.
    ASSERT_TRUE(setAcl("acl", ("u::-wx," + named + ",m::rwx").c_str()));
    EXPECT_EQ(judge(examine("acl").folder, Role::Parent, player, own).problem, Problem::Entries);
}
