#pragma once

#include "jobs/jobdata.h"
#include "labeldoc/labelrecord.h"

#include <QByteArray>
#include <QString>

class QWidget;

// The manager's readers of the label files that the label editor writes: a
// binary ".scr" file (four layouts) or an XML ".rml" file, each giving the
// label record, its QR block and the 1-bit bitmap of one label slot.

// Record conversions of the older layouts (the spare byte and Black_Print of
// every component are not taken; parts the old layout lacks stay as they are).
// Each does nothing when a pointer is null.
void convertLabelHeader504(const uchar *record504, TLabel *out); // 31 parts + direction + last byte
void copyLabelFormat(const uchar *record696, TLabel *out);       // 43 parts + direction
void convertLabelFormat(const uchar *record967, uchar *out504);  // packed 967 -> 504

// What a label file holds, as the readers give it.
struct LabelFileData {
    TLabel record;
    QByteArray qrBlock = QByteArray(QrBlockSize, '\0');
    QByteArray bitmap; // null: no bitmap
};

enum class LabelFileStatus {
    Ok,
    Missing,    // empty path or no such file
    OpenFailed, // exists but cannot be read
    Unresolved, // not a label file of the expected kind
    Refused,    // sizes or payloads that do not fit together
};

// Pure readers: fill out only on Ok.
LabelFileStatus readLabelBinaryFile(const QString &path, LabelFileData &out);
LabelFileStatus readLabelXmlFile(const QString &path, LabelFileData &out);

// Readers into a slot of the job data. On success the slot's record, QR block
// and bitmap are replaced (the old bitmap is released); on failure nothing of
// the job data changes. The binary reader shows "Load file failed" and "The
// file could not be resolved" (parent: the main window); the XML reader
// reports nothing.
bool readLabelBinary(JobData &data, const QString &path, LabelSlot slot, QWidget *parent = nullptr);
bool readLabelXml(JobData &data, const QString &path, LabelSlot slot);

// Clears the slot's record and QR block, then reads the file by its suffix:
// "rml" (any case) with the XML reader, anything else with the binary one.
bool loadLabel(JobData &data, LabelSlot slot, const QString &path, QWidget *parent = nullptr);
inline bool loadLabelD0(JobData &data, const QString &path, QWidget *parent = nullptr) {
    return loadLabel(data, LabelD0, path, parent);
}
inline bool loadLabelD1(JobData &data, const QString &path, QWidget *parent = nullptr) {
    return loadLabel(data, LabelD1, path, parent);
}
// The label file named by a cell of the table of scales: a plain name inside
// the work directory. A name that would leave it is refused: the slot is
// cleared as for any load, nothing is read and false is returned.
bool loadLabelInDir(JobData &data, LabelSlot slot, const QString &workDir, const QString &fileName,
                    QWidget *parent = nullptr);

// Files larger than this are not label files and are not read into memory.
enum : qint64 { MaxLabelXmlFileBytes = 128 * 1024 * 1024 };
// The XML element names and record versions.
enum : int { RmlVerTypeCurrent = 19525, RmlVerType696 = 19524 };
