/*
 * Runs one scale transfer behind a progress dialog. The constructor prepares the thread object,
 * connects its signals and starts it; progress then comes back through queued signals, so the
 * widgets are touched only on the GUI thread. Font progress takes a detour: the thread calls a
 * sink, the main window emits CreateFontProcess, and the dialog receives that. The end of the
 * transfer accepts the dialog, and the destructor waits for the thread before anything it uses
 * goes away.
 */
#include "labeleditor/editoruploaddlg.h"
#include "comm/ui/uploaddowndlg.h"

#include "labeleditor/editorcommprocess.h"
#include "labeleditor/mainwindow.h"
#include "ui_uploaddowndlg.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDebug>

namespace labeleditor {

UploadDownDlg::UploadDownDlg(const QString &address, const QString &param, int commType, int operation,
                             const QString &fontName, bool makeFont, QWidget *parent)
    : QDialog(parent), ui(new ::Ui::UploadDownDlg), m_operation(operation) {
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    ui->comProgressBar->setMinimum(0);
    ui->comProgressBar->setValue(0);
    ui->curPackInfo->setText(QStringLiteral("0"));
    ui->totalPackInfo->setText(QStringLiteral("0"));
    setWindowTitle(operation == 0 ? QStringLiteral("Upload Label")
                                  : QCoreApplication::translate("UploadDownDlg", "Download Label"));

    if (g_MainWindow)
        connect(g_MainWindow, &MainWindow::CreateFontProcess, this, &UploadDownDlg::onCreateFontProcess);

    m_process = new YxCommucationProcess;
    m_process->setParams(address, param, commType, operation);
    m_process->setFont(fontName, makeFont);
    // The label is rendered here, on the GUI thread, before the thread
    // starts: the thread works on this copy and never reaches the scene.
    if (operation == 1 && g_MainWindow)
        m_process->setSendLabel(g_MainWindow->labelForTransfer());
    if (g_MainWindow) {
        MainWindow *window = g_MainWindow;
        // The sink runs on the transfer thread and holds a bare window pointer, so the main window
        // must outlive the transfer.
        m_process->setFontProgressSink(
            [window](const QString &text, int current, int total) { window->emitCreateFontProcess(text, current, total); });
    }

    connect(m_process, &YxCommucationProcess::updateTotalPackage, this, &UploadDownDlg::ProcessMaxValue);
    connect(m_process, &YxCommucationProcess::updateCurPackage, this, &UploadDownDlg::ProcessSetCurStep);
    connect(m_process, &YxCommucationProcess::updateStatus, this, &UploadDownDlg::SetStatus);
    connect(m_process, &YxCommucationProcess::updateFinish, this, &UploadDownDlg::updateFinish);
    // Parameters, label, sink and connections all have to be in place by now, because the thread
    // may read them or emit at once.
    m_process->start(QThread::InheritPriority);
}

UploadDownDlg::~UploadDownDlg() {
    if (m_process) {
        m_process->stop();
        // Destroying a QThread that is still running aborts the program, so this blocks until
        // run() has returned.
        m_process->wait();
        m_process->deleteLater();
    }
    delete ui;
}

void UploadDownDlg::onCreateFontProcess(const QString &text, int current, int total) {
    // A current of 0 opens a new stage, such as creating and then downloading a font. The maximum
    // is set before the step, which would otherwise be checked against the previous stage's total.
    if (current == 0) {
        SetStatus(false, text);
        ProcessMaxValue(total);
    }
    ProcessSetCurStep(current);
}

void UploadDownDlg::serialReadyReadSlot() {}
void UploadDownDlg::netReadyReadSlot() {}
void UploadDownDlg::netDisconnected() {}

void UploadDownDlg::ProcessMaxValue(int value) {
    m_maxValue = value;
    ui->comProgressBar->setMaximum(value);
    ui->totalPackInfo->setText(QString::number(value));
}

void UploadDownDlg::ProcessSetCurStep(int value) {
    // Steps beyond the total are dropped: with a total of 10, step 10 is shown and 11 ignored.
    // Before any total arrives the limit is 0.
    if (value > m_maxValue)
        return;
    ui->comProgressBar->setValue(value);
    ui->curPackInfo->setText(QString::number(value));
}

void UploadDownDlg::SetStatus(bool error, const QString &text) {
    ::UploadDownDlg::showStatus(ui, error, text);
}

void UploadDownDlg::updateFinish() {
    if (m_operation == 0) {
        // The thread has ended its work: its results are installed here, on
        // the GUI thread, and only then is the window rebuilt from them.
        m_process->wait();
        m_process->installReadBack();
        if (g_MainWindow) {
            g_MainWindow->refreshAfterUpload();
        } else {
            qDebug() << "Get MW NULL";
        }
    }
    accept();
}

void UploadDownDlg::on_okBtn_clicked() {
    // close() passes through closeEvent(), so this button also cancels a transfer that is still
    // running.
    close();
}

void UploadDownDlg::on_cancelBtn_clicked() {
    if (m_process && m_process->isRunning())
        m_process->cancel();
    // reject() only hides the dialog without a close event, which is why the cancel is requested
    // above.
    reject();
}

void UploadDownDlg::closeEvent(QCloseEvent *event) {
    if (m_process && m_process->isRunning())
        m_process->cancel();
    event->accept();
}

} // namespace labeleditor
