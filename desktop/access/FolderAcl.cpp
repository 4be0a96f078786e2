// A folder's owner, group, sticky bit and access ACL, read through one descriptor.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "FolderAcl.h"

#include <acl/libacl.h>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/acl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace folderaccess {

namespace {

// The ACL's entries; false with errno set when libacl fails.
bool readEntries(acl_t acl, std::vector<Entry>& entries)
{
    acl_entry_t entry = nullptr;
    for (int which = ACL_FIRST_ENTRY;; which = ACL_NEXT_ENTRY) {
        const int got = acl_get_entry(acl, which, &entry);
        if (got == 0)
            return true;
        acl_tag_t tag = ACL_UNDEFINED_TAG;
        acl_permset_t permissions = nullptr;
        if (got < 0 || acl_get_tag_type(entry, &tag) != 0 || acl_get_permset(entry, &permissions) != 0)
            return false;
        Entry read;
        const int write = acl_get_perm(permissions, ACL_WRITE);
        if (write < 0)
            return false;
        read.write = write == 1;
        switch (tag) {
        case ACL_USER_OBJ: read.tag = Tag::UserObj; break;
        case ACL_GROUP_OBJ: read.tag = Tag::GroupObj; break;
        case ACL_MASK: read.tag = Tag::Mask; break;
        case ACL_OTHER: read.tag = Tag::Other; break;
        case ACL_USER:
        case ACL_GROUP: {
            read.tag = tag == ACL_USER ? Tag::User : Tag::Group;
            void* qualifier = acl_get_qualifier(entry);
            if (qualifier == nullptr)
                return false;
            read.id = tag == ACL_USER ? *static_cast<uid_t*>(qualifier) : *static_cast<gid_t*>(qualifier);
            acl_free(qualifier);
            break;
        }
        default: errno = EINVAL; return false;
        }
        entries.push_back(read);
    }
}

} // namespace

Examined examine(const char* path)
{
    Examined examined;
    // O_PATH needs no read permission: the folder above may well be root's, 0711.
    const int fd = open(path, O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        examined.error = errno;
        return examined;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        examined.error = errno;
        close(fd);
        return examined;
    }
    Folder& folder = examined.folder;
    folder.owner = st.st_uid;
    folder.group = st.st_gid;
    folder.sticky = (st.st_mode & S_ISVTX) != 0;
    if (!S_ISDIR(st.st_mode)) {
        folder.kind = S_ISLNK(st.st_mode) ? Kind::Link : Kind::NotFolder;
        close(fd);
        return examined;
    }
    // libacl reads a descriptor only when it is open for reading; by the descriptor's name in /proc it reads
    // this very folder, whatever has been renamed meanwhile.
    const std::string byDescriptor = "/proc/self/fd/" + std::to_string(fd);
    acl_t acl = acl_get_file(byDescriptor.c_str(), ACL_TYPE_ACCESS);
    if (acl == nullptr && errno == ENOTSUP)
        acl = acl_from_mode(st.st_mode);
    if (acl == nullptr || !readEntries(acl, folder.acl))
        examined.error = errno;
    if (acl != nullptr)
        acl_free(acl);
    close(fd);
    return examined;
}

} // namespace folderaccess
