// Values set in the dialogs reach an emulated scale through their jobs:
// weight-unit names (download-data job), cashier passwords and rare
// characters (single-scale jobs through the communication settings and
// progress dialogs, as the main window runs them); and an import layout set
// in the dialog imports a sample PLU file to the expected records.

#include "fixture_comm.h"
#include "modalwait.h"

#include "comm/commcodes.h"
#include "dialogs/ui/createrarewordsdialog.h"
#include "app/dataimportcfg.h"
#include "comm/downloadchoice.h"
#include "app/localcodepage.h"
#include "manager/plufile.h"
#include "dialogs/ui/preferencesdialog.h"
#include "sales/salesdatabase.h"
#include "comm/serialportlist.h"
#include "app/tables.h"
#include "manager/updatereaders.h"
#include "comm/ui/uploaddowndlg.h"
#include "widgetvalues.h"
#include "dialogs/ui/yxcashier_passworddialog.h"
#include "comm/ui/yxcommunicationconfig.h"
#include "app/yxconfig.h"
#include "dialogs/ui/yxdataimportdialog.h"
#include "dialogs/ui/yxweightunitsetdialog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace {
// Searches all descendants of w; the object name and the widget type must both match, otherwise
// findChild gives null.
template <typename T> T *child(QObject *w, const char *name) {
    return w->findChild<T *>(QLatin1String(name));
}

// The main window's single-scale road: the communication settings dialog,
// answered with the emulated scale's address, runs the job in the progress
// dialog; an accepted run ends with "Communication End".
void runThroughCommunicationDialog(const QString &address, int job) {
    // This only arms a timer, so it must come before runCommunicationJob below: that call blocks
    // in the dialog's own event loop, where the timer then fires and gives the answer. The address
    // is captured by value because the wait may outlive this function.
    whenModal("YxCommunicationConfig", [address](QWidget *w) {
        // A job that never ends fails the test instead of hanging it.
        QTimer::singleShot(60000, w, [w] {
            // A dialog already closed keeps the result it has. With w as the timer's context, a
            // destroyed dialog cancels the shot.
            if (w->isVisible())
                static_cast<QDialog *>(w)->done(-1);
        });
        auto *radio = child<QRadioButton>(w, "radioButtonIP");
        // The click goes near the left edge, at mid height, because a radio button reacts only
        // over its indicator and label; the default position, the widget's centre, can fall
        // outside them.
        QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
        child<QLineEdit>(w, "lineEditIPAddress")->setText(address);
        QTest::mouseClick(child<QPushButton>(w, "OKBtn"), Qt::LeftButton);
    });
    runCommunicationJob(job);
}

} // namespace

// Each test builds its own CommFixture, so the state it reads back from the emulated scale comes
// from its own job alone.
class E2eDialogsJobs : public QObject {
    Q_OBJECT
private slots:
    void init() {
        setSerialPortProvider([] { return QStringList{"ttyS0"}; });
    }
    // QTest runs this even after a failed check has returned early from a test, so a runner
    // holding one test's scale address never serves the next test.
    void cleanup() {
        setSerialPortProvider(nullptr);
        setSingleScaleJobRunner(nullptr);
    }
    void weightUnitNamesReachTheScale();
    void cashierPasswordsReachTheScale();
    void rareCharactersReachTheScale();
    void importLayoutImportsSampleFile();
};

void E2eDialogsJobs::weightUnitNamesReachTheScale() {
    CommFixture fx;
    QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));
    {
        // Model rows are the unit numbers: row 3 comes back as WeightUnit3, and row 24, the last
        // of the 25, as WeightUnit24.
        preferencesDialog dlg(prefs::PageWeightUnitNames, nullptr);
        QAbstractItemModel *m = child<QTableView>(&dlg, "TABLEVW_SHOW")->model();
        m->setData(m->index(3, 1), "Bunch");
        m->setData(m->index(24, 1), "EUR");
        QTest::mouseClick(child<QPushButton>(&dlg, "btnOk"), Qt::LeftButton);
        // The dialog was never run with exec(), and its result starts as Rejected, so Accepted can
        // only come from the OK click.
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
    }
    // The choice is global, so whatever an earlier user left is cleared first and the weight units
    // are the one thing this test asks for.
    g_DownloadChoice.clear();
    g_DownloadChoice.userWeightUnit = true;
    UploadDownDlg progress(fx.scaleAddress(), QString(), 1, CommDownloadData);
    // On a timeout exec() returns -1, which the comparison with Accepted turns into a failure.
    QTimer::singleShot(60000, &progress, [&progress] {
        if (progress.isVisible())
            progress.done(-1);
    });
    QCOMPARE(progress.exec(), int(QDialog::Accepted));
    g_DownloadChoice.clear();
    const QJsonObject units = fx.state().value("weightUnits").toObject();
    QCOMPARE(units.size(), 25);
    QCOMPARE(units.value("WeightUnit3").toString(), QStringLiteral("Bunch"));
    QCOMPARE(units.value("WeightUnit24").toString(), QStringLiteral("EUR"));
    // A missing key would also read as an empty string; it is the count of 25 above that shows
    // untouched rows are sent too.
    QCOMPARE(units.value("WeightUnit0").toString(), QString());
}

void E2eDialogsJobs::cashierPasswordsReachTheScale() {
    CommFixture fx;
    QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));
    initSalesDatabase();
    const QString address = fx.scaleAddress();
    // The download button in the dialog reaches the emulated scale through this runner, so it has
    // to be set before the click.
    setSingleScaleJobRunner([address](int job) { runThroughCommunicationDialog(address, job); });
    {
        YxCashier_passwordDialog dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QAbstractItemModel *m = child<QTableView>(&dlg, "tableView")->model();
        m->setData(m->index(0, 1), "Ann");
        m->setData(m->index(0, 2), "135790");
        m->setData(m->index(3, 1), "Dora");
        m->setData(m->index(3, 2), "2468");
        QTest::mouseClick(child<QPushButton>(&dlg, "btnDownload"), Qt::LeftButton);
        // The cashier dialog stays open for more edits.
        QVERIFY(dlg.isVisible());
        QCOMPARE(dlg.result(), 0);
    }
    // Comparing the whole list makes one extra message box, such as an error, fail the test as
    // well.
    QCOMPARE(fx.recordingPrompt().messages, QStringList{"information|Info|Communication End"});
    const QJsonArray venders = fx.state().value("venders").toArray();
    // All 8 entries arrive although two were filled in, and the index follows the table row: row 3
    // is entry 3.
    QCOMPARE(venders.size(), 8);
    QCOMPARE(venders.at(0).toObject().value("Vender").toString(), QStringLiteral("Ann"));
    QCOMPARE(venders.at(0).toObject().value("Password").toString(), QStringLiteral("135790"));
    QCOMPARE(venders.at(3).toObject().value("Vender").toString(), QStringLiteral("Dora"));
    QCOMPARE(venders.at(3).toObject().value("Password").toString(), QStringLiteral("2468"));
    // The dialog's block has ended by now, so its model no longer uses the connection; removing a
    // connection still in use makes Qt warn and breaks its queries.
    QSqlDatabase::database().close();
    QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));
}

void E2eDialogsJobs::rareCharactersReachTheScale() {
    CommFixture fx;
    QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));
    // Must come before the fromLocal8 calls, which decode by the local codec. Each byte pair below
    // is one GBK character whose second byte lies in the ASCII range, so a single-byte codec would
    // make two characters of it.
    QVERIFY(setLocalCodecName("GBK"));
    const QString address = fx.scaleAddress();
    setSingleScaleJobRunner([address](int job) { runThroughCommunicationDialog(address, job); });
    {
        CreateRareWordsDialog dlg;
        child<QLineEdit>(&dlg, "edtWord")->setText(fromLocal8("\x81\x41"));
        QTest::mouseClick(child<QPushButton>(&dlg, "btnAdd"), Qt::LeftButton);
        child<QLineEdit>(&dlg, "edtWord")->setText(fromLocal8("\xFE\x50"));
        QTest::mouseClick(child<QPushButton>(&dlg, "btnAdd"), Qt::LeftButton);
        // Unsaved rows are written before the job builds the font.
        QTest::mouseClick(child<QPushButton>(&dlg, "btnDownload"), Qt::LeftButton);
        QVERIFY(!dlg.isDirty());
    }
    resetLocalCodec();
    QFile f(fx.filePath("OTHERHZ.dat"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    // One character a line in the order added, each as its two GBK bytes plus CR LF: 8 bytes in
    // all.
    QCOMPARE(f.readAll(), QByteArray("\x81\x41\r\n\xFE\x50\r\n"));
    QCOMPARE(fx.recordingPrompt().messages, QStringList{"information|Info|Communication End"});
    const QJsonObject sent = fx.state().value("files").toObject().value("rarewords").toObject();
    QVERIFY(sent.contains("OTHERHZ.FNT"));
}

void E2eDialogsJobs::importLayoutImportsSampleFile() {
    CommFixture fx;
    QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));
    DataImportCfg importCfg(fx.filePath("dataimport.CFG"));
    // The global points at a local object, so it may be used only while this function runs.
    g_DataImportCfg = &importCfg;
    {
        // The shop's values of the unit column: "KG" for kilograms, "st" for pieces.
        YxWeightUnitSetDialog units;
        // The rows are the unit codes expected in the imported records: 4 for "KG", 10 for "st".
        QAbstractItemModel *m = child<QTableView>(&units, "weightUintTableView")->model();
        m->setData(m->index(4, 1), "KG");
        m->setData(m->index(10, 1), "st");
        QTest::mouseClick(child<QPushButton>(&units, "OkBtn"), Qt::LeftButton);
        QCOMPARE(units.result(), int(QDialog::Accepted));
    }
    {
        YxDataImportDialog dlg;
        // Column numbers count from 1 and follow the sample's header: LFCode 1, Name 2, Price 3,
        // Unit 4.
        auto set = [&](const char *name, const QString &v) { setWidgetValue(child<QWidget>(&dlg, name), v); };
        set("ChkLfCode", "1");
        set("CboxLfcode", "1");
        set("ChkPluName", "1");
        set("CboxPluName", "2");
        set("ChkUnitPrice", "1");
        set("CboxUnitPrice", "3");
        set("ChkWeightUnit", "1");
        set("CboxWeightPos", "4");
        set("ChkCode", "0");
        set("CboxPluSep", "Customize");
        set("edtCustSep", "|");
        set("CboxFirstLineIsTitle", "1");
        set("ChkDiv100", "1");
        QTest::mouseClick(child<QPushButton>(&dlg, "SaveBtn"), Qt::LeftButton);
        QVERIFY(fx.recordingPrompt().messages.isEmpty());
    }
    QFile sample(fx.filePath("update.txt"));
    QVERIFY(sample.open(QIODevice::WriteOnly));
    // Four lines give three records, since the first is declared a title. The last row says "kg"
    // where the dialog was given "KG", and must still come out as unit 4.
    sample.write(
        "LFCode|Name|Price|Unit\r\n101|Apples|2.50|KG\r\n102|Bread rolls|0.45|st\r\n103|Cheese|12.99|kg\r\n");
    // Closing flushes the text to disk before the import opens the file by its path.
    sample.close();
    // The shop's file starts empty, so the three records can only come from the sample.
    QVERIFY(writePluFile(fx.filePath("shop.plu"), TPluList()));
    TPluList list;
    QVERIFY(preparePluFile(fx.filePath("shop.plu"), fx.filePath("update.txt"), list));
    // Reset ahead of the comparisons, because a failing one returns at once and importCfg goes
    // with it.
    g_DataImportCfg = nullptr;
    QCOMPARE(list.size(), 3);
    struct Expected {
        int lfCode;
        const char *name;
        int price;
        int unit;
    };
    // Prices are whole hundredths: "2.50" becomes 250 and "0.45" becomes 45.
    const Expected expected[] = {
        {101, "Apples", 250, 4}, {102, "Bread rolls", 45, 10}, {103, "Cheese", 1299, 4}};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(list.at(i).LFCode(), expected[i].lfCode);
        QCOMPARE(list.at(i).PluName(), QByteArray(expected[i].name));
        QCOMPARE(list.at(i).UnitPrice(), expected[i].price);
        QCOMPARE(list.at(i).WeightUnit(), expected[i].unit);
    }
}

QTEST_MAIN(E2eDialogsJobs)
#include "e2e_dialogs_jobs.moc"
