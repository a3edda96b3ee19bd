/*
 * Keeps one process-wide handler behind a mutex; an empty one sends notices to the log.
 */
#include "app/notice.h"

#include <QDebug>
#include <QMutex>
#include <QMutexLocker>

namespace {
QMutex &handlerMutex() {
    static QMutex mutex;
    return mutex;
}
NoticeHandler &installedHandler() {
    static NoticeHandler handler;
    return handler;
}
} // namespace

void setNoticeHandler(NoticeHandler handler) {
    QMutexLocker lock(&handlerMutex());
    installedHandler() = std::move(handler);
}

void notifyUser(QWidget *parent, NoticeKind kind, const QString &title, const QString &text, NoticeButton button) {
    NoticeHandler handler;
    {
        // Only the copy is made under the lock: a handler that calls notifyUser() or
        // setNoticeHandler() would otherwise deadlock on this non-recursive mutex.
        QMutexLocker lock(&handlerMutex());
        handler = installedHandler();
    }
    if (handler)
        handler(parent, kind, title, text, button);
    else
        qWarning().noquote() << title << ':' << text;
}
