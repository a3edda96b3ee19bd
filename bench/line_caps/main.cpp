// The caps of the line-file readers (PLU, project, key, message, settings and
// rare-word files): a file at each limit and one just past it, read by the
// reader the programs use, each in a fresh process so that its peak memory
// is its own. Prints the time and the peak beside the goal of 2 s and 500 MB
// for any file a reader accepts.

#include "app/baseconfig.h"
#include "app/localcodepage.h"
#include "app/plainini.h"
#include "app/programdir.h"
#include "dialogs/ui/rarewordsfile.h"
#include "manager/plufile.h"
#include "manager/projectfile.h"
#include "jobs/tracefiles.h"
#include "manager/updatereaders.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>
#include <functional>

namespace {

// Divisors for the last two ratio columns: a file meets a goal when its ratio is at most 1.0, so a
// read of 500 ms prints 0.25.
constexpr double GoalMs = 2000;
constexpr double GoalMiB = 500;

// Repeats line until the file holds bytes bytes (the last line cut to fit
// when cut is set; else only whole lines, at most bytes).
QByteArray filled(const QByteArray &line, qint64 bytes) {
    // The result is the largest whole number of lines that fits, so it can fall short of the cap.
    // With a 1 MiB cap and the 6-byte line "1001\r\n", it holds 174,762 lines, 1,048,572 bytes.
    // The "one byte past" cases therefore add cap % line size + 1 line feeds, here 4 + 1, to reach
    // 1,048,577. An empty line would keep the loop from ending.
    QByteArray out;
    out.reserve(int(bytes));
    while (out.size() + line.size() <= bytes)
        out += line;
    return out;
}

// For limits counted in records rather than bytes: 300,001 PLU lines of 28 bytes are only about
// 8.4 MB, far below the 128 MiB cap, so the record count is what that case tests.
QByteArray lines(const QByteArray &line, int count) {
    return line.repeated(count);
}

// One row of the table. The parent calls make and the child calls read, so the content is built
// only when its turn comes, and never in the child.
struct Case {
    const char *name;
    std::function<QByteArray()> make;
    std::function<QString(const QString &path)> read; // what the reader said
};

// The list is freed before this returns, so the timed call includes its destruction. The peak
// still shows it, being a high-water mark.
QString pluRead(const QString &path) {
    TPluList list;
    QString error;
    return readPluFile(path, list, nullptr, &error) ? QStringLiteral("read %1 records").arg(list.size())
                                                    : QStringLiteral("refused");
}

// Only a return of 0 counts as read; every other code is reported as refused.
QString projectRead(const QString &path) {
    QStringList out;
    const int r = ProjectFile::readLines(path, &out);
    return r == 0 ? QStringLiteral("read %1 lines").arg(out.size()) : QStringLiteral("refused");
}

QString keyRead(const QString &path) {
    QStringList out;
    return readKeyFileLines(path, &out) ? QStringLiteral("read %1 lines").arg(out.size()) : QStringLiteral("refused");
}

QString messageRead(const QString &path) {
    QStringList out;
    return readMessageFile(path, 16, &out) ? QStringLiteral("read %1 messages").arg(out.size())
                                           : QStringLiteral("refused");
}

// The refusal check comes first, as a step of its own, and the settings are opened only when it
// returns an empty text. The time covers both steps. Only keys under "Default" are counted, so a
// file of other sections can be accepted and still show 0 keys.
QString settingsRead(const QString &path) {
    if (!settingsFileRefusal(path).isEmpty())
        return QStringLiteral("refused");
    BaseConfig file(path);
    return QStringLiteral("read %1 keys").arg(file.childKeys(QStringLiteral("Default")).size());
}

QString rareWordsRead(const QString &path) {
    QStringList words;
    return readRareWords(path, &words) == RareWordsRead::Read ? QStringLiteral("read %1 words").arg(words.size())
                                                              : QStringLiteral("refused");
}

const QByteArray PluLine("0\tFresh produce\t1001\t\t\t100\r\n");
const QByteArray ProjectLine("Y\tDeli counter\t\t\t\t192.168.1.10\titems.PLU\t\t\t\t\t\t\t\t\r\n");

// Parent and child each build this table and share only an index into it, so its order must not
// depend on anything that differs between the two processes.
QVector<Case> cases() {
    return {
        {"PLU file: 300,000 records (MaxPluRecords)", [] { return lines(PluLine, MaxPluRecords); }, pluRead},
        {"PLU file: 300,001 records", [] { return lines(PluLine, MaxPluRecords + 1); }, pluRead},
        {"PLU file: 128 MiB of blank lines and a record",
         [] { return filled("\r\n", MaxPluFileBytes - PluLine.size()) + PluLine; }, pluRead},
        {"PLU file: 3,200,000 line feeds", [] { return QByteArray(3200000, '\n'); }, pluRead},
        {"PLU file: one byte past 128 MiB", [] { return filled("\r\n", MaxPluFileBytes) + "\n"; }, pluRead},
        {"project: 16 MiB of rows (MaxFileBytes)", [] { return filled(ProjectLine, ProjectFile::MaxFileBytes); },
         projectRead},
        {"project: one row and 16 MiB of line feeds",
         [] { return ProjectLine + QByteArray(int(ProjectFile::MaxFileBytes) - ProjectLine.size(), '\n'); }, projectRead},
        {"project: one byte past 16 MiB",
         [] { return filled(ProjectLine, ProjectFile::MaxFileBytes) + QByteArray(ProjectFile::MaxFileBytes % ProjectLine.size() + 1, '\n'); },
         projectRead},
        {"key file: 1 MiB of keys (MaxKeyFileBytes)", [] { return filled("1001\r\n", MaxKeyFileBytes); }, keyRead},
        {"key file: one byte past 1 MiB",
         [] { return filled("1001\r\n", MaxKeyFileBytes) + QByteArray(MaxKeyFileBytes % 6 + 1, '\n'); }, keyRead},
        {"message file: 4 MiB (MaxMessageFileBytes)",
         [] { return filled("Special offer this week only\r\n", MaxMessageFileBytes); }, messageRead},
        {"message file: one byte past 4 MiB",
         [] { return filled("Special offer this week only\r\n", MaxMessageFileBytes) + QByteArray(MaxMessageFileBytes % 30 + 1, '\n'); },
         messageRead},
        {"settings file: 1 MiB (MaxSettingsFileBytes)",
         [] {
             QByteArray out("[Default]\r\n");
             // The size is tested before a line is added. Lines here are at most 16 bytes, so the
             // 40 bytes held back keep the last one from passing the cap.
             for (int i = 0; out.size() < MaxSettingsFileBytes - 40; ++i)
                 out += "Key" + QByteArray::number(i) + "=" + QByteArray::number(i) + "\r\n";
             return out;
         },
         settingsRead},
        // Shapes that cost a search of the rest of the file per line when
        // a line was not searched within itself.
        {"settings file: 1 MiB of blank lines", [] { return filled("\r\n", MaxSettingsFileBytes); }, settingsRead},
        {"settings file: 1 MiB of 100,000 sections",
         [] {
             QByteArray out;
             // The count ends this loop before the size does: 100,000 headers take 988,890 bytes,
             // five fixed characters each plus the digits.
             for (int i = 0; i < 100000 && out.size() < MaxSettingsFileBytes - 16; ++i)
                 out += "[S" + QByteArray::number(i) + "]\r\n";
             return out;
         },
         settingsRead},
        {"settings file: 1 MiB of \"[\" lines (refused)", [] { return filled("[\n", MaxSettingsFileBytes); },
         settingsRead},
        {"settings file: 1 MiB of notes and one key (refused)",
         [] { return "[Default]\r\nCopies=1\r\n" + filled("note\r\n", MaxSettingsFileBytes - 24); }, settingsRead},
        {"settings file: one byte past 1 MiB",
         [] { return QByteArray("[Default]\r\n") + filled(";\r\n", MaxSettingsFileBytes); }, settingsRead},
        {"rare words: 1 MiB (MaxRareWordsFileBytes)", [] { return filled("\x81\x40\r\n", MaxRareWordsFileBytes); },
         rareWordsRead},
        {"rare words: one byte past 1 MiB",
         [] { return filled("\x81\x40\r\n", MaxRareWordsFileBytes) + QByteArray(MaxRareWordsFileBytes % 4 + 1, '\n'); },
         rareWordsRead},
    };
}

// Linux gives ru_maxrss in KiB, hence the division. The value never falls during a process.
double peakMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const QVector<Case> all = cases();
    // Three arguments mark the child: case index, file path, program directory. They must match
    // what the parent passes to start below.
    if (argc == 4) {
        // child: read one file, print "ms peak result"
        setProgramDir(QString::fromLocal8Bit(argv[3]));
        // The rare-word cases repeat the bytes 81 40, which form one two-byte character in GBK.
        setLocalCodecName("GBK");
        const Case &c = all.at(QByteArray(argv[1]).toInt());
        // Taken after the set-up, so the difference printed later is only how far the read raised
        // the peak; it is 0 when the read fits under a peak already reached.
        const double before = peakMiB();
        QElapsedTimer t;
        t.start();
        const QString said = c.read(QString::fromLocal8Bit(argv[2]));
        const double ms = t.nsecsElapsed() / 1e6;
        // The parent splits this line at spaces, so the reader's words, which contain spaces
        // themselves, must come last.
        std::printf("%.1f %.1f %.1f %s\n", ms, peakMiB(), peakMiB() - before, qPrintable(said));
        return 0;
    }
    QTemporaryDir tmp;
    if (!tmp.isValid())
        return 1;
    std::printf("%-46s %10s %9s %9s %7s %7s  %s\n", "file", "MiB", "ms", "peak MiB", "x 2 s", "x 500MB", "reader");
    for (int i = 0; i < all.size(); ++i) {
        const QString path = tmp.filePath(QStringLiteral("case%1").arg(i));
        qint64 size = 0;
        {
            // This block ends before the child starts: that frees the bytes and closes the file,
            // which flushes what QFile still buffers.
            const QByteArray bytes = all.at(i).make();
            size = bytes.size();
            QFile f(path);
            if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
                return 1;
        }
        QProcess child;
        child.start(app.applicationFilePath(), {QString::number(i), path, tmp.path()});
        child.waitForFinished(600000);
        const QList<QByteArray> out = child.readAllStandardOutput().trimmed().split(' ');
        // A child that crashed or ran past the ten minutes leaves fewer than four words, as empty
        // output splits into one empty part. The row is then marked and the run goes on; its file
        // stays until the temporary directory is removed.
        if (out.size() < 4) {
            std::printf("%-46s child failed\n", all.at(i).name);
            continue;
        }
        const double ms = out.at(0).toDouble();
        const double peak = out.at(1).toDouble();
        // The third word, the growth of the peak, is not shown in the table; the reader's answer
        // is joined again from the fourth word on.
        std::printf("%-46s %10.1f %9.1f %9.1f %7.2f %7.2f  %s\n", all.at(i).name, size / 1048576.0, ms, peak,
                    ms / GoalMs, peak / GoalMiB, out.mid(3).join(' ').constData());
        // Keeps the files, some of 128 MiB, from piling up on the disk over the run.
        QFile::remove(path);
    }
    return 0;
}
