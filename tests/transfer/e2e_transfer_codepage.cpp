// Texts to and from a scale that keeps them in an 8-bit code page, with the
// scales' code page set as a shop sets it (CharEncoding of SYSTEM.CFG): PLU
// names and a message written by the shop's Windows machine go down from
// the main window's menu and the scale holds them right; sales with those
// names come back right into the data base (Sales; SalesMaster holds no
// text) and the sales report, in both editions. A scale in UTF-8 with nothing set works as before.
#include "fixture_transfer.h"
#include "app/localcodepage.h"
#include "manager/ui/mainwindow.h"
#include "sales/ui/nuvrelgstdetailquerydialog.h"
#include "sales/ui/saledetailquerydialog.h"
#include "transfer/ui/yxtestconnectiondialog.h"

#include <QAction>
#include <QDateTimeEdit>
#include <QJsonArray>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QTextCodec>
#include <QtTest>

class E2eTransferCodePage : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { resetLocalCodec(); }
    void textsDownAndBack_data();
    void textsDownAndBack();
};

namespace {

QJsonObject sale(int lfcode, const QString &name, int serial) {
    return QJsonObject{{"UserID", 1},         {"LFCode", lfcode},       {"PluName", name},
                       {"UnitPrice", 10.0},   {"WeightUnit", 4},        {"Weight", 1.5},
                       {"TotalPrice", 15.0},  {"SaleTime", "20240305101500"}, {"OnlineTime", "20240305180000"},
                       {"Quantity", 1},       {"Clerk", 2},             {"SerialNum", serial},
                       {"DeptId", 3}};
}

// The texts of one column of a report's table.
QStringList columnTexts(QTableView *view, const QString &caption) {
    QStringList out;
    QAbstractItemModel *m = view->model();
    for (int c = 0; c < m->columnCount(); ++c) {
        if (m->headerData(c, Qt::Horizontal).toString() != caption)
            continue;
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, c).data().toString();
    }
    return out;
}

} // namespace

void E2eTransferCodePage::textsDownAndBack_data() {
    QTest::addColumn<QString>("setting");   // CharEncoding
    QTest::addColumn<QByteArray>("scalePage"); // the scale's own code page (empty: UTF-8)
    QTest::addColumn<QString>("edition");   // CompanyID
    QTest::addColumn<QStringList>("names"); // PLU 1 and 2
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("scaleName");

    const QStringList chinese{QString::fromUtf8("红富士苹果"), QString::fromUtf8("喆龘香蕉")};
    const QStringList german{QString::fromUtf8("Müller Weißwurst"), QString::fromUtf8("Käsebrötchen")};
    for (const QString &edition : {QString(), QStringLiteral("NUVREL")}) {
        const QString tag = edition.isEmpty() ? QStringLiteral("") : QStringLiteral(", NUVREL");
        QTest::newRow(qPrintable("GBK" + tag)) << "GBK" << QByteArray("GBK") << edition << chinese
                                               << QString::fromUtf8("欢迎光临本店") << QString::fromUtf8("熟食柜");
        QTest::newRow(qPrintable("windows-1252" + tag))
            << "windows-1252" << QByteArray("windows-1252") << edition << german << QString::fromUtf8("Grüße aus Köln")
            << QString::fromUtf8("Metzgerei Süd");
        QTest::newRow(qPrintable("nothing set, UTF-8 scale" + tag))
            << "" << QByteArray() << edition << chinese << QString::fromUtf8("欢迎光临本店")
            << QString::fromUtf8("熟食柜");
    }
}

void E2eTransferCodePage::textsDownAndBack() {
    QFETCH(QString, setting);
    QFETCH(QByteArray, scalePage);
    QFETCH(QString, edition);
    QFETCH(QStringList, names);
    QFETCH(QString, message);
    QFETCH(QString, scaleName);

    TransferFixture fx;
    QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));
    QVERIFY(fx.comm().emulator().setCodePage(scalePage));
    fx.comm().setSystemValue(QStringLiteral("Function"), QStringLiteral("CharEncoding"), setting);
    fx.comm().setSystemValue(QStringLiteral("Version"), QStringLiteral("CompanyID"), edition);

    // The files as the shop's Windows machine saves them: in the code page.
    QTextCodec *codec = QTextCodec::codecForName(setting.isEmpty() ? QByteArray("UTF-8") : setting.toLatin1());
    QVERIFY(codec);
    QByteArray plu;
    for (int k = 0; k < names.size(); ++k)
        plu += "0\t" + codec->fromUnicode(names.at(k)) + "\t" + QByteArray::number(k + 1) + "\t\t\t100\r\n";
    QVERIFY(fx.writeFile("a.PLU", plu));
    QByteArray messages = codec->fromUnicode(message) + "\r\n";
    for (int i = 1; i < 16; ++i)
        messages += "\r\n";
    QVERIFY(fx.writeFile("a.MSG", messages));

    MainWindow window; // reads SYSTEM.CFG as the program starts
    TransferFixture::setModelRow(window.scaleModel(), 0, RowSpec{scaleName, "127.0.0.1", "a.PLU"});
    YxtestconnectionDialog *dialog = window.transferDialog();
    window.findChild<QAction *>(QStringLiteral("actionDownload_plu"))->trigger();
    QVERIFY(waitUntil([&] { return !dialog->isBusy(); }, 60000));
    QCOMPARE(dialog->rowIconPath(0), QStringLiteral("connet.bmp"));

    // The scale read the bytes it got in its own code page: the right texts.
    const QJsonObject state = fx.comm().state();
    const QJsonObject plus = state.value("plus").toObject();
    QCOMPARE(plus.value("1").toObject().value("PluName").toString(), names.at(0));
    QCOMPARE(plus.value("2").toObject().value("PluName").toString(), names.at(1));
    const QJsonObject held = state.value("messages").toObject();
    QStringList heldMessages;
    for (const QJsonValue &v : held)
        heldMessages << v.toString().section(QStringLiteral("\r\n"), 0, 0);
    QVERIFY2(heldMessages.contains(message), qPrintable(heldMessages.join('|')));

    // Sold on the scale, sent back in its code page.
    fx.comm().emulator().setSales(QJsonArray{sale(1, names.at(0), 1), sale(2, names.at(1), 2)});
    window.findChild<QAction *>(QStringLiteral("actionUpload_sales_records"))->trigger();
    QVERIFY(waitUntil([&] { return !dialog->isBusy(); }, 60000));
    QCOMPARE(dialog->rowIconPath(0), QStringLiteral("connet.bmp"));
    dialog->close();

    QSqlQuery q(QSqlDatabase::database());
    QVERIFY(q.exec(QStringLiteral("select PluName, MerchantName from Sales order by Lfcode")));
    QStringList stored, merchants;
    while (q.next()) {
        stored << q.value(0).toString();
        merchants << q.value(1).toString();
    }
    QCOMPARE(stored, names);
    if (edition.isEmpty()) // the GST edition's rows carry no scale name
        QCOMPARE(merchants, QStringList({scaleName, scaleName}));

    // The sales report of the edition shows them.
    std::unique_ptr<QWidget> report(edition.isEmpty() ? static_cast<QWidget *>(new SaleDetailQueryDialog)
                                                      : new NuvrelGstDetailQueryDialog);
    report->show();
    const QString f = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    report->findChild<QDateTimeEdit *>(QStringLiteral("DT_saleTimeBegin"))
        ->setDateTime(QDateTime::fromString(QStringLiteral("2024-03-05 00:00:00"), f));
    report->findChild<QDateTimeEdit *>(QStringLiteral("DT_saleTimeEnd"))
        ->setDateTime(QDateTime::fromString(QStringLiteral("2024-03-05 23:59:59"), f));
    report->findChild<QPushButton *>(QStringLiteral("btn_query"))->click();
    auto *view = report->findChild<QTableView *>(QStringLiteral("tableView"));
    QVERIFY(view && view->model());
    QStringList shown;
    for (const QString &caption : {QStringLiteral("PLU Name"), QStringLiteral("PLU name")})
        shown += columnTexts(view, caption);
    QVERIFY2(shown.contains(names.at(0)) && shown.contains(names.at(1)), qPrintable(shown.join('|')));
}

QTEST_MAIN(E2eTransferCodePage)
#include "e2e_transfer_codepage.moc"
