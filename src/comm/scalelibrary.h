#pragma once

// The scale library's entry points as resolved by one communication object.
// Only the header's typedefs are used: the library itself is loaded at run
// time from the program directory, never linked.
#include "yxslabelscale.h"

#include <QLibrary>
#include <QString>

// Every entry point that the library header declares.
#define YX_SCALE_ENTRIES(X)                                                                                  \
    X(yxscaleLoadIniFile)                                                                                    \
    X(yxscaleSetIsCancelCallback)                                                                            \
    X(yxscaleSetTransBreak)                                                                                  \
    X(yxscaleGetScaleType)                                                                                   \
    X(yxscaleGetFontCharset)                                                                                 \
    X(yxscaleConnect)                                                                                        \
    X(yxscaleDisConnect)                                                                                     \
    X(yxscaleDownLoadData)                                                                                   \
    X(yxscaleUploadData)                                                                                     \
    X(yxscaleDownLoadPLU)                                                                                    \
    X(yxscaleDownLoad_PUPUPLUaddInfo)                                                                        \
    X(yxscaleDownLoadHotkey)                                                                                 \
    X(yxscaleUpDatePrice)                                                                                    \
    X(yxscaleClearPLUData)                                                                                   \
    X(yxscaleDownloadPluTraceInfo)                                                                           \
    X(yxscaleClearMessage)                                                                                   \
    X(yxscaleDownLoadMessage)                                                                                \
    X(yxscaleDownLoadMessage_NewSDCard)                                                                      \
    X(yxscaleDownLoadAILongMsg)                                                                              \
    X(yxscaleDownLoadAdHead)                                                                                 \
    X(yxscaleDownLoadAdTail)                                                                                 \
    X(yxscaleDownloadAILabelFile)                                                                            \
    X(yxscaleDownLoadWeightUnit)                                                                             \
    X(yxscaleDownLoadCustomBar)                                                                              \
    X(yxscaleGenCustomBarBin)                                                                                \
    X(yxscaleDownLoadVenderPassWord)                                                                         \
    X(yxscaleDownLoadProductKeySN)                                                                           \
    X(yxscaleDownLoadDevice)                                                                                 \
    X(yxscaleDownloadExchangeRate)                                                                           \
    X(yxscaleUploadSaleData)                                                                                 \
    X(yxscaleUploadPluData)                                                                                  \
    X(yxscaleLoadHZCode)                                                                                     \
    X(yxscaleCreateFontLib)                                                                                  \
    X(yxscaleCreateRarewords)                                                                                \
    X(yxscaleDownLoadRarewords)                                                                              \
    X(yxscaleDownloadCustomFontRangeFile)                                                                    \
    X(yxscaleDownLoadIM)                                                                                     \
    X(yxscaleCreateCustomFont)                                                                               \
    X(yxscaleDownloadCustomFontFile)                                                                         \
    X(yxscaleUpgradeFirmware)                                                                                \
    X(yxscaleUploadFirmwareVersion)                                                                          \
    X(yxscaleUpload_PrnInfo)

// File name of the library in the program directory.
QString scaleLibraryFileName();

struct ScaleLibrary {
#define YX_SCALE_DECLARE_ENTRY(name) name##Fn name = nullptr;
    YX_SCALE_ENTRIES(YX_SCALE_DECLARE_ENTRY)
#undef YX_SCALE_DECLARE_ENTRY

    // Loads the library by absolute path and resolves every entry; false
    // (all entries null) when it cannot be loaded.
    bool load(const QString &absolutePath);
    // Drops the entries and this object's reference on the module (the
    // module stays loaded while other objects use it).
    void unload();
    bool isLoaded() const { return m_loaded; }
    int resolvedCount() const;

private:
    QLibrary m_library;
    bool m_loaded = false;
};
