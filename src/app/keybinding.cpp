/*
 * Carries settings between the widgets of a form and one group of a BaseConfig, with each widget's
 * getFlag() as the key. Loading and saving walk the same four widget types, so a type added to one
 * function needs its counterpart in the other.
 */
#include "keybinding.h"

#include "baseconfig.h"
#include "yxcheckbox.h"
#include "yxcombobox.h"
#include "yxlineedit.h"
#include "yxspinbox.h"

// findChildren() searches all levels, so widgets inside nested panels are bound too. An empty flag
// leaves a widget out.
void loadBoundWidgets(QWidget *form, BaseConfig &config, const QString &group) {
    for (YxCheckBox *w : form->findChildren<YxCheckBox *>())
        if (!w->getFlag().isEmpty())
            w->setChecked(config.getBool(group, w->getFlag(), w->defaultValue()));
    // Combo boxes are kept by index, not by text: fill the items before loading, and keep their
    // order or saved values change meaning.
    for (YxComboBox *w : form->findChildren<YxComboBox *>())
        if (!w->getFlag().isEmpty())
            w->setCurrentIndex(config.getInt(group, w->getFlag(), w->defaultValue()));
    for (YxLineEdit *w : form->findChildren<YxLineEdit *>())
        if (!w->getFlag().isEmpty())
            w->setText(config.getString(group, w->getFlag(), w->defaultText()));
    for (YxSpinBox *w : form->findChildren<YxSpinBox *>())
        if (!w->getFlag().isEmpty())
            w->setValue(config.getInt(group, w->getFlag(), w->defaultValue()));
}

void saveBoundWidgets(QWidget *form, BaseConfig &config, const QString &group) {
    for (YxCheckBox *w : form->findChildren<YxCheckBox *>())
        if (!w->getFlag().isEmpty())
            config.setValue(group, w->getFlag(), w->isChecked());
    for (YxComboBox *w : form->findChildren<YxComboBox *>())
        if (!w->getFlag().isEmpty())
            config.setValue(group, w->getFlag(), w->currentIndex());
    for (YxLineEdit *w : form->findChildren<YxLineEdit *>())
        if (!w->getFlag().isEmpty())
            config.setValue(group, w->getFlag(), w->text());
    for (YxSpinBox *w : form->findChildren<YxSpinBox *>())
        if (!w->getFlag().isEmpty())
            config.setValue(group, w->getFlag(), w->value());
}
