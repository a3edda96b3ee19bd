/*
 * Runs a font build on a worker thread and shows its progress in a modal dialog. exec() starts the
 * thread and a repeating timer; the thread's end signal only sets m_isFinished, and the next tick
 * sees the flag and closes the dialog. Progress comes in separately through onCreateFontProcess().
 */
#include "funcset/ui/yxcreatefontdialog.h"

#include "comm/commcodes.h"
#include "ui_YxCreateFontDialog.h"

#include <QTimer>

namespace {
constexpr int FinishTickMs = 1000;
}

YxCreateFontDialog::YxCreateFontDialog(QWidget *parent) : QDialog(parent), ui(new Ui_YxCreateFontDialog) {
    ui->setupUi(this);
    setWindowFlags(Qt::WindowCloseButtonHint);
    ui->comProgressBar->setMinimum(0);
    ui->curPackInfo->setText(QStringLiteral("0"));
    ui->totalPackInfo->setText(QStringLiteral("0"));
    setWindowTitle(tr("Create Font"));

    m_finishTimer = new QTimer(this);
    connect(m_finishTimer, &QTimer::timeout, this, &YxCreateFontDialog::CreateFinishTimer);
    // Queued, so the slot runs in the dialog's own thread and m_isFinished needs no lock.
    connect(&m_process, &YxCommucationProcess::updateFinish, this, &YxCreateFontDialog::onUpdateFinish,
            Qt::QueuedConnection);
}

YxCreateFontDialog::~YxCreateFontDialog() {
    m_finishTimer->stop();
    delete m_finishTimer;
    m_finishTimer = nullptr;
    delete ui;
    ui = nullptr;
    // The font build cannot be broken off; the thread must end before its
    // object goes.
    m_process.wait();
}

bool YxCreateFontDialog::isFinishTimerActive() const {
    return m_finishTimer && m_finishTimer->isActive();
}

void YxCreateFontDialog::onCreateFontProcess(QString fileName, int current, int total) {
    ui->statusInfo->setText(QStringLiteral("Make ") + fileName);
    // The maximum goes first because QProgressBar ignores a value above its current range.
    ui->comProgressBar->setMaximum(total);
    ui->comProgressBar->setValue(current);
    ui->curPackInfo->setText(QString::number(current));
    ui->totalPackInfo->setText(QString::number(total));
}

int YxCreateFontDialog::exec() {
    // A run still on its thread is not started twice; its end closes the
    // dialog as well.
    if (!m_process.isRunning()) {
        // Cleared before the start; a flag left from an earlier run would close the dialog at the
        // first tick.
        m_isFinished = false;
        m_process.setParam(QString(), QStringLiteral("0"), CommTcpIp, CommCreateFontLib);
        m_process.resetFlags();
        m_process.start();
    }
    // Started even when no new run was, so that a run still going can close this dialog too.
    m_finishTimer->start(FinishTickMs);
    return QDialog::exec();
}

void YxCreateFontDialog::CreateFinishTimer() {
    if (!m_isFinished)
        return;
    m_finishTimer->stop();
    close();
}

void YxCreateFontDialog::onUpdateFinish() {
    m_isFinished = true;
}
