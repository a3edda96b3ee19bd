/*
 * Hands progress numbers to the relay's own thread through atomics. A setter stores its value
 * first, then emits at once or queues one delivery, which reads whatever is stored when it runs,
 * so values in between are dropped.
 */
#include "manager/progressrelay.h"

#include <QThread>
#include <QTimer>

#include <chrono>

namespace {

qint64 steadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

ProgressRelay::ProgressRelay(QObject *parent) : QObject(parent) {}

void ProgressRelay::setCurrent(qint64 current) {
    m_current = current;
    if (QThread::currentThread() == thread())
        emit currentChanged(current);
    else
        schedule();
}

void ProgressRelay::setTotal(qint64 total) {
    m_total = total;
    if (QThread::currentThread() == thread())
        emit totalChanged(total);
    else
        schedule();
}

void ProgressRelay::schedule() {
    if (m_pending.exchange(true))
        return; // the pending delivery takes the latest values
    // With the last delivery at 1000 ms, a report at 1010 waits 6; one at 1030 gives -14 and needs
    // no timer.
    const qint64 wait = IntervalMs - (steadyMs() - m_lastDeliveryMs.load());
    // The timer has to be started on the relay's thread, hence the queued call.
    QMetaObject::invokeMethod(
        this,
        [this, wait] {
            if (wait > 0)
                QTimer::singleShot(int(wait), this, [this] { deliver(); });
            else
                deliver();
        },
        Qt::QueuedConnection);
}

void ProgressRelay::deliver() {
    // Cleared before the values are read: a report after the read schedules
    // a delivery of its own.
    m_pending = false;
    m_lastDeliveryMs = steadyMs();
    const qint64 total = m_total.load();
    const qint64 current = m_current.load();
    // -1 marks a number nobody has reported yet; it is not sent.
    if (total >= 0)
        emit totalChanged(total);
    if (current >= 0)
        emit currentChanged(current);
}
