#include "comm/ui/uploaddowndlg.h"

#include "comm/commsettings.h"
#include "jobs/jobdata.h"
#include "ui_uploaddowndlg.h"
#include "comm/thread/yxcommucationprocess.h"

#include <QCloseEvent>

UploadDownDlg::UploadDownDlg(const QString &address, const QString &portText, int transport, int jobCode,
                             QWidget *parent)
    : QDialog(parent), ui(new Ui::UploadDownDlg), m_task(jobCode), m_process(new YxCommucationProcess) {
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    ui->comProgressBar->setMinimum(0);
    ui->comProgressBar->setValue(0);
    // OK stays off until the job ends in an error: pressed earlier it would
    // close the window and cancel a job that is still connecting.
    showStatus(ui, false, tr("Connect"));
    ui->curPackInfo->setText(QStringLiteral("0"));
    ui->totalPackInfo->setText(QStringLiteral("0"));
    setWindowTitle(tr(uploadDownTitleSource(jobCode).toLatin1().constData()));

    m_process->setParam(address, portText, transport, jobCode);
    // A cancel left over from an earlier transfer (the transfer window's
    // Cancel, a closed status check) would otherwise end this job at its
    // connect with "Connect Fail".
    m_process->resetFlags();

    const auto toMax = [this](qlonglong v) { ProcessMaxValue(int(v)); };
    const auto toCur = [this](qlonglong v) { ProcessSetCurStep(int(v)); };
    // The rare-character job reports its progress through the job data the
    // main window owns; the others through the thread.
    if (g_JobData) {
        connect(g_JobData, &JobData::updateTotalPackage, this, toMax, Qt::QueuedConnection);
        connect(g_JobData, &JobData::updateCurPackage, this, toCur, Qt::QueuedConnection);
    }
    connect(m_process, &YxCommucationProcess::updateTotalPackage, this, toMax, Qt::QueuedConnection);
    connect(m_process, &YxCommucationProcess::updateCurPackage, this, toCur, Qt::QueuedConnection);
    connect(m_process, &YxCommucationProcess::updateStatus, this, &UploadDownDlg::SetStatus,
            Qt::QueuedConnection);
    connect(m_process, &YxCommucationProcess::updateStatusResult, this, &UploadDownDlg::updateStatusResult,
            Qt::QueuedConnection);
    connect(m_process, &YxCommucationProcess::updateFinish, this, &UploadDownDlg::updateFinish,
            Qt::QueuedConnection);
    connect(m_process, &YxCommucationProcess::updatePluRequest, this, &UploadDownDlg::updatePLUData,
            Qt::QueuedConnection);

    m_process->start(QThread::InheritPriority);
}

UploadDownDlg::~UploadDownDlg() {
    m_process->quit();
    m_process->wait();
    m_process->terminate();
    delete m_process;
    delete ui;
}

void UploadDownDlg::ProcessMaxValue(int value) {
    m_maxValue = value;
    ui->comProgressBar->setMaximum(value);
    ui->totalPackInfo->setText(QString::number(value));
}

void UploadDownDlg::ProcessSetCurStep(int value) {
    ui->comProgressBar->setValue(value);
    ui->curPackInfo->setText(QString::number(value));
}

void UploadDownDlg::showStatus(Ui::UploadDownDlg *form, bool error, const QString &text) {
    form->statusInfo->setStyleSheet(error ? QStringLiteral("color:red") : QString());
    form->okBtn->setEnabled(error);
    form->cancelBtn->setEnabled(!error);
    form->statusInfo->setText(text);
}

void UploadDownDlg::SetStatus(bool error, const QString &text) {
    if (error)
        m_errorShown = true;
    showStatus(ui, error, text);
}

void UploadDownDlg::updateStatusResult(int result, int) {
    if (result < 0)
        m_stepFailed = true;
}

void UploadDownDlg::updateFinish() {
    // Some jobs fail with no text of their own, only a failed step: the
    // failure is shown all the same, and the user closes the dialog.
    if (m_stepFailed && !m_errorShown)
        SetStatus(true, tr("Data Send Fail"));
    if (!m_errorShown)
        accept();
}

void UploadDownDlg::updatePLUData() {}

void UploadDownDlg::on_okBtn_clicked() {
    close();
}

void UploadDownDlg::on_cancelBtn_clicked() {
    if (m_process->isRunning())
        m_process->cancelTransfer();
    reject();
}

void UploadDownDlg::closeEvent(QCloseEvent *event) {
    if (m_process->isRunning())
        m_process->cancelTransfer();
    QDialog::closeEvent(event);
}
