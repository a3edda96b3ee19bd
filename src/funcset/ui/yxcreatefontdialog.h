#pragma once

#include "comm/thread/yxcommucationprocess.h"

#include <QDialog>
#include <QString>

class QTimer;
class Ui_YxCreateFontDialog;

// "Create Font": builds the scale font files on this computer (job 35, no
// scale is connected) and shows which file is being made and its packet
// counts. It closes itself at the first tick of its timer after the job has
// ended. The main window keeps one and feeds it the library's progress.
class YxCreateFontDialog : public QDialog {
    Q_OBJECT
public:
    explicit YxCreateFontDialog(QWidget *parent = nullptr);
    ~YxCreateFontDialog() override;

    Ui_YxCreateFontDialog *form() const { return ui; }
    YxCommucationProcess &process() { return m_process; }
    bool isFinished() const { return m_isFinished; }
    bool isFinishTimerActive() const;

public slots:
    void onCreateFontProcess(QString fileName, int current, int total);
    // Starts one font build (none while the last one is still running) and
    // runs the dialog until it has ended.
    int exec() override;
    void CreateFinishTimer();
    void onUpdateFinish();

private:
    Ui_YxCreateFontDialog *ui = nullptr;
    YxCommucationProcess m_process;
    QTimer *m_finishTimer = nullptr;
    bool m_isFinished = false;
};
