#include "app/ui/startup.h"

#include "app/baseconfig.h"
#include "app/programdir.h"
#include "app/ui/prompt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QSharedMemory>
#include <QSystemSemaphore>
#include <QTranslator>

#include <memory>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

bool g_IsChineseUi = false;

const char *const SingleInstanceSemaphoreKey = "VAZAZ500";
const char *const SingleInstanceMemoryKey = "VAZAZ500Object";

QString userInstanceKey(const char *key, uint userId) {
    return QStringLiteral("%1-%2").arg(QLatin1String(key)).arg(userId);
}

QString userInstanceKey(const char *key) {
#ifdef Q_OS_UNIX
    return userInstanceKey(key, uint(getuid()));
#else
    // Named objects are per session already.
    return QString::fromLatin1(key);
#endif
}

SingleInstanceGuard::SingleInstanceGuard(const QString &semaphoreKey, const QString &memoryKey)
    : m_semaphore(new QSystemSemaphore(semaphoreKey, 1, QSystemSemaphore::Open)),
      m_memory(new QSharedMemory(memoryKey)) {}

SingleInstanceGuard::~SingleInstanceGuard() {
    release();
    delete m_memory;
    delete m_semaphore;
}

bool SingleInstanceGuard::acquire() {
    if (m_memory->isAttached())
        return true;
    // The semaphore makes the test-and-create one step among managers started
    // at the same moment. (A System V semaphore is undone when its holder
    // dies, so a crash inside this block blocks nobody.)
    m_semaphore->acquire();
    {
        // A segment nobody is attached to was left by a run that crashed:
        // attaching and detaching again removes it (the last one out frees
        // it). A live manager stays attached, so its segment survives.
        QSharedMemory stale(m_memory->key());
        if (stale.attach())
            stale.detach();
    }
    const bool created = m_memory->create(1, QSharedMemory::ReadWrite);
    m_semaphore->release();
    return created;
}

QString SingleInstanceGuard::memoryKey() const {
    return m_memory->key();
}

bool SingleInstanceGuard::isHeld() const {
    return m_memory->isAttached();
}

void SingleInstanceGuard::release() {
    if (m_memory->isAttached())
        m_memory->detach();
}

namespace {
std::unique_ptr<SingleInstanceGuard> g_guard;
}

bool acquireSingleInstance() {
    if (!g_guard)
        g_guard = std::make_unique<SingleInstanceGuard>();
    return g_guard->acquire();
}

void releaseSingleInstance() {
    g_guard.reset();
}

void showAlreadyRunningMessage() {
    prompt().message(
        nullptr, Prompt::Kind::Information, QCoreApplication::translate("GlobalApplication", "Info"),
        QCoreApplication::translate("GlobalApplication",
                                    "The program is already running and cannot be opened repeatedly"),
        QMessageBox::Ok);
}

QString languageCode(BaseConfig &config) {
    const QString group = QStringLiteral("Language");
    const QString key = QStringLiteral("Language");
    const QString fallback = QStringLiteral("en_US");
    QString code = config.getString(group, key, fallback);
    if (code.isEmpty()) {
        config.setValue(group, key, fallback);
        code = fallback;
    }
    return code;
}

bool isChineseLanguage(const QString &code) {
    return code.compare(QLatin1String("zh_CN"), Qt::CaseInsensitive) == 0 ||
           code.compare(QLatin1String("zh_TW"), Qt::CaseInsensitive) == 0;
}

QString safeLanguageCode(const QString &code) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_]+$"));
    return plain.match(code).hasMatch() ? code : QStringLiteral("en_US");
}

QString translationFilePath(const QString &code) {
    return programDir() + QStringLiteral("/Lang/VKT_") + safeLanguageCode(code) + QStringLiteral(".qm");
}

bool installTranslator(QTranslator &translator, const QString &code, QCoreApplication *app) {
    const bool loaded = translator.load(translationFilePath(code));
    if (!app)
        app = QCoreApplication::instance();
    // Qt's first: the translator installed last is asked first, and the
    // program's own texts win where both have one.
    installQtTranslations(code, app);
    if (app)
        app->installTranslator(&translator);
    return loaded;
}

bool installQtTranslations(const QString &code, QCoreApplication *app) {
    // One for the whole process: the programs' own translators come and go
    // (tests start both programs in turn), Qt's follows the last language.
    static std::unique_ptr<QTranslator> qtTranslator;
    if (!app)
        app = QCoreApplication::instance();
    if (qtTranslator) {
        QCoreApplication::removeTranslator(qtTranslator.get());
        qtTranslator.reset();
    }
    auto t = std::make_unique<QTranslator>();
    if (!t->load(QStringLiteral("qtbase_") + safeLanguageCode(code),
                 QLibraryInfo::location(QLibraryInfo::TranslationsPath)))
        return false;
    if (app)
        app->installTranslator(t.get());
    qtTranslator = std::move(t);
    return true;
}
