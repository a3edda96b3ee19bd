#pragma once

#include <QSqlDatabase>
#include <QString>

#include <memory>

class QSqlQuery;

// The sales data base: one SQLite file, programFilePath("DB/VKT500.db").
//
// Connections: the main window keeps Qt's default connection for the report
// dialogs (GUI thread only). Code on any other thread works through the
// connection of its own thread (threadSalesDatabase). Every connection runs
// the file in WAL journal mode with a busy time-out, so a report that holds a
// read transaction never makes a writer fail, and a writer waits (bounded)
// for another writer instead of failing.

// Absolute path of the data base file.
QString salesDatabasePath();

// Milliseconds a connection waits for a lock held by another connection.
constexpr int SalesDbBusyTimeoutMs = 10000;

// Adds (or takes again) the QSQLITE connection of that name on the data base
// file, creates the DB directory when missing and opens the connection when
// it is closed or points at another file. Returns the handle, open or not.
QSqlDatabase openSalesDatabase(const QString &connectionName);

// The main window's start-up: opens the default connection and creates and
// migrates the schema (tables, indexes, seed rows). Returns the handle; when
// the file cannot be opened the handle is closed and nothing was created.
QSqlDatabase initSalesDatabase();

// Creates and migrates the schema on an open connection. False when the
// set-up stopped early (the unit insert could not be prepared).
bool createSalesSchema(QSqlDatabase db);

// Opens the default connection again when it is not open (report dialogs).
void openDatabaseIfClosed();

// Adds the column to the table when the table's stored create text does not
// hold the definition (name, one blank, type). Only the program's own
// constants reach the statements.
void addColumnIfMissing(QSqlQuery &query, const QString &table, const QString &definition);

// The connection of the calling thread: named after the thread, opened when
// it is not open, moved to the current data base path when the program
// directory changed. Removed again when the thread ends (or by
// closeThreadSalesDatabase).
QSqlDatabase threadSalesDatabase();
QString threadSalesConnectionName();
// The statement of that id prepared once on the calling thread's connection
// (db must be that connection, open); kept until the connection goes. Null
// when db is another connection or the prepare failed: the caller prepares
// its own.
QSqlQuery *threadSalesStatement(const QSqlDatabase &db, int id, const char *sql);
// Forgets the statements of the calling thread's connection (they failed,
// e.g. because the connection was closed and opened again).
void dropThreadSalesStatements();
void closeThreadSalesDatabase();

// Writers of this process waiting for (or about to take) the write lock: a
// long walk that holds it gives way between two of its steps while one is
// waiting, instead of only at the end of its time slice.
class SalesWriterWaiting {
public:
    SalesWriterWaiting();
    ~SalesWriterWaiting();
    static bool any();

private:
    SalesWriterWaiting(const SalesWriterWaiting &) = delete;
    SalesWriterWaiting &operator=(const SalesWriterWaiting &) = delete;
};

// Work that another thread does on the calling thread's connection on its
// behalf (an upload's inserts, written while the next records arrive). The
// connection is never used by both at once: threadSalesDatabase settles the
// lane (waits until it is idle) before it hands the connection out, and the
// lane goes before the connection closes.
class ThreadSalesLane {
public:
    virtual ~ThreadSalesLane() = default;
    virtual void settle() = 0;
};
// Installs (or, with null, ends) the calling thread's lane.
void setThreadSalesLane(std::unique_ptr<ThreadSalesLane> lane);
ThreadSalesLane *threadSalesLane();
