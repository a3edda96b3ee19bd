// Every file either program writes over an old one is replaced whole or not
// at all: with the disk filling up during the write, the old file stays byte
// for byte, nothing half-written is left beside it, and the writer says it
// failed (the settings files also tell the user). One row per writer; a scan
// of src/ fails when a place that writes a file is neither a row here nor on
// the reasoned list of places that never replace a user's file.

#include "app/baseconfig.h"
#include "transfer/batchrows.h"
#include "labeleditor/editorconfig.h"
#include "sales/fileexport.h"
#include "filesizelimit.h"
#include "transfer/ftpmanager.h"
#include "ftpserver.h"
#include "app/helpers.h"
#include "hotkey/hotkeyfile.h"
#include "jobs/jobdata.h"
#include "labeldoc/ui/labeldocument.h"
#include "labeldoc/labelframes.h"
#include "labeldoc/labelrecord.h"
#include "app/plainini.h"
#include "manager/plufile.h"
#include "app/programdir.h"
#include "manager/projectfile.h"
#include "dialogs/ui/rarewordsfile.h"
#include "sales/reportquery.h"
#include "labeldoc/rmlfile.h"
#include "scriptedprompt.h"
#include "app/tables.h"
#include "comm/thread/yxcommucationprocess.h"
#include "app/yxconfig.h"
#include "transfer/ziparchive.h"

#include <QDirIterator>
#include <QDomDocument>
#include <QImage>
#include <QLibrary>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

#include <functional>
#include <memory>

// Counts the messages of the scripted prompt of the test (rows run inside a
// lambda that cannot see the test object).
struct ScriptedPromptCount {
    // Borrowed, not owned: init() points it at the prompt of the running row and cleanup() clears
    // it before that prompt is destroyed.
    static ScriptedPrompt *prompt;
    // Without a prompt the count is 0, so a caller may ask at any time without a null check of its
    // own.
    static int messages() { return prompt ? prompt->messages.size() : 0; }
};
ScriptedPrompt *ScriptedPromptCount::prompt = nullptr;

namespace {

// What the disk holds room for during a write: less than any writer below writes.
constexpr rlim_t RoomBytes = 64;
// These 27 bytes are in no writer's format, so a file that was really rewritten cannot equal them
// by chance.
const QByteArray OldBytes("the user's file as it was\r\n");

// A file that cannot be opened reads as empty. As the rows' old contents are not empty, an old
// file that vanished fails the comparison just as a changed one does.
QByteArray readAll(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
// Makes missing parent folders first; the rows that stage "in/shop.PLU" or "update/update.zip"
// below a fresh temporary folder rely on that.
bool writeAll(const QString &path, const QByteArray &bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// The write a row runs, set up beforehand (with room) in the row's folder:
// true when the writer says it wrote.
using Write = std::function<bool()>;
// Filled by brace lists, so the order of the fields matters. Rows that leave out the last two get
// no check of the message and 64 bytes of room.
struct WriterRow {
    // Serves as the test's data tag and as the key that Place::row refers to; renaming a row means
    // renaming it in places() too.
    const char *name;
    const char *fileName; // the file written over, in the row's folder
    // Must differ from what the writer produces with room, because the second half of the test
    // takes a changed content as proof that the row writes this file.
    QByteArray old;       // its content before
    // Prepares the write of path; dir is the row's folder.
    std::function<Write(const QString &dir, const QString &path)> prepare;
    // When true, the failed write must show exactly one warning with the native path. When false,
    // the messages of the failed write are not looked at, but a write with room must still be
    // silent.
    bool tellsUser = false; // the settings writers tell the user themselves
    // Room on the disk during the write. The settings class first writes a
    // lock file of some 60 bytes beside the file, which a fuller disk would
    // stop before the file itself is touched.
    rlim_t room = RoomBytes;
};

TLabel sampleLabel() {
    TLabel label;
    label.Width = 320;
    label.Height = 240;
    return label;
}
QImage sampleImage() {
    // A QImage made from a size has undefined pixels until it is filled, and its 320 by 240
    // matches the label above.
    QImage image(320, 240, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// A PLU file and an update that the merge rewrites it with (jobs 3, 4, 17).
PrepareContext mergeContext(const QString &dir, JobData *data, ScaleRow &row) {
    // Bare names, not paths: the folder they belong to goes separately into ctx.workDir.
    row.pluFile = QStringLiteral("shop.PLU");
    row.pluUpdateFile = QStringLiteral("up.TXP");
    PrepareContext ctx;
    // Only a pointer is kept here, so the caller has to hold the JobData alive for as long as the
    // context is used.
    ctx.data = data;
    ctx.workDir = dir;
    return ctx;
}

// Built on first use and kept for the whole run, so the test may hold a reference to a row. Work
// done directly in a prepare function has room; only the function it returns runs under the limit.
// Whatever is not the write under test, such as source files, archives or a server, therefore
// belongs in the outer part.
const QList<WriterRow> &writerRows() {
    static const QList<WriterRow> rows = {
        {"project (.VKT)", "shop.VKT", OldBytes,
         [](const QString &, const QString &path) -> Write {
             // The path is captured by value since the returned function is called after prepare
             // has ended. The other rows capture what they need in the same way.
             return [path] {
                 QStringList lines;
                 // The shortest line, "N\tscale 0\r\n", has 11 bytes, so six lines (66 bytes)
                 // already overrun the 64 bytes of room.
                 for (int i = 0; i < ProjectFile::RowCount; ++i)
                     lines << QStringLiteral("N\tscale %1\r\n").arg(i);
                 return ProjectFile::writeLines(path, lines);
             };
         }},
        {"label (.scr)", "shop.scr", OldBytes,
         [](const QString &, const QString &path) -> Write {
             // This writer returns a code with 0 for success, which is turned into the true that
             // Write promises. The .rml, .bin and text export rows do the same.
             return [path] { return writeScrFile(path, sampleLabel(), sampleImage(), QByteArray()) == 0; };
         }},
        {"label (.rml)", "shop.rml", OldBytes,
         [](const QString &, const QString &path) -> Write {
             return [path] {
                 QDomDocument doc;
                 QDomElement labels = doc.createElement(QStringLiteral("Labels"));
                 QDomElement label = doc.createElement(QStringLiteral("Label"));
                 // The 400 characters of this attribute alone push the document far past the room;
                 // an empty label element could come too close to fitting.
                 label.setAttribute(QStringLiteral("backgroundPic"), QString(400, QLatin1Char('A')));
                 labels.appendChild(label);
                 doc.appendChild(labels);
                 return writeRmlFile(path, doc) == 0;
             };
         }},
        {"label for the scale (.bin)", "shop.bin", OldBytes,
         [](const QString &, const QString &path) -> Write {
             return [path] {
                 return exportLabelBin(1, path, sampleLabel(), sampleImage(),
                                       QByteArray(QrBlockSize, '\0')) == 0;
             };
         }},
        {"key file", "shop.key", OldBytes,
         [](const QString &, const QString &path) -> Write {
             // No PLU is needed here, but the lines made for an empty list must still come to more
             // than 64 bytes, or the write would fit and the row would fail.
             return [path] { return writeHotkeyFile(path, hotkeyFileLines(TPluList())); };
         }},
        {"PLU file", "shop.PLU", OldBytes,
         [](const QString &, const QString &path) -> Write {
             return [path] {
                 // Twenty entries with the distinct codes 1000 to 1019 give the file enough lines
                 // to overrun the room.
                 TPluList list(20);
                 for (int i = 0; i < list.size(); ++i)
                     list[i].setLFCode(1000 + i);
                 return writePluFile(path, list);
             };
         }},
        {"PLU file rewritten by the update merge", "shop.PLU", "0\tApple\t1001\t\t\t100\r\n",
         [](const QString &dir, const QString &) -> Write {
             // The update file lies in the row's own folder. It is written during preparation,
             // before the test lists that folder, and so does not count as something left behind.
             writeAll(dir + QStringLiteral("/up.TXP"), "5\tKiwi\t1004\r\n7\tPear\t1002\r\n8\tFig\t1003\r\n");
             // Shared ownership, because std::function needs a copyable callable, and the JobData
             // has to live as long as any copy of the write.
             auto data = std::make_shared<JobData>();
             return [dir, data] {
                 // A fresh row for each run, so nothing a failed preparation left in it reaches
                 // the run with room.
                 ScaleRow row;
                 const PrepareContext ctx = mergeContext(dir, data.get(), row);
                 // Any result other than Ready counts as a reported failure; the row does not ask
                 // which one it was.
                 return prepareRowData(row, CommUpdatePlu, ctx) == PrepareResult::Ready;
             };
         }},
        {"PLU update file brought from the update folder", "up.TXP", "5\tKiwi\t1004\r\n",
         [](const QString &dir, const QString &) -> Write {
             writeAll(dir + QStringLiteral("/shop.PLU"), "0\tApple\t1001\t\t\t100\r\n");
             // The source folder is apart from the row's folder, so its content stays out of the
             // listing. The closure shares it, and it is removed with the last copy.
             auto updates = std::make_shared<QTemporaryDir>();
             // 11 bytes of text and 200 line feeds make 211 bytes: a single valid entry, yet too
             // large for 64 bytes of room.
             writeAll(updates->filePath(QStringLiteral("up.TXP")),
                      QByteArray(200, '\n').prepend("6\tLime\t1005"));
             auto data = std::make_shared<JobData>();
             return [dir, data, updates] {
                 ScaleRow row;
                 PrepareContext ctx = mergeContext(dir, data.get(), row);
                 // This sets the row apart from the merge row above: with an update folder given,
                 // up.TXP in the work folder is itself replaced before it is used.
                 ctx.updateFileDir = updates->path();
                 return prepareRowData(row, CommUpdatePlu, ctx) == PrepareResult::Ready;
             };
         }},
        {"rare characters (OTHERHZ.dat)", "OTHERHZ.dat", OldBytes,
         [](const QString &, const QString &path) -> Write {
             return [path] {
                 return writeRareWords(path, QVector<QString>(40, QStringLiteral("\u4e2d")).toList());
             };
         }},
        {"report export (text)", "sales.txt", OldBytes,
         [](const QString &, const QString &path) -> Write {
             return [path] {
                 // The callback supplies the text for line i. With a one-digit number a line has
                 // 13 characters, so five of them (65 bytes) pass the room, and 30 are asked for.
                 return writeExportFile(path, QTextCodec::codecForName("UTF-8"), 30, [](int i) {
                            return QStringLiteral("line\t%1\t12.50\t").arg(i);
                        }) == 0;
             };
         }},
        {"report export (xlsx)", "sales.xlsx", OldBytes,
         [](const QString &, const QString &path) -> Write {
             return [path] {
                 FileExport book;
                 for (int r = 1; r <= 20; ++r)
                     book.writeCell(r, 1, QStringLiteral("row %1").arg(r));
                 return book.saveAs(path);
             };
         }},
        {"update package archive", "Deli.zip", OldBytes,
         [](const QString &, const QString &path) -> Write {
             auto package = std::make_shared<QTemporaryDir>();
             // 300 equal bytes compress to almost nothing, but the archive is too large all the
             // same: a zip with one entry needs 30 + 46 + 22 = 98 bytes of headers before names
             // and data.
             writeAll(package->filePath(QStringLiteral("shop.PLU")), QByteArray(300, 'p'));
             return [path, package] { return zipDirectory(package->path(), path); };
         }},
        {"archive of listed files", "files.zip", OldBytes,
         [](const QString &, const QString &path) -> Write {
             auto source = std::make_shared<QTemporaryDir>();
             writeAll(source->filePath(QStringLiteral("shop.PLU")), QByteArray(300, 'p'));
             return [path, source] {
                 return zipFiles(path, {QFileInfo(source->filePath(QStringLiteral("shop.PLU")))});
             };
         }},
        {"file unpacked from an update archive", "shop.PLU", OldBytes,
         [](const QString &dir, const QString &) -> Write {
             auto source = std::make_shared<QTemporaryDir>();
             // The file goes into a subfolder so that only "in" is packed and update.zip, made
             // beside it, does not end up inside itself. Unpacked, the 300 bytes exceed the room
             // however small the archive is.
             writeAll(source->filePath(QStringLiteral("in/shop.PLU")), QByteArray(300, 'p'));
             const QString zip = source->filePath(QStringLiteral("update.zip"));
             zipDirectory(source->filePath(QStringLiteral("in")), zip);
             return [dir, zip, source] { return unzipTo(zip, dir); };
         }},
        {"update archive fetched over FTP", "update.zip", OldBytes,
         [](const QString &, const QString &path) -> Write {
             auto root = std::make_shared<QTemporaryDir>();
             // The path below the root mirrors the remote path asked for further down. The content
             // is only filler, since this row is about the transfer and not about unpacking.
             writeAll(root->filePath(QStringLiteral("update/update.zip")), QByteArray(300, 'z'));
             // Started with room: the server is a child and would inherit the limit.
             auto server = std::make_shared<LoopbackFtpServer>(root->path());
             // A write that always says false would satisfy the half with the full disk, but not
             // the half with room, so a server that fails to start there makes the row fail.
             if (!server->start())
                 return [] { return false; };
             // Capturing root and server keeps the served folder and the server alive until the
             // download is over.
             return [path, root, server] {
                 FtpManager ftp;
                 // The spy is connected before the download starts, so the signal that ends it is
                 // recorded.
                 QSignalSpy finished(&ftp, &FtpManager::downloadFinished);
                 ftp.setHostPort(QStringLiteral("127.0.0.1"), server->port());
                 ftp.setUserInfo(QStringLiteral("shop"), QStringLiteral("secret"));
                 ftp.download(QStringLiteral("/update/update.zip"), path);
                 // The result comes by signal, so the event loop has to run here. No answer within
                 // 20 seconds counts as a failed write.
                 if (!finished.wait(20000))
                     return false;
                 // The first argument of the signal carries the result. A failure to store the
                 // file locally has to arrive here too, or the row would take it for success.
                 return finished.first().first().value<QNetworkReply::NetworkError>() ==
                        QNetworkReply::NoError;
             };
         }},
        {"function settings for the scale (.bin)", "fun.bin", OldBytes,
         [](const QString &, const QString &path) -> Write {
             // The path reaches the process through the global settings, which is why the write
             // below captures nothing. The settings are synced here, with room, so that their own
             // save does not run into the limit meant for fun.bin.
             g_Config->setFunBinFile(path);
             g_Config->sync();
             return [] {
                 YxCommucationProcess process;
                 return process.downloadScaleConfig(0, 0, true) == 0;
             };
         }},
        {"settings file, saved at once", "ftpupdate.cfg", "[UpdateSet]\nPluFile=shop.PLU\n",
         [](const QString &, const QString &path) -> Write {
             return [path] {
                 BaseConfig settings(path);
                 // 600 characters cannot fit into 300 bytes of room, while the lock file of some
                 // 60 bytes can, so it is the settings file itself that fails.
                 settings.setValue(QStringLiteral("UpdateSet"), QStringLiteral("LabelD0"), QString(600, 'x'));
                 return settings.sync();
             };
         },
         true, 300},
        {"settings file, saved when the event loop runs", "SYSTEM.CFG", "[VKT500]\nVKT500Caption=Shop\n",
         [](const QString &, const QString &path) -> Write {
             return [path] {
                 BaseConfig settings(path);
                 settings.setValue(QStringLiteral("VKT500"), QStringLiteral("VKT500Caption"),
                                   QString(600, 'x'));
                 // Setting a value returns no result, so the outcome is read from the prompt: if
                 // the count goes from 0 to 1 while the events run, the save failed and the write
                 // returns false.
                 const int shown = ScriptedPromptCount::messages();
                 // The save is deferred to the event loop and would not take place within the
                 // limited part without this call.
                 QCoreApplication::processEvents();
                 return ScriptedPromptCount::messages() == shown;
             };
         },
         true, 300},
        {"label editor settings", "SYSTEM.CFG", "[Comm]\nPort=COM1\n",
         [](const QString &, const QString &path) -> Write {
             return [path] {
                 // The object is destroyed before the lambda returns. QSettings writes pending
                 // changes in its destructor, so that attempt also happens while the limit holds.
                 std::unique_ptr<QSettings> settings(labeleditor::newPlainSettings(path));
                 settings->setValue(QStringLiteral("Comm/IP"), QString(600, '1'));
                 return syncPlainIni(*settings);
             };
         },
         false, 300},
    };
    return rows;
}

// ---- the places in src/ that write files ----

struct Place {
    const char *file;    // below src/
    // Compared with the line after codeOf() has cut and trimmed it, and case-sensitively. It has
    // to stand on the same source line as the text that writePattern() finds.
    const char *snippet; // a part of the line
    const char *row;     // the table row that covers it, or nullptr
    const char *reason;  // why it replaces no user's file (row null)
};

// Every line of src/ that writes a file, with the row of the table above
// that shows it replaces whole or not at all, or why it needs none.
const QList<Place> &places() {
    // The first entry that fits a line takes it, and an entry that takes no line fails the test,
    // so a broad snippet must not stand before a narrower one of the same file. One entry may
    // cover several lines of its file.
    static const QList<Place> list = {
        // The atomic writer itself.
        {"app/helpers.h", "bool replaceFileWith(", nullptr, "declaration of the atomic writer"},
        {"app/helpers.h", "bool replaceFileContents(", nullptr, "declaration of the atomic writer"},
        {"app/helpers.cpp", "bool replaceFileWith(", nullptr, "the atomic writer"},
        {"app/helpers.cpp", "bool replaceFileContents(", nullptr, "the atomic writer"},
        {"app/helpers.cpp", "QSaveFile file(path)", nullptr, "the atomic writer"},
        {"app/helpers.cpp", "file.open(QIODevice::WriteOnly)", nullptr, "the atomic writer"},
        {"app/helpers.cpp", "return replaceFileWith(path, [&bytes]", nullptr, "the atomic writer"},
        {"app/helpers.cpp", "return replaceFileWith(destination,",
         "PLU update file brought from the update folder", nullptr},
        {"app/helpers.cpp", "return QFile::copy(source, destination)", nullptr,
         "without replace: QFile::copy never writes over an existing file"},
        {"app/helpers.cpp", "QFile::rename(", nullptr,
         "isFileLocked: renames a file and back to see whether it is in use; no byte is written"},
        {"app/helpers.cpp", "QIODevice::WriteOnly | QIODevice::Append", nullptr,
         "the daily log: lines appended, the log is never replaced"},
        // Settings files: every handle goes through the plain INI format.
        {"app/baseconfig.cpp", "QSettings(path, plainIniFormat())", "settings file, saved at once", nullptr},
        {"labeleditor/editorconfig.cpp", "new QSettings(settingsFileToOpen(filePath), plainIniFormat())", "label editor settings",
         nullptr},
        {"comm/thread/jobs_frames.cpp", "QSettings::IniFormat", nullptr,
         "facconfig.ini of the factory tool is only read"},
        // Files of both programs.
        {"manager/projectfile.cpp", "replaceFileContents(path, bytes)", "project (.VKT)", nullptr},
        {"labeldoc/ui/labeldocument.cpp", "replaceFileContents(path, bytes)", "label (.scr)", nullptr},
        {"labeldoc/rmlfile.cpp", "replaceFileContents(path, bytes)", "label (.rml)", nullptr},
        {"labeldoc/rmlfile.cpp", "buffer.open(QIODevice::WriteOnly)", nullptr,
         "the label in memory, checked before the atomic writer puts it in place"},
        {"labeldoc/labelframes.cpp", "replaceFileWith(fileName,", "label for the scale (.bin)", nullptr},
        {"hotkey/hotkeyfile.cpp", "replaceFileContents(path, bytes)", "key file", nullptr},
        {"manager/plufile.cpp", "replaceFileWith(path,", "PLU file", nullptr},
        {"dialogs/ui/rarewordsfile.cpp", "replaceFileContents(path, bytes)", "rare characters (OTHERHZ.dat)",
         nullptr},
        {"sales/reportquery.cpp", "replaceFileWith(path,", "report export (text)", nullptr},
        {"sales/fileexport.cpp", "replaceFileContents(path, workbook)", "report export (xlsx)", nullptr},
        {"sales/fileexport.cpp", "buffer.open(QIODevice::WriteOnly)", nullptr,
         "the workbook rewritten in memory, then put in place by the atomic writer"},
        {"sales/fileexport.cpp", "QZipWriter writer(&buffer)", nullptr,
         "the workbook rewritten in memory, then put in place by the atomic writer"},
        {"sales/fileexport.cpp", "workbook_new(", nullptr,
         "the library writes the workbook into a temporary folder of its own; the atomic writer then puts it "
         "in place"},
        {"transfer/ziparchive.cpp", "replaceFileContents(zipPath, buffer.data())", "update package archive",
         nullptr},
        {"transfer/ziparchive.cpp", "QZipWriter writer(&buffer)", nullptr, "an archive in memory"},
        {"transfer/ziparchive.cpp", "buffer.open(QIODevice::WriteOnly)", nullptr, "an archive in memory"},
        {"transfer/ziparchive.cpp", "::rename(pathBytes(e.staged)", "file unpacked from an update archive",
         nullptr},
        {"transfer/ziparchive.cpp", "::rename(target.constData(), savedBytes.constData())", nullptr,
         "an old file moved aside whole into the staging folder (where no link can be made), to be put back"},
        {"transfer/ziparchive.cpp", "::rename(pathBytes(it->saved)", nullptr,
         "an old file put back whole under its name when an archive's moves are undone"},
        {"transfer/ziparchive.cpp", "replaceFileContents(file, data)", nullptr,
         "a file in the unpacking's staging folder, moved into place whole by the rename"},
        {"transfer/ftpmanager.cpp", "replaceFileContents(m_localPath,", "update archive fetched over FTP",
         nullptr},
        {"comm/thread/jobs_frames.cpp", "replaceFileContents(path, made.readAll())",
         "function settings for the scale (.bin)", nullptr},
        {"comm/thread/jobs_frames.cpp", "replaceFileContents(draft,", nullptr,
         "a new file in a temporary folder of its own, which the library then appends to"},
        // New files only, and files in memory.
        {"manager/ui/mainwindow_files.cpp", "file.open(QIODevice::WriteOnly)", nullptr,
         "an empty file made for a new name only when no file has it"},
        {"dialogs/ui/yxdataimportdialog.cpp", "out.open(QIODevice::WriteOnly)", nullptr,
         "the instructions text, written only when it is missing"},
        {"labeldoc/labelxml.cpp", "QDataStream out(&bytes, QIODevice::WriteOnly)", nullptr,
         "bytes in memory"},
        {"labeldoc/labelxml.cpp", "buffer.open(QIODevice::ReadWrite)", nullptr, "bytes in memory"},
    };
    return list;
}

// What writes a file: opens for writing, the writers of settings and
// workbooks, zip writers, copies and renames, and the atomic writer's calls.
const QRegularExpression &writePattern() {
    // Compiled once, as it is applied to every line of the scan. It goes by the spelling of calls,
    // so declarations such as "bool replaceFileWith(" match as well and need entries. The optional
    // name in the QSaveFile part lets both "QSaveFile file(path)" and "QSaveFile(path)" match.
    static const QRegularExpression pattern(QStringLiteral(
        R"((QIODevice|QFile)::(WriteOnly|ReadWrite|Truncate|Append)|\bfopen\s*\(|ofstream|\bworkbook_new\s*\()"
        R"(|\bQSaveFile\b\s*\w*\s*\(|QZipWriter\s+\w+\s*\(|QFile::copy\s*\(|\brename(at2?)?\s*\()"
        R"(|\bQSettings\s*\(|QSettings::(IniFormat|NativeFormat)|\bnew\s+QSettings\b)"
        R"(|\breplaceFileContents\s*\(|\breplaceFileWith\s*\()"));
    return pattern;
}

// The line without a trailing // comment (a "//" after ':' is a URL).
QString codeOf(const QString &line) {
    static const QRegularExpression comment(QStringLiteral(R"((^|[^:])//.*$)"));
    QString code = line;
    // Puts back the character before the slashes, which the match includes: "x;//note" becomes
    // "x;" and not "x".
    code.replace(comment, QStringLiteral("\\1"));
    return code.trimmed();
}

} // namespace

// Qt Test runs init() and cleanup() around each data row, so every row gets its own program
// folder, settings object and prompt, and no row sees the state of another.
class TstWritersReplaceWhole : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void replacesWholeOrNotAtAll_data();
    void replacesWholeOrNotAtAll();
    void everyWriterIsInTheTable();

private:
    std::unique_ptr<QTemporaryDir> m_programDir;
    std::unique_ptr<ScriptedPrompt> m_prompt;
};

void TstWritersReplaceWhole::init() {
    m_programDir.reset(new QTemporaryDir);
    // Has to come before the settings object is made, because programFilePath() builds on this
    // folder.
    setProgramDir(m_programDir->path());
    g_Config = new YxConfig(programFilePath(QStringLiteral("SYSTEM.CFG")));
    // The scale library appends the custom barcodes to the function settings file.
    const QString built =
        QDir(qEnvironmentVariable("VKT_PROGRAM_DIR")).filePath(QStringLiteral("libyxslabelscale.so"));
    static QLibrary *keeper = nullptr; // loaded once: later folders share it
    if (!keeper) {
        // Never deleted on purpose: the library has to stay loaded for the whole run, across the
        // program folders that come and go.
        keeper = new QLibrary(built);
        // The hint has to be set before load() to take effect. It keeps the library in memory even
        // when another QLibrary unloads it.
        keeper->setLoadHints(QLibrary::PreventUnloadHint);
        keeper->load();
    }
    // The program folder is new for each row, so the link to the built library has to be made each
    // time.
    QVERIFY(QFile::link(built, programFilePath(QStringLiteral("libyxslabelscale.so"))));
    m_prompt.reset(new ScriptedPrompt);
    ScriptedPromptCount::prompt = m_prompt.get();
}

void TstWritersReplaceWhole::cleanup() {
    // Cleared first, so that messages() cannot read a prompt that is already gone.
    ScriptedPromptCount::prompt = nullptr;
    m_prompt.reset();
    // The settings object goes while its folder still exists; the folder itself is removed last.
    delete g_Config;
    g_Config = nullptr;
    setProgramDir(QString());
    m_programDir.reset();
}

void TstWritersReplaceWhole::replacesWholeOrNotAtAll_data() {
    // Only the index travels through the data table, so WriterRow need not be registered as a meta
    // type. The tag is the row's name, which makes a single row selectable on the command line.
    QTest::addColumn<int>("index");
    for (int i = 0; i < writerRows().size(); ++i)
        QTest::newRow(writerRows().at(i).name) << i;
}

// Runs each writer twice: once under the limit, where it must fail without a trace, and once with
// room, where it must succeed. The second run shows that the first failed for want of room and not
// because of a bad setup.
void TstWritersReplaceWhole::replacesWholeOrNotAtAll() {
    QFETCH(int, index);
    const WriterRow &row = writerRows().at(index);
    QTemporaryDir folder;
    const QString path = folder.filePath(QLatin1String(row.fileName));
    QVERIFY(writeAll(path, row.old));
    // Prepared before the listing below, since some rows add files such as up.TXP to the folder,
    // which would otherwise look like leftovers.
    const Write write = row.prepare(folder.path(), path);
    const QStringList before = QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    // Drops what the setup may have shown, so that only messages of the write itself are compared.
    m_prompt->messages.clear();

    bool wrote = true;
    {
        // The limit lasts only to the end of this block, so the checks below and the test's own
        // output run with room again.
        FileSizeLimit full(row.room);
        // Without a working limit the write would simply succeed, and the row would blame the
        // writer for it.
        QVERIFY(full.isActive());
        wrote = write();
    }
    QVERIFY2(!wrote, "the writer did not report the failed write");
    QCOMPARE(readAll(path), row.old);
    // Names are compared both ways: a temporary or lock file left behind shows up, and so does a
    // file that went missing.
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    if (row.tellsUser) {
        QCOMPARE(m_prompt->messages,
                 QStringList{QStringLiteral("Warning|Save File Error\n") + QDir::toNativeSeparators(path)});
    }

    // With room the same write goes through: the row writes that file.
    m_prompt->messages.clear();
    // Prepared anew, because the write may need files or a server set up again. The old file is
    // still in place from the failed run, so both runs start from the same content.
    QVERIFY2(row.prepare(folder.path(), path)(), "the writer failed with room on the disk");
    QVERIFY(readAll(path) != row.old);
    QCOMPARE(m_prompt->messages, QStringList{});
}

// Every place of src/ that writes a file is a row of the table or is on the
// list with its reason, and every entry of the list still names such a place.
void TstWritersReplaceWhole::everyWriterIsInTheTable() {
    const QString src = qEnvironmentVariable("VKT_SOURCE_DIR") + QStringLiteral("/src");
    // Stops a wrong or unset source folder from turning into a scan that finds no files.
    QVERIFY(QDir(src).exists());
    QSet<QString> rowNames;
    for (const WriterRow &row : writerRows())
        rowNames.insert(QLatin1String(row.name));
    // Counts the lines each entry has covered, by its index in places(); a count still at 0 after
    // the scan marks an outdated entry.
    QVector<int> uses(places().size(), 0);
    QStringList unknown;
    QDirIterator it(src, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Relative with forward slashes, the form in which Place::file is written.
        const QString rel = QDir(src).relativeFilePath(path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        int lineNumber = 0;
        // Lines are judged one by one, so a call spread over several lines is known by the one
        // that holds the matched text; this is why some snippets end in a comma.
        for (const QByteArray &raw : file.readAll().split('\n')) {
            ++lineNumber;
            const QString code = codeOf(QString::fromUtf8(raw));
            if (code.startsWith(QLatin1String("#include")) || !writePattern().match(code).hasMatch())
                continue;
            bool known = false;
            for (int p = 0; p < places().size(); ++p) {
                const Place &place = places().at(p);
                if (rel == QLatin1String(place.file) && code.contains(QLatin1String(place.snippet))) {
                    ++uses[p];
                    known = true;
                    break;
                }
            }
            // Collected rather than failed at once, so one run reports all unlisted places with
            // file, line and code.
            if (!known)
                unknown << QStringLiteral("%1:%2: %3").arg(rel).arg(lineNumber).arg(code);
        }
    }
    QVERIFY2(unknown.isEmpty(),
             qPrintable(QStringLiteral("places that write a file, neither a row of the table "
                                       "nor on the list:\n") +
                        unknown.join(QLatin1Char('\n'))));
    for (int p = 0; p < places().size(); ++p) {
        const Place &place = places().at(p);
        QVERIFY2(uses.at(p) > 0,
                 qPrintable(QStringLiteral("no such place any more: %1 \"%2\"")
                                .arg(QLatin1String(place.file), QLatin1String(place.snippet))));
        // Catches a misspelled or renamed row, which would otherwise leave a place looking covered
        // when no row tests it.
        QVERIFY2(!place.row || rowNames.contains(QLatin1String(place.row)),
                 qPrintable(QStringLiteral("no row \"%1\" in the table").arg(QLatin1String(place.row))));
        // An entry without a row has to give a reason that is not empty; the snippet serves as the
        // message to find it by.
        QVERIFY2(place.row || (place.reason && *place.reason), place.snippet);
    }
}

// Supplies the application object whose event loop the FTP row and the deferred settings save
// need. The moc include after it is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TstWritersReplaceWhole)
#include "tst_writers_replace_whole.moc"
