#pragma once

#include <QDialog>
#include <QString>

class QCloseEvent;
namespace Ui {
class UploadDownDlg; // src/forms/uploaddowndlg.ui, shared with the manager
}

namespace labeleditor {

class YxCommucationProcess;

// The editor's transfer dialog: creates and starts one transfer thread for
// the operation (0 read the label back, 1 send the label, 2 make and send
// the scale font), shows its progress and status, and accepts itself when
// the transfer finished; after a read-back it first installs the label on
// the GUI thread and has the main window rebuild itself.
class UploadDownDlg : public QDialog {
    Q_OBJECT
public:
    // commType: 1 TCP/IP, 0 RS232; param: baud rate text, or empty for TCP/IP.
    UploadDownDlg(const QString &address, const QString &param, int commType, int operation,
                  const QString &fontName, bool makeFont, QWidget *parent = nullptr);
    ~UploadDownDlg() override;

    int operation() const { return m_operation; }
    YxCommucationProcess *process() const { return m_process; }
    ::Ui::UploadDownDlg *form() const { return ui; }

public slots:
    void onCreateFontProcess(const QString &text, int current, int total);
    void serialReadyReadSlot();
    void netReadyReadSlot();
    void netDisconnected();
    void ProcessMaxValue(int value);
    void ProcessSetCurStep(int value);
    void SetStatus(bool error, const QString &text);
    void updateFinish();

private slots:
    void on_okBtn_clicked();
    void on_cancelBtn_clicked();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    ::Ui::UploadDownDlg *ui;
    YxCommucationProcess *m_process = nullptr;
    int m_maxValue = 0;
    int m_operation;
};

} // namespace labeleditor
