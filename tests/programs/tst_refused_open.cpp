// A refused open changes nothing. Every reader that opens a user's file
// (the manager's project, at start-up too, a row's PLU file and key file
// from its hotkey cell, a key's picture in the hotkey editor, the label
// editor's label) is handed a file it refuses: damaged, too large, of
// another kind, or one that cannot be read. Afterwards the document on show,
// its file name, the window title and the modified flag are as they were,
// the user was told, and the next Save writes the document's own file, never
// the refused one. Each reader is also handed every kind of file the
// programs write (and an empty file, random bytes, a program, its own kind
// cut at half and past its size bound): it reads its own kind and refuses
// the rest. The readers a transfer runs over a row's files (message file,
// advertisement file, PLU update file under each import layout) get the
// same kinds through their functions: what they refuse leaves the list
// passed in as it was and says why.

#include "fixture_programs.h"

#include "labeleditor/mainwindow.h" // labeleditor::MainWindow
#include "manager/ui/mainwindow.h"     // the manager's MainWindow
#include "app/baseconfig.h"
#include "app/plainini.h"
#include "sales/fileexport.h"
#include "hotkey/hotkeyfile.h"
#include "hotkey/itemdata.h"
#include "labeldoc/ui/labeldocument.h"
#include "labeldoc/labelframes.h"
#include "labeldoc/labelrecord.h"
#include "app/localcodepage.h"
#include "manager/plufile.h"
#include "manager/projectfile.h"
#include "dialogs/ui/rarewordsfile.h"
#include "sales/reportquery.h"
#include "labeldoc/rmlfile.h"
#include "transfer/updatepackage.h"
#include "manager/updatereaders.h"
#include "sales/xlsxreader.h"
#include "transfer/ziparchive.h"
#include "labeldoc/ui/yxgraphicsscene.h"
#include "hotkey/ui/yxsethotkey.h"

#include <QAction>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QDomDocument>
#include <QRandomGenerator>
#include <QTextCodec>
#include <QGraphicsItem>
#include <QListView>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>

namespace {

const QString OpenFileError = QStringLiteral("Warning|Open File Error");
const QString Unresolved = QStringLiteral("Warning|The file could not be resolved");
const QString LoadFailed = QStringLiteral("Warning|Load file failed");

// The warnings as their first lines: "Open File Error" goes on to name the
// file and the reason (the manager's own tests read those).
QStringList firstLines(QStringList told) {
    for (QString &m : told)
        if (m.startsWith(OpenFileError + QLatin1Char('\n')))
            m = OpenFileError;
    return told;
}

QByteArray fileOrNothing(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

QString digest(const QByteArray &bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

// A binary label of the current layout with the record's size given in
// dots and a bitmap after it.
QByteArray scrWithSize(qint16 width, qint16 height) {
    TLabel label;
    label.Kind = 6;
    label.Width = width;
    label.Height = height;
    QByteArray bytes("EL");
    bytes += char(978 & 0xFF);
    bytes += char(978 >> 8);
    bytes += label.toByteArray();
    bytes += QByteArray(8 + 4000, '\0');
    return bytes;
}

// A PNG whose data stops after its header: no picture reader takes it.
QByteArray cutPng() {
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png.left(40);
}

// Every kind of file the programs write, made by their own writers: the
// kind's name, the suffix it is saved under and its bytes.
struct WrittenFile {
    QString kind;
    QString suffix;
    QByteArray bytes;
};

QByteArray writtenBy(const std::function<bool(const QString &)> &write, const QString &suffix) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("written.") + suffix);
    if (!write(path))
        return QByteArray("<not written>");
    return fileOrNothing(path);
}

TLabel sampleLabel() {
    TLabel label;
    label.Kind = 6;
    label.Width = 320;
    label.Height = 240;
    label.Parts[PartBarCode].OnLabel = 1;
    return label;
}

QImage sampleLabelImage() {
    QImage image(320, 240, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 10; y < 60; ++y)
        for (int x = 10; x < 200; ++x)
            image.setPixel(x, y, qRgba(0, 0, 0, 255));
    return image;
}

// The label as the editor writes it in XML: its size in millimetres, the
// record, the QR block and the bitmap.
QDomDocument sampleRml() {
    QDomDocument doc;
    QDomElement labels = doc.createElement(QStringLiteral("Labels"));
    QDomElement label = doc.createElement(QStringLiteral("Label"));
    label.setAttribute(QStringLiteral("LabelWidth"), 40);
    label.setAttribute(QStringLiteral("LabelHeight"), 30);
    QDomElement components = doc.createElement(QStringLiteral("Components"));
    QDomElement component = doc.createElement(QStringLiteral("Component"));
    component.setAttribute(QStringLiteral("VerType"), 19525);
    component.setAttribute(QStringLiteral("data"), QString::fromLatin1(sampleLabel().toByteArray().toBase64()));
    QDomElement qr = doc.createElement(QStringLiteral("QRData"));
    qr.setAttribute(QStringLiteral("data"), QString::fromLatin1(QByteArray(QrBlockSize, '\0').toBase64()));
    QDomElement base = doc.createElement(QStringLiteral("BaseMap"));
    base.setAttribute(QStringLiteral("data"), QString::fromLatin1(QByteArray(320 * 240 / 8, '\x0f').toBase64()));
    components.appendChild(component);
    components.appendChild(qr);
    components.appendChild(base);
    label.appendChild(components);
    labels.appendChild(label);
    doc.appendChild(labels);
    return doc;
}

TPluList samplePlus() {
    TPluList list;
    for (int i = 0; i < 20; ++i) {
        TPLU p;
        p.setHotKey(i + 1);
        p.setPluName("Fresh item " + QByteArray::number(i));
        p.setLFCode(1000 + i);
        p.setUnitPrice(250 + i);
        list.append(p);
    }
    return list;
}

const QList<WrittenFile> &writtenFiles() {
    static const QList<WrittenFile> files = [] {
        QList<WrittenFile> out;
        const QList<int> fieldOrder{0, 1, 2, 3, 4, 5, 8, 9, 6, 7, 10, 11, 12, 13, 14};
        out << WrittenFile{QStringLiteral("project"), QStringLiteral("VKT"), writtenBy([&](const QString &path) {
                               QStringList lines;
                               for (int r = 0; r < ProjectFile::RowCount; ++r) {
                                   QStringList fields;
                                   for (int k = 0; k < ProjectFile::FieldCount; ++k)
                                       fields << QString();
                                   fields[0] = r < 3 ? QStringLiteral("Y") : QStringLiteral("N");
                                   if (r < 3) {
                                       fields[1] = QStringLiteral("Scale %1").arg(r);
                                       fields[5] = QStringLiteral("192.168.1.%1").arg(10 + r);
                                       fields[6] = QStringLiteral("items.PLU");
                                   }
                                   fields[11] = QStringLiteral("2026-01-02 03:04:05");
                                   lines << ProjectFile::buildLine(fields, fieldOrder);
                               }
                               return ProjectFile::writeLines(path, lines);
                           }, QStringLiteral("VKT"))};
        out << WrittenFile{QStringLiteral("PLU file"), QStringLiteral("PLU"),
                           writtenBy([](const QString &path) { return writePluFile(path, samplePlus()); },
                                     QStringLiteral("PLU"))};
        out << WrittenFile{QStringLiteral("key file"), QStringLiteral("key"), writtenBy([](const QString &path) {
                               return writeHotkeyFile(path, hotkeyFileLines(samplePlus()));
                           }, QStringLiteral("key"))};
        out << WrittenFile{QStringLiteral("label (scr)"), QStringLiteral("scr"), writtenBy([](const QString &path) {
                               return writeScrFile(path, sampleLabel(), sampleLabelImage(),
                                                   QByteArray(QrBlockSize, '\x01')) == 0;
                           }, QStringLiteral("scr"))};
        out << WrittenFile{QStringLiteral("label (rml)"), QStringLiteral("rml"), writtenBy([](const QString &path) {
                               return writeRmlFile(path, sampleRml()) == 0;
                           }, QStringLiteral("rml"))};
        out << WrittenFile{QStringLiteral("label for the scale (bin)"), QStringLiteral("bin"),
                           writtenBy([](const QString &path) {
                               return exportLabelBin(1, path, sampleLabel(), sampleLabelImage(),
                                                     QByteArray(QrBlockSize, '\0')) == 0;
                           }, QStringLiteral("bin"))};
        out << WrittenFile{QStringLiteral("settings file"), QStringLiteral("CFG"), writtenBy([](const QString &path) {
                               BaseConfig settings(path);
                               settings.setValue(QStringLiteral("Comm"), QStringLiteral("Port"), QStringLiteral("ttyS0"));
                               settings.setValue(QStringLiteral("Comm"), QStringLiteral("BaudRate"), 9600);
                               return settings.sync();
                           }, QStringLiteral("CFG"))};
        out << WrittenFile{QStringLiteral("report export (text)"), QStringLiteral("xls"),
                           writtenBy([](const QString &path) {
                               return writeExportFile(path, QTextCodec::codecForName("UTF-8"), 30, [](int i) {
                                          return QStringLiteral("Deli\t%1\tApple\t12.50\t").arg(1000 + i);
                                      }) == 0;
                           }, QStringLiteral("xls"))};
        out << WrittenFile{QStringLiteral("report export (xlsx)"), QStringLiteral("xlsx"),
                           writtenBy([](const QString &path) {
                               FileExport book;
                               for (int r = 1; r <= 20; ++r)
                                   book.writeCell(r, 1, QStringLiteral("row %1").arg(r));
                               return book.saveAs(path);
                           }, QStringLiteral("xlsx"))};
        out << WrittenFile{QStringLiteral("update package"), QStringLiteral("zip"), writtenBy([](const QString &path) {
                               QTemporaryDir package;
                               QFile plu(package.filePath(QStringLiteral("items.PLU")));
                               if (!plu.open(QIODevice::WriteOnly) || plu.write("0\tApple\t1001\r\n") < 0)
                                   return false;
                               plu.close();
                               return zipDirectory(package.path(), path);
                           }, QStringLiteral("zip"))};
        // Extras: nothing, noise and a program.
        out << WrittenFile{QStringLiteral("empty file"), QStringLiteral("dat"), QByteArray()};
        QByteArray noise(64 * 1024, '\0');
        QRandomGenerator random(45);
        for (char &c : noise)
            c = char(random.bounded(256));
        out << WrittenFile{QStringLiteral("random bytes"), QStringLiteral("dat"), noise};
        QFile program(QCoreApplication::applicationFilePath());
        program.open(QIODevice::ReadOnly);
        out << WrittenFile{QStringLiteral("a program"), QStringLiteral("exe"), program.read(512 * 1024)};
        return out;
    }();
    return files;
}

// The written kind each reader reads as its own.
QString ownKind(const QString &reader) {
    if (reader == QLatin1String("project") || reader == QLatin1String("startup"))
        return QStringLiteral("project");
    if (reader == QLatin1String("plu"))
        return QStringLiteral("PLU file");
    if (reader == QLatin1String("keys"))
        return QStringLiteral("key file");
    if (reader == QLatin1String("label") || reader == QLatin1String("label scr"))
        return QStringLiteral("label (scr)");
    return QStringLiteral("label (rml)");
}

QByteArray writtenKind(const QString &kind) {
    for (const WrittenFile &f : writtenFiles()) {
        if (f.kind == kind)
            return f.bytes;
    }
    return QByteArray();
}

// A file of the reader's own kind just past the size bound the reader
// checks before reading (every line of it as valid as the rest).
QByteArray pastSizeBound(const QString &reader) {
    QByteArray line;
    qint64 bound = 0;
    if (reader == QLatin1String("plu")) {
        line = "0\tApple\t1001\t\t\t100\r\n";
        bound = MaxPluFileBytes;
    } else if (reader == QLatin1String("keys")) {
        line = "-1\r\n";
        bound = MaxKeyFileBytes;
    } else {
        line = "N\t\t\t\t\t\t\t\t\t\t\t2026-01-02 03:04:05\t\t\t\r\n";
        bound = ProjectFile::MaxFileBytes;
    }
    return line.repeated(int(bound / line.size()) + 1);
}

// The readers a transfer runs over a row's files, driven through their
// functions: the message file, the advertisement file and the PLU update
// file under each import layout (delimited, fixed width, spreadsheet) and
// in the PLU file's own layout (TXP).
PluImportLayout updateLayout(const QString &reader) {
    PluImportLayout layout = PluImportLayout::none();
    layout.div100 = false;
    layout.div1000 = false;
    if (reader == QLatin1String("update sheet")) {
        layout.separatorChoice = 6;
        layout[PluImportLayout::LFCode] = {true, 1, 0};
        layout[PluImportLayout::PluName] = {true, 2, 0};
        layout[PluImportLayout::UnitPrice] = {true, 3, 0};
    } else if (reader == QLatin1String("update fixed")) {
        layout.separatorChoice = 4;
        layout[PluImportLayout::LFCode] = {true, 1, 4};
        layout[PluImportLayout::PluName] = {true, 5, 10};
        layout[PluImportLayout::UnitPrice] = {true, 15, 6};
    } else {
        layout.separatorChoice = 1; // TAB
        layout[PluImportLayout::LFCode] = {true, 1, 0};
        layout[PluImportLayout::PluName] = {true, 2, 0};
        layout[PluImportLayout::UnitPrice] = {true, 3, 0};
    }
    return layout;
}

// A file of the reader's own kind, as a head office writes it: PLU 1001
// "Apple" at 250 in every update layout.
QByteArray updateReaderOwnFile(const QString &reader) {
    QByteArray out;
    if (reader == QLatin1String("message")) {
        for (int m = 0; m < 3; ++m)
            for (int l = 0; l < 16; ++l)
                out += "Message " + QByteArray::number(m) + " line " + QByteArray::number(l) + "\r\n";
        return out + "\x1c\r\n";
    }
    if (reader == QLatin1String("ad")) {
        for (int l = 0; l < 10; ++l)
            out += "Fresh bread at " + QByteArray::number(7 + l) + " o'clock\r\n";
        return out;
    }
    if (reader == QLatin1String("update sheet")) {
        return writtenBy([](const QString &path) {
            FileExport book;
            for (int r = 1; r <= 10; ++r) {
                book.writeCell(r, 1, 1000 + r);
                book.writeCell(r, 2, QStringLiteral("Apple"));
                book.writeCell(r, 3, 250);
            }
            return book.saveAs(path);
        }, QStringLiteral("xlsx"));
    }
    if (reader == QLatin1String("update txp"))
        return writtenKind(QStringLiteral("PLU file"));
    for (int r = 1; r <= 10; ++r) {
        if (reader == QLatin1String("update fixed"))
            out += " " + QByteArray::number(1000 + r) + "Apple     000250\r\n";
        else
            out += QByteArray::number(1000 + r) + "\tApple\t250\r\n";
    }
    return out;
}

// A file of the reader's own kind just past the bound it checks: for the
// text readers one line more than their size bound, for the workbook one
// stray cell that makes its grid larger than the reader's caps.
QByteArray updateReaderPastBound(const QString &reader) {
    if (reader == QLatin1String("update sheet")) {
        return writtenBy([](const QString &path) {
            FileExport book;
            for (int r = 1; r <= 10; ++r) {
                book.writeCell(r, 1, 1000 + r);
                book.writeCell(r, 2, QStringLiteral("Apple"));
                book.writeCell(r, 3, 250);
            }
            book.writeCell(int(SheetCaps::MaxGridSlots / 500) + 1, 500, 1);
            return book.saveAs(path);
        }, QStringLiteral("xlsx"));
    }
    const bool messages = reader == QLatin1String("message") || reader == QLatin1String("ad");
    const QByteArray own = updateReaderOwnFile(reader);
    const QByteArray line = messages ? QByteArray("Fresh bread today\r\n") : own.left(own.indexOf('\n') + 1);
    const qint64 bound = messages ? MaxMessageFileBytes : MaxPluFileBytes;
    return line.repeated(int(bound / line.size()) + 1);
}

// The written kinds that are no text: control bytes no text file holds.
bool isBinaryKind(const QString &kind) {
    static const QStringList binary{QStringLiteral("label (scr)"), QStringLiteral("label for the scale (bin)"),
                                    QStringLiteral("report export (xlsx)"), QStringLiteral("update package"),
                                    QStringLiteral("random bytes"), QStringLiteral("a program")};
    return binary.contains(kind);
}

// What a reader made of a file: its result (the messages, or the PLU list
// as names and numbers) and the sentence for the user when it refused.
struct UpdateRead {
    QStringList result;
    QString error;
};

QStringList pluSummary(const TPluList &list) {
    QStringList out;
    for (const TPLU &p : list)
        out << QStringLiteral("%1 %2 %3").arg(p.LFCode()).arg(QString::fromLatin1(p.PluName().trimmed().toHex())).arg(p.UnitPrice());
    return out;
}

UpdateRead runUpdateReader(const QString &reader, const QString &path, const QStringList &before) {
    UpdateRead r;
    if (reader == QLatin1String("message") || reader == QLatin1String("ad")) {
        r.result = before;
        if (reader == QLatin1String("message"))
            readMessageFile(path, 16, &r.result, &r.error);
        else
            readAdInfoFile(path, &r.result, &r.error);
        return r;
    }
    TPluList list = samplePlus();
    if (reader == QLatin1String("update txp")) {
        readTxpFile(path, list, &r.error);
        r.result = pluSummary(list);
        return r;
    }
    const SheetRefusal why = importUpdateFile(path, list, updateLayout(reader), &r.error);
    if (why != SheetRefusal::None && r.error.isEmpty())
        r.error = QStringLiteral("not a workbook this layout takes");
    r.result = pluSummary(list);
    return r;
}

const QString Read = QStringLiteral("read");

// The manager's document: every cell of the table of scales, and the PLU
// list its jobs take.
QStringList managerDocument(MainWindow *w) {
    QStringList out;
    const QStandardItemModel *model = w->scaleModel();
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < model->columnCount(); ++c) {
            const QStandardItem *item = model->item(r, c);
            cells << (item ? item->text() + QLatin1Char('|') + QString::number(item->checkState()) : QString());
        }
        out << cells.join(QLatin1Char('\t'));
    }
    out << QStringLiteral("plus %1").arg(w->pluRecords().size());
    out << QStringLiteral("file ") + w->currentProjectFile();
    out << QStringLiteral("title ") + w->windowTitle();
    out << QStringLiteral("modified %1").arg(w->isProjectChanged());
    return out;
}

// The label editor's document: the record, the items on the canvas, the
// size, its file, title and modified flag.
QStringList editorDocument(labeleditor::MainWindow *w) {
    QStringList out;
    out << QStringLiteral("record ") + digest(g_CurLabel.toByteArray());
    out << QStringLiteral("size %1x%2").arg(w->labelWidthMm()).arg(w->labelHeightMm());
    for (QGraphicsItem *item : w->labelScene()->items(Qt::AscendingOrder)) {
        const QRectF r = item->sceneBoundingRect();
        out << QStringLiteral("item %1 at %2,%3 %4x%5").arg(item->type()).arg(r.x()).arg(r.y()).arg(r.width()).arg(
                   r.height());
    }
    out << QStringLiteral("file ") + w->fileName();
    out << QStringLiteral("title ") + w->windowTitle();
    out << QStringLiteral("modified %1").arg(w->isModified());
    return out;
}

// The hotkey sheet: every key's two pages and picture.
QStringList hotkeySheet(YxSetHotKey *editor) {
    QStringList out;
    QStandardItemModel *model = editor->model();
    for (int r = 0; r < model->rowCount(); ++r) {
        const ItemData d = cellData(model->item(r));
        out << QStringList{QString::number(r), QString::number(d.keyNo1), QString::number(d.lfCode1), d.name1,
                           d.price1, QString::number(d.keyNo2), QString::number(d.lfCode2), d.name2,
                           QString::number(cellMode(model->item(r))),
                           d.picture.isNull() ? QStringLiteral("no picture") : QString::number(d.picture.cacheKey())}
                   .join(QLatin1Char('|'));
    }
    return out;
}

} // namespace

class TstRefusedOpen : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(setLocalCodecName("windows-1252")); }
    void cleanupTestCase() { resetLocalCodec(); }
    void refusedFileChangesNothing_data();
    void refusedFileChangesNothing();
    void updateReaderRefusesOtherKinds_data();
    void updateReaderRefusesOtherKinds();
    void packageAndFontListReadersRefuseOtherKinds_data();
    void packageAndFontListReadersRefuseOtherKinds();
    void settingsReaderRefusesOtherKinds_data();
    void windowReadersSayWhy_data();
    void windowReadersSayWhy();
    void settingsReaderRefusesOtherKinds();
};

void TstRefusedOpen::refusedFileChangesNothing_data() {
    QTest::addColumn<QString>("reader");  // "project", "plu", "keys", "picture", "label"
    QTest::addColumn<QString>("name");    // the refused file
    QTest::addColumn<QByteArray>("bytes"); // "<dir>": a folder of that name (cannot be read); "<none>": no file
    QTest::addColumn<QString>("shown");   // what the user is told ("" nothing: a file that is not there)

    // The manager: System > Open.
    QTest::newRow("project that cannot be read") << "project" << "other.VKT" << QByteArray("<dir>") << OpenFileError;
    QTest::newRow("project that is not there") << "project" << "gone.VKT" << QByteArray("<none>") << "";
    // The manager: the hotkey cell reads the row's PLU file and key file.
    QTest::newRow("row's PLU file that cannot be read") << "plu" << "items.PLU" << QByteArray("<dir>") << OpenFileError;
    QTest::newRow("key file that cannot be read") << "keys" << "keys.key" << QByteArray("<dir>") << OpenFileError;
    // The hotkey editor: a picture for the selected key.
    QTest::newRow("key picture, damaged") << "picture" << "cut.png" << cutPng() << OpenFileError;
    QTest::newRow("key picture of another kind") << "picture" << "keys.png" << QByteArray("1001\r\n-1\r\n")
                                                 << OpenFileError;
    QTest::newRow("key picture that cannot be read") << "picture" << "dir.png" << QByteArray("<dir>")
                                                     << OpenFileError;
    // The label editor: File > Open.
    QTest::newRow("label, damaged scr") << "label" << "b.scr" << scrWithSize(320, 240).left(300) << Unresolved;
    QTest::newRow("label, damaged rml") << "label" << "b.rml" << QByteArray("<Labels><Label LabelWidth=")
                                        << Unresolved;
    // Past the largest label (80 x 140 mm): the editor names the file (%1) and its size.
    QTest::newRow("label larger than any label")
        << "label" << "b.scr" << scrWithSize(32000, 32000)
        << QStringLiteral("Warning|%1 holds a label of 4000 x 4000 mm, larger than the largest label of 80 x 140 mm: "
                          "it was not opened.");
    QTest::newRow("label of another kind") << "label" << "b.scr" << QByteArray("FL") + QByteArray(2000, '\0')
                                           << Unresolved;
    QTest::newRow("label under another suffix") << "label" << "b.txt" << scrWithSize(320, 240) << Unresolved;
    QTest::newRow("label that cannot be read") << "label" << "b.rml" << QByteArray("<dir>") << LoadFailed;
    QTest::newRow("label that is not there") << "label" << "gone.scr" << QByteArray("<none>") << "";

    // Every reader x every kind of file the programs write, and the extras.
    // The hotkey cell's readers take the row's own file names; the others
    // take each file under its own suffix (the label readers under theirs).
    const QStringList readers{QStringLiteral("project"), QStringLiteral("startup"), QStringLiteral("plu"),
                              QStringLiteral("keys"), QStringLiteral("label scr"), QStringLiteral("label rml")};
    for (const QString &reader : readers) {
        const bool label = reader.startsWith(QLatin1String("label"));
        const QString refusal = label ? Unresolved : OpenFileError;
        auto nameFor = [&](const QString &suffix) {
            if (reader == QLatin1String("plu"))
                return QStringLiteral("items.PLU");
            if (reader == QLatin1String("keys"))
                return QStringLiteral("keys.key");
            if (label)
                return reader == QLatin1String("label scr") ? QStringLiteral("b.scr") : QStringLiteral("b.rml");
            return QStringLiteral("b.") + suffix;
        };
        for (const WrittenFile &f : writtenFiles()) {
            const bool own = f.kind == ownKind(reader);
            // An empty file is an empty project, PLU list, key sheet or
            // label; only the XML reader wants its root element.
            const bool emptyIsOwn = f.kind == QLatin1String("empty file") && reader != QLatin1String("label rml");
            QTest::newRow(qPrintable(reader + QStringLiteral(" <- ") + f.kind))
                << reader << nameFor(f.suffix) << f.bytes << (own || emptyIsOwn ? Read : refusal);
        }
        const QByteArray ownBytes = writtenKind(ownKind(reader));
        const QString suffix = label ? QString() : QStringLiteral("VKT");
        // Half a project, PLU file or key file is one with fewer lines, the
        // last cut short; half a label has lost part of its bitmap or XML.
        QTest::newRow(qPrintable(reader + QStringLiteral(" <- own kind cut at half")))
            << reader << nameFor(suffix) << ownBytes.left(ownBytes.size() / 2) << (label ? refusal : Read);
        if (!label)
            QTest::newRow(qPrintable(reader + QStringLiteral(" <- own kind past its size bound")))
                << reader << nameFor(suffix) << QByteArray("<past bound>") << refusal;
    }
    // A PLU file of blank lines carries no PLU; more PLUs than any scale
    // holds are refused before the list is made.
    QTest::newRow("plu <- 3,200,000 line feeds") << "plu" << "items.PLU" << QByteArray("<blank lines>") << Read;
    QTest::newRow("plu <- more PLUs than a scale holds") << "plu" << "items.PLU" << QByteArray("<too many>")
                                                          << OpenFileError;
}

void TstRefusedOpen::refusedFileChangesNothing() {
    QFETCH(QString, reader);
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    for (const bool edited : {false, true}) {
        const QString round = edited ? QStringLiteral("with unsaved edits") : QStringLiteral("unedited");
        ProgramFolder folder;
        QVERIFY(folder.isValid());
        const bool isLabel = reader.startsWith(QLatin1String("label"));
        const QString own = isLabel ? QStringLiteral("a.scr") : QStringLiteral("shop.VKT");
        if (!isLabel) {
            QVERIFY(folder.writeFile(own, "Y\tDeli\t\t\t\t\t\t\titems.PLU\t\tkeys.key\r\n"));
            QVERIFY(folder.writeFile(QStringLiteral("items.PLU"), "0\tApple\t1001\t\t\t100\r\n"));
            QVERIFY(folder.writeFile(QStringLiteral("keys.key"), "1001\r\n"));
        }
        const QString refused = folder.file(name);
        if (bytes == "<dir>") {
            QFile::remove(refused);
            QVERIFY(QDir(folder.path()).mkdir(name));
        } else if (bytes == "<past bound>") {
            QVERIFY(folder.writeFile(name, pastSizeBound(reader)));
        } else if (bytes == "<blank lines>") {
            QVERIFY(folder.writeFile(name, QByteArray(3200000, '\n')));
        } else if (bytes == "<too many>") {
            QVERIFY(folder.writeFile(name, QByteArray("0\tApple\t1001\r\n").repeated(MaxPluRecords + 1)));
        } else if (bytes != "<none>") {
            QVERIFY(folder.writeFile(name, bytes));
        }
        const QByteArray refusedBefore = fileOrNothing(refused);
        const bool readRight = shown == Read;

        if (reader == QLatin1String("startup")) {
            // The refused file is the last project: the manager starts with a
            // new, unnamed project, whose Save asks for a name.
            if (edited)
                break; // nothing to edit before the start
            folder.setValue(QStringLiteral("SYSTEM.CFG"), QStringLiteral("VKTFile/fileName"), refused);
            ProgramRun run(Program::Manager, folder);
            MainWindow *w = run.manager();
            settle();
            // What else the start-up says (a scale library that is not
            // there) is no concern of the project's reader.
            const QStringList told = firstLines(run.prompt.messages);
            if (readRight) {
                QVERIFY2(!told.contains(OpenFileError), qPrintable(told.join(QLatin1String("; "))));
                QCOMPARE(w->currentProjectFile(), refused);
                continue;
            }
            QVERIFY2(told.count(shown) == 1, qPrintable(told.join(QLatin1String("; "))));
            QCOMPARE(w->currentProjectFile(), QString());
            QVERIFY2(!w->windowTitle().contains(name), qPrintable(w->windowTitle()));
            for (int r = 0; r < w->scaleModel()->rowCount(); ++r)
                QVERIFY(w->scaleModel()->item(r, 1)->text().isEmpty());
            run.prompt.fileNames << folder.file(QStringLiteral("named.VKT"));
            QVERIFY(run.trigger("actionSave"));
            QVERIFY2(run.prompt.fileDialogs.size() == 1 && run.prompt.fileDialogs.first().startsWith(QLatin1String("save|")),
                     qPrintable(run.prompt.fileDialogs.join(QLatin1String("; "))));
            QVERIFY(QFileInfo::exists(folder.file(QStringLiteral("named.VKT"))));
            QCOMPARE(fileOrNothing(refused), refusedBefore);
            continue;
        }

        ProgramRun run(isLabel ? Program::Editor : Program::Manager, folder);
        QStringList before, after, windows;

        if (isLabel) {
            labeleditor::MainWindow *w = run.editor();
            // The label on show has a file of its own.
            run.prompt.fileNames << folder.file(own);
            QVERIFY(run.trigger("actionSave"));
            QCOMPARE(w->fileName(), folder.file(own));
            if (edited) {
                // A change the window counts as an edit: another font size.
                auto *fontSize = w->findChild<QComboBox *>(QStringLiteral("m_fontSizeBox"));
                QVERIFY(fontSize && fontSize->count() > 1);
                fontSize->setCurrentIndex(fontSize->currentIndex() == 0 ? 1 : 0);
            }
            QCOMPARE(w->isModified(), edited);
            before = editorDocument(w);
            run.prompt.messages.clear();
            if (edited)
                run.prompt.answers << QMessageBox::No; // do not save first
            run.prompt.fileNames << refused;
            QVERIFY(run.trigger("actionOpen"));
            settle();
            after = editorDocument(w);
            if (readRight) {
                QStringList told = run.prompt.messages;
                if (edited && !told.isEmpty() && told.first().contains(QLatin1String("save")))
                    told.removeFirst();
                QVERIFY2(told.isEmpty(), qPrintable(round + QStringLiteral(": ") + told.join(QLatin1String("; "))));
                QCOMPARE(w->fileName(), refused);
                continue;
            }
            // Save writes the label on show into its own file.
            QVERIFY(QFile::remove(folder.file(own)));
            QStringList told = run.prompt.messages;
            QVERIFY(run.trigger("actionSave"));
            QVERIFY2(QFileInfo::exists(folder.file(own)), qPrintable(w->fileName()));
            run.prompt.messages = told;
        } else {
            MainWindow *w = run.manager();
            run.prompt.fileNames << folder.file(own);
            QVERIFY(run.trigger("actionOpen"));
            QCOMPARE(w->currentProjectFile(), folder.file(own));
            if (edited) {
                w->scaleModel()->item(1, 1)->setText(QStringLiteral("unsaved scale"));
                w->setProjectChanged(true);
            }
            before = managerDocument(w);
            run.prompt.messages.clear();
            if (reader == QLatin1String("project")) {
                if (edited)
                    run.prompt.answers << QMessageBox::No;
                run.prompt.fileNames << refused;
                QVERIFY(run.trigger("actionOpen"));
            } else {
                whenWindowShown("YxSetHotKey", [&](QWidget *window) {
                    auto *editor = qobject_cast<YxSetHotKey *>(window);
                    windows << QStringLiteral("YxSetHotKey");
                    if (reader == QLatin1String("picture") && editor) {
                        auto *keys = editor->findChild<QListView *>(QStringLiteral("listView"));
                        keys->setCurrentIndex(keys->model()->index(0, 0));
                        const QStringList sheet = hotkeySheet(editor);
                        run.prompt.fileNames << refused;
                        const QRect first = keys->visualRect(keys->model()->index(0, 0));
                        QTest::mouseDClick(keys->viewport(), Qt::LeftButton, Qt::NoModifier, first.center());
                        settle();
                        if (hotkeySheet(editor) != sheet)
                            windows << QStringLiteral("sheet changed: ") + hotkeySheet(editor).first();
                    }
                    window->close();
                });
                doubleClickScaleCell(run, ColHotkeyFile);
                cancelWindowWaits();
            }
            settle();
            after = managerDocument(w);
            if (reader == QLatin1String("picture")) {
                // Opening the hotkey editor reads the row's PLU file into the
                // job data: that open was not refused.
                before.removeAt(w->scaleModel()->rowCount());
                after.removeAt(w->scaleModel()->rowCount());
            }
            if (readRight) {
                QStringList told = run.prompt.messages;
                if (edited && !told.isEmpty() && told.first().contains(QLatin1String("save")))
                    told.removeFirst();
                QVERIFY2(told.isEmpty(), qPrintable(round + QStringLiteral(": ") + told.join(QLatin1String("; "))));
                if (reader == QLatin1String("project")) {
                    QCOMPARE(w->currentProjectFile(), refused);
                } else {
                    // The hotkey editor opened on the row's files; the table
                    // is as it was.
                    QCOMPARE(windows, QStringList{QStringLiteral("YxSetHotKey")});
                    before.removeAt(w->scaleModel()->rowCount());
                    after.removeAt(w->scaleModel()->rowCount());
                    QVERIFY2(after == before, qPrintable(round));
                }
                continue;
            }
            const QStringList opened =
                reader == QLatin1String("picture") ? QStringList{QStringLiteral("YxSetHotKey")} : QStringList();
            QVERIFY2(windows == opened, qPrintable(round + QStringLiteral(": ") + windows.join(QLatin1String("; "))));
            // Save writes the project on show into its own file.
            run.prompt.answers.clear();
            QStringList told = run.prompt.messages;
            QVERIFY(QFile::remove(folder.file(own)));
            QVERIFY(run.trigger("actionSave"));
            QVERIFY2(QFileInfo::exists(folder.file(own)), qPrintable(w->currentProjectFile()));
            run.prompt.messages = told;
        }
        QStringList told = firstLines(run.prompt.messages);
        if (edited && (isLabel || reader == QLatin1String("project")))
            QVERIFY2(!told.isEmpty() && told.takeFirst().contains(QLatin1String("save")), qPrintable(round));
        const QString message = shown.contains(QLatin1String("%1")) ? shown.arg(folder.file(name)) : shown;
        QVERIFY2(told == (message.isEmpty() ? QStringList() : QStringList{message}), qPrintable(round + QStringLiteral(": ") + told.join(QLatin1String("; "))));
        QVERIFY2(after == before, qPrintable(round));
        QCOMPARE(fileOrNothing(refused), refusedBefore);
    }
}

void TstRefusedOpen::updateReaderRefusesOtherKinds_data() {
    QTest::addColumn<QString>("reader"); // "message", "ad", "update delimited", "update fixed", "update sheet"
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes"); // "<past bound>": the own kind past the reader's size bound
    QTest::addColumn<bool>("refused");

    // The message and advertisement readers take any text as theirs (a
    // message is free text); what is no text, or too large, they refuse.
    // The update readers refuse a file none of whose lines or rows is a PLU
    // record for their layout, an empty one too: a PLU file is one for the
    // TAB-separated and TXP layouts; a report export's rows are no PLUs.
    auto takesAsPlus = [](const QString &reader, const QString &kind) {
        if (reader == QLatin1String("message") || reader == QLatin1String("ad"))
            return !isBinaryKind(kind);
        return kind == QLatin1String("PLU file") &&
               (reader == QLatin1String("update delimited") || reader == QLatin1String("update txp"));
    };
    const QStringList readers{QStringLiteral("message"), QStringLiteral("ad"), QStringLiteral("update delimited"),
                              QStringLiteral("update fixed"), QStringLiteral("update sheet"),
                              QStringLiteral("update txp")};
    for (const QString &reader : readers) {
        const bool sheet = reader == QLatin1String("update sheet");
        const QString name = reader == QLatin1String("message")
                                 ? QStringLiteral("shop.MSG")
                                 : reader == QLatin1String("ad") ? QStringLiteral("shop.Info")
                                                                 : sheet ? QStringLiteral("update.xlsx")
                                                                         : reader == QLatin1String("update txp")
                                                                               ? QStringLiteral("update.TXP")
                                                                               : QStringLiteral("update.txt");
        for (const WrittenFile &f : writtenFiles()) {
            const bool refused = !takesAsPlus(reader, f.kind);
            QTest::newRow(qPrintable(reader + QStringLiteral(" <- ") + f.kind)) << reader << name << f.bytes << refused;
        }
        const QByteArray own = updateReaderOwnFile(reader);
        QTest::newRow(qPrintable(reader + QStringLiteral(" <- own kind"))) << reader << name << own << false;
        // Half a text file is one with fewer lines; half a workbook is a
        // damaged archive.
        QTest::newRow(qPrintable(reader + QStringLiteral(" <- own kind cut at half")))
            << reader << name << own.left(own.size() / 2) << sheet;
        QTest::newRow(qPrintable(reader + QStringLiteral(" <- own kind past its size bound")))
            << reader << name << QByteArray("<past bound>") << true;
    }
}

void TstRefusedOpen::updateReaderRefusesOtherKinds() {
    QFETCH(QString, reader);
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, refused);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(name);
    if (bytes == "<past bound>")
        bytes = updateReaderPastBound(reader);
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(bytes), qint64(bytes.size()));
    }
    const QStringList earlier{QStringLiteral("a message the row had")};
    const QStringList listBefore = reader.startsWith(QLatin1String("update")) ? pluSummary(samplePlus()) : earlier;
    const UpdateRead r = runUpdateReader(reader, path, earlier);
    QCOMPARE(fileOrNothing(path), bytes);
    if (refused) {
        QVERIFY2(!r.error.isEmpty(), qPrintable(QStringLiteral("taken as read: %1 entries").arg(r.result.size())));
        QCOMPARE(r.result, listBefore);
        return;
    }
    QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
    if (bytes == updateReaderOwnFile(reader)) {
        // Its own kind is read right: the messages, the lines, the PLUs.
        if (reader == QLatin1String("message"))
            QCOMPARE(r.result.size(), 3);
        else if (reader == QLatin1String("ad"))
            QCOMPARE(r.result.size(), 10);
        else if (reader != QLatin1String("update txp"))
            QVERIFY2(r.result.contains(QStringLiteral("1005 %1 250").arg(QString::fromLatin1(QByteArray("Apple").toHex()))),
                     qPrintable(r.result.join(QLatin1String("; "))));
    }
}

namespace {

// Every file below the folder with its bytes' digest: what a reader left on disk.
QStringList folderListing(const QString &root) {
    QStringList out;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        out << QDir(root).relativeFilePath(path) + QLatin1Char(' ') + digest(fileOrNothing(path));
    }
    out.sort();
    return out;
}

// The rare-word list as the editor writes it: one double-byte character a line.
const QStringList &sampleRareWords() {
    static const QStringList words{fromLocal8(QByteArray("\x81\x40")), fromLocal8(QByteArray("\x81\x41")),
                                   fromLocal8(QByteArray("\xA1\xF8"))};
    return words;
}

QByteArray packageOrFontListOwnFile(const QString &reader) {
    if (reader == QLatin1String("package"))
        return writtenKind(QStringLiteral("update package"));
    return writtenBy([](const QString &path) { return writeRareWords(path, sampleRareWords()); },
                     QStringLiteral("dat"));
}

} // namespace

void TstRefusedOpen::packageAndFontListReadersRefuseOtherKinds_data() {
    QTest::addColumn<QString>("reader"); // "package": the shop's unpacking; "font list": the rare-word list
    QTest::addColumn<QByteArray>("bytes"); // "<past bound>": the own kind past the reader's size bound
    QTest::addColumn<bool>("refused");

    const QStringList readers{QStringLiteral("package"), QStringLiteral("font list")};
    for (const QString &reader : readers) {
        const bool package = reader == QLatin1String("package");
        for (const WrittenFile &f : writtenFiles()) {
            // An empty list is what the editor writes for no rare words.
            const bool own = package ? f.kind == QLatin1String("update package") : f.kind == QLatin1String("empty file");
            QTest::newRow(qPrintable(reader + QStringLiteral(" <- ") + f.kind)) << reader << f.bytes << !own;
        }
        const QByteArray own = packageOrFontListOwnFile(reader);
        QTest::newRow(qPrintable(reader + QStringLiteral(" <- own kind"))) << reader << own << false;
        // Half an archive has lost its directory; half a list has fewer lines.
        QTest::newRow(qPrintable(reader + QStringLiteral(" <- own kind cut at half")))
            << reader << own.left(own.size() / 2) << package;
        QTest::newRow(qPrintable(reader + QStringLiteral(" <- own kind past its size bound")))
            << reader << QByteArray("<past bound>") << true;
    }
}

void TstRefusedOpen::packageAndFontListReadersRefuseOtherKinds() {
    QFETCH(QString, reader);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, refused);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("in")));
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("work")));
    const QString work = dir.filePath(QStringLiteral("work"));
    {
        // A work folder that already holds a file the package also carries.
        QFile earlier(work + QStringLiteral("/items.PLU"));
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        QVERIFY(earlier.write("0\tPear\t1002\r\n") > 0);
    }
    const bool pastBound = bytes == "<past bound>";
    if (pastBound) {
        bytes = packageOrFontListOwnFile(reader);
        // The list's bound is checked before reading: one line past it.
        if (reader != QLatin1String("package"))
            bytes = bytes.left(bytes.indexOf('\n') + 1).repeated(int(MaxRareWordsFileBytes / 4) + 1);
    }
    const QString path =
        dir.filePath(reader == QLatin1String("package") ? QStringLiteral("in/shop.zip") : QStringLiteral("in/OTHERHZ.dat"));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(bytes), qint64(bytes.size()));
    }
    const QStringList before = folderListing(dir.path());

    if (reader == QLatin1String("package")) {
        // The one entry holds 15 bytes: a bound of 4 is passed by the own kind.
        const UnpackedUpdate u = pastBound ? unpackUpdatePackage(path, work, 4) : unpackUpdatePackage(path, work);
        QCOMPARE(fileOrNothing(path), bytes);
        if (refused) {
            QVERIFY2(!u.complete, qPrintable(u.written.join(QLatin1String("; "))));
            QCOMPARE(folderListing(dir.path()), before);
            return;
        }
        QVERIFY2(u.complete, qPrintable(u.refused));
        QCOMPARE(u.written, QStringList{QStringLiteral("items.PLU")});
        QCOMPARE(fileOrNothing(work + QStringLiteral("/items.PLU")), QByteArray("0\tApple\t1001\r\n"));
        return;
    }

    QStringList words{QStringLiteral("left from before")};
    const RareWordsRead r = readRareWords(path, &words);
    QCOMPARE(folderListing(dir.path()), before);
    if (refused) {
        QVERIFY2(r != RareWordsRead::Read, qPrintable(QStringLiteral("taken as read: %1 entries").arg(words.size())));
        return;
    }
    QCOMPARE(r, RareWordsRead::Read);
    if (bytes == packageOrFontListOwnFile(reader))
        QCOMPARE(words, sampleRareWords());
    else if (bytes.isEmpty())
        QVERIFY(words.isEmpty());
}

void TstRefusedOpen::settingsReaderRefusesOtherKinds_data() {
    QTest::addColumn<int>("program");
    QTest::addColumn<QByteArray>("bytes"); // "<past bound>": a settings file past the size bound
    QTest::addColumn<bool>("refused");
    for (const Program program : {Program::Manager, Program::Editor}) {
        const QString name = program == Program::Manager ? QStringLiteral("manager") : QStringLiteral("editor");
        for (const WrittenFile &f : writtenFiles()) {
            // No settings at all is what a fresh installation has.
            const bool own = f.kind == QLatin1String("settings file") || f.kind == QLatin1String("empty file");
            QTest::newRow(qPrintable(name + QStringLiteral(" SYSTEM.CFG <- ") + f.kind)) << int(program) << f.bytes << !own;
        }
        QTest::newRow(qPrintable(name + QStringLiteral(" SYSTEM.CFG <- own kind past its size bound")))
            << int(program) << QByteArray("<past bound>") << true;
    }
}

// A program started over a SYSTEM.CFG that is no settings file says so,
// naming the file, and leaves it as it is: it is neither taken as settings
// without a word nor overwritten with the defaults.
void TstRefusedOpen::settingsReaderRefusesOtherKinds() {
    QFETCH(int, program);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, refused);
    if (bytes == "<past bound>") {
        const QByteArray line("[Comm]\r\nPort=ttyS0\r\n");
        bytes = line.repeated(int(MaxSettingsFileBytes / line.size()) + 1);
    }
    ProgramFolder folder;
    QVERIFY(folder.isValid());
    QVERIFY(folder.writeFile(QStringLiteral("SYSTEM.CFG"), bytes));
    QStringList told;
    {
        ProgramRun run(Program(program), folder);
        settle();
        run.syncSettings();
        told = run.prompt.messages;
    }
    settle();
    const QString file = QDir::toNativeSeparators(folder.file(QStringLiteral("SYSTEM.CFG")));
    QStringList aboutSettings;
    for (const QString &m : told) {
        if (m.contains(file))
            aboutSettings << m;
    }
    if (!refused) {
        QVERIFY2(aboutSettings.isEmpty(), qPrintable(aboutSettings.join(QLatin1String("; "))));
        return;
    }
    QCOMPARE(digest(fileOrNothing(folder.file(QStringLiteral("SYSTEM.CFG")))), digest(bytes));
    QVERIFY2(aboutSettings.size() == 1, qPrintable(told.join(QLatin1String("; "))));
}

void TstRefusedOpen::windowReadersSayWhy_data() {
    QTest::addColumn<QString>("reader");
    QTest::addColumn<QByteArray>("bytes"); // "<past bound>": the own kind past the reader's size bound
    const QStringList readers{QStringLiteral("message"), QStringLiteral("ad"), QStringLiteral("update delimited"),
                              QStringLiteral("update fixed"), QStringLiteral("update sheet"),
                              QStringLiteral("update txp")};
    for (const QString &reader : readers) {
        for (const QString &kind : {QStringLiteral("a program"), QStringLiteral("random bytes")})
            QTest::newRow(qPrintable(reader + QStringLiteral(" <- ") + kind)) << reader << writtenKind(kind);
        QTest::newRow(qPrintable(reader + QStringLiteral(" <- own kind past its size bound")))
            << reader << QByteArray("<past bound>");
    }
}

// The main window's own readers of a row's files (the message file, the
// advertisement file, an update file under each layout) tell the user why
// a file was refused, naming it, and keep what the job data held.
void TstRefusedOpen::windowReadersSayWhy() {
    QFETCH(QString, reader);
    QFETCH(QByteArray, bytes);
    if (bytes == "<past bound>")
        bytes = updateReaderPastBound(reader);
    ProgramFolder folder;
    QVERIFY(folder.isValid());
    const QString name = reader == QLatin1String("message") ? QStringLiteral("shop.MSG")
                         : reader == QLatin1String("ad")    ? QStringLiteral("shop.Info")
                         : reader == QLatin1String("update sheet") ? QStringLiteral("update.xlsx")
                         : reader == QLatin1String("update txp")   ? QStringLiteral("update.TXP")
                                                                   : QStringLiteral("update.txt");
    QVERIFY(folder.writeFile(name, bytes));
    const QString path = folder.file(name);
    ProgramRun run(Program::Manager, folder);
    MainWindow *w = run.manager();
    // What the job data held before: the messages of the last row, its PLUs.
    const QString earlierMessages = folder.file(QStringLiteral("earlier.MSG"));
    QVERIFY(folder.writeFile(QStringLiteral("earlier.MSG"), updateReaderOwnFile(QStringLiteral("message"))));
    QVERIFY(folder.writeFile(QStringLiteral("earlier.Info"), updateReaderOwnFile(QStringLiteral("ad"))));
    QVERIFY(folder.writeFile(QStringLiteral("earlier.PLU"), writtenKind(QStringLiteral("PLU file"))));
    QVERIFY(w->readMessageFile(earlierMessages));
    QVERIFY(w->readAdInfoFile(folder.file(QStringLiteral("earlier.Info"))));
    QVERIFY(w->readPluFile(folder.file(QStringLiteral("earlier.PLU"))));
    const QStringList messagesBefore = w->messageLines();
    const QStringList adBefore = w->adInfoLines();
    const QStringList plusBefore = pluSummary(w->pluRecords());
    QVERIFY(!messagesBefore.isEmpty() && !adBefore.isEmpty() && !plusBefore.isEmpty());
    run.prompt.messages.clear();

    if (reader == QLatin1String("message"))
        QVERIFY(!w->readMessageFile(path));
    else if (reader == QLatin1String("ad"))
        QVERIFY(!w->readAdInfoFile(path));
    else if (reader == QLatin1String("update txp"))
        w->readTxpFile(path);
    else
        w->importUpdateFile(path, updateLayout(reader));
    settle();
    const QStringList told = run.prompt.messages;
    QVERIFY2(told.size() == 1 && told.first().startsWith(QLatin1String("Warning|")) &&
                 told.first().contains(QDir::toNativeSeparators(path)),
             qPrintable(told.join(QLatin1String("; "))));
    if (reader == QLatin1String("update sheet") && QByteArray(QTest::currentDataTag()).contains("past"))
        QVERIFY2(told.first().contains(QLatin1String("too large")), qPrintable(told.first()));
    QCOMPARE(w->messageLines(), messagesBefore);
    QCOMPARE(w->adInfoLines(), adBefore);
    QCOMPARE(pluSummary(w->pluRecords()), plusBefore);
}

QTEST_MAIN(TstRefusedOpen)
#include "tst_refused_open.moc"
