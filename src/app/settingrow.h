#pragma once

#include <QString>
#include <QVariant>

class BaseConfig;

// One key of a settings file as a settings class caches it: where it is,
// its type, its default (what an absent key reads as, and the cached value
// before any load) and the values the program offers for it. A class over a
// file declares its keys once, as an X-macro of rows, and builds from it the
// cached values' fields, the getters, the load and a table of these rows for
// what treats every key alike (forms, tests).
struct SettingKey {
    enum Flag { NoFlag = 0, Upper = 1, Clamped = 2 }; // upper-cased / brought into the range when loaded
    static constexpr int AnyInt = -2147483647 - 1;    // as minimum: no range

    QString group;
    QString key;
    QVariant::Type type; // Bool, Int or String
    QVariant defaultValue;
    int minimum;
    int maximum;
    int flags;

    bool hasRange() const { return type == QVariant::Int && minimum != AnyInt; }
    // The value converted to this key's type, as loading it would keep it.
    QVariant normalized(const QVariant &value) const;
    // The key's value in the file; raw: as stored (no upper case, no range).
    QVariant readFrom(const BaseConfig &file, bool raw = false) const;
};

// A key of the values struct Values (the class's program-wide cache).
template <typename Values> struct SettingRow : SettingKey {
    QVariant (*valueIn)(const Values &values);
    void (*assignIn)(Values &values, const QVariant &value);
};

template <typename T> constexpr QVariant::Type settingType();
template <> constexpr QVariant::Type settingType<bool>() { return QVariant::Bool; }
template <> constexpr QVariant::Type settingType<int>() { return QVariant::Int; }
template <> constexpr QVariant::Type settingType<QString>() { return QVariant::String; }

// The row of a values field, for a row list written as
// X(type, member, group, key, default, minimum, maximum, flags) with group
// and key names of the namespace `keys`.
#define SETTING_ROW(Values, keys, type, member, group, key, def, lo, hi, flags)                               \
    SettingRow<Values> {                                                                                     \
        {keys::group, keys::key, settingType<type>(), QVariant(type(def)), lo, hi, flags},                   \
            [](const Values &v) { return QVariant(v.member); },                                              \
            [](Values &v, const QVariant &x) { v.member = x.value<type>(); }                                 \
    }
