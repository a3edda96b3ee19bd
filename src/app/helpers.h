#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

#include <functional>

class QIODevice;
class QTextCodec;

// Shared helpers and the daily log. None shows a message or throws.

// ---- Text and record fields ----
// text preceded by (width - length) fill characters; never cut.
QString padString(const QString &text, char fill, int width);
// Null text: field untouched. Otherwise the text in the local 8-bit code page,
// at most n bytes, the rest of the n bytes zero (no terminating zero when the
// text has n or more bytes). n <= 0 or dest == nullptr: nothing happens.
void copyToLocal8Bit(const QString &text, char *dest, int n);
// Null text: field untouched. Otherwise toConfiguredEncoding(text), min(n, size)
// bytes, no terminating zero, no filling.
void copyToCharBuffer(const QString &text, char *dest, int n);
// The codec named by CharEncoding of the program-wide settings object
// (g_Config); an empty setting, no settings object, or a name that no codec
// knows give the local 8-bit code page (localCodec()).
QTextCodec *configuredCodec();
// The longest prefix of text whose encoded form (encode: QString ->
// QByteArray) fits maxBytes, cut between characters: never half a multi-byte
// sequence or a surrogate pair.
template <typename Encode>
QByteArray encodedPrefix(const QString &text, int maxBytes, Encode encode) {
    if (maxBytes <= 0)
        return QByteArray();
    // Every character (one or two UTF-16 units) takes at least one byte: a
    // longer prefix cannot fit, so a huge text costs no more than a short one.
    QString t = text.left(2 * maxBytes);
    if (t.size() < text.size() && !t.isEmpty() && t.at(t.size() - 1).isHighSurrogate())
        t.chop(1);
    QByteArray bytes = encode(t);
    if (bytes.size() <= maxBytes)
        return bytes;
    while (!t.isEmpty()) {
        int cut = 1;
        if (t.size() >= 2 && t.at(t.size() - 1).isLowSurrogate() && t.at(t.size() - 2).isHighSurrogate())
            cut = 2;
        t.chop(cut);
        bytes = encode(t);
        if (bytes.size() <= maxBytes)
            return bytes;
    }
    return QByteArray();
}

// The text in configuredCodec().
QByteArray toConfiguredEncoding(const QString &text);
// Number of "\n", plus 1 when the text is not empty and does not end with "\n".
int countLines(const QString &text);

// ---- Numbers ----
// Replaces "," and U+066B by "." in the caller's text, then parses it in the
// C locale; 0 when that fails.
double toDecimal(QString &text);
double toDecimal(const QString &text);
// Rounds to n decimals, halves towards +infinity (2.5 -> 3, -2.5 -> -2).
double roundTo(double value, int decimals);

// ---- Lookups over the tables (tables.h) ----
// First pluLabelTypeNames entry equal (case-sensitive) -> its code; else the text.
QString labelTypeNameToCode(const QString &text);
// First pluLabelTypeCodes entry equal (case-sensitive) -> its name; else the text.
QString labelTypeCodeToName(const QString &code);
// Trims the caller's text; index of the first userWeightUnitValues entry equal
// without case; 4 ("Kg") when none.
int weightUnitIndex(QString &text);
int weightUnitIndex(const QString &text);
// CompanyID equals "MERTAL_7" or "MERTAL" without regard to case.
bool isMertalEdition();
// CompanyID (program-wide cached value) equals the edition name; the tests on
// Edition::OMBREK and Edition::PIRDA are made with Qt::CaseSensitive.
bool isEdition(const QString &editionName, Qt::CaseSensitivity cs = Qt::CaseInsensitive);

// ---- Frame bytes ----
inline int lowByte(int value) {
    return value & 0xFF;
}
inline int secondByte(int value) {
    return (value >> 8) & 0xFF;
}
// 0 when a <= 0 (or b <= 0); otherwise a / b rounded up.
int ceilDiv(int a, int b);
// Sum of the bytes as unsigned values; 0 for length <= 0 or nullptr.
int byteSum(const void *bytes, int length);
int byteSum(const QByteArray &bytes);
// Packed BCD of value with n digits (1..8): byte k of the result (k = 0 the
// lowest byte) is b[k] of the packed form, the most significant digit pair in
// byte 0. toBcd(1234, 4) has the low byte 0x12 and the next byte 0x34.
int toBcd(int value, int digits);

// ---- Text detection ----
// Up to 30 lines from the current position decode as UTF-8 without an
// invalid or unfinished sequence (an empty device counts as UTF-8). The position is left
// after the last line read.
bool isUtf8Device(QIODevice *device);

// ---- Files and directories ("/" separators) ----
// False for a missing file; otherwise whether renaming it to path + "bak"
// (and back) fails.
bool isFileLocked(const QString &path);
// copyFileToDir: "\" -> "/" in the caller's destination, equal paths
// -> true, missing source -> false, destination folder created; with
// replace an existing destination is replaced whole or not at all
// (replaceFileWith), without it an existing destination fails the copy.
bool copyFileToDir(const QString &source, QString &destination, bool replace);
bool copyFileToDir(const QString &source, const QString &destination, bool replace);
// Removes every non-hidden entry of the directory, recursively; with
// removeSelf the directory itself too. Empty path -> false; missing -> true.
// A symbolic link is removed as a link: its target (file or folder, inside or
// outside) is never entered nor touched. A path that is itself a symbolic
// link is treated as a link: with removeSelf the link is removed, otherwise
// nothing happens.
bool removeDirRecursive(const QString &path, bool removeSelf);
// A file name typed without an extension gets the one the file dialog's
// filter names first ("Excel Files (*.xls)": ".xls"); any other name, and a
// filter naming no extension, leave it as it is.
QString withFilterSuffix(const QString &fileName, const QString &filter);
// The one writer of every file that replaces a user's file: the content
// goes to a temporary file in the same folder, which takes the old file's
// name only when every byte reached the disk; on any failure the old file
// stays byte for byte and the temporary file goes. A write cut short (a full
// disk) shows only at the flush, and a save file's commit alone would let it
// pass and rename the short file into place, so the flush is checked too.
// False for an empty path, for a path that names something other than a
// file (a folder, a device, a pipe: renaming over it would replace the
// device itself), and when write returns false or any write fails.
// A symbolic link is followed: its target is replaced, the link stays.
bool replaceFileWith(const QString &path, const std::function<bool(QIODevice &)> &write);
// replaceFileWith for content already in memory.
bool replaceFileContents(const QString &path, const QByteArray &bytes);

// ---- Daily log ----
// programDir() + "/Log/Log" + yyyyMMdd + ".txt".
QString dailyLogFilePath(const QDate &date = QDate::currentDate());
// Appends the text (plus "\n" when it does not end with one) to today's log,
// in the local 8-bit code page, every line feed written as CR LF. Silent on
// failure. GUI thread only (two writes never overlap).
void writeDailyLog(const QString &text);
