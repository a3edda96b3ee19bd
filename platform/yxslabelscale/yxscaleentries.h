// The library's entry points, by name, for code that resolves them at run
// time (the programs' communication objects, the tests). Each X(name) has a
// pointer type name##Fn in yxslabelscale.h.
#pragma once

// The entries the manager's communication object calls.
#define YXSCALE_CALLED_ENTRIES(X) \
    X(yxscaleLoadIniFile) \
    X(yxscaleSetIsCancelCallback) \
    X(yxscaleSetTransBreak) \
    X(yxscaleGetScaleType) \
    X(yxscaleGetFontCharset) \
    X(yxscaleConnect) \
    X(yxscaleDisConnect) \
    X(yxscaleDownLoadData) \
    X(yxscaleUploadData) \
    X(yxscaleDownLoadPLU) \
    X(yxscaleDownLoad_PUPUPLUaddInfo) \
    X(yxscaleDownLoadHotkey) \
    X(yxscaleUpDatePrice) \
    X(yxscaleClearPLUData) \
    X(yxscaleDownloadPluTraceInfo) \
    X(yxscaleClearMessage) \
    X(yxscaleDownLoadMessage) \
    X(yxscaleDownLoadMessage_NewSDCard) \
    X(yxscaleDownLoadAILongMsg) \
    X(yxscaleDownLoadAdHead) \
    X(yxscaleDownLoadAdTail) \
    X(yxscaleDownloadAILabelFile) \
    X(yxscaleDownLoadWeightUnit) \
    X(yxscaleDownLoadCustomBar) \
    X(yxscaleGenCustomBarBin) \
    X(yxscaleDownLoadVenderPassWord) \
    X(yxscaleDownLoadProductKeySN) \
    X(yxscaleDownLoadDevice) \
    X(yxscaleDownloadExchangeRate) \
    X(yxscaleUploadSaleData) \
    X(yxscaleUploadPluData) \
    X(yxscaleLoadHZCode) \
    X(yxscaleCreateFontLib) \
    X(yxscaleCreateRarewords) \
    X(yxscaleDownLoadRarewords) \
    X(yxscaleDownloadCustomFontRangeFile) \
    X(yxscaleDownLoadIM) \
    X(yxscaleUpgradeFirmware) \
    X(yxscaleUploadFirmwareVersion) \
    X(yxscaleUpload_PrnInfo)

// Entries the manager resolves but no job calls; this library answers each
// with YXSCALE_ERR_UNSUPPORTED.
#define YXSCALE_UNCALLED_ENTRIES(X) \
    X(yxscaleClearPluNutritionData) \
    X(yxscaleDownLoadNutritionTable) \
    X(yxscaleDownLoadPluNutrition) \
    X(yxscaleUploadMessage) \
    X(yxscaleUploadMessage_NewSDCard) \
    X(yxscaleUploadDataAdHead) \
    X(yxscaleUploadDataAdTail) \
    X(yxscaleDownLoadDisCountSchedule) \
    X(yxscaleUpLoadDisCountSchedule) \
    X(yxscaleGetPluWeight) \
    X(yxscaleDownLoadDeletePlu)

// The two font entries that only the label editor calls.
#define YXSCALE_EDITOR_ENTRIES(X) \
    X(yxscaleCreateCustomFont) \
    X(yxscaleDownloadCustomFontFile)

// The manager's set: the called and the uncalled entries.
#define YXSCALE_MANAGER_ENTRIES(X) YXSCALE_CALLED_ENTRIES(X) YXSCALE_UNCALLED_ENTRIES(X)

// Every entry the library exports.
#define YXSCALE_ALL_ENTRIES(X) YXSCALE_MANAGER_ENTRIES(X) YXSCALE_EDITOR_ENTRIES(X)

// Counts for tests.
#define YXSCALE_MANAGER_ENTRY_COUNT 51
#define YXSCALE_ALL_ENTRY_COUNT 53
