// A received ftpupdate.cfg taken over into SYSTEM.CFG and the table of
// scales. A refused file changes nothing; an applied one changes only keys
// SYSTEM.CFG already has and puts only names that stay in the work folder
// into the table.
#include "fuzz_support.h"
#include "app/plainini.h"
#include "app/safepath.h"
#include "transfer/updatepackage.h"
#include "app/yxconfig.h"

#include <QDir>
#include <QFile>
#include <QStandardItem>
#include <QStandardItemModel>

namespace {

// A file that cannot be opened gives the same empty result as an empty file.
QByteArray fileBytes(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString work = fuzzDir() + QStringLiteral("/updateconfig");
    // Starts from an empty folder, so the outcome depends on this input alone and not on what an
    // earlier one left.
    QDir(work).removeRecursively();
    if (!QDir().mkpath(work))
        fuzzFail("cannot make the work folder");
    const QString systemPath = work + QStringLiteral("/SYSTEM.CFG");
    {
        // The block closes the file, and so flushes it, before it is read again by path.
        QFile f(systemPath);
        if (!f.open(QIODevice::WriteOnly) ||
            f.write("[Default]\nCopies=1\nIsPrintDate=false\nPosition=2\n[User Weight Unit]\n0=kg\n") < 0)
            fuzzFail("cannot write SYSTEM.CFG");
    }
    {
        QFile f(work + QStringLiteral("/ftpupdate.cfg"));
        const QByteArray bytes = fuzzBytes(data, size);
        // A short write would test other bytes than the input, so it stops the run.
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            fuzzFail("cannot write ftpupdate.cfg");
    }
    QStandardItemModel model(2, 16);
    // Each cell starts as "old" so that a change shows; only row 0 is checked.
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 16; ++column)
            model.setItem(row, column, new QStandardItem(QStringLiteral("old")));
        model.item(row, 0)->setData(row == 0 ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    }
    const QByteArray before = fileBytes(systemPath);

    AppliedUpdate applied;
    QStringList keysAfter;
    {
        // The settings object is destroyed at the end of this block, so the byte comparison below
        // also covers anything written on destruction.
        YxConfig system(systemPath, nullptr, YxConfig::Detached);
        const QStringList keysBefore = system.groupKeys(QStringLiteral("Default"));
        applied = applyUpdateConfig(work, system, &model);
        keysAfter = system.groupKeys(QStringLiteral("Default"));
        FUZZ_CHECK(keysAfter.size() == keysBefore.size());
    }
    FUZZ_CHECK(applied.result == 0 || applied.result == -1);
    // More keys than a package's own settings ever hold: refused.
    QSettings::SettingsMap keys;
    // Counts the keys independently from the raw input. The check runs one way only: a file with
    // fewer keys may still be refused for another reason.
    parsePlainIni(fuzzBytes(data, size), keys);
    if (keys.size() > MaxUpdateConfigKeys)
        FUZZ_CHECK(applied.result == -1);
    if (applied.result == -1) {
        FUZZ_CHECK(!applied.cellsChanged);
        FUZZ_CHECK(fileBytes(systemPath) == before);
    }
    for (int row = 0; row < 2; ++row) {
        for (int column = 1; column < 16; ++column) {
            const QString text = model.item(row, column)->text();
            // Only columns 6 to 10 of the checked row may change, and only when the result is 0.
            // After such a result, row 0 column 7 goes on to the name check, while column 11 and
            // all of row 1 must still read "old".
            if (row == 1 || applied.result != 0 || column < 6 || column > 10) {
                FUZZ_CHECK(text == QLatin1String("old"));
                continue;
            }
            // An empty result from confinedPath counts as a name that leaves the work folder.
            FUZZ_CHECK(text.isEmpty() || text == QLatin1String("old") || !confinedPath(work, text).isEmpty());
        }
    }
    return 0;
}
