#ifndef OWNERSHIP_H
#define OWNERSHIP_H

#include <QString>

#include <sys/stat.h>

// Whom a file or folder can be believed from: the user running the wizard or
// root, and only while no other user can write it. The same rule keeps other
// users' libraries from being loaded and their template folders from being
// rendered.
namespace ownership {

// The user's name, or the number where it has none.
QString userName(uid_t uid);
// The user running the wizard or root.
bool trustedOwner(uid_t uid);
// Why info's owner or mode lets another user change it, as the end of a
// sentence that begins with "it" ("belongs to nobody, neither to you nor to
// root", "is writable by every user"); empty when it passes. A sticky folder
// writable by all passes where stickyAllowed is set.
QString flaw(const struct stat &info, bool stickyAllowed = false);

} // namespace ownership

#endif
