#include "baseconfig.h"
#include "funcsetkeys.h"
#include "programdir.h"

#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

namespace {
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
        setProgramDir(m_tmp.path());
    }

    void keysAndWidgetsAreUnique() {
        QSet<QString> keys;
        QSet<QString> widgets;
        int widgetRows = 0;
        for (int i = 0; i < functionSettingKeyCount(); ++i) {
            const FunctionSettingKey &row = functionSettingKeys()[i];
            const QString key = QString::fromLatin1(row.key).toLower();
            QVERIFY2(!keys.contains(key), row.key);
            keys.insert(key);
            const bool bound = row.kind != FunctionKeyKind::Computed && row.kind != FunctionKeyKind::Internal;
            QCOMPARE(QByteArray(row.widget).isEmpty(), row.kind == FunctionKeyKind::Internal);
            if (!bound)
                continue;
            ++widgetRows;
            QVERIFY2(!widgets.contains(row.widget), row.widget);
            widgets.insert(row.widget);
            QVERIFY2(row.minimum <= row.maximum, row.key);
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
            if (row.blockOffset < 0) {
                QCOMPARE(blockWidth(row.encoding), 0);
                continue;
            }
            for (int b = row.blockOffset; b < row.blockOffset + blockWidth(row.encoding); ++b) {
                QVERIFY(b < 255);
                ++owners[b];
                bitOnly[b] = bitOnly[b] && isSharedBitByte(row.encoding);
            }
        }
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

    // Every key of group "Default" with its widget, kind, dialog default,
    // range and block byte, page by page as the dialog shows them, then the
    // keys written from widgets without a key and those no widget edits.
    void everyKeyAsListed_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("widget");
        QTest::addColumn<char>("kind");
        QTest::addColumn<int>("defaultValue");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("blockOffset");
        auto row = [](const char *key, const char *widget, char kind, int defaultValue, int minimum, int maximum,
                      int blockOffset) {
            QTest::newRow(key) << QString(key) << QString(widget) << kind << defaultValue << minimum << maximum
                               << blockOffset;
        };
        row("Paper type", "CboxPaperType", 'C', 0, 0, 4, 11);
        row("Date format", "cboxDateFmt", 'C', 1, 0, 2, 12);
        row("Label type", "CboxDefaultLabel", 'C', 6, 0, 9, 10);
        row("Decimal position", "CboxDecimalDigits", 'C', 2, 0, 3, 17);
        row("Package torlance", "spinBoxPacktolance", 'S', 5, 1, 20, 5);
        row("Year format", "CboxYearfmt", 'C', 0, 0, 1, 37);
        row("Barcode type", "spinBoxBarType", 'S', 0, 0, 110, 26);
        row("Total price precision", "CboxTotalPricePrecision", 'C', 2, 0, 6, 25);
        row("Rounding", "spinboxRounding", 'S', 5, 0, 20, 36);
        row("18-Barcode", "CboxBarPrintMethod", 'C', 2, 0, 7, 48);
        row("Message1", "spinboxMessage1", 'S', 0, 0, 197, 46);
        row("Message2", "spinboxMessage2", 'S', 0, 0, 197, 47);
        row("Number of copies", "spinboxCopies", 'S', 0, 0, 100, 110);
        row("Display darkness", "CboxHardWareOption", 'C', 2, 0, 7, 60);
        row("LcdBackGround", "spinboxBrightLevel", 'S', 0, 0, 4, 100);
        row("Allow print zero weight", "CboxAllowPrintZeroWeight", 'C', 1, 0, 2, 81);
        row("Sleep Times", "spinboxSleepTimes", 'S', 0, 0, 200, 109);
        row("Tick Align", "CboxTicketAlign", 'C', 0, 0, 2, 111);
        row("Enable LabelType", "ChkEnabledLabeltype", 'X', 0, 0, 1, 105);
        row("Enable BarCodeType", "ChkBarcodeType", 'X', 0, 0, 1, 105);
        row("All PLU Barcode Type", "SpinboxWeightBarType", 'S', 0, 0, 110, 93);
        row("All PCS BarCodeType", "spinBoxPcsBarType", 'S', 0, 0, 110, 106);
        row("freepluDepNo", "spinBoxfreepluDeptNo", 'S', 0, 0, 99, 155);
        row("freepluBarType", "spinBoxfreepluBarType", 'S', 0, 0, 110, 156);
        row("BarDecimalDigits", "CboxBarDecimalDigits", 'C', 2, 0, 2, 131);
        row("EnableDiscount LabelType", "ChkEnableDiscount", 'X', 0, 0, 1, 105);
        row("PrnBeforeDiscountType", "CboxBeforeDisUnitPrice", 'C', 0, 0, 3, 149);
        row("LfcodePRNLen", "spinboxLfcodePrnLen", 'S', 6, 1, 10, 133);
        row("Qrcode_Option_PCSorWEIGHT", "CboxQrcodeOpPCSWeight", 'C', 0, 0, 1, 145);
        row("Sale date adjust", "spinboxSaleDataAdjust", 'S', 0, 0, 255, 74);
        row("freepluPCSDeptNo", "spinBoxfreepluPCSDeptNo", 'S', 0, 0, 99, 157);
        row("VoiceSwitch", "ChkVoiceSwitch", 'X', 1, 0, 1, 153);
        row("VolumeSet", "spinboxVolumeSet", 'S', 30, 0, 30, 154);
        row("Print weight unit of unit price", "ChkPrintWeightUnitPrice", 'X', 1, 0, 1, 13);
        row("Print Background", "ChkPrintBackground", 'X', 1, 0, 1, 7);
        row("Print rebate mark", "ChkPrintRebateMark", 'X', 0, 0, 1, 40);
        row("Use extended hotkey", "ChkUseExtHotkey", 'X', 1, 0, 1, 39);
        row("Print quantity", "ChkPrintQuantity", 'X', 0, 0, 1, 45);
        row("Print Time", "ChkPrintTime", 'X', 0, 0, 1, 35);
        row("Auto Name Width", "ChkAutoAdjustPluName", 'X', 0, 0, 1, 59);
        row("Print weight unit of weight", "ChkPrintWeightUnit", 'X', 1, 0, 1, 14);
        row("Lock price", "ChkLockPrice", 'X', 0, 0, 1, 64);
        row("Use original price", "ChkUseOriginalPriceInBar", 'X', 0, 0, 1, 44);
        row("Use new shelf mode", "ChkNewShelftime", 'X', 0, 0, 1, 62);
        row("Anti-wind", "ChkAntiwind", 'X', 1, 0, 1, 53);
        row("Use Message2", "ChkMessage2", 'X', 0, 0, 1, 83);
        row("Total price discount", "ChkTotalPriceDiscount", 'X', 0, 0, 1, 61);
        row("Prohibit printing EAN-13 code", "ChkNoPrintEan13bar", 'X', 0, 0, 1, 94);
        row("Non print after enter price", "ChkNoPrintAfterPriceChange", 'X', 0, 0, 1, 95);
        row("Use Ext Shelf Time", "ChkUseExtendedShelftime", 'X', 0, 0, 1, 73);
        row("Power on PaperCoverPrn", "ChkPaperPickingDetect", 'X', 1, 0, 1, 98);
        row("Allow zero price Rejigger", "ChkAllowPrintZeroPrice", 'X', 1, 0, 1, 90);
        row("DispUnitItem", "ChkDispUnitItem", 'X', 0, 0, 1, 99);
        row("Power on Auto Print", "ChkAutoPrintDefault", 'X', 0, 0, 1, 97);
        row("Long Press ChangePrice", "ChkChangePrice", 'X', 0, 0, 1, 101);
        row("SyncPrintUnitPrice", "ChkSyncPrintUnitPrice", 'X', 0, 0, 1, -1);
        row("ChkSYS_66_12", "ChkSYS_66_12", 'X', 0, 0, 1, 102);
        row("ChkSYS_66_34", "ChkSYS_66_34", 'X', 0, 0, 1, 102);
        row("ChkSYS_66_56", "ChkSYS_66_56", 'X', 0, 0, 1, 102);
        row("ChkSYS_66_78", "ChkSYS_66_78", 'X', 0, 0, 1, 102);
        row("Update time", "ChkUpdatePCTime", 'X', 1, 0, 1, 52);
        row("ChkSYS_67_12", "ChkSYS_67_12", 'X', 0, 0, 1, 103);
        row("ChkSYS_67_34", "ChkSYS_67_34", 'X', 0, 0, 1, 103);
        row("No gap label", "ChkNoGapLabel", 'X', 0, 0, 1, -1);
        row("ChkSYS_67_56", "ChkSYS_67_56", 'X', 0, 0, 1, 103);
        row("ChkSYS_67_78", "ChkSYS_67_78", 'X', 0, 0, 1, 103);
        row("ChkSYS_68_12", "ChkSYS_68_12", 'X', 0, 0, 1, 104);
        row("ChkSYS_68_34", "ChkSYS_68_34", 'X', 0, 0, 1, 104);
        row("ChkSYS_68_78", "ChkSYS_68_78", 'X', 0, 0, 1, 104);
        row("ChkSYS_68_56", "ChkSYS_68_56", 'X', 0, 0, 1, 104);
        row("IsNoRound", "ChkNoRound", 'X', 0, 0, 1, 144);
        row("ZeroWeightCheck", "ChkZeroCheck", 'X', 0, 0, 1, 117);
        row("NetSendWeightCheck", "ChkNetSendWeight", 'X', 0, 0, 1, 137);
        row("FloatingClerk", "ChkFloatingClerk", 'X', 0, 0, 1, 135);
        row("PrintOriginalPrice", "ChkPrnOriginalPrice", 'X', 0, 0, 1, 134);
        row("Rebate to 23 department", "ChkboxDiscountPluToDept", 'X', 0, 0, 1, 66);
        row("Print speed", "spinboxPrintSpeed", 'S', 0, 0, 7, 38);
        row("Back step", "spinBoxExitPaper", 'S', 0, 0, 96, 63);
        row("Align", "spinBoxAlignPaper", 'S', 0, -8, 8, 9);
        row("Print direction", "CboxPrintDirection", 'C', 0, 0, 3, 50);
        row("Account type", "CboxAccountType", 'C', 0, 0, 2, 49);
        row("Horizontal offset", "spinBoxHoriOffset", 'S', 0, 0, 16, 51);
        row("Heat time", "spinboxPrintingDensity", 'S', -6, -8, -4, 6);
        row("Barcode99", "edtBar99", 'E', 0, 0, 31, 75);
        row("Barcode101", "edtBar101", 'E', 0, 0, 50, -1);
        row("Barcode102", "edtBar102", 'E', 0, 0, 50, -1);
        row("Barcode103", "edtBar103", 'E', 0, 0, 50, -1);
        row("Barcode104", "edtBar104", 'E', 0, 0, 50, -1);
        row("Barcode105", "edtBar105", 'E', 0, 0, 50, -1);
        row("Barcode106", "edtBar106", 'E', 0, 0, 50, -1);
        row("Barcode107", "edtBar107", 'E', 0, 0, 50, -1);
        row("Barcode108", "edtBar108", 'E', 0, 0, 50, -1);
        row("Barcode109", "edtBar109", 'E', 0, 0, 50, -1);
        row("Barcode110", "edtBar110", 'E', 0, 0, 50, -1);
        row("Barcode111", "edtBar111", 'E', 0, 0, 50, -1);
        row("Barcode112", "edtBar112", 'E', 0, 0, 50, -1);
        row("Barcode113", "edtBar113", 'E', 0, 0, 50, -1);
        row("Barcode114", "edtBar114", 'E', 0, 0, 50, -1);
        row("Barcode115", "edtBar115", 'E', 0, 0, 50, -1);
        row("Barcode116", "edtBar116", 'E', 0, 0, 50, -1);
        row("Barcode117", "edtBar117", 'E', 0, 0, 50, -1);
        row("Barcode118", "edtBar118", 'E', 0, 0, 50, -1);
        row("weightDecimals99", "spinBox99", 'S', 0, 0, 3, 75);
        row("weightDecimals101", "spinBox101", 'S', 0, 0, 3, -1);
        row("weightDecimals102", "spinBox102", 'S', 0, 0, 3, -1);
        row("weightDecimals103", "spinBox103", 'S', 0, 0, 3, -1);
        row("weightDecimals104", "spinBox104", 'S', 0, 0, 3, -1);
        row("weightDecimals105", "spinBox105", 'S', 0, 0, 3, -1);
        row("weightDecimals106", "spinBox106", 'S', 0, 0, 3, -1);
        row("weightDecimals107", "spinBox107", 'S', 0, 0, 3, -1);
        row("weightDecimals108", "spinBox108", 'S', 0, 0, 3, -1);
        row("weightDecimals109", "spinBox109", 'S', 0, 0, 3, -1);
        row("weightDecimals110", "spinBox110", 'S', 0, 0, 3, -1);
        row("weightDecimals111", "spinBox111", 'S', 0, 0, 3, -1);
        row("weightDecimals112", "spinBox112", 'S', 0, 0, 3, -1);
        row("weightDecimals113", "spinBox113", 'S', 0, 0, 3, -1);
        row("weightDecimals114", "spinBox114", 'S', 0, 0, 3, -1);
        row("weightDecimals115", "spinBox115", 'S', 0, 0, 3, -1);
        row("weightDecimals116", "spinBox116", 'S', 0, 0, 3, -1);
        row("weightDecimals117", "spinBox117", 'S', 0, 0, 3, -1);
        row("weightDecimals118", "spinBox118", 'S', 0, 0, 3, -1);
        row("Lock system function", "chkLockSystem", 'X', 0, 0, 1, 21);
        row("UnLock system password", "edtLockSystemPwd", 'E', 0, 0, 4, 27);
        row("Lock account function", "ChkLockAccount", 'X', 0, 0, 1, 22);
        row("UnLock account password", "edtLockAccount", 'E', 0, 0, 4, 29);
        row("Lock PLU edit function", "ChkLockPLU", 'X', 0, 0, 1, 24);
        row("UnLock PLU edit password", "edtLockPlU", 'E', 0, 0, 4, 33);
        row("Lock discount function", "ChkLockDiscount", 'X', 0, 0, 1, 23);
        row("UnLock discount password", "edtLockDiscount", 'E', 0, 0, 4, 31);
        row("Lock change price function", "ChkLockChangePrice", 'X', 0, 0, 1, 41);
        row("UnLock change price password", "edtLockChangePrice", 'E', 0, 0, 4, 42);
        row("Lock tare function", "ChkLockTare", 'X', 0, 0, 1, 54);
        row("UnLock tare password", "edtLockTare", 'E', 0, 0, 4, 55);
        row("Only PluKey can be used", "ChkOnlyPLUKey", 'X', 0, 0, 1, 8);
        row("Weight unit flag", "ChkWeight", '*', 1033, 0, 8191, 15);
        row("All weight LabelType", "CboxWeightLabeltype", '*', 0, 0, 0, 107);
        row("All PCS LabelType", "CboxPCSLabeltype", '*', 0, 0, 0, 108);
        row("All Discount labeltype", "CboxAllDiscountLabel", '*', 0, 0, 0, 115);
        row("AD value", "", '-', 16000, 0, 65535, 18);
        row("Adjust AD value", "", '-', 0, 0, 255, 20);
        row("Server IP", "", '-', 0, 0, 0, 67);
    }
    void everyKeyAsListed() {
        QFETCH(QString, key);
        QFETCH(char, kind);
        const FunctionSettingKey *row = findFunctionSettingKey(key);
        QVERIFY(row);
        QCOMPARE(QString::fromLatin1(row->key), key); // spelled exactly
        QTEST(QString::fromLatin1(row->widget), "widget");
        const char kinds[] = {'C', 'X', 'S', 'E', '*', '-'}; // in the order of FunctionKeyKind
        QCOMPARE(kinds[int(row->kind)], kind);
        if (kind != 'E' && kind != '*')
            QTEST(row->defaultValue, "defaultValue");
        if (kind != '*' && kind != '-') {
            QTEST(row->minimum, "minimum");
            QTEST(row->maximum, "maximum");
        }
        QTEST(row->blockOffset, "blockOffset");
    }

    void noKeyBeyondTheListed() {
        QCOMPARE(functionSettingKeyCount(), 134 + 7);
    }

    void lookupIgnoresCase() {
        const FunctionSettingKey *row = findFunctionSettingKey("paper TYPE");
        QVERIFY(row);
        QCOMPARE(QByteArray(row->widget), QByteArray("CboxPaperType"));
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
        QCOMPARE(value.type(), expected.type());
        QCOMPARE(value, expected);
    }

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
