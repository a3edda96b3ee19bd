#include "fuzz_support.h"

#include "app/localcodepage.h"
#include "app/programdir.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {
QTemporaryDir *g_dir = nullptr;
} // namespace

QString fuzzDir() {
    return g_dir ? g_dir->path() : QString();
}

QString fuzzFile(const QString &name, const QByteArray &bytes) {
    const QString path = fuzzDir() + QLatin1Char('/') + name;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        fuzzFail("cannot write the input file");
    return path;
}

void fuzzFail(const char *what) {
    std::fprintf(stderr, "fuzz invariant broken: %s\n", what);
    std::fflush(stderr);
    std::abort();
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    static int appArgc = 1;
    static char name[] = "vkt-fuzz";
    static char *appArgv[] = {name, nullptr};
    (void)argc;
    (void)argv;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QCoreApplication app(appArgc, appArgv);
    // The inputs' files go to memory where the machine has it: the atomic
    // writers sync every file they replace, and a sync to a disk per input
    // would bound the run at some tens of inputs a second.
    const QString memory = QStringLiteral("/dev/shm");
    g_dir = QFileInfo(memory).isDir() && QFileInfo(memory).isWritable()
                ? new QTemporaryDir(memory + QStringLiteral("/vkt-fuzz-XXXXXX"))
                : new QTemporaryDir;
    if (!g_dir->isValid()) {
        delete g_dir;
        g_dir = new QTemporaryDir;
    }
    setProgramDir(g_dir->path());
    // The folder goes at exit, after whatever the inputs made later (objects
    // made after this point are destroyed before it).
    std::atexit([] {
        delete g_dir;
        g_dir = nullptr;
    });
    // One code page for every run, so that a replay behaves as the run that
    // found the input (VKT_FUZZ_CODEPAGE picks another, e.g. GBK).
    const QByteArray codePage = qEnvironmentVariableIsSet("VKT_FUZZ_CODEPAGE")
                                    ? qgetenv("VKT_FUZZ_CODEPAGE")
                                    : QByteArray("UTF-8");
    setLocalCodecName(codePage);
    return 0;
}
