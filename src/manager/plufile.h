#pragma once

#include "jobs/tplu.h"
#include "app/textfile.h"

#include <QString>
#include <QStringList>

#include <memory>

class QTextCodec;
class QTextEncoder;

// The PLU file: one TAB-separated line of up to 55 columns per record, in the
// column order of the PLU file (column 0 is HotKey, 1 PluName, 2 LFCode ...).
// Written in the local 8-bit code page with CR LF line ends; read as UTF-8
// when the file decodes as UTF-8, else in the local code page.

constexpr int PluColumnCount = 55;

// Bounds of what a PLU file (and a text update file) may hold. The largest
// scales hold 100,000 PLUs; a file the manager writes for one is some 25 MB
// (some 65 MB with every text field full). Past these the file is refused
// before its text or its records are allocated.
constexpr qint64 MaxPluFileBytes = qint64(128) << 20;
constexpr int MaxPluRecords = 300000;

// What the text forms depend on besides the record.
struct PluTextOptions {
    bool showVat = false;  // IsShowVAT: fill a zero AftertaxUP from price and VAT
    int priceDecimals = 2; // Position: decimals of the scaled prices

    // The program's current settings (IsShowVAT, priceDecimals).
    static PluTextOptions current();
};

// The local 8-bit code page and the configured character encoding
// (CharEncoding; the local code page when unset or unknown), with encoders
// kept for a whole file: setting up a codec's converter for every single
// text costs more than the conversion itself.
class PluTextCodecs {
public:
    PluTextCodecs();
    ~PluTextCodecs();
    PluTextCodecs(const PluTextCodecs &) = delete;
    PluTextCodecs &operator=(const PluTextCodecs &) = delete;

    QByteArray toLocal(const QString &text);
    QByteArray toConfigured(const QString &text);
    QString fromLocal(const QByteArray &bytes);
    QByteArray encode(const QString &text, bool configured) {
        return configured ? toConfigured(text) : toLocal(text);
    }
    // The code page writes ASCII characters as their own bytes.
    bool keepsAscii(bool configured) const { return configured ? m_configuredKeepsAscii : m_localKeepsAscii; }
    // Whether a text encoded since the last call held a character the code
    // page has no bytes for (it went in as "?"); the first such text in text.
    bool takeFailure(QString *text);

private:
    QTextCodec *m_local;
    QTextCodec *m_configured;
    std::unique_ptr<QTextEncoder> m_localEncoder;
    std::unique_ptr<QTextEncoder> m_configuredEncoder;
    bool m_localKeepsAscii = false;
    bool m_configuredKeepsAscii = false;
    bool m_failed = false;
    QString m_failedText;
    void noteFailure(std::unique_ptr<QTextEncoder> &encoder, const QString &text);
};

// How a column's text lands in the record. The PLU file reader trims every
// field first; a TXP update line uses its items as they are and lets the name
// and the trace information fill their whole fields.
enum class PluColumnSource { PluFile, Txp };

// Stores one column's text into the record as the PLU file's conversion rules
// say. Columns outside 0..54 are ignored.
void setPluColumn(TPLU &plu, int column, const QString &text,
                  PluColumnSource source = PluColumnSource::PluFile);
void setPluColumn(TPLU &plu, int column, const QString &text, PluColumnSource source, PluTextCodecs &codecs);

// The record of one PLU file line (fields split at TAB, empty ones kept):
// the default record with columns 0..min(n,55)-1 stored.
TPLU pluFromFields(const QStringList &fields, const PluTextOptions &options = PluTextOptions::current());
// Appends pluFromFields(fields) to the list when there is at least one field.
void parsePluLine(const QStringList &fields, TPluList &list,
                  const PluTextOptions &options = PluTextOptions::current());

// The 55 column texts of a record, as the writer puts them in the file.
// Characters that would break the line structure (TAB, CR, LF) in a text
// field come back as blanks.
QStringList pluRecordTexts(const TPLU &plu, const PluTextOptions &options = PluTextOptions::current());

// A line of a PLU or update file left out, or a PLU left as it was: its PLU
// number is not a number above 0, its fields do not fit the file's layout,
// or its PLU number (column 2) or unit price (column 5) is not a number or
// does not fit its field: sent as 0 it would sell the goods for nothing or
// under another number.
struct PluLineRefusal {
    int line = 0;   // from 1 (0: a PLU of an update file, left as it was)
    int column = 0; // PluNumberColumn or PluUnitPriceColumn; -1 for a text the code page cannot hold;
                    // PluLineNotRecord for a line that is no record
    QString text;   // the field as it stands, trimmed
    // A text the scales' code page has no bytes for: it would reach the
    // scale as "?", so the PLU is neither sent nor written.
    bool notInCodePage = false;
    qint32 pluNumber = 0; // with notInCodePage
    // The file the line is in when it is not the PLU file (an update file).
    QString file;
    // Why the line is no record, for the user (with PluLineNotRecord).
    QString reason;
};
constexpr int PluLineNotRecord = -2;
// A refusal of the field at column of line; the rest as a plain refusal has it.
inline PluLineRefusal pluLineRefusal(int line, int column, const QString &text) {
    PluLineRefusal r;
    r.line = line;
    r.column = column;
    r.text = text;
    return r;
}
// The sentence for the user: the file, the line and why it was left out.
QString pluLineRefusalText(const PluLineRefusal &refusal, const QString &pluFile);
constexpr int PluNumberColumn = 2;
constexpr int PluUnitPriceColumn = 5;

// What a PLU file is: text in which every line that holds anything is one
// record of at least two TAB-separated fields (the key and the name), the
// first of them empty or a decimal integer (the key number), the third (the
// PLU number) a number above 0. Blank lines carry no record. A key file (one
// number a line), a project ("Y" or "N" first), settings, a label, a program
// or random bytes are none. The number of records, or -1 when no line is a
// record or the text holds more than MaxPluRecords.
int pluFileRecordCount(const QString &text);

// Replaces the list by the records of the file, blank lines skipped. False,
// and the list left as it was, when the file is missing, cannot be read, is
// larger than MaxPluFileBytes, or has lines but none that is a record
// (pluFileRecordCount). A line that is no record (its PLU number not a number
// above 0, or fewer fields than the key and the name) is never taken; with
// refused set it is listed there with its reason, and so are lines whose unit
// price holds a text that is not a decimal number of the field's range (an
// empty price reads as 0); without it such a price reads as 0.
// A refused file gives its sentence for the user in error (not for a file
// that is not there).
bool readPluFile(const QString &path, TPluList &list, QList<PluLineRefusal> *refused = nullptr,
                 QString *error = nullptr);

// Writes the whole list, replacing an old file whole or not at all. False
// when the path is empty or the file cannot be written (an old file then
// stays as it was).
bool writePluFile(const QString &path, const TPluList &list);

// Text helpers shared with the import converters.
// The longest prefix of text whose encoding fits into maxBytes, cut between
// characters (never inside a multi-byte character).
QByteArray encodeWithin(const QString &text, int maxBytes, bool configuredEncoding);
QByteArray encodeWithin(const QString &text, int maxBytes, bool configuredEncoding, PluTextCodecs &codecs);
// Decimal integer, 0 when the text is not one (surrounding blanks allowed).
qint32 pluInt(const QString &text);
// Decimal number with "." as the only decimal point; 0 when not a number.
double pluPointDecimal(const QString &text);
double pluPointDecimal(const QStringRef &text);
