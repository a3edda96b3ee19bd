/*
 * Gives callers one program-wide object for starting programs and opening documents. launcher()
 * chooses on each call between the object installed by setLauncher() and the built-in one.
 */
#include "app/launcher.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace {

class ProcessLauncher : public Launcher {
public:
    bool startDetached(const QString &program, const QStringList &args, const QString &workingDir) override
    {
        // Only absolute paths are checked; a bare program name is left for QProcess to find.
        QFileInfo info(program);
        // A path that names no executable file fails here rather than in the child.
        if (info.isAbsolute() && (!info.exists() || !info.isExecutable()))
            return false;
        return QProcess::startDetached(program, args, workingDir);
    }
    bool openWithDesktop(const QString &path) override
    {
        if (!QFileInfo::exists(path))
            return false;
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    }
};

ProcessLauncher g_processLauncher;
// A borrowed pointer: the installed object must stay alive until setLauncher() replaces it.
Launcher *g_installed = nullptr;

} // namespace

Launcher &launcher()
{
    return g_installed ? *g_installed : static_cast<Launcher &>(g_processLauncher);
}

void setLauncher(Launcher *l)
{
    g_installed = l;
}
