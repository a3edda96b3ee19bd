// Main-window commands of the hotkey subsystem's windows.
#include "mainwindow.h"

#include <QStatusBar>

void MainWindow::runHotkeyEditor(const QString &) {}

