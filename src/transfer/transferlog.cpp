#include "transferlog.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace {

// The log lines are the transfer window's texts (and lupdate files them so).
struct LogText {
    Q_DECLARE_TR_FUNCTIONS(YxtestconnectionDialog)
};

struct StepTexts {
    int step;
    const char *started;
    const char *ended;
    const char *failed;
};

const char *const ConnectFail = QT_TRANSLATE_NOOP("YxtestconnectionDialog", "connect Fail...\n");

// Steps with texts of their own; every other step writes nothing but the
// connection failure text.
const StepTexts stepTable[] = {
    {0, QT_TRANSLATE_NOOP("YxtestconnectionDialog", "upload\n"),
     QT_TRANSLATE_NOOP("YxtestconnectionDialog", "upload end\n"), ConnectFail},
    {2, QT_TRANSLATE_NOOP("YxtestconnectionDialog", "upload plu\n"),
     QT_TRANSLATE_NOOP("YxtestconnectionDialog", "upload plu end\n"), ConnectFail},
    {3, QT_TRANSLATE_NOOP("YxtestconnectionDialog", "update plu\n"),
     QT_TRANSLATE_NOOP("YxtestconnectionDialog", "update plu end\n"), ConnectFail},
    {6, QT_TRANSLATE_NOOP("YxtestconnectionDialog", "download Department information\n"),
     QT_TRANSLATE_NOOP("YxtestconnectionDialog", "download Department information end\n"), ConnectFail},
    {8, QT_TRANSLATE_NOOP("YxtestconnectionDialog", "download Nutrient elements\n"),
     QT_TRANSLATE_NOOP("YxtestconnectionDialog", "download Nutrient elements end\n"), ConnectFail},
    {9, QT_TRANSLATE_NOOP("YxtestconnectionDialog", "download hotkey\n"),
     QT_TRANSLATE_NOOP("YxtestconnectionDialog", "download hotkey end\n"), ConnectFail},
    {10, QT_TRANSLATE_NOOP("YxtestconnectionDialog", "upload plu model\n"),
     QT_TRANSLATE_NOOP("YxtestconnectionDialog", "upload plu model end\n"), ConnectFail},
    {11, QT_TRANSLATE_NOOP("YxtestconnectionDialog", "download Nutrition information\n"),
     QT_TRANSLATE_NOOP("YxtestconnectionDialog", "download Nutrition information end\n"), ConnectFail},
    {12, QT_TRANSLATE_NOOP("YxtestconnectionDialog", "download Advertising information\n"),
     QT_TRANSLATE_NOOP("YxtestconnectionDialog", "download Advertising information end\n"), ConnectFail},
    {13, QT_TRANSLATE_NOOP("YxtestconnectionDialog", "download msg information\n"),
     QT_TRANSLATE_NOOP("YxtestconnectionDialog", "download msg information end\n"), ConnectFail},
    {14, QT_TRANSLATE_NOOP("YxtestconnectionDialog", "Update Firmware\n"),
     QT_TRANSLATE_NOOP("YxtestconnectionDialog", "Update Firmware end\n"),
     QT_TRANSLATE_NOOP("YxtestconnectionDialog", "Update Firmware fail\n")},
    {15, QT_TRANSLATE_NOOP("YxtestconnectionDialog", "upload Transaction information\n"),
     QT_TRANSLATE_NOOP("YxtestconnectionDialog", "upload Transaction information end\n"), ConnectFail},
    {17, QT_TRANSLATE_NOOP("YxtestconnectionDialog", "update price\n"),
     QT_TRANSLATE_NOOP("YxtestconnectionDialog", "update price end\n"), ConnectFail},
    {18, QT_TRANSLATE_NOOP("YxtestconnectionDialog", "upload scale config\n"),
     QT_TRANSLATE_NOOP("YxtestconnectionDialog", "upload scale config end\n"), ConnectFail},
    {19, QT_TRANSLATE_NOOP("YxtestconnectionDialog", "upload single scale config\n"),
     QT_TRANSLATE_NOOP("YxtestconnectionDialog", "upload signle scale config end\n"), ConnectFail},
    {20, QT_TRANSLATE_NOOP("YxtestconnectionDialog", "download scale config\n"),
     QT_TRANSLATE_NOOP("YxtestconnectionDialog", "download scale config end\n"), ConnectFail},
    {21, QT_TRANSLATE_NOOP("YxtestconnectionDialog", "download label D0\n"),
     QT_TRANSLATE_NOOP("YxtestconnectionDialog", "download label D0 end\n"), ConnectFail},
    {22, QT_TRANSLATE_NOOP("YxtestconnectionDialog", "download label D1\n"),
     QT_TRANSLATE_NOOP("YxtestconnectionDialog", "download label D1 end\n"), ConnectFail},
    {23, QT_TRANSLATE_NOOP("YxtestconnectionDialog", "download VKT data\n"),
     QT_TRANSLATE_NOOP("YxtestconnectionDialog", "download VKT data end\n"), ConnectFail},
    {24, QT_TRANSLATE_NOOP("YxtestconnectionDialog", "download weight unit\n"),
     QT_TRANSLATE_NOOP("YxtestconnectionDialog", "download weight unit end\n"), ConnectFail},
    {25, QT_TRANSLATE_NOOP("YxtestconnectionDialog", "download 8*16.font\n"),
     QT_TRANSLATE_NOOP("YxtestconnectionDialog", "download 8*16.font end\n"), ConnectFail},
    {26, QT_TRANSLATE_NOOP("YxtestconnectionDialog", "download 8*24.font\n"),
     QT_TRANSLATE_NOOP("YxtestconnectionDialog", "download 8*24.font end\n"), ConnectFail},
    {27, QT_TRANSLATE_NOOP("YxtestconnectionDialog", "download 16*32.font\n"),
     QT_TRANSLATE_NOOP("YxtestconnectionDialog", "download 16*32.font end\n"), ConnectFail},
    {28, QT_TRANSLATE_NOOP("YxtestconnectionDialog", "download 12*24.font\n"),
     QT_TRANSLATE_NOOP("YxtestconnectionDialog", "download 12*24.font end\n"), ConnectFail},
    {29, QT_TRANSLATE_NOOP("YxtestconnectionDialog", "download 8H16.font\n"),
     QT_TRANSLATE_NOOP("YxtestconnectionDialog", "download 8H16.font end\n"), ConnectFail},
    {30, QT_TRANSLATE_NOOP("YxtestconnectionDialog", "download 16H16.font\n"),
     QT_TRANSLATE_NOOP("YxtestconnectionDialog", "download 16H16.font end\n"), ConnectFail},
    {31, QT_TRANSLATE_NOOP("YxtestconnectionDialog", "download Other.font\n"),
     QT_TRANSLATE_NOOP("YxtestconnectionDialog", "download Other.font end\n"), ConnectFail},
    {32, QT_TRANSLATE_NOOP("YxtestconnectionDialog", "download 24L24.font\n"),
     QT_TRANSLATE_NOOP("YxtestconnectionDialog", "download 24L24.font end\n"), ConnectFail},
    {33, QT_TRANSLATE_NOOP("YxtestconnectionDialog", "download 12L24.font\n"),
     QT_TRANSLATE_NOOP("YxtestconnectionDialog", "download 12L24.font end\n"), ConnectFail},
    {34, QT_TRANSLATE_NOOP("YxtestconnectionDialog", "download HZWORD.font\n"),
     QT_TRANSLATE_NOOP("YxtestconnectionDialog", "download HZWORD.font end\n"), ConnectFail},
    {37, nullptr, QT_TRANSLATE_NOOP("YxtestconnectionDialog", "Factory param set success\n"), ConnectFail},
    {40, nullptr, QT_TRANSLATE_NOOP("YxtestconnectionDialog", "Download  Vender password\n"), ConnectFail},
    {42, QT_TRANSLATE_NOOP("YxtestconnectionDialog", "Download additional information of PLU\n"),
     QT_TRANSLATE_NOOP("YxtestconnectionDialog", "Download additional information of PLU end\n"),
     QT_TRANSLATE_NOOP("YxtestconnectionDialog", "Download additional information of PLU fail\n")},
    {46, QT_TRANSLATE_NOOP("YxtestconnectionDialog", "Download Traceability information\n"),
     QT_TRANSLATE_NOOP("YxtestconnectionDialog", "Download Traceability information end\n"), ConnectFail},
    {48, QT_TRANSLATE_NOOP("YxtestconnectionDialog", "Download Searial Number information\n"),
     QT_TRANSLATE_NOOP("YxtestconnectionDialog", "Download Searial Number end\n"), ConnectFail},
    {50, QT_TRANSLATE_NOOP("YxtestconnectionDialog", "UNDEFINE\n"),
     QT_TRANSLATE_NOOP("YxtestconnectionDialog", "UNDEFINE end\n"), ConnectFail},
};

QString lastConnect(const QDateTime &now) {
    return LogText::tr("Last Connect:%1\n").arg(now.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
}

} // namespace

QString stepText(int result, int step, const QDateTime &now) {
    const bool started = result == 1;
    const bool ended = result == 0;

    switch (step) {
    case 16:
        if (started)
            return LogText::tr("connect...\n");
        if (ended)
            return LogText::tr("OK!\n") + LogText::tr("Disconnect...\n") + lastConnect(now);
        return LogText::tr("Disconnect...\n") + lastConnect(now);
    case 41:
        if (started)
            return LogText::tr("Download Pinyin input method\n");
        if (ended)
            return LogText::tr("Download Pinyin input method end\n");
        return LogText::tr("Download Pinyin input method fail:%1\n").arg(result);
    case 47: {
        const QString font = QStringLiteral("13x24.fnt");
        if (started)
            return LogText::tr("Download %1\n").arg(font);
        if (ended)
            return LogText::tr("download %1 end\n").arg(font);
        return LogText::tr(ConnectFail);
    }
    case 49:
        if (started)
            return LogText::tr("Send download command for AI label files\n");
        if (ended)
            return LogText::tr("Download command for AI label files end\n");
        if (result == -2)
            return LogText::tr("The FTP parameters for downloading AI label files are incomplete\n");
        return LogText::tr("Failed to send the download command for AI label files\n");
    default:
        break;
    }
    for (const StepTexts &t : stepTable) {
        if (t.step != step)
            continue;
        const char *text = started ? t.started : ended ? t.ended : t.failed;
        return text ? LogText::tr(text) : QString();
    }
    return (started || ended) ? QString() : LogText::tr(ConnectFail);
}

QString unloggedLines(const QString &logText, int loggedLines) {
    const QStringList lines = logText.split(QLatin1Char('\n'));
    const int m = lines.size();
    if (loggedLines >= m)
        return QString();
    QString out;
    for (int i = qMax(loggedLines - 1, 0); i <= m - 2; ++i)
        out += lines.at(i) + QLatin1Char('\n');
    return out;
}

QString lastLines(const QString &logText, int keep) {
    QStringList lines = logText.split(QLatin1Char('\n'));
    if (lines.size() < keep)
        return logText;
    while (lines.size() > keep)
        lines.removeFirst();
    return lines.join(QLatin1Char('\n'));
}

QString versionFromJson(const QString &json) {
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8());
    if (!doc.isObject())
        return QString();
    const QJsonValue v = doc.object().value(QStringLiteral("Version"));
    return v.isString() ? v.toString() : QString();
}
