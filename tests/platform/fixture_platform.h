// Shared fixture of the scale library tests: loads libyxslabelscale.so from
// the program directory the way the programs do and resolves every entry.
#pragma once

#include "scaleemulator.h"
#include "yxslabelscale.h"

#include <QByteArray>
#include <QLibrary>
#include <QString>
#include <QTemporaryDir>

#include <atomic>

struct ScaleLib {
#define YX_ENTRY(name) name##Fn name = nullptr;
    YX_ENTRY(yxscaleLoadIniFile)
    YX_ENTRY(yxscaleSetIsCancelCallback)
    YX_ENTRY(yxscaleSetTransBreak)
    YX_ENTRY(yxscaleGetScaleType)
    YX_ENTRY(yxscaleGetFontCharset)
    YX_ENTRY(yxscaleConnect)
    YX_ENTRY(yxscaleDisConnect)
    YX_ENTRY(yxscaleDownLoadData)
    YX_ENTRY(yxscaleUploadData)
    YX_ENTRY(yxscaleDownLoadPLU)
    YX_ENTRY(yxscaleDownLoad_PUPUPLUaddInfo)
    YX_ENTRY(yxscaleDownLoadHotkey)
    YX_ENTRY(yxscaleUpDatePrice)
    YX_ENTRY(yxscaleClearPLUData)
    YX_ENTRY(yxscaleDownloadPluTraceInfo)
    YX_ENTRY(yxscaleClearMessage)
    YX_ENTRY(yxscaleDownLoadMessage)
    YX_ENTRY(yxscaleDownLoadMessage_NewSDCard)
    YX_ENTRY(yxscaleDownLoadAILongMsg)
    YX_ENTRY(yxscaleDownLoadAdHead)
    YX_ENTRY(yxscaleDownLoadAdTail)
    YX_ENTRY(yxscaleDownloadAILabelFile)
    YX_ENTRY(yxscaleDownLoadWeightUnit)
    YX_ENTRY(yxscaleDownLoadCustomBar)
    YX_ENTRY(yxscaleGenCustomBarBin)
    YX_ENTRY(yxscaleDownLoadVenderPassWord)
    YX_ENTRY(yxscaleDownLoadProductKeySN)
    YX_ENTRY(yxscaleDownLoadDevice)
    YX_ENTRY(yxscaleDownloadExchangeRate)
    YX_ENTRY(yxscaleUploadSaleData)
    YX_ENTRY(yxscaleUploadPluData)
    YX_ENTRY(yxscaleLoadHZCode)
    YX_ENTRY(yxscaleCreateFontLib)
    YX_ENTRY(yxscaleCreateRarewords)
    YX_ENTRY(yxscaleDownLoadRarewords)
    YX_ENTRY(yxscaleDownloadCustomFontRangeFile)
    YX_ENTRY(yxscaleDownLoadIM)
    YX_ENTRY(yxscaleCreateCustomFont)
    YX_ENTRY(yxscaleDownloadCustomFontFile)
    YX_ENTRY(yxscaleUpgradeFirmware)
    YX_ENTRY(yxscaleUploadFirmwareVersion)
    YX_ENTRY(yxscaleUpload_PrnInfo)
#undef YX_ENTRY

    // Loads the library from $VKT_PROGRAM_DIR; lists unresolved entries in missing.
    bool load(QString *missing);
    int resolvedCount = 0;

private:
    QLibrary lib;
};

// The test's cancel flag, polled by the library through cancelCallback.
extern std::atomic<bool> g_testCancel;
bool YXSCALE_CALL testCancelCallback();

// Writes SYSTEM.CFG into dir with the library's group; returns its path.
QString writeSystemCfg(const QString &dir, int tcpPort, int connectMs = 1000, int replyMs = 2000,
                       const QString &serialDir = QString(), const QString &workDir = QString());

// Frames as the programs build them.
QByteArray shortFrame(quint8 command, quint16 packet, const QByteArray &data);
QByteArray longFrame(quint16 type, quint32 packet, const QByteArray &data);
const unsigned char *bytes(const QByteArray &b);

// A free TCP port on 127.0.0.1 that nothing listens on (at the moment of the call).
quint16 unusedPort();
