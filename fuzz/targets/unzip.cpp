// Update archives: the unpacker with a folder that already holds a symbolic
// link leading out, once as a received update package (only the kinds of
// file a package carries) and once for any name. Nothing may land outside
// the target folder, no link may be made, and every name reported written
// is a plain file of the target that the filter lets in.
#include "fuzz_support.h"
#include "updatepackage.h"
#include "ziparchive.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {

// Every entry below dir (files, folders, links), relative names.
QStringList tree(const QString &dir) {
    QStringList out;
    QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(dir).relativeFilePath(it.next());
    return out;
}

void unpackOnce(const QString &zip, const ZipEntryFilter &accept) {
    const QString base = fuzzDir() + QStringLiteral("/unzip");
    QDir(base).removeRecursively();
    const QString work = base + QStringLiteral("/work");
    const QString outside = base + QStringLiteral("/outside");
    if (!QDir().mkpath(work) || !QDir().mkpath(outside) ||
        !QFile::link(outside, work + QStringLiteral("/link")) ||
        !QFile::link(outside + QStringLiteral("/file.PLU"), work + QStringLiteral("/dangling.PLU")))
        fuzzFail("cannot set up the folders");

    QStringList written;
    QString refused;
    const bool complete = unzipTo(zip, work, &written, 64 * 1024, accept, &refused);
    FUZZ_CHECK(tree(outside).isEmpty());
    FUZZ_CHECK(!complete || refused.isEmpty());
    FUZZ_CHECK(refused.isEmpty() || written.isEmpty()); // a refused archive writes nothing
    FUZZ_CHECK(written.size() <= MaxZipEntries);
    for (const QString &name : written) {
        FUZZ_CHECK(!name.contains(QChar(0)));
        FUZZ_CHECK(!accept || accept(name));
    }
    QStringList links;
    for (const QString &entry : tree(work)) {
        const QFileInfo info(work + QLatin1Char('/') + entry);
        if (info.isSymLink())
            links << entry;
        FUZZ_CHECK(info.isSymLink() || info.isDir() || info.isFile());
    }
    // Only the links made above (an entry may replace one by a file): the archive made none.
    for (const QString &link : links)
        FUZZ_CHECK(link == QLatin1String("dangling.PLU") || link == QLatin1String("link"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString zip = fuzzFile(QStringLiteral("update.zip"), fuzzBytes(data, size));
    unpackOnce(zip, updatePackageCarries);
    unpackOnce(zip, ZipEntryFilter());
    return 0;
}
