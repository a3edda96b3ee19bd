#pragma once

#include "manager/pluimport.h"

#include <QByteArray>

// A layout of the import settings chosen by the first bytes of the input:
// every field on, at positions and widths that the bytes rotate.
inline PluImportLayout fuzzLayout(const QByteArray &bytes, int separatorChoice) {
    const int rot = bytes.size() > 0 ? uchar(bytes.at(0)) : 0;
    const int widths = bytes.size() > 1 ? uchar(bytes.at(1)) : 0;
    PluImportLayout l = PluImportLayout::none();
    for (int k = 0; k < PluImportLayout::FieldCount; ++k) {
        PluImportLayout::Slot &slot = l.fields[k];
        slot.on = ((rot >> (k % 8)) & 1) || k == PluImportLayout::LFCode;
        slot.position = (k + rot) % (PluImportLayout::FieldCount + 2);
        slot.width = (k * 7 + widths) % 16;
    }
    l.div100 = rot & 1;
    l.div1000 = rot & 2;
    l.fixWeightUnit = widths & 1;
    l.fixWeightUnitIndex = widths % 20;
    l.firstLineIsTitle = widths & 2;
    l.separatorChoice = separatorChoice;
    l.customSeparator = bytes.size() > 2 ? QString(QLatin1Char(bytes.at(2))) : QString();
    return l;
}
