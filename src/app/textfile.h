#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringRef>
#include <QVector>

class QTextCodec;

// The one reader of the text files people bring from other machines (PLU and
// update files, project files, key files, message files). A shop's files
// come from Windows machines in the scales' code page (GBK, windows-1252) or
// from newer programs in UTF-8; nothing in such a file says which, so:
// - valid UTF-8 (with or without a byte-order mark) is read as UTF-8,
//   whatever the scales' code page;
// - anything else is read in the local 8-bit code page (localCodec());
// - bytes that code page cannot read are refused, naming the first line that
//   holds them, rather than turned into replacement characters that a later
//   save would write for good;
// - a file saved as UTF-16 (what Notepad calls "Unicode") is refused with a
//   sentence saying how to save it: the scales take 8-bit text only.
// Lines end at LF, CR LF or a CR alone (an old Mac file): a lone CR comes
// back as LF, so every reader that splits the text at LF sees its lines.
struct TextFileRead {
    // NotText: control bytes no text file holds (a program, an archive).
    enum class Status { Ok, Missing, Unreadable, TooLarge, NotText, Undecodable, Utf16 };
    Status status = Status::Missing;
    QString text;
    // What the bytes were read in. A writer that saves the file back uses
    // it (and hasBom), so a file opened and saved keeps its bytes.
    QTextCodec *codec = nullptr;
    bool hasBom = false;
    int badLine = 0; // Undecodable: the first such line, counted from 1
    // Not Ok: a sentence for the user naming the file (and the line).
    QString message;
    // Read with TextLines::NoBlankLines: the line of the file (from 1) of
    // each line of text, in order.
    QVector<int> lineNumbers;
    // Read as TextForm::Bytes (text stays empty): the bytes after any
    // byte-order mark, with the lines and line ends the text would have, in
    // bytesCodec. That is codec, or UTF-8 (the text re-encoded) when codec is
    // not a code page whose bytes below 0x80 are always ASCII characters of
    // their own, so that splitting the bytes at TAB and LF never cuts a
    // character and a line of such bytes is that ASCII text.
    QByteArray bytes;
    QTextCodec *bytesCodec = nullptr;
    bool ok() const { return status == Status::Ok; }
    // The file's line (from 1) of the text's line at index (from 0).
    int fileLine(int index) const {
        return index >= 0 && index < lineNumbers.size() ? lineNumbers.at(index) : index + 1;
    }
};

// What the text holds: every line as written, or only the lines that hold
// more than blanks, each ended by LF. Blank lines are dropped from the bytes
// before anything is decoded, so a file of line feeds costs no more than its
// bytes.
enum class TextLines { AsWritten, NoBlankLines };

// What the read gives back: the text, or the checked bytes for a reader that
// splits them itself and decodes only what it keeps (TextFileRead::bytes).
// Either way the same checks refuse the same files.
enum class TextForm { Text, Bytes };

// Reads the whole file. maxBytes is checked against the file's size before a
// byte is read: a larger file is refused (TooLarge) and not read at all.
TextFileRead readTextFile(const QString &path, qint64 maxBytes, TextLines lines = TextLines::AsWritten,
                          TextForm form = TextForm::Text);
// The decision above over bytes already in memory; name goes into the message.
TextFileRead decodeTextBytes(QByteArray bytes, const QString &name, TextLines lines = TextLines::AsWritten,
                             TextForm form = TextForm::Text);
// The text of a read made as TextForm::Bytes (or its text).
QString textOfRead(const TextFileRead &read);
// The text as a writer saves it back in what it was read in (codec and
// byte-order mark of the read); with no read behind it, the local code page.
QByteArray encodeTextLike(const TextFileRead &read, const QString &text);

// Calls line(QStringRef) for each line of text, in place: lines end at LF,
// a CR before it is dropped, and a last line without LF counts.
template <typename LineFn> void forEachTextLine(const QString &text, LineFn line) {
    int start = 0;
    const int n = text.size();
    while (start < n) {
        int nl = text.indexOf(QLatin1Char('\n'), start);
        if (nl < 0)
            nl = n;
        int end = nl;
        if (end > start && text.at(end - 1) == QLatin1Char('\r'))
            --end;
        line(QStringRef(&text, start, end - start));
        start = nl + 1;
    }
}

// Splits the text of a whole file into lines: LF or CR LF ends a line (the
// text-file reader has made a lone CR an LF); a final line end does not start
// another line.
QStringList splitTextLines(const QString &text);
// Reads a whole text file through readTextFile: UTF-8 when it is, else the
// local 8-bit code page. False when it is missing, cannot be opened, holds
// more than maxBytes (checked before reading), is no text, is UTF-16 or its
// bytes do not decode; but for a missing file, with the sentence for the user
// in error.
bool readTextFileLines(const QString &path, QStringList *lines, qint64 maxBytes, QString *error = nullptr);
// The same, the whole text in one string.
bool readTextFileText(const QString &path, QString *text, qint64 maxBytes, QString *error = nullptr);
