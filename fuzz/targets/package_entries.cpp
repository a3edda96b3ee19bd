// Update archives whose entries fail late: a structure-aware target that
// reads its input as a short list of entries and builds the archive itself,
// so that it reaches shapes a byte fuzzer of a few KiB hardly makes — a
// name longer than a folder takes, a path longer than the file system
// takes (thousands of levels), a file standing where another entry needs a
// folder, a damaged entry after good ones, entries that replace the old
// files — in any order. Each archive is unpacked into a work folder that
// holds old files, once as a received update package and once for any
// name. Whatever fails, all or nothing: an archive not unpacked whole
// leaves every old file byte for byte and nothing new (no file, no folder,
// no staging folder); one unpacked whole holds every entry's data.
//
// Input: a sequence of 3-byte records (shape, size, data byte), at most 8.
#include "fixture_folder.h"
#include "fixture_zip.h"
#include "fuzz_support.h"
#include "updatepackage.h"
#include "ziparchive.h"

#include <QDir>
#include <QFile>
#include <QHash>

namespace {

using folderfixture::treeEntries;
using zipfixture::ZipEntry;

QByteArray readAll(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeAll(const QString &path, const QByteArray &data) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
}

// The old files of the work folder: what must survive any failure.
const QHash<QString, QByteArray> &oldFiles() {
    static const QHash<QString, QByteArray> files{
        {QStringLiteral("a.PLU"), QByteArrayLiteral("old plu")},
        {QStringLiteral("ftpupdate.cfg"), QByteArrayLiteral("[UpdateSet]\nPluFile=a.PLU\n")},
        {QStringLiteral("plu/b.PLU"), QByteArrayLiteral("old b")},
    };
    return files;
}

// One entry from one record; *data receives what it holds.
ZipEntry entryOf(quint8 shape, quint8 size, quint8 fill, int index, QByteArray *data) {
    *data = QByteArray(1 + size % 64, char(fill));
    QByteArray name;
    switch (shape % 10) {
    case 0: // a new file
        name = "new" + QByteArray::number(index) + ".PLU";
        break;
    case 1: // an old file replaced
        name = "a.PLU";
        break;
    case 2: // the package's settings
        *data = "[UpdateSet]\nPluFile=a.PLU\n";
        return ZipEntry::deflated("ftpupdate.cfg", *data);
    case 3: // a name around what a folder takes (255 bytes)
        name = QByteArray(240 + size % 32, 'n') + ".PLU";
        break;
    case 4: { // a path around what the file system takes (4095 bytes)
        const int levels = 1900 + size * 2;
        name.reserve(levels * 2 + 8);
        for (int k = 0; k < levels; ++k)
            name += "d/";
        name += "x.PLU";
        break;
    }
    case 5: // a file where another entry needs a folder, and one below it
        name = (size & 1) ? QByteArray("plu/b.PLU/x.PLU") : QByteArray("plu");
        break;
    case 6: { // damaged data
        ZipEntry damaged = ZipEntry::deflated("late" + QByteArray::number(index) + ".PLU", *data);
        damaged.crc ^= 1;
        return damaged;
    }
    case 7: // in a new folder
        name = "sub" + QByteArray::number(size % 3) + "/c" + QByteArray::number(index) + ".scr";
        break;
    case 8: // an old file in an old folder
        name = "plu/b.PLU";
        break;
    default: // a folder entry
        data->clear();
        return ZipEntry::stored("sub" + QByteArray::number(size % 3) + "/", QByteArray());
    }
    return ZipEntry::deflated(name, *data);
}

void unpackOnce(const QString &zip, const QList<ZipEntry> &entries, const QList<QByteArray> &data,
                bool asPackage) {
    const QString base = fuzzDir() + QStringLiteral("/package_entries");
    QDir(base).removeRecursively();
    const QString work = base + QStringLiteral("/work");
    if (!QDir().mkpath(work + QStringLiteral("/plu")))
        fuzzFail("cannot set up the work folder");
    for (auto it = oldFiles().constBegin(); it != oldFiles().constEnd(); ++it) {
        if (!writeAll(work + QLatin1Char('/') + it.key(), it.value()))
            fuzzFail("cannot write the old files");
    }
    const QStringList before = treeEntries(work);

    QStringList written;
    ZipEntryFilter accept;
    if (asPackage)
        accept = [](const QString &name) { return updatePackageCarries(name); };
    const bool complete = unzipTo(zip, work, &written, MaxZipEntryBytes, accept);
    if (!complete) {
        FUZZ_CHECK(written.isEmpty());
        FUZZ_CHECK(treeEntries(work) == before);
        for (auto it = oldFiles().constBegin(); it != oldFiles().constEnd(); ++it)
            FUZZ_CHECK(readAll(work + QLatin1Char('/') + it.key()) == it.value());
        return;
    }
    // Whole: every file entry written, each name holding its last entry's
    // data, no staging folder left.
    QHash<QString, QByteArray> expected;
    int files = 0;
    for (int i = 0; i < entries.size(); ++i) {
        if (entries.at(i).name.endsWith('/'))
            continue;
        ++files;
        expected.insert(QString::fromUtf8(entries.at(i).name), data.at(i));
    }
    FUZZ_CHECK(written.size() == files);
    for (auto it = expected.constBegin(); it != expected.constEnd(); ++it)
        FUZZ_CHECK(readAll(work + QLatin1Char('/') + it.key()) == it.value());
    for (const QString &entry : treeEntries(work))
        FUZZ_CHECK(!entry.startsWith(QLatin1String(".unpacking-")));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    QList<ZipEntry> entries;
    QList<QByteArray> contents;
    for (size_t i = 0; i + 2 < size && entries.size() < 8; i += 3) {
        QByteArray held;
        entries.append(entryOf(data[i], data[i + 1], data[i + 2], entries.size(), &held));
        contents.append(held);
    }
    if (entries.isEmpty())
        return 0;
    const QString zip = fuzzFile(QStringLiteral("package.zip"), zipfixture::zipArchive(entries));
    unpackOnce(zip, entries, contents, true);
    unpackOnce(zip, entries, contents, false);
    return 0;
}
