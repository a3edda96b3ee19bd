/*
 * Counts up the number at the end of a serial text and applies that to one cell of a table model.
 */
#include "manager/ailabel.h"

#include <QAbstractItemModel>

namespace {
constexpr int kSerialDigits = 4;
}

QString incrementSerialNumber(const QString &text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return text;
    bool ok = false;
    int number = text.right(kSerialDigits).toInt(&ok, 10);
    if (!ok)
        number = 0;
    // Padding only fills up to four digits and doesn't cut, so a carry past 9999 makes the text
    // one character longer.
    const QString digits =
        QString::number(qint64(number) + 1).rightJustified(kSerialDigits, QLatin1Char('0'));
    const QString prefix =
        trimmed.size() > kSerialDigits ? trimmed.left(trimmed.size() - kSerialDigits) : QString();
    return prefix + digits;
}

bool increaseSerialNumber(QAbstractItemModel &model, int row, int column) {
    if (row < 0 || row >= model.rowCount() || column < 0 || column >= model.columnCount())
        return false;
    const QModelIndex index = model.index(row, column);
    const QString text = model.data(index).toString();
    // Checked here because incrementSerialNumber hands a blank text back unchanged, and writing
    // that could still report success.
    if (text.trimmed().isEmpty())
        return false;
    return model.setData(index, incrementSerialNumber(text));
}
