#pragma once

#include <QFileIconProvider>
#include <QIcon>
#include <QMutex>

// Gives every entry the style's one file icon, loaded when the first entry
// asks for it. A file list that shows only files needs no more, and the
// default provider loads a separate set of pictures for files, folders,
// links to each and drives as it meets them: most of a file pane's first
// paint.
class PlainFileIconProvider : public QFileIconProvider {
public:
    QIcon icon(IconType type) const override;
    QIcon icon(const QFileInfo &info) const override;

private:
    QIcon fileIcon() const;

    // The file system model's reader thread asks too.
    mutable QMutex m_mutex;
    mutable QIcon m_fileIcon;
};
