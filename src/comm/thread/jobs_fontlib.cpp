// Job 35: the scale library builds the scale's font libraries on this
// computer from the fonts chosen in the Scale Font settings. No scale is
// connected; progress reaches the GUI through the font progress callback.
#include "comm/thread/yxcommucationprocess.h"

#include "app/baseconfig.h"
#include "comm/thread/commcallbacks.h"
#include "comm/downloadchoice.h"
#include "app/programdir.h"
#include "comm/thread/scalelibrary.h"
#include "app/vercontrlconfig.h"
#include "app/yxconfig.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <memory>

int YxCommucationProcess::createFontLibrary() {
    // Each choice is read once into a local, so a change made during the long build cannot mix the
    // ranges of two choices.
    const bool single = m_downloadChoice.singleFont.load();
    const bool dbl = m_downloadChoice.doubleFont.load();
    if (!single && !dbl)
        return 0;

    // Declared at function level because cfg may refer to this object until the last build; it
    // stays empty when jobConfig() supplies the settings.
    std::unique_ptr<BaseConfig> own;
    const YxConfig *config = jobConfig();
    if (!config)
        own.reset(new BaseConfig(programFilePath(QStringLiteral("SYSTEM.CFG"))));
    const BaseConfig &cfg = config ? static_cast<const BaseConfig &>(*config) : *own;
    const QString group = SysKey::GroupScaleFont;

    // One request serves every build: later steps replace only FntStart and FntEnd, and the font
    // settings carry over.
    QJsonObject request;
    request.insert(QStringLiteral("SingleFontName"),
                   cfg.getString(group, QStringLiteral("SBCS Name"), QStringLiteral("Aharoni")));
    request.insert(QStringLiteral("SingleWeight"), cfg.getInt(group, QStringLiteral("SBCS Weight"), 0));
    request.insert(QStringLiteral("SingleFntCharSet"), cfg.getInt(group, QStringLiteral("SBCS Charset"), 1));
    request.insert(QStringLiteral("DoubleFontName"),
                   cfg.getString(group, QStringLiteral("DBCS Name"), QStringLiteral("Aharoni")));
    request.insert(QStringLiteral("DoubleWeight"), cfg.getInt(group, QStringLiteral("DBCS Weight"), 0));
    request.insert(QStringLiteral("DoubleFntCharSet"), cfg.getInt(group, QStringLiteral("DBCS Charset"), 1));
    request.insert(QStringLiteral("DoubleFntSize"), cfg.getInt(group, QStringLiteral("DBCS FontSize"), 12));

    // Ranges by choice: single 0-4 (then 11), double 5-9, both 0-11.
    request.insert(QStringLiteral("isDownDoubleFont"), dbl);
    request.insert(QStringLiteral("FntStart"), single ? 0 : 5);
    request.insert(QStringLiteral("FntEnd"), single && dbl ? 11 : (single ? 4 : 9));

    // Captures by reference, so each call sends the request as it stands at that moment. Without
    // the library entry it does nothing.
    auto build = [&]() {
        if (!m_lib->yxscaleCreateFontLib)
            return;
        // Named so that the bytes behind constData() outlive the library call.
        const QByteArray text = libraryJson(QJsonDocument(request));
        m_lib->yxscaleCreateFontLib(text.constData(), dllFontProgress);
    };

    if (m_lib->yxscaleLoadHZCode)
        m_lib->yxscaleLoadHZCode(1);
    build();

    // insert overwrites the earlier range. With both fonts chosen the first build already ran from
    // 0 to 11, so only the single font alone needs 11 built separately.
    request.insert(QStringLiteral("FntStart"), 11);
    request.insert(QStringLiteral("FntEnd"), 11);
    if (single && !dbl)
        build();

    // Range 12 lies beyond the first build's end, 9 or 11 here, and so takes a call of its own.
    if (dbl && switchOn(&VerContrlConfig::isCreateCN13x24Fnt)) {
        request.insert(QStringLiteral("FntStart"), 12);
        request.insert(QStringLiteral("FntEnd"), 12);
        build();
    }
    return 0;
}
