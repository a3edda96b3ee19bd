#pragma once

// What the sales upload tests share: the records the emulated scale holds,
// the set-up of a test (program directory, emulated scale with its records,
// an empty sales data base) and what the data base holds afterwards.

#include "fixture_comm.h"
#include "sales/salesdatabase.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>

// n sales records, serial numbers first..first+n-1, each with its own price
// (1.25 x serial).
inline QJsonArray sales(int n, int first = 1) {
    QJsonArray out;
    for (int i = first; i < first + n; ++i)
        out.append(QJsonObject{{"LFCode", 100 + i},
                               {"PluName", QStringLiteral("Item %1").arg(i)},
                               {"SaleTime", "20260310081500"},
                               {"TotalPrice", 1.25 * i},
                               {"SerialNum", i}});
    return out;
}

// first, first+1, ..., last.
inline QList<int> range(int first, int last) {
    QList<int> out;
    for (int i = first; i <= last; ++i)
        out << i;
    return out;
}

// The set-up of an upload test: the fixture, an empty sales data base and
// the scale holding records; false (fx.lastError() tells why, when the
// fixture failed) when any of it could not be made.
inline bool setUpSalesUpload(CommFixture &fx, const QJsonArray &records,
                             const CommFixture::Options &options = CommFixture::Options()) {
    if (!fx.setUp(options) || !initSalesDatabase().isOpen())
        return false;
    fx.emulator().setSales(records);
    return true;
}

inline void dropDefaultConnection() {
    {
        QSqlDatabase db = QSqlDatabase::database(QLatin1String(QSqlDatabase::defaultConnection), false);
        if (db.isValid())
            db.close();
    }
    QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));
}

// The serial numbers of the stored rows (the ticket numbers of the ordinary
// edition), in row order: a record stored twice shows twice.
inline QList<int> storedSerials() {
    QList<int> out;
    QSqlQuery q(openSalesDatabase(QLatin1String(QSqlDatabase::defaultConnection)));
    if (q.exec(QStringLiteral("select TickNo from Sales order by ID")))
        while (q.next())
            out << q.value(0).toInt();
    return out;
}

// SQLite opens a file whose header asks for a newer writer (write version
// above 2) read-only, whoever runs the program (root ignores file modes).
inline bool setWriteVersion(const QString &path, char version) {
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite) || !f.seek(18))
        return false;
    return f.write(&version, 1) == 1;
}
