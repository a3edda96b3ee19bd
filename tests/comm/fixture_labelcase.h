#pragma once

// A label with components, a QR block and a bitmap that the label job tests send.

#include "labeldoc/labelrecord.h"

#include <QByteArray>

struct LabelCase {
    TLabel label;
    QByteArray qr;
    QByteArray bitmap;
};

// A label of width x height dots with a few components, a QR block and a
// bitmap whose bytes tell their row and column.
inline LabelCase makeLabel(int width, int height, qint16 barcodeWidth) {
    LabelCase lc;
    TLabel &l = lc.label;
    l.Kind = 6;
    l.Width = qint16(width);
    l.Height = qint16(height);
    l.PrintDirect = 15;
    for (int c = 0; c < PartCount; ++c) {
        TPart &p = l.Parts[c];
        p.OnLabel = c % 3 == 0 ? 1 : 0;
        p.Left = qint16(10 + c);
        p.Top = qint16(300 + c);
        p.Width = 5;
        p.Rows = qint16(c + 1);
        p.Font = qint16(c % 18);
        p.Style = quint16(0x100 + c); // low byte c, low nibble c & 15
        p.Black_Print = 0;
    }
    // Component 2: a barcode whose format code 2 moves its left edge by its extent.
    TPart &bar = l.Parts[2];
    bar.Style = 0;
    bar.Font = 2;
    bar.Width = barcodeWidth;
    bar.Black_Print = 2;
    // Component 7 (OMBREK packs the barcode format into the code byte; not here).
    l.Parts[7].Black_Print = 1;
    // Component 45 lies in the second format frame.
    l.Parts[45].OnLabel = 7;
    l.Parts[45].Left = 444;

    lc.qr = QByteArray(QrBlockSize, '\0');
    for (int i = 0; i < QrBlockSize; ++i)
        lc.qr[i] = char(i * 7 + 1);
    const int rowBytes = width / 8;
    lc.bitmap = QByteArray(rowBytes * height, '\0');
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < rowBytes; ++c)
            lc.bitmap[r * rowBytes + c] = char((r * 31 + c) & 0xFF);
    return lc;
}
