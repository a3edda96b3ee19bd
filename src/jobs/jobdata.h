#pragma once

#include "labeldoc/labelrecord.h"
#include "jobs/tplu.h"
#include "jobs/tracefiles.h"

#include <QByteArray>
#include <QJsonObject>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

class QStandardItemModel;

// The two label slots of a scale.
enum LabelSlot : int { LabelD0 = 0, LabelD1 = 1, LabelSlotCount = 2 };

// The data a transfer job takes from the main window: the PLU records, the
// message and advertisement lines, the hotkey list, the two label formats
// with their QR blocks and bitmaps, the department list, the serial number,
// the product key and the address and name of the scale being served.
//
// The GUI thread fills it for one scale before it starts that scale's
// communication thread and refills it only after the thread has finished;
// the thread reads through the copying accessors. The members are guarded by
// a lock all the same, since several communication threads (the transfer
// dialog's and a progress dialog's) may set and read the current scale at
// once. The label bitmaps are the one thing handed out uncopied: the buffer
// stays the object's, valid until freed or replaced.
class JobData : public QObject {
    Q_OBJECT
public:
    explicit JobData(QObject *parent = nullptr);
    ~JobData() override;

    // Makes this object's data a copy of other's (everything a job reads;
    // the table of scales stays this object's own): how a job is handed
    // data of its own, which no later change of other reaches.
    void copyDataFrom(const JobData &other);
    // A batch row's start: other's data (copyDataFrom) without anything a
    // row's files give (PLU records, hotkeys, labels, long messages, serial
    // number), so that nothing an earlier row loaded reaches this row's scale.
    // What no file of a row gives stays other's: departments, product key,
    // and the message and advertisement lines that the jobs which read no
    // message file send as the main window holds them.
    void startRowFrom(const JobData &other);

    // ---- PLU records ----
    // A copy of the list; the copy shares nothing that later changes of this
    // object could alter.
    TPluList pluRecords() const;
    void setPluRecords(const TPluList &records);
    int pluCount() const;
    // The record at a position; the default record outside the list.
    TPLU pluAt(int position) const;
    bool hasPluAt(int position) const;

    // ---- Messages and advertisements ----
    QStringList messageLines() const;
    void setMessageLines(const QStringList &lines);
    QStringList adInfoLines() const;
    void setAdInfoLines(const QStringList &lines);
    void clearAdInfoLines() { setAdInfoLines(QStringList()); }
    // The advertisement lines become the store name, then at most three parts
    // of the contact text split at "/" (empty parts kept). Returns 0.
    int setStoreNameAdLines(const QString &storeName, const QString &contact);
    // The long messages (".NMSG") a job sends when IsUseAI is on; empty: none.
    QJsonObject longMessages() const;
    void setLongMessages(const QJsonObject &messages);

    // ---- Hotkeys ----
    // When the custom hotkey functions are switched on (isShowCusHotKeyFun),
    // first lays the data base's functions over the hotkey list (the list
    // itself changes); then returns a copy of it.
    QStringList hotkeyFunctionList();
    // The list as held, without the overlay.
    QStringList hotkeyList() const;
    void setHotkeyList(const QStringList &lines);
    // Hotkeys from the PLU records themselves: the list becomes the 224 keys'
    // texts, key k the LFCode of the last record with HotKey k ("0" when no
    // record has it; other hotkey numbers are ignored). With no PLU records
    // nothing changes and the result is false.
    bool pluKeyNumberList();

    // ---- Labels ----
    TLabel labelHeaderD0() const { return labelHeader(LabelD0); }
    TLabel labelHeaderD1() const { return labelHeader(LabelD1); }
    QByteArray labelBlockD0() const { return labelBlock(LabelD0); }
    QByteArray labelBlockD1() const { return labelBlock(LabelD1); }
    // The object's own bitmap buffer (not a copy); null when there is none.
    const uchar *labelBitmapD0() const { return labelBitmap(LabelD0); }
    const uchar *labelBitmapD1() const { return labelBitmap(LabelD1); }
    // Frees the bitmap when there is one; a second call does nothing.
    void freeLabelBitmapD0() { freeLabelBitmap(LabelD0); }
    void freeLabelBitmapD1() { freeLabelBitmap(LabelD1); }

    TLabel labelHeader(LabelSlot slot) const;
    // QrBlockSize bytes.
    QByteArray labelBlock(LabelSlot slot) const;
    const uchar *labelBitmap(LabelSlot slot) const;
    // Bytes of the bitmap buffer (0 when there is none).
    int labelBitmapSize(LabelSlot slot) const;
    void freeLabelBitmap(LabelSlot slot);
    // Zeroes the slot's record and QR block (the bitmap is left alone).
    void clearLabel(LabelSlot slot);
    // Replaces the slot's record, QR block (cut or zero-padded to its size)
    // and bitmap (a null array: no bitmap).
    void setLabel(LabelSlot slot, const TLabel &record, const QByteArray &qrBlock, const QByteArray &bitmap);

    // ---- Departments ----
    TDeptList deptList() const;
    void setDeptList(const TDeptList &list);
    // The first department with that number; false when there is none.
    bool findDept(qint32 deptId, TDeptRecord *out) const;

    // ---- Per-scale texts ----
    QString serialNumberText() const;
    void setSerialNumberText(const QString &text);
    QString productKeyJson() const;
    void setProductKeyJson(const QString &json);
    QString currentScaleAddress() const;
    void setCurrentScaleAddress(const QString &address);
    QString currentScaleName() const;
    void setCurrentScaleName(const QString &name);

    // ---- The table of scales ----
    // The model of the main window's table (not owned; null without one).
    // Other windows reach the rows through here, not through the window.
    QStandardItemModel *scaleModel() const;
    void setScaleModel(QStandardItemModel *model);
    // Whether a row of the table holds this address (trimmed), for any
    // thread: a copy of the table's addresses kept by the GUI thread, brought
    // up to date once per turn of its event loop after a change. Without a
    // table: false.
    bool tableHasAddress(const QString &address) const;

    // ---- Requests to the window that owns the data ----
    // Asks it to apply a downloaded update configuration to the table (and
    // save the project when cells changed). False when no window listens.
    bool requestApplyUpdateConfig();

    // ---- Emitters (called on a communication thread, inside the scale
    // library's callbacks; the signals reach the GUI thread queued) ----
    void emitUpdateTotalPackage(qint64 total) { emit updateTotalPackage(total); }
    void emitUpdateCurPackage(qint64 current) { emit updateCurPackage(current); }
    void emitCreateFontProcess(const QString &fileName, int current, int total) {
        emit CreateFontProcess(fileName, current, total);
    }
    void emitUpdateFontResult(int result, int step, const QString &text) {
        emit updateFontResult(result, step, text);
    }

signals:
    void applyUpdateConfigRequested();
    void updateTotalPackage(qlonglong total);
    void updateCurPackage(qlonglong current);
    void CreateFontProcess(QString fileName, int current, int total);
    void updateFontResult(int result, int step, QString text);

private:
    struct LabelSlotData {
        TLabel record;
        QByteArray qrBlock;
        QByteArray bitmap; // null: none
    };

    mutable QMutex m_mutex;
    TPluList m_pluRecords;
    QStringList m_messageLines;
    QStringList m_adInfoLines;
    QStringList m_hotkeyList;
    LabelSlotData m_labels[LabelSlotCount];
    TDeptList m_deptList;
    QString m_serialNumberText;
    QJsonObject m_longMessages;
    QString m_productKeyJson;
    QString m_currentScaleAddress;
    QString m_currentScaleName;
    QStandardItemModel *m_scaleModel = nullptr;
    QSet<QString> m_tableAddresses;
    bool m_tableAddressesDue = false;
    QMetaObject::Connection m_tableWatch[4];
    void tableChanged();
    void readTableAddresses();
};

// The job data of the program: set by the main window (which owns it) and
// cleared before it goes; the communication thread and the library callbacks
// reach the data through it. Tests set it themselves.
extern JobData *g_JobData;

// Label-type code of an import file's label-type text: the text trimmed, the
// first current label-type name equal to it without regard to case gives the
// matching code; 64 when none matches.
int labelTypeCode(const QString &text);
