#pragma once

#include <QColor>
#include <QFont>

class QWidget;

// The colour and font dialogs of the hotkey editor; tests install answers.
class HotkeyChooser {
public:
    virtual ~HotkeyChooser() = default;
    // An invalid colour when cancelled.
    virtual QColor color(const QColor &initial, QWidget *parent, const QString &title) = 0;
    // False when cancelled.
    virtual bool font(QFont *font, const QFont &initial) = 0;
};

HotkeyChooser &hotkeyChooser();
// Installs c (not owned); nullptr restores the real dialogs.
void setHotkeyChooser(HotkeyChooser *c);
