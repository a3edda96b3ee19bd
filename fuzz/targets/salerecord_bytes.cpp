// A sales record from its 308 bytes, stored by the writer into a data base.
#include "fuzz_support.h"
#include "sales/salesdatabase.h"
#include "sales/salesrecordwriter.h"
#include "sales/tsalerecord.h"

#include <QSqlDatabase>
#include <QSqlQuery>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // Built once, on the first input, and kept for the whole process: an in-memory SQLite data
    // base lives only as long as its connection, and making the schema for each input would be
    // slow.
    static QSqlDatabase db = [] {
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fuzz"));
        d.setDatabaseName(QStringLiteral(":memory:"));
        if (!d.open() || !createSalesSchema(d))
            fuzzFail("no sales data base");
        return d;
    }();
    static int stored = 0;
    const TSaleRecord r = TSaleRecord::fromBytes(fuzzBytes(data, size));
    gstTicketNumber(r);
    insertSalesRecords(db, r);
    SalesDepartment dept;
    insertGstSalesRecords(db, r, dept);
    // Empties the table after inputs 1000, 2000 and so on, so rows do not pile up in memory.
    if (++stored % 1000 == 0) {
        QSqlQuery q(db);
        q.exec(QStringLiteral("DELETE FROM Sales"));
    }
    return 0;
}
