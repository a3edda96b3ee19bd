/*
 * Holds received packets in a circular, priority-ordered list and runs a thread that watches it.
 * One mutex guards the links, and each change wakes the threads waiting on the queue's condition.
 * The watcher keeps a plain pointer to its queue, so the queue has to outlive the thread.
 */
#include "labeleditor/serialreceivebuffer.h"

#include <QMutexLocker>

#include <cstring>

namespace labeleditor {

void ComPacket::setData(const void *source, int count) {
    if (count < 0)
        count = 0;
    // One zeroed byte more than asked for: 3 bytes take 4, the last being 0. The old buffer lives
    // until the copy is done, so source may point into it.
    std::unique_ptr<quint8[]> buffer(new quint8[size_t(count) + 1]());
    if (source && count > 0)
        std::memcpy(buffer.get(), source, size_t(count));
    m_data = std::move(buffer);
    m_length = count;
}

ComPacketQueue::~ComPacketQueue() {
    clear();
}

// The queue takes over the packet only when this returns 0.
int ComPacketQueue::insert(ComPacket *packet) {
    if (!packet)
        return -1;
    QMutexLocker lock(&m_mutex);
    if (packet->m_prev || packet->m_next)
        return -1;
    // A lone packet links to itself, so its links are set and it counts as queued.
    if (!m_head) {
        m_head = packet;
        packet->m_prev = packet;
        packet->m_next = packet;
    } else {
        // The first packet stays first; the rest fall by priority, equal
        // priorities in arrival order.
        ComPacket *at = m_head->m_next;
        // Behind the first packet, priorities 5 and 3 with a new 4: 5 is passed, 3 stops the walk,
        // and 4 goes between them.
        while (at != m_head && at->m_priority >= packet->m_priority)
            at = at->m_next;
        packet->m_next = at;
        packet->m_prev = at->m_prev;
        at->m_prev->m_next = packet;
        at->m_prev = packet;
    }
    m_changed.wakeAll();
    return 0;
}

ComPacket *ComPacketQueue::first() const {
    QMutexLocker lock(&m_mutex);
    return m_head;
}

void ComPacketQueue::advance() {
    QMutexLocker lock(&m_mutex);
    if (m_head) {
        m_head = m_head->m_next;
        m_changed.wakeAll();
    }
}

int ComPacketQueue::remove(ComPacket *packet) {
    if (!packet)
        return -1;
    {
        QMutexLocker lock(&m_mutex);
        if (!packet->m_prev || !packet->m_next)
            return -1;
        if (packet->m_next == packet) {
            m_head = nullptr;
        } else {
            packet->m_prev->m_next = packet->m_next;
            packet->m_next->m_prev = packet->m_prev;
            m_head = packet->m_next;
        }
        packet->m_prev = nullptr;
        packet->m_next = nullptr;
        m_changed.wakeAll();
    }
    delete packet;
    return 0;
}

int ComPacketQueue::clear() {
    // first and remove each lock for themselves; holding the non-recursive mutex around them would
    // deadlock.
    while (ComPacket *p = first())
        remove(p);
    return 0;
}

int ComPacketQueue::count() const {
    QMutexLocker lock(&m_mutex);
    if (!m_head)
        return 0;
    int n = 1;
    for (const ComPacket *p = m_head->m_next; p != m_head; p = p->m_next)
        ++n;
    return n;
}

void ComPacketQueue::waitForChange(const std::atomic<bool> &stop) {
    QMutexLocker lock(&m_mutex);
    if (!stop.load())
        m_changed.wait(&m_mutex);
}

void ComPacketQueue::wake() {
    QMutexLocker lock(&m_mutex);
    m_changed.wakeAll();
}

RS232_COM::RS232_COM(ComPacketQueue &queue, QObject *parent) : QThread(parent), m_queue(&queue) {}

RS232_COM::~RS232_COM() {
    // The thread must have ended before its members are destroyed, so the stop comes first and
    // wait follows.
    requestStop();
    wait();
}

void RS232_COM::requestStop() {
    // Set before the wake: the thread either sees the flag under the lock or is already waiting
    // and gets woken.
    m_stop = true;
    m_queue->wake();
}

void RS232_COM::run() {
    // Nothing here takes packets off the queue: the thread only keeps
    // watching it, asleep until the queue changes or a stop is asked for.
    while (!m_stop.load())
        m_queue->waitForChange(m_stop);
}

} // namespace labeleditor
