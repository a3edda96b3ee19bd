// The label editor YXVKTLabel: settings, translation, the main window, the
// label named on the command line.
#include "labeleditor/editorstartup.h"
#include "app/localcodepage.h"
#include "labeleditor/mainwindow.h"

#include <QApplication>
#include <QTranslator>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);

    const QString language = labeleditor::createEditorSettings();

    QTranslator translator;
    labeleditor::installEditorTranslator(translator, language, &app);

    // The manager hands over paths in the local 8-bit code page.
    QStringList args;
    if (argc > 1)
        args << fromLocal8(QByteArray(argv[1]));

    int result = 0;
    {
        labeleditor::MainWindow window;
        labeleditor::openCommandLineLabel(window, args);
        window.show();
        result = app.exec();
        labeleditor::releaseEditorSettings();
    }
    QCoreApplication::removeTranslator(&translator);
    return result;
}
