#include "plainfileiconprovider.h"

#include <QApplication>
#include <QStyle>

PlainFileIconProvider::PlainFileIconProvider() : m_fileIcon(QApplication::style()->standardIcon(QStyle::SP_FileIcon)) {}

// Both are also called on the file system model's reader thread: they only
// hand out copies of an icon that is never changed.
QIcon PlainFileIconProvider::icon(IconType) const { return m_fileIcon; }

QIcon PlainFileIconProvider::icon(const QFileInfo &) const { return m_fileIcon; }
