#pragma once

#include <QSpinBox>
#include <QString>

// A spin box bound to one settings key (property Flag) with that key's default.
class YxSpinBox : public QSpinBox {
    Q_OBJECT
    Q_PROPERTY(QString Flag READ getFlag WRITE setFlag)
public:
    explicit YxSpinBox(QWidget *parent = nullptr);

    QString getFlag() const { return m_flag; }
    void setFlag(const QString &flag) { m_flag = flag; }
    int defaultValue() const { return m_defaultValue; }
    void setFlagAndDefault(const QString &flag, int defaultValue) {
        m_flag = flag;
        m_defaultValue = defaultValue;
    }

private:
    QString m_flag;
    int m_defaultValue = 0;
};
