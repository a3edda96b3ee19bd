#pragma once

#include "labeldoc/labelrecord.h"
#include "yxslabelscale.h"

#include <QByteArray>
#include <QImage>
#include <QLibrary>
#include <QString>
#include <QThread>

#include <atomic>
#include <functional>

namespace labeleditor {

// Set to 1 once a cancel of the running transfer was asked for; cleared when
// a transfer object is made. The scale library polls it from the transfer
// thread while the GUI thread may set it, hence atomic.
extern std::atomic<quint8> g_TransferCancel;

// What a send needs of the open label, taken on the GUI thread before the
// thread starts: the thread never reads the scene or the program-wide label.
struct TransferLabel {
    TLabel label;
    QImage image;      // the label rendered at one pixel per dot, components hidden
    QByteArray qrBlock; // the 1024-byte QR block
};

// The label editor's transfer thread: one object performs one operation
// against one scale through the scale library: 0 read the label of the open
// label's kind back, 1 send the label, 2 make (optionally) and send the
// custom scale font; other codes only connect and disconnect.
class YxCommucationProcess : public QThread {
    Q_OBJECT
public:
    // Loads the scale library from the program directory (GUI thread).
    explicit YxCommucationProcess(QObject *parent = nullptr);
    ~YxCommucationProcess() override;

    void setParams(const QString &address, const QString &param, int commType, int operation);
    void setFont(const QString &fontName, bool makeFont);
    // Where the library's font progress goes ("create font[name]" or
    // "download font[name]", current, total); called on the transfer thread.
    // The transfer dialog hands it to the main window's CreateFontProcess.
    using FontProgressSink = std::function<void(const QString &text, int current, int total)>;
    void setFontProgressSink(FontProgressSink sink) { m_fontProgress = std::move(sink); }
    // Used by the library callbacks of the calling transfer thread.
    static void reportFontProgress(const char *prefix, const char *name, int current, int total);
    // The label to send (GUI thread, before start): the open label as
    // rendered. Without it the thread sends what the program-wide label and
    // picture held when the object was made.
    void setSendLabel(const TransferLabel &label);

    // GUI thread, while the thread runs.
    void cancel();
    void stop();

    bool isLibraryLoaded() const { return m_library.isLoaded(); }
    bool operationFinished() const { return m_finished.load(); }
    int protocol() const { return m_protocol; }

    // The results of a finished read-back; the GUI thread installs them in
    // g_CurLabel, g_QRData and g_LabelImage after updateFinish().
    TLabel readLabel() const { return m_readLabel; }
    QByteArray readQrBlock() const { return m_qrBlock; }
    QImage readImage() const { return m_readImage; }
    // Installs them (GUI thread, only after a read-back finished); false when
    // there is nothing to install.
    bool installReadBack() const;

    // Status texts, translated in the context "YxCommucationProcess".
    static QString text(const char *source);

signals:
    void updateTotalPackage(int total);
    void updateCurPackage(int current);
    void updateStatus(bool error, const QString &text);
    void updateFinish();

protected:
    void run() override;

private:
    void loadIniFile();
    void getScaleType(int handle);
    int sendLabel(int handle);
    int uploadLabel(int handle);
    bool downloadFont(int handle);
    // One frame down / one request up, through the resolved entry points;
    // a missing entry counts as a failed call.
    bool downloadFrame(int handle, const QByteArray &frame);
    bool requestFrame(int handle, const QByteArray &frame, QByteArray &reply);
    int frameForm() const { return m_protocol == 1 ? 1 : 0; }
    // Which scale a label goes to or comes from: the line and the address.
    QString scaleKey() const;

    std::atomic<bool> m_finished{false};
    QLibrary m_library;
    int m_commType = 1;
    QString m_address;
    QString m_param;
    int m_operation = 0;
    TLabel m_readLabel;
    QString m_fontName;
    bool m_makeFont = false;
    QByteArray m_reply;        // reply buffer handed to yxscaleUploadData (512 bytes)
    QByteArray m_qrBlock;      // the QR block sent, or read back
    QByteArray m_packedBitmap; // label bitmap being sent, rows of Width / 8 bytes
    QImage m_readImage;        // picture of a label read back
    bool m_readBackDone = false;

    yxscaleLoadIniFileFn m_loadIniFile = nullptr;
    yxscaleConnectFn m_connect = nullptr;
    yxscaleDisConnectFn m_disConnect = nullptr;
    yxscaleDownLoadDataFn m_downLoadData = nullptr;
    yxscaleUploadDataFn m_uploadData = nullptr;
    yxscaleGetScaleTypeFn m_getScaleType = nullptr;
    yxscaleCreateCustomFontFn m_createCustomFont = nullptr;
    yxscaleDownloadCustomFontFileFn m_downloadCustomFontFile = nullptr;
    yxscaleSetTransBreakFn m_setTransBreak = nullptr;
    yxscaleSetIsCancelCallbackFn m_setIsCancelCallback = nullptr;

    int m_rowLimit = 56;
    int m_protocol = 0;

    // Handed over before the thread starts.
    TransferLabel m_sendLabel;
    QString m_companyID;
    bool m_printWeightUnit = true;
    int m_commsProto = 0;
    FontProgressSink m_fontProgress;
};

} // namespace labeleditor
