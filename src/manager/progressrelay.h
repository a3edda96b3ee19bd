#pragma once

#include <QObject>

#include <atomic>

// Carries a transfer's progress from the communication thread to the GUI
// thread at a bounded rate. A sales upload reports every record, tens of
// thousands a second; one queued event per report would keep the GUI
// thread from drawing. The relay keeps the latest count and total and has
// at most one delivery pending, made no sooner than IntervalMs after the
// one before, so the window gets a few updates per frame and the count it
// shows is never more than about one interval behind. Reports made on the
// relay's own thread are delivered at once.
class ProgressRelay : public QObject {
    Q_OBJECT
public:
    static constexpr int IntervalMs = 16;

    explicit ProgressRelay(QObject *parent = nullptr);

    // Any thread.
    void setCurrent(qint64 current);
    void setTotal(qint64 total);

signals:
    // On the relay's thread: the total first, then the count.
    void totalChanged(qlonglong total);
    void currentChanged(qlonglong current);

private:
    void schedule();
    void deliver();

    std::atomic<qint64> m_current{-1};
    std::atomic<qint64> m_total{-1};
    std::atomic<bool> m_pending{false};
    std::atomic<qint64> m_lastDeliveryMs{0};
};
