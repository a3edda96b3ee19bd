#pragma once

#include "programdir.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

// A fresh program directory per test case: settings files, Log/ and the
// cipher settings are looked up there.
class ProgramDirFixture {
public:
    ProgramDirFixture() { setProgramDir(m_dir.path()); }
    ~ProgramDirFixture() { setProgramDir(QString()); }
    QString path() const { return m_dir.path(); }
    QString file(const QString &name) const { return m_dir.path() + QLatin1Char('/') + name; }
    bool isValid() const { return m_dir.isValid(); }

private:
    QTemporaryDir m_dir;
};

inline QByteArray readAll(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

inline bool writeFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(bytes) == bytes.size();
}
