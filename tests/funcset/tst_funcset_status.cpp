// The scale status check without a scale: which rows of the table of scales
// it lists, how an address becomes a connection, how a status reply fills a
// row for a live and for a dead scale, and the busy animation.
#include "funcset/ui/checkscalestatusdialog.h"
#include "fixture_comm.h"
#include "funcset/scalestatus.h"
#include "screenshot.h"
#include "comm/thread/yxcommucationprocess.h"

#include <QHeaderView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QtTest>

#include <memory>

// One input row for scaleModel(). The check state is a QVariant rather than a Qt::CheckState, so a
// test can also put a string there or leave it unset.
struct ScaleRowSpec {
    QVariant checkState; // invalid: no check state
    QString name;
    QString address;
};
// Lets the list travel inside a QVariant, which QTest::addColumn and QFETCH in listedRows need.
// The macro has to stand outside every namespace.
Q_DECLARE_METATYPE(QList<ScaleRowSpec>)

namespace {

// A table of scales as the main window keeps it: 16 columns, name in 1,
// address in 5, the tick as check state of column 0.
std::unique_ptr<QStandardItemModel> scaleModel(const QList<ScaleRowSpec> &rows) {
    auto model = std::make_unique<QStandardItemModel>(rows.size(), 16);
    for (int r = 0; r < rows.size(); ++r) {
        auto *tick = new QStandardItem;
        tick->setCheckable(true);
        if (rows[r].checkState.isValid())
            tick->setData(rows[r].checkState, Qt::CheckStateRole);
        // setItem passes ownership to the model, which deletes its items when the unique_ptr goes
        // out of scope. The tests declare the model before the dialog, so the dialog is destroyed
        // first.
        model->setItem(r, 0, tick);
        model->setItem(r, 1, new QStandardItem(rows[r].name));
        model->setItem(r, 5, new QStandardItem(rows[r].address));
    }
    return model;
}

QString cell(const CheckScaleStatusDialog &d, int row, int column) {
    const QTableWidgetItem *item = d.table()->item(row, column);
    return item ? item->text() : QStringLiteral("<none>");
}

// Identifies the picture by the name stored under StatusImageRole, so no pixels have to be
// compared.
QString statusImage(const CheckScaleStatusDialog &d, int row) {
    const QTableWidgetItem *item = d.table()->item(row, CheckScaleStatusDialog::ColStatus);
    return item ? item->data(CheckScaleStatusDialog::StatusImageRole).toString() : QStringLiteral("<none>");
}

} // namespace

// Each function ending in _data feeds the slot of the same name, which QtTest then runs once per
// data row. init() and cleanup() surround each of those runs, so no row sees the fixture of the
// one before.
class TstFuncsetStatus : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void listedRows_data();
    void listedRows();
    void formAndTable();
    void target_data();
    void target();
    void reply_data();
    void reply();
    void rowsForLiveAndDeadScale();
    void busyAnimationGoesOnAcrossDialogs();
    void withoutLibraryEveryRowFails();

private:
    std::unique_ptr<CommFixture> m_fx;
};

void TstFuncsetStatus::init() {
    // No scale library: the dialog's thread object reports it once, and no
    // query can reach anything.
    m_fx = std::make_unique<CommFixture>();
    CommFixture::Options options;
    options.withLibrary = false;
    options.startEmulator = false;
    QVERIFY2(m_fx->setUp(options), qPrintable(m_fx->lastError()));
}

// Runs after the test function has returned, when its local dialog and model are already
// destroyed, so the fixture outlives them.
void TstFuncsetStatus::cleanup() {
    m_fx.reset();
}

void TstFuncsetStatus::listedRows_data() {
    QTest::addColumn<QList<ScaleRowSpec>>("rows");
    QTest::addColumn<QList<int>>("listed");

    // Check states are stored as plain integers: 0 unticked, 1 partly ticked, 2 ticked. A partly
    // ticked row is therefore nonzero and still has to be left out.
    const QVariant ticked(int(Qt::Checked));
    const QVariant unticked(int(Qt::Unchecked));
    QTest::newRow("ticked rows in table order")
        << QList<ScaleRowSpec>{{ticked, "Meat", "192.168.1.10"}, {ticked, "Fish", "192.168.1.11"}}
        << QList<int>{0, 1};
    QTest::newRow("unticked and partly ticked rows are left out")
        << QList<ScaleRowSpec>{{unticked, "Meat", "192.168.1.10"},
                               {QVariant(int(Qt::PartiallyChecked)), "Fish", "192.168.1.11"},
                               {ticked, "Deli", "192.168.1.12"}}
        << QList<int>{2};
    // The expected 1 is the row in the table of scales, not a position in the result: row 0 is
    // dropped for its empty address and row 1 keeps its number.
    QTest::newRow("a ticked row without address is left out")
        << QList<ScaleRowSpec>{{ticked, "Meat", ""}, {ticked, "Fish", "com2/9600"}} << QList<int>{1};
    // Neither a text nor an unset state may count as a tick, and neither may end the search: row 2
    // behind them is still found.
    QTest::newRow("a check state that is no integer is passed over")
        << QList<ScaleRowSpec>{{QVariant(QStringLiteral("ticked")), "Meat", "192.168.1.10"},
                               {QVariant(), "Fish", "192.168.1.11"},
                               {ticked, "Deli", "192.168.1.12"}}
        << QList<int>{2};
    QTest::newRow("nothing ticked: empty table")
        << QList<ScaleRowSpec>{{unticked, "Meat", "192.168.1.10"}} << QList<int>{};
}

void TstFuncsetStatus::listedRows() {
    QFETCH(QList<ScaleRowSpec>, rows);
    QFETCH(QList<int>, listed);
    auto model = scaleModel(rows);
    // The result maps dialog rows to table rows. With {2}, dialog row 0 has to show the address
    // and name of table row 2 ("Deli") but carry the running number 1.
    QCOMPARE(statusCheckRows(model.get()), listed);

    CheckScaleStatusDialog dlg(model.get());
    QCOMPARE(dlg.table()->rowCount(), listed.size());
    for (int i = 0; i < listed.size(); ++i) {
        QCOMPARE(cell(dlg, i, CheckScaleStatusDialog::ColNo), QString::number(i + 1));
        QCOMPARE(statusImage(dlg, i), QStringLiteral("wait.png"));
        QCOMPARE(cell(dlg, i, CheckScaleStatusDialog::ColAddress), rows[listed[i]].address);
        QCOMPARE(cell(dlg, i, CheckScaleStatusDialog::ColName), rows[listed[i]].name);
        // The device cells have to exist from the start and be blank. The loop relies on the
        // column constants from ColDeviceNo to ColSheets being consecutive.
        for (int c = CheckScaleStatusDialog::ColDeviceNo; c <= CheckScaleStatusDialog::ColSheets; ++c)
            QCOMPARE(cell(dlg, i, c), QString());
        // The items can be dereferenced without a null check because the comparisons above have
        // already failed, and left the function, for a column without an item.
        for (int c = 0; c < 8; ++c)
            QVERIFY(!(dlg.table()->item(i, c)->flags() & Qt::ItemIsEditable));
    }
}

void TstFuncsetStatus::formAndTable() {
    auto model = scaleModel({{int(Qt::Checked), "Meat", "192.168.1.10"}});
    CheckScaleStatusDialog dlg(model.get());
    QCOMPARE(dlg.objectName(), QStringLiteral("CheckScaleStatusDialog"));
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Scale connection test"));
    QCOMPARE(dlg.size(), QSize(874, 658));
    QCOMPARE(dlg.table()->geometry(), QRect(30, 22, 811, 571));

    const QList<QPair<QString, QString>> buttons{
        {"btnTestConnect", "Connection test"}, {"btnCancel", "Cancel"}, {"btnClose", "Close"}};
    // Designed left edges, used only to work out the centres, because a long caption may widen a
    // button to both sides. For 152 and width 130 the centre is 216, and 215 to 217 pass, which
    // leaves room for rounding between odd and even widths.
    const int xs[] = {152, 346, 562};
    for (int i = 0; i < buttons.size(); ++i) {
        auto *b = dlg.findChild<QPushButton *>(buttons[i].first);
        QVERIFY2(b, qPrintable(buttons[i].first));
        QCOMPARE(b->text(), buttons[i].second);
        // At least the given size about the given centre, and the caption whole.
        QVERIFY(qAbs(b->geometry().center().x() - QRect(xs[i], 607, 130, 30).center().x()) <= 1);
        QCOMPARE(b->y(), 607);
        QCOMPARE(b->height(), 30);
        QVERIFY(b->width() >= 130);
        QVERIFY(b->width() >= b->sizeHint().width());
    }

    const QStringList headers{"no.",
                              "Status",
                              "IP address",
                              "department",
                              "device No.",
                              "version",
                              "number of kilometers printed",
                              "number of sheets printed"};
    QCOMPARE(dlg.table()->columnCount(), headers.size());
    // The first two columns are at least 50 wide, the others at least 110. The size hint depends
    // on the font in use, so it is asked from the header instead of being a fixed number: a hint
    // of 140 over 110 gives 140.
    for (int c = 0; c < headers.size(); ++c) {
        QCOMPARE(dlg.table()->horizontalHeaderItem(c)->text(), headers[c]);
        // The designed widths, widened where the header text needs more.
        QCOMPARE(dlg.table()->columnWidth(c),
                 qMax(c < 2 ? 50 : 110, dlg.table()->horizontalHeader()->sectionSizeHint(c)));
    }
    QVERIFY(dlg.table()->verticalHeader()->isHidden());
    QCOMPARE(dlg.table()->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(dlg.table()->selectionMode(), QAbstractItemView::SingleSelection);
    QVERIFY(dlg.table()->alternatingRowColors());
    QCOMPARE(dlg.table()->horizontalHeader()->height(), 30);
    QCOMPARE(dlg.table()->iconSize(), QSize(50, 50));
}

void TstFuncsetStatus::target_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("port");
    QTest::addColumn<int>("commType");

    // An IPv4 address gives connection type 1 and the port text "0"; all texts that are not IPv4
    // addresses give type 0.
    QTest::newRow("IPv4 over the network") << "192.168.1.10"
                                           << "192.168.1.10"
                                           << "0" << 1;
    QTest::newRow("loopback over the network") << "127.0.0.1"
                                               << "127.0.0.1"
                                               << "0" << 1;
    QTest::newRow("lower-case com port and baud") << "com2/9600"
                                                  << "com2"
                                                  << "9600" << 0;
    // Without a slash the text is not taken as a port name: the address comes back empty, not
    // "COM3", and the port text is "0".
    QTest::newRow("COM port without baud: empty port, baud 0") << "COM3"
                                                               << ""
                                                               << "0" << 0;
    // The text splits into "COM1", "" and "9600". The empty second part is the port text, and the
    // third part does not move up to replace it.
    QTest::newRow("empty parts are kept") << "COM1//9600"
                                          << "COM1"
                                          << "" << 0;
    QTest::newRow("Linux serial device and baud") << "ttyUSB0/9600"
                                                  << "ttyUSB0"
                                                  << "9600" << 0;
    QTest::newRow("not an IPv4 address, no baud") << "scale-7"
                                                  << ""
                                                  << "0" << 0;
}

void TstFuncsetStatus::target() {
    QFETCH(QString, text);
    const ScaleStatusTarget t = scaleStatusTarget(text);
    // QTEST compares with the column of that name in the current data row, so these three need no
    // QFETCH.
    QTEST(t.address, "address");
    QTEST(t.portText, "port");
    QTEST(t.commType, "commType");
}

void TstFuncsetStatus::reply_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<QStringList>("cells"); // device No., version, km, sheets

    // Mileage is divided by 1000 and written with three decimals, so 1500 becomes "1.500"; the
    // paper count is passed on as a whole number.
    QTest::newRow("all four keys")
        << R"({"DeviceNo":"YX-A01","Version":"V3.21","Mileage":1500,"PaperCnt":42})"
        << QStringList{"YX-A01", "V3.21", "1.500", "42"};
    QTest::newRow("metres to kilometres with three decimals")
        << R"({"Mileage":1234})" << QStringList{"", "", "1.234", "0"};
    QTest::newRow("long run") << R"({"Mileage":123456789,"PaperCnt":987654})"
                              << QStringList{"", "", "123456.789", "987654"};
    QTest::newRow("missing keys give empty texts and zeros") << "{}" << QStringList{"", "", "0.000", "0"};
    // Text that cannot be parsed gives the same result as an empty object. The zeros matter: a
    // dead scale's row stays blank in rowsForLiveAndDeadScale, so its report cannot be filled from
    // this result.
    QTest::newRow("not JSON") << "Connect Fail" << QStringList{"", "", "0.000", "0"};
    QTest::newRow("a JSON array is no reply") << R"([1,2,3])" << QStringList{"", "", "0.000", "0"};
    // The device number is read as text, so "7" is kept, while quoted numbers in the two count
    // fields fall back to zero.
    QTest::newRow("numbers as text are not counts")
        << R"({"DeviceNo":"7","Mileage":"1500","PaperCnt":"42"})" << QStringList{"7", "", "0.000", "0"};
}

void TstFuncsetStatus::reply() {
    QFETCH(QString, json);
    QFETCH(QStringList, cells);
    const ScaleStatusInfo info = parseScaleStatusReply(json);
    QCOMPARE((QStringList{info.deviceNo, info.version, info.kilometres, info.sheets}), cells);
}

// Calls OnlineStatus directly in place of the communication thread, one report per row, and
// follows the picture, the device cells and the current scale number.
void TstFuncsetStatus::rowsForLiveAndDeadScale() {
    auto model = scaleModel({{int(Qt::Checked), "Meat", "192.168.1.10"},
                             {int(Qt::Checked), "Fish", "192.168.1.11"},
                             {int(Qt::Checked), "Deli", "192.168.1.12"},
                             {int(Qt::Checked), "Bakery", "192.168.1.13"}});
    CheckScaleStatusDialog dlg(model.get());
    QCOMPARE(dlg.currentScaleNo(), 1);

    struct Report {
        int scaleNo;
        int flag;
        QString text;
        QString image;
        QStringList cells;
    };
    // Flag 0 parses the text, and even "garbage" then gives "0.000" and "0". Flags -1 and 2 leave
    // the device cells blank, but only -1 shows the cancel picture.
    const Report reports[] = {
        {1,
         0,
         R"({"DeviceNo":"YX-A01","Version":"V3.21","Mileage":1500,"PaperCnt":42})",
         "connet.bmp",
         {"YX-A01", "V3.21", "1.500", "42"}},
        {2, -1, "Connect Fail", "cancel.bmp", {"", "", "", ""}},
        // Connected, but the status query failed: no device data.
        {3, 2, "", "connet.bmp", {"", "", "", ""}},
        {4, 0, "garbage", "connet.bmp", {"", "", "0.000", "0"}},
    };
    for (const Report &r : reports) {
        dlg.OnlineStatus(r.scaleNo, r.flag, r.text);
        // Scale numbers count from 1 and table rows from 0.
        const int row = r.scaleNo - 1;
        QCOMPARE(statusImage(dlg, row), r.image);
        QStringList cells;
        for (int c = CheckScaleStatusDialog::ColDeviceNo; c <= CheckScaleStatusDialog::ColSheets; ++c)
            cells << cell(dlg, row, c);
        QCOMPARE(cells, r.cells);
        // A report moves the current number to the scale after it, whatever the flag. After scale
        // 4 it is 5, one past the last row.
        QCOMPARE(dlg.currentScaleNo(), r.scaleNo + 1);
    }
    // The rows keep their address and name.
    QCOMPARE(cell(dlg, 1, CheckScaleStatusDialog::ColAddress), QStringLiteral("192.168.1.11"));
    QCOMPARE(cell(dlg, 1, CheckScaleStatusDialog::ColName), QStringLiteral("Fish"));

    // A report for no scale changes nothing.
    dlg.OnlineStatus(0, 0, R"({"DeviceNo":"X"})");
    // Treated like the other reports, number 0 would have set the current scale to 1.
    QCOMPARE(dlg.currentScaleNo(), 5);
    for (int row = 0; row < 4; ++row)
        QVERIFY(cell(dlg, row, CheckScaleStatusDialog::ColDeviceNo) != QLatin1String("X"));
}

void TstFuncsetStatus::busyAnimationGoesOnAcrossDialogs() {
    // The frame counter is shared by all dialogs and outlives them, so it has to be set before a
    // fixed sequence can be expected.
    setBusyFrameCounter(0);
    QStringList frames;
    for (int i = 0; i < 8; ++i)
        frames << nextBusyFrame();
    // The sequence is no plain cycle of five: after "anit5.png" the first picture comes twice, on
    // calls six and seven, before "anit2.png" follows.
    QCOMPARE(frames, (QStringList{"anit1.png", "anit2.png", "anit3.png", "anit4.png", "anit5.png",
                                  "anit1.png", "anit1.png", "anit2.png"}));

    auto model = scaleModel({{int(Qt::Checked), "Meat", "192.168.1.10"}});
    setBusyFrameCounter(0);
    {
        // The timer slot is called by hand, so the frames do not depend on real time. Two calls
        // reach "anit2.png", and the second dialog goes on with "anit3.png" although the first is
        // destroyed.
        CheckScaleStatusDialog first(model.get());
        first.onChangeStatusPictureTimer();
        first.onChangeStatusPictureTimer();
        QCOMPARE(statusImage(first, 0), QStringLiteral("anit2.png"));
    }
    CheckScaleStatusDialog second(model.get());
    second.onChangeStatusPictureTimer();
    QCOMPARE(statusImage(second, 0), QStringLiteral("anit3.png"));
    // Past the last row nothing is animated.
    second.OnlineStatus(1, -1, QStringLiteral("Connect Fail"));
    // The report moved the current number to 2 in a table of one row. This tick must not replace
    // the final picture with a busy one.
    second.onChangeStatusPictureTimer();
    QCOMPARE(statusImage(second, 0), QStringLiteral("cancel.bmp"));
}

void TstFuncsetStatus::withoutLibraryEveryRowFails() {
    auto model =
        scaleModel({{int(Qt::Checked), "Meat", "192.168.1.10"}, {int(Qt::Checked), "Fish", "com2/9600"}});
    CheckScaleStatusDialog dlg(model.get());
    // Comparing the whole list proves that the missing library is reported exactly once, although
    // two rows are to be checked.
    QCOMPARE(m_fx->recordingPrompt().messages, QStringList{"critical|Error|Missing DLL file"});
    // Runs the event loop until the last row has failed, for at most 20 seconds. Row 0 is then
    // checked without waiting, so it has to be finished by that time too.
    QTRY_COMPARE_WITH_TIMEOUT(statusImage(dlg, 1), QStringLiteral("cancel.bmp"), 20000);
    QCOMPARE(statusImage(dlg, 0), QStringLiteral("cancel.bmp"));
    QCOMPARE(cell(dlg, 0, CheckScaleStatusDialog::ColDeviceNo), QString());
}

QTEST_MAIN(TstFuncsetStatus)
#include "tst_funcset_status.moc"
