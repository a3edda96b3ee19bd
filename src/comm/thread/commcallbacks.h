#pragma once

// Plain callbacks that the communication thread hands to the scale library.
// The library calls them synchronously on the communication thread, inside
// the call that received them; they reach the GUI only through the job
// data's emitters (g_JobData), whose signals are delivered queued.
#include "yxslabelscale.h"

// Polled by the library during long calls: the process-wide abort flag.
bool YXSCALE_CALL dllAbortRequested();
// (unused, current, total): input-method file. Current first, then total.
void YXSCALE_CALL dllProgressA(int, int current, int total);
// (unused, current, total): rare characters. Total first when current is 0.
void YXSCALE_CALL dllProgressB(int, int current, int total);
// (unused, unused, current, total): firmware upgrade. Current, then total.
void YXSCALE_CALL dllProgressC(int, int, int current, int total);
// Font building progress: CreateFontProcess(name, a, b).
void YXSCALE_CALL dllFontProgress(const char *text, int a, int b);
// Font range results: updateFontResult(a, b, text).
void YXSCALE_CALL dllFontResult(const char *text, int a, int b);
