// The transfer log's texts and line rules: step texts by result, the part
// of the log the daily log has not had yet, the cut to the last lines, and
// the version of an online report.
#include "transfer/transferlog.h"

#include <QtTest>

// Checks free functions that turn plain arguments into text, so the cases share no state and can
// run in any order. Qt Test calls each slot ending in _data first, then runs the slot of the same
// name once per row, where QFETCH reads the columns by name and type. A column renamed or retyped
// in one of the pair must change in the other too. QCOMPARE holds the texts to the letter, so odd
// spellings, double blanks and final newlines are part of what is expected.
class TstTransferLog : public QObject {
    Q_OBJECT
private slots:
    void stepTexts_data();
    void stepTexts();
    void unlogged_data();
    void unlogged();
    void lastLinesKept();
    void version_data();
    void version();
};

void TstTransferLog::stepTexts_data() {
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("text");
    // Must match the fixed time that stepTexts() passes in; change both together.
    const QString last = QStringLiteral("Last Connect:2026-03-10 08:30:05\n");
    // Result 1 means started and 0 ended; other values, such as -1, -2 or 7, count as failures.
    QTest::newRow("16 started") << 1 << 16 << "connect...\n";
    QTest::newRow("16 ended") << 0 << 16 << "OK!\nDisconnect...\n" + last;
    QTest::newRow("16 failed") << -1 << 16 << "Disconnect...\n" + last;
    QTest::newRow("5 started writes nothing") << 1 << 5 << "";
    QTest::newRow("5 ended writes nothing") << 0 << 5 << "";
    QTest::newRow("5 failed") << -1 << 5 << "connect Fail...\n";
    QTest::newRow("3 ended") << 0 << 3 << "update plu end\n";
    QTest::newRow("14 failed") << -2 << 14 << "Update Firmware fail\n";
    QTest::newRow("19 ended keeps its spelling") << 0 << 19 << "upload signle scale config end\n";
    QTest::newRow("37 started") << 1 << 37 << "";
    QTest::newRow("37 ended") << 0 << 37 << "Factory param set success\n";
    QTest::newRow("40 ended two blanks") << 0 << 40 << "Download  Vender password\n";
    QTest::newRow("41 -2") << -2 << 41 << "Download Pinyin input method fail:-2\n";
    QTest::newRow("41 other result is a failure") << 7 << 41 << "Download Pinyin input method fail:7\n";
    QTest::newRow("42 failed") << -1 << 42 << "Download additional information of PLU fail\n";
    QTest::newRow("47 started") << 1 << 47 << "Download 13x24.fnt\n";
    QTest::newRow("47 ended") << 0 << 47 << "download 13x24.fnt end\n";
    QTest::newRow("49 -2") << -2 << 49
                           << "The FTP parameters for downloading AI label files are incomplete\n";
    QTest::newRow("49 -1") << -1 << 49 << "Failed to send the download command for AI label files\n";
    // Step 99 is silent at its start and fails with the same text as step 5.
    QTest::newRow("99 started") << 1 << 99 << "";
    QTest::newRow("99 failed") << -1 << 99 << "connect Fail...\n";
}

void TstTransferLog::stepTexts() {
    QFETCH(int, result);
    QFETCH(int, step);
    QFETCH(QString, text);
    QCOMPARE(stepText(result, step, QDateTime(QDate(2026, 3, 10), QTime(8, 30, 5))), text);
}

void TstTransferLog::unlogged_data() {
    QTest::addColumn<QString>("log");
    QTest::addColumn<int>("logged");
    QTest::addColumn<QString>("expected");
    QTest::newRow("all new") << "a\nb\n" << 0 << "a\nb\n";
    // The counter is the 1-based number of the next line to hand out: 3 means a and b are done, so
    // the text resumes at c. 0 also starts at the first line.
    QTest::newRow("after two lines") << "a\nb\nc\nd\n" << 3 << "c\nd\n";
    // "half" has no newline yet, so it is held back until the line is complete.
    QTest::newRow("unfinished line waits") << "a\nb\nhalf" << 0 << "a\nb\n";
    QTest::newRow("nothing new") << "a\nb\n" << 3 << "";
    QTest::newRow("counter past the end") << "a\n" << 9 << "";
}

void TstTransferLog::unlogged() {
    QFETCH(QString, log);
    QFETCH(int, logged);
    QFETCH(QString, expected);
    QCOMPARE(unloggedLines(log, logged), expected);
}

void TstTransferLog::lastLinesKept() {
    QStringList lines;
    for (int i = 0; i < 470; ++i)
        lines << QString::number(i);
    // No newline at the end, since split() would count an empty last piece and give 31.
    const QString text = lines.join('\n');
    const QString cut = lastLines(text, 30);
    QCOMPARE(cut.split('\n').size(), 30);
    QVERIFY(cut.startsWith("440\n"));
    QVERIFY(cut.endsWith("469"));
    QCOMPARE(lastLines("a\nb", 30), QStringLiteral("a\nb"));
}

void TstTransferLog::version_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("version");
    QTest::newRow("text") << R"({"Version":"V1.2"})"
                          << "V1.2";
    // A number is not converted: 12 gives an empty version, not "12".
    QTest::newRow("not text") << R"({"Version":12})"
                              << "";
    QTest::newRow("missing") << R"({"Model":"x"})"
                             << "";
    QTest::newRow("not json") << "V1.2"
                              << "";
}

void TstTransferLog::version() {
    QFETCH(QString, json);
    QFETCH(QString, version);
    QCOMPARE(versionFromJson(json), version);
}

// The .moc include that follows is needed because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TstTransferLog)
#include "tst_transfer_log.moc"
