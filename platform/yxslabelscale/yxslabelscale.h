/*
 * yxslabelscale: the scale library both programs load at run time.
 *
 * This is the project's own stand-in for the scale maker's closed library. It
 * talks to a scale (or to tools/scale-emulator) over TCP or a serial line with
 * the wire protocol described in PROTOCOL.md.
 *
 * Callers load the shared object with QLibrary by absolute path and resolve
 * every entry by name; the <Entry>Fn typedefs below are the pointer types to
 * resolve into.
 *
 * Rules every entry keeps:
 *  - 0 is success, every failure is one of the negative YXSCALE_ERR_* codes.
 *    Exception: yxscaleDownloadCustomFontFile answers 1 for success, 0 for
 *    failure (its callers test for nonzero).
 *  - Every call returns in bounded time. Long calls poll the cancel callback at
 *    least every 100 ms and fail with YXSCALE_ERR_ABORTED when it answers true.
 *  - Calls may come from several threads at once; calls on one handle are
 *    serialised inside the library.
 *  - Handles are never 0 and never reused within a process.
 *  - Callbacks run synchronously on the calling thread, inside the call.
 *  - Texts and paths are NUL-terminated bytes in the local 8-bit code page,
 *    passed through unchanged; the input-method path is UTF-16.
 */
#ifndef YXSLABELSCALE_H
#define YXSLABELSCALE_H

#ifdef __cplusplus
#include <cstdint>
#else
#include <stdbool.h>
#include <stdint.h>
#include <uchar.h>
#endif

/* The maker's library uses stdcall on 32-bit Windows; on Linux there is one
 * calling convention. */
#if defined(_WIN32) && !defined(_WIN64)
#define YXSCALE_CALL __stdcall
#else
#define YXSCALE_CALL
#endif

#if defined(_WIN32)
#define YXSCALE_EXPORT __declspec(dllexport)
#else
#define YXSCALE_EXPORT __attribute__((visibility("default")))
#endif

/* Result codes. */
#define YXSCALE_OK 0
#define YXSCALE_ERR_FAILED (-1)   /* the scale answered the request with a failure */
#define YXSCALE_ERR_REFUSED (-2)  /* nothing answers at the address, or the port cannot be opened */
#define YXSCALE_ERR_TIMEOUT (-3)  /* no connection or no reply within the configured time */
#define YXSCALE_ERR_ABORTED (-4)  /* cancelled by the cancel callback or yxscaleSetTransBreak */
#define YXSCALE_ERR_BADARG (-5)   /* null pointer, bad length, malformed text, unsafe name */
#define YXSCALE_ERR_PEER (-6)     /* the scale refused the frame (length or sum wrong) or spoke garbage */
#define YXSCALE_ERR_HANDLE (-7)   /* unknown or already closed handle */
#define YXSCALE_ERR_CLOSED (-8)   /* the connection broke during the call */
#define YXSCALE_ERR_FILE (-9)     /* a local file could not be read or written */
#define YXSCALE_ERR_NOINI (-10)   /* yxscaleLoadIniFile: the settings file cannot be read */
#define YXSCALE_ERR_UNSUPPORTED (-11) /* an entry this library exports but does not carry out */
#define YXSCALE_ERR_BUSY (-12)    /* the scale is busy with another upload (on another connection) */
#define YXSCALE_ERR_DAMAGED (-13) /* a message from the scale failed its check: damaged on the line */
#define YXSCALE_ERR_TOOLONG (-14) /* the scale's answer does not fit the caller's buffer (nothing written) */
#define YXSCALE_ERR_TAKEN (-15)   /* sales upload: the scale gave this line up as silent and its records to another */

/* Fixed sizes the entries rely on. */
#define YXSCALE_SHORT_FRAME_SIZE 261
#define YXSCALE_LONG_FRAME_SIZE 265
#define YXSCALE_REPLY_BUFFER_SIZE 512       /* yxscaleUploadData reply buffer */
#define YXSCALE_FIRMWARE_VERSION_SIZE 256   /* yxscaleUploadFirmwareVersion buffer */
#define YXSCALE_PRINTER_INFO_SIZE 300       /* yxscaleUpload_PrnInfo buffer */
#define YXSCALE_HOTKEY_PAGE_KEYS 84         /* ints in one yxscaleDownLoadHotkey page */

#ifdef __cplusplus
extern "C" {
#endif

/* Callbacks. */
/* Polled during long calls; true ends the call with YXSCALE_ERR_ABORTED. */
typedef bool(YXSCALE_CALL *YxScaleCancelCallback)(void);
/* (unused, current, total): input-method file, rare characters. */
typedef void(YXSCALE_CALL *YxScaleProgressCallback)(int, int current, int total);
/* (unused, unused, current, total): firmware upgrade. */
typedef void(YXSCALE_CALL *YxScaleFirmwareProgressCallback)(int, int, int current, int total);
/* (name, a, b): font building progress (a current, b total) and font results
 * (a index, b last index); name may be null. */
typedef void(YXSCALE_CALL *YxScaleTextCallback)(const char *text, int a, int b);
/* (json, index, total): one uploaded record, before the upload call returns. */
typedef void(YXSCALE_CALL *YxScaleRecordCallback)(const char *json, int index, int total);

/* ---- set-up ---- */
/* Reads the library's settings (group "ScaleLibrary") from SYSTEM.CFG; its
 * directory becomes the program directory. */
YXSCALE_EXPORT int YXSCALE_CALL yxscaleLoadIniFile(const char *path);
YXSCALE_EXPORT int YXSCALE_CALL yxscaleSetIsCancelCallback(YxScaleCancelCallback cb);
/* 0: break every call in progress; a handle: break the calls on that handle. */
YXSCALE_EXPORT int YXSCALE_CALL yxscaleSetTransBreak(int which);
/* Writes a NUL-terminated JSON object with "Protocol" into buffer (at most
 * size bytes, the NUL included); an answer that does not fit is never cut:
 * YXSCALE_ERR_TOOLONG, and buffer holds an empty text. */
YXSCALE_EXPORT int YXSCALE_CALL yxscaleGetScaleType(int handle, char *buffer, int size);
/* Stores the character-set number of the named font through charset. */
YXSCALE_EXPORT int YXSCALE_CALL yxscaleGetFontCharset(const char *fontName, int *charset);

/* ---- connection ---- */
/* address: IPv4 address (TCP, mode 0 or 1 is passed to the scale) or serial
 * port name (mode is the baud rate). Stores a new handle on success. */
YXSCALE_EXPORT int YXSCALE_CALL yxscaleConnect(const char *address, int mode, int *handle);
/* 0 when the scale acknowledged the close; nonzero for an unknown handle. */
YXSCALE_EXPORT int YXSCALE_CALL yxscaleDisConnect(int handle);

/* ---- frames ---- */
YXSCALE_EXPORT int YXSCALE_CALL yxscaleDownLoadData(int handle, const unsigned char *frame, int length);
/* reply: 512 bytes; receives one frame of the request's form. */
YXSCALE_EXPORT int YXSCALE_CALL yxscaleUploadData(int handle, const unsigned char *frame, int length,
                                                  unsigned char *reply);

/* ---- records and texts ---- */
YXSCALE_EXPORT int YXSCALE_CALL yxscaleDownLoadPLU(int handle, const char *json, int batchIndex);
YXSCALE_EXPORT int YXSCALE_CALL yxscaleDownLoad_PUPUPLUaddInfo(int handle, int pluIndex, const char *text);
YXSCALE_EXPORT int YXSCALE_CALL yxscaleDownLoadHotkey(int handle, const int *page, int pageIndex);
YXSCALE_EXPORT int YXSCALE_CALL yxscaleUpDatePrice(int handle, const char *json);
YXSCALE_EXPORT int YXSCALE_CALL yxscaleClearPLUData(int handle);
YXSCALE_EXPORT int YXSCALE_CALL yxscaleDownloadPluTraceInfo(int handle, const char *json);
YXSCALE_EXPORT int YXSCALE_CALL yxscaleClearMessage(int handle);
/* reserved: may be null; receives 0 on success. */
YXSCALE_EXPORT int YXSCALE_CALL yxscaleDownLoadMessage(int handle, int number, const char *text, int length,
                                                       int *reserved);
YXSCALE_EXPORT int YXSCALE_CALL yxscaleDownLoadMessage_NewSDCard(int handle, int number, const char *text,
                                                                 int length);
YXSCALE_EXPORT int YXSCALE_CALL yxscaleDownLoadAILongMsg(int handle, int number, const char *text, int length);
YXSCALE_EXPORT int YXSCALE_CALL yxscaleDownLoadAdHead(int handle, const char *text, int length);
YXSCALE_EXPORT int YXSCALE_CALL yxscaleDownLoadAdTail(int handle, const char *text, int length);
YXSCALE_EXPORT int YXSCALE_CALL yxscaleDownloadAILabelFile(int handle, const char *json);
YXSCALE_EXPORT int YXSCALE_CALL yxscaleDownLoadWeightUnit(int handle, const char *json);
YXSCALE_EXPORT int YXSCALE_CALL yxscaleDownLoadCustomBar(int handle, const char *json);
/* Appends the custom barcode formats to the parameter file at path; works
 * without a connection (handle is not used). */
YXSCALE_EXPORT int YXSCALE_CALL yxscaleGenCustomBarBin(int handle, const char *json, const char *path);
YXSCALE_EXPORT int YXSCALE_CALL yxscaleDownLoadVenderPassWord(int handle, const char *json);
YXSCALE_EXPORT int YXSCALE_CALL yxscaleDownLoadProductKeySN(int handle, const char *json);
YXSCALE_EXPORT int YXSCALE_CALL yxscaleDownLoadDevice(int handle, const char *text);
YXSCALE_EXPORT int YXSCALE_CALL yxscaleDownloadExchangeRate(int handle, double rate);

/* ---- uploads with record callbacks ---- */
/* Both uploads are judged record by record. Sales, mode 1: the records the
 * scale has not yet delivered; mode 0: every record it holds. cb gets records
 * 1, 2, ... in turn; the stream stops
 * (YXSCALE_ERR_PEER) at the first record that is not the next one, lies past
 * the total or brings another total, and that record is not handed over. The
 * last record (index equal to total) is handed over only after the scale's
 * reply said the upload is good, so cb sees index == total only for a whole,
 * good upload. Once cb has returned for it and the cancel callback still
 * answers false, the library tells the scale that the upload is complete,
 * and only then does the scale mark those records delivered. An upload that
 * ends any other way marks nothing. The word goes out even after a cancel;
 * a cancel (or the reply time-out) then ends the wait for its answer
 * (YXSCALE_ERR_ABORTED / YXSCALE_ERR_TIMEOUT: the records were handed over,
 * whether the scale marked them is not known). YXSCALE_ERR_BUSY: the scale
 * has another upload open (another connection); nothing was sent.
 * YXSCALE_ERR_DAMAGED: a record (or the reply) failed its check on the way;
 * it is not handed over and the line is given up. The PLU
 * upload takes its stream by the same rules, without the word. */
YXSCALE_EXPORT int YXSCALE_CALL yxscaleUploadSaleData(int handle, int mode, YxScaleRecordCallback cb);
YXSCALE_EXPORT int YXSCALE_CALL yxscaleUploadPluData(int handle, YxScaleRecordCallback cb);

/* ---- fonts and files ---- */
/* Selects the double-byte code table for the next font build (1 GBK, 2 BIG5, 3 GB2312). */
YXSCALE_EXPORT int YXSCALE_CALL yxscaleLoadHZCode(int table);
/* Builds the font files FntStart..FntEnd of the request in the work directory. */
YXSCALE_EXPORT int YXSCALE_CALL yxscaleCreateFontLib(const char *json, YxScaleTextCallback progress);
/* Builds "OTHERHZ.FNT" in the work directory from "OTHERHZ.dat" of the program directory. */
YXSCALE_EXPORT int YXSCALE_CALL yxscaleCreateRarewords(YxScaleProgressCallback progress);
YXSCALE_EXPORT int YXSCALE_CALL yxscaleDownLoadRarewords(int handle, YxScaleProgressCallback progress);
/* Sends the custom range font files first..last over the connection most
 * recently opened on the calling thread (the entry takes no handle). */
YXSCALE_EXPORT int YXSCALE_CALL yxscaleDownloadCustomFontRangeFile(int first, int last, int cellSize,
                                                                   YxScaleTextCallback result);
/* path: UTF-16, NUL-terminated. */
YXSCALE_EXPORT int YXSCALE_CALL yxscaleDownLoadIM(int handle, const char16_t *path, YxScaleProgressCallback progress);
/* Builds "CUSTOM.FNT" in the work directory for the named font family. */
YXSCALE_EXPORT int YXSCALE_CALL yxscaleCreateCustomFont(const char *fontName, YxScaleTextCallback progress);
/* Sends "CUSTOM.FNT": 1 when sent, 0 when not. */
YXSCALE_EXPORT int YXSCALE_CALL yxscaleDownloadCustomFontFile(int handle, YxScaleTextCallback progress);

/* ---- firmware and state ---- */
/* Connects by itself to address (mode: baud rate for a serial port, else the
 * TCP connect mode), sends the file, disconnects. state may be null. */
YXSCALE_EXPORT int YXSCALE_CALL yxscaleUpgradeFirmware(const char *path, const char *address, int mode, int *state,
                                                       YxScaleFirmwareProgressCallback progress);
/* buffer: 256 bytes, receives a NUL-terminated text (a longer answer:
 * YXSCALE_ERR_TOOLONG, an empty text). */
YXSCALE_EXPORT int YXSCALE_CALL yxscaleUploadFirmwareVersion(int handle, char *buffer);
/* buffer: 300 bytes, receives a NUL-terminated JSON object ("DeviceNo",
 * "Version", "Mileage", "PaperCnt"); a longer answer: YXSCALE_ERR_TOOLONG,
 * an empty text. */
YXSCALE_EXPORT int YXSCALE_CALL yxscaleUpload_PrnInfo(int handle, char *buffer);

/* ---- exported for callers that resolve them, not carried out here ----
 * Each answers YXSCALE_ERR_UNSUPPORTED at once and touches none of its
 * arguments; no program of this system calls them. */
YXSCALE_EXPORT int YXSCALE_CALL yxscaleClearPluNutritionData(int handle);
YXSCALE_EXPORT int YXSCALE_CALL yxscaleDownLoadNutritionTable(int handle, const char *json);
YXSCALE_EXPORT int YXSCALE_CALL yxscaleDownLoadPluNutrition(int handle, const char *json);
YXSCALE_EXPORT int YXSCALE_CALL yxscaleUploadMessage(int handle, int number, char *buffer, int size);
YXSCALE_EXPORT int YXSCALE_CALL yxscaleUploadMessage_NewSDCard(int handle, int number, char *buffer, int size);
YXSCALE_EXPORT int YXSCALE_CALL yxscaleUploadDataAdHead(int handle, char *buffer, int size);
YXSCALE_EXPORT int YXSCALE_CALL yxscaleUploadDataAdTail(int handle, char *buffer, int size);
YXSCALE_EXPORT int YXSCALE_CALL yxscaleDownLoadDisCountSchedule(int handle, const char *json);
YXSCALE_EXPORT int YXSCALE_CALL yxscaleUpLoadDisCountSchedule(int handle, YxScaleRecordCallback cb);
YXSCALE_EXPORT int YXSCALE_CALL yxscaleGetPluWeight(int handle, int *weight);
YXSCALE_EXPORT int YXSCALE_CALL yxscaleDownLoadDeletePlu(int handle, const char *json);

/* Pointer types for QLibrary::resolve. */
typedef int(YXSCALE_CALL *yxscaleLoadIniFileFn)(const char *);
typedef int(YXSCALE_CALL *yxscaleSetIsCancelCallbackFn)(YxScaleCancelCallback);
typedef int(YXSCALE_CALL *yxscaleSetTransBreakFn)(int);
typedef int(YXSCALE_CALL *yxscaleGetScaleTypeFn)(int, char *, int);
typedef int(YXSCALE_CALL *yxscaleGetFontCharsetFn)(const char *, int *);
typedef int(YXSCALE_CALL *yxscaleConnectFn)(const char *, int, int *);
typedef int(YXSCALE_CALL *yxscaleDisConnectFn)(int);
typedef int(YXSCALE_CALL *yxscaleDownLoadDataFn)(int, const unsigned char *, int);
typedef int(YXSCALE_CALL *yxscaleUploadDataFn)(int, const unsigned char *, int, unsigned char *);
typedef int(YXSCALE_CALL *yxscaleDownLoadPLUFn)(int, const char *, int);
typedef int(YXSCALE_CALL *yxscaleDownLoad_PUPUPLUaddInfoFn)(int, int, const char *);
typedef int(YXSCALE_CALL *yxscaleDownLoadHotkeyFn)(int, const int *, int);
typedef int(YXSCALE_CALL *yxscaleUpDatePriceFn)(int, const char *);
typedef int(YXSCALE_CALL *yxscaleClearPLUDataFn)(int);
typedef int(YXSCALE_CALL *yxscaleDownloadPluTraceInfoFn)(int, const char *);
typedef int(YXSCALE_CALL *yxscaleClearMessageFn)(int);
typedef int(YXSCALE_CALL *yxscaleDownLoadMessageFn)(int, int, const char *, int, int *);
typedef int(YXSCALE_CALL *yxscaleDownLoadMessage_NewSDCardFn)(int, int, const char *, int);
typedef int(YXSCALE_CALL *yxscaleDownLoadAILongMsgFn)(int, int, const char *, int);
typedef int(YXSCALE_CALL *yxscaleDownLoadAdHeadFn)(int, const char *, int);
typedef int(YXSCALE_CALL *yxscaleDownLoadAdTailFn)(int, const char *, int);
typedef int(YXSCALE_CALL *yxscaleDownloadAILabelFileFn)(int, const char *);
typedef int(YXSCALE_CALL *yxscaleDownLoadWeightUnitFn)(int, const char *);
typedef int(YXSCALE_CALL *yxscaleDownLoadCustomBarFn)(int, const char *);
typedef int(YXSCALE_CALL *yxscaleGenCustomBarBinFn)(int, const char *, const char *);
typedef int(YXSCALE_CALL *yxscaleDownLoadVenderPassWordFn)(int, const char *);
typedef int(YXSCALE_CALL *yxscaleDownLoadProductKeySNFn)(int, const char *);
typedef int(YXSCALE_CALL *yxscaleDownLoadDeviceFn)(int, const char *);
typedef int(YXSCALE_CALL *yxscaleDownloadExchangeRateFn)(int, double);
typedef int(YXSCALE_CALL *yxscaleUploadSaleDataFn)(int, int, YxScaleRecordCallback);
typedef int(YXSCALE_CALL *yxscaleUploadPluDataFn)(int, YxScaleRecordCallback);
typedef int(YXSCALE_CALL *yxscaleLoadHZCodeFn)(int);
typedef int(YXSCALE_CALL *yxscaleCreateFontLibFn)(const char *, YxScaleTextCallback);
typedef int(YXSCALE_CALL *yxscaleCreateRarewordsFn)(YxScaleProgressCallback);
typedef int(YXSCALE_CALL *yxscaleDownLoadRarewordsFn)(int, YxScaleProgressCallback);
typedef int(YXSCALE_CALL *yxscaleDownloadCustomFontRangeFileFn)(int, int, int, YxScaleTextCallback);
typedef int(YXSCALE_CALL *yxscaleDownLoadIMFn)(int, const char16_t *, YxScaleProgressCallback);
typedef int(YXSCALE_CALL *yxscaleCreateCustomFontFn)(const char *, YxScaleTextCallback);
typedef int(YXSCALE_CALL *yxscaleDownloadCustomFontFileFn)(int, YxScaleTextCallback);
typedef int(YXSCALE_CALL *yxscaleUpgradeFirmwareFn)(const char *, const char *, int, int *,
                                                    YxScaleFirmwareProgressCallback);
typedef int(YXSCALE_CALL *yxscaleUploadFirmwareVersionFn)(int, char *);
typedef int(YXSCALE_CALL *yxscaleUpload_PrnInfoFn)(int, char *);
typedef int(YXSCALE_CALL *yxscaleClearPluNutritionDataFn)(int);
typedef int(YXSCALE_CALL *yxscaleDownLoadNutritionTableFn)(int, const char *);
typedef int(YXSCALE_CALL *yxscaleDownLoadPluNutritionFn)(int, const char *);
typedef int(YXSCALE_CALL *yxscaleUploadMessageFn)(int, int, char *, int);
typedef int(YXSCALE_CALL *yxscaleUploadMessage_NewSDCardFn)(int, int, char *, int);
typedef int(YXSCALE_CALL *yxscaleUploadDataAdHeadFn)(int, char *, int);
typedef int(YXSCALE_CALL *yxscaleUploadDataAdTailFn)(int, char *, int);
typedef int(YXSCALE_CALL *yxscaleDownLoadDisCountScheduleFn)(int, const char *);
typedef int(YXSCALE_CALL *yxscaleUpLoadDisCountScheduleFn)(int, YxScaleRecordCallback);
typedef int(YXSCALE_CALL *yxscaleGetPluWeightFn)(int, int *);
typedef int(YXSCALE_CALL *yxscaleDownLoadDeletePluFn)(int, const char *);

#ifdef __cplusplus
}
#endif

#endif /* YXSLABELSCALE_H */
