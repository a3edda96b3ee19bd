// The PLU batch text written straight from the records must be, byte for
// byte, the indented JSON document of the same PLU objects.
#include "comm/thread/plujson.h"
#include "jobs/tplu.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

#include <cmath>
#include <limits>

namespace {

// The number passed in sets code, name and price together: plainPlu(3) has LF code 3, name "Item
// 3" and price 300. Records with different numbers therefore differ in the text output, and a
// swapped or repeated record shows up in the comparison.
TPLU plainPlu(int lf)
{
    TPLU p;
    p.setLFCode(lf);
    p.setPluName(QByteArray("Item ") + QByteArray::number(lf));
    p.setUnitPrice(100 * lf);
    return p;
}

} // namespace

// QTest keeps the column's values in QVariant, so the list type has to be declared to the
// meta-type system, at global scope and before addColumn and QFETCH use it.
Q_DECLARE_METATYPE(QList<TPLU>)

class TstCommPluJson : public QObject {
    Q_OBJECT
private slots:
    void sameAsTheJsonDocument_data()
    {
        QTest::addColumn<QList<TPLU>>("records");
        // Gives a copy of plainPlu(7) with the change applied, so a row departs from a plain
        // record only in the fields it sets.
        auto with = [](auto &&change) {
            TPLU p = plainPlu(7);
            change(p);
            return p;
        };
        QTest::newRow("one default record") << QList<TPLU>{TPLU()};
        QTest::newRow("four records") << QList<TPLU>{plainPlu(1), plainPlu(2), plainPlu(3), plainPlu(4)};
        QTest::newRow("quotes, backslash, controls")
            << QList<TPLU>{with([](TPLU &p) {
                   // A hex escape runs on as long as hex digits follow. The letters g and h are
                   // not hex digits, so \x01 and \x1f end where they should.
                   p.setPluName("a \"b\" c\\d\te\nf\x01g\x1fh\x7f");
                   p.setCode("x\"y");
                   p.setPluName2("\b\f\r");
               })};
        QTest::newRow("8-bit texts") << QList<TPLU>{with([](TPLU &p) {
            p.setPluName("Caf\xc3\xa9 \xe4\xb8\xad");
            p.setSupplierId("\xc3\xbc");
        })};
        QTest::newRow("whole and fractional doubles") << QList<TPLU>{with([](TPLU &p) {
            p.setTare(0.25);
            p.setPackageWeight(1.0);
            p.setVAT(0.19);
            p.setAftertaxUP(119.5);
            p.setMinWeight(0.01);
            p.setMaxWeight(15.0);
            p.setPCSTotalPrice(-3.0);
        })};
        QTest::newRow("large and tiny doubles") << QList<TPLU>{with([](TPLU &p) {
            p.setTare(1e20);
            // This is 2^53 + 1, which a double cannot hold; it is rounded to 9007199254740992.
            p.setPackageWeight(9007199254740993.0);
            p.setVAT(1e-7);
            p.setAftertaxUP(123456789.125);
            p.setMinWeight(-0.0);
            p.setMaxWeight(4503599627370496.5);
        })};
        QTest::newRow("not finite") << QList<TPLU>{with([](TPLU &p) {
            // JSON has no notation for infinity or NaN, and QJsonDocument writes null for both.
            p.setTare(std::numeric_limits<double>::infinity());
            p.setVAT(std::nan(""));
        })};
        QTest::newRow("integer extremes and flags") << QList<TPLU>{with([](TPLU &p) {
            p.setLFCode(std::numeric_limits<qint32>::min());
            p.setBarCode(std::numeric_limits<qint32>::max());
            p.setQtyUnit(255);
            p.setIsChgPrice(2);
        })};
    }
    void sameAsTheJsonDocument()
    {
        QFETCH(QList<TPLU>, records);
        QJsonArray array;
        for (const TPLU &p : records)
            array.append(pluJsonObject(p));
        const QByteArray expected = QJsonDocument(array).toJson(QJsonDocument::Indented);
        const QVector<TPLU> v = records.toVector();
        // The function takes a pointer and a count, hence the copy into a QVector, whose elements
        // lie side by side in memory.
        QCOMPARE(pluBatchJson(v.constData(), v.size()), expected);
    }
};

QTEST_GUILESS_MAIN(TstCommPluJson)
#include "tst_comm_plujson.moc"
