/*
 * Adds up idle seconds tick by tick and tells the caller when to lock.
 */
#include "app/idlelock.h"

#include <QEvent>

bool IdleLockCounter::tick(int loginState) {
    if (loginState != 2)
        return false;
    // With 2 seconds a tick, the 150th tick without a reset() reaches 300.
    m_seconds += TickSeconds;
    if (m_seconds >= LockSeconds) {
        m_seconds = 0;
        return true;
    }
    return false;
}

bool IdleLockCounter::isInputEvent(int eventType) {
    return eventType == QEvent::MouseButtonPress || eventType == QEvent::MouseButtonDblClick ||
           eventType == QEvent::KeyPress;
}
