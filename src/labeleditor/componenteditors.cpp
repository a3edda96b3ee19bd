/*
 * Translates between what the editors show and what a component's record stores. The functions
 * keep no state: lookups and limits come from the part table, and results are returned or, in
 * applyFormatChoice, written into the record passed in. Lengths are in dots of 0.125 mm, and the
 * style word carries the direction in its low four bits and the font style in the bits above.
 */
#include "componenteditors.h"

#include "labelparts.h"
#include "yxgraphicsscene.h"

#include <QRegExp>
#include <QRegExpValidator>

#include <cmath>

namespace labeleditor {

int partForActionName(const QString &objectName) {
    // Parts without an action are skipped, and the first match wins.
    for (int part = 0; part < PartCount; ++part) {
        const char *action = labelPart(part).action;
        if (action && objectName == QLatin1String(action))
            return part;
    }
    return -1;
}

QString actionNameForPart(int part) {
    return QLatin1String(labelPart(part).action);
}

QString mmText(double dots) {
    return QStringLiteral("%1").arg(dots * 0.125);
}

QString mmTextFixed(double dots) {
    return QString::number(dots * 0.125, 'f', 3);
}

bool positionTextAccepted(const QString &text) {
    // A pattern validator: a shorter text of the allowed characters is still
    // acceptable as an intermediate entry.
    QRegExpValidator v(QRegExp(QStringLiteral("[0-9\\.]{8}")));
    // validate() wants a modifiable string, hence the copy. "12.5" is too short for the pattern
    // but only intermediate, so it passes; "12a" is refused. "1.2.3" passes too and becomes 0 in
    // positionMm.
    QString t = text;
    int pos = 0;
    return v.validate(t, pos) != QValidator::Invalid;
}

double positionMm(const QString &text) {
    bool ok = false;
    const double v = text.toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0.0;
}

qint16 dotsToField(double dots) {
    if (!std::isfinite(dots))
        return 0;
    // Goes through int to cut off the fraction towards zero: 99.9 becomes 99.
    return qint16(int(dots));
}

bool fontRowAllowed(int part, int row) {
    return labelPart(part).fontRowAllowed(row);
}

int nameRowsForWidth(int width, int labelWidthDots, int font) {
    const int dot = fontDotWidth(font);
    // With a font dot width of 24 and a label of 448 dots, 448 / 24 + 1 = 19, so a width of 100
    // gives 100 / 19 + 1 = 6 rows. The font dot width must not be 0.
    return width / (labelWidthDots / dot + 1) + 1;
}

quint16 styleWithDirection(quint16 style, int listIndex, int part) {
    // The barcode's directions start at 0, the others' at 1: style 0x21 with index 2 becomes 0x22
    // for the barcode and 0x23 otherwise.
    const int dir = labelPart(part).editor == PartEditor::Barcode ? listIndex : listIndex + 1;
    return quint16((style & 0xF0) | (dir & 0x0F));
}

quint16 styleWithFontStyle(quint16 style, int listIndex) {
    // Index 2 on style 0x13 gives 0x23: the new font style with the old direction 3.
    return quint16(listIndex * 16 + (style & 0x0F));
}

int barcodeWidthForFormat(int listIndex) {
    switch (listIndex) {
    case 0:
        return BarcodeWidthEan13;
    case 1:
        return BarcodeWidthItf25;
    default:
        return -1;
    }
}

void applyFormatChoice(TPart &p, int part, int listIndex, int widthDots, int heightDots) {
    if (listIndex < 0)
        return;
    // The direction decides which coordinate of a name moves: Left for 0 and 1, Top for 2 and 3.
    // Other directions keep the position.
    const int d = p.Style & 0x0F;
    const int W = widthDots, H = heightDots;
    p.Black_Print = qint16(listIndex);
    const LabelPartInfo &info = labelPart(part);
    if (info.nameLayout) {
        // On a label 448 dots wide, index 1 gives Left 0, index 0 gives 149 and index 2 gives 298.
        if (d == 0 || d == 1) {
            if (listIndex == 1)
                p.Left = 0;
            else if (listIndex == 0)
                p.Left = qint16(W / 3);
            else if (listIndex == 2)
                p.Left = qint16((2 * W) / 3);
        } else if (d == 2) {
            // With a height of 320, index 1 gives Top 160, index 0 gives 320 - 212 - 30 = 78 and
            // index 2 gives 0.
            if (listIndex == 1)
                p.Top = qint16(H - H / 2);
            else if (listIndex == 0)
                p.Top = qint16(H - 2 * (H / 3) - 30);
            else if (listIndex == 2)
                p.Top = 0;
        } else if (d == 3) {
            // With a height of 320, index 1 gives Top 0, index 0 gives 108 and index 2 gives 212.
            // H / 3 is rounded down first.
            if (listIndex == 1)
                p.Top = 0;
            else if (listIndex == 0)
                p.Top = qint16(H - 2 * (H / 3));
            else if (listIndex == 2)
                p.Top = qint16(2 * (H / 3));
        }
    } else if (info.editor == PartEditor::Barcode) {
        // Only indexes 0 and 1 have a fixed width; for others the record's Width stays.
        const int w = barcodeWidthForFormat(listIndex);
        if (w > 0)
            p.Width = qint16(w);
    }
}

} // namespace labeleditor
