/*
 * Checks the table of function settings for inner consistency and for the values it gives to the
 * rest of the program. The tests walk the rows by index to compare names, widgets and ranges, and
 * they count which row claims which byte of the 256-byte parameter block. Two small helpers
 * translate a row's encoding into its width and into whether it may share a byte. The remaining
 * tests look up single rows and ask for their defaults against a configuration in a temporary
 * folder that the whole class shares.
 */
#include "app/baseconfig.h"
#include "funcset/funcsetkeys.h"
#include "app/programdir.h"

#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Width 0 marks settings that take no byte of the block. The layout test relies on these widths,
// so a wrong one shifts its count of owners.
int blockWidth(ParamEncoding encoding) {
    switch (encoding) {
    case ParamEncoding::None:
    case ParamEncoding::BarcodeDecimals:
        return 0;
    case ParamEncoding::Word16:
    case ParamEncoding::WeightUnitMask:
    case ParamEncoding::Password:
        return 2;
    case ParamEncoding::ServerIp:
        return 4;
    case ParamEncoding::BarcodeFormat:
        return 6;
    // An encoding not listed counts as one byte. A new wider one needs its own case, or its
    // further bytes would look unowned.
    default:
        return 1;
    }
}

bool isSharedBitByte(ParamEncoding encoding) {
    return encoding == ParamEncoding::Bit || encoding == ParamEncoding::BitNumber;
}
} // namespace

class TestFunctionSettingKeys : public QObject {
    Q_OBJECT
    QTemporaryDir m_tmp;

private slots:
    void init() {
        QVERIFY(m_tmp.isValid());
        // Points the program folder at the temporary one before each test.
        setProgramDir(m_tmp.path());
    }

    void keysAndWidgetsAreUnique() {
        QSet<QString> keys;
        QSet<QString> widgets;
        int widgetRows = 0;
        for (int i = 0; i < functionSettingKeyCount(); ++i) {
            const FunctionSettingKey &row = functionSettingKeys()[i];
            // Lookup ignores case, so two keys that differ only in case would be duplicates.
            const QString key = QString::fromLatin1(row.key).toLower();
            QVERIFY2(!keys.contains(key), row.key);
            keys.insert(key);
            const bool bound = row.kind != FunctionKeyKind::Computed && row.kind != FunctionKeyKind::Internal;
            // Internal rows must have no widget name and all others must have one. Computed rows
            // therefore name a widget too, but are left out of the uniqueness and range checks.
            QCOMPARE(QByteArray(row.widget).isEmpty(), row.kind == FunctionKeyKind::Internal);
            if (!bound)
                continue;
            ++widgetRows;
            QVERIFY2(!widgets.contains(row.widget), row.widget);
            widgets.insert(row.widget);
            QVERIFY2(row.minimum <= row.maximum, row.key);
            // Only combo and spin rows must have their default inside the range.
            if (row.kind == FunctionKeyKind::Combo || row.kind == FunctionKeyKind::Spin)
                QVERIFY2(row.defaultValue >= row.minimum && row.defaultValue <= row.maximum, row.key);
        }
        QCOMPARE(widgetRows, 134);
    }

    // The table must place the keys exactly on the named bytes of the block:
    // every other byte (apart from the clock, the two constants and the
    // full-code byte that the codec writes itself) stays zero.
    void blockLayoutLeavesTheZeroBytesFree() {
        QVector<int> owners(256, 0);
        QVector<bool> bitOnly(256, true);
        for (int i = 0; i < functionSettingKeyCount(); ++i) {
            const FunctionSettingKey &row = functionSettingKeys()[i];
            // A negative offset means the row is not in the block, and its encoding must then have
            // width 0.
            if (row.blockOffset < 0) {
                QCOMPARE(blockWidth(row.encoding), 0);
                continue;
            }
            for (int b = row.blockOffset; b < row.blockOffset + blockWidth(row.encoding); ++b) {
                QVERIFY(b < 255);
                ++owners[b];
                // Stays true only while each row claiming the byte is a bit field; one ordinary
                // owner clears it for good.
                bitOnly[b] = bitOnly[b] && isSharedBitByte(row.encoding);
            }
        }
        // Bytes written without a table row get an owner here, so a row placed on one of them
        // makes two owners and fails unless only bit fields claim it.
        for (int b : {0, 1, 2, 3, 4, 58, 65, 96})
            ++owners[b];
        QSet<int> zeroBytes{57, 71, 72, 82, 91, 92, 116, 132, 136};
        for (int b = 84; b <= 89; ++b)
            zeroBytes.insert(b);
        for (int b = 112; b <= 114; ++b)
            zeroBytes.insert(b);
        for (int b = 118; b <= 130; ++b)
            zeroBytes.insert(b);
        for (int b = 138; b <= 143; ++b)
            zeroBytes.insert(b);
        for (int b : {146, 147, 148, 150, 151, 152})
            zeroBytes.insert(b);
        for (int b = 158; b <= 255; ++b)
            zeroBytes.insert(b);
        // A listed zero byte must have no owner and an unlisted one exactly one, or several if all
        // are bit fields. A two-byte row at offset 56 would fail, as it also claims byte 57.
        for (int b = 0; b < 256; ++b) {
            const QByteArray where = QByteArray::number(b);
            if (zeroBytes.contains(b))
                QVERIFY2(owners[b] == 0, where);
            else if (owners[b] > 1)
                QVERIFY2(bitOnly[b], where); // only the bit-field bytes are shared
            else
                QVERIFY2(owners[b] == 1, where);
        }
    }

    void noKeyBeyondTheListed() {
        // The 134 rows bound to widgets plus 7 computed or internal ones, 141 in all.
        QCOMPARE(functionSettingKeyCount(), 134 + 7);
    }

    void lookupIgnoresCase() {
        const FunctionSettingKey *row = findFunctionSettingKey("paper TYPE");
        QVERIFY(row);
        QCOMPARE(QByteArray(row->widget), QByteArray("CboxPaperType"));
        // One letter more finds nothing, so the whole key has to match.
        QVERIFY(!findFunctionSettingKey("Paper types"));
        QVERIFY(findFunctionSettingKey(ParamEncoding::BarcodeFormat));
        QCOMPARE(QByteArray(findFunctionSettingKey(ParamEncoding::BarcodeDecimals)->key),
                 QByteArray("weightDecimals99"));
    }

    void dialogDefaults_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("expected");
        // A key the parameter block carries shows what the block takes while
        // it is absent, where the table's dialog default differs.
        QTest::newRow("date format as the codec") << "Date format" << QVariant(0);
        QTest::newRow("extended hotkey off as the codec") << "Use extended hotkey" << QVariant(false);
        QTest::newRow("lock price on as the codec") << "Lock price" << QVariant(true);
        QTest::newRow("volume as the codec") << "VolumeSet" << QVariant(1);
        QTest::newRow("heat time") << "Heat time" << QVariant(-6);
        QTest::newRow("align as the codec") << "Align" << QVariant(-2);
        // Keys the block does not carry keep the dialog default.
        QTest::newRow("no gap label") << "No gap label" << QVariant(false);
        QTest::newRow("format") << "Barcode117" << QVariant(QString());
        QTest::newRow("decimals") << "weightDecimals105" << QVariant(0);
        QTest::newRow("weight units") << "Weight unit flag" << QVariant(1033);
        QTest::newRow("label type text") << "All PCS LabelType" << QVariant(QString());
        QTest::newRow("unlock password") << "UnLock tare password" << QVariant(QString("6284"));
        QTest::newRow("AD value") << "AD value" << QVariant(16000);
    }
    void dialogDefaults() {
        QFETCH(QString, key);
        QFETCH(QVariant, expected);
        BaseConfig config(m_tmp.filePath("SYSTEM.CFG"));
        const FunctionSettingKey *row = findFunctionSettingKey(key);
        QVERIFY(row);
        const QVariant value = functionSettingDefault(*row, config);
        // Types are compared first because QVariant equality may convert: the number 0 and false
        // could pass as equal.
        QCOMPARE(value.type(), expected.type());
        QCOMPARE(value, expected);
    }

    // Keep this after dialogDefaults. Both use the same SYSTEM.CFG path, slots run in the order
    // declared, and the changed password would contradict the 6284 expected there.
    void unlockPasswordIsASetting() {
        BaseConfig config(m_tmp.filePath("SYSTEM.CFG"));
        QCOMPARE(defaultUnlockPassword(config), QString("6284"));
        config.setValue(kDefaultUnlockPasswordGroup, kDefaultUnlockPasswordKey, "1357");
        QCOMPARE(defaultUnlockPassword(config), QString("1357"));
        QCOMPARE(functionSettingDefault(*findFunctionSettingKey("UnLock system password"), config),
                 QVariant(QString("1357")));
    }
};

QTEST_GUILESS_MAIN(TestFunctionSettingKeys)
#include "tst_funcset_keys.moc"
