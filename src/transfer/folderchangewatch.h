#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>

// What changed in one folder since the last look, as the kernel reports it
// (inotify), read without waiting: one read a look, where asking after each
// of 500 files costs 500 calls every second. Trusted only on a local file
// system: a share (NFS, SMB, FUSE) does not report what another machine
// writes there, so on a share, and wherever the watch cannot be set, every
// look answers "anything may have changed".
class FolderChangeWatch {
public:
    // dir: the folder's absolute, cleaned path.
    explicit FolderChangeWatch(const QString &dir);
    ~FolderChangeWatch();
    FolderChangeWatch(const FolderChangeWatch &) = delete;
    FolderChangeWatch &operator=(const FolderChangeWatch &) = delete;

    struct Changes {
        bool everything = true;  // look at every file of the folder again
        QSet<QByteArray> names;  // otherwise: the entries named here changed
    };
    // The changes since the previous look. The first look, a look after the
    // queue overflowed or the folder at the path was moved, removed or
    // replaced, and every FullLookEvery-th look answer "everything" (a write
    // through a memory map is not reported; those looks catch it).
    Changes take();

    static constexpr int FullLookEvery = 60;

private:
    bool start();
    void stop();

    QByteArray m_dir; // for the file system
    int m_fd = -1;
    int m_wd = -1;
    int m_looks = 0;
    quint64 m_device = 0; // the watched folder, to tell it from another at its path
    quint64 m_inode = 0;
};
