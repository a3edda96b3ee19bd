// Main-window commands of the hotkey subsystem's windows.
#include "manager/ui/mainwindow.h"

#include "hotkey/ui/yxsethotkey.h"

// The hotkey sheet editor over a scale row's hotkey file; the row's PLU file
// has been read into the job data just before.
void MainWindow::runHotkeyEditor(const QString &hotkeyFileName) {
    YxSetHotKey editor(hotkeyFileName, nullptr);
    editor.exec();
}
