#include "ownership.h"

#include <QByteArray>
#include <QCoreApplication>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace {

// A user's private group (same name as the user, its primary group, nobody
// else in it) gives write access to nobody but that user: files made with the
// umask 002 of such systems are not writable by others.
bool isPrivateGroup(uid_t owner, gid_t gid)
{
    const passwd *user = ::getpwuid(owner);
    if (!user || user->pw_gid != gid)
        return false;
    const QByteArray name(user->pw_name);
    const group *members = ::getgrgid(gid);
    if (!members || name != members->gr_name)
        return false;
    for (char **member = members->gr_mem; *member; ++member) {
        if (name != *member)
            return false;
    }
    return true;
}

} // namespace

QString ownership::userName(uid_t uid)
{
    const passwd *user = ::getpwuid(uid);
    return user ? QString::fromLocal8Bit(user->pw_name) : QString::number(uid);
}

bool ownership::trustedOwner(uid_t uid)
{
    return uid == 0 || uid == ::geteuid();
}

QString ownership::flaw(const struct stat &info, bool stickyAllowed)
{
    if (!trustedOwner(info.st_uid))
        return QCoreApplication::translate(
            "pluginTrust", "belongs to %1, neither to you nor to root")
            .arg(userName(info.st_uid));
    if (stickyAllowed && (info.st_mode & S_ISVTX))
        return QString();
    if (info.st_mode & S_IWOTH)
        return QCoreApplication::translate("pluginTrust", "is writable by every user");
    if ((info.st_mode & S_IWGRP) && !isPrivateGroup(info.st_uid, info.st_gid)) {
        const group *writers = ::getgrgid(info.st_gid);
        return QCoreApplication::translate("pluginTrust", "is writable by the group %1")
            .arg(writers ? QString::fromLocal8Bit(writers->gr_name) : QString::number(info.st_gid));
    }
    return QString();
}
