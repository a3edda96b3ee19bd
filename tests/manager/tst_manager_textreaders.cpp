// Every text reader of the manager over the files a shop brings: GBK and
// windows-1252 files from Windows machines, UTF-8 with and without a
// byte-order mark, and bytes that are text of no code page in use, under
// each setting of the scales' code page. A file is read right or refused
// with its name and first bad line, and a refusal changes nothing.
#include "fixture_app.h"
#include "app/helpers.h"
#include "jobs/jobdata.h"
#include "app/localcodepage.h"
#include "app/notice.h"
#include "manager/plufile.h"
#include "app/programdir.h"
#include "manager/projectfile.h"
#include "app/textfile.h"
#include "app/tables.h"
#include "jobs/tracefiles.h"
#include "manager/updatereaders.h"
#include "app/yxconfig.h"

#include <QDateTime>
#include <QDir>
#include <QTextCodec>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// The two texts each file carries, one per line (the second line is where
// the undecodable file holds its bad bytes).
struct Sample {
    QString first;
    QString second;
};

const Sample Chinese{QString::fromUtf8("红富士苹果喆"), QString::fromUtf8("龘龘香蕉")};
const Sample German{QString::fromUtf8("Müller-Weißwurst"), QString::fromUtf8("Käse-Brötchen")};

// What a reader gives back: the two texts, or the refusal.
struct ReadBack {
    bool ok = false;
    QStringList texts;
    QString error;
    QString unchangedProblem; // a refusal that changed something says what
    bool numbersOnly = false;  // the file held the PLU numbers 1001 and 1002, not the texts
    bool saysWhyElsewhere = false; // a UTF-16 refusal's sentence comes from the window (the project)
};

// One reader: builds its file from head (a byte-order mark or nothing) and
// one line per text (each already in the file's bytes), reads it, and gives
// back what it read.
using Reader = std::function<ReadBack(const QString &dir, const QByteArray &head, const QList<QByteArray> &lines)>;

QString pluName(const TPLU &plu) {
    return configuredCodec()->toUnicode(plu.PluName());
}

// How the row at hand ends its lines and stores its text: CR LF as the
// manager writes, a CR alone (an old Mac file), or the whole file saved as
// UTF-16 (Notepad's "Unicode").
QByteArray g_lineEnd = "\r\n";
QByteArray g_utf16; // empty, or the byte-order mark of the UTF-16 the file is saved in

bool writeBytes(const QString &path, const QByteArray &bytes) {
    if (g_utf16.isEmpty())
        return writeFile(path, bytes);
    const QString text = QString::fromUtf8(bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes);
    QByteArray out = g_utf16;
    for (const QChar c : text) {
        const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xFF);
        out += g_utf16.startsWith('\xFF') ? QByteArray{lo, hi} : QByteArray{hi, lo};
    }
    return writeFile(path, out);
}

QByteArray joined(const QList<QByteArray> &lines, const QByteArray &head, const QByteArray &tail,
                  const std::function<QByteArray(int, const QByteArray &)> &line) {
    QByteArray b = head;
    for (int i = 0; i < lines.size(); ++i)
        b += line(i, lines.at(i)) + tail;
    return b;
}

// The shop's PLU file the update readers merge into (ASCII names).
const QByteArray ShopPlu = "0\tApple\t1001\t\t\t100\r\n0\tPear\t1002\t\t\t200\r\n";

// An update file merged by preparePluFile with the import settings given.
Reader updateReader(const QString &name, const QByteArray &settings,
                    const std::function<QByteArray(int, const QByteArray &)> &line) {
    return [=](const QString &dir, const QByteArray &head, const QList<QByteArray> &lines) {
        ReadBack r;
        const QString cfg = programFilePath(QStringLiteral("dataimport.CFG"));
        writeFile(cfg, "[YXPLU_ImportPluSet]\r\n" + settings);
        // Settings of the same size written within one millisecond look
        // unchanged to QSettings (size and time in ms): each write gets a
        // time of its own, as writes a user makes have.
        static qint64 written = 0;
        QFile stamped(cfg);
        if (stamped.open(QIODevice::ReadWrite))
            stamped.setFileTime(QDateTime::fromMSecsSinceEpoch(1700000000000 + ++written * 1000),
                                QFileDevice::FileModificationTime);
        const QString plu = dir + QStringLiteral("/shop.PLU");
        const QString update = dir + QLatin1Char('/') + name;
        writeFile(plu, ShopPlu);
        writeBytes(update, joined(lines, head, g_lineEnd, line));
        TPluList list;
        TPLU keep;
        keep.setLFCode(9);
        list << keep;
        r.ok = preparePluFile(plu, update, list, nullptr, nullptr, nullptr, &r.error);
        if (r.ok) {
            for (const TPLU &p : list)
                if (p.LFCode() == 1001 || p.LFCode() == 1002)
                    r.texts << pluName(p);
        } else if (list.size() != 1 || list.first().LFCode() != 9 || readAll(plu) != ShopPlu) {
            r.unchangedProblem = QStringLiteral("list or PLU file changed");
        }
        return r;
    };
}

QList<QPair<QString, Reader>> readers() {
    QList<QPair<QString, Reader>> out;
    const QByteArray common = "CboxLfcode=1\r\nCboxPluName=2\r\nCboxUnitPrice=3\r\nChkCode=0\r\nChkWeightUnit=0\r\n"
                              "ChkDiscountedPrice=0\r\nChkDiv1000=0\r\n";
    auto delimited = [](const QByteArray &sep) {
        return [sep](int i, const QByteArray &text) { return QByteArray::number(1001 + i) + sep + text + sep + "1"; };
    };
    out << qMakePair(QStringLiteral("update file, comma"),
                     updateReader(QStringLiteral("up.csv"), common + "CboxPluSep=0\r\n", delimited(",")));
    out << qMakePair(QStringLiteral("update file, tab"),
                     updateReader(QStringLiteral("up.txt"), common + "CboxPluSep=1\r\n", delimited("\t")));
    out << qMakePair(QStringLiteral("update file, semicolon"),
                     updateReader(QStringLiteral("up.csv"), common + "CboxPluSep=2\r\n", delimited(";")));
    out << qMakePair(QStringLiteral("update file, blank"),
                     updateReader(QStringLiteral("up.txt"), common + "CboxPluSep=3\r\n", delimited(" ")));
    out << qMakePair(QStringLiteral("update file, own separator"),
                     updateReader(QStringLiteral("up.txt"), common + "CboxPluSep=5\r\nedtCustSep=||\r\n",
                                  delimited("||")));
    out << qMakePair(QStringLiteral("update file, fixed width"),
                     updateReader(QStringLiteral("up.txt"),
                                  "CboxLfcode=1\r\nCboxLFCodeLen=4\r\nCboxPluName=5\r\nCboxPluNameLen=40\r\n"
                                  "ChkUnitPrice=0\r\nChkCode=0\r\nChkWeightUnit=0\r\nCboxPluSep=4\r\n",
                                  [](int i, const QByteArray &text) { return "#" + QByteArray::number(1001 + i) + text; }));
    out << qMakePair(QStringLiteral("update file, TXP"),
                     updateReader(QStringLiteral("up.TXP"), common, [](int i, const QByteArray &text) {
                         return "0\t" + text + "\t" + QByteArray::number(1001 + i);
                     }));

    out << qMakePair(QStringLiteral("PLU file"), Reader([](const QString &dir, const QByteArray &head, const QList<QByteArray> &lines) {
                         ReadBack r;
                         const QString path = dir + QStringLiteral("/read.PLU");
                         writeBytes(path, joined(lines, head, g_lineEnd, [](int i, const QByteArray &t) {
                                        return "0\t" + t + "\t" + QByteArray::number(1001 + i) + "\t\t\t100";
                                    }));
                         TPluList list;
                         TPLU keep;
                         keep.setLFCode(9);
                         list << keep;
                         r.ok = readPluFile(path, list, nullptr, &r.error);
                         if (r.ok) {
                             for (const TPLU &p : list)
                                 r.texts << pluName(p);
                         } else if (list.size() != 1 || list.first().LFCode() != 9) {
                             r.unchangedProblem = QStringLiteral("list changed");
                         }
                         return r;
                     }));

    out << qMakePair(QStringLiteral("project file"), Reader([](const QString &dir, const QByteArray &head, const QList<QByteArray> &lines) {
                         ReadBack r;
                         r.saysWhyElsewhere = true;
                         const QString path = dir + QStringLiteral("/shop.VKT");
                         const QByteArray bytes = joined(lines, head, g_lineEnd, [](int, const QByteArray &t) {
                             return "Y\t" + t + "\t\t\t192.168.0.9";
                         });
                         writeBytes(path, bytes);
                         QStringList read;
                         QByteArray rest;
                         TextFileRead encoding;
                         r.ok = ProjectFile::readLines(path, &read, &rest, &encoding, &r.error) == 0;
                         if (!r.ok)
                             return r;
                         QStringList withEnds;
                         for (const QString &l : read) {
                             r.texts << ProjectFile::splitLine(l).value(1);
                             withEnds << l + QStringLiteral("\r\n");
                         }
                         // Opened and saved without an edit: the same bytes (the
                         // manager ends its lines with CR LF).
                         const QString saved = dir + QStringLiteral("/saved.VKT");
                         if (!ProjectFile::writeLines(saved, withEnds, rest, encoding) ||
                             (g_lineEnd == "\r\n" && readAll(saved) != bytes))
                             r.unchangedProblem = QStringLiteral("saved again, the bytes changed");
                         return r;
                     }));

    // A key file holds numbers only: its lines are the PLU numbers, the
    // undecodable bytes kept where the other files have them.
    out << qMakePair(QStringLiteral("key file"), Reader([](const QString &dir, const QByteArray &head, const QList<QByteArray> &lines) {
                         ReadBack r;
                         r.numbersOnly = true;
                         const QString path = dir + QStringLiteral("/shop.key");
                         writeBytes(path, joined(lines, head, g_lineEnd, [](int i, const QByteArray &t) {
                                        return (t.startsWith("\x81") ? QByteArray("\x81 ") : QByteArray()) +
                                               QByteArray::number(1001 + i);
                                    }));
                         JobData data;
                         setNoticeHandler([&r](QWidget *, NoticeKind, const QString &, const QString &text,
                                               NoticeButton) { r.error = text; });
                         r.ok = readHotkeyFile(data, path);
                         setNoticeHandler(nullptr);
                         r.texts = data.hotkeyList();
                         if (!r.ok && !data.hotkeyList().isEmpty())
                             r.unchangedProblem = QStringLiteral("key list filled");
                         return r;
                     }));

    out << qMakePair(QStringLiteral("message file"), Reader([](const QString &dir, const QByteArray &head, const QList<QByteArray> &lines) {
                         ReadBack r;
                         const QString path = dir + QStringLiteral("/shop.MSG");
                         writeBytes(path, joined(lines, head, g_lineEnd, [](int, const QByteArray &t) { return t; }));
                         r.ok = readMessageFile(path, 1, &r.texts, &r.error);
                         return r;
                     }));
    out << qMakePair(QStringLiteral("advertisement file"), Reader([](const QString &dir, const QByteArray &head, const QList<QByteArray> &lines) {
                         ReadBack r;
                         const QString path = dir + QStringLiteral("/shop.Info");
                         writeBytes(path, joined(lines, head, g_lineEnd, [](int, const QByteArray &t) { return t; }));
                         r.ok = readAdInfoFile(path, &r.texts, &r.error);
                         return r;
                     }));
    return out;
}

} // namespace

class TestManagerTextReaders : public QObject {
    Q_OBJECT

private slots:
    void init() {
        QVERIFY(freshProgramDir(m_tmp));
        g_WorkDir = m_tmp->path();
        m_config.reset(new YxConfig(programFilePath(QStringLiteral("SYSTEM.CFG"))));
        g_Config = m_config.get();
    }
    void cleanup() {
        g_lineEnd = "\r\n";
        g_utf16.clear();
        g_Config = nullptr;
        m_config.reset();
        g_WorkDir.clear();
        resetLocalCodec();
        m_tmp.reset();
    }

    void everyReader_data();
    void everyReader();
    void unencodablePluName();
    void sizeBoundBeforeReading();

private:
    std::unique_ptr<ProgramDirFixture> m_tmp;
    std::unique_ptr<YxConfig> m_config;
};

void TestManagerTextReaders::everyReader_data() {
    QTest::addColumn<QString>("setting");   // CharEncoding
    // The file's bytes: a code page, "UTF-8+BOM", "bad", "UTF-8, CR" (old
    // Mac line ends), "UTF-16LE" or "UTF-16BE" (refused, badLine -1).
    QTest::addColumn<QByteArray>("coding");
    QTest::addColumn<bool>("sampleChinese");
    QTest::addColumn<int>("badLine"); // 0: read right; else refused, naming that line

    for (const QString &setting : {QString(), QStringLiteral("GBK"), QStringLiteral("windows-1252")}) {
        const QString tag = setting.isEmpty() ? QStringLiteral("unset") : setting;
        auto row = [&](const char *coding, bool chinese, int badLine) {
            QTest::newRow(qPrintable(tag + QStringLiteral(", ") + QLatin1String(coding) +
                                     (chinese ? QStringLiteral(" Chinese") : QStringLiteral(" German"))))
                << setting << QByteArray(coding) << chinese << badLine;
        };
        // The texts are ones the scales' code page can hold (a PLU name it
        // cannot hold is refused by the PLU readers: unencodablePluName).
        const bool chinese = setting != QLatin1String("windows-1252");
        row("UTF-8", chinese, 0);
        row("UTF-8+BOM", chinese, 0);
        row("bad", chinese, 2);
        row("UTF-8, CR", chinese, 0);
        row("UTF-16LE", chinese, -1);
        row("UTF-16BE", chinese, -1);
        // A file in the code page set reads; one in another 8-bit page reads
        // as that page's letters (nothing tells them apart), except that no
        // 8-bit page is UTF-8, which refuses it.
        if (setting == QLatin1String("GBK"))
            row("GBK", true, 0);
        if (setting == QLatin1String("windows-1252"))
            row("windows-1252", false, 0);
        if (setting.isEmpty()) {
            row("UTF-8", false, 0);
            row("GBK", true, 1);
            row("windows-1252", false, 1);
        }
    }
}

void TestManagerTextReaders::everyReader() {
    QFETCH(QString, setting);
    QFETCH(QByteArray, coding);
    QFETCH(bool, sampleChinese);
    QFETCH(int, badLine);

    // As the programs start: the setting, then the code page it names.
    g_Config->setCharEncoding(setting);
    QVERIFY(applyScaleCodePage(g_Config->charEncoding()));

    const Sample sample = sampleChinese ? Chinese : German;
    QList<QByteArray> lines;
    QByteArray head;
    if (coding == "bad") {
        lines << sample.first.toUtf8() << QByteArray("\x81 ") + sample.second.toUtf8();
    } else if (coding.startsWith("UTF-")) {
        lines << sample.first.toUtf8() << sample.second.toUtf8();
        if (coding.endsWith("BOM"))
            head = "\xEF\xBB\xBF";
        if (coding.endsWith(", CR"))
            g_lineEnd = "\r";
        if (coding == "UTF-16LE")
            g_utf16 = "\xFF\xFE";
        if (coding == "UTF-16BE")
            g_utf16 = "\xFE\xFF";
    } else {
        QTextCodec *codec = QTextCodec::codecForName(coding);
        QVERIFY(codec);
        lines << codec->fromUnicode(sample.first) << codec->fromUnicode(sample.second);
    }

    for (const auto &reader : readers()) {
        const QString dir = m_tmp->path() + QLatin1Char('/') + QString::number(qHash(reader.first));
        QVERIFY(QDir().mkpath(dir));
        const ReadBack r = reader.second(dir, head, lines);
        const QString what = reader.first + QStringLiteral(": ");
        if (badLine < 0) {
            // Saved as UTF-16: refused, saying so and how to save it.
            QVERIFY2(!r.ok, qPrintable(what + QStringLiteral("read as ") + r.texts.join(QLatin1Char('|'))));
            QVERIFY2(r.saysWhyElsewhere ||
                         (r.error.contains(QDir::toNativeSeparators(dir)) && r.error.contains(QLatin1String("UTF-16")) &&
                          r.error.contains(QLatin1String("UTF-8"))),
                     qPrintable(what + r.error));
        } else if (r.numbersOnly && coding != "bad") {
            QVERIFY2(r.ok, qPrintable(what + r.error));
            QCOMPARE(what + r.texts.join(QLatin1Char('|')), what + QStringLiteral("1001|1002"));
        } else if (badLine == 0) {
            QVERIFY2(r.ok, qPrintable(what + r.error));
            QCOMPARE(what + r.texts.join(QLatin1Char('|')), what + sample.first + QLatin1Char('|') + sample.second);
        } else {
            QVERIFY2(!r.ok, qPrintable(what + QStringLiteral("read as ") + r.texts.join(QLatin1Char('|'))));
            QVERIFY2(r.error.contains(QDir::toNativeSeparators(dir)) &&
                         r.error.contains(QStringLiteral("line %1:").arg(badLine)),
                     qPrintable(what + r.error));
        }
        QVERIFY2(r.unchangedProblem.isEmpty(), qPrintable(what + r.unchangedProblem));
    }
}

// A PLU name the scales' code page cannot hold (Chinese with windows-1252)
// is never stored as "?": the PLU file's line is refused with the PLU's
// number and name, an update file's PLU stays as it was and is named.
void TestManagerTextReaders::unencodablePluName() {
    g_Config->setCharEncoding(QStringLiteral("windows-1252"));
    QVERIFY(applyScaleCodePage(g_Config->charEncoding()));
    const QString chinese = QString::fromUtf8("红富士苹果");
    const QString dir = m_tmp->path();

    QVERIFY(writeFile(dir + QStringLiteral("/names.PLU"),
                      "0\tApple\t1001\t\t\t100\r\n0\t" + chinese.toUtf8() + "\t1002\t\t\t200\r\n"));
    TPluList list;
    QList<PluLineRefusal> refused;
    QVERIFY(readPluFile(dir + QStringLiteral("/names.PLU"), list, &refused));
    QCOMPARE(list.size(), 1);
    QCOMPARE(list.first().LFCode(), 1001);
    QCOMPARE(refused.size(), 1);
    QVERIFY(refused.first().notInCodePage);
    QCOMPARE(refused.first().pluNumber, 1002);
    QCOMPARE(refused.first().line, 2);
    QCOMPARE(refused.first().text, chinese);

    // Merged from an update file into the shop's PLU file.
    writeFile(programFilePath(QStringLiteral("dataimport.CFG")),
              "[YXPLU_ImportPluSet]\r\nCboxLfcode=1\r\nCboxPluName=2\r\nCboxUnitPrice=3\r\nChkCode=0\r\n"
              "ChkWeightUnit=0\r\nChkDiscountedPrice=0\r\nChkDiv1000=0\r\nCboxPluSep=0\r\n");
    QVERIFY(writeFile(dir + QStringLiteral("/shop.PLU"), ShopPlu));
    QVERIFY(writeFile(dir + QStringLiteral("/up.csv"), "1001," + chinese.toUtf8() + ",1\r\n1003,Fig,2\r\n"));
    refused.clear();
    QVERIFY(preparePluFile(dir + QStringLiteral("/shop.PLU"), dir + QStringLiteral("/up.csv"), list, nullptr, &refused));
    QStringList names;
    for (const TPLU &p : list)
        names << pluName(p);
    QCOMPARE(names.join(QLatin1Char('|')), QStringLiteral("Apple|Pear|Fig"));
    QCOMPARE(refused.size(), 1);
    QVERIFY(refused.first().notInCodePage);
    QCOMPARE(refused.first().pluNumber, 1001);
    QCOMPARE(refused.first().text, chinese);
    QVERIFY(!readAll(dir + QStringLiteral("/shop.PLU")).contains('?'));
}

// The bound a reader gives is checked against the file's size before any
// byte is read: a larger file is refused, named, and not read.
void TestManagerTextReaders::sizeBoundBeforeReading() {
    const QString path = m_tmp->file(QStringLiteral("big.txt"));
    QVERIFY(writeFile(path, QByteArray(1001, 'a')));
    TextFileRead read = readTextFile(path, 1000);
    QCOMPARE(int(read.status), int(TextFileRead::Status::TooLarge));
    QVERIFY(read.text.isEmpty());
    QVERIFY(read.message.contains(QDir::toNativeSeparators(path)));
    read = readTextFile(path, 1001);
    QVERIFY(read.ok());
    QCOMPARE(read.text.size(), 1001);
}

QTEST_GUILESS_MAIN(TestManagerTextReaders)
#include "tst_manager_textreaders.moc"
