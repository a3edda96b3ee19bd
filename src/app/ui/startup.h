#pragma once

#include <QString>

class BaseConfig;
class QCoreApplication;
class QSharedMemory;
class QSystemSemaphore;
class QTranslator;

// Start-up pieces of the manager that main() strings together.

// True when the interface language is "zh_CN" or "zh_TW" (any case); shows
// the rare-character features. False until main() sets it.
extern bool g_IsChineseUi;

// Keys of the single-instance guard.
extern const char *const SingleInstanceSemaphoreKey; // "VAZAZ500"
extern const char *const SingleInstanceMemoryKey;    // "VAZAZ500Object"
// A key of the guard for one user: named system objects are machine-wide
// here, so the key carries the user's id ("VAZAZ500-1000"), and a manager
// that another user runs on the same machine blocks nobody else's.
QString userInstanceKey(const char *key, uint userId);
// userInstanceKey for the user running this process.
QString userInstanceKey(const char *key);

// Marks a running manager for as long as it is alive: a 1-byte shared-memory
// segment created under a system semaphore. A segment left behind by a run
// that crashed (nobody attached) is removed before the create, so it never
// blocks a later start; a segment that a live manager holds stays.
class SingleInstanceGuard {
public:
    explicit SingleInstanceGuard(const QString &semaphoreKey = userInstanceKey(SingleInstanceSemaphoreKey),
                                 const QString &memoryKey = userInstanceKey(SingleInstanceMemoryKey));
    ~SingleInstanceGuard(); // detaches (the last one out frees the segment)
    SingleInstanceGuard(const SingleInstanceGuard &) = delete;
    SingleInstanceGuard &operator=(const SingleInstanceGuard &) = delete;

    // True when this process now holds the segment (no other manager runs).
    bool acquire();
    bool isHeld() const;
    QString memoryKey() const;
    // Detaches early; the destructor does the same.
    void release();

private:
    QSystemSemaphore *m_semaphore;
    QSharedMemory *m_memory;
};

// main()'s form: acquires the program-wide guard (kept until
// releaseSingleInstance() or process end). False when another manager runs.
bool acquireSingleInstance();
void releaseSingleInstance();
// The message of a second start: information box without parent, title
// "Info", text "The program is already running and cannot be opened
// repeatedly", through the prompt seam.
void showAlreadyRunningMessage();

// Group "Language", key "Language" of the settings (default "en_US"). An
// empty stored value is replaced by "en_US" in the file; a missing key
// writes nothing. The code is returned as stored (case kept).
QString languageCode(BaseConfig &config);
// True for "zh_CN" and "zh_TW" in any case.
bool isChineseLanguage(const QString &code);
// A language code goes into a file name only when it is plain letters and
// "_" (and not empty); anything else gives "en_US".
QString safeLanguageCode(const QString &code);
// programDir() + "/Lang/VKT_" + safeLanguageCode(code) + ".qm".
QString translationFilePath(const QString &code);
// Loads translationFilePath(code) into translator and installs it in the
// application whatever the load gave; returns whether the file loaded.
// Qt's own texts (standard buttons, the font and file dialogs) follow
// through installQtTranslations.
bool installTranslator(QTranslator &translator, const QString &code, QCoreApplication *app = nullptr);
// Qt's own translations of the language ("qtbase_" + code from Qt's
// translations folder, Debian's qttranslations5-l10n), installed beside the
// program's; a second call replaces the first. False when Qt has none for it
// (English needs none).
bool installQtTranslations(const QString &code, QCoreApplication *app = nullptr);
