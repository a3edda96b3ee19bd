#pragma once

#include <QString>
#include <QStringList>

class QCoreApplication;
class QTranslator;

namespace labeleditor {

class MainWindow;

// The steps of the editor's start-up that come after the application object
// and before the event loop; main() runs them in this order, tests run them
// on a temporary program directory.

// Creates g_YxConfig and g_SystemSettings over SYSTEM.CFG, settles the
// language (an empty one is written as "en_US"), creates g_VerContrlConfig
// over vctdata.dat. Returns the language code.
QString createEditorSettings();
// Loads "./Lang/LABEL_<language>.qm" (relative to the working directory) and
// installs the translator whether or not it loaded; returns whether it did.
bool installEditorTranslator(QTranslator &translator, const QString &language, QCoreApplication *app);
// Opens the label file the command line names (the first argument; further
// ones are ignored): ".scr" and ".rml" in any case, anything else nothing.
// Returns the path it opened, empty when none.
QString openCommandLineLabel(MainWindow &window, const QStringList &args);
// After the event loop: releases g_SystemSettings. g_YxConfig stays.
void releaseEditorSettings();

} // namespace labeleditor
