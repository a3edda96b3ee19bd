#pragma once

#include "app/filenamefiltermodel.h"
#include "jobs/jobdata.h"
#include "app/mysortfilterproxymodel.h"
#include "app/ui/plainfileiconprovider.h"
#include "app/yxstandarditemmodel.h"
#include "manager/pluimport.h"
#include "manager/scaletable.h"
#include "jobs/tracefiles.h"
#include "app/textfile.h"
#include "comm/thread/yxcommucationprocess.h"

#include <QFileInfo>
#include <QFileSystemModel>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMainWindow>
#include <QModelIndex>
#include <QSqlDatabase>
#include <QStringList>
#include <QSystemTrayIcon>
#include <QTimer>

class ManagerTray;
class MerchantNameWalk;
enum class SheetRefusal;
class ProgressRelay;
class QAction;
class QComboBox;
class QMenu;
class QStandardItem;
class QCloseEvent;
class QKeyEvent;
class QShowEvent;
class QEvent;

class Ui_ManagerMainWindow; // the form of mainwindow.ui
class ReadOnlyDelegate;
class YxtestconnectionDialog;
class YxCreateFontDialog;
class JobQueue;
class JobScheduler;


// The one top-level window of the manager: the table of scales, the project
// file, the menus that start jobs and open the other windows, the tray. It
// owns the job data (g_JobData while it lives) and the program's settings
// objects.
//
// Menu commands that open another subsystem's window are defined in the
// mainwindow_<subsystem>.cpp file of that subsystem.
// The window's own seams have files of their own as well: the project file
// (mainwindow_project.cpp), the readers of a row's files
// (mainwindow_readers.cpp), the file cells and outside editors
// (mainwindow_files.cpp), the login and the way back from the tray
// (mainwindow_login.cpp); the tray icon is a ManagerTray.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // ---- job data (the GUI-free part the communication thread reads) ----
    JobData *jobData() const { return m_jobData; }
    TPluList pluRecords() const { return m_jobData->pluRecords(); }
    QStringList messageLines() const { return m_jobData->messageLines(); }
    QStringList adInfoLines() const { return m_jobData->adInfoLines(); }
    QStringList hotkeyFunctionList() { return m_jobData->hotkeyFunctionList(); }
    TLabel labelHeaderD0() const { return m_jobData->labelHeaderD0(); }
    TLabel labelHeaderD1() const { return m_jobData->labelHeaderD1(); }
    QByteArray labelBlockD0() const { return m_jobData->labelBlockD0(); }
    QByteArray labelBlockD1() const { return m_jobData->labelBlockD1(); }
    const uchar *labelBitmapD0() const { return m_jobData->labelBitmapD0(); }
    const uchar *labelBitmapD1() const { return m_jobData->labelBitmapD1(); }
    void freeLabelBitmapD0() { m_jobData->freeLabelBitmapD0(); }
    void freeLabelBitmapD1() { m_jobData->freeLabelBitmapD1(); }
    QString serialNumberText() const { return m_jobData->serialNumberText(); }
    void setSerialNumberText(const QString &t) { m_jobData->setSerialNumberText(t); }
    // The serial-number text that job 23 sends.
    void setStatusText(const QString &t) { setSerialNumberText(t); }
    void setProductKeyJson(const QString &json) { m_jobData->setProductKeyJson(json); }
    QString productKeyJson() const { return m_jobData->productKeyJson(); }
    void setCurrentScaleAddress(const QString &a) { m_jobData->setCurrentScaleAddress(a); }
    QString currentScaleAddress() const { return m_jobData->currentScaleAddress(); }
    void setCurrentScaleName(const QString &n) { m_jobData->setCurrentScaleName(n); }
    QString currentScaleName() const { return m_jobData->currentScaleName(); }
    void emitUpdateTotalPackage(qint64 v) { m_jobData->emitUpdateTotalPackage(v); }
    void emitUpdateCurPackage(qint64 v) { m_jobData->emitUpdateCurPackage(v); }
    void emitCreateFontProcess(const QString &f, int a, int b) { m_jobData->emitCreateFontProcess(f, a, b); }
    void emitUpdateFontResult(int r, int s, const QString &t) { m_jobData->emitUpdateFontResult(r, s, t); }

    // ---- readers that load a row's files into the job data ----
    bool readPluFile(const QString &fileName, QString *error = nullptr);
    bool preparePluFile(const QString &pluPath, const QString &updatePath);
    void importUpdateFile(const QString &path, const PluImportLayout &layout);
    void readTxpFile(const QString &path);
    bool readMessageFile(const QString &path);
    bool readAdInfoFile(const QString &path);
    // The sentence for an update workbook the layout cannot take.
    static QString sheetRefusalText(const QString &path, SheetRefusal why);
    QJsonObject readTraceInfo(int position) const;
    QString readTraceRecords(int position) const;
    bool readHotkeyFile(const QString &path);
    void loadDepartments();
    void loadDepartments(JobData &data) { ::readDeptSet(data); }
    void loadHotkeyFunctions(QStringList &hotkeys) const;
    QString ftpParamsJson() const;
    // Scale names of the stored sales records follow the table's names.
    void updateMerchantNames();

    // ---- table of scales ----
    YxStandardItemModel *scaleModel() const { return m_model; }
    MySortFilterProxyModel *scaleProxy() const { return m_proxy; }
    QList<QStandardItem *> newScaleRowItems(int row);
    void clearScaleRow(int row);
    void fillScaleRowFromFields(int row, const QStringList &fields);
    QStringList scaleRowFields(int row) const;
    QHash<QString, QString> scaleNameMap() const;
    // The model row of the view's current cell, -1 when none.
    int currentModelRow() const;
    // The per-row record of the PLU update file (scheduler).
    QFileInfo &pluUpdateFileInfo(int row) { return m_fileInfos[row]; }

    // ---- project file ----
    bool maybeSave();
    int loadProjectFile(const QString &fileName);
    bool saveProjectFile(const QString &fileName);
    QString currentProjectFile() const { return m_curFile; }
    void setCurrentProjectFile(const QString &fileName);
    bool isProjectChanged() const { return m_isChanged; }
    void setProjectChanged(bool changed) { m_isChanged = changed; }

    // ---- the kept dialogs (other subsystems) ----
    // The transfer status window, built when first needed.
    YxtestconnectionDialog *transferDialog();
    // mainwindow_transfer.cpp: the update package fetched over FTP, and the
    // scheduler's queue of job codes (JobQueue).
    void applyFtpUpdateConfig();
    // Writes one row's update package into the FTP export folder; the save
    // of the project calls it for each row that gets one.
    // False when the package could not be written; *refusedName (when
    // given) then names the file the shops would refuse, if that was why.
    bool writeFtpUpdatePackage(const QStringList &rowFields, const QString &pluFile,
                               const QString &scaleName, QString *refusedName = nullptr);
    // Runs one single-scale job in the communication settings dialog
    // ("Communication End" when accepted); installed as the program's
    // single-scale job runner while the window lives.
    void runCommunicationDialog(int jobCode);
    JobQueue *transferJobQueue() const { return m_transferJobs; }
    JobScheduler *transferScheduler() const { return m_scheduler; }
    YxCreateFontDialog *fontDialog() const { return m_fontDialog; }
    QTimer &autoUpdateTimer() { return m_autoUpdateTimer; }
    QTimer &startUpdateTimer() { return m_startUpdateTimer; }
    QSqlDatabase &database() { return m_db; }
    // Writes the table's scale names into the sales records off the GUI thread.
    MerchantNameWalk *merchantNameWalk();
    YxCommucationProcess &commProcess() { return m_comm; }

    QString labelEditApp() const { return m_labelEditApp; }
    QString pluEditApp() const { return m_pluEditApp; }

signals:
    void updateTotalPackage(qlonglong total);
    void updateCurPackage(qlonglong current);
    void CreateFontProcess(QString fileName, int current, int total);
    void updateFontResult(int result, int step, QString text);

public slots:
    // ---- System (project file, own commands) ----
    void on_actionNew_triggered();
    void on_actionOpen_triggered();
    void on_actionSave_triggered();
    void on_actionSave_As_triggered();
    void on_actionFont_triggered();
    void on_actionExit_triggered();
    void on_actionChange_system_password_triggered();
    void on_actionExitLogin_triggered();
    void on_actionSet_communication_port_triggered();
    void on_actionAbout_triggered();
    void on_actionLabel_editor_triggered();
    void on_actionPlU_manager_triggered();
    void on_actionincserialnumber_triggered();

    // ---- mainwindow_transfer.cpp ----
    void on_actionScale_connection_test_triggered();
    void on_actionFirmware_upgrade_triggered();
    void on_actionDownload_data_triggered();
    void on_actionDownload_plu_triggered();
    void on_actionDownload_hotkey_triggered();
    void on_actionUpdate_plu_triggered();
    void on_actionUpdate_Price_triggered();
    void on_actionStore_name_triggered();
    void on_actionUpload_sales_records_triggered();
    void on_actionCommunicationLog_triggered();
    void on_AutoUpdateTimer();
    void on_StartUpdateTimer();

    // ---- mainwindow_reports.cpp ----
    void on_actionSale_detail_query_triggered();
    void on_actionProduct_summary_query_triggered();
    void on_actionDept_summary_query_triggered();
    void on_actionSales_Day_Report_triggered();
    void on_actionGST_summary_query_triggered();

    // ---- mainwindow_funcset.cpp ----
    void on_actionScale_set_function_triggered();
    void on_actionScaleOnlineTest_triggered();
    void on_actionDownload_Product_Key_triggered();

    // ---- mainwindow_dialogs.cpp ----
    void on_actionPreferences_triggered();
    void on_actionDownload_Rare_words_triggered();
    void on_actionCashier_password_setting_triggered();

    // ---- table, file pane, tray ----
    void on_TABLEVW_SHOW_clicked(const QModelIndex &index);
    // The file pane's filters and the status bar's hint follow the table's
    // current cell, however it moved (a click, the arrow keys, Tab).
    void onScaleTableCurrentChanged(const QModelIndex &current);
    void on_TABLEVW_SHOW_doubleClicked(const QModelIndex &index);
    void on_listView_doubleClicked(const QModelIndex &index);
    void onIndexNameCurrentIndexChanged(int index);
    void onLookupEditTextChanged(const QString &text);
    void receiveData(const QString &fileName);
    void systemTrayIconActivated(QSystemTrayIcon::ActivationReason reason);
    void On_LoginFormMin();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // mainwindow_project.cpp: the project the program had open when it last
    // closed, opened at start; kept at close for the next start.
    void openLastProject();
    void rememberProject();
    // A row file a reader refused: the reader's sentence, naming the file.
    void tellReaderRefusal(const QString &text);
    // mainwindow_transfer.cpp: the kept transfer status dialog.
    void notifyWholeTableChanged();
    void setupTransferDialog();
    void destroyTransferDialog();
    // mainwindow_funcset.cpp: the kept font-creation dialog.
    void setupFontDialog();
    void destroyFontDialog();
    // mainwindow.cpp: the tray's four actions in their menu, and the icon
    // that shows it (managertray.h).
    QMenu *setupTrayMenu();
    void setupTrayIcon();
    // mainwindow_reports.cpp: the sales data base of the GUI thread.
    void openDatabase();
    // Opens the connection and completes the schema (once, from the constructor).
    void initDatabase();
    void closeDatabase();
    // mainwindow_hotkey.cpp: the hotkey sheet editor on a hotkey file.
    void runHotkeyEditor(const QString &hotkeyFileName);
    // mainwindow_dialogs.cpp: the PLU import settings dialog.
    void runDataImportDialog();
    // After an accepted preferences run: the file pane follows a changed
    // work directory and g_WorkDir takes the new one.
    void applyWorkDirChange(const QString &previousWorkDir);

    void copyEditionSwitches();
    void setupInterfaceExtras();
    void setupFilePane();
    void setupScaleTable();
    bool confirmEditFile(const QString &fileName);
    void startEditor(int column, const QString &program);
    // The path of a file named by a cell or typed by the user: inside the
    // work directory, or empty when the name would leave it.
    QString workFile(const QString &name) const;
    // Suffix of a new file made from a file column's double click.
    static QString newFileSuffix(int column);

    Ui_ManagerMainWindow *ui = nullptr;
    PlainFileIconProvider m_fileIcons; // outlives m_fileModel, which uses it
    QFileSystemModel m_fileModel;
    FileNameFilterModel m_fileFilter; // the file pane shows m_fileModel through it
    QStringList m_nameFilters;
    // No cell has changed since the rows were built or last cleared, so the
    // next project to open need not clear them (8,000 cells at start-up).
    bool m_rowsBlank = false;
    ReadOnlyDelegate *m_readOnlyDelegate = nullptr;

    ManagerTray *m_tray = nullptr;

    YxStandardItemModel *m_model = nullptr;
    MySortFilterProxyModel *m_proxy = nullptr;
    QList<int> m_fieldOrder;
    int m_findFields[7];
    QComboBox *m_findFieldCombo = nullptr;
    QComboBox *m_findTextCombo = nullptr;
    QFileInfo m_fileInfos[ScaleRowCount];

    QString m_curFile;
    // The lines of the open project file after its first 500, which the
    // table cannot hold: written back after the rows by every save.
    QByteArray m_projectRest;
    // What the open project file was read in (code page, byte-order mark):
    // a save writes it so again.
    TextFileRead m_projectEncoding;
    // The last save wrote the project but not every update package.
    bool m_packagesFailed = false;
    bool m_isChanged = false;
    QString m_labelEditApp;
    QString m_pluEditApp;
    QString m_receivedFileName;

    JobData *m_jobData = nullptr;
    ProgressRelay *m_progressRelay = nullptr; // the job data's progress, at a bounded rate
    YxCommucationProcess m_comm;

    YxCreateFontDialog *m_fontDialog = nullptr;
    YxtestconnectionDialog *m_transferDialog = nullptr;

    QTimer m_autoUpdateTimer;  // 1000 ms
    QTimer m_startUpdateTimer; // 500 ms

    QSqlDatabase m_db;
    MerchantNameWalk *m_merchantNameWalk = nullptr;

    // mainwindow_transfer.cpp
    JobQueue *m_transferJobs = nullptr;
    JobScheduler *m_scheduler = nullptr;
};

// The main window while it lives; null before it is built and from the start
// of its destruction, so callbacks test it before use.
extern MainWindow *g_MainWindow;
