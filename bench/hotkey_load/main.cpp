// Loads a hotkey sheet whose key file has many lines against a large PLU
// list: the key lookup alone (index built once, one look-up per PLU) and the
// editor's whole sheet load through the real window, at 100,000 keys x
// 100,000 PLUs and at 1,000,000 keys x 100,000 PLUs, and a scan of the lines
// per PLU as the anchor the look-up is compared with. Each time is printed
// beside its goal and as a ratio to it (at most 1.0 meets the goal).
//
// Run with QT_QPA_PLATFORM=offscreen.

#include "hotkey/hotkeyfile.h"
#include "app/localcodepage.h"
#include "app/programdir.h"
#include "app/tables.h"
#include "jobs/tplu.h"
#include "hotkey/ui/yxsethotkey.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int Plus = 100000;
// The goals: the look-up is linear (a few tens of ns a line), the whole load
// stays within what a user waits for without a word.
constexpr double LookupGoalMs = 100.0;
constexpr double SheetGoalMs = 2000.0;

void report(const char *what, int keys, double ms, double goalMs) {
    std::printf("%-22s %8d keys x %d PLUs: %9.1f ms   goal %7.1f ms   ratio %.2f\n", what, keys, Plus, ms, goalMs,
                ms / goalMs);
}

// Key line k names PLU (k * 7919) mod (2 * Plus) + 1: half the PLUs are on
// some key, some on several (the first wins).
QStringList keyLines(int keys) {
    QStringList lines;
    lines.reserve(keys);
    for (int k = 0; k < keys; ++k)
        lines << QString::number(qint64(k) * 7919 % (2 * Plus) + 1);
    return lines;
}

TPluList plus() {
    TPluList list;
    list.reserve(Plus);
    for (int i = 0; i < Plus; ++i) {
        TPLU p;
        p.setLFCode(i + 1);
        p.setPluName(QByteArray("PLU ") + QByteArray::number(i + 1));
        list.append(p);
    }
    return list;
}

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QTemporaryDir tmp;
    if (!tmp.isValid())
        return 1;
    setProgramDir(tmp.path());
    g_WorkDir = tmp.path();
    setLocalCodecName("windows-1252");
    const TPluList list = plus();

    for (int keys : {100000, 1000000}) {
        const QStringList lines = keyLines(keys);
        const HotkeyKeyList parsed = parseHotkeyLines(lines);

        // Once to warm the allocator, then timed.
        { const HotkeyIndex warm(parsed); }
        QElapsedTimer clock;
        clock.start();
        const HotkeyIndex index(parsed);
        qint64 sum = 0;
        for (const TPLU &p : list)
            sum += index.keyOf(p.LFCode());
        report("key look-up", keys, clock.nsecsElapsed() / 1e6, LookupGoalMs);
        if (sum < 0)
            return 1;
        if (keys == 100000) {
            // The anchor: a scan of the lines per PLU, as the load once did.
            clock.restart();
            qint64 scanned = 0;
            for (const TPLU &p : list)
                scanned += hotkeyOfPlu(parsed, p.LFCode());
            report("scan per PLU (anchor)", keys, clock.nsecsElapsed() / 1e6, LookupGoalMs);
            if (scanned != sum)
                return 1;
        }

        const QString keyName = QStringLiteral("bench%1.key").arg(keys);
        if (!writeHotkeyFile(tmp.filePath(keyName), lines))
            return 1;
        YxSetHotKey editor(keyName);
        editor.setSourcePlus(list);
        clock.restart();
        editor.prepare();
        report("sheet load (window)", keys, clock.nsecsElapsed() / 1e6, SheetGoalMs);
    }
    return 0;
}
