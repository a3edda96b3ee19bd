// The label's QR block: rows stored into a block that holds whatever an
// earlier store, a file or a scale left there, then read back as the QR
// dialog reads them. Input: up to 1024 bytes of the block as found, then the
// rows to store (a type byte, a length byte and that many bytes of UTF-8 text
// each). Rows that fit come back as stored, up to the first end row; a block
// as found reads, stores and reads back the same up to its first end row (a
// block may hold rows in any order, a store writes them in order, so rows
// found after an end row are no longer found).
#include "fuzz_support.h"
#include "labeldoc/qrsettings.h"

#include <cstring>

namespace {

// The rows as the dialog loads them: a row not found is an end row.
void loadRows(const quint8 *block, QrRow rows[QrRowCount]) {
    for (int k = 0; k < QrRowCount; ++k) {
        QrRow row;
        if (!findRow(k, block + QrRowArea, row))
            row = QrRow();
        rows[k] = row;
    }
}

// Bytes the rows take in the row area when stored whole.
int storedBytes(const QrRow rows[QrRowCount]) {
    int n = 0;
    for (int k = 0; k < QrRowCount; ++k) {
        n += 4;
        if (!rows[k].text.isEmpty())
            n += rows[k].text.toUtf8().size() + 1;
    }
    return n;
}

bool sameRows(const QrRow a[QrRowCount], const QrRow b[QrRowCount], int upTo) {
    for (int k = 0; k < upTo; ++k) {
        if (a[k].type != b[k].type || a[k].text != b[k].text)
            return false;
    }
    return true;
}

// Rows up to and including the first end row: a reader finds no row after it.
int rowsBeforeEnd(const QrRow rows[QrRowCount]) {
    for (int k = 0; k < QrRowCount; ++k) {
        if (rows[k].type == 0)
            return k + 1;
    }
    return QrRowCount;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    quint8 found[QrBlockSize] = {};
    const size_t blockPart = size < size_t(QrBlockSize) ? size : size_t(QrBlockSize);
    std::memcpy(found, data, blockPart);

    // A block as found: read, store, read again gives the same rows.
    QrRow first[QrRowCount];
    loadRows(found, first);
    quint8 block[QrBlockSize + 1];
    std::memcpy(block, found, QrBlockSize);
    block[QrBlockSize] = 0x5A; // nothing is written past the block
    storeQrRows(block, first);
    FUZZ_CHECK(block[QrBlockSize] == 0x5A);
    QrRow second[QrRowCount];
    loadRows(block, second);
    if (storedBytes(first) <= QrRowAreaBytes)
        FUZZ_CHECK(sameRows(first, second, rowsBeforeEnd(first)));

    // Rows from the input stored over the block as found.
    QrRow rows[QrRowCount];
    size_t at = blockPart;
    for (int k = 0; k < QrRowCount && at + 2 <= size; ++k) {
        const quint8 type = data[at];
        const size_t length = data[at + 1];
        at += 2;
        const size_t take = qMin(length, size - at);
        QString text = QString::fromUtf8(reinterpret_cast<const char *>(data + at), int(take));
        text.remove(QChar(0)); // a line edit's text: no NUL
        rows[k].type = qint8(type);
        rows[k].text = text;
        at += take;
    }
    std::memcpy(block, found, QrBlockSize);
    storeQrRows(block, rows);
    FUZZ_CHECK(block[QrBlockSize] == 0x5A);
    QrRow back[QrRowCount];
    loadRows(block, back);
    if (storedBytes(rows) <= QrRowAreaBytes) {
        const int kept = rowsBeforeEnd(rows);
        FUZZ_CHECK(sameRows(rows, back, kept));
        for (int k = kept; k < QrRowCount; ++k)
            FUZZ_CHECK(back[k].type == 0 && back[k].text.isEmpty());
    }
    return 0;
}
