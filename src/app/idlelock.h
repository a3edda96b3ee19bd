#pragma once

// The idle-lock arithmetic of the login: seconds without a mouse press,
// double click or key press, counted in ticks of TickMs while logged in.
class IdleLockCounter {
public:
    static constexpr int TickMs = 2000;
    static constexpr int TickSeconds = 2;
    static constexpr int LockSeconds = 300;

    // One timer tick. Counts only while logged in (state 2); returns true
    // when the lock is due (the count then starts again at 0).
    bool tick(int loginState);
    // Mouse press, double click or key press.
    void reset() { m_seconds = 0; }
    int seconds() const { return m_seconds; }

    // Event types that count as input (QEvent::MouseButtonPress,
    // MouseButtonDblClick, KeyPress).
    static bool isInputEvent(int eventType);

private:
    int m_seconds = 0;
};
