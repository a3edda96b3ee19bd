#pragma once

#include <QItemDelegate>
#include <QString>

class QLineEdit;

// Edits a cell in a line edit with one of: a regular-expression validator,
// an integer range, a decimal range, or only a limit in bytes of the local
// 8-bit code page.
class YxLineEditDeletate : public QItemDelegate {
    Q_OBJECT
public:
    explicit YxLineEditDeletate(QObject *parent = nullptr);
    YxLineEditDeletate(const QString &pattern, bool useRegExp, QObject *parent = nullptr);
    YxLineEditDeletate(int minimum, int maximum, bool useIntRange, QObject *parent = nullptr);
    YxLineEditDeletate(double minimum, double maximum, int decimals, bool useDoubleRange);
    YxLineEditDeletate(int maxBytes, QObject *parent);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;

    int maxBytes() const { return m_maxBytes; }

    // The byte limiter: text cut to at most maxBytes bytes of the local
    // 8-bit code page, never in the middle of a character.
    static QString limitToBytes(const QString &text, int maxBytes);

private:
    QString m_pattern;
    bool m_useRegExp = false;
    bool m_useIntRange = false;
    bool m_useDoubleRange = false;
    int m_intMin = 0;
    int m_intMax = 0;
    double m_doubleMin = 0;
    double m_doubleMax = 0;
    int m_decimals = 0;
    int m_maxBytes = 0;
};
