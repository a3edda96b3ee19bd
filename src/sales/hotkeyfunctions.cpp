/*
 * Replaces entries of the caller's hotkey list in place from rows of an SQLite file. The loader
 * owns the connection from opening to removal; the overlay step only queries through it.
 */
#include "sales/hotkeyfunctions.h"

#include "app/programdir.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>
#include <QVariant>

namespace {

// Qt keeps connections in one program-wide list by name, so two threads loading at once need
// different names.
QString connectionNameForThisThread() {
    return QStringLiteral("HotkeyFunDetail_%1")
        .arg(reinterpret_cast<quintptr>(QThread::currentThreadId()), 0, 16);
}

int overlay(QSqlDatabase &db, QStringList &hotkeys) {
    QSqlQuery query(db);
    if (!query.prepare(QStringLiteral("SELECT iHotKey, KeyValue FROM HotkeyFunDetail")) || !query.exec())
        return -1;
    int replaced = 0;
    while (query.next()) {
        bool ok = false;
        const qlonglong key = query.value(0).toLongLong(&ok);
        // Tested in 64 bits before the cast to int, so a huge key can't wrap into range; with 10
        // entries, keys 1 to 10 pass and go to indexes 0 to 9.
        if (!ok || key < 1 || key > hotkeys.size())
            continue;
        hotkeys[int(key - 1)] = QString::number(query.value(1).toLongLong());
        ++replaced;
    }
    return replaced;
}

} // namespace

int loadHotkeyFunctions(QStringList &hotkeys) {
    const QString path = programFilePath(QStringLiteral("DB/VKT500.db"));
    if (!QFileInfo(path).isFile())
        return -1;

    const QString name = connectionNameForThisThread();
    int result = -1;
    {
        // This handle must be gone before removeDatabase() runs, hence the inner block; the query
        // has already ended with overlay().
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        // Read only: the GUI thread's writers own the file.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
        if (db.open()) {
            result = overlay(db, hotkeys);
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return result;
}
