/*
 * Brings a setting to its declared type, through the typed getters of BaseConfig on load and
 * through QVariant conversion otherwise, then applies the key's flags unless the raw value is
 * wanted.
 */
#include "settingrow.h"

#include "baseconfig.h"

QVariant SettingKey::normalized(const QVariant &value) const {
    switch (type) {
    case QVariant::Bool:
        return value.toBool();
    case QVariant::Int: {
        const int v = value.toInt();
        // Text that is no number has become 0 by now, so a range of 1 to 99 turns it into 1, and
        // 120 into 99.
        if (flags & Clamped)
            return v < minimum ? minimum : (v > maximum ? maximum : v);
        return v;
    }
    default: {
        const QString v = value.toString();
        return (flags & Upper) ? v.toUpper() : v;
    }
    }
}

QVariant SettingKey::readFrom(const BaseConfig &file, bool raw) const {
    QVariant v;
    switch (type) {
    case QVariant::Bool:
        v = file.getBool(group, key, defaultValue.toBool());
        break;
    case QVariant::Int:
        v = file.getInt(group, key, defaultValue.toInt());
        break;
    default:
        v = file.getString(group, key, defaultValue.toString());
        break;
    }
    return raw ? v : normalized(v);
}
