#pragma once

// Reads and sets the value of a form widget as text, so that tests of
// settings pages can run over tables of widgets and keys.

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimeEdit>

inline QString widgetValue(QWidget *w) {
    if (auto *c = qobject_cast<QCheckBox *>(w))
        return c->isChecked() ? "1" : "0";
    if (auto *c = qobject_cast<QComboBox *>(w))
        return c->currentText();
    if (auto *t = qobject_cast<QTimeEdit *>(w))
        return t->time().toString("hh:mm");
    if (auto *s = qobject_cast<QSpinBox *>(w))
        return QString::number(s->value());
    if (auto *e = qobject_cast<QLineEdit *>(w))
        return e->text();
    return QStringLiteral("<unknown widget>");
}

inline void setWidgetValue(QWidget *w, const QString &v) {
    if (auto *c = qobject_cast<QCheckBox *>(w))
        c->setChecked(v == "1");
    else if (auto *c = qobject_cast<QComboBox *>(w))
        c->setCurrentIndex(c->findText(v));
    else if (auto *t = qobject_cast<QTimeEdit *>(w))
        t->setTime(QTime::fromString(v, "hh:mm"));
    else if (auto *s = qobject_cast<QSpinBox *>(w))
        s->setValue(v.toInt());
    else if (auto *e = qobject_cast<QLineEdit *>(w))
        e->setText(v);
}
