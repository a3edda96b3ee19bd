/*
 * Gathers the conversions and file operations the rest of the program shares: encoding text for
 * byte fields, parsing and rounding numbers, looking up tables, packing frame bytes, replacing
 * files and logging. Text for a field goes either through the local code page or through the codec
 * configuredCodec() picks from g_Config. Several functions edit the caller's string in place;
 * their const overloads run the same code on a copy. Replacing writes meet in replaceFileWith(),
 * which takes the content from a callback. Failures show only in the return value, and
 * writeDailyLog() has none.
 */
#include "app/helpers.h"

#include "app/localcodepage.h"
#include "app/programdir.h"
#include "app/tables.h"
#include "app/yxconfig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextCodec>

#include <cmath>
#include <cstring>

// The width counts UTF-16 units, not encoded bytes: padString("42", '0', 5) puts three zeros in
// front and gives "00042".
QString padString(const QString &text, char fill, int width) {
    if (text.size() >= width)
        return text;
    return QString(width - text.size(), QChar::fromLatin1(fill)) + text;
}

void copyToLocal8Bit(const QString &text, char *dest, int n) {
    // Null and empty differ here: an empty text that is not null passes, copies 0 bytes and so
    // clears all n bytes of the field.
    if (text.isNull() || !dest || n <= 0)
        return;
    const QByteArray bytes = toLocal8(text);
    const int count = qMin(n, bytes.size());
    std::memcpy(dest, bytes.constData(), static_cast<size_t>(count));
    if (count < n)
        std::memset(dest + count, 0, static_cast<size_t>(n - count));
}

void copyToCharBuffer(const QString &text, char *dest, int n) {
    if (text.isNull() || !dest || n <= 0)
        return;
    const QByteArray bytes = toConfiguredEncoding(text);
    // Bytes behind the text keep what they held, so a caller that needs zeros there clears the
    // buffer first: with n = 8 and 3 encoded bytes, dest[3] to dest[7] are untouched.
    std::memcpy(dest, bytes.constData(), static_cast<size_t>(qMin(n, bytes.size())));
}

QTextCodec *configuredCodec() {
    // The setting is asked for on each call and nothing is cached here. Qt owns the codec
    // returned; callers must not delete it.
    const YxConfig *config = g_Config;
    const QString name = config ? config->charEncoding() : QString();
    QTextCodec *codec = name.isEmpty() ? nullptr : QTextCodec::codecForName(name.toLatin1());
    // An unknown name falls back to the local code page, so callers never stop on it.
    return codec ? codec : localCodec();
}

QByteArray toConfiguredEncoding(const QString &text) {
    return configuredCodec()->fromUnicode(text);
}

int countLines(const QString &text) {
    // "a\nb" has one line feed and an open last line, which makes 2; "a\nb\n" also gives 2, and an
    // empty text 0.
    int n = text.count(QLatin1Char('\n'));
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n')))
        ++n;
    return n;
}

double toDecimal(QString &text) {
    // A comma is always taken as the decimal sign, never as a thousands separator: "1,5" gives
    // 1.5, but "1,234.5" turns into "1.234.5", which does not parse and gives 0.
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    text.replace(QChar(0x066B), QLatin1Char('.'));
    bool ok = false;
    const double v = QLocale::c().toDouble(text, &ok);
    return ok ? v : 0.0;
}

double toDecimal(const QString &text) {
    QString copy = text;
    return toDecimal(copy);
}

double roundTo(double value, int decimals) {
    const double p = std::pow(10.0, decimals);
    const double a = value * p;
    // 32-bit integer parts would overflow beyond this range; there the same
    // rounding (floor(a + 0.5)) is taken in floating point.
    if (!(std::fabs(a) < 2147483647.0))
        return std::floor(a + 0.5) / p;
    // The scaled value fits an int from here on. NaN fails the comparison above as well, so it
    // never reaches the casts.
    int r;
    if (a >= 0) {
        r = static_cast<int>(a + 0.5);
    } else {
        // A cast to int cuts towards zero, so adding 0.5 alone would round negatives wrongly.
        // Taking k below a makes the cast part positive: for a = -2.5, k = -3 and a - k + 0.5 =
        // 1.0, giving -2; for a = -2.6, k = -3 and 0.9 is cut to 0, giving -3.
        const int k = static_cast<int>(a - 1);
        r = k + static_cast<int>(a - k + 0.5);
    }
    return r / p;
}

QString labelTypeNameToCode(const QString &text) {
    // Names and codes are parallel arrays: entry i of one belongs to entry i of the other, so both
    // must keep the same order and length.
    for (int i = 0; i < PluLabelTypeCount; ++i)
        if (pluLabelTypeNames[i] == text)
            return pluLabelTypeCodes[i];
    return text;
}

QString labelTypeCodeToName(const QString &code) {
    for (int i = 0; i < PluLabelTypeCount; ++i)
        if (pluLabelTypeCodes[i] == code)
            return pluLabelTypeNames[i];
    return code;
}

int weightUnitIndex(QString &text) {
    text = text.trimmed();
    for (int i = 0; i < WeightUnitCount; ++i)
        if (QString::compare(userWeightUnitValues[i], text, Qt::CaseInsensitive) == 0)
            return i;
    // The fallback is a fixed position, so reordering userWeightUnitValues changes the unit an
    // unknown text gets.
    return 4;
}

int weightUnitIndex(const QString &text) {
    QString copy = text;
    return weightUnitIndex(copy);
}

bool isEdition(const QString &editionName, Qt::CaseSensitivity cs) {
    return QString::compare(YxConfig::programValues().companyID, editionName, cs) == 0;
}

bool isMertalEdition() {
    const QString id = YxConfig::programValues().companyID;
    return QString::compare(id, Edition::MERTAL_7, Qt::CaseInsensitive) == 0 ||
           QString::compare(id, Edition::MERTAL, Qt::CaseInsensitive) == 0;
}

int ceilDiv(int a, int b) {
    if (a <= 0 || b <= 0)
        return 0;
    // Adding the remainder test avoids a + b - 1, which could overflow for a large a. 7 / 3 gives
    // 2 + 1 = 3, 6 / 3 gives 2 + 0.
    return a / b + (a % b ? 1 : 0);
}

int byteSum(const void *bytes, int length) {
    if (!bytes || length <= 0)
        return 0;
    // Read as unsigned char, since a plain char may be signed and 0xFF would then count as -1: the
    // bytes FF 01 sum to 256.
    const auto *p = static_cast<const unsigned char *>(bytes);
    int sum = 0;
    for (int i = 0; i < length; ++i)
        sum += p[i];
    return sum;
}

int byteSum(const QByteArray &bytes) {
    return byteSum(bytes.constData(), bytes.size());
}

int toBcd(int value, int digits) {
    if (digits < 1)
        digits = 1;
    // The upper limit keeps the first index, (8 - 1) / 2 = 3, inside b.
    if (digits > 8)
        digits = 8;
    unsigned char b[4] = {0, 0, 0, 0};
    unsigned int v = value < 0 ? 0u : static_cast<unsigned int>(value);
    // Fills from the last digit pair to the first. For 1234 with 4 digits, b[1] = 0x34, then v =
    // 12 and b[0] = 0x12. An odd count takes a whole byte for its first digit, and leading digits
    // that do not fit are dropped: 12345 with 4 digits gives 0x23, 0x45.
    for (int i = (digits - 1) / 2; i >= 0; --i) {
        b[i] = static_cast<unsigned char>((v % 10) + ((v / 10) % 10) * 16);
        v /= 100;
    }
    return static_cast<int>(static_cast<unsigned int>(b[0]) | (static_cast<unsigned int>(b[1]) << 8) |
                            (static_cast<unsigned int>(b[2]) << 16) |
                            (static_cast<unsigned int>(b[3]) << 24));
}

bool isUtf8Device(QIODevice *device) {
    if (!device || !device->isReadable())
        return false;
    QTextCodec *utf8 = QTextCodec::codecForName("UTF-8");
    for (int lines = 0; lines < 30; ++lines) {
        if (device->atEnd())
            return true;
        const QByteArray line = device->readLine();
        // Each line starts with a new state. That is enough because a line feed byte is never part
        // of a multi-byte UTF-8 sequence, so no valid sequence runs across two lines.
        QTextCodec::ConverterState state;
        utf8->toUnicode(line.constData(), line.size(), &state);
        // A sequence cut off at the end of the line (a last line without line
        // feed ending in one 8-bit letter) is as invalid as a broken one.
        if (state.invalidChars > 0 || state.remainingChars > 0)
            return false;
    }
    return true;
}

bool isFileLocked(const QString &path) {
    if (!QFileInfo::exists(path))
        return false;
    const QString moved = path + QStringLiteral("bak");
    if (!QFile::rename(path, moved))
        return true;
    QFile::rename(moved, path);
    return false;
}

bool copyFileToDir(const QString &source, QString &destination, bool replace) {
    // Done before the comparison, so that "D:\a\b.txt" matches the source "D:/a/b.txt". The source
    // itself is not converted.
    destination.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (source == destination)
        return true;
    if (!QFile::exists(source))
        return false;
    const int slash = destination.lastIndexOf(QLatin1Char('/'));
    // At -1 the name has no folder, at 0 the file lies in the root; neither leaves a folder to
    // create.
    if (slash > 0) {
        const QString dir = destination.left(slash);
        if (!QDir(dir).exists())
            QDir().mkpath(dir);
    }
    if (!replace)
        return QFile::copy(source, destination);
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    // Capturing the source file by reference is fine because replaceFileWith() runs the callback
    // before it returns.
    return replaceFileWith(destination, [&in](QIODevice &out) {
        QByteArray chunk;
        while (!(chunk = in.read(1 << 20)).isEmpty()) {
            if (out.write(chunk) != chunk.size())
                return false;
        }
        // read() returns an empty array both at the end and on an error, so the loop's end alone
        // does not prove a full copy.
        return in.error() == QFileDevice::NoError;
    });
}

bool replaceFileWith(const QString &path, const std::function<bool(QIODevice &)> &write) {
    if (path.isEmpty())
        return false;
    const QFileInfo existing(path);
    if (existing.exists() && !existing.isFile())
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The callback has to leave the device open, since flush() and commit() still use it.
    if (!write(file) || !file.flush() || file.error() != QFileDevice::NoError) {
        file.cancelWriting(); // the temporary file goes with the object
        return false;
    }
    return file.commit();
}

bool replaceFileContents(const QString &path, const QByteArray &bytes) {
    return replaceFileWith(path, [&bytes](QIODevice &out) { return out.write(bytes) == bytes.size(); });
}

bool copyFileToDir(const QString &source, const QString &destination, bool replace) {
    QString copy = destination;
    return copyFileToDir(source, copy, replace);
}

bool removeDirRecursive(const QString &path, bool removeSelf) {
    if (path.isEmpty())
        return false;
    // The link test must precede exists(), which follows links: a broken link would otherwise
    // count as missing and stay.
    const QFileInfo self(path);
    // A link is removed as a link; its target is never entered.
    if (self.isSymLink())
        return removeSelf ? QFile::remove(path) : true;
    if (!self.exists())
        return true;
    const QDir dir(path);
    // System: also broken links and special files (never hidden entries).
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::System | QDir::Drives | QDir::NoDotAndDotDot);
    // Links are sorted out first here too, because isDir() is also true for a link to a folder.
    for (const QFileInfo &e : entries) {
        const QString p = e.absoluteFilePath();
        if (e.isSymLink())
            QFile::remove(p);
        else if (e.isDir())
            removeDirRecursive(p, true);
        else
            QFile::remove(p);
    }
    // rmdir() takes only an empty folder, so an entry left behind, hidden ones included, makes
    // this false.
    if (removeSelf)
        return QDir().rmdir(self.absoluteFilePath());
    return true;
}

QString dailyLogFilePath(const QDate &date) {
    return programDir() + QStringLiteral("/Log/Log") + date.toString(QStringLiteral("yyyyMMdd")) +
           QStringLiteral(".txt");
}

void writeDailyLog(const QString &text) {
    const QString dir = programDir() + QStringLiteral("/Log/");
    if (!QDir(dir).exists() && !QDir().mkpath(dir))
        return;
    // The name is worked out for each write, so the first text after midnight opens a new file.
    QFile file(dailyLogFilePath(QDate::currentDate()));
    // Opened without QIODevice::Text, which on Windows would expand the line feeds a second time.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    QString t = text;
    if (!t.endsWith(QLatin1Char('\n')))
        t += QLatin1Char('\n');
    // The log is read on Windows machines too: every line feed on disk is CR
    // LF. A CR LF already in the text is kept as one CR LF.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Only right after the step above: applied directly to "\r\n" it would give "\r\r\n".
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    file.write(localCodec()->fromUnicode(t));
    file.close();
}

QString withFilterSuffix(const QString &fileName, const QString &filter) {
    if (fileName.isEmpty() || !QFileInfo(fileName).suffix().isEmpty())
        return fileName;
    // The class after the dot excludes "*", so "All Files (*.*)" yields no match and the name
    // stays. With "(*.xls *.xlsx)" the name "prices" becomes "prices.xls".
    static const QRegularExpression pattern(QStringLiteral("\\*\\.([A-Za-z0-9]+)"));
    const QRegularExpressionMatch m = pattern.match(filter);
    return m.hasMatch() ? fileName + QLatin1Char('.') + m.captured(1) : fileName;
}
