/*
 * Copies values between a form's widgets and one group of a BaseConfig, using each widget's Flag
 * as the key. Both functions search the whole tree below the form with findChildren, so widgets
 * inside nested panels take part too. Loading falls back to the widget's own default when it reads
 * a key; saving writes the current state back under the same key, so a key needs to keep the same
 * widget type in both functions.
 */
#include "app/ui/keybinding.h"

#include "app/baseconfig.h"
#include "app/ui/yxcheckbox.h"
#include "app/ui/yxcombobox.h"
#include "app/ui/yxlineedit.h"
#include "app/ui/yxspinbox.h"

namespace {
// A stored switch: "true"/"false" in any case, else a number (0 off); an
// empty or unreadable text is off.
bool switchValue(const QVariant &v) {
    // Trimming comes first, so " TRUE " counts as on. "2" is on through toInt, while "0" and "abc"
    // both give 0 and are off.
    const QString s = v.toString().trimmed();
    if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || s.isEmpty())
        return false;
    return s.toInt() != 0;
}
} // namespace

// Combo boxes first: their choices may decide what the other widgets offer.
void loadBoundWidgets(QWidget *form, BaseConfig &config, const QString &group) {
    for (YxComboBox *w : form->findChildren<YxComboBox *>())
        if (!w->getFlag().isEmpty())
            w->setCurrentIndex(config.getInt(group, w->getFlag(), w->defaultValue()));
    // Read as a raw value, not with getInt, because saving hands over a bool, whose text is "true"
    // or "false" and not a number.
    for (YxCheckBox *w : form->findChildren<YxCheckBox *>())
        if (!w->getFlag().isEmpty())
            w->setChecked(switchValue(config.value(group, w->getFlag(), w->defaultValue())));
    for (YxLineEdit *w : form->findChildren<YxLineEdit *>())
        if (!w->getFlag().isEmpty())
            w->setText(config.getString(group, w->getFlag(), w->defaultText()));
    for (YxSpinBox *w : form->findChildren<YxSpinBox *>())
        if (!w->getFlag().isEmpty())
            w->setValue(config.getInt(group, w->getFlag(), w->defaultValue()));
}

// Only sets values in config; no sync is called here.
void saveBoundWidgets(QWidget *form, BaseConfig &config, const QString &group) {
    for (YxComboBox *w : form->findChildren<YxComboBox *>())
        if (!w->getFlag().isEmpty())
            config.setValue(group, w->getFlag(), w->currentIndex());
    for (YxCheckBox *w : form->findChildren<YxCheckBox *>())
        if (!w->getFlag().isEmpty())
            config.setValue(group, w->getFlag(), w->isChecked());
    for (YxLineEdit *w : form->findChildren<YxLineEdit *>())
        if (!w->getFlag().isEmpty())
            config.setValue(group, w->getFlag(), w->text());
    for (YxSpinBox *w : form->findChildren<YxSpinBox *>())
        if (!w->getFlag().isEmpty())
            config.setValue(group, w->getFlag(), w->value());
}
