#pragma once

#include <QString>
#include <QStringList>

// Outside programs (label editor, PLU editor, factory tool, text viewer, file
// manager) start through this seam: an argument list, never a shell line.
// Tests install a recorder in place of the real starter.
class Launcher {
public:
    virtual ~Launcher() = default;
    // Starts program detached with args; false when it could not be started
    // (missing, not executable).
    virtual bool startDetached(const QString &program, const QStringList &args,
                               const QString &workingDir = QString()) = 0;
    // Opens a document (a text file, a folder) with the desktop's own viewer.
    virtual bool openWithDesktop(const QString &path) = 0;
};

// The installed launcher (the real one unless a test installed another).
Launcher &launcher();
// Installs l (not owned); nullptr restores the real starter.
void setLauncher(Launcher *l);
