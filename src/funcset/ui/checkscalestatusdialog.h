#pragma once

#include <QDialog>
#include <QString>

class QCloseEvent;
class QPushButton;
class QStandardItemModel;
class QTableWidget;
class QTimer;
class YxCommucationProcess;

// "Scale connection test": asks each ticked scale of the table of scales, one
// after the other, whether it answers (job 43 on a thread of the dialog's
// own) and shows the device number, firmware version, printed length and
// printed label count it reports. Testing starts as soon as it is built.
class CheckScaleStatusDialog : public QDialog {
    Q_OBJECT
public:
    // Columns of the status table.
    enum Column {
        ColNo = 0,
        ColStatus,
        ColAddress,
        ColName,
        ColDeviceNo,
        ColVersion,
        ColKilometres,
        ColSheets,
    };
    // The image name of a row's status icon is kept in this role of column 1
    // ("wait.png", "anit1.png".."anit5.png", "connet.bmp", "cancel.bmp").
    static constexpr int StatusImageRole = Qt::UserRole + 1;

    CheckScaleStatusDialog(QStandardItemModel *scales, QWidget *parent = nullptr);
    ~CheckScaleStatusDialog() override;

    QTableWidget *table() const { return tableWidget; }
    // The 1-based number of the scale under test.
    int currentScaleNo() const { return m_curScaleNo; }
    YxCommucationProcess *process() const { return m_process; }

public slots:
    void on_btnClose_clicked();
    void on_btnTestConnect_clicked();
    void onChangeStatusPictureTimer();
    void OnlineStatus(int scaleNo, int flag, QString json);
    void on_btnCancel_clicked();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void initTable();
    void addScaleRow(int tableRow, int scaleRow);
    void testNextScale(int scaleNo);
    void startStatusQuery(const QString &address, const QString &portText, int commType, int scaleNo);
    void setStatusImage(int row, const QString &imageName);
    // Ends a running query: the transfer is cancelled first, so that the
    // library gives up its wait at once, and only then the thread is waited
    // for.
    void stopQuery();
    // The query's thread has ended (whatever the scale did): the next scale
    // may be asked.
    void onQueryFinished();

    QTableWidget *tableWidget = nullptr;
    QPushButton *btnTestConnect = nullptr;
    QPushButton *btnCancel = nullptr;
    QPushButton *btnClose = nullptr;

    QStandardItemModel *m_scales = nullptr; // not owned
    int m_columnCount = 8;
    int m_curScaleNo = 1;
    // The 1-based number of the scale whose query was started last.
    int m_queriedScaleNo = 0;
    QTimer *m_animationTimer = nullptr;
    YxCommucationProcess *m_process = nullptr;
    bool m_isCancel = false;
    // Set by a close: a report that still arrives starts no further scale.
    bool m_isClosed = false;
};
