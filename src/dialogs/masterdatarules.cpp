/*
 * Finds the first repeated value by reducing each one to a case-folded key and looking it up among
 * the keys already seen.
 */
#include "dialogs/masterdatarules.h"

#include <QSet>

int firstRepeatedValue(const QStringList &values, RepeatCompare compare) {
    QSet<QString> seen;
    for (int i = 0; i < values.size(); ++i) {
        const QString &value = values.at(i);
        const QString key = (compare == RepeatCompare::Trimmed ? value.trimmed() : value).toCaseFolded();
        // The later row is reported: "Kg", "g", " kg " gives 2 when trimmed and -1 as shown.
        if (seen.contains(key))
            return i;
        seen.insert(key);
    }
    return -1;
}
