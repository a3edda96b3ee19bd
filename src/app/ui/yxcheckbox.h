#pragma once

#include <QCheckBox>
#include <QString>

// A check box bound to one settings key (property Flag) with that key's default.
class YxCheckBox : public QCheckBox {
    Q_OBJECT
    Q_PROPERTY(QString Flag READ getFlag WRITE setFlag)
public:
    explicit YxCheckBox(QWidget *parent = nullptr);

    QString getFlag() const { return m_flag; }
    void setFlag(const QString &flag) { m_flag = flag; }
    bool defaultValue() const { return m_defaultValue; }
    void setFlagAndDefault(const QString &flag, bool defaultValue) {
        m_flag = flag;
        m_defaultValue = defaultValue;
    }

private:
    QString m_flag;
    bool m_defaultValue = false;
};
