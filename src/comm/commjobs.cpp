/*
 * Answers two questions from constant tables: how a communication job runs, and which log lines a
 * step writes. A job code goes into commJob, whose row names the step the job reports; a step goes
 * into commStepTexts, which gives its start, end and failure texts. Codes and steps are separate
 * numbers: job 9 reports step 9, but job 45 reports step 12. The texts are stored untranslated, so
 * the code that shows them has to translate them in the context they are filed under. Nothing
 * changes the tables once they are built, so lookups take no lock.
 */
#include "comm/commjobs.h"

#include <QtGlobal>

// The log texts are the transfer window's (and lupdate files them so); the
// titles are the progress dialog's.

const char *const CommConnectFailText = QT_TRANSLATE_NOOP("YxtestconnectionDialog", "connect Fail...\n");

namespace {

using P = JobPreparation;
using C = JobConnection;
using A = CommOkAction;

// QT_TRANSLATE_NOOP only marks a text for lupdate and leaves the source string as it is, so these
// constants can be set before a translator is installed. The code that shows a title must look it
// up in the context UploadDownDlg. The source string is itself the lookup key: changing one letter
// or space loses the existing translation until the translation files follow.
const char *const UploadParamTitle = QT_TRANSLATE_NOOP("UploadDownDlg", "Upload Scale Config Infomation");
// Directions are named from the scale's side: this title goes with job 20, which sends the
// settings to the scale, and the upload title with job 19, which reads them from it.
const char *const DownloadParamTitle = QT_TRANSLATE_NOOP("UploadDownDlg", "Download Scale Config Infomation");
// The two spaces after the first word are part of the lookup key. The log line of the same job,
// under StepVendorPassword, is another string in another context and is translated separately.
const char *const VendorPasswordTitle = QT_TRANSLATE_NOOP("UploadDownDlg", "Download  Vender Password");

// clang-format off
const QList<CommJob> jobTable = {
    // code                 step                title                prepares                 ftp    marked connection  OK                finishes goodbye
    {CommUpdatePlu,       StepPlu,            nullptr,             P::UpdateFileAndHotkeys, true,  false, C::Thread,  A::StoreOnly},
    {CommUpdatePluFile,   StepPlu,            nullptr,             P::UpdateFileAndHotkeys, false, true,  C::Thread,  A::StoreOnly},
    {CommDownloadPlu,     StepUpdatePluData,  nullptr,             P::PluFile,              true,  false, C::Thread,  A::StoreOnly},
    {CommDownloadHotkey,  StepHotkey,         nullptr,             P::Hotkeys,              false, false, C::Thread,  A::StoreOnly},
    {CommUpgradeFirmware, StepFirmware,       nullptr,             P::Nothing,              false, false, C::Library, A::StoreOnly},
    {CommUploadSales,     StepSales,          nullptr,             P::Nothing,              false, false, C::Thread,  A::StoreOnly,     false,   true},
    {CommTestConnect,     StepConnect,        nullptr,             P::Nothing,              false, false, C::Thread,  A::StoreOnly},
    {CommDownloadPrice,   StepPrice,          nullptr,             P::UpdateFile,           true,  false, C::Thread,  A::StoreOnly},
    {CommUploadParam,     StepUploadParam,    UploadParamTitle,    P::Nothing,              false, false, C::Thread,  A::StoreAndRun},
    {CommDownloadParam,   StepDownloadParam,  DownloadParamTitle,  P::Nothing,              false, false, C::Thread,  A::StoreAndRun},
    {CommDownloadData,    StepSelectedData,   nullptr,             P::SelectedData,         true,  false, C::Thread,  A::StoreOnly},
    {CommRarewords,       StepRarewords,      nullptr,             P::Nothing,              false, false, C::Thread,  A::StoreAndRun},
    {CommCreateFontLib,   StepNone,           nullptr,             P::Nothing,              false, false, C::None,    A::StoreOnly},
    {CommIdle,            StepConnect,        nullptr,             P::Nothing,              false, false, C::Thread,  A::ReturnAddress},
    {CommVendorPassword,  StepVendorPassword, VendorPasswordTitle, P::Nothing,              false, false, C::Thread,  A::StoreAndRun},
    {CommOnlineCheck,     StepConnect,        nullptr,             P::Nothing,              false, false, C::Thread,  A::StoreOnly,     true,    false},
    {CommProductKey,      StepNone,           nullptr,             P::Nothing,              false, false, C::Thread,  A::StoreAndRun},
    {CommStoreName,       StepAdInfo,         nullptr,             P::StoreName,            false, false, C::Thread,  A::StoreOnly},
};
// clang-format on

// Steps whose lines are fixed texts; the connection (16), the input method
// (41), the 13x24 font (47) and the AI label files (49) compose theirs
// (transferlog.cpp). Every other step writes nothing but the connection
// failure text.
const CommStepTexts stepTable[] = {
    {StepUpload, QT_TRANSLATE_NOOP("YxtestconnectionDialog", "upload\n"),
     QT_TRANSLATE_NOOP("YxtestconnectionDialog", "upload end\n"), CommConnectFailText},
    {StepUploadPlu, QT_TRANSLATE_NOOP("YxtestconnectionDialog", "upload plu\n"),
     QT_TRANSLATE_NOOP("YxtestconnectionDialog", "upload plu end\n"), CommConnectFailText},
    {StepPlu, QT_TRANSLATE_NOOP("YxtestconnectionDialog", "update plu\n"),
     QT_TRANSLATE_NOOP("YxtestconnectionDialog", "update plu end\n"), CommConnectFailText},
    {StepDepartment, QT_TRANSLATE_NOOP("YxtestconnectionDialog", "download Department information\n"),
     QT_TRANSLATE_NOOP("YxtestconnectionDialog", "download Department information end\n"), CommConnectFailText},
    {StepNutrient, QT_TRANSLATE_NOOP("YxtestconnectionDialog", "download Nutrient elements\n"),
     QT_TRANSLATE_NOOP("YxtestconnectionDialog", "download Nutrient elements end\n"), CommConnectFailText},
    {StepHotkey, QT_TRANSLATE_NOOP("YxtestconnectionDialog", "download hotkey\n"),
     QT_TRANSLATE_NOOP("YxtestconnectionDialog", "download hotkey end\n"), CommConnectFailText},
    {StepUploadPluModel, QT_TRANSLATE_NOOP("YxtestconnectionDialog", "upload plu model\n"),
     QT_TRANSLATE_NOOP("YxtestconnectionDialog", "upload plu model end\n"), CommConnectFailText},
    {StepNutrition, QT_TRANSLATE_NOOP("YxtestconnectionDialog", "download Nutrition information\n"),
     QT_TRANSLATE_NOOP("YxtestconnectionDialog", "download Nutrition information end\n"), CommConnectFailText},
    {StepAdInfo, QT_TRANSLATE_NOOP("YxtestconnectionDialog", "download Advertising information\n"),
     QT_TRANSLATE_NOOP("YxtestconnectionDialog", "download Advertising information end\n"), CommConnectFailText},
    {StepMessage, QT_TRANSLATE_NOOP("YxtestconnectionDialog", "download msg information\n"),
     QT_TRANSLATE_NOOP("YxtestconnectionDialog", "download msg information end\n"), CommConnectFailText},
    {StepFirmware, QT_TRANSLATE_NOOP("YxtestconnectionDialog", "Update Firmware\n"),
     QT_TRANSLATE_NOOP("YxtestconnectionDialog", "Update Firmware end\n"),
     QT_TRANSLATE_NOOP("YxtestconnectionDialog", "Update Firmware fail\n")},
    {StepSales, QT_TRANSLATE_NOOP("YxtestconnectionDialog", "upload Transaction information\n"),
     QT_TRANSLATE_NOOP("YxtestconnectionDialog", "upload Transaction information end\n"), CommConnectFailText},
    {StepPrice, QT_TRANSLATE_NOOP("YxtestconnectionDialog", "update price\n"),
     QT_TRANSLATE_NOOP("YxtestconnectionDialog", "update price end\n"), CommConnectFailText},
    {StepUploadScaleConfig, QT_TRANSLATE_NOOP("YxtestconnectionDialog", "upload scale config\n"),
     QT_TRANSLATE_NOOP("YxtestconnectionDialog", "upload scale config end\n"), CommConnectFailText},
    {StepUploadParam, QT_TRANSLATE_NOOP("YxtestconnectionDialog", "upload single scale config\n"),
     QT_TRANSLATE_NOOP("YxtestconnectionDialog", "upload signle scale config end\n"), CommConnectFailText},
    {StepDownloadParam, QT_TRANSLATE_NOOP("YxtestconnectionDialog", "download scale config\n"),
     QT_TRANSLATE_NOOP("YxtestconnectionDialog", "download scale config end\n"), CommConnectFailText},
    {StepLabelD0, QT_TRANSLATE_NOOP("YxtestconnectionDialog", "download label D0\n"),
     QT_TRANSLATE_NOOP("YxtestconnectionDialog", "download label D0 end\n"), CommConnectFailText},
    {StepLabelD1, QT_TRANSLATE_NOOP("YxtestconnectionDialog", "download label D1\n"),
     QT_TRANSLATE_NOOP("YxtestconnectionDialog", "download label D1 end\n"), CommConnectFailText},
    {StepSelectedData, QT_TRANSLATE_NOOP("YxtestconnectionDialog", "download VKT data\n"),
     QT_TRANSLATE_NOOP("YxtestconnectionDialog", "download VKT data end\n"), CommConnectFailText},
    {StepWeightUnit, QT_TRANSLATE_NOOP("YxtestconnectionDialog", "download weight unit\n"),
     QT_TRANSLATE_NOOP("YxtestconnectionDialog", "download weight unit end\n"), CommConnectFailText},
    {StepFont8x16, QT_TRANSLATE_NOOP("YxtestconnectionDialog", "download 8*16.font\n"),
     QT_TRANSLATE_NOOP("YxtestconnectionDialog", "download 8*16.font end\n"), CommConnectFailText},
    {StepFont8x24, QT_TRANSLATE_NOOP("YxtestconnectionDialog", "download 8*24.font\n"),
     QT_TRANSLATE_NOOP("YxtestconnectionDialog", "download 8*24.font end\n"), CommConnectFailText},
    {StepFont16x32, QT_TRANSLATE_NOOP("YxtestconnectionDialog", "download 16*32.font\n"),
     QT_TRANSLATE_NOOP("YxtestconnectionDialog", "download 16*32.font end\n"), CommConnectFailText},
    {StepFont12x24, QT_TRANSLATE_NOOP("YxtestconnectionDialog", "download 12*24.font\n"),
     QT_TRANSLATE_NOOP("YxtestconnectionDialog", "download 12*24.font end\n"), CommConnectFailText},
    {StepFont8H16, QT_TRANSLATE_NOOP("YxtestconnectionDialog", "download 8H16.font\n"),
     QT_TRANSLATE_NOOP("YxtestconnectionDialog", "download 8H16.font end\n"), CommConnectFailText},
    {StepFont16H16, QT_TRANSLATE_NOOP("YxtestconnectionDialog", "download 16H16.font\n"),
     QT_TRANSLATE_NOOP("YxtestconnectionDialog", "download 16H16.font end\n"), CommConnectFailText},
    {StepOtherHz, QT_TRANSLATE_NOOP("YxtestconnectionDialog", "download Other.font\n"),
     QT_TRANSLATE_NOOP("YxtestconnectionDialog", "download Other.font end\n"), CommConnectFailText},
    {StepFont24L24, QT_TRANSLATE_NOOP("YxtestconnectionDialog", "download 24L24.font\n"),
     QT_TRANSLATE_NOOP("YxtestconnectionDialog", "download 24L24.font end\n"), CommConnectFailText},
    {StepFont12L24, QT_TRANSLATE_NOOP("YxtestconnectionDialog", "download 12L24.font\n"),
     QT_TRANSLATE_NOOP("YxtestconnectionDialog", "download 12L24.font end\n"), CommConnectFailText},
    {StepHzWord, QT_TRANSLATE_NOOP("YxtestconnectionDialog", "download HZWORD.font\n"),
     QT_TRANSLATE_NOOP("YxtestconnectionDialog", "download HZWORD.font end\n"), CommConnectFailText},
    {StepFactory, nullptr, QT_TRANSLATE_NOOP("YxtestconnectionDialog", "Factory param set success\n"), CommConnectFailText},
    {StepVendorPassword, nullptr, QT_TRANSLATE_NOOP("YxtestconnectionDialog", "Download  Vender password\n"), CommConnectFailText},
    {StepPluAddInfo, QT_TRANSLATE_NOOP("YxtestconnectionDialog", "Download additional information of PLU\n"),
     QT_TRANSLATE_NOOP("YxtestconnectionDialog", "Download additional information of PLU end\n"),
     QT_TRANSLATE_NOOP("YxtestconnectionDialog", "Download additional information of PLU fail\n")},
    {StepTraceInfo, QT_TRANSLATE_NOOP("YxtestconnectionDialog", "Download Traceability information\n"),
     QT_TRANSLATE_NOOP("YxtestconnectionDialog", "Download Traceability information end\n"), CommConnectFailText},
    {StepSerialNumber, QT_TRANSLATE_NOOP("YxtestconnectionDialog", "Download Searial Number information\n"),
     QT_TRANSLATE_NOOP("YxtestconnectionDialog", "Download Searial Number end\n"), CommConnectFailText},
    {StepUndefined, QT_TRANSLATE_NOOP("YxtestconnectionDialog", "UNDEFINE\n"),
     QT_TRANSLATE_NOOP("YxtestconnectionDialog", "UNDEFINE end\n"), CommConnectFailText},
};

} // namespace

// Gives the table itself, not a copy, with the rows in ascending job code from 3 to 45. The list
// is filled during static initialization, whose order between source files is not fixed, so the
// constructor of a global object elsewhere must not call this or commJob: it could run before the
// list exists.
const QList<CommJob> &commJobs() {
    return jobTable;
}

// Finds the row by a linear search and returns a copy, so there is no null result to test for. The
// title in the copy still points to a string literal, which lives as long as the program and must
// not be freed. Each value of CommContent has its own row, so a new job code needs one as well;
// without it the job silently runs with the general values at the end of this method.
CommJob commJob(int code) {
    for (const CommJob &job : jobTable) {
        // The first match wins, and as no code occurs twice the order of the rows does not affect
        // the result.
        if (job.code == code)
            return job;
    }
    // Reached only by a code without a row, such as CommSettingsOnly. For that one the result
    // holds code 0, step 16 (StepConnect), no title, nothing to prepare, the thread's own
    // connection and StoreOnly, which fits settings that are stored without running a job. The
    // caller cannot tell this row from a table row by its fields alone. The fields left out here,
    // as in most rows of the table, take the defaults declared in CommJob.
    return {CommContent(code), StepConnect, nullptr, P::Nothing, false, false, C::Thread, A::StoreOnly};
}

// Returns a pointer into the static table, valid for the whole run and not to be deleted. A row
// that is found may still lack a text: StepFactory and StepVendorPassword have a null start text,
// so a caller has to test the row first and then the text it wants to write.
const CommStepTexts *commStepTexts(int step) {
    for (const CommStepTexts &t : stepTable) {
        // Steps are compared by number, so names that share a value share a row: StepRarewords and
        // StepOtherHz are both 31, and a rare-characters job therefore gets the "download
        // Other.font" lines. A second row for 31 would never be reached.
        if (t.step == step)
            return &t;
    }
    // An ordinary result, not an error. Jobs of the table lead here too: CommDownloadPlu with step
    // 5, CommTestConnect with step 16 and CommProductKey with step -1 have no fixed texts.
    return nullptr;
}
