// The floor of the manager's start: what showing its window needs and
// nothing more. The manager's own form under the program's style, its tool
// bar pictures read as the manager reads them (by suffix, no image plugin),
// its file list on the program directory, the settings file read, and the
// project it names read into the table as 500 rows. Linked with Qt Widgets
// alone: no data base, no scale library, no program behind the window.
// Says "shown" once the window is up and quits, as the manager does with
// VKT_QUIT_WHEN_SHOWN.
#include "app/ui/imagefileicon.h"
#include "app/ui/plainfileiconprovider.h"
#include "app/ui/programstyle.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QMainWindow>
#include <QSettings>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>

#include <cstdio>

#include "ui_mainwindow.h"

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    useProgramStyle();
    const QString dir = QDir::currentPath();
    QMainWindow window;
    Ui_MainWindow form;
    form.setupUi(&window);
    form.splitter->setStretchFactor(0, 5);
    form.splitter->setStretchFactor(1, 1);
    form.splitter->setSizes({920, 200});
    window.setWindowIcon(imageFileIcon(dir + QStringLiteral("/Images/VKT500.ico")));
    const struct {
        QAction *action;
        const char *picture;
    } pictures[] = {{form.actionNew, "NewBtn.bmp"},
                    {form.actionOpen, "OpenBtn.bmp"},
                    {form.actionSave, "SaveBtn.bmp"},
                    {form.actionPreferences, "PreferencesBtn.bmp"},
                    {form.actionScale_set_function, "SetFunBtn.bmp"},
                    {form.actionExit, "ExitButton.bmp"},
                    {form.actionSet_communication_port, "CommBtn.bmp"},
                    {form.actionScale_connection_test, "Testbtn.bmp"},
                    {form.actionDownload_data, "DownloadBtn.bmp"},
                    {form.actionLabel_editor, "LabelBtn.bmp"},
                    {form.actionPlU_manager, "PLUBtn.bmp"},
                    {form.actionincserialnumber, "increase.png"}};
    for (const auto &p : pictures)
        p.action->setIcon(imageFileIcon(dir + QStringLiteral("/Images/") + QLatin1String(p.picture)));

    // The file list, as the manager's: files only, one plain file icon.
    PlainFileIconProvider fileIcons;
    QFileSystemModel files;
    files.setIconProvider(&fileIcons);
    files.setFilter(QDir::Files);
    const QModelIndex root = files.setRootPath(dir);
    form.listView->setModel(&files);
    form.listView->setRootIndex(root);

    // The settings and the project they name: one row per line, its fields
    // split at the tabs.
    const QSettings settings(dir + QStringLiteral("/SYSTEM.CFG"), QSettings::IniFormat);
    window.setWindowTitle(
        settings.value(QStringLiteral("VKT500/VKT500Caption"), QStringLiteral("VKT500")).toString());
    QStandardItemModel model(0, 16);
    QFile project(settings.value(QStringLiteral("VKTFile/fileName")).toString());
    if (project.open(QIODevice::ReadOnly)) {
        for (QByteArray line : project.readAll().split('\n')) {
            if (line.endsWith('\r'))
                line.chop(1);
            if (line.isEmpty())
                continue;
            QList<QStandardItem *> row;
            for (const QByteArray &field : line.split('\t'))
                row << new QStandardItem(QString::fromLocal8Bit(field));
            model.appendRow(row);
        }
    }
    form.TABLEVW_SHOW->setModel(&model);

    window.show();
    QTimer::singleShot(0, &app, [&model] {
        std::printf("rows %d\nshown\n", model.rowCount());
        std::fflush(stdout);
        QCoreApplication::quit();
    });
    return app.exec();
}
