/*
 * Keeps the rules for the QR settings block: filling it with defaults, comparing it with the saved
 * copy, and reading and writing its rows. Rows go out through storeQrRows and come back through
 * findRow, which scans for the FE FE marker, so the two must agree on the row layout. Reset, apply
 * and the change check work on the shared globals, while the other functions use just what they
 * are passed. Whoever loads or saves a block calls applyQrCodeSettings afterwards, or the label
 * goes on counting as changed.
 */
#include "labeldoc/qrsettings.h"

#include <QCoreApplication>
#include <QList>
#include <QPair>

#include <cstring>

quint8 g_SavedQRData[QrBlockSize] = {};

namespace {
// The text arrives in a variable, which the translation tools cannot collect, so callers mark
// their literals with QT_TRANSLATE_NOOP under this same context.
QString trQr(const char *text) {
    return QCoreApplication::translate("QRCodeSetDialog", text);
}
} // namespace

// The saved copy is left alone, so a reset shows up as a change unless the two blocks were already
// equal.
void resetQrCodeSettings() {
    std::memset(g_QRData, 0, QrBlockSize);
    g_QRData[0] = QrBlockMagic0;
    g_QRData[1] = QrBlockMagic1;
    g_QRData[QrOptErrLevel] = 1;
    g_QRData[QrOptCellWidth] = 1;
    // Row 0 is type 1 with the text "ABC", row 1 is type 0. The text needs no end byte here,
    // because the next row's 0xFE ends it.
    const quint8 rows[] = {0xFE, 0xFE, 0x00, 0x01, 0x41, 0x42, 0x43, 0xFE, 0xFE, 0x01, 0x00};
    std::memcpy(g_QRData + QrRowArea, rows, sizeof rows);
}

void applyQrCodeSettings() {
    std::memcpy(g_SavedQRData, g_QRData, QrBlockSize);
}

namespace {

// What a block means: its head (magic and option bytes) and its rows up to
// the first "end" row or the first one missing. The QR dialog writes the
// rows back in a layout of its own (row separators, trailing bytes), so
// taking its view of the block as loaded changes bytes but not the label.
struct QrMeaning {
    QByteArray head;
    QList<QPair<int, QString>> rows;
    bool operator==(const QrMeaning &o) const { return head == o.head && rows == o.rows; }
};

QrMeaning meaningOf(const quint8 *block) {
    QrMeaning m;
    // The head is all 256 bytes before the rows, so a difference in a byte without a named option
    // counts too.
    m.head = QByteArray(reinterpret_cast<const char *>(block), QrRowArea);
    for (int k = 0; k < QrRowCount; ++k) {
        QrRow row;
        // Rows are looked up by number, so their order here is 0, 1, 2 whatever their order in the
        // block.
        if (!findRow(k, block + QrRowArea, row) || row.type == 0)
            break;
        m.rows.append(qMakePair(int(row.type), row.text));
    }
    return m;
}

} // namespace

bool qrSettingsChanged() {
    // Compares byte by byte, so even leftover bytes behind the last row count as a change;
    // qrBlocksSayTheSame ignores those.
    return std::memcmp(g_SavedQRData, g_QRData, QrBlockSize) != 0;
}

bool qrBlocksSayTheSame(const quint8 *a, const quint8 *b) {
    return std::memcmp(a, b, QrBlockSize) == 0 || meaningOf(a) == meaningOf(b);
}

bool qrBlockValid(const quint8 *block) {
    return block && block[0] == QrBlockMagic0 && block[1] == QrBlockMagic1;
}

bool findRow(int row, const quint8 *area, QrRow &out) {
    if (!area)
        return false;
    int i = 0;
    while (i + 1 < QrRowAreaBytes) {
        // Anything that is not a marker is stepped over one byte at a time, which also passes the
        // 0x00 that ended the previous text.
        if (area[i] != 0xFE || area[i + 1] != 0xFE) {
            ++i;
            continue;
        }
        // The number and type must still fit: a marker at 764 has its type in the last byte, 767,
        // while one at 765 is incomplete.
        if (i + 3 >= QrRowAreaBytes)
            return false;
        const int number = area[i + 2];
        const int type = area[i + 3];
        int end = i + 4;
        // Text stops at 0x00, at 0xFE or at the end of the area. UTF-8 never contains the byte
        // 0xFE, so a marker cannot be mistaken for text.
        while (end < QrRowAreaBytes && area[end] != 0x00 && area[end] != 0xFE)
            ++end;
        // Tested before the end-row check below, so asking for the end row itself succeeds with
        // type 0.
        if (number == row) {
            out.type = qint8(type);
            out.text = QString::fromUtf8(reinterpret_cast<const char *>(area + i + 4), end - (i + 4));
            return true;
        }
        if (type == 0)
            return false;
        i = end;
    }
    return false;
}

void storeQrRows(quint8 *block, const QrRow rows[QrRowCount]) {
    if (!block)
        return;
    int pos = QrRowArea;
    // Refuses a byte past the block's end; each caller then stops, so nothing is written beyond
    // byte 1023.
    auto put = [&](quint8 b) {
        if (pos >= QrBlockSize)
            return false;
        block[pos++] = b;
        return true;
    };
    // A row's text as UTF-8, then its end byte.
    auto copyRowText = [&](const QString &text) {
        for (char c : text.toUtf8())
            if (!put(quint8(c)))
                return false;
        return put(0);
    };
    for (int k = 0; k < QrRowCount; ++k) {
        if (!put(0xFE) || !put(0xFE) || !put(quint8(k)) || !put(quint8(rows[k].type)))
            return;
        // A row with text "AB" takes seven bytes: FE FE, number, type, 41 42 00. A row without
        // text takes four, and the next marker ends it.
        if (!rows[k].text.isEmpty() && !copyRowText(rows[k].text))
            return;
    }
    // An empty last row has no text to end: its end byte keeps a reader
    // from running on into what an earlier, longer store left behind.
    if (rows[QrRowCount - 1].text.isEmpty())
        put(0);
}

QString qrSampleText(int type, int lfcodeLen, bool supplierTypes) {
    switch (type) {
    case 0:
    case 1:
        return QString();
    case 2: return QStringLiteral(" 1234");
    case 3: return QStringLiteral(" 8899");
    case 4: return QStringLiteral(" 0.245kg");
    case 5:
        // Only type 5 depends on the code length: up to 5 gives five digits, 6 gives six, 10 gives
        // ten, and other lengths, such as 7 or 8, give seven.
        if (lfcodeLen <= 5)
            return QStringLiteral(" 10023");
        if (lfcodeLen == 6)
            return QStringLiteral(" 100234");
        if (lfcodeLen == 10)
            return QStringLiteral(" 1234567890");
        return QStringLiteral(" 1002345");
    case 6: return QStringLiteral(" 12345678901");
    case 7: return QStringLiteral(" 20");
    case 8: return QStringLiteral(" 9988");
    case 9: return QStringLiteral(" 1414488825");
    case 10: return QStringLiteral(" 2A34B6C8");
    case 11: return QStringLiteral(" 0123456789ABCDEF0123456789ABCDEF");
    case 12: return QStringLiteral("1234567890123");
    case 13: return QStringLiteral("12345678901234567890123");
    case 14:
        return supplierTypes ? QStringLiteral("101") : trQr(QT_TRANSLATE_NOOP("QRCodeSetDialog", "no use1"));
    case 15:
        return supplierTypes ? QStringLiteral("04") : trQr(QT_TRANSLATE_NOOP("QRCodeSetDialog", "no use2"));
    case 16:
        return supplierTypes ? QStringLiteral("24") : trQr(QT_TRANSLATE_NOOP("QRCodeSetDialog", "no use3"));
    default: return QStringLiteral("no use");
    }
}

QString qrPreviewText(const QrRow rows[QrRowCount], int lfcodeLen, bool supplierTypes) {
    QString out;
    for (int k = 0; k < QrRowCount; ++k) {
        // The signed type is read as a byte, so a negative one becomes 128 to 255 and gets the
        // default sample.
        const int type = quint8(rows[k].type);
        // An end row is skipped and does not stop the preview, unlike in meaningOf. Type 1 "No.",
        // an end row, then type 7 with "x" gives "No. 20x".
        if (type == 0)
            continue;
        if (type != 1)
            out += qrSampleText(type, lfcodeLen, supplierTypes);
        out += rows[k].text;
    }
    return out;
}

// An entry's index is its content type, so the order must match qrSampleText. Both variants have
// 14 fixed names, three that depend on supplierTypes and three more, which keeps the later indexes
// equal.
QStringList qrTypeNames(bool supplierTypes) {
    QStringList names;
    const char *const fixed[] = {
        QT_TRANSLATE_NOOP("QRCodeSetDialog", "end"),
        QT_TRANSLATE_NOOP("QRCodeSetDialog", "text"),
        QT_TRANSLATE_NOOP("QRCodeSetDialog", "unit_price"),
        QT_TRANSLATE_NOOP("QRCodeSetDialog", "total_price"),
        QT_TRANSLATE_NOOP("QRCodeSetDialog", "weight"),
        QT_TRANSLATE_NOOP("QRCodeSetDialog", "lfCode"),
        QT_TRANSLATE_NOOP("QRCodeSetDialog", "code"),
        QT_TRANSLATE_NOOP("QRCodeSetDialog", "department"),
        QT_TRANSLATE_NOOP("QRCodeSetDialog", "original_price"),
        QT_TRANSLATE_NOOP("QRCodeSetDialog", "original_Totalprice"),
        QT_TRANSLATE_NOOP("QRCodeSetDialog", "time_of_seconds"),
        QT_TRANSLATE_NOOP("QRCodeSetDialog", "md5"),
        QT_TRANSLATE_NOOP("QRCodeSetDialog", "Barcode"),
        QT_TRANSLATE_NOOP("QRCodeSetDialog", "Traceability code"),
    };
    for (const char *n : fixed)
        names << trQr(n);
    if (supplierTypes)
        names << trQr(QT_TRANSLATE_NOOP("QRCodeSetDialog", "Supplier code"))
              << trQr(QT_TRANSLATE_NOOP("QRCodeSetDialog", "month"))
              << trQr(QT_TRANSLATE_NOOP("QRCodeSetDialog", "day"));
    else
        names << trQr(QT_TRANSLATE_NOOP("QRCodeSetDialog", "remain14"))
              << trQr(QT_TRANSLATE_NOOP("QRCodeSetDialog", "remain15"))
              << trQr(QT_TRANSLATE_NOOP("QRCodeSetDialog", "remain16"));
    names << trQr(QT_TRANSLATE_NOOP("QRCodeSetDialog", "remain17"))
          << trQr(QT_TRANSLATE_NOOP("QRCodeSetDialog", "remain18"))
          << trQr(QT_TRANSLATE_NOOP("QRCodeSetDialog", "remain19"));
    return names;
}
