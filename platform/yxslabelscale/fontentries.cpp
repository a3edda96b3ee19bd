// The font entries: the font files built on the computer (fontfile.h) and
// sent to the scale, the code table they are built in, and the character
// set a font name stands for.
#include "yxslabelscale.h"

#include "files.h"
#include "fontfile.h"
#include "libsettings.h"
#include "scaleline.h"

#include <QFileInfo>
#include <QJsonObject>
#include <QString>

#include <functional>

namespace yxlib {
namespace {

int buildRarewords(const std::function<void(int, int)> &progress)
{
    const QString dat = settings().programDir + QStringLiteral("/OTHERHZ.dat");
    QByteArray raw;
    if (!readWholeFile(dat, &raw))
        return YXSCALE_ERR_FILE;
    const QList<quint16> codes = yxfont::rareWordCodes(raw);
    if (progress)
        progress(0, codes.size());
    yxfont::Params p;
    p.codeTable = g_hzCodeTable.load();
    const QByteArray font = yxfont::build(24, 24, true, p, codes);
    if (font.isNull())
        return YXSCALE_ERR_BADARG; // more entries than a font file may hold
    if (!writeWholeFile(workDir() + QStringLiteral("/OTHERHZ.FNT"), font))
        return YXSCALE_ERR_FILE;
    if (progress)
        progress(codes.size(), codes.size());
    return YXSCALE_OK;
}

// Matches lower-cased fragments anywhere in the name; the first list with a hit decides. A name
// without a hit, such as "Arial", gives 0.
int charsetOfFont(const QString &name)
{
    const QString n = name.toLower();
    static const char *const gb[] = {"simsun", "simhei", "nsimsun", "yahei", "kaiti", "fangsong", "wenquanyi",
                                     "wqy", "cjk sc", "song", "hei"};
    static const char *const big5[] = {"mingliu", "jhenghei", "cjk tc", "big5"};
    static const char *const sjis[] = {"gothic", "mincho", "meiryo", "cjk jp"};
    static const char *const hangul[] = {"gulim", "batang", "dotum", "malgun", "cjk kr"};
    for (const char *k : big5)
        if (n.contains(QLatin1String(k)))
            return 136;
    for (const char *k : sjis)
        if (n.contains(QLatin1String(k)))
            return 128;
    for (const char *k : hangul)
        if (n.contains(QLatin1String(k)))
            return 129;
    // Comes last because its short fragments also occur in other names: "Microsoft JhengHei"
    // contains "hei", yet has to stop at "jhenghei" in the big5 list and return 136.
    for (const char *k : gb)
        if (n.contains(QLatin1String(k)))
            return 134;
    return 0;
}

} // namespace
} // namespace yxlib

using namespace yxlib;

extern "C" {

int YXSCALE_CALL yxscaleGetFontCharset(const char *fontName, int *charset)
{
    if (!fontName || !*fontName || !charset)
        return YXSCALE_ERR_BADARG;
    *charset = charsetOfFont(fromCallerText(fontName));
    return YXSCALE_OK;
}
int YXSCALE_CALL yxscaleLoadHZCode(int table)
{
    if (table < 1 || table > 3)
        return YXSCALE_ERR_BADARG;
    // Affects fonts built from now on; files already written keep the table number stored in their
    // header. A refused number leaves the earlier choice in force.
    g_hzCodeTable.store(table);
    return YXSCALE_OK;
}

// Builds the fonts numbered FntStart to FntEnd, both included, one file each in the working
// folder. FntStart 5 and FntEnd 7 write 16H16.fnt, OTHERHZ.FNT and 24L24.FNT, with progress 1, 2
// and 3 of 3. An abort or error midway leaves the files finished so far on disk.
int YXSCALE_CALL yxscaleCreateFontLib(const char *json, YxScaleTextCallback progress)
{
    try {
        if (!json)
            return YXSCALE_ERR_BADARG;
        bool ok = false;
        const QJsonObject req = parseLocalJsonObject(json, &ok);
        if (!ok)
            return YXSCALE_ERR_BADARG;
        const QList<yxfont::FontKind> &table = yxfont::fontTable();
        const int first = req.value(QStringLiteral("FntStart")).toInt(-1);
        const int last = req.value(QStringLiteral("FntEnd")).toInt(-1);
        // Font numbers are indexes into the table, so 12 is the highest for its 13 rows. A missing
        // FntStart or FntEnd reads as -1 and is refused here.
        if (first < 0 || last < first || last >= table.size())
            return YXSCALE_ERR_BADARG;
        const CallCtx ctx = makeCtx(nullptr);
        const QString dir = workDir();
        const int count = last - first + 1;
        for (int i = first; i <= last; ++i) {
            if (aborted(ctx))
                return YXSCALE_ERR_ABORTED;
            const yxfont::FontKind &font = table.at(i);
            yxfont::Params p;
            // The row's kind, not the request, decides whether the Double or the Single keys are
            // read, so one request can serve a range that mixes both.
            const bool dbcs = font.doubleByte;
            p.family = toCallerText(req.value(QLatin1String(dbcs ? "DoubleFontName" : "SingleFontName")).toString());
            p.weight = req.value(QLatin1String(dbcs ? "DoubleWeight" : "SingleWeight")).toInt();
            p.charset = req.value(QLatin1String(dbcs ? "DoubleFntCharSet" : "SingleFntCharSet")).toInt(1);
            // Single-byte fonts take their size from the cell height; just the double-byte ones
            // have a size key, with 12 as default.
            p.fontSize = dbcs ? req.value(QStringLiteral("DoubleFntSize")).toInt(12) : font.height;
            p.codeTable = g_hzCodeTable.load();
            QList<quint16> codes = yxfont::defaultCodes(dbcs);
            // This font covers the words listed in the program folder instead of the default rows,
            // so its code count follows that list.
            if (font.fileName == QLatin1String("OTHERHZ.FNT")) {
                QByteArray raw;
                readWholeFile(settings().programDir + QStringLiteral("/OTHERHZ.dat"), &raw);
                codes = yxfont::rareWordCodes(raw);
            }
            const QByteArray built = yxfont::build(font.width, font.height, dbcs, p, codes);
            if (built.isNull())
                return YXSCALE_ERR_BADARG; // more entries than a font file may hold
            if (!writeWholeFile(dir + QLatin1Char('/') + font.fileName, built))
                return YXSCALE_ERR_FILE;
            // The name pointer belongs to a temporary that ends with this statement; a callback
            // that wants to keep the name has to copy it.
            if (progress)
                progress(toCallerText(font.fileName).constData(), i - first + 1, count);
        }
        return YXSCALE_OK;
    } catch (...) {
        // A C++ exception must not cross the C interface into the calling program, so it becomes
        // an error code here.
        return YXSCALE_ERR_FAILED;
    }
}

int YXSCALE_CALL yxscaleCreateRarewords(YxScaleProgressCallback progress)
{
    try {
        // The lambda is passed even when the caller gave no callback, so the null test has to sit
        // inside it.
        return buildRarewords([&](int cur, int total) {
            if (progress)
                progress(0, cur, total);
        });
    } catch (...) {
        return YXSCALE_ERR_FAILED;
    }
}

int YXSCALE_CALL yxscaleDownLoadRarewords(int handle, YxScaleProgressCallback progress)
{
    QByteArray font;
    // The file is read before the connection is used. When that fails, a bad handle is still
    // reported ahead of the missing file.
    if (!readWholeFile(workDir() + QStringLiteral("/OTHERHZ.FNT"), &font))
        return findConn(handle) ? YXSCALE_ERR_FILE : YXSCALE_ERR_HANDLE;
    return withConn(handle, [&](Conn &c, const CallCtx &ctx) {
        return sendFile(c, ctx, "yxscaleDownLoadRarewords", QStringLiteral("rarewords"), QStringLiteral("OTHERHZ.FNT"),
                        font, [&](int cur, int total) {
                            if (progress)
                                progress(0, cur, total);
                        });
    });
}

// Takes no handle and works on the connection in t_lastHandle. Files are named by number and cell
// size, for example CUSTOM3_32.FNT; numbers without a file are skipped, not treated as errors.
int YXSCALE_CALL yxscaleDownloadCustomFontRangeFile(int first, int last, int cellSize, YxScaleTextCallback result)
{
    // The order of the tests matters: once first >= 0 and last >= first hold, last - first cannot
    // overflow. A range spans at most 256 numbers.
    if (first < 0 || last < first || last - first > 255 || cellSize <= 0 || cellSize > 255)
        return YXSCALE_ERR_BADARG;
    const QString dir = workDir();
    QList<QString> names;
    for (int n = first; n <= last; ++n) {
        const QString name = QStringLiteral("CUSTOM%1_%2.FNT").arg(n).arg(cellSize);
        if (QFileInfo(dir + QLatin1Char('/') + name).isFile())
            names.append(name);
    }
    return withConn(t_lastHandle, [&](Conn &c, const CallCtx &ctx) {
        for (int i = 0; i < names.size(); ++i) {
            QByteArray data;
            if (!readWholeFile(dir + QLatin1Char('/') + names.at(i), &data))
                return YXSCALE_ERR_FILE;
            const int rc = sendFile(c, ctx, "yxscaleDownloadCustomFontRangeFile", QStringLiteral("fontrange"),
                                    names.at(i), data, {});
            if (rc != YXSCALE_OK)
                return rc;
            // Reports the zero-based index and the last index, not counts: three files give 0, 1
            // and 2 of 2. It runs after the file was sent completely.
            if (result)
                result(toCallerText(names.at(i)).constData(), i, names.size() - 1);
        }
        return YXSCALE_OK;
    });
}
// Writes CUSTOM.FNT with the 95 single-byte codes in 16 x 32 cells. Each glyph takes 2 + 64 bytes,
// so the file has 64 + 95 * 66 = 6334 bytes, far below the limit at which build() returns a null
// array.
int YXSCALE_CALL yxscaleCreateCustomFont(const char *fontName, YxScaleTextCallback progress)
{
    try {
        if (!fontName || !*fontName)
            return YXSCALE_ERR_BADARG;
        yxfont::Params p;
        // Stored byte for byte as the caller passed it, already in its code page; the charset
        // lookup needs the converted text.
        p.family = QByteArray(fontName);
        p.charset = charsetOfFont(fromCallerText(fontName));
        p.fontSize = 32;
        const QList<quint16> codes = yxfont::defaultCodes(false);
        if (progress)
            progress(fontName, 0, codes.size());
        if (!writeWholeFile(workDir() + QStringLiteral("/CUSTOM.FNT"), yxfont::build(16, 32, false, p, codes)))
            return YXSCALE_ERR_FILE;
        if (progress)
            progress(fontName, codes.size(), codes.size());
        return YXSCALE_OK;
    } catch (...) {
        return YXSCALE_ERR_FAILED;
    }
}

// Sends the CUSTOM.FNT that yxscaleCreateCustomFont left in the working folder. Unlike the other
// entries it returns 1 or 0, so a missing file, a bad handle and a failed transfer look the same
// to the caller.
int YXSCALE_CALL yxscaleDownloadCustomFontFile(int handle, YxScaleTextCallback progress)
{
    QByteArray data;
    if (!readWholeFile(workDir() + QStringLiteral("/CUSTOM.FNT"), &data))
        return 0;
    const int rc = withConn(handle, [&](Conn &c, const CallCtx &ctx) {
        return sendFile(c, ctx, "yxscaleDownloadCustomFontFile", QStringLiteral("customfont"),
                        QStringLiteral("CUSTOM.FNT"), data, [&](int cur, int total) {
                            if (progress)
                                progress("CUSTOM.FNT", cur, total);
                        });
    });
    return rc == YXSCALE_OK ? 1 : 0; // its callers count nonzero as sent
}

} // extern "C"
