// Update archives: the unpacker with a folder that already holds a symbolic
// link leading out, once as a received update package (what a package
// carries) and once for any name. Nothing may land outside the target
// folder, no link may be made, every name reported written is a plain file
// of the target that the filter lets in, an archive not unpacked whole
// leaves the folder as it was, and a folder is made only for a file.
#include "boundedzip.h"
#include "fixture_folder.h"
#include "fuzz_support.h"
#include "safepath.h"
#include "updatepackage.h"
#include "ziparchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace {

using folderfixture::treeEntries;

// Small caps keep each input fast; the logic is that of the real ones.
constexpr qint64 EntryCap = 64 * 1024;
constexpr qint64 TotalCap = 256 * 1024;

// The names the archive's own ftpupdate.cfg gives (what a package carries).
QStringList namedByPackage(const QString &zip) {
    const BoundedZipReader reader(zip);
    for (int i = 0; i < reader.entries().size(); ++i) {
        if (reader.entries().at(i).name.compare(QLatin1String("ftpupdate.cfg"), Qt::CaseInsensitive) == 0)
            return updatePackageNamedFiles(reader.entryData(i, MaxUpdateConfigBytes));
    }
    return QStringList();
}

void unpackOnce(const QString &zip, bool asPackage) {
    const QString base = fuzzDir() + QStringLiteral("/unzip");
    QDir(base).removeRecursively();
    const QString work = base + QStringLiteral("/work");
    const QString outside = base + QStringLiteral("/outside");
    if (!QDir().mkpath(work) || !QDir().mkpath(outside) ||
        !QFile::link(outside, work + QStringLiteral("/link")) ||
        !QFile::link(outside + QStringLiteral("/file.PLU"), work + QStringLiteral("/dangling.PLU")))
        fuzzFail("cannot set up the folders");

    const QStringList before = treeEntries(work);
    QStringList written;
    QString refused;
    ZipEntryFilter accept;
    bool complete = false;
    if (asPackage) {
        const QStringList named = namedByPackage(zip);
        accept = [named](const QString &name) { return updatePackageCarries(name, named); };
        complete = unzipTo(zip, work, &written, EntryCap, accept, &refused, TotalCap);
    } else {
        complete = unzipTo(zip, work, &written, EntryCap, ZipEntryFilter(), &refused, TotalCap);
    }
    FUZZ_CHECK(treeEntries(outside).isEmpty());
    if (!complete) {
        // All of it or nothing: no file moved, no folder made.
        FUZZ_CHECK(written.isEmpty());
        FUZZ_CHECK(treeEntries(work) == before);
    }
    FUZZ_CHECK(!complete || refused.isEmpty());
    FUZZ_CHECK(refused.isEmpty() || written.isEmpty()); // a refused archive writes nothing
    FUZZ_CHECK(written.size() <= MaxZipEntries);
    QSet<QString> parents;
    for (const QString &name : written) {
        FUZZ_CHECK(!name.contains(QChar(0)));
        FUZZ_CHECK(!accept || accept(name));
        // Where the unpacker put it ("\" separates folders too).
        const QString path = confinedPath(work, name);
        FUZZ_CHECK(!path.isEmpty());
        for (QString dir = QFileInfo(path).absolutePath(); dir.size() > work.size();
             dir = QFileInfo(dir).absolutePath())
            parents.insert(QDir(work).relativeFilePath(dir));
    }
    QStringList links;
    for (const QString &entry : treeEntries(work)) {
        const QFileInfo info(work + QLatin1Char('/') + entry);
        if (info.isSymLink())
            links << entry;
        FUZZ_CHECK(info.isSymLink() || info.isDir() || info.isFile());
        // Folders come only as the parents of files written (folder entries make none).
        if (info.isDir() && !info.isSymLink())
            FUZZ_CHECK(parents.contains(entry));
    }
    // Only the links made above (an entry may replace one by a file): the archive made none.
    for (const QString &link : links)
        FUZZ_CHECK(link == QLatin1String("dangling.PLU") || link == QLatin1String("link"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString zip = fuzzFile(QStringLiteral("update.zip"), fuzzBytes(data, size));
    unpackOnce(zip, true);
    unpackOnce(zip, false);
    return 0;
}
