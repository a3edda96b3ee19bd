#pragma once

#include <QFileIconProvider>
#include <QIcon>

// Gives every entry the style's one file icon, loaded once when the
// provider is made (on the GUI thread). A file list that shows only files
// needs no more, and the default provider loads a separate set of pictures
// for files, folders, links to each and drives as it meets them, most of a
// file pane's first paint.
class PlainFileIconProvider : public QFileIconProvider {
public:
    PlainFileIconProvider();
    QIcon icon(IconType type) const override;
    QIcon icon(const QFileInfo &info) const override;

private:
    QIcon m_fileIcon;
};
