// The master-data dialogs: weight-unit values, label-type names, rare
// characters and cashier passwords, each against its file or table.

#include "commcodes.h"
#include "createrarewordsdialog.h"
#include "dataimportcfg.h"
#include "fixture_dialogs.h"
#include "helpers.h"
#include "localcodepage.h"
#include "rarewordsfile.h"
#include "salesdatabase.h"
#include "screenshot.h"
#include "tables.h"
#include "useriddelegate.h"
#include "yxcashier_passworddialog.h"
#include "comm/yxcommunicationconfig.h"
#include "app/yxconfig.h"
#include "yxlabeltypesetdialog.h"
#include "yxweightunitsetdialog.h"

#include <QAbstractItemModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRelationalTableModel>
#include <QTableView>
#include <QtTest>

namespace {
void click(QWidget *dlg, const char *name) {
    auto *b = widgetNamed<QPushButton>(dlg, name);
    QVERIFY2(b, name);
    b->click();
}

// Edits made through this model skip the cell editors, so input limits such as the six digits of a
// password do not apply to them.
QAbstractItemModel *tableModel(QWidget *dlg, const char *view) {
    return widgetNamed<QTableView>(dlg, view)->model();
}

QStringList listTexts(QWidget *dlg) {
    QStringList out;
    auto *list = widgetNamed<QListWidget>(dlg, "lstWords");
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// The marker keeps a file that cannot be opened apart from an empty one, which would otherwise
// both give an empty array.
QByteArray fileBytes(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// GBK characters by their two bytes.
QString gbk(const char *bytes) {
    // Reads up to the terminating zero and decodes with the codec chosen in initTestCase, so it
    // must not be called before that has run.
    return fromLocal8(QByteArray(bytes));
}
} // namespace

// The GBK codec is set once for the whole class, while each test makes its own fixture and program
// directory. Tests that replace the scale job runner or open the sales database undo that
// themselves, since both outlive the fixture.
class TstDialogsMasterData : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void weightUnitValues_data();
    void weightUnitValues();
    void labelTypes_data();
    void labelTypes();
    void labelTypeCancel();
    void rareWordsInput_data();
    void rareWordsInput();
    void rareWordsFileRoundTrip();
    void rareWordsDownload();
    void rareWordsUnreadableAndUnwritable();
    void rareWordsForeignFileRefused_data();
    void rareWordsForeignFileRefused();
    void cashierPasswords();
    void cashierSaveFailure();
    void screenshots();
};

void TstDialogsMasterData::initTestCase() {
    // Fixed to GBK so that the byte pairs in these tests mean the same characters whatever the
    // locale of the machine.
    QVERIFY(setLocalCodecName("GBK"));
}

void TstDialogsMasterData::cleanupTestCase() {
    resetLocalCodec();
}

void TstDialogsMasterData::weightUnitValues_data() {
    QTest::addColumn<QStringList>("edits"); // "row=value"
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QStringList>("storedValues"); // keys "0".."13" after OK
    QStringList defaults;
    // Stops at 12, which leaves the list one short of the 14 rows. Each accepted case appends its
    // own value for row 13, so the table does not depend on that row's first-run value.
    for (int i = 0; i < 13; ++i)
        defaults << QString::number(i);
    // Marked as not accepted although it is: the test recognises the empty edit list and checks
    // this case in a branch of its own.
    QTest::newRow("first run, unchanged") << QStringList() << false << QStringList();
    // The comparison ignores case, so "kg" in row 4 and "KG" in row 5 count as a repeat.
    QTest::newRow("kg and KG") << QStringList{"4=kg", "5=KG", "13=x"} << false << QStringList();
    QStringList trimmed = defaults;
    trimmed[4] = "KILO";
    trimmed << "PCS";
    QTest::newRow("blanks trimmed") << QStringList{"4= KILO ", "13=PCS"} << true << trimmed;
    // Compared as typed, stored trimmed: row 5 already holds "5".
    QStringList fives = defaults;
    // The typed " 5 " differs from the "5" in row 5 and passes the check, then is trimmed. Rows 4
    // and 5 both end up holding "5".
    fives[4] = "5";
    fives << "pc";
    QTest::newRow("5 and blank 5 both accepted") << QStringList{"4= 5 ", "13=pc"} << true << fives;
    QTest::newRow("5 and 5 repeat") << QStringList{"4=5", "13=pc"} << false << QStringList();
}

void TstDialogsMasterData::weightUnitValues() {
    QFETCH(QStringList, edits);
    QFETCH(bool, accepted);
    QFETCH(QStringList, storedValues);
    DialogsFixture fx;
    QVERIFY(fx.setUp());
    // Taken before the dialog exists, so the later comparison also covers anything that merely
    // opening it might write.
    const QStringList before = fx.fileEntries("SYSTEM.CFG");
    YxWeightUnitSetDialog dlg;
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Unit value set"));
    QAbstractItemModel *m = tableModel(&dlg, "weightUintTableView");
    QCOMPARE(m->rowCount(), 14);
    QCOMPARE(m->index(4, 0).data().toString(), QStringLiteral("Kg"));
    QCOMPARE(m->index(12, 1).data().toString(), QStringLiteral("12"));
    // The unit names in column 0 are not enabled and so cannot be edited; the values in column 1
    // are what the user changes.
    QVERIFY(!(m->flags(m->index(0, 0)) & Qt::ItemIsEnabled));
    // An edit such as "4= KILO " is split at the equals sign into row 4 and the value " KILO ",
    // with its blanks kept.
    for (const QString &e : edits)
        m->setData(m->index(e.section('=', 0, 0).toInt(), 1), e.section('=', 1));
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    click(&dlg, "OkBtn");
    if (!accepted) {
        // The first run's values all differ: they are accepted unchanged.
        if (edits.isEmpty()) {
            QCOMPARE(dlg.result(), int(QDialog::Accepted));
            fx.reopen();
            for (int i = 0; i < 13; ++i)
                QCOMPARE(fx.stored("SYSTEM.CFG", "WeightIDSet/" + QString::number(i)).toString(),
                         QString::number(i));
            // Row 13 is checked for presence only, because its first-run value is not simply its
            // row number.
            QVERIFY(fx.hasKey("SYSTEM.CFG", "WeightIDSet/13"));
            return;
        }
        QCOMPARE(fx.prompt.messages, QStringList{"warning|Warning|Value cannot be repeated"});
        // Rejected is also what a dialog reports before it is closed, so this line shows that OK
        // was not taken, and the next one that the dialog stayed open.
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        QVERIFY(dlg.isVisible()); // still open, the edits kept
        QCOMPARE(m->index(edits.first().section('=', 0, 0).toInt(), 1).data().toString(),
                 edits.first().section('=', 1));
        QCOMPARE(fx.fileEntries("SYSTEM.CFG"), before);
        // A refused OK must leave the program-wide array alone as well, or the import would use
        // values that were never stored.
        QCOMPARE(userWeightUnitValues[4], QStringLiteral("4"));
        return;
    }
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QVERIFY(!dlg.isVisible());
    // The array is compared before reopen, so OK itself has to update the values in memory; the
    // loop after reopen then checks the file.
    for (int i = 0; i < 14; ++i)
        QCOMPARE(userWeightUnitValues[i], storedValues.at(i));
    // The import takes the first row that holds a value.
    QCOMPARE(weightUnitIndex(storedValues.at(4)), 4);
    fx.reopen();
    for (int i = 0; i < 14; ++i)
        QCOMPARE(fx.stored("SYSTEM.CFG", "WeightIDSet/" + QString::number(i)).toString(), storedValues.at(i));
}

// Here blanks are trimmed before the comparison, unlike the weight units: "Meat" and " Meat"
// collide. Case is ignored too, and an empty name counts as a value, so one empty row passes and
// two do not. The last column is the name expected for row 4, whose key is C0.
void TstDialogsMasterData::labelTypes_data() {
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("c0");
    QTest::newRow("Bakery with blanks on C0") << QStringList{"4=  Bakery  "} << true << "Bakery";
    QTest::newRow("Fresh and FRESH") << QStringList{"0=Fresh", "1=FRESH"} << false << "C0";
    QTest::newRow("two empty") << QStringList{"0=", "1="} << false << "C0";
    QTest::newRow("one empty") << QStringList{"0="} << true << "C0";
    QTest::newRow("differ only in blanks") << QStringList{"0=Meat", "1= Meat"} << false << "C0";
}

void TstDialogsMasterData::labelTypes() {
    QFETCH(QStringList, edits);
    QFETCH(bool, accepted);
    QFETCH(QString, c0);
    DialogsFixture fx;
    QVERIFY(fx.setUp());
    YxLabelTypesetdialog dlg;
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Label Type value setting"));
    QAbstractItemModel *m = tableModel(&dlg, "tvlabeltypeSet");
    QCOMPARE(m->rowCount(), 10);
    // On a first run each label type carries its own key as its name, so both columns show the
    // same text.
    for (int i = 0; i < 10; ++i) {
        QCOMPARE(m->index(i, 0).data().toString(), labelTypeKeys[i]);
        QCOMPARE(m->index(i, 1).data().toString(), labelTypeKeys[i]);
    }
    QCOMPARE(widgetNamed<QTableView>(&dlg, "tvlabeltypeSet")->columnWidth(0), 180);
    for (const QString &e : edits)
        m->setData(m->index(e.section('=', 0, 0).toInt(), 1), e.section('=', 1));
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    click(&dlg, "OkBtn");
    QCOMPARE(dlg.result(), int(accepted ? QDialog::Accepted : QDialog::Rejected));
    if (!accepted) {
        QCOMPARE(fx.prompt.messages, QStringList{"warning|Warning|Value cannot be repeated"});
        // No key of the group exists after a refused save: nothing is written until all ten names
        // have passed.
        QVERIFY(!fx.hasKey("dataimport.CFG", "LabelTypeSet/A0"));
        QCOMPARE(labelTypeNames[0], QStringLiteral("A0"));
        return;
    }
    // Rebuilding first resets the names to their keys, so finding the new name in labelTypeNames
    // afterwards means that it was loaded from the file.
    fx.reopen();
    QCOMPARE(fx.stored("dataimport.CFG", "LabelTypeSet/C0").toString(), c0);
    QCOMPARE(labelTypeNames[4], c0);
    if (edits.first() == "0=")
        QCOMPARE(fx.stored("dataimport.CFG", "LabelTypeSet/A0").toString(), QString());
}

void TstDialogsMasterData::labelTypeCancel() {
    DialogsFixture fx;
    QVERIFY(fx.setUp());
    {
        YxLabelTypesetdialog dlg;
        tableModel(&dlg, "tvlabeltypeSet")
            ->setData(tableModel(&dlg, "tvlabeltypeSet")->index(0, 1), "Changed");
        click(&dlg, "CancelBtn");
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
    }
    // The edit stayed in the dialog's own model. Neither the program-wide names nor a dialog
    // opened afterwards may show it.
    QCOMPARE(labelTypeNames[0], QStringLiteral("A0"));
    YxLabelTypesetdialog again;
    QCOMPARE(tableModel(&again, "tvlabeltypeSet")->index(0, 1).data().toString(), QStringLiteral("A0"));
}

void TstDialogsMasterData::rareWordsInput_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("currentRow");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("list");
    // The first two characters are in the file each case starts from; the third is a valid rare
    // character that is not in the list yet.
    const QString a = gbk("\x81\x41"), b = gbk("\x81\x42"), c = gbk("\xA1\x41");
    // A single blank counts as empty, so the input is judged without its surrounding blanks.
    QTest::newRow("add empty") << "btnAdd" << 0 << " "
                               << "Rare words cannot be empty" << QStringList{a, b};
    QTest::newRow("add repeated") << "btnAdd" << 0 << a << "Rare words cannot be repeated"
                                  << QStringList{a, b};
    QTest::newRow("add ASCII") << "btnAdd" << 0 << "A"
                               << "Please enter the correct rare word" << QStringList{a, b};
    // Two bytes in GBK like the accepted ones, but from the common GB2312 set, so being a two-byte
    // character is not enough to be taken.
    QTest::newRow("add common character")
        << "btnAdd" << 0 << gbk("\xB0\xA1") << "Please enter the correct rare word" << QStringList{a, b};
    QTest::newRow("add rare") << "btnAdd" << 0 << c << "" << QStringList{a, b, c};
    // The repeat check leaves out the row being edited, so confirming a row's own text is allowed;
    // the same text taken from another row is refused in the next case.
    QTest::newRow("edit to own text") << "edtModify" << 0 << a << "" << QStringList{a, b};
    QTest::newRow("edit to other row's text")
        << "edtModify" << 0 << b << "Rare words cannot be repeated" << QStringList{a, b};
    QTest::newRow("edit row 1") << "edtModify" << 1 << c << "" << QStringList{a, c};
    // Row -1 means that no row is current. Deleting without a row gives the same message as
    // modifying without one.
    QTest::newRow("edit without row")
        << "edtModify" << -1 << c << "Please select the rare word you want to modify" << QStringList{a, b};
    QTest::newRow("delete row 0") << "btnDelete" << 0 << ""
                                  << "" << QStringList{b};
    QTest::newRow("delete without row")
        << "btnDelete" << -1 << ""
        << "Please select the rare word you want to modify" << QStringList{a, b};
}

void TstDialogsMasterData::rareWordsInput() {
    QFETCH(QString, button);
    QFETCH(int, currentRow);
    QFETCH(QString, input);
    QFETCH(QString, message);
    QFETCH(QStringList, list);
    DialogsFixture fx;
    QVERIFY(fx.setUp());
    QFile f(fx.filePath("OTHERHZ.dat"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("\x81\x41\r\n\x81\x42\r\n");
    // Closed here so that the bytes are on disk before the dialog loads the list in its
    // constructor.
    f.close();
    CreateRareWordsDialog dlg;
    QCOMPARE(widgetNamed<QLineEdit>(&dlg, "edtWord")->text(), gbk("\x81\x41")); // row 0 shown
    // The row is chosen before the text is set, so that a field update caused by the row change
    // cannot replace the input.
    widgetNamed<QListWidget>(&dlg, "lstWords")->setCurrentRow(currentRow);
    widgetNamed<QLineEdit>(&dlg, "edtWord")->setText(input);
    click(&dlg, qPrintable(button));
    QCOMPARE(fx.prompt.messages,
             message.isEmpty() ? QStringList() : QStringList{"warning|Warning|" + message});
    QCOMPARE(listTexts(&dlg), list);
    // Whatever goes through without a message marks the list as changed, even an edit that puts a
    // row's own text back. A refused action leaves it unchanged.
    QCOMPARE(dlg.isDirty(), message.isEmpty());
}

void TstDialogsMasterData::rareWordsFileRoundTrip() {
    DialogsFixture fx;
    QVERIFY(fx.setUp());
    const QString path = fx.filePath("OTHERHZ.dat");
    {
        // No file: empty list, empty field, no message.
        CreateRareWordsDialog dlg;
        // A file that does not exist is the normal first run and is passed over in silence, unlike
        // one that exists but cannot be read.
        QVERIFY(listTexts(&dlg).isEmpty());
        QVERIFY(widgetNamed<QLineEdit>(&dlg, "edtWord")->text().isEmpty());
        QVERIFY(fx.prompt.messages.isEmpty());
        widgetNamed<QLineEdit>(&dlg, "edtWord")->setText(gbk("\x81\x41"));
        click(&dlg, "btnAdd");
        widgetNamed<QLineEdit>(&dlg, "edtWord")->setText(gbk("\xFE\x50"));
        click(&dlg, "btnAdd");
        click(&dlg, "btnSave");
        QVERIFY(!dlg.isDirty());
        // Each entry is its two bytes followed by CR LF, the last one included, so two characters
        // make eight bytes.
        QCOMPARE(fileBytes(path), QByteArray("\x81\x41\r\n\xFE\x50\r\n"));
        // Deleting the last entries clears the field.
        widgetNamed<QListWidget>(&dlg, "lstWords")->setCurrentRow(1);
        click(&dlg, "btnDelete");
        widgetNamed<QListWidget>(&dlg, "lstWords")->setCurrentRow(0);
        click(&dlg, "btnDelete");
        QVERIFY(widgetNamed<QLineEdit>(&dlg, "edtWord")->text().isEmpty());
        // Close with unsaved rows, answered No: the file stays.
        fx.prompt.answers = {QMessageBox::No};
        click(&dlg, "btnClose");
        // The question comes as an info box, so it is recorded with that kind; its reply is the
        // scripted No.
        QCOMPARE(fx.prompt.messages.last(),
                 QStringLiteral("info|Info|There is unsaved data, do you want to save it?"));
        // The close button ends the dialog as accepted even when saving was declined, so the
        // result does not tell whether the file was written.
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
    }
    // Both characters are still there although the list had been emptied, because the deletions
    // were never saved.
    QCOMPARE(fileBytes(path), QByteArray("\x81\x41\r\n\xFE\x50\r\n"));
    {
        // A blank line at the end is an entry and is written back.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("\x81\x41\r\n\r\n");
        f.close();
        CreateRareWordsDialog dlg;
        // The second line holds nothing but its line end, yet it becomes an entry of its own, an
        // empty one.
        QCOMPARE(listTexts(&dlg), (QStringList{gbk("\x81\x41"), QString()}));
        widgetNamed<QLineEdit>(&dlg, "edtWord")->setText(gbk("\x81\x42"));
        click(&dlg, "btnAdd");
        // Closing the window with unsaved rows, answered Yes: saved.
        fx.prompt.answers = {QMessageBox::Yes};
        dlg.show();
        // This goes through the window's own close instead of btnClose, so both ways out have to
        // ask about unsaved rows.
        dlg.close();
        QCOMPARE(fileBytes(path), QByteArray("\x81\x41\r\n\r\n\x81\x42\r\n"));
    }
}

void TstDialogsMasterData::rareWordsDownload() {
    DialogsFixture fx;
    QVERIFY(fx.setUp());
    const QString path = fx.filePath("OTHERHZ.dat");
    QList<QPair<int, QByteArray>> runs; // job and the file as the job found it
    // Stands in for the real scale job and reads the file at the moment the job would start. The
    // lambda refers to local variables, so it has to be removed again before the test ends.
    setSingleScaleJobRunner([&](int job) { runs << qMakePair(job, fileBytes(path)); });
    {
        CreateRareWordsDialog dlg;
        // No changes: the file is not touched.
        click(&dlg, "btnDownload");
        // The job runs even when there is nothing to save, and the unchanged list does not create
        // a file.
        QCOMPARE(runs.size(), 1);
        QCOMPARE(runs.at(0).first, int(CommRarewords));
        QVERIFY(!QFile::exists(path));
        // Unsaved rows are written before the job starts.
        widgetNamed<QLineEdit>(&dlg, "edtWord")->setText(gbk("\x81\x41"));
        click(&dlg, "btnAdd");
        click(&dlg, "btnDownload");
        QCOMPARE(runs.size(), 2);
        // These bytes were read inside the job runner, which proves that the save came first;
        // reading the file after the click could not show the order.
        QCOMPARE(runs.at(1).second, QByteArray("\x81\x41\r\n"));
        QVERIFY(!dlg.isDirty());
    }
    setSingleScaleJobRunner(nullptr);
}

void TstDialogsMasterData::rareWordsUnreadableAndUnwritable() {
    DialogsFixture fx;
    QVERIFY(fx.setUp());
    // The name taken by a folder: it can be neither read nor written.
    QVERIFY(QDir(fx.dir()).mkdir("OTHERHZ.dat"));
    int runs = 0;
    setSingleScaleJobRunner([&](int) { ++runs; });
    {
        CreateRareWordsDialog dlg;
        // The folder exists under the file's name, so this is reported as an error and not taken
        // for a first run.
        QCOMPARE(fx.prompt.messages, QStringList{"warning|Warning|Open File Error"});
        QVERIFY(listTexts(&dlg).isEmpty());
        widgetNamed<QLineEdit>(&dlg, "edtWord")->setText(gbk("\x81\x41"));
        click(&dlg, "btnAdd");
        fx.prompt.messages.clear();
        click(&dlg, "btnSave");
        QCOMPARE(fx.prompt.messages, QStringList{"warning|Warning|Save File Error"});
        // After a failed save the rows must still count as unsaved, or closing the dialog would
        // drop them without a question.
        QVERIFY(dlg.isDirty());
        // The job would build the font from the old file: it does not run.
        click(&dlg, "btnDownload");
        QCOMPARE(runs, 0);
        // Download tried to save again and failed again: one message from btnSave and one from
        // here make two.
        QCOMPARE(fx.prompt.messages.size(), 2);
    }
    setSingleScaleJobRunner(nullptr);
}

void TstDialogsMasterData::rareWordsForeignFileRefused_data() {
    QTest::addColumn<QByteArray>("bytes"); // "<past bound>": a list one line past the size bound
    QTest::addColumn<QString>("why");
    QTest::newRow("settings file") << QByteArray("[Comm]\r\nPort=ttyS0\r\n") << QStringLiteral("line 1");
    // The literal is split because the E would otherwise be read as part of the hex escape, and
    // the length is given because the data contains zero bytes.
    QTest::newRow("a program") << QByteArray("\x7f" "ELF\x02\x01\x01\0\0\0", 10) << QStringLiteral("line 1");
    QTest::newRow("list with a foreign line") << QByteArray("\x81\x41\r\n\x81\x42\r\nhello\r\n")
                                              << QStringLiteral("line 3");
    QTest::newRow("past its size bound") << QByteArray("<past bound>")
                                         << QString::number(MaxRareWordsFileBytes);
}

// A file that is no list of rare characters is refused with a message
// naming it and why; the list stays empty, the file as it was, and the font
// job is not built from it.
void TstDialogsMasterData::rareWordsForeignFileRefused() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, why);
    // An entry takes four bytes, so one more entry than fits always passes the bound: a bound of
    // 100 would give 26 entries and 104 bytes.
    if (bytes == "<past bound>")
        bytes = QByteArray("\x81\x41\r\n").repeated(int(MaxRareWordsFileBytes / 4) + 1);
    DialogsFixture fx;
    QVERIFY(fx.setUp());
    const QString path = fx.filePath("OTHERHZ.dat");
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The block ends right after this, which closes the file so that the dialog finds it
        // complete.
        QCOMPARE(f.write(bytes), qint64(bytes.size()));
    }
    int runs = 0;
    setSingleScaleJobRunner([&](int) { ++runs; });
    {
        CreateRareWordsDialog dlg;
        QCOMPARE(fx.prompt.messages.size(), 1);
        const QString told = fx.prompt.messages.first();
        QVERIFY2(told.startsWith(QLatin1String("warning|Warning|")), qPrintable(told));
        QVERIFY2(told.contains(QDir::toNativeSeparators(path)) && told.contains(why), qPrintable(told));
        // The refused file leaves an empty list that does not count as changed. Otherwise a save
        // on closing could replace the foreign file with nothing.
        QVERIFY(listTexts(&dlg).isEmpty());
        QVERIFY(!dlg.isDirty());
        // Download builds the font from the file: refused again, not run.
        fx.prompt.messages.clear();
        click(&dlg, "btnDownload");
        QCOMPARE(runs, 0);
        QCOMPARE(fx.prompt.messages.size(), 1);
        QVERIFY2(fx.prompt.messages.first().contains(why), qPrintable(fx.prompt.messages.first()));
        // Nothing was changed, so closing asks no question, and the byte comparison at the end
        // confirms that the foreign file was left alone.
        dlg.close();
    }
    setSingleScaleJobRunner(nullptr);
    QCOMPARE(fileBytes(path), bytes);
}

void TstDialogsMasterData::cashierPasswords() {
    DialogsFixture fx;
    QVERIFY(fx.setUp());
    {
        // The handle and the query are confined to this block; later code asks for the default
        // connection again by QSqlDatabase::database().
        QSqlDatabase db = initSalesDatabase();
        QVERIFY(db.isOpen());
        QSqlQuery q(db);
        QVERIFY(q.exec("update venderInfo set Name='Ann', Password='123456' where ID=1"));
    }
    QList<QPair<int, QString>> runs; // job and the stored password of row 2 at that moment
    // Reads the stored password while the job is being started, which shows whether the save had
    // already happened at that point.
    setSingleScaleJobRunner([&](int job) {
        QSqlQuery q(QSqlDatabase::database());
        q.exec("select Password from venderInfo where ID=2");
        q.next();
        runs << qMakePair(job, q.value(0).toString());
    });
    {
        YxCashier_passwordDialog dlg;
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Cashier password setting"));
        auto *view = widgetNamed<QTableView>(&dlg, "tableView");
        QAbstractItemModel *m = view->model();
        QCOMPARE(m->rowCount(), 8);
        // The hidden column 0 still counts in the model: the name is column 1 and the password
        // column 2. Table row n belongs to ID n + 1.
        QVERIFY(view->isColumnHidden(0));
        QCOMPARE(m->index(0, 1).data().toString(), QStringLiteral("Ann"));
        // Masked: one asterisk per character, nothing for an empty password.
        QCOMPARE(UserIDDelegate::maskedText(m->index(0, 2).data().toString()), QStringLiteral("******"));
        QCOMPARE(UserIDDelegate::maskedText(m->index(1, 2).data().toString()), QString());
        // The editor is masked and takes six digits at most.
        auto *delegate = qobject_cast<UserIDDelegate *>(view->itemDelegateForColumn(2));
        QVERIFY(delegate);
        // The viewport is the editor's parent, but the unique_ptr deletes it first: it is declared
        // after the dialog, so it goes before it, and the parent then no longer lists it.
        std::unique_ptr<QWidget> editor(
            delegate->createEditor(view->viewport(), QStyleOptionViewItem(), m->index(1, 2)));
        auto *edit = qobject_cast<QLineEdit *>(editor.get());
        QVERIFY(edit);
        QCOMPARE(edit->echoMode(), QLineEdit::Password);
        QTest::keyClicks(edit, "12a34567");
        // The letter is refused and the seventh digit finds no room, so "12a34567" leaves
        // "123456".
        QCOMPARE(edit->text(), QStringLiteral("123456"));
        // Puts the typed digits into the cell as ending an edit would. The painting checks below
        // use this value, and closing has to discard it.
        delegate->setModelData(edit, m, m->index(1, 2));
        // The name editor takes 20 characters.
        std::unique_ptr<QWidget> nameEditor(view->itemDelegateForColumn(1)->createEditor(
            view->viewport(), QStyleOptionViewItem(), m->index(1, 1)));
        auto *nameEdit = qobject_cast<QLineEdit *>(nameEditor.get());
        QVERIFY(nameEdit);
        QTest::keyClicks(nameEdit, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
        // The 26 typed letters are cut off at 20.
        QCOMPARE(nameEdit->text().size(), 20);
        // The cell is drawn as asterisks, the same for any six digits; an
        // empty password draws nothing.
        auto painted = [&](const QModelIndex &index) {
            QImage img(200, 30, QImage::Format_ARGB32);
            img.fill(Qt::white);
            QPainter p(&img);
            QStyleOptionViewItem opt;
            opt.rect = QRect(0, 0, 200, 30);
            delegate->paint(&p, opt, index);
            // Painting has to end before the image is handed back, since the painter must not stay
            // active on it.
            p.end();
            return img;
        };
        QImage blank(200, 30, QImage::Format_ARGB32);
        blank.fill(Qt::white);
        QCOMPARE(painted(m->index(2, 2)), blank);
        // Filled only after the blank check above, because row 2 serves first as the empty
        // password and then as six different digits.
        m->setData(m->index(2, 2), "999999");
        QVERIFY(painted(m->index(1, 2)) != blank);
        // "123456" and "999999" must give identical pictures, so the drawing reveals nothing but
        // the length.
        QCOMPARE(painted(m->index(1, 2)), painted(m->index(2, 2)));
        QCOMPARE(painted(m->index(0, 2)), painted(m->index(1, 2)));

        // Close drops the edit.
        click(&dlg, "pushButton_3");
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
    }
    {
        QSqlQuery q(QSqlDatabase::database());
        QVERIFY(q.exec("select Password from venderInfo where ID=2"));
        QVERIFY(q.next());
        // The "123456" typed for this row was in the model but never reached the table, so the
        // stored password is still empty.
        QCOMPARE(q.value(0).toString(), QString());
    }
    {
        // DownLoad saves first, then runs job 40.
        YxCashier_passwordDialog dlg;
        QAbstractItemModel *m = widgetNamed<QTableView>(&dlg, "tableView")->model();
        m->setData(m->index(1, 2), "654321");
        click(&dlg, "btnDownload");
        QCOMPARE(runs.size(), 1);
        // The new password was already in the table when the job started, so the scale is sent
        // what the user sees in the dialog.
        QCOMPARE(runs.at(0), qMakePair(int(CommVendorPassword), QStringLiteral("654321")));
        // The dialog stays usable after a transfer: this further edit is stored by pushButton
        // without starting another job.
        m->setData(m->index(2, 1), "Bob");
        click(&dlg, "pushButton");
    }
    QSqlQuery q(QSqlDatabase::database());
    QVERIFY(q.exec("select Name from venderInfo where ID=3"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("Bob"));
    q.finish();
    setSingleScaleJobRunner(nullptr);
    // The default connection is program-wide, so it is closed and removed here; the next test then
    // opens its own and does not inherit this one.
    QSqlDatabase::database().close();
    QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));
}

void TstDialogsMasterData::cashierSaveFailure() {
    DialogsFixture fx;
    QVERIFY(fx.setUp());
    initSalesDatabase();
    int runs = 0;
    setSingleScaleJobRunner([&](int) { ++runs; });
    {
        YxCashier_passwordDialog dlg;
        QAbstractItemModel *m = widgetNamed<QTableView>(&dlg, "tableView")->model();
        m->setData(m->index(0, 2), "111111");
        // The table is gone under the dialog: the save fails.
        QSqlQuery q(QSqlDatabase::database());
        // The edit is still pending when the table is dropped, so the dialog finds out only when
        // Download tries to save.
        QVERIFY(q.exec("drop table venderInfo"));
        click(&dlg, "btnDownload");
        QCOMPARE(fx.prompt.messages, QStringList{"warning|Warning|Save failed"});
        // A failed save stops the transfer, since the job would otherwise send passwords other
        // than those on the screen.
        QCOMPARE(runs, 0);
        // The message about the failure must not give away the password that could not be stored.
        QVERIFY(!fx.prompt.messages.first().contains("111111"));
    }
    setSingleScaleJobRunner(nullptr);
    QSqlDatabase::database().close();
    QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));
}

void TstDialogsMasterData::screenshots() {
    DialogsFixture fx;
    QVERIFY(fx.setUp());
    QFile f(fx.filePath("OTHERHZ.dat"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("\x81\x41\r\n\x81\x42\r\n\xFE\x50\r\n");
    f.close();
    // These globals are set directly, after setUp has reset the label names and before the dialogs
    // are built, so that the tables show shop-like values in the pictures.
    labelTypeNames[0] = "Fresh";
    labelTypeNames[4] = "Bakery";
    userWeightUnitValues[4] = "KG";
    {
        QSqlDatabase db = initSalesDatabase();
        QSqlQuery q(db);
        q.exec("update venderInfo set Name='Ann', Password='123456' where ID=1");
        q.exec("update venderInfo set Name='Bob', Password='2468' where ID=2");
    }
    // Holds a plain pointer to a dialog owned by this function, so the four dialogs are declared
    // before the list and outlive it.
    struct Shot {
        QDialog *dlg;
        QString name;
        QSize size;
        QStringList texts;
    };
    CreateRareWordsDialog rare;
    YxWeightUnitSetDialog units;
    YxLabelTypesetdialog types;
    YxCashier_passwordDialog cashier;
    const QList<Shot> shots = {
        {&rare, "CreateRareWordsDialog", QSize(675, 452), {"Rare Words"}},
        {&units, "YxWeightUnitSetDialog", QSize(488, 450), {"Unit", "Unit value of import"}},
        {&types, "YxLabelTypesetdialog", QSize(488, 450), {"Label Type", "Label Type value of import"}},
        {&cashier, "YxCashier_passwordDialog", QSize(638, 347), {"Password is six digits"}},
    };
    for (const Shot &s : shots) {
        s.dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(s.dlg));
        QCOMPARE(s.dlg->size(), s.size);
        QStringList shown;
        // Only labels that are visible count, so a text that exists but is hidden would fail the
        // check below.
        for (QLabel *l : s.dlg->findChildren<QLabel *>())
            if (l->isVisible())
                shown << l->text();
        for (const QString &t : s.texts)
            QVERIFY2(shown.contains(t), qPrintable(s.name + ": " + t));
        // Every push button has to be visible at the dialog's default size, not just those named
        // in a test.
        for (QPushButton *b : s.dlg->findChildren<QPushButton *>())
            QVERIFY2(b->isVisible(), qPrintable(b->objectName()));
        QVERIFY(!saveScreenshot(s.dlg, s.name).isEmpty());
    }
    // The cashier dialog works on the database, so it is closed before the connection is.
    cashier.close();
    QSqlDatabase::database().close();
}

QTEST_MAIN(TstDialogsMasterData)
#include "tst_dialogs_masterdata.moc"
