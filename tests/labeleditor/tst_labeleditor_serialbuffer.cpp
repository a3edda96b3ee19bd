/*
 * Checks the circular, doubly linked packet queue and the thread that watches it. The queue cases
 * build packets with packet(), hand them to insert() and read the ring back through order(), which
 * yields priorities from the current first packet onwards. Insertion sorts only behind the first
 * packet, while advance() and remove() change which packet is first. The thread cases construct
 * the queue before the thread that uses it, so on leaving the test the thread object is destroyed
 * before the queue.
 */
#include "labeleditor/serialreceivebuffer.h"

#include <QtTest>

using labeleditor::ComPacket;
using labeleditor::ComPacketQueue;
using labeleditor::RS232_COM;

namespace {

// The priorities of the queue from its first packet round to the last.
QList<int> order(const ComPacketQueue &q) {
    // An empty queue gives an empty list. The marker -999 stands for a broken back link and
    // matches none of the expected lists, so bad linkage fails the comparison.
    QList<int> out;
    const ComPacket *head = q.first();
    if (!head)
        return out;
    const ComPacket *p = head;
    // The ring has no null end, so the walk stops on meeting head again. Testing after the step
    // lets a single packet, which is its own neighbour, be listed once.
    do {
        out << p->priority();
        // Both directions must agree: the successor's predecessor is p.
        if (p->next()->prev() != p)
            return {-999};
        p = p->next();
    } while (p != head);
    return out;
}

ComPacket *packet(int priority, const QByteArray &bytes = QByteArray()) {
    auto *p = new ComPacket(priority);
    // A null array leaves the packet without data, whereas an empty but non-null one would still
    // reach setData() with length 0.
    if (!bytes.isNull())
        p->setData(bytes.constData(), bytes.size());
    return p;
}

} // namespace

class TstLabeleditorSerialbuffer : public QObject {
    Q_OBJECT
private slots:
    void insertKeepsFirstAndOrdersTheRest_data() {
        QTest::addColumn<QList<int>>("inserted");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("5 1 9: the first stays first") << QList<int>{5, 1, 9} << QList<int>{5, 9, 1};
        QTest::newRow("one packet") << QList<int>{3} << QList<int>{3};
        QTest::newRow("low first, higher behind") << QList<int>{1, 2, 3, 4} << QList<int>{1, 4, 3, 2};
        QTest::newRow("falling") << QList<int>{9, 7, 5} << QList<int>{9, 7, 5};
        // 0 stays in front although 2 is higher; behind it the rest falls 2, -1, -3.
        QTest::newRow("negative priorities") << QList<int>{0, -3, -1, 2} << QList<int>{0, 2, -1, -3};
    }
    void insertKeepsFirstAndOrdersTheRest() {
        QFETCH(QList<int>, inserted);
        QFETCH(QList<int>, expected);
        ComPacketQueue q;
        for (int prio : inserted)
            QCOMPARE(q.insert(packet(prio)), 0);
        QCOMPARE(order(q), expected);
        QCOMPARE(q.count(), expected.size());
    }

    // A newcomer goes behind packets of the same priority, so b, c and d leave in the order they
    // came. Comparing pointers is needed because priorities alone could not tell them apart.
    void equalPrioritiesKeepArrivalOrder() {
        ComPacketQueue q;
        ComPacket *a = packet(4, "a");
        ComPacket *b = packet(2, "b");
        ComPacket *c = packet(2, "c");
        ComPacket *d = packet(2, "d");
        for (ComPacket *p : {a, b, c, d})
            QCOMPARE(q.insert(p), 0);
        QCOMPARE(q.first(), a);
        QCOMPARE(a->next(), b);
        QCOMPARE(b->next(), c);
        QCOMPARE(c->next(), d);
        QCOMPARE(d->next(), a);
    }

    void doubleInsertAndStrayRemoveChangeNothing() {
        ComPacketQueue q;
        ComPacket *a = packet(1);
        QCOMPARE(q.insert(a), 0);
        QCOMPARE(q.insert(a), -1);
        QCOMPARE(q.count(), 1);
        // This packet lives on the stack, so a refused remove() must leave it alone and not free
        // it.
        ComPacket stray(7);
        QCOMPARE(q.remove(&stray), -1);
        QCOMPARE(q.insert(nullptr), -1);
        QCOMPARE(q.remove(nullptr), -1);
        QCOMPARE(q.count(), 1);
        // A packet of another queue is refused too.
        ComPacketQueue other;
        // A packet carries its own neighbour links, so joining a second ring would break the
        // first.
        QCOMPARE(other.insert(a), -1);
        QCOMPARE(other.count(), 0);
    }

    // The successor becomes first even when the removed packet was not first: taking 9 out of 5,
    // 9, 1 gives 1, 5, not 5, 1.
    void removeMakesTheSuccessorFirst_data() {
        QTest::addColumn<int>("removeAt");
        QTest::addColumn<QList<int>>("expected");
        // Queue 5, 9, 1 (inserted 5, 1, 9).
        QTest::newRow("the first") << 0 << QList<int>{9, 1};
        QTest::newRow("the middle") << 1 << QList<int>{1, 5};
        QTest::newRow("the last") << 2 << QList<int>{5, 9};
    }
    void removeMakesTheSuccessorFirst() {
        QFETCH(int, removeAt);
        QFETCH(QList<int>, expected);
        ComPacketQueue q;
        for (int prio : {5, 1, 9})
            q.insert(packet(prio));
        ComPacket *p = q.first();
        for (int i = 0; i < removeAt; ++i)
            p = p->next();
        QCOMPARE(q.remove(p), 0);
        QCOMPARE(order(q), expected);
    }

    void removingTheOnlyPacketEmpties() {
        ComPacketQueue q;
        ComPacket *a = packet(1, "xyz");
        q.insert(a);
        QCOMPARE(q.remove(a), 0);
        QVERIFY(!q.first());
        QCOMPARE(q.count(), 0);
        // advance and clear on an empty queue do nothing.
        q.advance();
        QVERIFY(!q.first());
        QCOMPARE(q.clear(), 0);
    }

    void advanceTurnsWithoutRemoving() {
        ComPacketQueue q;
        for (int prio : {5, 1, 9})
            q.insert(packet(prio));
        // Three packets need three turns to come round: 5 9 1, then 9 1 5, then 1 5 9, then 5 9 1
        // again.
        q.advance();
        QCOMPARE(order(q), (QList<int>{9, 1, 5}));
        q.advance();
        q.advance();
        QCOMPARE(order(q), (QList<int>{5, 9, 1}));
        QCOMPARE(q.clear(), 0);
        QCOMPARE(q.count(), 0);
    }

    void setDataCopiesTheBytes() {
        // The zero in the middle shows that the given length, not a terminator, decides how much
        // is copied.
        const char source[] = {1, 2, 0, 4};
        ComPacket p;
        QVERIFY(!p.data());
        QCOMPARE(p.length(), 0);
        p.setData(source, 4);
        QCOMPARE(p.length(), 4);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(p.data()), 4), QByteArray(source, 4));
        QVERIFY(static_cast<const void *>(p.data()) != static_cast<const void *>(source));
        p.setData(nullptr, 3); // no source: zeros of the given count
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(p.data()), 3), QByteArray(3, '\0'));
    }

    // The watching thread sleeps on the queue and ends as soon as it is told
    // to, whether or not packets arrive meanwhile.
    void threadStopsOnRequest() {
        ComPacketQueue q;
        RS232_COM com(q);
        com.start();
        QVERIFY(com.isRunning() || com.isFinished());
        q.insert(packet(3));
        q.insert(packet(4));
        com.requestStop();
        // The wait is bounded so that a thread that misses the request shows up as a failed check.
        QVERIFY(com.wait(10000));
        QVERIFY(com.stopRequested());
        QCOMPARE(q.count(), 2); // it never takes a packet
    }

    // A stop request made before start() must survive it, otherwise the thread would sleep on the
    // empty queue and the wait would time out.
    void threadStoppedBeforeItRunsEndsAtOnce() {
        ComPacketQueue q;
        RS232_COM com(q);
        com.requestStop();
        com.start();
        QVERIFY(com.wait(10000));
    }

    void destroyingARunningThreadStopsIt() {
        ComPacketQueue q;
        auto *com = new RS232_COM(q);
        // The spy counts without an event loop, and it stays valid after the thread object is
        // gone.
        QSignalSpy finished(com, &QThread::finished);
        com->start();
        QVERIFY(com->isRunning());
        // QThread aborts the program if destroyed while running, so the destructor has to request
        // the stop and wait first.
        delete com; // must neither hang nor abort
        QCOMPARE(finished.count(), 1);
    }
};

QTEST_GUILESS_MAIN(TstLabeleditorSerialbuffer)
#include "tst_labeleditor_serialbuffer.moc"
