// Writes the seed inputs of the fuzz targets with the project's own writers,
// a few small files per target: fuzz_make_seeds <corpus folder>.

#include "app/baseconfig.h"
#include "app/cipher.h"
#include "fixture_sales_xlsx.h"
#include "hiddenchunks.h"
#include "labeldoc/labelformat.h"
#include "app/localcodepage.h"
#include "app/picturereader.h"
#include "app/plainini.h"
#include "manager/plufile.h"
#include "manager/projectfile.h"
#include "dialogs/ui/rarewordsfile.h"
#include "app/programdir.h"
#include "labeldoc/qrsettings.h"
#include "labeldoc/ui/rmlscene.h"
#include "funcset/scaleparams.h"
#include "jobs/tracefiles.h"
#include "sales/tsalerecord.h"
#include "transfer/updatepackage.h"
#include "app/yxconfig.h"
#include "transfer/ziparchive.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QGraphicsScene>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Corpus folder from the command line. main sets it before the first call of seed, which builds
// its paths from it.
QString g_root;

// Writes one seed to target/name below g_root, making the folder first and replacing a file left
// by an earlier run. A failure is printed to stderr and the run goes on with the next seed.
void seed(const char *target, const char *name, const QByteArray &bytes) {
    const QString dir = g_root + QLatin1Char('/') + QLatin1String(target);
    QDir().mkpath(dir);
    QFile f(dir + QLatin1Char('/') + QLatin1String(name));
    // The byte count is compared as well, so a short write is reported like a failed open; empty
    // input writes 0 of 0 bytes and passes.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        std::fprintf(stderr, "cannot write %s/%s\n", target, name);
}

// Returns an empty array when the file cannot be opened, so a seed taken from such a file is
// written empty.
QByteArray fileBytes(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Three records that differ where it matters to a reader: codes 1001 to 1003, hot keys 1 to 3 and
// unit prices 1234, 2468 and 3702. The middle one has a name beyond ASCII, and main takes that
// record again for the PLU JSON seed.
TPluList samplePlus() {
    TPluList list;
    for (int i = 0; i < 3; ++i) {
        TPLU p;
        p.setLFCode(1001 + i);
        p.setHotKey(i + 1);
        // The name is given as UTF-8 bytes, five bytes for four letters, so it relies on the UTF-8
        // code page that main sets before calling this.
        p.setPluName(i == 1 ? QByteArray("K\xc3\xa4se") : QByteArray("Apple"));
        p.setCode("C" + QByteArray::number(i));
        p.setUnitPrice(1234 * (i + 1));
        p.setTare(0.005);
        p.setMinWeight(0.1);
        p.setMaxWeight(2.5);
        p.setPCSTotalPrice(3.5);
        p.setTraceInfo("origin farm " + QByteArray::number(i));
        list.append(p);
    }
    return list;
}

} // namespace

int main(int argc, char **argv) {
    // Must come before the application object, which picks its platform plugin when it is
    // constructed. Offscreen lets the tool run on a machine without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Checked after the application object is made, because QApplication takes Qt's own options
    // out of argc and argv; what is left is the folder.
    if (argc < 2) {
        std::fprintf(stderr, "usage: fuzz_make_seeds <corpus folder>\n");
        return 2;
    }
    g_root = QString::fromLocal8Bit(argv[1]);
    QTemporaryDir tmp;
    setProgramDir(tmp.path());
    // The same code page as the fuzz targets use by default, so that text in the seeds is decoded
    // there as it was encoded here.
    setLocalCodecName("UTF-8");

    // PLU file, TXP update (same layout), delimited and fixed-width updates.
    const TPluList plus = samplePlus();
    const QString pluPath = tmp.filePath(QStringLiteral("shop.PLU"));
    writePluFile(pluPath, plus);
    seed("plufile", "three-records.PLU", fileBytes(pluPath));
    seed("import_txp", "three-records.TXP", fileBytes(pluPath));
    // Reuses the path of the three-record file, so both seeds of that file have to be read before
    // this line.
    writePluFile(pluPath, TPluList{plus.first()});
    seed("plufile", "one-record.PLU", fileBytes(pluPath));
    // Both layouts take the first twelve texts of each record, so the delimited and the
    // fixed-width seeds hold the same data.
    QByteArray delimited, fixed;
    for (const TPLU &p : plus) {
        const QStringList t = pluRecordTexts(p);
        delimited += t.mid(0, 12).join(QLatin1Char(',')).toUtf8() + "\r\n";
        // Each field is padded or cut to 8 characters: "Apple" gets three spaces, and a text of
        // ten characters loses its last two. The width is counted before the conversion to UTF-8,
        // so a field with one two-byte letter takes 9 bytes in the file.
        for (const QString &field : t.mid(0, 12))
            fixed += field.leftJustified(8, QLatin1Char(' '), true).toUtf8();
        fixed += "\r\n";
    }
    // The third byte is the separator used in the text after it, a comma here and a tab in the
    // next seed; the two have to change together. The fixed-width seed has two leading bytes and
    // no separator.
    seed("import_delimited", "comma.csv", "\x01\x03," + delimited);
    // QByteArray::replace changes the array in place, hence the copy.
    seed("import_delimited", "tab.txt", "\x02\x05\t" + QByteArray(delimited).replace(',', '\t'));
    seed("import_fixed", "fixed.txt", "\x03\x07" + fixed);

    // Messages, advertisements, long messages.
    QByteArray msg;
    for (int i = 0; i < 16; ++i)
        msg += "Message line " + QByteArray::number(i) + "\r\n";
    seed("messages", "one-message.MSG", msg + "\x1c\r\n");
    QJsonObject longMessages;
    longMessages.insert(QStringLiteral("1"), QStringLiteral("Long message one"));
    longMessages.insert(QStringLiteral("2"), QString::fromUtf8("Zweite Nachricht: K\u00e4se"));
    // The long messages are stored as Qt's binary JSON, whose writer is marked deprecated. The
    // warning is silenced around this one call and stays on for the rest of the file.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    seed("messages", "long.NMSG", QJsonDocument(longMessages).toBinaryData());
    QT_WARNING_POP

    // Hotkey file and department records.
    seed("tracefiles", "hotkey.txt", "1001\r\n1002\r\n\r\n1003\r\n");
    TDeptRecord dept;
    dept.setDeptId(7);
    dept.setCgstRate(2.5);
    dept.setSgstRate(2.5);
    // The record is written twice so that a reader has to step on to a second one.
    seed("tracefiles", "DeptSet.dat", dept.toBytes() + dept.toBytes());

    // Spreadsheets: the tests' workbook writer, stored and deflated.
    const QByteArray book = xlsxfixture::workbookFromRows(
        {{QStringLiteral("LFCode"), QStringLiteral("Name"), QStringLiteral("Price")},
         {1001.0, QStringLiteral("Apple"), 12.34},
         {1002.0, QString::fromUtf8("K\u00e4se"), 3.5}});
    seed("xlsx", "stored.xlsx", book);
    // Recipes of large sheets (targets/xlsx_grid.cpp): rows - 1 and cells
    // per row - 1 (16 bits each, little-endian), stride - 1, repeats, flags.
    seed("xlsx_grid", "small-dense.bin", QByteArray("\x09\x00\x09\x00\x00\x00\x00", 7));
    // Bytes 7C 00 are 124, so 125 rows; F3 01 is 499, so 500 cells per row; 0F is 15, so a stride
    // of 16. A row then spans 499 * 16 + 1 = 7,985 columns, and the grid 998,125 slots. The length
    // 7 is passed because the recipe holds zero bytes, at which a plain C string would end.
    seed("xlsx_grid", "grid-cap.bin", QByteArray("\x7C\x00\xF3\x01\x0F\x00\x00", 7));
    // One row more than the recipe above: 126 * 7,985 = 1,006,110 slots.
    seed("xlsx_grid", "past-grid-cap.bin", QByteArray("\x7D\x00\xF3\x01\x0F\x00\x00", 7));
    // B7 0B is 2,999, so 3,000 rows of 100 cells with stride 1: 300,000 cells.
    seed("xlsx_grid", "cell-cap.bin", QByteArray("\xB7\x0B\x63\x00\x00\x00\x00", 7));
    // One row more, 3,001, makes 300,100 cells.
    seed("xlsx_grid", "past-cell-cap.bin", QByteArray("\xB8\x0B\x63\x00\x00\x00\x00", 7));
    seed("xlsx_grid", "repeated-cells-far-dimension.bin", QByteArray("\x09\x00\x09\x00\x00\x02\x01", 7));

    // Sales records: JSON as the scale sends it, and the 308 bytes.
    QJsonObject sale;
    sale.insert(QStringLiteral("LFCode"), 1001);
    sale.insert(QStringLiteral("PluName"), QStringLiteral("Apple"));
    sale.insert(QStringLiteral("UnitPrice"), 12.34);
    sale.insert(QStringLiteral("Weight"), 0.5);
    sale.insert(QStringLiteral("TotalPrice"), 6.17);
    sale.insert(QStringLiteral("SaleTime"), QStringLiteral("20260101120000"));
    sale.insert(QStringLiteral("DeptId"), 7);
    sale.insert(QStringLiteral("BatchNo"), QStringLiteral("B1"));
    // Both sale seeds come from these bytes, so the binary record holds the same sale as the JSON.
    const QByteArray saleJson = QJsonDocument(sale).toJson(QJsonDocument::Compact);
    seed("salerecord_json", "sale.json", saleJson);
    seed("salerecord_bytes", "sale.bin",
         saleRecordFromJson(saleJson, QStringLiteral("127.0.0.1"), QStringLiteral("Shop")).toBytes());

    // PLU record as the library hands it over.
    {
        // The record with the name beyond ASCII, so that the JSON carries a multi-byte text.
        const TPLU &p = plus.at(1);
        QJsonObject o;
        o.insert(QStringLiteral("HotKey"), p.HotKey());
        o.insert(QStringLiteral("PluName"), QString::fromUtf8(p.textAt(TPLU::OffPluName, TPLU::WPluName)));
        o.insert(QStringLiteral("LFCode"), p.LFCode());
        o.insert(QStringLiteral("Code"), QStringLiteral("C1"));
        o.insert(QStringLiteral("UnitPrice"), p.UnitPrice());
        o.insert(QStringLiteral("Tare"), 5);
        o.insert(QStringLiteral("LabelId"), 1);
        seed("plurecord_json", "plu.json", QJsonDocument(o).toJson(QJsonDocument::Compact));
    }

    // Barcode formats.
    seed("barcode", "weight.txt", "12WWWWWDDD");
    seed("barcode", "full.txt", "21LLLLLLPPPPPC");
    // No leading digits, and punctuation between the letters, unlike the two formats before it.
    seed("barcode", "symbols.txt", "##L,WW[AB]");

    // Parameter block: the encoder's block of some settings.
    {
        BaseConfig cfg(tmp.filePath(QStringLiteral("funset.cfg")));
        cfg.setValue(QStringLiteral("Default"), QStringLiteral("Barcode99"), QStringLiteral("12WWWWWDDD"));
        cfg.setValue(QStringLiteral("Default"), QStringLiteral("Weight unit flag"), 1033);
        cfg.setValue(QStringLiteral("Default"), QStringLiteral("UnLock system password"), QStringLiteral("1234"));
        uint8_t frame[kScaleParamFrameSize];
        // A fixed date and time instead of the clock, so that a new run does not change the seed
        // for that reason alone.
        encodeScaleParams(cfg, 0, frame, QDateTime(QDate(2030, 1, 2), QTime(3, 4, 5)));
        seed("paramblock", "encoded.bin",
             QByteArray(reinterpret_cast<const char *>(frame + kScaleParamBlockOffset), kScaleParamBlockSize));
    }

    // Settings files as the settings base writes them.
    {
        // The values are picked for what an INI writer has to quote or escape: a semicolon and
        // quotes in a value, spaces and brackets in a key, a leading @ (QSettings marks its own
        // encoded values with it), a comma beside a letter beyond ASCII, and a key without a
        // group.
        QSettings::SettingsMap map;
        map.insert(QStringLiteral("VKT500/Position"), 2);
        map.insert(QStringLiteral("VKT500/WorkDir"), QStringLiteral("/home/shop/work"));
        map.insert(QStringLiteral("Function/IsDebug"), true);
        map.insert(QStringLiteral("User Weight Unit/0"), QStringLiteral("kilo; \"x\""));
        map.insert(QStringLiteral("Default/byte[1  ]"), QStringLiteral("@at first"));
        map.insert(QStringLiteral("TopLevel"), QString::fromUtf8("K\u00e4se, 1"));
        seed("settings", "SYSTEM.CFG", serializePlainIni(map));
    }

    // Stored passwords.
    seed("cipher", "ascii.hex", encryptText(QStringLiteral("418257")).toLatin1());
    seed("cipher", "umlaut.hex", encryptText(QString::fromUtf8("p\u00e4sswort")).toLatin1());

    // Label files: the editor's current binary layout and its XML form.
    TLabel label;
    label.Kind = 6;
    label.Width = 64;
    label.Height = 32;
    // One bit per dot: 64 * 32 / 8 = 256 bytes, which must follow the label's width and height.
    // 0x55 is 01010101, so the dots alternate along a row.
    const QByteArray bitmap(64 * 32 / 8, '\x55');
    seed("scr", "small.scr", encodeScrLabel(label, bitmap, QByteArray(QrBlockSize, 'q')));
    {
        // The scene has the label's 64 by 32 size and no items, and one white image serves for
        // both image arguments.
        QGraphicsScene scene(0, 0, 64, 32);
        QImage image(64, 32, QImage::Format_RGB32);
        image.fill(Qt::white);
        QSharedPointer<QDomDocument> doc(new QDomDocument);
        buildRmlDocument(doc, 8, 4, &scene, label, QByteArray(QrBlockSize, 'q'), image, image);
        const QString rmlPath = tmp.filePath(QStringLiteral("small.rml"));
        // Zero means success; otherwise no rml seed is written.
        if (writeRmlFile(rmlPath, *doc) == 0)
            seed("rml", "small.rml", fileBytes(rmlPath));
    }
    // Update packages: a scale's package as the project save writes it, and
    // its settings file alone.
    {
        // A small work folder with the files that the package call below names by paths relative
        // to it.
        const QString work = tmp.filePath(QStringLiteral("work"));
        QDir().mkpath(work + QStringLiteral("/plu"));
        writePluFile(work + QStringLiteral("/plu/shop.PLU"), TPluList{plus.first()});
        QFile keys(work + QStringLiteral("/keys.key"));
        if (keys.open(QIODevice::WriteOnly))
            keys.write("1001\r\n1002\r\n");
        // Closing flushes the buffered text, so that the package writer finds the whole file on
        // disk.
        keys.close();
        QFile system(work + QStringLiteral("/SYSTEM.CFG"));
        if (system.open(QIODevice::WriteOnly))
            system.write("[Default]\nCopies=2\nIsPrintDate=true\n[User Weight Unit]\n3=Unze\n");
        // Has to be closed before the config object below is given the same path.
        system.close();
        YxConfig config(work + QStringLiteral("/SYSTEM.CFG"), nullptr, YxConfig::Detached);
        QStringList fields;
        // The row has sixteen columns, all empty except column 10, which names the key file
        // written above.
        for (int i = 0; i < 16; ++i)
            fields << QString();
        fields[10] = QStringLiteral("keys.key");
        const QString exportDir = tmp.filePath(QStringLiteral("export"));
        // One call makes both the archive and the settings file seeded below, in a folder named
        // after the package. If it fails, neither seed is written.
        if (writeUpdatePackage(fields, QStringLiteral("plu/shop.PLU"), QStringLiteral("upd"), work, exportDir,
                               config) == 0) {
            seed("unzip", "package.zip", fileBytes(exportDir + QStringLiteral("/upd/upd.zip")));
            seed("updateconfig", "ftpupdate.cfg", fileBytes(exportDir + QStringLiteral("/upd/ftpupdate.cfg")));
        }
    }

    // QR blocks: the defaults, then rows to store (type, length, text).
    {
        resetQrCodeSettings();
        // Copies the global block, so the reset above has to come first.
        const QByteArray block(reinterpret_cast<const char *>(g_QRData), QrBlockSize);
        seed("qrblock", "defaults.bin", block);
        // The rows are type 1 with "A", type 2 with "/", type 4 with no text, type 1 with six
        // bytes, and type 0 with length 0. Lengths count bytes: the five letters and signs of the
        // fourth row take six. The literal is split before "A" because A is a hex digit and would
        // join the escape, and the length 18 keeps the zero bytes.
        seed("qrblock", "defaults-and-rows.bin",
             block + QByteArray("\x01\x01" "A" "\x02\x01/" "\x04\x00" "\x01\x06" "K\xc3\xa4se!" "\x00\x00", 18));
    }

    // Rare-word lists for the font builder: cell width and height, then the lines.
    seed("fontfile", "rarewords-24x24.dat", "\x18\x18\xB0\xA1\r\n\xB0\xA2\r\n\xB0\xA3\r\n");
    // A cell of 8 by 16, bare line feeds, an empty line and a last line without an end. The split
    // literal keeps "A" out of the escape before it.
    seed("fontfile", "single-8x16.dat", "\x08\x10" "A\nB\n\nC");

    // Project files: a few rows as the manager writes them, and rows past the table.
    {
        // The identity order: each field is written in the column of its own index.
        const QList<int> order{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
        QStringList lines;
        for (int i = 0; i < 3; ++i) {
            QStringList fields;
            for (int f = 0; f < ProjectFile::FieldCount; ++f)
                fields << QString();
            fields[0] = i == 1 ? QStringLiteral("N") : QStringLiteral("Y");
            fields[1] = QStringLiteral("Scale %1").arg(i + 1);
            fields[2] = QStringLiteral("127.0.0.%1").arg(i + 1);
            fields[6] = QStringLiteral("shop.PLU");
            lines << ProjectFile::buildLine(fields, order);
        }
        const QString path = tmp.filePath(QStringLiteral("shop.VKT"));
        ProjectFile::writeLines(path, lines);
        seed("project", "three-rows.VKT", fileBytes(path));
        QStringList full;
        // Fills the table to its last row; the extra line passed to writeLines below then lies one
        // past it.
        for (int i = 0; i < ProjectFile::RowCount; ++i)
            full << QStringLiteral("N\r\n");
        ProjectFile::writeLines(path, full, "Y\tScale 501\r\n");
        seed("project", "rows-past-the-table.VKT", fileBytes(path));
    }

    // Rare-word lists as the dialog writes them.
    {
        const QString path = tmp.filePath(QStringLiteral("OTHERHZ.dat"));
        // An empty entry stands between the two words, so the writer's handling of a blank one is
        // in the seed too.
        writeRareWords(path, {QString::fromUtf8("\u554a"), QString(), QString::fromUtf8("\u9f44")});
        seed("rarewords", "two-words.dat", fileBytes(path));
    }

    // Pictures: a dot, a palette with a transparent colour, a dot with text chunks.
    {
        // Encodes in memory, without a file in between.
        auto png = [](const QImage &image) {
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
            return bytes;
        };
        QImage dot(1, 1, QImage::Format_RGB32);
        dot.fill(Qt::black);
        seed("picture", "dot.png", png(dot));
        QImage palette(8, 4, QImage::Format_Indexed8);
        // Index 0 is fully transparent. The pixels below use (x + y) % 3, which stays within these
        // three entries: the first row runs 0 1 2 0 1 2 0 1.
        palette.setColorTable({qRgba(0, 0, 0, 0), qRgb(255, 0, 0), qRgb(0, 0, 255)});
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 8; ++x)
                palette.setPixel(x, y, uint((x + y) % 3));
        seed("picture", "palette-with-transparency.png", png(palette));
        seed("picture", "dot-with-text-chunks.png", hiddenchunks::dotWithTextChunks(4, 1 << 20));
        // Nothing to leave out (handed on uncopied), and the same with bytes
        // after its end (which are left out).
        const QByteArray pixelChunks = pngPixelChunks(png(palette));
        seed("picture", "pixel-chunks-only.png", pixelChunks);
        seed("picture", "bytes-after-the-end.png", pixelChunks + "trailing");
    }

    std::printf("seeds written to %s\n", qPrintable(g_root));
    return 0;
}
