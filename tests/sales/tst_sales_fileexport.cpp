// Workbooks written by FileExport, read back by the program's own reader
// and by openpyxl (an independent reader) for the formats.
#include "fileexport.h"
#include "filesizelimit.h"
#include "fixture_app.h"
#include "fixture_sales_xlsx.h"
#include "xlsxreader.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cfloat>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <unistd.h>

// A file system that refuses to move anything onto one name: every way to
// rename a file (the C library's and Qt's) fails with EIO for that target
// while it is set. Defined in this test program, these take the place of the
// C library's functions for the whole process.
namespace {
QByteArray g_refusedRenameTarget;

bool refusedTarget(const char *target) {
    return !g_refusedRenameTarget.isEmpty() && target && g_refusedRenameTarget == target;
}

template <typename F> F nextFunction(const char *name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}
} // namespace

extern "C" int rename(const char *from, const char *to) noexcept {
    if (refusedTarget(to)) {
        errno = EIO;
        return -1;
    }
    static auto next = nextFunction<int (*)(const char *, const char *)>("rename");
    return next(from, to);
}

extern "C" int renameat(int fromDir, const char *from, int toDir, const char *to) noexcept {
    if (refusedTarget(to)) {
        errno = EIO;
        return -1;
    }
    static auto next = nextFunction<int (*)(int, const char *, int, const char *)>("renameat");
    return next(fromDir, from, toDir, to);
}

extern "C" int renameat2(int fromDir, const char *from, int toDir, const char *to,
                         unsigned int flags) noexcept {
    if (refusedTarget(to)) {
        errno = EIO;
        return -1;
    }
    static auto next = nextFunction<int (*)(int, const char *, int, const char *, unsigned int)>("renameat2");
    return next(fromDir, from, toDir, to, flags);
}

extern "C" int link(const char *from, const char *to) noexcept {
    if (refusedTarget(to)) {
        errno = EIO;
        return -1;
    }
    static auto next = nextFunction<int (*)(const char *, const char *)>("link");
    return next(from, to);
}

namespace {

// Cell facts as openpyxl reads them, as one JSON object.
const char *const InspectScript = R"PY(
import json, sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
def cell(ref):
    c = ws[ref]
    b = c.border
    return {"value": c.value, "bold": bool(c.font.b), "size": c.font.sz,
            "h": c.alignment.horizontal, "v": c.alignment.vertical,
            "borders": [b.left.style, b.right.style, b.top.style, b.bottom.style]}
print(json.dumps({"A1": cell("A1"), "B2": cell("B2"), "A3": cell("A3"),
                  "row1": ws.row_dimensions[1].height, "row2": ws.row_dimensions[2].height,
                  "colA": ws.column_dimensions["A"].width}))
)PY";

QJsonObject inspect(const QString &path) {
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"), QString::fromLatin1(InspectScript), path});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        qWarning() << p.readAllStandardError();
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// The numbers of the first sheet's first row as openpyxl reads them, as the
// bit patterns of their doubles (decimal text), one a line.
const char *const NumberBitsScript = R"PY(
import struct, sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
for c in ws[1]:
    print(struct.unpack("<q", struct.pack("<d", float(c.value)))[0])
)PY";

QList<qint64> numberBitsSeenByOpenpyxl(const QString &path) {
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"), QString::fromLatin1(NumberBitsScript), path});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        qWarning() << p.readAllStandardError();
        return {};
    }
    QList<qint64> out;
    for (const QByteArray &line : p.readAllStandardOutput().split('\n'))
        if (!line.trimmed().isEmpty())
            out << line.trimmed().toLongLong();
    return out;
}

qint64 bitsOf(double d) {
    qint64 bits;
    std::memcpy(&bits, &d, sizeof bits);
    return bits;
}

QStringList borders(const QJsonObject &cell) {
    QStringList out;
    for (const QJsonValue &v : cell.value("borders").toArray())
        out << v.toString();
    return out;
}

} // namespace

class TstSalesFileExport : public QObject {
    Q_OBJECT
private slots:
    void writtenWorkbookReadsBack();
    void formatsAsAnotherReaderSeesThem();
    void openedWorkbookCells();
    void openedWorkbookNotStartingAtA1_data();
    void openedWorkbookNotStartingAtA1();
    void refusedWritesAndFailedSave();
    void refusedRenameKeepsOldWorkbook();
    void textReadsBackAsWritten_data();
    void textReadsBackAsWritten();
    void openedWorkbookKeepsFarApartCells();
    void numbersKeepEveryBit_data();
    void numbersKeepEveryBit();

private:
    // Header row and two body rows, widths of columns 1 and 2.
    static bool writeSample(FileExport &fx, const QString &path) {
        bool ok = fx.writeHeader(1, 1, "Name") && fx.writeHeader(1, 2, "Price");
        ok = ok && fx.writeCell(2, 1, "Beef") && fx.writeCell(2, 2, 12.5);
        ok = ok && fx.writeCell(3, 1, QString::fromUtf8("K\xc3\xa4se")) && fx.writeCell(3, 2, 3);
        ok = ok && fx.setColumnWidth(1, 2, 20);
        return ok && fx.saveAs(path);
    }
    QTemporaryDir m_dir;
};

void TstSalesFileExport::writtenWorkbookReadsBack() {
    const QString path = m_dir.filePath("sample.xlsx");
    FileExport fx;
    QVERIFY(writeSample(fx, path));
    QList<QVariant> rows;
    QVERIFY(readExcel(path, &rows));
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.at(0).toList(), (QVariantList{"Name", "Price"}));
    QCOMPARE(rows.at(1).toList(), (QVariantList{"Beef", 12.5}));
    QCOMPARE(rows.at(2).toList(), (QVariantList{QString::fromUtf8("K\xc3\xa4se"), 3.0}));
}

void TstSalesFileExport::formatsAsAnotherReaderSeesThem() {
    const QString path = m_dir.filePath("formats.xlsx");
    FileExport fx;
    QVERIFY(writeSample(fx, path));
    const QJsonObject o = inspect(path);
    QVERIFY(!o.isEmpty());
    const QStringList thin{"thin", "thin", "thin", "thin"};
    const QJsonObject a1 = o.value("A1").toObject();
    QCOMPARE(a1.value("value").toString(), QStringLiteral("Name"));
    QVERIFY(a1.value("bold").toBool());
    QCOMPARE(a1.value("size").toDouble(), 11.0);
    QCOMPARE(a1.value("h").toString(), QStringLiteral("center"));
    QCOMPARE(a1.value("v").toString(), QStringLiteral("center"));
    QCOMPARE(borders(a1), thin);
    const QJsonObject b2 = o.value("B2").toObject();
    QCOMPARE(b2.value("value").toDouble(), 12.5);
    QVERIFY(!b2.value("bold").toBool());
    QCOMPARE(borders(b2), thin);
    QCOMPARE(o.value("row1").toDouble(), 25.0);
    QVERIFY(o.value("row2").isNull()); // other rows keep the default
    QVERIFY(qAbs(o.value("colA").toDouble() - 20.0) < 1.0);
}

void TstSalesFileExport::openedWorkbookCells() {
    const QString path = m_dir.filePath("opened.xlsx");
    {
        FileExport fx;
        QVERIFY(writeSample(fx, path));
    }
    FileExport opened(path, nullptr);
    QCOMPARE(opened.readCell(1, 2), QVariant("Price"));
    QCOMPARE(opened.readCell(2, 2), QVariant(12.5));
    QVERIFY(!opened.readCell(9, 9).isValid());
    // Made with a path: plain formats, no row height.
    const QString plain = m_dir.filePath("plain.xlsx");
    QVERIFY(opened.writeHeader(1, 1, "x") && opened.saveAs(plain));
    const QJsonObject o = inspect(plain);
    QVERIFY(!o.value("A1").toObject().value("bold").toBool());
    QVERIFY(o.value("row1").isNull());
    // Made without a path: nothing to read.
    FileExport none;
    QVERIFY(!none.readCell(1, 1).isValid());
}

void TstSalesFileExport::openedWorkbookNotStartingAtA1_data() {
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("left");
    QTest::newRow("A1") << 1 << 1;
    QTest::newRow("B2") << 2 << 2;
    QTest::newRow("C5") << 5 << 3;
}

// readCell takes sheet rows and columns, wherever the used range starts: a
// sheet holding values only in a 3 x 3 block at (top, left).
void TstSalesFileExport::openedWorkbookNotStartingAtA1() {
    QFETCH(int, top);
    QFETCH(int, left);
    auto value = [](int row, int column) { return QStringLiteral("r%1c%2").arg(row).arg(column); };
    QByteArray data;
    for (int r = top; r < top + 3; ++r) {
        data += "<row r=\"" + QByteArray::number(r) + "\">";
        for (int c = left; c < left + 3; ++c)
            data += "<c r=\"" + xlsxfixture::columnName(c) + QByteArray::number(r) +
                    "\" t=\"inlineStr\"><is><t>" + value(r, c).toLatin1() + "</t></is></c>";
        data += "</row>";
    }
    const QByteArray dimension = xlsxfixture::columnName(left) + QByteArray::number(top) + ':' +
                                 xlsxfixture::columnName(left + 2) + QByteArray::number(top + 2);
    const QString path = m_dir.filePath(QStringLiteral("offset%1_%2.xlsx").arg(top).arg(left));
    QVERIFY(writeFile(path, xlsxfixture::zip(xlsxfixture::workbook(xlsxfixture::sheetXml(dimension, data)))));
    FileExport opened(path, nullptr);
    for (int r = top; r < top + 3; ++r)
        for (int c = left; c < left + 3; ++c)
            QCOMPARE(opened.readCell(r, c), QVariant(value(r, c)));
    QVERIFY(!opened.readCell(top + 3, left).isValid());
    QVERIFY(!opened.readCell(top, left + 3).isValid());
    if (top > 1 && left > 1) {
        QVERIFY(!opened.readCell(1, 1).isValid());
        QVERIFY(!opened.readCell(top - 1, left).isValid());
        QVERIFY(!opened.readCell(top, left - 1).isValid());
    }
}

void TstSalesFileExport::refusedWritesAndFailedSave() {
    FileExport fx;
    QVERIFY(!fx.writeCell(0, 1, "x"));
    QVERIFY(!fx.writeHeader(1, 0, "x"));
    QVERIFY(!fx.setRowHeight(3, 2, 10));
    QVERIFY(!fx.saveAs(m_dir.filePath("no/such/dir/x.xlsx")));
    // A failed save (the disk fills up) leaves the file that was there.
    const QString path = m_dir.filePath("keep.xlsx");
    QVERIFY(writeFile(path, "old"));
    QVERIFY(fx.writeCell(1, 1, "new"));
    {
        FileSizeLimit full(64);
        QVERIFY(full.isActive());
        QVERIFY(!fx.saveAs(path));
    }
    QCOMPARE(readAll(path), QByteArray("old"));
    QCOMPARE(QDir(m_dir.path()).entryList({"keep*"}, QDir::Files | QDir::Hidden), QStringList{"keep.xlsx"});
}

// The finished workbook cannot be moved onto the old one's name: the save
// fails, the old workbook is still there as it was, and no temporary file
// is left beside it.
void TstSalesFileExport::refusedRenameKeepsOldWorkbook() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("report.xlsx"));
    {
        FileExport old;
        QVERIFY(old.writeCell(1, 1, "old") && old.saveAs(path));
    }
    const QByteArray oldBytes = readAll(path);
    QVERIFY(!oldBytes.isEmpty());
    FileExport fx;
    QVERIFY(fx.writeCell(1, 1, "new"));
    g_refusedRenameTarget = QFile::encodeName(path);
    const bool saved = fx.saveAs(path);
    g_refusedRenameTarget.clear();
    QVERIFY(!saved);
    QCOMPARE(readAll(path), oldBytes);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"report.xlsx"});
    // The same save goes through once the rename is allowed again.
    QVERIFY(fx.saveAs(path));
    QList<QVariant> rows;
    QVERIFY(readExcel(path, &rows));
    QCOMPARE(rows, (QList<QVariant>{QVariant(QVariantList{"new"})}));
}

void TstSalesFileExport::textReadsBackAsWritten_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("CR LF") << QStringLiteral("line 1\r\nline 2");
    QTest::newRow("LF, tab") << QStringLiteral("a\nb\tc");
    QTest::newRow("control characters") << QStringLiteral("a\x01\x1b\x1fZ");
    QTest::newRow("U+FFFE") << QStringLiteral("a") + QChar(0xFFFE) + QStringLiteral("b");
    QTest::newRow("U+FFFF at the end") << QStringLiteral("a") + QChar(0xFFFF);
    QTest::newRow("byte order mark first") << QChar(0xFEFF) + QStringLiteral("a");
    QTest::newRow("text like an escape") << QStringLiteral("_x000D_ and _x005F_");
    QTest::newRow("umlauts") << QString::fromUtf8("K\xc3\xa4se gr\xc3\xbcn");
}

// What the writer takes reads back the same, through the reader and through
// a FileExport over the file, and strings after it keep theirs.
void TstSalesFileExport::textReadsBackAsWritten() {
    QFETCH(QString, text);
    const QString path = m_dir.filePath("text.xlsx");
    {
        FileExport fx;
        QVERIFY(fx.writeCell(1, 1, "before") && fx.writeCell(1, 2, text) && fx.writeCell(1, 3, "after") &&
                fx.writeCell(2, 1, "next row"));
        QVERIFY(fx.saveAs(path));
    }
    QList<QVariant> rows;
    QVERIFY(readExcel(path, &rows));
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0).toList(), (QVariantList{"before", text, "after"}));
    QCOMPARE(rows.at(1).toList().value(0), QVariant("next row"));
    FileExport opened(path, nullptr);
    QVERIFY(opened.isOpenedWorkbookRead());
    QCOMPARE(opened.readCell(1, 2), QVariant(text));
    QCOMPARE(opened.readCell(1, 3), QVariant("after"));
}

// A workbook of two cells far apart is too sparse for the reader's grid,
// but a FileExport reads cells by position: it holds both. A file that
// cannot be read says so.
void TstSalesFileExport::openedWorkbookKeepsFarApartCells() {
    const QString path = m_dir.filePath("far.xlsx");
    {
        FileExport fx;
        QVERIFY(fx.writeCell(1, 1, "first") && fx.writeCell(1220, 16384, 2.5) && fx.saveAs(path));
    }
    FileExport opened(path, nullptr);
    QVERIFY(opened.isOpenedWorkbookRead());
    QCOMPARE(opened.readCell(1, 1), QVariant("first"));
    QCOMPARE(opened.readCell(1220, 16384), QVariant(2.5));
    QVERIFY(!opened.readCell(2, 1).isValid());

    const QString broken = m_dir.filePath("broken.xlsx");
    QVERIFY(writeFile(broken, "LFCode,Name\r\n1,Apple\r\n"));
    FileExport unreadable(broken, nullptr);
    QVERIFY(!unreadable.isOpenedWorkbookRead());
    QVERIFY(!unreadable.readCell(1, 1).isValid());
    FileExport none;
    QVERIFY(!none.isOpenedWorkbookRead());
}

void TstSalesFileExport::numbersKeepEveryBit_data() {
    QTest::addColumn<double>("value");
    QTest::newRow("0.1 + 0.2") << 0.1 + 0.2;
    QTest::newRow("negative, 17 digits") << -(0.1 + 0.2);
    QTest::newRow("17 digits above 1") << 123456789.12345679;
    QTest::newRow("largest double") << DBL_MAX;
    QTest::newRow("smallest normal") << DBL_MIN;
    QTest::newRow("smallest subnormal") << 4.9406564584124654e-324;
    QTest::newRow("next after 1") << 1.0000000000000002;
    QTest::newRow("short: 12.5") << 12.5;
    QTest::newRow("short: 1e23") << 1e23;
    QTest::newRow("a third") << 1.0 / 3.0;
}

// A number needs up to 17 significant digits to come back as the same
// double: written between two cells of text and other numbers, it reads
// back bit for bit through the reader, through a FileExport over the file
// and through openpyxl, and its neighbours keep their values.
void TstSalesFileExport::numbersKeepEveryBit() {
    QFETCH(double, value);
    const QString path = m_dir.filePath("numbers.xlsx");
    {
        FileExport fx;
        QVERIFY(fx.writeHeader(1, 1, 2.5) && fx.writeCell(1, 2, value) && fx.writeCell(1, 3, 0.1) &&
                fx.writeCell(2, 1, "text") && fx.writeCell(2, 2, value));
        QVERIFY(fx.saveAs(path));
    }
    QList<QVariant> rows;
    QVERIFY(readExcel(path, &rows));
    QCOMPARE(rows.size(), 2);
    const QVariantList first = rows.at(0).toList();
    QCOMPARE(first.size(), 3);
    QCOMPARE(first.at(0), QVariant(2.5));
    QCOMPARE(bitsOf(first.at(1).toDouble()), bitsOf(value));
    QCOMPARE(bitsOf(first.at(2).toDouble()), bitsOf(0.1));
    QCOMPARE(rows.at(1).toList().value(0), QVariant("text"));
    QCOMPARE(bitsOf(rows.at(1).toList().value(1).toDouble()), bitsOf(value));

    FileExport opened(path, nullptr);
    QVERIFY(opened.isOpenedWorkbookRead());
    QCOMPARE(bitsOf(opened.readCell(1, 2).toDouble()), bitsOf(value));
    QCOMPARE(bitsOf(opened.readCell(2, 2).toDouble()), bitsOf(value));

    QCOMPARE(numberBitsSeenByOpenpyxl(path), (QList<qint64>{bitsOf(2.5), bitsOf(value), bitsOf(0.1)}));
    // The cells keep their formats.
    const QJsonObject o = inspect(path);
    QVERIFY(o.value("A1").toObject().value("bold").toBool());
    QVERIFY(!o.value("B2").toObject().value("bold").toBool());
    QCOMPARE(borders(o.value("B2").toObject()), (QStringList{"thin", "thin", "thin", "thin"}));
    QCOMPARE(o.value("row1").toDouble(), 25.0);
}

QTEST_MAIN(TstSalesFileExport)
#include "tst_sales_fileexport.moc"
