// The PLU file reader over a table of files: every record it builds, every
// line it leaves out and every sentence it gives, summed up in a digest that
// was taken from the reader that decoded the whole file before splitting it.
// A reader that splits the bytes first must build the very same records.

#include "fixture_app.h"
#include "app/localcodepage.h"
#include "manager/plufile.h"
#include "jobs/tplu.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocale>
#include <QtTest>

#include <memory>

namespace {

// One line of 55 columns with the given ones set.
QByteArray lineOf(const QMap<int, QByteArray> &columns, int count = PluColumnCount) {
    // A column missing from the map becomes an empty field, so the line has count - 1 tabs
    // whatever is set. lineOf({{2, "11"}}) gives two tabs, 11 and the tabs of the columns after
    // it. Keys at or past count are dropped.
    QList<QByteArray> f;
    for (int i = 0; i < count; ++i)
        f << columns.value(i);
    QByteArray line;
    for (int i = 0; i < f.size(); ++i) {
        if (i)
            line += '\t';
        line += f.at(i);
    }
    return line;
}

// The codec is asked for by name, so these bytes do not depend on the code page that the row sets
// for the reader.
QByteArray gbk(const QString &text) {
    return QTextCodec::codecForName("GBK")->fromUnicode(text);
}

QByteArray big5(const QString &text) {
    return QTextCodec::codecForName("Big5")->fromUnicode(text);
}

// What a read gives, as text: the result, the records' bytes (hex), the
// refusals and the sentence.
QByteArray readOutcome(const QString &path, bool withRefusals) {
    // The list starts with one blank record, so the count in the outcome also shows whether the
    // read replaced what was there. A reader that appended would give one record too many.
    TPluList list{TPLU()};
    QList<PluLineRefusal> refused;
    QString error;
    // With a null pointer the local list of refusals stays empty, so the outcome then has no
    // "line" entries. The result and the sentence are recorded in both modes.
    const bool ok = readPluFile(path, list, withRefusals ? &refused : nullptr, &error);
    QByteArray out = ok ? "ok\n" : "refused\n";
    out += "records " + QByteArray::number(list.size()) + "\n";
    // The hex covers the whole stored record, so a change in a byte that no getter shows still
    // changes the digest.
    for (const TPLU &p : list)
        out += p.toBytes().toHex() + "\n";
    for (const PluLineRefusal &r : refused) {
        // Each entry starts with "line " at the start of a text line. sameRecords counts that
        // pattern, so a change of this wording breaks the count as well as the digests.
        out += "line " + QByteArray::number(r.line) + " column " + QByteArray::number(r.column) + " text [" +
               r.text.toUtf8() + "] reason [" + r.reason.toUtf8() + "] " + (r.notInCodePage ? "lost " : "") +
               QByteArray::number(r.pluNumber) + "\n";
    }
    // The sentence names the file, which lies in a fresh folder each run.
    out += "error [" + error.replace(QDir::toNativeSeparators(path), QStringLiteral("<file>")).toUtf8() + "]\n";
    return out;
}

} // namespace

// Qt Test runs init and cleanup around every data row, so each row gets its own program folder and
// picks its own code page.
class TestManagerPluFileRead : public QObject {
    Q_OBJECT

private slots:
    // A failed check here makes Qt Test skip the row, so the test bodies can use m_tmp without
    // testing it.
    void init() { QVERIFY(freshProgramDir(m_tmp)); }
    void cleanup() {
        // The code page is set outside this object and would outlive the row, so it is put back
        // before the next one starts.
        resetLocalCodec();
        m_tmp.reset();
    }
    void sameRecords_data();
    void sameRecords();
    void decimalsAsTheGeneralParser_data();
    void decimalsAsTheGeneralParser();

private:
    // Filled by init and emptied by cleanup. The files a row writes belong to this folder, so they
    // must be read before the row ends.
    std::unique_ptr<ProgramDirFixture> m_tmp;
};

void TestManagerPluFileRead::sameRecords_data() {
    QTest::addColumn<QByteArray>("codePage");
    QTest::addColumn<QByteArray>("bytes");
    // The read without refusals is not counted here. It enters only the digest.
    QTest::addColumn<int>("records"); // read with refusals
    QTest::addColumn<int>("refusals");
    // The first 16 hex digits of a SHA-1 over both outcomes. It catches any change, while the two
    // counts before it tell whether records or refusals moved.
    QTest::addColumn<QByteArray>("digest");

    // Fills every column from 0 to 54. The same line comes twice in the first row and gives two
    // records, so the reader does not merge lines with the same number in column 2.
    const QByteArray full = lineOf({{0, "1"},     {1, "Apples"},  {2, "1001"},  {3, "A-1"},   {4, "22"},
                                    {5, "250"},   {6, "4"},       {7, "3"},     {8, "0.015"}, {9, "5"},
                                    {10, "1"},    {11, "0.250"},  {12, "2"},    {13, "7"},    {14, "8"},
                                    {15, "199"},  {16, "D0"},     {17, "12"},   {18, "3"},    {19, "2026-01-02"},
                                    {20, "Farm"}, {21, "21"},     {22, "-22"},  {23, "1.5"},  {24, "2.25"},
                                    {25, "9"},    {26, "Second"}, {27, "7.5"},  {28, "1"},    {29, "1kg"},
                                    {30, "Here"}, {31, "Cool"},   {32, "Me"},   {33, "P1"},   {34, "B7"},
                                    {35, "NZ"},   {36, "r1"},     {37, "r2"},   {38, "1"},    {39, "2"},
                                    {40, "1"},    {41, "1"},      {42, "0"},    {43, "1"},    {44, "1"},
                                    {45, "2.69"}, {46, "30"},     {47, "0.1"},  {48, "9.9"},  {49, "49"},
                                    {50, "S1"},   {51, "6"},      {52, "12.50"}, {53, "300"}, {54, "2"}});
    QTest::newRow("every column, CR LF") << QByteArray("windows-1252") << QByteArray(full + "\r\n" + full + "\r\n")
                                         << 2 << 0 << QByteArray("ed130e9696f7f033");
    // The doubled CR makes a blank line between records 2 and 3, which is skipped without a
    // refusal.
    QTest::newRow("CR alone") << QByteArray("windows-1252")
                              << QByteArray("1\tOne\t1\r2\tTwo\t2\r\r3\tThree\t3\r") << 3 << 0 << QByteArray("00fd93e167822f7b");
    // Lines of only blanks and tabs are neither records nor refusals, and the last line counts
    // although no line end follows it.
    QTest::newRow("LF, blank lines, lines of blanks")
        << QByteArray("windows-1252") << QByteArray("\n \t \n1\tOne\t1\n\n\t\t\n2\tTwo\t2") << 2 << 0
        << QByteArray("fe2af7f9235ee56d");
    // Ten lines: the first and the last are records, the eight between are refused. Column 2 must
    // hold a number above zero, so an empty field, 0, -6 and "seven" all fail, and a word in
    // column 5 costs the whole line.
    QTest::newRow("junk lines left out and named")
        << QByteArray("windows-1252")
        << QByteArray("1\tOne\t1\r\n"
                      "no fields at all\r\n"
                      "2\tCtrl\x1c\t2\r\n"
                      "key\tName\t3\r\n"
                      "4\tNo number\t\r\n"
                      "5\tZero\t0\r\n"
                      "6\tNegative\t-6\r\n"
                      "7\tWord\tseven\r\n"
                      "8\tPrice\t8\t\t\tcheap\r\n"
                      "9\tLast\t9\r\n")
        << 2 << 8 << QByteArray("8c46e4636896ed17");
    // Neither three columns nor 61 are a reason to refuse a line, as long as column 2 holds its
    // number.
    QTest::newRow("empty fields, few and many columns")
        << QByteArray("windows-1252")
        << QByteArray(lineOf({{2, "11"}}) + "\r\n" + "\tOnly\t12\r\n" + lineOf({{2, "13"}, {54, "5"}}, 60) +
                      "\textra\r\n" + "\t\t14\r\n")
        << 4 << 0 << QByteArray("9dd8ce614b8d44e9");
    // The first two lines differ by one byte per text: 71 and 72, 100 and 101, 14 and 15, 2 and 3,
    // 5 and 6. No refusal is expected, so a text that is too long does not cost the line.
    QTest::newRow("texts at their widths and past them")
        << QByteArray("windows-1252")
        << QByteArray(lineOf({{1, QByteArray(71, 'a')}, {2, "1"}, {20, QByteArray(100, 't')}, {34, "AB"},
                              {50, "12345"}, {3, QByteArray(14, 'c')}}) +
                      "\r\n" +
                      lineOf({{1, QByteArray(72, 'b')}, {2, "2"}, {20, QByteArray(101, 'u')}, {34, "ABC"},
                              {50, "123456"}, {3, QByteArray(15, 'd')}, {26, QByteArray(40, 'n')}}) +
                      "\r\n" + lineOf({{1, QByteArray(200, 'c')}, {2, "3"}, {19, QByteArray(30, '9')}}) + "\r\n")
        << 3 << 0 << QByteArray("b39fedff9341214f");
    // Signs, blanks, exponents, separators and 2147483648, one past the largest 32-bit integer,
    // stand in columns where an odd value must not cost the line. Both lines stay records, and the
    // digest fixes what each field becomes.
    QTest::newRow("numbers with signs and blanks")
        << QByteArray("windows-1252")
        << QByteArray(lineOf({{0, " +5 "}, {2, " 007 "}, {5, "+250"}, {6, "-0"}, {7, "1e3"}, {8, "2,5"},
                              {11, "-0.0"}, {16, " D0 "}, {17, "300"}, {18, "-1"}, {23, ".5"}, {24, "5."},
                              {27, "1.5e2"}, {28, " 1 "}, {45, "1,000"}, {47, "1,000"}, {48, "+1.25"},
                              {52, "-0"}, {53, "2147483648"}, {54, "0x10"}}) +
                      "\r\n" +
                      lineOf({{0, "-3"}, {2, "2147483647"}, {5, "-2147483648"}, {8, "12345678901234567"},
                              {11, "0.0000000000000001"}, {16, "64"}, {28, "01"}, {23, "1 000"}, {47, " 3.5 "},
                              {48, "3..5"}, {52, "inf"}, {24, "nan"}, {27, "007.5"}}) +
                      "\r\n")
        << 2 << 0 << QByteArray("e0f63933a15093c9");
    // Forty two-byte characters make 80 bytes and sixty make 120, so both texts pass the widths of
    // the row above, and a cut at an odd byte would split a character. The line of two ideographic
    // blanks counts as blank.
    QTest::newRow("GBK names, cut inside a character, ideographic blanks")
        << QByteArray("GBK")
        << QByteArray(lineOf({{1, gbk(QString(40, QChar(0x4E2D)))}, {2, "1"}, {20, gbk(QString(60, QChar(0x6C34)))},
                              {26, gbk(QStringLiteral("\u7B2C\u4E8C"))}}) +
                      "\r\n" +
                      lineOf({{1, gbk(QStringLiteral("\u3000\u82F9\u679C\u3000"))}, {2, "2"},
                              {3, gbk(QStringLiteral("\u7F16\u53F7"))}, {5, gbk(QStringLiteral("\u3000" "5"))}}) +
                      "\r\n" + gbk(QStringLiteral("\u3000\u3000")) + "\r\n" + "3\t" +
                      gbk(QStringLiteral("\u4E09")) + "\t3\t" + gbk(QStringLiteral("a\u4E2Db")) + "\r\n" +
                      gbk(QStringLiteral("\u952E")) + "\tKey\t4\r\n")
        << 3 << 1 << QByteArray("0a5f4f9211781098");
    // The bytes are UTF-8 although the code page is GBK. Two records and one refusal account for
    // three of the four lines: the last holds only characters that Qt takes as white space.
    QTest::newRow("UTF-8 file under GBK, a letter GBK has not")
        << QByteArray("GBK")
        << QByteArray("1\t" + QStringLiteral("\u82F9\u679C").toUtf8() + "\t1\r\n" + "2\t" +
                      QString::fromUcs4(U"\U0001F600 smile").toUtf8() + "\t2\r\n" + "3\t" +
                      QStringLiteral("\u00A0nbsp\u00A0").toUtf8() + "\t3\t" + QStringLiteral("\u0085x").toUtf8() +
                      "\r\n" + QStringLiteral("\u0085 \u3000").toUtf8() + "\r\n")
        << 2 << 1 << QByteArray("ad46a28085c873ec");
    // After the leading mark, each line still holds a U+FEFF in a field. windows-1252 has no such
    // character, so both lines are refused.
    QTest::newRow("UTF-8 with byte-order mark, a mark inside")
        << QByteArray("windows-1252")
        << QByteArray("\xef\xbb\xbf" "1\t" + QStringLiteral("\uFEFFCaf\u00E9").toUtf8() + "\t1\r\n2\t" +
                      QStringLiteral("na\u00EFve").toUtf8() + "\t2\t\uFEFF\r\n")
        << 0 << 2 << QByteArray("4516a81930900d06");
    // The same bytes under a code page that can hold U+FEFF give two records. The leading mark
    // must not stick to the "1" of the first column, or that line would have no number there.
    QTest::newRow("UTF-8 with byte-order mark, a mark inside, UTF-8 code page")
        << QByteArray("UTF-8")
        << QByteArray("\xef\xbb\xbf" "1\t" + QStringLiteral("\uFEFFCaf\u00E9").toUtf8() + "\t1\r\n2\t" +
                      QStringLiteral("na\u00EFve").toUtf8() + "\t2\t\uFEFF\r\n")
        << 2 << 0 << QByteArray("fe6fad7f1d819139");
    // The literals are split after \xa0 because a C++ hex escape takes every hex digit that
    // follows, and "Caf" and "1" begin with such digits. A no-break blank around the number in
    // column 2 does no harm.
    QTest::newRow("windows-1252 letters and no-break blanks")
        << QByteArray("windows-1252")
        << QByteArray("1\t\xa0" "Caf\xe9\xa0\t\xa0" "1\xa0\r\n2\t\xe9t\xe9\t2\t\xa0\r\n\xa0\xa0\r\n") << 2 << 0
        << QByteArray("d12cd518c5b96626");
    // The second byte of a Big5 character can be an ASCII value from 0x40 up, which is "@", but
    // never a tab or line end. That is why the bytes can be split before they are decoded.
    QTest::newRow("Big5 names and blanks")
        << QByteArray("Big5")
        << QByteArray("1\t" + big5(QStringLiteral("\u3000\u860B\u679C\u3000")) + "\t1\r\n" +
                      big5(QStringLiteral("\u3000\u3000")) + "\r\n" + "2\t" + big5(QStringLiteral("\u4E2D@")) +
                      "\t2\r\n")
        << 2 << 0 << QByteArray("6ac94e479c37e307");
    // 0x81 opens a two-byte GBK character and a tab cannot be its second byte, so the name does
    // not decode.
    QTest::newRow("bytes GBK does not read") << QByteArray("GBK") << QByteArray("1\tOne\t1\r\n2\t\x81\t2\r\n")
                                             << 1 << 0 << QByteArray("a7fd8a5e11f8ffb7");
    // The count of 1 is the blank record that readOutcome put in the list: with no record found
    // the list stays as it was, and no line is named. An empty file, in contrast, leaves 0.
    QTest::newRow("no line a record")
        << QByteArray("windows-1252") << QByteArray("\r\nY\tproject\r\n12\r\n") << 1 << 0 << QByteArray("eff94f4944b76143");
    // Thirty characters of three bytes make 90, so a cut by width has to respect UTF-8 sequences
    // too.
    QTest::newRow("UTF-8 as the code page")
        << QByteArray("UTF-8")
        << QByteArray("1\t" + QStringLiteral("\u82F9\u679C").toUtf8() + "\t1\r\n2\t" + QByteArray(80, 'x') +
                      "\t2\r\n3\t" + QString(30, QChar(0x4E2D)).toUtf8() + "\t3\r\n")
        << 3 << 0 << QByteArray("9595c0f8a607a671");
    // This row and the next share one digest, so a file of blank lines must give the same result,
    // count and sentence as an empty one.
    QTest::newRow("empty file") << QByteArray("windows-1252") << QByteArray() << 0 << 0 << QByteArray("eb102836c989b9f5");
    QTest::newRow("only blank lines") << QByteArray("windows-1252") << QByteArray("\r\n\r\n  \r\n") << 0 << 0
                                      << QByteArray("eb102836c989b9f5");
}

void TestManagerPluFileRead::sameRecords() {
    QFETCH(QByteArray, codePage);
    QFETCH(QByteArray, bytes);
    QFETCH(int, records);
    QFETCH(int, refusals);
    QFETCH(QByteArray, digest);
    // The code page has to be set before the first read, since both reads depend on it.
    QVERIFY(setLocalCodecName(codePage));
    const QString path = m_tmp->write(QStringLiteral("table.PLU"), bytes);
    QVERIFY(!path.isEmpty());
    const QByteArray with = readOutcome(path, true);
    const QByteArray without = readOutcome(path, false);
    // Setting this variable prints both outcomes, which is the way to see what changed when a
    // digest no longer matches.
    if (qEnvironmentVariableIsSet("PLU_READ_SHOW"))
        qInfo().noquote() << with << without;
    // The leading newline ties the match to the start of a line. It is there even for the first
    // refusal, because the result and the count come before it.
    QCOMPARE(with.count("\nline "), refusals);
    // The newlines on both sides keep an expected 1 from matching a count of 10.
    QVERIFY2(with.contains("\nrecords " + QByteArray::number(records) + "\n"), with.constData());
    const QByteArray sum = QCryptographicHash::hash(with + without, QCryptographicHash::Sha1).toHex().left(16);
    QCOMPARE(sum, digest);
}

// The decimal columns read the plain forms without the general parser: every
// form, plain or not, must give what the general parser gives, to the bit.
void TestManagerPluFileRead::decimalsAsTheGeneralParser_data() {
    QTest::addColumn<QString>("text");
    // The forms lie around the limits of a double: 15, 16 and 17 digits, and 9007199254740993,
    // which is 2^53 + 1 and has no exact double. The last groups mix in texts that are no number,
    // such as "-" and "1.2.3".
    for (const char *t : {"0.015", "7.5000", "0", "-0", "-0.0", "00.5", "1.", ".5", "1e5", "+1.5", "0.3", "2.675",
                          "123456789012345", "1234567890123456", "1234567890.12345", "-1234567890.12345",
                          "1234567890.123456", "12345678901234567", "9007199254740993", "0.000000000000001",
                          "-", ".", "1.2.3", "1-2", "999999999999999.9", "0.1234567890123456"})
        QTest::newRow(t) << QString::fromLatin1(t);
}

void TestManagerPluFileRead::decimalsAsTheGeneralParser() {
    QFETCH(QString, text);
    QVERIFY(setLocalCodecName("windows-1252"));
    const QByteArray t = text.toLatin1();
    // Tare (column 8) takes the C locale's numbers, MinWeight (47) only "." decimals.
    const QString path = m_tmp->write(QStringLiteral("d.PLU"), lineOf({{2, "1"}, {8, t}, {47, t}}) + "\r\n");
    // Column 2 holds "1" so that the line counts as a record. Without it the read would leave
    // nothing to compare.
    TPluList list;
    QVERIFY(readPluFile(path, list));
    QCOMPARE(list.size(), 1);
    bool ok = false;
    const double general = QLocale::c().toDouble(text, &ok);
    const double tare = list[0].Tare();
    const double minWeight = list[0].minWeight();
    // A text the general parser rejects must leave the tare at 0, not cost the line.
    const double expectedTare = ok ? general : 0.0;
    // MinWeight is compared with pluPointDecimal, not the general parser, because the two can
    // differ on a text with a group separator.
    const double expectedMin = pluPointDecimal(text);
    // QCOMPARE on doubles allows a small difference and takes -0 as equal to 0. The hex of the
    // eight bytes shows both, which rows such as "-0.0" need.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(&tare), 8).toHex(),
             QByteArray(reinterpret_cast<const char *>(&expectedTare), 8).toHex());
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(&minWeight), 8).toHex(),
             QByteArray(reinterpret_cast<const char *>(&expectedMin), 8).toHex());
}

// Gives a main without a GUI application. The moc include after it is needed because a class with
// Q_OBJECT is defined in a source file.
QTEST_GUILESS_MAIN(TestManagerPluFileRead)
#include "tst_manager_plufile_read.moc"
