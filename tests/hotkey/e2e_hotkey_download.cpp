// A shop lays out a hotkey sheet in the editor opened from the main window's
// table, saves it, and the hotkey download sends exactly those PLU numbers
// to an emulated scale.
#include "globalapptestmain.h"
#include "fixture_comm.h"
#include "fixture_editor.h"
#include "fixture_mainwindow.h"

#include "app/ui/globalapplication.h"
#include "manager/ui/mainwindow.h"
#include "manager/plufile.h"
#include "scaleemulator.h"
#include "app/tables.h"
#include "comm/thread/yxcommucationprocess.h"
#include "hotkey/ui/yxsethotkey.h"

#include <QComboBox>
#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItem>
#include <QToolButton>
#include <QtTest>

namespace {

TPLU plu(const QByteArray &name, int lfCode, int price) {
    TPLU p;
    p.setPluName(name);
    p.setLFCode(lfCode);
    p.setUnitPrice(price);
    return p;
}

} // namespace

class E2eHotkeyDownload : public QObject {
    Q_OBJECT
private slots:
    void sheetFromEditorReachesScale();
};

void E2eHotkeyDownload::sheetFromEditorReachesScale() {
    ScaleEmulator scale;
    QVERIFY2(scale.start(QStringLiteral("127.0.0.1"), 0), qPrintable(scale.lastError()));

    MainWindowFixture f;
    const QString sys = QStringLiteral("SYSTEM.CFG");
    f.setValue(sys, QStringLiteral("ScaleLibrary/TcpPort"), int(scale.port()));
    f.setValue(sys, QStringLiteral("ScaleLibrary/ConnectTimeoutMs"), 2000);
    f.setValue(sys, QStringLiteral("ScaleLibrary/ReplyTimeoutMs"), 5000);
    f.setValue(sys, QStringLiteral("ScaleLibrary/WorkDir"), f.dir());
    f.setValue(sys, QStringLiteral("PLU/Hotkey Sheet Type"), 1); // 56 keys per page
    f.setValue(QStringLiteral("localdata.dat"), QStringLiteral("VKT500/WorkDir"), f.dir());

    MainWindow *w = f.build(true);
    QVERIFY(w);
    if (g_WorkDir != f.dir())
        g_WorkDir = f.dir();
    const TPluList plus{plu("APPLE", 1001, 1234), plu("GRAPE", 1002, 250), plu("Pear", 1003, 99),
                        plu("Banana", 1004, 1999)};
    QVERIFY(writePluFile(f.file(QStringLiteral("shop.PLU")), plus));
    QVERIFY(f.writeFile(QStringLiteral("front.key"), QByteArray())); // a new, empty key file

    QStandardItemModel *model = w->scaleModel();
    model->item(0, ColPluFile)->setText(QStringLiteral("shop.PLU"));
    model->item(0, ColHotkeyFile)->setText(QStringLiteral("front.key"));

    // The editor, as the user meets it after a double click on the cell.
    bool edited = false;
    onNextModal("YxSetHotKey", [&edited](QWidget *d) {
        auto *editor = static_cast<YxSetHotKey *>(d);
        auto *name1 = editor->findChild<QComboBox *>(QStringLiteral("Name1_Box"));
        auto *name2 = editor->findChild<QComboBox *>(QStringLiteral("Name2_Box"));
        QCOMPARE(name1->count(), 4);
        QCOMPARE(editor->keysPerPage(), 56);
        selectKeys(*editor, {1});
        name1->setCurrentText(QStringLiteral("GRAPE")); // key 2
        selectKeys(*editor, {0});
        name2->setCurrentText(QStringLiteral("Pear")); // key 57
        selectKeys(*editor, {5});
        auto *code = editor->findChild<QLineEdit *>(QStringLiteral("Code1_Show"));
        code->setText(QStringLiteral("1004"));
        QMetaObject::invokeMethod(editor, "on_Code1_Show_returnPressed"); // key 6: Banana
        editor->findChild<QToolButton *>(QStringLiteral("SAVE_BTN"))->click();
        editor->findChild<QToolButton *>(QStringLiteral("CLOSE_BTN"))->click();
        edited = true;
    });
    w->on_TABLEVW_SHOW_doubleClicked(w->scaleProxy()->mapFromSource(model->index(0, ColHotkeyFile)));
    QVERIFY(edited);
    QVERIFY2(f.prompt.messages.contains(QStringLiteral("Info|save hotkey File success.")),
             qPrintable(f.prompt.messages.join(QLatin1Char('\n'))));

    const QByteArray saved = f.readFile(QStringLiteral("front.key"));
    const QList<QByteArray> lines = saved.split('\n');
    QCOMPARE(lines.size(), 225); // 224 lines and nothing after the last CR LF
    QCOMPARE(lines.at(1), QByteArray("1002\r"));
    QCOMPARE(lines.at(5), QByteArray("1004\r"));
    QCOMPARE(lines.at(56), QByteArray("1003\r"));
    QCOMPARE(saved.count("-1\r\n"), 221);

    // The hotkey download of that row (job 9, as the transfer runs it): the
    // main window reads the file and its communication thread sends it.
    QVERIFY(w->readHotkeyFile(f.file(QStringLiteral("front.key"))));
    QVERIFY(CommFixture::runJob(w->commProcess(), 9, QStringLiteral("127.0.0.1")));

    const QJsonObject hotkeys = scale.state().value(QStringLiteral("hotkeys")).toObject();
    QVERIFY2(!hotkeys.isEmpty(), "no hotkeys reached the scale");
    QMap<int, int> sent;
    for (const QString &page : hotkeys.keys()) {
        const QJsonArray keys = hotkeys.value(page).toArray();
        for (int i = 0; i < keys.size(); ++i)
            if (keys.at(i).toInt() != 0)
                sent.insert(page.toInt() * 84 + i + 1, keys.at(i).toInt());
    }
    const QMap<int, int> expected{{2, 1002}, {6, 1004}, {57, 1003}};
    QCOMPARE(sent, expected);

    f.destroy();
    scale.stop();
}

GLOBALAPP_TEST_MAIN(E2eHotkeyDownload)

#include "e2e_hotkey_download.moc"
