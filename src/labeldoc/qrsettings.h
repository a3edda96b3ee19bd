#pragma once

#include "labeldoc/labelrecord.h"

#include <QString>
#include <QStringList>

#include <cstdint>

// The label's QR code settings block (g_QRData, 1024 bytes): magic A1 B2,
// option bytes 4..8 and 16, rows from byte 256. g_SavedQRData is the block
// as last loaded or saved: the label counts as changed while they differ.
extern quint8 g_SavedQRData[QrBlockSize];

enum : int {
    QrRowCount = 14,
    QrRowArea = 256,
    QrRowAreaBytes = 768,
    QrOptErrLevel = 4,
    QrOptCellWidth = 5,
    QrOptMode = 6,
    QrOptRotation = 7,
    QrOptModel = 8,
    QrOptMask = 16
};

struct QrRow {
    qint8 type = 0; // content type 0..19 (0 "end", 1 "text")
    QString text;
};

void resetQrCodeSettings();
void applyQrCodeSettings();
bool qrSettingsChanged();
// The two blocks say the same: the same head (magic and option bytes) and
// the same rows up to the first "end" row, whatever the bytes between and
// after the rows.
bool qrBlocksSayTheSame(const quint8 *a, const quint8 *b);
bool qrBlockValid(const quint8 *block);

// Looks for a row in the 768-byte row area; false when it is not found
// (also once an "end" row other than the wanted one has been passed).
bool findRow(int row, const quint8 *area, QrRow &out);
// Writes rows 0..13 from byte 256, and one 0x00 after the last row when its
// text is empty; stops at the end of the block (the row that reaches the end
// is cut there, later rows are not written).
void storeQrRows(quint8 *block, const QrRow rows[QrRowCount]);
// The preview sample of a content type.
QString qrSampleText(int type, int lfcodeLen, bool supplierTypes);
// The preview of the rows.
QString qrPreviewText(const QrRow rows[QrRowCount], int lfcodeLen, bool supplierTypes);
// The 20 entries of a content-type list.
QStringList qrTypeNames(bool supplierTypes);
