#include "transfer/folderchangewatch.h"

#include <QFile>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// File systems whose changes all pass through this machine's kernel, so that
// inotify hears every one. Shares (NFS, SMB/CIFS, FUSE) are left out.
bool isLocalFileSystem(const QByteArray &dir) {
    struct statfs fs;
    if (::statfs(dir.constData(), &fs) != 0)
        return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case 0xEF53UL:     // ext2, ext3, ext4
    case 0x58465342UL: // xfs
    case 0x9123683EUL: // btrfs
    case 0x01021994UL: // tmpfs
    case 0x794C7630UL: // overlayfs
    case 0xF2F52010UL: // f2fs
    case 0x52654973UL: // reiserfs
    case 0x3153464AUL: // jfs
    case 0x2FC12FC1UL: // zfs
    case 0x4D44UL:     // vfat
    case 0x2011BAB0UL: // exfat
    case 0x5346544EUL: // ntfs (ntfs-3g reports fuse; the kernel's driver this)
    case 0x7366746EUL: // ntfs3
        return true;
    default:
        return false;
    }
}

constexpr uint32_t WatchMask = IN_ATTRIB | IN_CLOSE_WRITE | IN_MODIFY | IN_CREATE | IN_DELETE | IN_MOVED_FROM
                               | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

} // namespace

FolderChangeWatch::FolderChangeWatch(const QString &dir) : m_dir(QFile::encodeName(dir)) {}

FolderChangeWatch::~FolderChangeWatch() {
    if (m_fd >= 0)
        ::close(m_fd);
}

bool FolderChangeWatch::start() {
    if (!isLocalFileSystem(m_dir))
        return false;
    if (m_fd < 0)
        m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd < 0)
        return false;
    struct stat info;
    if (::stat(m_dir.constData(), &info) != 0)
        return false;
    m_wd = ::inotify_add_watch(m_fd, m_dir.constData(), WatchMask);
    m_device = info.st_dev;
    m_inode = info.st_ino;
    return m_wd >= 0;
}

void FolderChangeWatch::stop() {
    if (m_fd >= 0 && m_wd >= 0)
        ::inotify_rm_watch(m_fd, m_wd);
    m_wd = -1;
}

FolderChangeWatch::Changes FolderChangeWatch::take() {
    Changes changes;
    if (m_wd < 0) {
        // Nothing was heard before the watch stood: everything is new.
        start();
        m_looks = 0;
        return changes;
    }
    // The path may lead to another folder now (a parent renamed, a share
    // mounted over it): the watch follows the old one.
    struct stat info;
    if (::stat(m_dir.constData(), &info) != 0 || info.st_dev != m_device || info.st_ino != m_inode) {
        stop();
        start();
        m_looks = 0;
        return changes;
    }
    bool everything = ++m_looks >= FullLookEvery;
    if (everything)
        m_looks = 0;
    alignas(inotify_event) char buf[8192];
    for (;;) {
        const ssize_t n = ::read(m_fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break; // EAGAIN: nothing more queued
        for (ssize_t at = 0; at + ssize_t(sizeof(inotify_event)) <= n;) {
            const auto *e = reinterpret_cast<const inotify_event *>(buf + at);
            at += ssize_t(sizeof(inotify_event)) + e->len;
            if (e->mask & IN_Q_OVERFLOW) {
                everything = true;
            } else if (e->wd != m_wd) {
                // left over from a watch set before (its removal's notice)
            } else if (e->mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT)) {
                // The folder is gone from its path: set the watch anew next look.
                everything = true;
                stop();
            } else if (e->len > 0) {
                changes.names.insert(QByteArray(e->name, int(strnlen(e->name, e->len))));
            }
        }
    }
    if (m_wd >= 0 && everything)
        changes.names.clear();
    changes.everything = everything || m_wd < 0;
    return changes;
}
