/*
 * Tests the listed scales one at a time and shows each result in a table row. The constructor
 * fills the table, creates the timer and the query thread, and starts with scale 1. From there the
 * work runs as a chain: testNextScale waits, startStatusQuery starts the thread, OnlineStatus
 * shows the report, and onQueryFinished moves on to the next scale. The timer animates the row
 * named by m_curScaleNo, while m_queriedScaleNo remembers whose thread run has just ended. Cancel
 * and close set flags that onQueryFinished checks before it goes on.
 */
#include "funcset/ui/checkscalestatusdialog.h"

#include "app/programdir.h"
#include "app/ui/prompt.h"
#include "funcset/scalestatus.h"
#include "comm/thread/yxcommucationprocess.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QIcon>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QTimer>

namespace {

constexpr int CheckOnlineJob = 43;
// Serves both as the time between animation frames and as the pause before a query starts.
constexpr int StepDelayMs = 500;

QIcon statusIcon(const QString &imageName) {
    return QIcon(programFilePath(QStringLiteral("Images/") + imageName));
}

} // namespace

// The model is read only while the table is being filled, so later changes to its ticks or
// addresses do not reach an open dialog.
CheckScaleStatusDialog::CheckScaleStatusDialog(QStandardItemModel *scales, QWidget *parent)
    : QDialog(parent) {
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CheckScaleStatusDialog"));
    resize(874, 658);

    tableWidget = new QTableWidget(this);
    tableWidget->setObjectName(QStringLiteral("tableWidget"));
    tableWidget->setGeometry(30, 22, 811, 571);
    tableWidget->setIconSize(QSize(50, 50));

    struct Button {
        QPushButton **widget;
        const char *name;
        const char *text;
        int x;
    };
    const Button buttons[] = {
        {&btnTestConnect, "btnTestConnect", QT_TR_NOOP("Connection test"), 152},
        {&btnCancel, "btnCancel", QT_TR_NOOP("Cancel"), 346},
        {&btnClose, "btnClose", QT_TR_NOOP("Close"), 562},
    };
    // A button that needs 150 pixels moves left by (150 - 130) / 2 = 10, so Cancel starts at 336
    // instead of 346.
    for (const Button &b : buttons) {
        *b.widget = new QPushButton(tr(b.text), this);
        (*b.widget)->setObjectName(QLatin1String(b.name));
        // A caption wider than the button in this system's font widens it
        // about its centre.
        const int width = qMax(130, (*b.widget)->sizeHint().width());
        (*b.widget)->setGeometry(b.x - (width - 130) / 2, 607, width, 30);
        (*b.widget)->setAutoDefault(false);
    }
    setWindowTitle(tr("Scale connection test"));
    // Binds the on_<object name>_clicked slots, so the buttons must exist and carry their names by
    // now. Renaming a button without its slot breaks the link.
    QMetaObject::connectSlotsByName(this);

    m_scales = scales;
    initTable();

    // Neither the timer nor the process gets a parent; the destructor deletes both.
    m_animationTimer = new QTimer;
    connect(m_animationTimer, &QTimer::timeout, this, &CheckScaleStatusDialog::onChangeStatusPictureTimer);

    // The queued connections run the slots from the dialog's event loop, where widgets may be
    // touched, whichever thread sends the signal.
    m_process = new YxCommucationProcess;
    connect(m_process, &YxCommucationProcess::updateOnlineStatus, this, &CheckScaleStatusDialog::OnlineStatus,
            Qt::QueuedConnection);
    // The next scale is asked only when the thread has ended: a scale that
    // answered but is slow to let go would otherwise find the thread still
    // busy, and the rest of the list would never be asked.
    connect(m_process, &QThread::finished, this, &CheckScaleStatusDialog::onQueryFinished,
            Qt::QueuedConnection);

    testNextScale(1);
}

CheckScaleStatusDialog::~CheckScaleStatusDialog() {
    // Ended by Escape while a query ran: no close event came.
    stopQuery();
    m_animationTimer->stop();
    delete m_animationTimer;
    // Deleting a QThread that still runs ends the program, so this must come after stopQuery has
    // waited for it.
    delete m_process;
}

void CheckScaleStatusDialog::initTable() {
    const QList<int> rows = statusCheckRows(m_scales);
    tableWidget->setRowCount(rows.size());
    tableWidget->setColumnCount(m_columnCount);
    tableWidget->setHorizontalHeaderLabels(
        {tr("no."), tr("Status"), tr("IP address"), tr("department"), tr("device No."), tr("version"),
         tr("number of kilometers printed"), tr("number of sheets printed")});
    tableWidget->resizeColumnsToContents();
    tableWidget->resizeRowsToContents();
    tableWidget->verticalHeader()->setVisible(false);
    tableWidget->setSelectionBehavior(QAbstractItemView::SelectRows);
    tableWidget->setSelectionMode(QAbstractItemView::SingleSelection);
    tableWidget->horizontalHeader()->setFixedHeight(30);
    tableWidget->setAlternatingRowColors(true);

    // Model rows 2 and 5, if ticked, become table rows 0 and 1 and are numbered 1 and 2. From here
    // on a scale number means the table row plus one, not the model row.
    for (int i = 0; i < rows.size(); ++i)
        addScaleRow(i, rows.at(i));
    // Rows tall enough for the status icons. The long headers do not fit
    // their columns in every font: they read from the left and show whole
    // as a tool tip.
    tableWidget->resizeRowsToContents();
    tableWidget->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (int c = 0; c < m_columnCount; ++c)
        if (QTableWidgetItem *header = tableWidget->horizontalHeaderItem(c))
            header->setToolTip(header->text());

    // Each column at least as wide as its header text in the fonts at hand.
    QHeaderView *header = tableWidget->horizontalHeader();
    for (int c = ColAddress; c < m_columnCount; ++c)
        tableWidget->setColumnWidth(c, qMax(110, header->sectionSizeHint(c)));
    tableWidget->setColumnWidth(ColNo, qMax(50, header->sectionSizeHint(ColNo)));
    tableWidget->setColumnWidth(ColStatus, qMax(50, header->sectionSizeHint(ColStatus)));
}

// Fills one table row from one model row: column 5 gives the address, column 1 the name. The
// report columns get empty items too, because OnlineStatus writes only into items that exist.
void CheckScaleStatusDialog::addScaleRow(int tableRow, int scaleRow) {
    for (int c = 0; c < m_columnCount; ++c) {
        auto *item = new QTableWidgetItem;
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        switch (c) {
        case ColNo:
            item->setText(QString::number(tableRow + 1));
            break;
        case ColStatus:
            item->setIcon(statusIcon(QStringLiteral("wait.png")));
            item->setData(StatusImageRole, QStringLiteral("wait.png"));
            break;
        case ColAddress:
            item->setText(m_scales->data(m_scales->index(scaleRow, 5)).toString());
            break;
        case ColName:
            item->setText(m_scales->data(m_scales->index(scaleRow, 1)).toString());
            break;
        default:
            break;
        }
        tableWidget->setItem(tableRow, c, item);
    }
}

// Icon and image name are set together, since a QIcon does not tell which file it came from. A row
// outside the table has no item and is ignored.
void CheckScaleStatusDialog::setStatusImage(int row, const QString &imageName) {
    QTableWidgetItem *item = tableWidget->item(row, ColStatus);
    if (!item)
        return;
    item->setIcon(statusIcon(imageName));
    item->setData(StatusImageRole, imageName);
}

// Takes a 1-based number. The address is read back from the table cell, not from the model, so the
// query goes to the address the user sees.
void CheckScaleStatusDialog::testNextScale(int scaleNo) {
    m_animationTimer->start(StepDelayMs);
    if (tableWidget->rowCount() < scaleNo)
        return;
    const QTableWidgetItem *item = tableWidget->item(scaleNo - 1, ColAddress);
    const ScaleStatusTarget target = scaleStatusTarget(item ? item->text() : QString());
    // The target is copied into the lambda because the local one is gone when the timer fires.
    // With this as context, a pending shot is dropped if the dialog is destroyed first.
    QTimer::singleShot(StepDelayMs, this, [this, target, scaleNo] {
        startStatusQuery(target.address, target.portText, target.commType, scaleNo);
    });
}

void CheckScaleStatusDialog::startStatusQuery(const QString &address, const QString &portText, int commType,
                                              int scaleNo) {
    // The dialog can be closed during the delay before this call, and the parameters of a running
    // thread must not be replaced.
    if (m_process->isRunning() || m_isClosed)
        return;
    m_process->setParam(address, portText, commType, CheckOnlineJob);
    m_process->setScaleIndex(scaleNo);
    m_process->resetFlags();
    // Set before the start, so that onQueryFinished knows which scale the ended run belongs to.
    m_queriedScaleNo = scaleNo;
    m_process->start();
}

// Counts on from the scale that was queried, not from a report, so a scale that never reported
// does not hold up the list. A number of 0 means that no run is to be followed up.
void CheckScaleStatusDialog::onQueryFinished() {
    if (m_queriedScaleNo < 1)
        return;
    // With three rows, the end of scale 1 gives 2 and the test goes on; the end of scale 3 gives
    // 4, which is past the table, and the chain stops.
    m_curScaleNo = m_queriedScaleNo + 1;
    if (tableWidget->rowCount() >= m_curScaleNo && !m_isCancel && !m_isClosed)
        testNextScale(m_curScaleNo);
}

// Flag -1 shows the cancel picture and other flags the connected one, but only flag 0 has its
// reply read into the cells. The timer stops first, so that no further frame replaces the result
// picture.
void CheckScaleStatusDialog::OnlineStatus(int scaleNo, int flag, QString json) {
    m_animationTimer->stop();
    if (scaleNo < 1)
        return;
    const int row = scaleNo - 1;
    setStatusImage(row, flag == -1 ? QStringLiteral("cancel.bmp") : QStringLiteral("connet.bmp"));
    if (flag == 0) {
        const ScaleStatusInfo info = parseScaleStatusReply(json);
        // The order must match the columns from ColDeviceNo to ColSheets, because the loop finds
        // the cell by adding the index.
        const QString texts[] = {info.deviceNo, info.version, info.kilometres, info.sheets};
        for (int i = 0; i < 4; ++i)
            if (QTableWidgetItem *item = tableWidget->item(row, ColDeviceNo + i))
                item->setText(texts[i]);
    }
    m_curScaleNo = scaleNo + 1;
}

void CheckScaleStatusDialog::onChangeStatusPictureTimer() {
    const QString frame = nextBusyFrame();
    // After the last scale the number is one past the table, so its result picture is not
    // overwritten.
    if (m_curScaleNo >= 1 && m_curScaleNo <= tableWidget->rowCount())
        setStatusImage(m_curScaleNo - 1, frame);
}

void CheckScaleStatusDialog::on_btnTestConnect_clicked() {
    // A new round reuses the same thread object, so it has to wait until the earlier run is over.
    if (m_process->isRunning()) {
        showInfo(this, tr("Info"), tr("Testing the network, please try again later..."));
        return;
    }
    // Both flags would otherwise stop the new round: onQueryFinished checks them, and
    // startStatusQuery refuses to start once the dialog counts as closed.
    m_isCancel = false;
    m_isClosed = false;
    m_curScaleNo = 1;
    m_queriedScaleNo = 0; // the end of an earlier run starts nothing
    for (int row = 0; row < tableWidget->rowCount(); ++row) {
        setStatusImage(row, QStringLiteral("wait.png"));
        for (int c = ColDeviceNo; c < m_columnCount; ++c)
            if (QTableWidgetItem *item = tableWidget->item(row, c))
                item->setText(QString());
    }
    testNextScale(1);
}

void CheckScaleStatusDialog::on_btnCancel_clicked() {
    // The finished signal of the stopped thread arrives later through the event queue; by then
    // this flag keeps onQueryFinished from asking the next scale.
    m_isCancel = true;
    m_animationTimer->stop();
    stopQuery();
}

void CheckScaleStatusDialog::on_btnClose_clicked() {
    close();
}

void CheckScaleStatusDialog::closeEvent(QCloseEvent *event) {
    m_isClosed = true;
    m_animationTimer->stop();
    stopQuery();
    QDialog::closeEvent(event);
}

void CheckScaleStatusDialog::stopQuery() {
    if (!m_process || !m_process->isRunning())
        return;
    m_process->cancelTransfer();
    m_process->stop();
    m_process->quit();
    // Blocks the dialog until the thread is over, so the caller may delete or reuse the process
    // afterwards.
    m_process->wait();
}
