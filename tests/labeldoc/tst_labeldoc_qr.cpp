/*
 * Checks the dialog that edits the QR code settings against the byte block g_QRData behind it.
 * Rows and options go from the widgets into the block on saveSettings() or close(), and come back
 * through loadSettings() or, row by row, findRow(). A row is stored as FE FE, its index from 0,
 * its type, its text and a 0 byte; type 0 ends the list. Building a dialog resets the shared
 * block, so a test that reloads saved data copies the bytes out first and puts them back after
 * building the second dialog.
 */
#include "fixture_labeldoc.h"
#include "labeldoc/ui/qrcodesetdialog.h"
#include "screenshot.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTextEdit>
#include <QtTest>

class TstLabeldocQr : public QObject {
    Q_OBJECT
private:
    // These helpers find widgets by object name, with rows numbered from 1, while findRow() counts
    // from 0. findChild() gives null for an unknown name and the tests use the result unchecked,
    // so renaming a widget in the dialog makes them crash.
    static QComboBox *combo(QDialog &d, const QString &name) { return d.findChild<QComboBox *>(name); }
    static QLineEdit *edit(QDialog &d, int n) { return d.findChild<QLineEdit *>(QStringLiteral("qrTextEdit%1").arg(n)); }
    static QComboBox *type(QDialog &d, int n) { return combo(d, QStringLiteral("typeListCombo%1").arg(n)); }

private slots:
    void init() {
        resetLabelState();
        // Emptied so that no test inherits saved settings. defaults() applies the settings and
        // then sees no change; rowsStoredAndPreviewed() does not apply them and sees one.
        std::memset(g_SavedQRData, 0, sizeof g_SavedQRData);
    }

    void defaults() {
        QRCodeSetDialog dialog;
        dialog.loadSettings();
        applyQrCodeSettings();
        QCOMPARE(type(dialog, 1)->currentText(), QStringLiteral("text"));
        QCOMPARE(edit(dialog, 1)->text(), QStringLiteral("ABC"));
        QCOMPARE(type(dialog, 2)->currentText(), QStringLiteral("end"));
        // The first row offers only "end" and "text"; row 5 has the full list of 20 types. An
        // index therefore has to be valid for the row it is set on.
        QCOMPARE(type(dialog, 1)->count(), 2);
        QCOMPARE(type(dialog, 5)->count(), 20);
        QCOMPARE(combo(dialog, "errLevelCombox")->currentText(), QStringLiteral("M 15%"));
        QCOMPARE(combo(dialog, "cellWidthCombox")->currentText(), QStringLiteral("2"));
        QCOMPARE(combo(dialog, "modelCombox")->currentText(), QStringLiteral("Original"));
        // The second row is "end", so the preview is the first row's text and nothing more.
        QCOMPARE(dialog.previewText(), QStringLiteral("ABC"));
        QCOMPARE(g_QRData[5], quint8(1));
        QVERIFY(!qrSettingsChanged());
    }

    void rowsStoredAndPreviewed() {
        QRCodeSetDialog dialog;
        dialog.loadSettings();
        edit(dialog, 1)->setText("A");
        type(dialog, 2)->setCurrentIndex(2);
        edit(dialog, 2)->setText("/");
        type(dialog, 3)->setCurrentIndex(4);
        // Each row adds the sample for its type and then its own text: "A", then " 1234" with "/",
        // then " 0.245kg" with no text.
        QCOMPARE(dialog.previewText(), QStringLiteral("A 1234/ 0.245kg"));
        dialog.saveSettings();
        // The first 16 bytes of the row area, which starts at 256: two whole records of 6 bytes
        // and the first 4 of the third. 41 is "A" and 2F is "/"; the spaces in the hex text are
        // skipped.
        const QByteArray area(reinterpret_cast<const char *>(g_QRData) + 256, 16);
        QCOMPARE(area, QByteArray::fromHex("FEFE000141 00 FEFE01022F00 FEFE0204"));
        QVERIFY(qrSettingsChanged());
        // Non-ASCII texts come back unchanged, also through a fresh dialog.
        edit(dialog, 4)->setText(QStringLiteral("Çay ünü 茶"));
        type(dialog, 4)->setCurrentIndex(1);
        combo(dialog, "modelCombox")->setCurrentIndex(1);
        // Closing stores the settings as saveSettings() does, even though the dialog was never
        // shown. The model index set above arrives in byte 8.
        dialog.close();
        QCOMPARE(g_QRData[8], quint8(1));
        // The byte array takes a deep copy, so it survives the reset done by the second dialog.
        const QByteArray saved(reinterpret_cast<const char *>(g_QRData), QrBlockSize);
        QRCodeSetDialog second; // building it resets the block
        std::memcpy(g_QRData, saved.constData(), QrBlockSize);
        second.loadSettings();
        QCOMPARE(edit(second, 4)->text(), QStringLiteral("Çay ünü 茶"));
        QCOMPARE(combo(second, "modelCombox")->currentIndex(), 1);
        QCOMPARE(second.previewText(), QStringLiteral("A 1234/ 0.245kgÇay ünü 茶"));
    }

    // The end row itself is a stored record and is found; the search stops behind it, so "third"
    // stays out of reach.
    void rowsAfterAnEndRowAreNotFound() {
        QrRow rows[QrRowCount];
        rows[0] = {1, "first"};
        rows[1] = {0, ""};
        rows[2] = {1, "third"};
        quint8 block[QrBlockSize] = {};
        storeQrRows(block, rows);
        QrRow found;
        QVERIFY(findRow(0, block + QrRowArea, found));
        QCOMPARE(found.text, QStringLiteral("first"));
        QVERIFY(findRow(1, block + QrRowArea, found));
        QVERIFY(!findRow(2, block + QrRowArea, found));
    }

    void rowsBeyondTheAreaStop() {
        QrRow rows[QrRowCount];
        // Each record takes 105 bytes: 2 for the marker, 1 for the index, 1 for the type, 100 for
        // the text and 1 for the closing 0. Seven rows need 735 bytes and fit; nine would need 945
        // and do not.
        for (int k = 0; k < QrRowCount; ++k)
            rows[k] = {1, QString(100, QLatin1Char('a' + k))};
        quint8 block[QrBlockSize + 4] = {};
        block[QrBlockSize] = 0x77; // a guard past the block
        storeQrRows(block, rows);
        // The guard is the first byte an overrun would touch, so a row that does not fit must not
        // be written past the end.
        QCOMPARE(block[QrBlockSize], quint8(0x77));
        QrRow found;
        QVERIFY(findRow(6, block + QrRowArea, found));
        QVERIFY(!findRow(8, block + QrRowArea, found));
    }

    // A row stored long and then short leaves its old bytes behind the last
    // record; every row, read back in a fresh dialog, shows what was stored.
    void shorteningAnyRowLeavesNoStaleText_data() {
        QTest::addColumn<int>("row");
        for (int n = 1; n <= QrRowCount; ++n)
            QTest::newRow(qPrintable(QStringLiteral("row %1").arg(n))) << n;
    }
    // The long text and then the short one are stored by the same dialog into the same block. The
    // second store moves the records behind the changed row forward, and what is left over must
    // not be read as a row.
    void shorteningAnyRowLeavesNoStaleText() {
        QFETCH(int, row);
        QRCodeSetDialog dialog;
        dialog.loadSettings();
        for (int n = 1; n <= QrRowCount; ++n) {
            type(dialog, n)->setCurrentIndex(1); // text: every row is read
            edit(dialog, n)->setText(QString());
        }
        edit(dialog, row)->setText(QString(300, QLatin1Char('X')));
        dialog.close();
        edit(dialog, row)->setText(QStringLiteral("Y"));
        dialog.close();
        QCOMPARE(dialog.previewText(), QStringLiteral("Y"));

        const QByteArray saved(reinterpret_cast<const char *>(g_QRData), QrBlockSize);
        QRCodeSetDialog second; // building it resets the block
        std::memcpy(g_QRData, saved.constData(), QrBlockSize);
        second.loadSettings();
        for (int n = 1; n <= QrRowCount; ++n) {
            QCOMPARE(type(second, n)->currentIndex(), 1);
            QCOMPARE(edit(second, n)->text(), n == row ? QStringLiteral("Y") : QString());
        }
        // Empty text rows add nothing to the preview, so only the shortened row shows.
        QCOMPARE(second.previewText(), QStringLiteral("Y"));
    }

    // Type 5 gives a space and then digits whose number depends on lfLen, though not always equal
    // to it: 8 gives seven digits, 10 gives ten.
    void samples_data() {
        QTest::addColumn<int>("lfLen");
        QTest::addColumn<QString>("sample");
        QTest::newRow("5") << 5 << " 10023";
        QTest::newRow("6") << 6 << " 100234";
        QTest::newRow("8") << 8 << " 1002345";
        QTest::newRow("10") << 10 << " 1234567890";
    }
    void samples() {
        QFETCH(int, lfLen);
        QFETCH(QString, sample);
        QCOMPARE(qrSampleText(5, lfLen, false), sample);
        // Types 14 and 19 give the same sample for every length in the table.
        QCOMPARE(qrSampleText(14, lfLen, true), QStringLiteral("101"));
        QCOMPARE(qrSampleText(19, lfLen, true), QStringLiteral("no use"));
    }

    // The text is only in the widget when the block is zeroed. Loading must then leave the widgets
    // as they are and not blank them.
    void blockWithoutMagicIsIgnored() {
        QRCodeSetDialog dialog;
        dialog.loadSettings();
        edit(dialog, 1)->setText("kept");
        std::memset(g_QRData, 0, QrBlockSize);
        dialog.loadSettings();
        QCOMPARE(edit(dialog, 1)->text(), QStringLiteral("kept"));
    }

    // Values a block may hold that the dialog's lists lack: a row type past
    // its list is saved as 0 ("end"), an option past its list as 0xFF (no
    // entry chosen); values in the lists are kept.
    void outOfListValues() {
        QRCodeSetDialog dialog; // starts from the default block
        QrRow rows[QrRowCount];
        rows[0].type = 7; // row 1 offers "end" and "text" only
        rows[0].text = "A";
        rows[1].type = 25; // beyond the 20 types
        rows[1].text = "B";
        rows[2].type = 19; // the last type
        rows[2].text = "C";
        rows[3].type = 1;
        rows[3].text = "D";
        // Only rows and options are overwritten; the magic from the default block stays, so
        // loadSettings() accepts the data.
        storeQrRows(g_QRData, rows);
        g_QRData[QrOptErrLevel] = 9;
        g_QRData[QrOptCellWidth] = 2;
        g_QRData[QrOptMode] = 200;
        g_QRData[QrOptMask] = 3;
        dialog.loadSettings();
        // A combo box asked for an index outside its list ends up at -1, nothing chosen. Type 7 is
        // valid for later rows but not for the first.
        QCOMPARE(type(dialog, 1)->currentIndex(), -1);
        QCOMPARE(type(dialog, 2)->currentIndex(), -1);
        QCOMPARE(type(dialog, 3)->currentIndex(), 19);
        QCOMPARE(combo(dialog, "errLevelCombox")->currentIndex(), -1);
        dialog.saveSettings();
        // 0xFF is what -1 becomes in one byte; an index inside the list, such as 2 for the cell
        // width, is stored unchanged.
        QCOMPARE(g_QRData[QrOptErrLevel], quint8(0xFF));
        QCOMPARE(g_QRData[QrOptCellWidth], quint8(2));
        QCOMPARE(g_QRData[QrOptMode], quint8(0xFF));
        QCOMPARE(g_QRData[QrOptMask], quint8(3));
        QrRow row;
        QVERIFY(findRow(0, g_QRData + QrRowArea, row));
        QCOMPARE(int(row.type), 0);
        // Only the type falls back to 0; the row's text is kept.
        QCOMPARE(row.text, QStringLiteral("A"));
        // Row 1 now ends the list: the rows after it are not found.
        QVERIFY(!findRow(1, g_QRData + QrRowArea, row));
        // The bytes as stored: FE FE 00 00 'A' 00 FE FE 01 00 'B' 00 FE FE 02 13 'C' 00.
        const QByteArray stored(reinterpret_cast<const char *>(g_QRData + QrRowArea), 18);
        // Rows behind an end row are still written, although findRow() does not reach them. Hex 13
        // is 19, the last type in the list.
        QCOMPARE(stored, QByteArray::fromHex("fefe00004100fefe01004200fefe02134300"));
    }

    void screenshot() {
        QRCodeSetDialog dialog;
        dialog.loadSettings();
        type(dialog, 2)->setCurrentIndex(2);
        edit(dialog, 2)->setText("/kg");
        type(dialog, 3)->setCurrentIndex(5);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Checked once the window is exposed, when the size is the one really shown.
        QCOMPARE(dialog.size(), QSize(750, 706));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Set QRCode"));
        QVERIFY(dialog.findChild<QTextEdit *>("totalTextEdit")->isVisible());
        // An empty result means that no picture was saved.
        QVERIFY(!saveScreenshot(&dialog, "QRCodeSetDialog").isEmpty());
    }
};

// Supplies main() with the QApplication that the dialog's widgets need before any of them is
// built.
QTEST_MAIN(TstLabeldocQr)
#include "tst_labeldoc_qr.moc"
