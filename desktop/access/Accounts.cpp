// Who has a group, from the account databases the system uses.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Accounts.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <grp.h>
#include <gshadow.h>
#include <map>
#include <pwd.h>
#include <set>
#include <sstream>

namespace folderaccess {

std::vector<std::string> sources(std::string_view nsswitch, std::string_view database)
{
    std::vector<std::string> found;
    std::istringstream lines{std::string(nsswitch)};
    std::string line;
    while (std::getline(lines, line)) {
        line = line.substr(0, line.find('#'));
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        std::istringstream name(line.substr(0, colon));
        std::string word;
        std::string extra;
        if (!(name >> word) || word != database || (name >> extra))
            continue;
        // The sources, without the actions in brackets between them.
        std::string list = line.substr(colon + 1);
        for (std::size_t open = list.find('['); open != std::string::npos; open = list.find('[')) {
            const std::size_t close = list.find(']', open);
            list.replace(open, close == std::string::npos ? std::string::npos : close + 1 - open, " ");
        }
        std::istringstream words(list);
        while (words >> word)
            found.push_back(word);
    }
    return found;
}

std::string unlisted(std::string_view nsswitch, const std::function<bool(const char* file)>& readable)
{
    for (const std::string database : {"passwd", "group", "gshadow"}) {
        std::vector<std::string> named = sources(nsswitch, database);
        if (named.empty() && database == "gshadow")
            named = sources(nsswitch, "group");
        if (named.empty())
            return "/etc/nsswitch.conf nennt für „" + database + "“ keine Quelle";
        for (const std::string& source : named)
            if (source != "files" && source != "systemd")
                return "die Konten kommen auch aus „" + source + "“";
        const std::string file = "/etc/" + database;
        if (std::find(named.begin(), named.end(), "files") != named.end() && !readable(file.c_str()))
            return "„" + file + "“ darf hier nicht gelesen werden";
    }
    return {};
}

bool joinable(const char* password)
{
    return password != nullptr && password[0] != '\0' && std::strcmp(password, "x") != 0 && password[0] != '!'
           && password[0] != '*';
}

namespace {

// Calls `each` for every entry a get…ent_r function lists; its error, or 0 when the listing ended.
template <typename Record, typename Each>
int forEachEntry(int (*next)(Record*, char*, std::size_t, Record**), Each each)
{
    std::vector<char> buffer(4096);
    Record record{};
    Record* result = nullptr;
    for (;;) {
        const int status = next(&record, buffer.data(), buffer.size(), &result);
        if (status == ERANGE && buffer.size() < (std::size_t{1} << 24)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (status == ENOENT || (status == 0 && result == nullptr))
            return 0;
        if (status != 0)
            return status;
        each(*result);
    }
}

bool canRead(const char* file)
{
    std::FILE* opened = std::fopen(file, "re");
    if (opened == nullptr)
        return errno == ENOENT;
    std::fclose(opened);
    return true;
}

std::string nsswitchText()
{
    std::ifstream file("/etc/nsswitch.conf");
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string account(const std::string& name) { return "das Konto „" + name + "“"; }

std::string password(const char* group) { return "wer das Passwort der Gruppe „" + std::string(group) + "“ kennt"; }

// One search for the accounts besides the player and root that have a group, source by source; the first
// one found is kept for the words.
class Search {
public:
    Search(unsigned gid, unsigned player) : gid_(gid), player_(player) {}

    // Each lists its source and returns its error (0: listed to the end).
    int passwdEntries()
    {
        setpwent();
        const int error = forEachEntry<passwd>(getpwent_r, [this](const passwd& entry) {
            uidOf_.emplace(entry.pw_name, entry.pw_uid);
            if (entry.pw_gid == gid_ && !own(entry.pw_uid))
                found(account(entry.pw_name));
        });
        endpwent();
        return error;
    }
    int groupEntries()
    {
        setgrent();
        const int error = forEachEntry<group>(getgrent_r, [this](const group& entry) {
            if (entry.gr_gid != gid_)
                return;
            names_.insert(entry.gr_name);
            members(entry.gr_mem);
            if (joinable(entry.gr_passwd))
                found(password(entry.gr_name));
        });
        endgrent();
        return error;
    }
    // The gshadow entries of the group's names (from groupEntries).
    int gshadowEntries()
    {
        setsgent();
        const int error = forEachEntry<sgrp>(getsgent_r, [this](const sgrp& entry) {
            if (names_.count(entry.sg_namp) == 0)
                return;
            members(entry.sg_mem);
            members(entry.sg_adm);
            if (joinable(entry.sg_passwd))
                found(password(entry.sg_namp));
        });
        endsgent();
        return error;
    }

    const std::string& other() const { return other_; }

private:
    bool own(unsigned uid) const { return uid == player_ || uid == 0; }
    void found(std::string who)
    {
        if (other_.empty())
            other_ = std::move(who);
    }
    // Named members: another account unless the name is the player's or root's (from passwdEntries).
    void members(char** names)
    {
        for (char** name = names; *name != nullptr; ++name) {
            const auto uid = uidOf_.find(*name);
            if (uid == uidOf_.end() || !own(uid->second))
                found(account(*name));
        }
    }

    unsigned gid_;
    unsigned player_;
    std::map<std::string, unsigned> uidOf_;
    std::set<std::string> names_;
    std::string other_;
};

} // namespace

Members membersOf(unsigned gid, unsigned player)
{
    Members members;
    if (std::string why = unlisted(nsswitchText(), canRead); !why.empty()) {
        members.known = Members::Known::Unknown;
        members.who = std::move(why);
        return members;
    }
    Search search(gid, player);
    int error = search.passwdEntries();
    if (error == 0)
        error = search.groupEntries();
    if (error == 0)
        error = search.gshadowEntries();
    if (error != 0) {
        members.known = Members::Known::Unknown;
        members.who = std::string("die Konten lassen sich nicht auflisten: ") + std::strerror(error);
    } else if (!search.other().empty()) {
        members.known = Members::Known::Others;
        members.who = search.other();
    }
    return members;
}

std::string userName(unsigned uid)
{
    const passwd* entry = getpwuid(uid);
    return entry != nullptr ? std::string(entry->pw_name) : std::to_string(uid);
}

std::string groupName(unsigned gid)
{
    const group* entry = getgrgid(gid);
    return entry != nullptr ? std::string(entry->gr_name) : std::to_string(gid);
}

} // namespace folderaccess
