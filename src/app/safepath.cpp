/*
 * Judges names as text without looking up the files they name: two functions measure encoded
 * length against the system limits, and confinedPath turns a name into a path below a directory or
 * rejects it.
 */
#include "app/safepath.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <climits>

bool fileSystemTakesName(const QString &name) {
    return QFile::encodeName(name).size() <= NAME_MAX;
}

bool fileSystemTakesPath(const QString &path) {
    // PATH_MAX counts the closing NUL, hence >= here, while NAME_MAX does not, so a part of
    // exactly NAME_MAX bytes passes.
    if (QFile::encodeName(path).size() >= PATH_MAX)
        return false;
    for (const QString &part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (!fileSystemTakesName(part))
            return false;
    }
    return true;
}

QString confinedPath(const QString &dir, const QString &name) {
    if (name.isEmpty() || name.contains(QChar(0)))
        return QString();
    QString n = name;
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Absolute forms: "/x", "//host/x" (UNC once "\" became "/"), "C:x", "C:/x".
    if (n.startsWith(QLatin1Char('/')))
        return QString();
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    if (drive.match(n).hasMatch())
        return QString();
    const QStringList parts = n.split(QLatin1Char('/'));
    for (const QString &p : parts) {
        if (p == QLatin1String(".."))
            return QString();
    }
    const QString base = QDir::cleanPath(QDir(dir).absolutePath());
    const QString result = QDir::cleanPath(base + QLatin1Char('/') + n);
    // The closing slash keeps "/a/bc" from counting as below "/a/b". The size test covers the base
    // "/", where the name "." gives "/" and would match the prefix.
    const QString prefix = base.endsWith(QLatin1Char('/')) ? base : base + QLatin1Char('/');
    if (!result.startsWith(prefix) || result.size() <= prefix.size())
        return QString();
    return result;
}
