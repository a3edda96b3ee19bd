#include "labeleditor/editorstartup.h"

#include "labeleditor/editorconfig.h"
#include "labeleditor/editortables.h"
#include "app/localcodepage.h"
#include "labeleditor/mainwindow.h"
#include "app/programdir.h"
#include "app/ui/startup.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTranslator>

namespace labeleditor {

QString createEditorSettings() {
    const QString systemCfg = programFilePath(QStringLiteral("SYSTEM.CFG"));
    // The settings class lives until the process ends; a second start-up in
    // one process (tests) takes a fresh one for its own program directory.
    delete g_YxConfig;
    g_YxConfig = new YxConfig(systemCfg);
    delete g_SystemSettings;
    g_SystemSettings = newPlainSettings(systemCfg);

    // The scales' code page, as the manager sets it (Preferences).
    applyScaleCodePage(g_YxConfig->getString(QStringLiteral("Function"), QStringLiteral("CharEncoding"), QString()));

    QString language = g_YxConfig->language();
    if (language.isEmpty()) {
        language = QStringLiteral("en_US");
        g_SystemSettings->beginGroup(EditorGroup::Language);
        g_SystemSettings->setValue(QStringLiteral("Language"), language);
        g_SystemSettings->endGroup();
        g_SystemSettings->sync();
    }

    delete g_VerContrlConfig;
    g_VerContrlConfig = new VerContrlConfig(programFilePath(QStringLiteral("vctdata.dat")));
    return language;
}

bool installEditorTranslator(QTranslator &translator, const QString &language, QCoreApplication *app) {
    const bool loaded = translator.load(QStringLiteral("./Lang/LABEL_%1.qm").arg(language));
    installQtTranslations(language, app); // before: the editor's own texts win
    if (app)
        app->installTranslator(&translator);
    return loaded;
}

void releaseEditorSettings() {
    delete g_SystemSettings;
    g_SystemSettings = nullptr;
}

} // namespace labeleditor
