/*
 * Turns the communication thread's step reports into log text and does the line arithmetic for
 * flushing and trimming that log. Nothing here keeps state: the transfer window passes in its
 * whole log and its count of logged lines, and stores what comes back. Both line functions split
 * at "\n", so a text ending in a newline has an empty last piece that counts as a line.
 */
#include "transfer/transferlog.h"

#include "comm/commjobs.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace {

// The log lines are the transfer window's texts (and lupdate files them so).
struct LogText {
    Q_DECLARE_TR_FUNCTIONS(YxtestconnectionDialog)
};

QString lastConnect(const QDateTime &now) {
    return LogText::tr("Last Connect:%1\n").arg(now.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
}

} // namespace

QString stepText(int result, int step, const QDateTime &now) {
    const bool started = result == 1;
    const bool ended = result == 0;

    switch (step) {
    case StepConnect:
        if (started)
            return LogText::tr("connect...\n");
        // Success and failure both end in a disconnect line with the time; only "OK!" tells them
        // apart.
        if (ended)
            return LogText::tr("OK!\n") + LogText::tr("Disconnect...\n") + lastConnect(now);
        return LogText::tr("Disconnect...\n") + lastConnect(now);
    case StepInputMethod:
        if (started)
            return LogText::tr("Download Pinyin input method\n");
        if (ended)
            return LogText::tr("Download Pinyin input method end\n");
        return LogText::tr("Download Pinyin input method fail:%1\n").arg(result);
    case StepFont13x24: {
        const QString font = QStringLiteral("13x24.fnt");
        if (started)
            return LogText::tr("Download %1\n").arg(font);
        if (ended)
            return LogText::tr("download %1 end\n").arg(font);
        return LogText::tr(CommConnectFailText);
    }
    case StepAiLabelFile:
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
    // Steps without a case above take their texts from the shared table, where a null text means
    // that nothing is logged.
    if (const CommStepTexts *t = commStepTexts(step)) {
        const char *text = started ? t->started : ended ? t->ended : t->failed;
        return text ? LogText::tr(text) : QString();
    }
    // A step the table doesn't know is silent unless it fails.
    return (started || ended) ? QString() : LogText::tr(CommConnectFailText);
}

QString unloggedLines(const QString &logText, int loggedLines) {
    const QStringList lines = logText.split(QLatin1Char('\n'));
    const int m = lines.size();
    if (loggedLines >= m)
        return QString();
    QString out;
    // Starts one before the count because the last piece was held back at the previous flush. With
    // 3 lines logged from "a\nb\n", the text "a\nb\nc\n" has m = 4, so only index 2 is written:
    // "c\n". qMax covers a count of 0 or below, which the window can reach when it subtracts lines
    // dropped from the top.
    for (int i = qMax(loggedLines - 1, 0); i <= m - 2; ++i)
        out += lines.at(i) + QLatin1Char('\n');
    return out;
}

QString lastLines(const QString &logText, int keep) {
    QStringList lines = logText.split(QLatin1Char('\n'));
    if (lines.size() < keep)
        return logText;
    // With keep 2, "a\nb\nc\n" becomes "c\n", as the empty last piece is one of the two.
    while (lines.size() > keep)
        lines.removeFirst();
    return lines.join(QLatin1Char('\n'));
}

QString versionFromJson(const QString &json) {
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8());
    // Text that fails to parse gives a null document, so it ends here too.
    if (!doc.isObject())
        return QString();
    const QJsonValue v = doc.object().value(QStringLiteral("Version"));
    return v.isString() ? v.toString() : QString();
}
