// The anchor: a bare QMainWindow program, shown and ended as the manager is.
// With VKT_BARE_TABLE set it shows, as its central widget, a table of 500
// rows of 16 short texts (a QStandardItemModel in a QTableView): what any
// program that shows the manager's table pays, fonts and first paint
// included.
#include <QApplication>
#include <QMainWindow>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>

#include <cstdio>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(1166, 840);
    QStandardItemModel model(0, 16);
    const bool withTable = qEnvironmentVariableIsSet("VKT_BARE_TABLE");
    if (withTable) {
        for (int r = 0; r < 500; ++r) {
            QList<QStandardItem *> row;
            for (int c = 0; c < 16; ++c)
                row << new QStandardItem(QStringLiteral("r%1 c%2").arg(r).arg(c));
            model.appendRow(row);
        }
        auto *view = new QTableView;
        view->setModel(&model);
        window.setCentralWidget(view);
    }
    window.show();
    QTimer::singleShot(0, &app, [] {
        std::fputs("shown\n", stdout);
        std::fflush(stdout);
        QCoreApplication::quit();
    });
    return app.exec();
}
