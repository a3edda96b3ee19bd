// The report commands of the main window's menu as a user meets them: which
// dialog "Sale detail query" opens in each edition, and the scale names a
// scale-name report takes from the table of scales.
#include "fixture_mainwindow.h"

#include "manager/ui/mainwindow.h"
#include "sales/ui/reportdialog.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QtTest>

namespace {
const QString Sys = QStringLiteral("SYSTEM.CFG");

void trigger(MainWindow *w, const char *name) {
    w->findChild<QAction *>(QLatin1String(name))->trigger();
}

void closeDialog(QWidget *d) {
    d->findChild<QPushButton *>(QStringLiteral("btn_close"))->click();
}

int rowsNamed(const QString &address, const QString &name) {
    QSqlQuery q(QSqlDatabase::database());
    q.prepare(QStringLiteral("select count(*) from Sales where ScaleId=? and MerchantName=?"));
    q.addBindValue(address);
    q.addBindValue(name);
    return q.exec() && q.next() ? q.value(0).toInt() : -1;
}
} // namespace

class TstManagerReportMenu : public QObject {
    Q_OBJECT
private slots:
    void saleDetailOpensTheEditionsDialog_data();
    void saleDetailOpensTheEditionsDialog();
    void laterRowOfOneScaleNameCounts();
};

void TstManagerReportMenu::saleDetailOpensTheEditionsDialog_data() {
    QTest::addColumn<QString>("companyId");
    QTest::addColumn<QString>("dialog");
    QTest::newRow("ordinary") << QString() << "SaleDetailQueryDialog";
    QTest::newRow("NUVREL") << "NUVREL"
                            << "NuvrelGstDetailQueryDialog";
    QTest::newRow("nuvrel lower case") << "nuvrel"
                                       << "NuvrelGstDetailQueryDialog";
}

void TstManagerReportMenu::saleDetailOpensTheEditionsDialog() {
    QFETCH(QString, companyId);
    QFETCH(QString, dialog);
    MainWindowFixture f;
    if (!companyId.isEmpty())
        f.setValue(Sys, QStringLiteral("Version/CompanyID"), companyId);
    MainWindow *w = f.build();
    QString opened;
    QString title;
    whenModalShown("ReportDialog", [&](QWidget *d) {
        opened = QString::fromLatin1(d->metaObject()->className());
        title = d->windowTitle();
        closeDialog(d);
    });
    trigger(w, "actionSale_detail_query");
    QCOMPARE(opened, dialog);
    QCOMPARE(title, QStringLiteral("Sale Detail Query"));
}

// Twelve rows, six named "Deli" and six "Fish": the map a report takes holds
// the address of each name's last row, and the names it fills into the
// stored sales go to those addresses only.
void TstManagerReportMenu::laterRowOfOneScaleNameCounts() {
    MainWindowFixture f;
    MainWindow *w = f.build();
    QStandardItemModel *m = w->scaleModel();
    for (int r = 0; r < 12; ++r) {
        m->item(r, 1)->setText(r % 2 ? QStringLiteral("Fish ") : QStringLiteral(" Deli"));
        m->item(r, 5)->setText(QStringLiteral("10.0.0.%1").arg(r + 1));
    }
    for (const char *address : {"10.0.0.1", "10.0.0.11", "10.0.0.2", "10.0.0.12"}) {
        QSqlQuery q(QSqlDatabase::database());
        q.prepare(QStringLiteral("insert into Sales(ScaleId,Saletime) values(?,'2024-03-05 10:00:00')"));
        q.addBindValue(QString::fromLatin1(address));
        QVERIFY(q.exec());
    }
    QHash<QString, QString> map;
    QStringList names;
    bool filled = false;
    whenModalShown("SaleDetailQueryDialog", [&](QWidget *d) {
        map = qobject_cast<ReportDialog *>(d)->scaleNameMap();
        const QComboBox *list = d->findChild<QComboBox *>(QStringLiteral("cboxDeplist"));
        for (int i = 0; i < list->count(); ++i)
            names << list->itemText(i);
        // The fill runs shortly after the dialog opens.
        filled = QTest::qWaitFor(
            [] { return rowsNamed(QStringLiteral("10.0.0.11"), QStringLiteral("Deli")) == 1; });
        closeDialog(d);
    });
    trigger(w, "actionSale_detail_query");
    QCOMPARE(map, (QHash<QString, QString>{{"Deli", "10.0.0.11"}, {"Fish", "10.0.0.12"}}));
    names.sort();
    QCOMPARE(names, (QStringList{QString(), "Deli", "Fish"}));
    QVERIFY(filled);
    QCOMPARE(rowsNamed(QStringLiteral("10.0.0.12"), QStringLiteral("Fish")), 1);
    QCOMPARE(rowsNamed(QStringLiteral("10.0.0.1"), QStringLiteral("Deli")), 0);
    QCOMPARE(rowsNamed(QStringLiteral("10.0.0.2"), QStringLiteral("Fish")), 0);
}

QTEST_MAIN(TstManagerReportMenu)
#include "tst_manager_reportmenu.moc"
