#pragma once

// Job codes and step codes of the communication thread. One vocabulary for
// the main window, the scheduler, the transfer dialogs and the thread.

// The job of one start of YxCommucationProcess (its jobCode).
enum CommContent {
    CommUpdatePlu = 3,          // PLU records, hotkeys, add-info, trace; no clearing
    CommUpdatePluFile = 4,      // PLU update-file job: runs as 3
    CommDownloadPlu = 5,        // clear PLU data, then PLUs, messages, ads
    CommDownloadHotkey = 9,
    CommUpgradeFirmware = 14,   // connects inside the library call
    CommUploadSales = 15,
    CommTestConnect = 16,
    CommDownloadPrice = 17,
    CommUploadParam = 19,       // read the function settings from the scale
    CommDownloadParam = 20,     // send the function settings
    CommDownloadData = 23,      // the selected data (DownloadChoice)
    CommRarewords = 31,
    CommCreateFontLib = 35,     // no connection
    CommIdle = 36,              // what the main window's own object holds
    CommVendorPassword = 40,
    CommOnlineCheck = 43,
    CommProductKey = 44,
    CommStoreName = 45
};

// The job code of the communication settings opened on their own: OK
// stores them and runs no job.
constexpr int CommSettingsOnly = 0;

// The step reported with updateStatusResult(result, step). The transfer log
// also knows texts for steps that no job of this program reports (upload,
// departments, nutrition, the 24L24 and 12L24 fonts, ...).
enum CommStep {
    StepNone = -1,              // a job that reports no step of its own
    StepUpload = 0,
    StepUploadPlu = 2,
    StepPlu = 3,
    StepUpdatePluData = 5,
    StepDepartment = 6,
    StepNutrient = 8,
    StepHotkey = 9,
    StepUploadPluModel = 10,
    StepNutrition = 11,
    StepAdInfo = 12,            // advertisements or store name
    StepMessage = 13,
    StepFirmware = 14,
    StepSales = 15,
    StepConnect = 16,           // the connection and the whole job
    StepPrice = 17,
    StepUploadScaleConfig = 18,
    StepUploadParam = 19,
    StepDownloadParam = 20,
    StepLabelD0 = 21,
    StepLabelD1 = 22,
    StepSelectedData = 23,
    StepWeightUnit = 24,
    StepFont8x16 = 25,
    StepFont8x24 = 26,
    StepFont16x32 = 27,
    StepFont12x24 = 28,
    StepFont8H16 = 29,
    StepFont16H16 = 30,
    StepOtherHz = 31,
    StepRarewords = 31,         // the rare-characters job shares the step
    StepFont24L24 = 32,
    StepFont12L24 = 33,
    StepHzWord = 34,
    StepFactory = 37,
    StepVendorPassword = 40,
    StepInputMethod = 41,
    StepPluAddInfo = 42,
    StepTraceInfo = 46,
    StepFont13x24 = 47,
    StepSerialNumber = 48,
    StepAiLabelFile = 49,
    StepUndefined = 50
};

// Results carried by updateStatusResult.
enum CommResult {
    ResultNotDone = -2,
    ResultFailed = -1,
    ResultEnded = 0,
    ResultStarted = 1
};

// Transport of a start (commType).
enum CommType {
    CommRs232 = 0,
    CommTcpIp = 1
};
