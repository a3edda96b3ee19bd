#pragma once

#include <QMutex>
#include <QThread>
#include <QWaitCondition>

#include <atomic>
#include <memory>

namespace labeleditor {

// One packet of received bytes, a node of the circular queue below. A packet
// is in a queue exactly while both links are set.
class ComPacket {
public:
    explicit ComPacket(int priority = 0) : m_priority(priority) {}
    ~ComPacket() = default;
    ComPacket(const ComPacket &) = delete;
    ComPacket &operator=(const ComPacket &) = delete;

    // Keeps a copy of count bytes (a null source gives count zero bytes).
    void setData(const void *source, int count);
    const quint8 *data() const { return m_data.get(); }
    int length() const { return m_length; }
    int priority() const { return m_priority; }
    // Neighbours in the queue; null while the packet is in none. Read them
    // only while no other thread changes the queue.
    ComPacket *prev() const { return m_prev; }
    ComPacket *next() const { return m_next; }

private:
    friend class ComPacketQueue;
    ComPacket *m_prev = nullptr;
    ComPacket *m_next = nullptr;
    std::unique_ptr<quint8[]> m_data;
    int m_length = 0;
    int m_priority = 0;
};

// Circular queue of packets ordered by priority behind the first packet: an
// insert never replaces the first packet; packets of equal priority keep
// their order. The queue owns the packets it holds.
class ComPacketQueue {
public:
    ComPacketQueue() = default;
    ~ComPacketQueue();
    ComPacketQueue(const ComPacketQueue &) = delete;
    ComPacketQueue &operator=(const ComPacketQueue &) = delete;

    // 0, or -1 (nothing changed) for a packet already in a queue or null.
    int insert(ComPacket *packet);
    ComPacket *first() const;
    // Turns the queue by one place: the second packet becomes the first.
    void advance();
    // Unlinks and frees the packet; its successor becomes the first packet.
    // -1 (nothing changed) for a packet in no queue or null.
    int remove(ComPacket *packet);
    // Removes every packet; 0.
    int clear();
    int count() const;

    // Blocks until the queue changes or wake() is called, unless stop is
    // already set (checked under the lock, so no wake is lost).
    void waitForChange(const std::atomic<bool> &stop);
    void wake();

private:
    ComPacket *m_head = nullptr;
    mutable QMutex m_mutex;
    QWaitCondition m_changed;
};

// Watches one packet queue until it is told to stop. It sleeps on the
// queue's condition instead of polling, and needs its queue from the start.
class RS232_COM : public QThread {
    Q_OBJECT
public:
    explicit RS232_COM(ComPacketQueue &queue, QObject *parent = nullptr);
    ~RS232_COM() override;

    // Any thread: the loop ends at its next turn.
    void requestStop();
    bool stopRequested() const { return m_stop.load(); }

protected:
    void run() override;

private:
    std::atomic<bool> m_stop{false};
    ComPacketQueue *m_queue;
};

} // namespace labeleditor
