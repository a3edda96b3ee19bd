// Rules of the preferences and master-data dialogs that need no widget.

#include "filesizelimit.h"
#include "fixture_dialogs.h"
#include "dialogs/importlayoutrules.h"
#include "app/localcodepage.h"
#include "dialogs/masterdatarules.h"
#include "dialogs/preferencesrules.h"
#include "dialogs/ui/rarewordsfile.h"

#include <QDir>
#include <QFile>
#include <QNetworkReply>
#include <QRegExp>
#include <QTemporaryDir>
#include <QtTest>

// Checks the dialogs' plain functions by calling them directly with fixed inputs: rare-word files,
// repeated values, rates, weights, schedules, FTP results and paths, import settings and unit
// names. Qt Test runs the private slots and pairs a slot with the one of the same name ending in
// _data, whose rows are fetched by column name and type, so a column and its QFETCH must change
// together. The two slots that touch rare-word files first switch the local codec to GBK, work in
// a temporary folder, and reset the codec as their last step.
class TstDialogsRules : public QObject {
    Q_OBJECT
private slots:
    void rareWordBytes_data();
    void rareWordBytes();
    void rareWordsFile_data();
    void rareWordsFile();
    void rareWordsWriteFailureKeepsOldFile();
    void repeatedValues_data();
    void repeatedValues();
    void exchangeRate_data();
    void exchangeRate();
    void fontWeights();
    void taxRates();
    void scheduleRivals();
    void ftpOutcomes_data();
    void ftpOutcomes();
    void ftpTestPaths_data();
    void ftpTestPaths();
    void importSaveProblems_data();
    void importSaveProblems();
    void unitNames();
};

// The rows sit on both sides of the limits. With lead 81, trail 40 is not rare but 41 is; with
// lead A1, trail F7 is still common while 41 and F8 are rare. A single byte or no bytes at all
// must give false, so the length has to be checked before the trail byte is read.
void TstDialogsRules::rareWordBytes_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("rare");
    QTest::newRow("ASCII letter") << QByteArray("A") << false;
    QTest::newRow("common GB2312 character B0 A1") << QByteArray("\xB0\xA1") << false;
    QTest::newRow("trail below 0x41") << QByteArray("\x81\x40") << false;
    QTest::newRow("GBK extension 81 41") << QByteArray("\x81\x41") << true;
    QTest::newRow("lead A1, trail 41") << QByteArray("\xA1\x41") << true;
    QTest::newRow("lead A1, trail F8 past the common area") << QByteArray("\xA1\xF8") << true;
    QTest::newRow("lead A1, trail F7") << QByteArray("\xA1\xF7") << false;
    QTest::newRow("lone lead byte") << QByteArray("\x81") << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void TstDialogsRules::rareWordBytes() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, rare);
    QCOMPARE(isRareWordBytes(bytes), rare);
}

// The column rewritten is what saving the words just read must produce. It equals content except
// where the last line had no line end, because the writer ends each entry with CR LF.
void TstDialogsRules::rareWordsFile_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QList<QByteArray>>("words");
    QTest::addColumn<QByteArray>("rewritten");
    QTest::newRow("two entries") << QByteArray("\x81\x41\r\n\x81\x42\r\n")
                                 << QList<QByteArray>{"\x81\x41", "\x81\x42"}
                                 << QByteArray("\x81\x41\r\n\x81\x42\r\n");
    // Two line ends mean two entries here: the second one is empty and has to survive both reading
    // and writing. Dropping blank lines in the reader would break this row.
    QTest::newRow("blank line at the end is an entry")
        << QByteArray("\x81\x41\r\n\r\n") << QList<QByteArray>{"\x81\x41", ""}
        << QByteArray("\x81\x41\r\n\r\n");
    QTest::newRow("last line without line end")
        << QByteArray("\x81\x41") << QList<QByteArray>{"\x81\x41"} << QByteArray("\x81\x41\r\n");
    // An empty file holds no entries, not one empty entry, and an empty list is written back as
    // zero bytes.
    QTest::newRow("empty file") << QByteArray() << QList<QByteArray>() << QByteArray();
}

void TstDialogsRules::rareWordsFile() {
    QFETCH(QByteArray, content);
    QFETCH(QList<QByteArray>, words);
    QFETCH(QByteArray, rewritten);
    // The file stores raw GBK bytes while the list holds QString, so the codec must be set before
    // the first read or conversion.
    QVERIFY(setLocalCodecName("GBK"));
    QTemporaryDir dir;
    const QString path = dir.filePath("OTHERHZ.dat");
    QStringList read;
    // Nothing has been created at this path yet. A file that is absent reports Missing, whereas
    // the empty one in the last data row must report Read.
    QCOMPARE(readRareWords(path, &read), RareWordsRead::Missing);
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
    f.close();
    QCOMPARE(readRareWords(path, &read), RareWordsRead::Read);
    QStringList expected;
    for (const QByteArray &w : words)
        expected << fromLocal8(w);
    QCOMPARE(read, expected);
    QVERIFY(writeRareWords(path, read));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), rewritten);
    resetLocalCodec();
}

// Saves a small list, makes a larger save fail halfway, and checks that the bytes on disk are
// still those of the first save.
void TstDialogsRules::rareWordsWriteFailureKeepsOldFile() {
    QVERIFY(setLocalCodecName("GBK"));
    const auto gbkText = [](const QByteArray &bytes) { return fromLocal8(bytes); };
    QTemporaryDir dir;
    const QString path = dir.filePath("OTHERHZ.dat");
    // 81 40 does not count as rare in rareWordBytes, yet it must be stored: the writer saves what
    // it is given and does not filter.
    const QStringList first{gbkText("\x81\x40"), gbkText("\x81\x41")};
    QVERIFY(writeRareWords(path, first));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray old = file.readAll();
    file.close();
    QCOMPARE(old, QByteArray("\x81\x40\r\n\x81\x41\r\n"));
    QStringList many;
    // Trail bytes 40 to 7E give 63 entries of two bytes plus CR LF, 252 bytes in all. The loop
    // stops before 7F, which is not a valid GBK trail byte.
    for (int i = 0x40; i < 0x7F; ++i)
        many << gbkText(QByteArray("\x82") + char(i));
    {
        // The disk fills up during the next save.
        FileSizeLimit full(rlim_t(old.size() + 20));
        // Without an active limit the large save could succeed, and the test would prove nothing
        // about a failed one.
        QVERIFY(full.isActive());
        QVERIFY(!writeRareWords(path, many));
    }
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), old);
    file.close();
    // The failed save must not leave a partial or temporary file beside the old one.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"OTHERHZ.dat"});
    // A directory in the way, or a missing folder: nothing reports success.
    QVERIFY(QDir(dir.path()).mkdir("busy.dat"));
    QVERIFY(!writeRareWords(dir.filePath("busy.dat"), {"x"}));
    QVERIFY(!writeRareWords(dir.filePath("missing/OTHERHZ.dat"), {"x"}));
    resetLocalCodec();
}

// The expected number is the index of the later value of the repeated pair, or -1 if there is
// none: in kg, g, KG the repeat is found at 2. Case is ignored in both modes, and two empty values
// count as a repeat.
void TstDialogsRules::repeatedValues_data() {
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<int>("trimmed");
    QTest::addColumn<int>("asShown");
    QTest::newRow("all differ") << QStringList{"0", "1", "2"} << -1 << -1;
    QTest::newRow("case differs only") << QStringList{"kg", "g", "KG"} << 2 << 2;
    QTest::newRow("two empty") << QStringList{"", "a", ""} << 2 << 2;
    QTest::newRow("one empty") << QStringList{"", "a", "b"} << -1 << -1;
    // The row that separates the modes: trimmed, both values are 5 and index 1 is reported; as
    // shown, the blanks make them differ.
    QTest::newRow("blanks around") << QStringList{"5", " 5 "} << 1 << -1;
    QTest::newRow("blanks around, same blanks") << QStringList{" 5 ", "x", " 5 "} << 2 << 2;
    QTest::newRow("Fresh and FRESH") << QStringList{"Fresh", "x", "FRESH"} << 2 << 2;
}

void TstDialogsRules::repeatedValues() {
    QFETCH(QStringList, values);
    QFETCH(int, trimmed);
    QFETCH(int, asShown);
    // Called without a mode, the function must behave as with Trimmed.
    QCOMPARE(firstRepeatedValue(values), trimmed);
    QCOMPARE(firstRepeatedValue(values, RepeatCompare::Trimmed), trimmed);
    QCOMPARE(firstRepeatedValue(values, RepeatCompare::AsShown), asShown);
}

// The pattern and the finishing step are tested apart. Nine digits are accepted by the pattern and
// only then cut to eight, while text that the pattern rejects passes through finishing unchanged.
void TstDialogsRules::exchangeRate_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("finished");
    QTest::newRow("nine digits cut to eight") << "123456789" << true << "12345678";
    QTest::newRow("three decimals") << "1234.567" << true << "1234.567";
    QTest::newRow("comma as separator") << "1,5" << true << "1,5";
    QTest::newRow("three digits") << "123" << true << "123";
    QTest::newRow("two digits") << "12" << false << "12";
    QTest::newRow("letters") << "abc" << false << "abc";
    QTest::newRow("four decimals") << "1.2345" << false << "1.2345";
}

void TstDialogsRules::exchangeRate() {
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QFETCH(QString, finished);
    QRegExp rx(prefs::exchangeRatePattern(), Qt::CaseSensitive);
    QCOMPARE(rx.exactMatch(text), accepted);
    QCOMPARE(prefs::finishedExchangeRate(text), finished);
}

void TstDialogsRules::fontWeights() {
    // Stored weights are clamped to -1 through 9, so 12 becomes 9 and -7 becomes -1.
    const QList<QPair<int, int>> stored = {{0, 0}, {5, 5}, {9, 9}, {12, 9}, {-1, -1}, {-7, -1}};
    for (const auto &p : stored)
        QCOMPARE(prefs::fontWeightIndex(p.first), p.second);
    // One entry per weight index; the loop runs to FontWeightCount, so this table must grow along
    // with it. The fallback of -5 appears nowhere in it, so a valid index that wrongly used the
    // fallback would be noticed.
    const int expected[] = {50, 0, 12, 25, 50, 57, 63, 75, 81, 87};
    for (int i = 0; i < prefs::FontWeightCount; ++i)
        QCOMPARE(prefs::previewWeight(i, -5), expected[i]);
    // Index -1 selects no weight, so the second argument comes back as it is.
    QCOMPARE(prefs::previewWeight(-1, 63), 63);
    QCOMPARE(QString(prefs::fontWeightItems[9].name), QStringLiteral("HEAVY"));
}

// A blank stored rate, whether empty or only spaces, shows the default of that row, 12 for row 2
// and 5 for row 5. Other text is shown trimmed.
void TstDialogsRules::taxRates() {
    QCOMPARE(QString(prefs::taxRows[4].name), QStringLiteral("GSTG6"));
    QCOMPARE(prefs::shownTaxRate(2, QString()), QStringLiteral("12"));
    QCOMPARE(prefs::shownTaxRate(2, "  "), QStringLiteral("12"));
    QCOMPARE(prefs::shownTaxRate(2, " 7 "), QStringLiteral("7"));
    QCOMPARE(prefs::shownTaxRate(5, QString()), QStringLiteral("5"));
}

void TstDialogsRules::scheduleRivals() {
    // The lists are compared in order too. The extra parentheses keep the macro from splitting its
    // arguments at the comma inside the braces.
    QCOMPARE(prefs::scheduleRivals("ChkAutoUpdate"),
             (QStringList{"ChkboxCycUpdatePLU", "chkboxDailyUpdatePLU"}));
    QCOMPARE(prefs::scheduleRivals("ChkboxUploadSales"), QStringList{"ChkboxCycUploadSales"});
    QVERIFY(prefs::scheduleRivals("nothing").isEmpty());
}

// The codes are QNetworkReply error values, with 0 for success. Where show is false, kind and text
// are only fillers, since the test does not compare them.
void TstDialogsRules::ftpOutcomes_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("show");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    const int info = int(prefs::FtpOutcomeKind::Information), warn = int(prefs::FtpOutcomeKind::Warning);
    QTest::newRow("0") << 0 << true << info << "Download file successfully!!";
    // This text ends in a full-width exclamation mark, unlike the others, and the comparison is
    // exact.
    QTest::newRow("1") << 1 << true << warn
                       << "Unable to connect because the target computer actively refused！";
    QTest::newRow("3") << 3 << true << warn << "host not found!";
    QTest::newRow("5") << 5 << true << warn << "Connection failed";
    QTest::newRow("203") << 203 << true << warn << "File not found!";
    QTest::newRow("204") << 204 << true << warn << "Authentication error!";
    QTest::newRow("2 (closed)") << 2 << false << warn << "";
    QTest::newRow("299 (unknown content)") << 299 << false << warn << "";
}

void TstDialogsRules::ftpOutcomes() {
    QFETCH(int, code);
    QFETCH(bool, show);
    QFETCH(int, kind);
    QFETCH(QString, text);
    const prefs::FtpOutcome o = prefs::ftpOutcome(code);
    QCOMPARE(o.show, show);
    if (show) {
        QCOMPARE(int(o.kind), kind);
        QCOMPARE(o.text, text);
    }
}

// An accepted name serves as both remote folder and archive name, so 1001 gives 1001/1001.zip,
// while the local path has no such folder. Names with a slash, backslash or colon, and the name of
// the parent folder, are refused; single dots, dashes and blanks inside a name are allowed.
void TstDialogsRules::ftpTestPaths_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("remote");
    QTest::addColumn<QString>("local");
    QTest::newRow("department 1001") << "1001" << true << "1001/1001.zip"
                                     << "/w/ftpDownload/1001.zip";
    QTest::newRow("letters") << "Shop7" << true << "Shop7/Shop7.zip"
                             << "/w/ftpDownload/Shop7.zip";
    QTest::newRow("climbing out") << "../../etc/x" << false << ""
                                  << "";
    QTest::newRow("absolute") << "/tmp/x" << false << ""
                              << "";
    QTest::newRow("dots and dashes") << "shop-1.2" << true << "shop-1.2/shop-1.2.zip"
                                     << "/w/ftpDownload/shop-1.2.zip";
    QTest::newRow("blank") << "a b" << true << "a b/a b.zip"
                           << "/w/ftpDownload/a b.zip";
    QTest::newRow("empty") << "" << true << "/.zip"
                           << "/w/ftpDownload/.zip";
    QTest::newRow("backslash") << "a\\b" << false << ""
                               << "";
    QTest::newRow("drive") << "C:x" << false << ""
                           << "";
    QTest::newRow("parent") << ".." << false << ""
                            << "";
}

void TstDialogsRules::ftpTestPaths() {
    QFETCH(QString, name);
    QFETCH(bool, ok);
    QFETCH(QString, remote);
    QFETCH(QString, local);
    const prefs::FtpTestPaths p = prefs::updateArchivePaths("/w", name);
    QCOMPARE(p.ok, ok);
    // For a refused name only the flag is checked, so the empty paths in those rows are not a
    // promise about the result.
    if (ok) {
        QCOMPARE(p.remote, remote);
        QCOMPARE(p.local, local);
    }
    // Does not depend on the row. Unlike the archive name, this folder may contain a slash, and
    // the file name is fixed.
    const prefs::FtpTestPaths ai = prefs::aiLabelPaths("/w", "labels/ai");
    QCOMPARE(ai.remote, QStringLiteral("labels/ai/ailabel.zip"));
    QCOMPARE(ai.local, QStringLiteral("/w/ftpDownload/ailabel.zip"));
}

// An empty problem means the settings can be saved. Both fields are absent in the first row, which
// pins the order: the name is reported before LFCode. Separator 5 needs a custom text, whereas 1
// accepts an empty one.
void TstDialogsRules::importSaveProblems_data() {
    QTest::addColumn<bool>("pluName");
    QTest::addColumn<bool>("lfCode");
    QTest::addColumn<int>("separator");
    QTest::addColumn<QString>("custom");
    QTest::addColumn<QString>("problem");
    QTest::newRow("no name") << false << false << 1 << ""
                             << "Plu Name is not NULL";
    QTest::newRow("no LFCode") << true << false << 1 << ""
                               << "LFCode is not NULL";
    QTest::newRow("empty custom") << true << true << 5 << ""
                                  << "Custom separator can't be empty";
    QTest::newRow("custom given") << true << true << 5 << "|"
                                  << "";
    QTest::newRow("tabs") << true << true << 1 << ""
                          << "";
}

void TstDialogsRules::importSaveProblems() {
    QFETCH(bool, pluName);
    QFETCH(bool, lfCode);
    QFETCH(int, separator);
    QFETCH(QString, custom);
    QFETCH(QString, problem);
    QCOMPARE(importSaveProblem(pluName, lfCode, separator, custom), problem);
}

// Positions matter as well as texts. Quantity types 1 to 15 fill indexes 9 to 23, so type n sits
// at n + 8, and the currency symbol comes last at 24.
void TstDialogsRules::unitNames() {
    const QStringList names = prefs::defaultUnitNames();
    QCOMPARE(names.size(), 25);
    QCOMPARE(names.at(4), QStringLiteral("kg"));
    QCOMPARE(names.at(9), QStringLiteral("Quantity type 1"));
    QCOMPARE(names.at(23), QStringLiteral("Quantity type 15"));
    QCOMPARE(names.at(24), QStringLiteral("currency symbol"));
}

// Starts the tests with a core application only, so no display is needed; a test that creates a
// widget could not run here.
QTEST_GUILESS_MAIN(TstDialogsRules)
#include "tst_dialogs_rules.moc"
