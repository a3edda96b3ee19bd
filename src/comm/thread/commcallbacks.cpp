#include "comm/thread/commcallbacks.h"

#include "jobs/jobdata.h"
#include "app/localcodepage.h"
#include "comm/thread/uploadcallbacks.h"
#include "comm/thread/yxcommucationprocess.h"

#include <cstring>

namespace {

QString decodeText(const char *text)
{
    return text ? fromLocal8(text, int(std::strlen(text))) : QString();
}

} // namespace

bool YXSCALE_CALL dllAbortRequested()
{
    // During a sales upload the library asks here, after the last record,
    // whether it may tell the scale that the upload is complete: not when the
    // data base did not keep the records; always once they are committed,
    // even if a cancel came meanwhile (else they would come again). After
    // that question the word is out, and the user's Cancel ends the wait
    // for its answer like any other.
    if (SalesUploadSession *upload = SalesUploadSession::current()) {
        if (upload->broken())
            return true;
        if (upload->mayTellComplete())
            return false;
    }
    // Otherwise the library asks on the thread that makes the call: the job
    // running there answers with its own flag. Calls outside a job are never
    // cancelled.
    const YxCommucationProcess *process = YxCommucationProcess::running();
    return process && process->abortRequested();
}

void YXSCALE_CALL dllProgressA(int, int current, int total)
{
    if (!g_JobData)
        return;
    g_JobData->emitUpdateCurPackage(current);
    g_JobData->emitUpdateTotalPackage(total);
}

void YXSCALE_CALL dllProgressB(int, int current, int total)
{
    if (!g_JobData)
        return;
    if (current == 0)
        g_JobData->emitUpdateTotalPackage(total);
    g_JobData->emitUpdateCurPackage(current);
}

void YXSCALE_CALL dllProgressC(int, int, int current, int total)
{
    if (!g_JobData)
        return;
    g_JobData->emitUpdateCurPackage(current);
    g_JobData->emitUpdateTotalPackage(total);
}

void YXSCALE_CALL dllFontProgress(const char *text, int a, int b)
{
    if (g_JobData)
        g_JobData->emitCreateFontProcess(decodeText(text), a, b);
}

void YXSCALE_CALL dllFontResult(const char *text, int a, int b)
{
    if (g_JobData)
        g_JobData->emitUpdateFontResult(a, b, decodeText(text));
}
