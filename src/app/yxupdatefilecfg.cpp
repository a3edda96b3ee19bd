/*
 * Maps each setting of an update package to one key of the group UpdateSet. A setter and its
 * getter share the same key constant, so a written value is found again under the same name.
 * Values pass through as plain text, with no check of a time's format or of a file's existence.
 */
#include "app/yxupdatefilecfg.h"

namespace UpdateKey {
const QString GroupUpdateSet = QStringLiteral("UpdateSet");
const QString UpdateTime = QStringLiteral("UpdateTime");
const QString PluFile = QStringLiteral("PluFile");
const QString LabelD0 = QStringLiteral("LabelD0");
const QString LabelD1 = QStringLiteral("LabelD1");
const QString HotKeyfile = QStringLiteral("HotKeyfile");
// Spelled without spaces, unlike the "User Weight Unit" group of SYSTEM.CFG, so the two constants
// are not interchangeable.
const QString GroupUserWeightUnit = QStringLiteral("UserWeightUnit");
} // namespace UpdateKey

// With no QObject parent set, the creator must end the object's lifetime itself.
YxUpdatefileCfg::YxUpdatefileCfg(const QString &filePath, QObject *parent) : BaseConfig(filePath, nullptr) {
    Q_UNUSED(parent) // the parent is not passed on.
}

YxUpdatefileCfg::~YxUpdatefileCfg() = default;

void YxUpdatefileCfg::setUpdateTime(const QString &value) {
    setValue(UpdateKey::GroupUpdateSet, UpdateKey::UpdateTime, value);
}
void YxUpdatefileCfg::setPluFile(const QString &value) {
    setValue(UpdateKey::GroupUpdateSet, UpdateKey::PluFile, value);
}
void YxUpdatefileCfg::setLabelD0(const QString &value) {
    setValue(UpdateKey::GroupUpdateSet, UpdateKey::LabelD0, value);
}
void YxUpdatefileCfg::setLabelD1(const QString &value) {
    setValue(UpdateKey::GroupUpdateSet, UpdateKey::LabelD1, value);
}
void YxUpdatefileCfg::setHotKeyFile(const QString &value) {
    setValue(UpdateKey::GroupUpdateSet, UpdateKey::HotKeyfile, value);
}

QString YxUpdatefileCfg::updateTime() const {
    // An absent key still gives a complete date and time, while the file getters below give an
    // empty string.
    return getString(UpdateKey::GroupUpdateSet, UpdateKey::UpdateTime, QStringLiteral("2000-01-01 00:00:00"));
}
QString YxUpdatefileCfg::pluFile() const {
    return getString(UpdateKey::GroupUpdateSet, UpdateKey::PluFile, QString());
}
QString YxUpdatefileCfg::labelD0() const {
    return getString(UpdateKey::GroupUpdateSet, UpdateKey::LabelD0, QString());
}
QString YxUpdatefileCfg::labelD1() const {
    return getString(UpdateKey::GroupUpdateSet, UpdateKey::LabelD1, QString());
}
QString YxUpdatefileCfg::hotKeyFile() const {
    return getString(UpdateKey::GroupUpdateSet, UpdateKey::HotKeyfile, QString());
}
