#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

// Answering a modal dialog that a command opens with exec(): the test sets
// up the answer first, then triggers the command.

// Owner of the pending waits; a test deletes its children in cleanup so that
// a wait of one test never acts on the next test's dialogs.
inline QObject *pendingWaits() {
    static QObject *owner = new QObject(qApp);
    return owner;
}

// Calls action on the first visible modal widget that inherits className
// (looked for every 20 ms, for at most 20 s; nothing happens after that).
inline void whenModal(const char *className, std::function<void(QWidget *)> action) {
    auto *timer = new QTimer(pendingWaits());
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    const QByteArray wanted(className);
    QObject::connect(timer, &QTimer::timeout, [timer, clock, wanted, action] {
        QWidget *modal = QApplication::activeModalWidget();
        const bool match = modal && modal->isVisible() && modal->inherits(wanted.constData());
        if (match || clock->elapsed() > 20000) {
            timer->stop();
            timer->deleteLater();
            if (match)
                action(modal);
        }
    });
    timer->start(20);
}
