// A project save carries the table's scale names into the sales records
// without waiting for an upload that holds the data base.
#include "fixture_mainwindow.h"

#include "manager/ui/mainwindow.h"
#include "sales/salesdatabase.h"

#include <QAction>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardItem>
#include <QtTest>

namespace {

QStringList names(QSqlDatabase db) {
    QStringList out;
    QSqlQuery q(db);
    q.exec(QStringLiteral("select ScaleId || '=' || ifnull(MerchantName,'') from Sales order by ID"));
    while (q.next())
        out << q.value(0).toString();
    return out;
}

} // namespace

class TstManagerMerchantNames : public QObject {
    Q_OBJECT
private slots:
    // An upload holds the write lock while the scale is silent: Save comes
    // back without the rename, which lands once the upload lets go.
    void saveDuringAnUploadStoresTheRenameAfterIt() {
        MainWindowFixture f;
        MainWindow *w = f.build();
        QSqlDatabase db = w->database();
        QVERIFY(db.isOpen());
        QSqlQuery q(db);
        QVERIFY(q.exec("insert into Sales(ScaleId, MerchantName) values('127.0.0.5','Deli'),('127.0.0.5','Deli'),"
                       "('127.0.0.6','Fish')"));
        w->scaleModel()->item(0, ColScaleName)->setText(QStringLiteral("Deli counter"));
        w->scaleModel()->item(0, ColAddress)->setText(QStringLiteral("127.0.0.5"));
        w->scaleModel()->item(1, ColScaleName)->setText(QStringLiteral("Fish"));
        w->scaleModel()->item(1, ColAddress)->setText(QStringLiteral("127.0.0.6"));

        const QString upload = QStringLiteral("held-by-upload");
        {
            QSqlDatabase held = openSalesDatabase(upload);
            QVERIFY(held.isOpen());
            QVERIFY(QSqlQuery(held).exec("BEGIN IMMEDIATE"));
            QVERIFY(QSqlQuery(held).exec("insert into Sales(ScaleId, MerchantName) values('127.0.0.5','Deli')"));

            f.prompt.messages.clear(); // the start's word on the missing scale library
            f.prompt.fileNames << f.file(QStringLiteral("shop.VKT"));
            w->findChild<QAction *>(QStringLiteral("actionSave"))->trigger();
            QCOMPARE(w->currentProjectFile(), f.file(QStringLiteral("shop.VKT")));
            QVERIFY2(f.prompt.messages.isEmpty(), qPrintable(f.prompt.messages.join(" / ")));
            QCOMPARE(names(db), QStringList({"127.0.0.5=Deli", "127.0.0.5=Deli", "127.0.0.6=Fish"}));

            QVERIFY(QSqlQuery(held).exec("COMMIT"));
            held.close();
        }
        QSqlDatabase::removeDatabase(upload);
        QTRY_COMPARE_WITH_TIMEOUT(names(db),
                                  QStringList({"127.0.0.5=Deli counter", "127.0.0.5=Deli counter",
                                               "127.0.0.6=Fish", "127.0.0.5=Deli counter"}),
                                  20000);
    }
};

QTEST_MAIN(TstManagerMerchantNames)
#include "tst_manager_merchantnames.moc"
