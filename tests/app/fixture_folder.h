#pragma once

// What an unpacking left in a folder, for tests and fuzz targets that check
// an archive landed whole or not at all.

#include <QDir>
#include <QDirIterator>
#include <QStringList>

namespace folderfixture {

// Every entry below dir (files, folders and links alike), relative names, sorted.
inline QStringList treeEntries(const QString &dir) {
    QStringList out;
    QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(dir).relativeFilePath(it.next());
    out.sort();
    return out;
}

} // namespace folderfixture
