/*
 * Gives the editor its colour and font choices through an installed chooser, or through Qt's own
 * dialogs when none is installed.
 */
#include "hotkey/ui/hotkeychooser.h"

#include <QColorDialog>
#include <QFontDialog>

namespace {

class DialogChooser : public HotkeyChooser {
public:
    QColor color(const QColor &initial, QWidget *parent, const QString &title) override {
        return QColorDialog::getColor(initial, parent, title);
    }
    bool font(QFont *font, const QFont &initial) override {
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, initial, nullptr);
        // Written on OK alone, so cancelling leaves the caller's font as it was.
        if (ok)
            *font = chosen;
        return ok;
    }
};

DialogChooser g_dialogChooser;
HotkeyChooser *g_chooser = nullptr;

} // namespace

HotkeyChooser &hotkeyChooser() {
    return g_chooser ? *g_chooser : g_dialogChooser;
}

void setHotkeyChooser(HotkeyChooser *c) {
    g_chooser = c;
}
