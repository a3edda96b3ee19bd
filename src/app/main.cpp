// The manager VKT500: one instance per machine, the interface language of
// SYSTEM.CFG, the main window.
#include "app/ui/globalapplication.h"
#include "app/localcodepage.h"
#include "manager/ui/mainwindow.h"
#include "app/programdir.h"
#include "app/ui/startup.h"
#include "app/yxconfig.h"

#include <QCoreApplication>
#include <QTimer>
#include <QTranslator>

#include <cstdio>

int main(int argc, char *argv[]) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts, true);
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
    GlobalApplication app(argc, argv);

    if (!acquireSingleInstance()) {
        showAlreadyRunningMessage();
        releaseSingleInstance();
        return 0;
    }

    QString language;
    {
        // A short-lived reader: it must not stay the program-wide settings
        // object, which the main window creates.
        YxConfig config(programDir() + QStringLiteral("/SYSTEM.CFG"));
        language = languageCode(config);
        applyScaleCodePage(config.charEncoding());
    }
    g_IsChineseUi = isChineseLanguage(language);

    QTranslator translator;
    installTranslator(translator, language, &app);

    int result = 0;
    {
        MainWindow window;
        window.show();
        // The start-up benchmark: the window is up once the events queued by
        // show() are handled; say so and end the program.
        if (qEnvironmentVariableIsSet("VKT_QUIT_WHEN_SHOWN"))
            QTimer::singleShot(0, &app, [] {
                std::fputs("shown\n", stdout);
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        result = app.exec();
    }
    QCoreApplication::removeTranslator(&translator);
    releaseSingleInstance();
    return result;
}
