/*
 * Edits cells in a line edit whose input rule was fixed by the constructor used. Each constructor
 * with a rule fills one set of members, and createEditor() turns that set into a validator or a
 * byte limiter on every new editor. Text then travels from the model to the editor and back
 * through Qt::EditRole. The byte limiter relies on limitToBytes(), which measures text in the
 * encoding of localCodec().
 */
#include "app/ui/yxlineeditdeletate.h"

#include "app/localcodepage.h"

#include <QDoubleValidator>
#include <QIntValidator>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTextCodec>

YxLineEditDeletate::YxLineEditDeletate(QObject *parent) : QItemDelegate(parent) {}

// With useRegExp false the pattern is kept but createEditor() installs no validator.
YxLineEditDeletate::YxLineEditDeletate(const QString &pattern, bool useRegExp, QObject *parent)
    : QItemDelegate(parent), m_pattern(pattern), m_useRegExp(useRegExp) {}

YxLineEditDeletate::YxLineEditDeletate(int minimum, int maximum, bool useIntRange, QObject *parent)
    : QItemDelegate(parent), m_useIntRange(useIntRange), m_intMin(minimum), m_intMax(maximum) {}

// Takes no parent, so no QObject parent deletes this delegate; its creator has to.
YxLineEditDeletate::YxLineEditDeletate(double minimum, double maximum, int decimals, bool useDoubleRange)
    : QItemDelegate(nullptr), m_useDoubleRange(useDoubleRange), m_doubleMin(minimum), m_doubleMax(maximum),
      m_decimals(decimals) {}

// A limit of 0 or less means no limit, in createEditor() as in limitToBytes().
YxLineEditDeletate::YxLineEditDeletate(int maxBytes, QObject *parent)
    : QItemDelegate(parent), m_maxBytes(maxBytes) {}

QString YxLineEditDeletate::limitToBytes(const QString &text, int maxBytes) {
    if (maxBytes <= 0)
        return text;
    QTextCodec *codec = localCodec();
    if (codec->fromUnicode(text).size() <= maxBytes)
        return text;
    // Drop whole characters from the end until the bytes fit, so a
    // double-byte character is never cut in half.
    QString kept;
    int bytes = 0;
    for (int i = 0; i < text.size();) {
        // A surrogate pair is two QChars but one character, so both halves are measured and kept
        // together.
        const int len = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        const QString ch = text.mid(i, len);
        const int chBytes = codec->fromUnicode(ch).size();
        // Stops at the first character that does not fit, even if a shorter one follows. With a
        // limit of 5, "ab" plus two double-byte characters (6 bytes) keeps "ab" and the first of
        // them: 2 + 2 = 4, and 4 + 2 exceeds 5.
        if (bytes + chBytes > maxBytes)
            break;
        kept += ch;
        bytes += chBytes;
        i += len;
    }
    return kept;
}

QWidget *YxLineEditDeletate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                          const QModelIndex &) const {
    auto *editor = new QLineEdit(parent);
    if (m_useRegExp)
        editor->setValidator(new QRegularExpressionValidator(QRegularExpression(m_pattern), parent));
    if (m_useIntRange)
        editor->setValidator(new QIntValidator(m_intMin, m_intMax, parent));
    if (m_useDoubleRange) {
        auto *validator = new QDoubleValidator(m_doubleMin, m_doubleMax, m_decimals, parent);
        // Standard notation refuses exponents such as 1e3.
        validator->setNotation(QDoubleValidator::StandardNotation);
        editor->setValidator(validator);
    }
    if (m_maxBytes > 0) {
        // Counts characters, not bytes, so it is only a first bound; the handler below cuts text
        // with multi-byte characters further.
        editor->setMaxLength(m_maxBytes);
        const int maxBytes = m_maxBytes;
        // textEdited comes only from the user's typing, not from setText(), so the correction does
        // not call the handler again. The limit is captured by value, so the handler does not need
        // the delegate.
        QObject::connect(editor, &QLineEdit::textEdited, editor, [editor, maxBytes](const QString &text) {
            const QString limited = limitToBytes(text, maxBytes);
            if (limited != text)
                editor->setText(limited);
        });
    }
    return editor;
}

void YxLineEditDeletate::setEditorData(QWidget *editor, const QModelIndex &index) const {
    if (auto *lineEdit = qobject_cast<QLineEdit *>(editor))
        lineEdit->setText(index.data(Qt::EditRole).toString());
}

void YxLineEditDeletate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                      const QModelIndex &index) const {
    if (auto *lineEdit = qobject_cast<QLineEdit *>(editor))
        model->setData(index, lineEdit->text(), Qt::EditRole);
}

void YxLineEditDeletate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                              const QModelIndex &) const {
    editor->setGeometry(option.rect);
}
