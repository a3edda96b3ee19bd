/*
 * Both icon overloads ignore what they are asked about and return one cached file icon.
 */
#include "app/ui/plainfileiconprovider.h"

#include <QApplication>
#include <QStyle>

QIcon PlainFileIconProvider::icon(IconType) const { return fileIcon(); }

QIcon PlainFileIconProvider::icon(const QFileInfo &) const { return fileIcon(); }

QIcon PlainFileIconProvider::fileIcon() const {
    // Held across test and load, so two threads cannot fill the cache at once.
    QMutexLocker lock(&m_mutex);
    if (m_fileIcon.isNull())
        m_fileIcon = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
    return m_fileIcon;
}
