#pragma once

#include <QString>

class BaseConfig;
class QWidget;

// The load and save loops of a form whose inputs are key-bound widgets
// (YxCheckBox, YxComboBox, YxLineEdit, YxSpinBox): one key per widget in
// the given group. Widgets with an empty Flag are skipped. A check box reads
// "true"/"false" in any case or a number (0 off).
void loadBoundWidgets(QWidget *form, BaseConfig &config, const QString &group);
void saveBoundWidgets(QWidget *form, BaseConfig &config, const QString &group);
