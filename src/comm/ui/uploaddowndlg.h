#pragma once

#include <QDialog>
#include <QString>

class YxCommucationProcess;
namespace Ui {
class UploadDownDlg;
}

// Runs one job against one scale on its own communication thread and shows
// its progress; accepts itself when the job ends without an error, and after
// an error waits for the user (then Rejected). An error is a red status text
// or any failed step result: a job that failed never closes as a success.
class UploadDownDlg : public QDialog {
    Q_OBJECT
public:
    // transport: 1 TCP/IP, 0 RS232. The job starts at once.
    UploadDownDlg(const QString &address, const QString &portText, int transport, int jobCode,
                  QWidget *parent = nullptr);
    ~UploadDownDlg() override;

    // The status line and buttons of the progress form: an error in red with
    // OK to close, otherwise Cancel. The label editor's dialog shares it.
    static void showStatus(Ui::UploadDownDlg *form, bool error, const QString &text);

    int task() const { return m_task; }
    bool errorShown() const { return m_errorShown; }
    // The last maximum given to the progress bar (the total package count).
    int maxValue() const { return m_maxValue; }
    YxCommucationProcess *process() const { return m_process; }

public slots:
    void ProcessMaxValue(int value);
    void ProcessSetCurStep(int value);
    void SetStatus(bool error, const QString &text);
    void updateStatusResult(int result, int step);
    void updateFinish();
    void updatePLUData();

protected:
    void closeEvent(QCloseEvent *event) override;

private slots:
    void on_okBtn_clicked();
    void on_cancelBtn_clicked();

private:
    Ui::UploadDownDlg *ui;
    int m_task;
    bool m_errorShown = false;
    bool m_stepFailed = false;
    int m_maxValue = 0;
    YxCommucationProcess *m_process;
};
