#pragma once

#include "manager/plufile.h"

#include <QList>
#include <QString>

class JobData;
struct DownloadChoice;
enum class SheetRefusal;
class QStandardItemModel;
class QWidget;

// What the batch loop decides for one row of the table of scales, without a
// widget: which rows it serves, how an address becomes a transport, and the
// data a job needs loaded before the row's thread starts.

// The texts of one row of the table of scales.
struct ScaleRow {
    bool hasCheckItem = false;
    bool ticked = false;   // check state 2
    QString name;          // 1
    QString remarks;       // 4
    QString address;       // 5
    QString pluFile;       // 6
    QString pluUpdateFile; // 7
    QString labelD0;       // 8
    QString labelD1;       // 9
    QString hotkeyFile;    // 10
    QString storeName;     // 12
    QString contact;       // 13
    QString serialNumber;  // 14
    QString isTran;        // 15
};
ScaleRow scaleRowAt(const QStandardItemModel *model, int row);

// A ticked row with an address; for a job of marked rows only (job 4) also
// marked "1" in column 15.
bool isRowTaken(const ScaleRow &row, int jobCode);

// The transport of an address: an IPv4 address is TCP/IP (port name the
// whole address, baud text "0", mode 1); anything else is a serial port
// written "port/baud" (mode 0; without "/" the port name is empty and the
// baud text "0").
struct ScaleAddress {
    QString portName;
    QString baudText;
    int networkMode = 1;
};
ScaleAddress splitScaleAddress(const QString &address);

// Jobs whose batch may first fetch an update archive from the FTP server
// (the descriptor's ftpPreStep).
bool jobUsesFtpPreStep(int jobCode);

enum class PrepareResult {
    Ready,         // start the row's thread
    FileMissing,   // log "Error:  file not exist!", mark the row failed
    OpenFileError, // "Open File Error" box, go on with the next row
    SaveFileError, // a file of the row could not be written: log it, mark the row failed
    SheetRefused,  // the update workbook cannot be taken (report.sheetRefusal): log why, mark the row failed
    FileRefused,   // a file of the row is there but its reader refused it: log report.refusal, mark the row failed
};

struct PrepareContext {
    JobData *data = nullptr;
    QString workDir;
    QString updateFileDir;     // UpdateFileDir of localdata.dat
    bool autoRun = false;      // started by the job starter
    // What job 23 sends (the run's copy); null: the program's downloadChoice.
    const DownloadChoice *downloadChoice = nullptr;
    QWidget *parent = nullptr; // for the readers' own messages
};

// What the preparation of a row has to tell its log.
struct PrepareReport {
    // The file that could not be opened, read (FileMissing, OpenFileError)
    // or written (SaveFileError): its path, or the row's text when that
    // names no file of the folder.
    QString file;
    // Why the update workbook (file) was refused (SheetRefused).
    SheetRefusal sheetRefusal{};
    // The PLU file whose lines were left out, and those lines.
    QString pluFile;
    QList<PluLineRefusal> plusNotSent;
    // A file of the row refused by its reader (FileRefused): the reader's
    // sentence naming the file and why, or one that names the file when the
    // reader gave none.
    QString refusal;
};

// Loads what the job needs for this row (its descriptor's preparation) into
// the job data, which the caller starts empty for each row
// (JobData::startRowFrom): a file that is refused fails the row, so nothing
// of another row's is sent in its place. Both label
// bitmaps are freed first for every row, so that a label of one scale never
// goes to the next. File names of the row are taken inside their folder only.
// PLU lines whose number or price is not a number are not loaded (report).
PrepareResult prepareRowData(const ScaleRow &row, int jobCode, const PrepareContext &ctx,
                             PrepareReport *report = nullptr);
