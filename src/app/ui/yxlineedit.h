#pragma once

#include <QLineEdit>
#include <QString>

// A line edit bound to one settings key (property Flag) with that key's default.
class YxLineEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(QString Flag READ getFlag WRITE setFlag)
public:
    explicit YxLineEdit(QWidget *parent = nullptr);

    QString getFlag() const { return m_flag; }
    void setFlag(const QString &flag) { m_flag = flag; }
    QString defaultText() const { return m_defaultText; }
    void setFlagAndDefault(const QString &flag, const QString &defaultValue) {
        m_flag = flag;
        m_defaultText = defaultValue;
    }

private:
    QString m_flag;
    QString m_defaultText;
};
