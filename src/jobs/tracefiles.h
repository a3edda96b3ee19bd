#pragma once

#include "app/fixedrecord.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QVector>

class JobData;
class QWidget;
class TPLU;

// One record of "DeptSet.dat" (36 bytes, little-endian):
//   0-1 unused, 2-5 department number (int32), 6-19 unused,
//   20-27 CGST rate (double), 28-35 SGST rate (double).
// The manager only reads the file; the record keeps all 36 bytes.
class TDeptRecord : public FixedRecord<TDeptRecord, 36> {
public:
    enum : int { OffDeptId = 2, OffCgst = 20, OffSgst = 28 };

    qint32 deptId() const { return int32At(OffDeptId); }
    double cgstRate() const { return doubleAt(OffCgst); }
    double sgstRate() const { return doubleAt(OffSgst); }

    // Used by tests and tools that make department files.
    void setDeptId(qint32 id) { setInt32(OffDeptId, id); }
    void setCgstRate(double rate) { setDouble(OffCgst, rate); }
    void setSgstRate(double rate) { setDouble(OffSgst, rate); }
};
static_assert(TDeptRecord::OffSgst + 8 == TDeptRecord::Size, "department record layout");
static_assert(sizeof(TDeptRecord) == TDeptRecord::Size, "department record size");

using TDeptList = QVector<TDeptRecord>;

// The department file in the program directory.
QString deptSetFilePath(); // programFilePath("DeptSet.dat")

// Trace information of a PLU record: {"ProductID": LFCode, "TraceInfo": the
// text (at most 100 bytes, local 8-bit code page, not trimmed)}.
QJsonObject traceInfoJson(const TPLU &plu);
// Traceability texts of a PLU record as indented JSON text: "LFCode" and the
// nine text fields from Specs to Reserve2, each trimmed.
QString traceRecordsJson(const TPLU &plu);

// The same for the record at a position of the job data's PLU list; a
// position outside the list gives an empty object / empty text.
QJsonObject readTraceInfo(const JobData &data, int position);
QString readTraceRecords(const JobData &data, int position);

// A key file is 224 short lines (a few kB); a file past this bound is not
// one and is refused before it is read.
constexpr qint64 MaxKeyFileBytes = qint64(1) << 20;
// What a key file is: text without TAB or any other control character but
// CR, one key a line, in which at least half of the lines that hold anything
// are decimal numbers (the PLU number on the key, or -1 for a free key; an
// edited file may hold a few lines that are not, which are keys without a
// PLU). A PLU file or a project (TABs), settings or a label (words), a
// program or random bytes are none.
bool isKeyFileText(const QStringList &lines);
// Reads the lines of a key file (bounded, decoded as readTextFileLines
// does). False, lines untouched, when it cannot be read or is no key file.
// A file whose bytes do not decode (textfile.h) is refused with its
// sentence for the user in error.
bool readKeyFileLines(const QString &path, QStringList *lines, QString *error = nullptr);

// Empties the hotkey list, then reads the hotkey file line by line (local
// 8-bit code page, or UTF-8 when the file reads as UTF-8; every line as
// read, empty ones included). A missing file
// shows "Hotkey file is not exists" and returns false; a file that cannot be
// opened or is no key file (readKeyFileLines) returns false silently.
bool readHotkeyFile(JobData &data, const QString &path, QWidget *parent = nullptr);
// The hotkey file named by a cell of the table of scales: a plain name inside
// the work directory. A name that would leave it is refused (false, nothing
// read, no message).
bool readHotkeyFileInDir(JobData &data, const QString &workDir, const QString &fileName,
                         QWidget *parent = nullptr);

// Empties the department list, then reads every complete 36-byte record of
// "DeptSet.dat" (a short tail is ignored; a missing file leaves it empty).
void readDeptSet(JobData &data);
// The records of a department file's bytes.
TDeptList parseDeptRecords(const QByteArray &bytes);
