/*
 * Tests the codec that packs the settings group "Default" into the parameter block of a frame for
 * a scale, and unpacks such a block into settings again. The encode tests store settings, build a
 * frame and compare its block with a known default block in which a few bytes are replaced; the
 * decode tests place bytes in a zeroed block and read the settings back. Round-trip tests chain
 * both directions to show that nothing drifts. Settings files live in a temporary directory that
 * init() renews, and the concurrency test encodes while a second thread writes the same settings.
 */
#include "funcset/funcsetkeys.h"
#include "app/programdir.h"
#include "funcset/scaleparams.h"
#include "app/yxconfig.h"

#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <memory>
#include <thread>

namespace {
const QString kDefault = QStringLiteral("Default");
// A fixed clock makes the first five block bytes predictable: day, month, two-digit year, hour and
// minute in BCD, here 09 12 31 23 05. The 41 seconds are not sent.
const QDateTime kClock(QDate(2031, 12, 9), QTime(23, 5, 41));

// Builds a whole frame, with header, block and byte sum. Passing the same clock each time lets two
// blocks be compared byte for byte. Any byte the encoder skips stays 0x77 and breaks the
// comparison.
QByteArray encode(BaseConfig &config, uint8_t factory = 0, const QDateTime &now = kClock) {
    QByteArray frame(kScaleParamFrameSize, char(0x77)); // the encoder must not rely on a zeroed frame
    encodeScaleParams(config, factory, reinterpret_cast<uint8_t *>(frame.data()), now);
    return frame;
}

// Offsets in the tests count from the start of this cut-out block, not from the start of the
// frame.
QByteArray blockOf(const QByteArray &frame) {
    return frame.mid(kScaleParamBlockOffset, kScaleParamBlockSize);
}

// Adds up all bytes before the two sum bytes at the end. The largest total, 259 * 255 = 66045,
// exceeds 16 bits, so callers mask it with 0xFFFF. The cast matters because char may be signed and
// bytes from 0x80 up would then be subtracted.
int frameSum(const QByteArray &frame) {
    int sum = 0;
    for (int i = 0; i < kScaleParamFrameSize - 2; ++i)
        sum += uint8_t(frame.at(i));
    return sum;
}

// The block that an empty group "Default" gives, byte for byte, with the
// clock kClock.
QByteArray defaultBlock() {
    // Whatever is not set below is zero. Two-byte numbers go low byte first: 0x80 0x3E at offsets
    // 18 and 19 is 0x3E80, the AD value 16000.
    QByteArray b(kScaleParamBlockSize, '\0');
    // The offset is a by-value copy that advances with each byte, so one call fills consecutive
    // places, e.g. set(13, ...) with seven values covers 13 to 19.
    auto set = [&b](int offset, std::initializer_list<int> bytes) {
        for (int v : bytes)
            b[offset++] = char(v);
    };
    set(0, {0x09, 0x12, 0x31, 0x23, 0x05});
    set(5, {5, 3});
    set(9, {7, 6});
    set(13, {1, 1, 0x09, 0x08, 2, 0x80, 0x3E});
    set(25, {2});
    // The six unlock passwords, each four BCD digits in two bytes with the leading digits first:
    // 6284 becomes 62 84.
    for (int offset : {27, 29, 31, 33, 42, 55})
        set(offset, {0x62, 0x84});
    set(36, {5});
    set(40, {1});
    set(64, {1, 0x56});
    set(73, {1});
    set(96, {1, 0xAA, 0x01, 1});
    set(101, {1});
    set(131, {2});
    set(133, {6});
    set(154, {1});
    return b;
}

// Works on its own copy and replaces as many bytes as it is given, so the length stays the same
// while the bytes fit in the block. Empty bytes return the block unchanged, which the "not in the
// block" row uses.
QByteArray withBytes(QByteArray block, int offset, const QByteArray &bytes) {
    block.replace(offset, bytes.size(), bytes);
    return block;
}
} // namespace

// Decodes the block, encodes what was decoded and decodes that again: both
// decodes give the same settings (the server address is one-way: the
// encoder leaves the scale's own), and the second encode the same block.
void checkSecondRoundTrip(BaseConfig &first, BaseConfig &second, const QByteArray &block,
                          const QString &barcode) {
    // Taken from the key table by encoding and not by name, so any further key with the ServerIp
    // encoding is left out as well.
    QStringList oneWay;
    for (int i = 0; i < functionSettingKeyCount(); ++i) {
        if (functionSettingKeys()[i].encoding == ParamEncoding::ServerIp)
            oneWay << QString::fromLatin1(functionSettingKeys()[i].key);
    }
    decodeScaleParams(first, reinterpret_cast<const uint8_t *>(block.constData()));
    if (!barcode.isEmpty())
        QCOMPARE(first.getString(kDefault, "Barcode99"), barcode);
    // This block may differ from the input, because decoding normalises: the barcode byte 0xCF
    // becomes the text "15", which is sent as two digits. Later comparisons therefore use this
    // block, not the original one.
    const QByteArray sent = blockOf(encode(first));
    decodeScaleParams(second, reinterpret_cast<const uint8_t *>(sent.constData()));
    const QStringList keys = first.childKeys(kDefault);
    // Comparing the counts catches a key that just one of the two decodes wrote; the loop below
    // walks the first object's keys and would miss an extra one in the second.
    QCOMPARE(second.childKeys(kDefault).size(), keys.size());
    for (const QString &key : keys) {
        // The key is appended to both sides so that a failure message says which setting differs.
        if (!oneWay.contains(key))
            QCOMPARE(second.getString(kDefault, key) + " " + key, first.getString(kDefault, key) + " " + key);
    }
    // Both encodes use kClock, so the five clock bytes agree and any difference comes from the
    // settings.
    QCOMPARE(blockOf(encode(second)).toHex(' '), sent.toHex(' '));
}

class TestScaleParams : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_tmp;

    // Gives a path and creates no file, so a config opened on it starts empty. Tests with several
    // configs pass different names to keep their settings apart.
    QString cfgPath(const QString &name = "SYSTEM.CFG") const { return m_tmp->filePath(name); }

private slots:
    // Runs before each test function and each data row, so no setting carries over. Resetting the
    // pointer deletes the previous directory, which is why the program directory must be set again
    // here.
    void init() {
        m_tmp.reset(new QTemporaryDir);
        QVERIFY(m_tmp->isValid());
        setProgramDir(m_tmp->path());
    }

    void emptySettingsGiveTheDefaultBlock() {
        // No file exists yet, so every setting falls back to its default and the block shows the
        // encoder's own default values.
        BaseConfig plain(cfgPath());
        const QByteArray frame = encode(plain);
        QCOMPARE(blockOf(frame).toHex(' '), defaultBlock().toHex(' '));

        // The main settings object gives the same block.
        YxConfig yx(cfgPath("other.CFG"), nullptr, YxConfig::Detached);
        QCOMPARE(blockOf(encode(yx)).toHex(' '), defaultBlock().toHex(' '));
    }

    void frameHeaderAndSum_data() {
        // Any non-zero factory value selects command 0x54, which the row with 255 checks next to
        // the usual 1.
        QTest::addColumn<int>("factory");
        QTest::addColumn<int>("command");
        QTest::newRow("download") << 0 << 0x0E;
        QTest::newRow("factory") << 1 << 0x54;
        QTest::newRow("factory 255") << 255 << 0x54;
    }
    void frameHeaderAndSum() {
        QFETCH(int, factory);
        BaseConfig config(cfgPath());
        config.setValue(kDefault, "Barcode99", "WWWWWDDD");
        const QByteArray frame = encode(config, uint8_t(factory));
        QCOMPARE(frame.size(), kScaleParamFrameSize);
        // QTEST compares with the value in the named data column, so "command" needs no QFETCH.
        QTEST(int(uint8_t(frame[0])), "command");
        QCOMPARE(int(uint8_t(frame[1])), 0x14);
        QCOMPARE(int(uint8_t(frame[2])), 0x00);
        const int sum = frameSum(frame);
        QVERIFY(sum > 0xFF); // both sum bytes matter
        // The sum is stored low byte first in the last two bytes of the frame; a sum of 0x1234
        // would be sent as 34 12.
        QCOMPARE(int(uint8_t(frame[259])), sum & 0xFF);
        QCOMPARE(int(uint8_t(frame[260])), (sum >> 8) & 0xFF);
    }

    void clockIsTakenFromTheCaller() {
        BaseConfig config(cfgPath());
        // A date with small parts shows the padding: 31 January 2000, 00:59 gives 31 01 00 00 59,
        // with the year cut to two digits.
        const QByteArray block = blockOf(encode(config, 0, QDateTime(QDate(2000, 1, 31), QTime(0, 59))));
        QCOMPARE(block.left(5).toHex(), QByteArray("3101000059"));
    }

    // Each row: the settings, then the block must equal the default block
    // except for the listed bytes.
    void encodeSettings_data() {
        QTest::addColumn<QVariantMap>("settings");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QByteArray>("bytes");
        auto row = [](const char *name, QVariantMap settings, int offset, const char *hex) {
            QTest::newRow(name) << settings << offset << QByteArray::fromHex(hex);
        };
        // Signed settings travel with 9 added: -6 is sent as 3, and in the next row 8 is sent as
        // 17, which is 0x11.
        row("heat time -6", {{"Heat time", -6}}, 6, "03");
        row("align 8", {{"Align", 8}}, 9, "11");
        // 300 is 0x12C, and the low byte 0x2C remains. Values are cut, not clamped to 255.
        row("byte cut to 8 bits", {{"Package torlance", 300}}, 5, "2c");
        row("two-digit password", {{"UnLock system password", "12"}}, 27, "0012");
        row("text password", {{"UnLock account password", "abc"}}, 29, "0000");
        // Passwords are four digits wide: "12" is padded to 0012, "123456" keeps 3456, and text or
        // a negative number gives 0000.
        row("long password keeps last digits", {{"UnLock PLU edit password", "123456"}}, 33, "3456");
        row("negative password", {{"UnLock discount password", "-5"}}, 31, "0000");
        row("tare password", {{"UnLock tare password", "0420"}}, 55, "0420");
        row("label type D0", {{"All weight LabelType", "D0"}}, 107, "40");
        row("label type is case-sensitive", {{"All weight LabelType", "d0"}}, 107, "00");
        row("label type empty", {{"All PCS LabelType", ""}}, 108, "00");
        row("discount label E1", {{"All Discount labeltype", "E1"}}, 115, "0c");
        // The 13 unit bits are split seven and six: bits 0 to 6 go to byte 15 and bits 7 to 12 to
        // byte 16. So 0x1FFF gives 7F 3F, and 128, which is bit 7, gives 00 01.
        row("all weight units", {{"Weight unit flag", 0x1FFF}}, 15, "7f3f");
        row("no weight unit", {{"Weight unit flag", 0}}, 15, "0000");
        row("weight unit bit 7", {{"Weight unit flag", 128}}, 15, "0001");
        // 70000 - 65536 = 4464 = 0x1170, sent low byte first as 70 11.
        row("AD value cut to 16 bits", {{"AD value", 70000}}, 18, "7011");
        // This flag and the next use marker bytes. Auto print is 0x00 when on and 0xAA when off;
        // the paper cover flag is 0x01 when on and 0x55 when off.
        row("auto print on", {{"Power on Auto Print", true}}, 97, "00");
        row("paper cover off", {{"Power on PaperCoverPrn", false}}, 98, "55");
        row("inverted flag off", {{"Print Background", false}}, 7, "01");
        row("flag from text", {{"Print Time", "true"}}, 35, "01");
        // Each switch has its own bit: ChkSYS_66_12 is 0x02 and ChkSYS_66_78 is 0x80, together
        // 0x82. The other two bits stay clear because their keys are not set.
        row("bits of byte 102", {{"ChkSYS_66_12", true}, {"ChkSYS_66_78", true}}, 102, "82");
        row("bits of byte 105", {{"Enable LabelType", true}, {"EnableDiscount LabelType", true}}, 105, "14");
        row("server address is never sent", {{"Server IP", "1.2.3.4"}}, 67, "00000000");
        row("lock tare", {{"Lock tare function", true}}, 54, "01");
        // The switch wins over the function: with both set the byte is 0, although the function
        // alone gives 1 in the row above.
        row("tare lock switch forces 0", {{"Lock tare function", true}, {"LockTareFlag", true}}, 54, "00");
        row("full code", {{"isFullCode", true}}, 58, "01");
        row("not in the block", {{"No gap label", true}, {"Barcode101", "WWWW"}}, 0, "");
        // A run of one letter takes one byte, with the run length in the low nibble: five W give
        // 0x05 and three D give 0x43. The six barcode places are padded with zeros.
        row("barcode weight and department", {{"Barcode99", "WWWWWDDD"}}, 75, "054300000000");
        // Weight decimals go into the high nibble of the weight byte, so 2 decimals turn 0x05 into
        // 0x25.
        row("barcode weight decimals", {{"Barcode99", "WWWWWDDD"}, {"weightDecimals99", 2}}, 75,
            "254300000000");
        row("barcode check digit", {{"Barcode99", "C"}}, 75, "910000000000");
        row("barcode fixed text, symbol, constants, check 2", {{"Barcode99", "A#12J"}}, 75, "0818c1c24e00");
        // A symbol that may not be sent still uses up its place as 0x00, so the W after it lands
        // in the second byte.
        row("barcode disabled symbol", {{"Barcode99", "!W"}}, 75, "000100000000");
        row("barcode key letters", {{"Barcode99", "PPPPPUUUUU"}, {"weightDecimals99", 3}}, 75,
            "657500000000");
    }
    void encodeSettings() {
        QFETCH(QVariantMap, settings);
        QFETCH(int, offset);
        QFETCH(QByteArray, bytes);
        // A detached main settings object reads the tare lock and full-code
        // switches from its own file.
        YxConfig config(cfgPath(), nullptr, YxConfig::Detached);
        for (auto it = settings.cbegin(); it != settings.cend(); ++it)
            config.setValue(kDefault, it.key(), it.value());
        const QByteArray frame = encode(config);
        // Comparing the whole block, not just the listed bytes, also catches a setting that spills
        // into a neighbouring field.
        QCOMPARE(blockOf(frame).toHex(' '), withBytes(defaultBlock(), offset, bytes).toHex(' '));
        QCOMPARE(int(uint8_t(frame[259])) + 256 * int(uint8_t(frame[260])), frameSum(frame) & 0xFFFF);
    }

    void keyNamesIgnoreCase() {
        BaseConfig config(cfgPath());
        // Group and key are both written in another case than the encoder uses; the 9 must still
        // arrive in byte 5, where 5 is the default.
        config.setValue("DEFAULT", "package TORLANCE", 9);
        QCOMPARE(int(uint8_t(blockOf(encode(config))[5])), 9);
    }

    void unlockPasswordSettingStandsIn() {
        BaseConfig config(cfgPath());
        // This one setting replaces the built-in 6284 wherever a password has no value of its own.
        // The explicit system password 2468 takes precedence, and the other five places get 1357.
        config.setValue(kDefaultUnlockPasswordGroup, kDefaultUnlockPasswordKey, "1357");
        config.setValue(kDefault, "UnLock system password", "2468");
        const QByteArray block = blockOf(encode(config));
        QCOMPARE(block.mid(27, 2).toHex(), QByteArray("2468"));
        for (int offset : {29, 31, 33, 42, 55})
            QCOMPARE(block.mid(offset, 2).toHex(), QByteArray("1357"));
    }

    void decodeBytes_data() {
        QTest::addColumn<int>("offset");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QVariantMap>("expected"); // key -> value as text
        auto row = [](const char *name, int offset, const char *hex, QVariantMap expected) {
            QTest::newRow(name) << offset << QByteArray::fromHex(hex) << expected;
        };
        // 0x8A has bits 1, 3 and 7 set, which belong to the 12, 34 and 78 keys. Bit 5 is clear, so
        // the 56 key reads false.
        row("byte 102 bits", 102, "8a",
            {{"ChkSYS_66_12", "true"},
             {"ChkSYS_66_34", "true"},
             {"ChkSYS_66_56", "false"},
             {"ChkSYS_66_78", "true"}});
        row("byte 105 discount bit", 105, "04",
            {{"Enable BarCodeType", "0"}, {"EnableDiscount LabelType", "1"}, {"Enable LabelType", "0"}});
        row("byte 105 high nibble", 105, "f1", {{"Enable BarCodeType", "1"}, {"Enable LabelType", "1"}});
        row("offset 9", 6, "03", {{"Heat time", "-6"}});
        // The 9 is taken off the unsigned byte: 255 - 9 = 246, not a negative number.
        row("offset 9 of 0xFF", 9, "ff", {{"Align", "246"}});
        row("byte", 5, "c8", {{"Package torlance", "200"}});
        row("password", 27, "0012", {{"UnLock system password", "0012"}});
        // A, B, C and D are not decimal digits, so the password becomes "0000" as a whole and no
        // digits are salvaged.
        row("password not BCD is sent back as 0000", 42, "abcd", {{"UnLock change price password", "0000"}});
        row("label type none", 107, "00", {{"All weight LabelType", ""}});
        row("label type D0", 108, "40", {{"All PCS LabelType", "D0"}});
        row("label type unknown", 115, "41", {{"All Discount labeltype", ""}});
        // Most flags are true for the byte 1 alone, so 2 reads as false. The zero price flag
        // further down is the reverse: each value but 1 means true, as the row with 5 shows.
        row("flag 2 is false", 8, "02", {{"Only PluKey can be used", "false"}});
        row("flag 1", 8, "01", {{"Only PluKey can be used", "true"}});
        row("inverted flag 0", 7, "00", {{"Print Background", "true"}});
        row("inverted flag 2 is false", 7, "02", {{"Print Background", "false"}});
        row("zero price true but for 1", 90, "05", {{"Allow zero price Rejigger", "true"}});
        row("zero price 1 is false", 90, "01", {{"Allow zero price Rejigger", "false"}});
        row("auto print", 97, "00", {{"Power on Auto Print", "true"}});
        row("auto print off", 97, "aa", {{"Power on Auto Print", "false"}});
        row("paper cover", 98, "55", {{"Power on PaperCoverPrn", "false"}});
        row("flag as number 0 or 1", 117, "05", {{"ZeroWeightCheck", "1"}});
        row("net send as number", 137, "01", {{"NetSendWeightCheck", "1"}});
        // The top bit of the low byte and the top two bits of the high byte carry no unit: 0x7F +
        // 0x3F * 128 = 8191.
        row("weight units all", 15, "ff3f", {{"Weight unit flag", "8191"}});
        row("weight units high bits only", 15, "0001", {{"Weight unit flag", "128"}});
        row("weight units high byte bits 6-7 ignored", 15, "01c0", {{"Weight unit flag", "1"}});
        row("AD value", 18, "803e", {{"AD value", "16000"}});
        row("server address", 67, "c0a80114", {{"Server IP", "192.168.1.20"}});
        row("tare lock byte as it comes", 54, "01", {{"Lock tare function", "true"}});
        row("barcode empty", 75, "000000000000", {{"Barcode99", ""}, {"weightDecimals99", "0"}});
        row("barcode weight and department", 75, "054300000000", {{"Barcode99", "WWWWWDDD"}});
        // The encoder writes 0x25 for five weight digits with 2 decimals, but the decoder does not
        // read that byte back as a weight. Just the DDD survives and the decimals become 0.
        row("barcode decimals lost", 75, "254300000000", {{"Barcode99", "DDD"}, {"weightDecimals99", "0"}});
        row("barcode mixed", 75, "0818c34e914a", {{"Barcode99", "A#3JCPP"}});
        row("barcode silent bytes", 75, "e03ff1000000", {{"Barcode99", ""}});
        row("barcode extended codes", 75, "090a00000000", {{"Barcode99", "YB"}});
    }
    void decodeBytes() {
        QFETCH(int, offset);
        QFETCH(QByteArray, bytes);
        QFETCH(QVariantMap, expected);
        QByteArray block(kScaleParamBlockSize, '\0');
        block.replace(offset, bytes.size(), bytes);
        BaseConfig config(cfgPath());
        // A stored 3 beforehand shows that the decoder really writes the 0 expected in some rows,
        // since a missing key could look the same.
        config.setValue(kDefault, "weightDecimals99", 3);
        decodeScaleParams(config, reinterpret_cast<const uint8_t *>(block.constData()));
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            // Checks that the key exists before its value, because an expected empty text would
            // also match a key that was not written at all.
            QVERIFY2(config.contains(kDefault, it.key()), qPrintable(it.key()));
            QCOMPARE(config.value(kDefault, it.key()).toString(), it.value().toString());
        }
    }

    void decodeWritesNoOneWayBytes() {
        QByteArray block = defaultBlock();
        BaseConfig config(cfgPath());
        decodeScaleParams(config, reinterpret_cast<const uint8_t *>(block.constData()));
        // Checked with contains(), since reading with a default could not tell a missing key from
        // one that holds the default.
        QVERIFY(!config.contains(kDefault, "LockTareFlag"));
        QVERIFY(!config.contains(kDefault, "No gap label"));
        QVERIFY(!config.contains(kDefault, "Barcode101"));
        QVERIFY(!config.contains(kDefault, "isFullCode")); // unchanged (false) is not written
    }

    // Every key that the block mirrors comes back after an encode and a
    // decode, for values away from the defaults.
    void roundTrip() {
        // A key that one direction drops would come back as its default and fail here. Offset
        // fields are tried at a low end too: Heat time -8 travels as 1.
        const QVariantMap settings{
            {"Package torlance", 17},
            {"Heat time", -8},
            {"Print Background", false},
            {"Only PluKey can be used", true},
            {"Align", -8},
            {"Label type", 9},
            {"Paper type", 4},
            {"Date format", 2},
            {"Print weight unit of unit price", false},
            {"Print weight unit of weight", false},
            {"Weight unit flag", 0x1555},
            {"Decimal position", 3},
            {"AD value", 54321},
            {"Adjust AD value", 200},
            {"Lock system function", true},
            {"Lock account function", true},
            {"Lock discount function", true},
            {"Lock PLU edit function", true},
            {"Total price precision", 6},
            {"Barcode type", 110},
            {"UnLock system password", "0001"},
            {"UnLock account password", "9999"},
            {"UnLock discount password", "1234"},
            {"UnLock PLU edit password", "5678"},
            {"Print Time", true},
            {"Rounding", 20},
            {"Year format", 1},
            {"Print speed", 7},
            {"Use extended hotkey", true},
            {"Print rebate mark", true},
            {"Lock change price function", true},
            {"UnLock change price password", "0420"},
            {"Use original price", true},
            {"Print quantity", true},
            {"Message1", 197},
            {"Message2", 3},
            {"18-Barcode", 7},
            {"Account type", 2},
            {"Print direction", 3},
            {"Horizontal offset", 16},
            {"Update time", false},
            {"Anti-wind", false},
            {"Lock tare function", true},
            {"UnLock tare password", "8080"},
            {"isFullCode", true},
            {"Auto Name Width", false},
            {"Display darkness", 7},
            {"Total price discount", true},
            {"Use new shelf mode", true},
            {"Back step", 96},
            {"Lock price", false},
            {"Rebate to 23 department", true},
            {"Use Ext Shelf Time", false},
            {"Sale date adjust", 255},
            {"Barcode99", "12WWWWWDDD"},
            {"Allow print zero weight", 2},
            {"Use Message2", true},
            {"Allow zero price Rejigger", false},
            {"All PLU Barcode Type", 101},
            {"Prohibit printing EAN-13 code", true},
            {"Non print after enter price", true},
            {"Power on Auto Print", true},
            {"Power on PaperCoverPrn", false},
            {"DispUnitItem", false},
            {"LcdBackGround", 4},
            {"Long Press ChangePrice", false},
            {"ChkSYS_66_12", true},
            {"ChkSYS_66_34", false},
            {"ChkSYS_66_56", true},
            {"ChkSYS_66_78", false},
            {"ChkSYS_67_12", false},
            {"ChkSYS_67_34", true},
            {"ChkSYS_67_56", false},
            {"ChkSYS_67_78", true},
            {"ChkSYS_68_12", true},
            {"ChkSYS_68_34", false},
            {"ChkSYS_68_56", true},
            {"ChkSYS_68_78", true},
            {"Enable BarCodeType", true},
            {"EnableDiscount LabelType", true},
            {"Enable LabelType", true},
            {"All PCS BarCodeType", 118},
            {"All weight LabelType", "C1"},
            {"All PCS LabelType", "E0"},
            {"Sleep Times", 200},
            {"Number of copies", 100},
            {"Tick Align", 2},
            {"All Discount labeltype", "D1"},
            {"ZeroWeightCheck", true},
            {"BarDecimalDigits", 1},
            {"LfcodePRNLen", 10},
            {"PrintOriginalPrice", true},
            {"FloatingClerk", true},
            {"NetSendWeightCheck", true},
            {"IsNoRound", true},
            {"Qrcode_Option_PCSorWEIGHT", 1},
            {"PrnBeforeDiscountType", 3},
            {"VoiceSwitch", false},
            {"VolumeSet", 30},
            {"freepluDepNo", 99},
            {"freepluBarType", 110},
            {"freepluPCSDeptNo", 98},
        };
        // Every key of the block is covered by the map above.
        for (int i = 0; i < functionSettingKeyCount(); ++i) {
            // Walks the codec's own table, so a new key with a place in the block fails until it
            // gets a value in the map above. The server address and the barcode decimals are
            // exempt because they do not survive the trip.
            const FunctionSettingKey &row = functionSettingKeys()[i];
            if (row.blockOffset >= 0 && row.encoding != ParamEncoding::ServerIp &&
                row.encoding != ParamEncoding::BarcodeDecimals)
                QVERIFY2(settings.contains(QString::fromLatin1(row.key)), row.key);
        }

        YxConfig source(cfgPath("source.cfg"), nullptr, YxConfig::Detached);
        for (auto it = settings.cbegin(); it != settings.cend(); ++it)
            source.setValue(kDefault, it.key(), it.value());
        const QByteArray frame = encode(source);

        // A separate, still empty file, so whatever is found in it came from the decoded block and
        // not from the source settings.
        YxConfig target(cfgPath("target.cfg"), nullptr, YxConfig::Detached);
        const QByteArray block = blockOf(frame);
        decodeScaleParams(target, reinterpret_cast<const uint8_t *>(block.constData()));
        for (auto it = settings.cbegin(); it != settings.cend(); ++it) {
            const QVariant expected = it.value();
            const QString key = it.key();
            // Booleans are read with the opposite value as default, so a missing key fails. They
            // are not compared as text because some flags are stored as "1" and not "true".
            if (expected.type() == QVariant::Bool)
                QVERIFY2(target.getBool(kDefault, key, !expected.toBool()) == expected.toBool(),
                         qPrintable(key));
            else
                QCOMPARE(target.getString(kDefault, key, "absent"), expected.toString());
        }
        QCOMPARE(target.isFullCode(), true);
        // The encoder sent four zero bytes in place of an address, and the decoder writes them out
        // as text.
        QCOMPARE(target.getString(kDefault, "Server IP"), QString("0.0.0.0"));
        // Encoding the decoded settings gives the same block again.
        QCOMPARE(blockOf(encode(target)).toHex(' '), block.toHex(' '));
    }

    // A block read from a scale, saved and sent back: the second decode gives
    // the same settings as the first, and the second encode the same block.
    void secondRoundTripIsStable_data() {
        QTest::addColumn<QByteArray>("block");
        QTest::addColumn<QString>("barcode"); // empty: not checked
        auto at = [](int offset, const QByteArray &hex) {
            return withBytes(QByteArray(kScaleParamBlockSize, '\0'), offset, QByteArray::fromHex(hex));
        };
        // "(" may not travel in the block: sent as 0, the next decode moved
        // the item code one place left.
        QTest::newRow("disabled symbol before item code") << at(75, "1d55") << "IIIII";
        QTest::newRow("euro sign is no code page byte") << at(75, "3f55") << "IIIII";
        QTest::newRow("constant fifteen") << at(75, "cf55") << "15IIIII";
        QTest::newRow("pricing method") << at(75, "e055") << "IIIII";
        QTest::newRow("empty place first") << at(75, "0055") << "IIIII";
        // The low nibble asks for 15 places, but the decoded run is held to six.
        QTest::newRow("run longer than allowed") << at(75, "0f") << "WWWWWW";
        // 0x53 and 0x52 are runs of three and two of the same letter. As text they merge into
        // IIIII, which the next encode sends as a single run.
        QTest::newRow("same letter twice") << at(75, "5352") << "IIIII";
        // The two whole-block rows fill each field with the same byte at once; they check
        // stability without naming an expected barcode.
        QTest::newRow("issue example whole block") << QByteArray(kScaleParamBlockSize, char(0x1d)) << QString();
        QTest::newRow("all bits") << QByteArray(kScaleParamBlockSize, char(0xff)) << QString();
    }

    void secondRoundTripIsStable() {
        QFETCH(QByteArray, block);
        QFETCH(QString, barcode);
        BaseConfig first(cfgPath("first.cfg")), second(cfgPath("second.cfg"));
        checkSecondRoundTrip(first, second, block, barcode);
    }

    // Every byte position with a spread of values (the objects are reused:
    // a decode writes every key).
    void everyByteSecondRoundTripIsStable() {
        BaseConfig first(cfgPath("first.cfg")), second(cfgPath("second.cfg"));
        for (int offset = 0; offset < kScaleParamBlockSize; ++offset) {
            // The values mix small numbers, full nibbles, single high bits and digits that are not
            // BCD, so that each position meets both valid and invalid content for its encoding.
            for (const char value : {'\x02', '\x0f', '\x10', '\x55', '\x80', '\xab', '\xfe'}) {
                QByteArray block(kScaleParamBlockSize, '\0');
                block[offset] = value;
                checkSecondRoundTrip(first, second, block, QString());
                // A failed QCOMPARE leaves just the helper, so this loop has to ask for the
                // failure itself. Stopping here names the first bad byte and avoids a flood of
                // follow-up errors.
                if (QTest::currentTestFailed())
                    QFAIL(qPrintable(QStringLiteral("byte %1 = %2").arg(offset).arg(int(uint8_t(value)))));
            }
        }
    }

    // The program-wide object keeps the two switches cached; the codec goes
    // through that cache.
    void mainSettingsObjectSwitches() {
        YxConfig config(cfgPath(), nullptr, YxConfig::ProgramValues);
        config.setLockTareFlag(true);
        config.setValue(kDefault, "Lock tare function", true);
        // Byte 54 is 0 because the switch overrides the stored function. After the switch is
        // cleared the same stored setting gives 1, so the encoder must consult the cached switch
        // on each call.
        QCOMPARE(int(uint8_t(blockOf(encode(config))[54])), 0);
        config.setLockTareFlag(false);
        QCOMPARE(int(uint8_t(blockOf(encode(config))[54])), 1);

        QByteArray block(kScaleParamBlockSize, '\0');
        block[58] = 1;
        decodeScaleParams(config, reinterpret_cast<const uint8_t *>(block.constData()));
        // The decoder has to update the cached switch and the stored value together; if one lagged
        // behind, the next encode would send the old state.
        QVERIFY(config.isFullCode());
        QVERIFY(config.getBool(kDefault, "isFullCode", false));
        QCOMPARE(int(uint8_t(blockOf(encode(config))[58])), 1);
        // The value 2 is not 1, so it reads as false and must switch off the flag that the
        // previous decode set.
        block[58] = 2;
        decodeScaleParams(config, reinterpret_cast<const uint8_t *>(block.constData()));
        QVERIFY(!config.isFullCode());
    }

    void labelTypeCodes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("code");
        QTest::newRow("A0") << "A0" << 1;
        QTest::newRow("B1") << "B1" << 8;
        QTest::newRow("D1") << "D1" << 128;
        QTest::newRow("E0") << "E0" << 3;
        QTest::newRow("E1") << "E1" << 12;
    }
    void labelTypeCodes() {
        QFETCH(QString, text);
        QFETCH(int, code);
        // Text and code are checked in both directions. Lower case and empty text map to 0, and
        // the codes 0 and 5, which stand for no label type here, map to an empty text.
        QCOMPARE(paramCodeValue(text), code);
        QCOMPARE(paramCodeText(code), text);
        QCOMPARE(paramCodeValue(text.toLower()), 0);
        QCOMPARE(paramCodeValue(""), 0);
        QCOMPARE(paramCodeText(0), QString());
        QCOMPARE(paramCodeText(5), QString());
    }

    // A transfer thread encodes while the GUI thread saves settings: every
    // block must be whole (right sum) and every field one of the values that
    // was stored, never a mixture within one field.
    void encodeWhileSettingsChange() {
        YxConfig config(cfgPath(), nullptr, YxConfig::ProgramValues);
        // Holds two values of one setting together with the block bytes that each must produce.
        struct Field {
            const char *key;
            QVariant a, b;
            int offset;
            QByteArray bytesA, bytesB;
        };
        // The pairs differ in each of their bytes where a field has several, so a torn value
        // matches neither: an AD value mixed from 80 3E and 01 02 would read 80 02 or 01 3E.
        const QVector<Field> fields{
            {"Package torlance", 5, 17, 5, QByteArray::fromHex("05"), QByteArray::fromHex("11")},
            {"UnLock system password", "1234", "9876", 27, QByteArray::fromHex("1234"),
             QByteArray::fromHex("9876")},
            {"AD value", 16000, 513, 18, QByteArray::fromHex("803e"), QByteArray::fromHex("0102")},
            {"Weight unit flag", 1033, 8191, 15, QByteArray::fromHex("0908"), QByteArray::fromHex("7f3f")},
            {"Barcode99", "WWWWWDDD", "12LLLL", 75, QByteArray::fromHex("054300000000"),
             QByteArray::fromHex("c1c2a4000000")},
        };
        // Stored before the thread starts, so the first encodes already see the a values. A
        // default such as the password 6284 would match neither side and be reported as a failure.
        for (const Field &f : fields)
            config.setValue(kDefault, f.key, f.a);
        std::atomic<bool> done{false};
        // The thread captures this function's locals by reference, so it has to be joined before
        // any of them goes out of scope.
        std::thread writer([&] {
            for (int round = 0; round < 400; ++round) {
                const bool useA = round % 2 == 0;
                for (const Field &f : fields)
                    config.setValue(kDefault, f.key, useA ? f.a : f.b);
                // The two switches run in opposite phase, so both change in each round. Each is
                // written by its own setter and not through setValue().
                config.setIsFullCode(!useA);
                config.setLockTareFlag(useA);
                // Also has the settings file written now and then, in rounds 0, 50 and so on up to
                // 350, so that saving overlaps with encoding too.
                if (round % 50 == 0)
                    config.sync();
            }
            done = true;
        });
        // No test macro may leave this loop while the writer runs.
        QString failure;
        int encodes = 0;
        // Runs until the writer is done and at least 200 blocks were encoded, or until the first
        // failure. The text variable stands in for a test macro: an early return would destroy a
        // thread that is still joinable, which ends the program.
        while (failure.isEmpty() && (!done || encodes < 200)) {
            QByteArray frame(kScaleParamFrameSize, '\0');
            encodeScaleParams(config, 0, reinterpret_cast<uint8_t *>(frame.data()));
            ++encodes;
            if (int(uint8_t(frame[259])) + 256 * int(uint8_t(frame[260])) != (frameSum(frame) & 0xFFFF))
                failure = "byte sum";
            const QByteArray block = blockOf(frame);
            for (const Field &f : fields) {
                const QByteArray got = block.mid(f.offset, f.bytesA.size());
                // Each field is judged alone. One block may hold the a value of one setting and
                // the b value of another, since the writer changes them one after the other.
                if (got != f.bytesA && got != f.bytesB)
                    failure = QString("%1: %2").arg(f.key, QString(got.toHex()));
            }
            if (block[58] != 0 && block[58] != 1)
                failure = "full code";
        }
        // Must come before the QVERIFY2, which returns from the function on failure.
        writer.join();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }
};

// The codec and its settings need no widgets, so a QCoreApplication is enough and the test runs
// without a display.
QTEST_GUILESS_MAIN(TestScaleParams)
#include "tst_funcset_scaleparams.moc"
