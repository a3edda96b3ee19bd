#pragma once

#include "app/programdir.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// A fresh program directory per test case: settings files, Log/ and the
// cipher settings are looked up there. Shared with the manager and sales
// tests (their folders add this one to the include path).
class ProgramDirFixture {
public:
    ProgramDirFixture() { setProgramDir(m_dir.path()); }
    ~ProgramDirFixture() { setProgramDir(QString()); }
    QString path() const { return m_dir.path(); }
    QString file(const QString &name) const { return m_dir.path() + QLatin1Char('/') + name; }
    bool isValid() const { return m_dir.isValid(); }
    // Writes a file of the directory; its path, or empty when it failed.
    QString write(const QString &name, const QByteArray &bytes) const;

private:
    QTemporaryDir m_dir;
};

// For tests that take a fresh program directory in init(): the old fixture
// goes first (its destructor clears the program directory), then the new one
// sets its own. False when the directory could not be made.
inline bool freshProgramDir(std::unique_ptr<ProgramDirFixture> &fixture) {
    fixture.reset();
    fixture.reset(new ProgramDirFixture);
    return fixture->isValid();
}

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

inline QString ProgramDirFixture::write(const QString &name, const QByteArray &bytes) const {
    const QString path = file(name);
    return writeFile(path, bytes) ? path : QString();
}
