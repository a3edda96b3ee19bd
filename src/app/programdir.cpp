/*
 * Keeps one mutex-guarded override of the directory and falls back to the executable's directory,
 * or to the current directory while no application object exists yet.
 */
#include "app/programdir.h"

#include <QCoreApplication>
#include <QDir>
#include <QMutex>
#include <QMutexLocker>

namespace {
QMutex g_dirMutex;
QString g_programDir;
} // namespace

QString programDir()
{
    QMutexLocker lock(&g_dirMutex);
    if (!g_programDir.isEmpty())
        return g_programDir;
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

void setProgramDir(const QString &dir)
{
    QMutexLocker lock(&g_dirMutex);
    // An empty dir is stored as empty, not resolved to the current directory, and so removes the
    // override.
    g_programDir = dir.isEmpty() ? QString() : QDir::cleanPath(QDir(dir).absolutePath());
}

QString programFilePath(const QString &name)
{
    return programDir() + QLatin1Char('/') + name;
}
