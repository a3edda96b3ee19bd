#pragma once

#include "app/baseconfig.h"

#include <QString>

// Key table of an update package's "ftpupdate.cfg".
namespace UpdateKey {
extern const QString GroupUpdateSet; // "UpdateSet"
extern const QString UpdateTime;
extern const QString PluFile;
extern const QString LabelD0;
extern const QString LabelD1;
extern const QString HotKeyfile;
extern const QString GroupUserWeightUnit; // "UserWeightUnit"
} // namespace UpdateKey

// Settings of one update package folder. No cache: every getter reads the
// file, every setter writes (without comparing, without flushing).
class YxUpdatefileCfg : public BaseConfig {
    Q_OBJECT
public:
    explicit YxUpdatefileCfg(const QString &filePath, QObject *parent = nullptr);
    ~YxUpdatefileCfg() override;

    void setUpdateTime(const QString &value);
    void setPluFile(const QString &value);
    void setLabelD0(const QString &value);
    void setLabelD1(const QString &value);
    void setHotKeyFile(const QString &value);

    QString updateTime() const; // default "2000-01-01 00:00:00"
    QString pluFile() const;
    QString labelD0() const;
    QString labelD1() const;
    QString hotKeyFile() const;
};
