#include "manager/ui/mainwindow.h"

// The label editor's form class is also named Ui_MainWindow; this window's
// form class takes a name of its own so that a binary linking both windows
// holds one definition of each.
#define Ui_MainWindow Ui_ManagerMainWindow
#include "ui_mainwindow.h"
#undef Ui_MainWindow

#include "app/localcodepage.h"
#include "app/dataimportcfg.h"
#include "app/ui/delegates.h"
#include "app/ftpparamcfg.h"
#include "app/ui/globalapplication.h"
#include "app/ui/imagefileicon.h"
#include "manager/ailabel.h"
#include "manager/ui/managertray.h"
#include "app/localconfig.h"
#include "app/ui/logindialog.h"
#include "app/programdir.h"
#include "manager/progressrelay.h"
#include "app/ui/programstyle.h"
#include "app/ui/prompt.h"
#include "app/ui/rownumberheader.h"
#include "sales/salesrecordwriter.h"
#include "manager/scaletable.h"
#include "app/ui/setpwddialog.h"
#include "app/ui/startup.h"
#include "manager/startupsettings.h"
#include "app/tables.h"
#include "app/vercontrlconfig.h"
#include "manager/ui/yxaboutdialog.h"
#include "comm/ui/yxcommunicationconfig.h"
#include "app/yxconfig.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCompleter>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDialog>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QStandardItem>
#include <QStatusBar>
#include <QTimer>

MainWindow *g_MainWindow = nullptr;

namespace {

QIcon imageIcon(const QString &name) {
    return imageFileIcon(programFilePath(QStringLiteral("Images/") + name));
}

bool trayAvailable() { return systemTrayAvailable(); }

} // namespace

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent), m_findFields{1, 5, 6, 7, 8, 9, 10} {
    useProgramStyle();
    // Members and the form.
    m_jobData = new JobData(this);
    // Progress reaches the windows at a bounded rate, not as one event per
    // record of an upload.
    m_progressRelay = new ProgressRelay(this);
    connect(m_jobData, &JobData::updateTotalPackage, m_progressRelay, &ProgressRelay::setTotal,
            Qt::DirectConnection);
    connect(m_jobData, &JobData::updateCurPackage, m_progressRelay, &ProgressRelay::setCurrent,
            Qt::DirectConnection);
    connect(m_progressRelay, &ProgressRelay::totalChanged, this, &MainWindow::updateTotalPackage);
    connect(m_progressRelay, &ProgressRelay::currentChanged, this, &MainWindow::updateCurPackage);
    connect(m_jobData, &JobData::CreateFontProcess, this, &MainWindow::CreateFontProcess);
    connect(m_jobData, &JobData::updateFontResult, this, &MainWindow::updateFontResult);
    m_readOnlyDelegate = new ReadOnlyDelegate(this);
    ui = new Ui_ManagerMainWindow;
    ui->setupUi(this);
    // The table is the document; the file pane is a narrow list beside it.
    ui->splitter->setStretchFactor(0, 5);
    ui->splitter->setStretchFactor(1, 1);
    ui->splitter->setSizes({920, 200});
    setWindowIcon(imageIcon(QStringLiteral("VKT500.ico")));
    const struct {
        QAction *action;
        const char *icon;
    } icons[] = {{ui->actionNew, "NewBtn.bmp"},
                 {ui->actionOpen, "OpenBtn.bmp"},
                 {ui->actionSave, "SaveBtn.bmp"},
                 {ui->actionPreferences, "PreferencesBtn.bmp"},
                 {ui->actionScale_set_function, "SetFunBtn.bmp"},
                 {ui->actionExit, "ExitButton.bmp"},
                 {ui->actionSet_communication_port, "CommBtn.bmp"},
                 {ui->actionScale_connection_test, "Testbtn.bmp"},
                 {ui->actionDownload_data, "DownloadBtn.bmp"},
                 {ui->actionLabel_editor, "LabelBtn.bmp"},
                 {ui->actionPlU_manager, "PLUBtn.bmp"},
                 {ui->actionincserialnumber, "increase.png"}};
    for (const auto &i : icons)
        i.action->setIcon(imageIcon(QLatin1String(i.icon)));

    // Settings objects.
    const QString appDir = programDir();
    g_Config = new YxConfig(appDir + QStringLiteral("/SYSTEM.CFG"));
    // The scales' code page: every text to and from a scale, and the files
    // from the shop's machines, go through it.
    applyScaleCodePage(g_Config->charEncoding());
    g_DataImportCfg = new DataImportCfg(appDir + QStringLiteral("/dataimport.CFG"));
    g_FtpParamCfg = new FtpParamCfg(appDir + QStringLiteral("/ftpParamCfg.CFG"));
    g_VerContrlConfig = new VerContrlConfig(appDir + QStringLiteral("/vctdata.dat"));
    g_LocalConfig = new LocalConfig(appDir + QStringLiteral("/localdata.dat"));

    g_Config->removeKey(SysKey::GroupFunction, QStringLiteral("IsFtpServer"));
    StartupSettings::copyEditionSwitches(*g_Config, *g_VerContrlConfig);
    StartupSettings::fillCommsProto(*g_LocalConfig, *g_VerContrlConfig);
    g_IsDebug = g_Config->isDebug();
    g_MessageLineCount = g_VerContrlConfig->isNewCardMsg() ? 18 : 16;

    setupInterfaceExtras();
    setupFilePane();
    setupScaleTable();
    openDatabase();

    m_jobData->setScaleModel(m_model);
    connect(m_jobData, &JobData::applyUpdateConfigRequested, this, &MainWindow::applyFtpUpdateConfig);
    g_JobData = m_jobData;
    g_MainWindow = this;
    // The single-scale jobs of the dialogs (function settings, product key,
    // rare characters, cashier passwords) run through the communication
    // settings dialog while this window lives, whichever window opened them.
    setSingleScaleJobRunner([this](int job) { runCommunicationDialog(job); });

    m_labelEditApp = g_Config->getString(SysKey::GroupVKT500, QStringLiteral("LabelEditApp"),
                                         QStringLiteral("YXVKTLabel"));
    m_pluEditApp = g_Config->getString(SysKey::GroupVKT500, QStringLiteral("PluEditApp"), QStringLiteral("YXPLU"));

    ui->actionDownload_Rare_words->setVisible(g_IsChineseUi);
    openLastProject();

    setupTransferDialog();

    m_startUpdateTimer.setInterval(500);
    m_autoUpdateTimer.setInterval(1000);
    connect(&m_startUpdateTimer, &QTimer::timeout, this, &MainWindow::on_StartUpdateTimer);
    connect(&m_autoUpdateTimer, &QTimer::timeout, this, &MainWindow::on_AutoUpdateTimer);
    m_autoUpdateTimer.start();
    m_startUpdateTimer.start();

    if (!g_Config->isShowVenderPwdSet())
        ui->menuOther->menuAction()->setVisible(false);

    setupTrayIcon();

    if (g_Config->isLoginPwd()) {
        g_LoginDialog = new LoginDialog(this);
        if (trayAvailable()) {
            // Start in the tray; showing the window again asks for the password.
            QTimer::singleShot(10, this, &QWidget::hide);
        } else {
            // Without a tray there is no way back to a hidden window: the
            // password is asked over the window instead.
            QTimer::singleShot(100, this, [] {
                if (g_GlobalApplication && g_GlobalApplication->loginState() != GlobalApplication::LoggedIn)
                    g_GlobalApplication->lockScreen();
            });
        }
    } else {
        ui->menuFile->removeAction(ui->actionChange_system_password);
        ui->menuFile->removeAction(ui->actionExitLogin);
    }

    const QString current = QApplication::font().toString();
    const QString stored = g_Config->getString(QStringLiteral("FontSet"), QStringLiteral("FontValue"), current);
    QFont font;
    if (font.fromString(stored))
        QApplication::setFont(font);

    ui->actionincserialnumber->setVisible(false);
}

MainWindow::~MainWindow() {
    // Callbacks on other threads test these before they use the window.
    g_MainWindow = nullptr;
    g_JobData = nullptr;
    setSingleScaleJobRunner(nullptr);

    m_autoUpdateTimer.stop();
    m_startUpdateTimer.stop();
    destroyTransferDialog();
    destroyFontDialog();
    m_jobData->freeLabelBitmapD0();
    m_jobData->freeLabelBitmapD1();
    closeDatabase();

    if (g_LoginDialog && g_LoginDialog->parent() == this) {
        delete g_LoginDialog;
        g_LoginDialog = nullptr;
    }
    // The view goes before its models: detaching it first would rebuild
    // its headers for nothing.
    delete ui->TABLEVW_SHOW;
    ui->TABLEVW_SHOW = nullptr;
    delete m_proxy;
    m_proxy = nullptr;
    delete m_model;
    m_model = nullptr;

    // Written now, while the files can still take them: the event loop that
    // a deferred deletion would need has already ended.
    BaseConfig *configs[] = {g_VerContrlConfig, g_LocalConfig, g_Config, g_FtpParamCfg, g_DataImportCfg};
    for (BaseConfig *c : configs) {
        if (c) {
            c->sync();
            delete c;
        }
    }
    g_VerContrlConfig = nullptr;
    g_LocalConfig = nullptr;
    g_Config = nullptr;
    g_FtpParamCfg = nullptr;
    g_DataImportCfg = nullptr;

    delete ui;
    ui = nullptr;
}

// ---------------------------------------------------------------------------
// Construction helpers

void MainWindow::setupInterfaceExtras() {
    m_isChanged = false;
    g_WorkDir = StartupSettings::resolveWorkDir(*g_Config, *g_LocalConfig, programDir());

    setupFontDialog();

    m_findFieldCombo = new QComboBox(ui->mainToolBar);
    m_findFieldCombo->addItems({tr("Name of scale"), tr("Scale No./Scale IP"), tr("PLU file"),
                                tr("PLU update file"), tr("Label(D0)"), tr("Label(D1)"), tr("Hotkey file")});
    // 100 wide unless its longest item needs more under the fonts at hand.
    m_findFieldCombo->setFixedSize(qMax(100, m_findFieldCombo->sizeHint().width()), 22);
    m_findFieldCombo->setToolTip(tr("Find"));
    m_findFieldCombo->setObjectName(QStringLiteral("findFieldCombo"));
    connect(m_findFieldCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &MainWindow::onIndexNameCurrentIndexChanged);
    m_findTextCombo = new QComboBox(ui->mainToolBar);
    m_findTextCombo->setEditable(true);
    // A typed text is searched as typed: inline completion would turn
    // "127.0.0" into "127.0.0.1" and hide the other 127.0.0.x rows. The
    // popup of earlier entries stays.
    if (QCompleter *completer = m_findTextCombo->completer())
        completer->setCompletionMode(QCompleter::PopupCompletion);
    m_findTextCombo->setFixedSize(150, 22);
    // Its size is fixed: the toolbar's layout need not measure the 500 texts
    // of a full table to learn a size it will not use.
    m_findTextCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_findTextCombo->setToolTip(tr("Find Content"));
    m_findTextCombo->setObjectName(QStringLiteral("findTextCombo"));
    connect(m_findTextCombo, &QComboBox::editTextChanged, this, &MainWindow::onLookupEditTextChanged);
    ui->mainToolBar->addWidget(m_findFieldCombo);
    ui->mainToolBar->addWidget(m_findTextCombo);

    if (g_VerContrlConfig->isShowMertalDailyReport()) {
        ui->actionSale_detail_query->setVisible(false);
        ui->actionProduct_summary_query->setVisible(false);
        ui->actionDept_summary_query->setVisible(false);
    } else {
        ui->actionSales_Day_Report->setVisible(false);
    }
    if (g_Config->companyID().compare(QLatin1String("NUVREL"), Qt::CaseInsensitive) != 0)
        ui->actionGST_summary_query->setVisible(false);
    if (g_VerContrlConfig->isUseAI())
        ui->actionLabel_editor->setVisible(false);
}

void MainWindow::setupFilePane() {
    setWindowTitle(g_Config->caption());
    const QString workDir = g_LocalConfig->workDir();
    m_fileModel.setIconProvider(&m_fileIcons);
    m_fileModel.setRootPath(workDir);
    m_fileModel.setFilter(QDir::Files);
    m_nameFilters.clear();
    m_nameFilters << QStringLiteral("*.txp") << QStringLiteral("*.scr") << QStringLiteral("*.")
                  << QStringLiteral("*.PLU") << QStringLiteral("*.TXT") << QStringLiteral("*.HotKey")
                  << QStringLiteral("*.key") << QStringLiteral("*.rml");
    m_fileFilter.setNameFilters(m_nameFilters);
    m_fileFilter.setSourceModel(&m_fileModel);
    ui->listView->setModel(&m_fileFilter);
    ui->listView->setRootIndex(m_fileFilter.mapFromSource(m_fileModel.index(workDir)));
}

void MainWindow::applyWorkDirChange(const QString &previousWorkDir) {
    const QString workDir = g_LocalConfig ? g_LocalConfig->workDir() : g_WorkDir;
    // Folders are compared as the file system names them: on a
    // case-sensitive one "Shop" and "shop" are two folders.
    if (QFileInfo(workDir) != QFileInfo(previousWorkDir)) {
        m_fileModel.setRootPath(workDir);
        ui->listView->setRootIndex(m_fileFilter.mapFromSource(m_fileModel.index(workDir)));
        if (m_nameFilters.isEmpty()) {
            m_nameFilters << QStringLiteral("*.txp") << QStringLiteral("*.scr") << QStringLiteral("*.")
                          << QStringLiteral("*.PLU") << QStringLiteral("*.TXT") << QStringLiteral("*.HotKey")
                          << QStringLiteral("*.key") << QStringLiteral("*.rml");
        }
        m_fileFilter.setNameFilters(m_nameFilters);
    }
    g_WorkDir = workDir;
}

void MainWindow::setupScaleTable() {
    m_proxy = new MySortFilterProxyModel;
    const bool freshModel = !m_model;
    if (!m_model) {
        m_model = new YxStandardItemModel;
        m_model->setColumnCount(ScaleColumnCount);
        const QStringList headers = ScaleTable::headerTexts();
        for (int c = 0; c < ScaleColumnCount; ++c) {
            if (c != ColSaveTime)
                m_model->setHeaderData(c, Qt::Horizontal, headers.at(c));
        }
    }
    m_fieldOrder = ScaleTable::fieldOrder();
    // Cleared before they join the model, so 500 rows raise no change
    // signals; the other rows are copies of the first.
    const QList<QStandardItem *> blank = newScaleRowItems(0);
    ScaleTable::clearRowItems(blank);
    for (int r = 0; r < ScaleRowCount; ++r)
        m_model->appendRow(r == 0 ? blank : ScaleTable::cloneRowItems(blank));
    m_rowsBlank = freshModel;
    // The project changed when a cell that Save writes changed: a click, a
    // file opened from a cell or the file pane without a new name leave it
    // as it was, so closing asks nothing. The transfer mark is the
    // scheduler's, not the user's. Loading changes the cells with the
    // signals held back and clears the flag itself.
    connect(m_model, &QStandardItemModel::itemChanged, this, [this](QStandardItem *item) {
        m_rowsBlank = false;
        if (item && item->column() != ColIsTran)
            m_isChanged = true;
    });
    m_proxy->setSourceModel(m_model);
    QTableView *view = ui->TABLEVW_SHOW;
    view->setVerticalHeader(new RowNumberHeader(view));
    view->setModel(m_proxy);
    connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &MainWindow::onScaleTableCurrentChanged);

    view->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setContextMenuPolicy(Qt::NoContextMenu);
    view->setColumnHidden(ColKeptSelected, true);
    view->setColumnHidden(ColKeptName, true);
    for (int c = ColPluFile; c <= ColHotkeyFile; ++c)
        view->setItemDelegateForColumn(c, m_readOnlyDelegate);

    const QFontMetrics metrics(view->font());
    for (int c = 1; c < ScaleColumnCount; ++c)
        view->setColumnWidth(c, metrics.horizontalAdvance(m_model->headerData(c, Qt::Horizontal).toString()) + 50);
    // At least as wide as its header text in the fonts at hand.
    view->setColumnWidth(ColSelected, qMax(50, view->horizontalHeader()->sectionSizeHint(ColSelected)));
    view->setAlternatingRowColors(true);
    // One line per cell, cut with "..." when it does not fit: a wrapped
    // second line would only be clipped by the row's height (and laying
    // out lines for wrapping is most of what painting the cells costs).
    view->setWordWrap(false);
    view->setColumnHidden(ColSaveTime, true);

    if (g_VerContrlConfig->isShowBathHeadInfo()) {
        view->setItemDelegateForColumn(ColStoreName, new YxLineEditDeletate(200, this));
        view->setItemDelegateForColumn(ColContact, new YxLineEditDeletate(200, this));
        view->setColumnWidth(ColStoreName, 100);
        view->setColumnWidth(ColContact, 200);
    } else {
        view->setColumnHidden(ColStoreName, true);
        view->setColumnHidden(ColContact, true);
    }
    if (g_VerContrlConfig->isShowSerialNumber()) {
        view->setColumnWidth(ColSerialNumber, 200);
        view->setItemDelegateForColumn(ColSerialNumber, new YxLineEditDeletate(32, this));
    } else {
        view->setColumnHidden(ColSerialNumber, true);
    }
    view->setColumnHidden(ColIsTran, true);
}

// ---------------------------------------------------------------------------
// Table of scales

void MainWindow::notifyWholeTableChanged() {
    // Told through the filter proxy, the table's only listener: a change
    // notice from the item model itself turns into 8,000 item notices that
    // nobody needs. A find filter in force is run again over the new texts.
    const int rows = m_proxy->rowCount(), columns = m_proxy->columnCount();
    if (rows > 0 && columns > 0)
        emit m_proxy->dataChanged(m_proxy->index(0, 0), m_proxy->index(rows - 1, columns - 1));
    if (!m_proxy->filterText().isEmpty())
        m_proxy->applyFilter();
}

QList<QStandardItem *> MainWindow::newScaleRowItems(int) { return ScaleTable::newRowItems(); }

void MainWindow::clearScaleRow(int row) { ScaleTable::clearRow(*m_model, row); }

void MainWindow::fillScaleRowFromFields(int row, const QStringList &fields) {
    QFileInfo *info = (row >= 0 && row < ScaleRowCount) ? &m_fileInfos[row] : nullptr;
    ScaleTable::fillRow(*m_model, row, fields, g_WorkDir, info);
}

QStringList MainWindow::scaleRowFields(int row) const { return ScaleTable::rowFields(*m_model, row); }

QHash<QString, QString> MainWindow::scaleNameMap() const { return ScaleTable::nameMap(*m_model); }

int MainWindow::currentModelRow() const {
    const QModelIndex index = ui->TABLEVW_SHOW->currentIndex();
    if (!index.isValid())
        return -1;
    return m_proxy->mapToSource(index).row();
}

void MainWindow::on_TABLEVW_SHOW_clicked(const QModelIndex &index) {
    const QModelIndex source = m_proxy->mapToSource(index);
    const int row = source.row();
    if (source.column() == ColSelected) {
        QStandardItem *tick = m_model->item(row, ColSelected);
        if (tick) {
            if (g_VerContrlConfig->isFtpServer()) {
                if (m_model->item(row, ColScaleName)->text().isEmpty())
                    tick->setCheckState(Qt::Unchecked);
            } else if (!ScaleTable::mayTick(*m_model, row)) {
                tick->setCheckState(Qt::Unchecked);
            }
        }
    }
    // A click on the cell that is current already moves nothing.
    onScaleTableCurrentChanged(index);
}

void MainWindow::onScaleTableCurrentChanged(const QModelIndex &current) {
    if (!current.isValid())
        return;
    m_nameFilters.clear();
    QString message;
    switch (m_proxy->mapToSource(current).column()) {
    case ColSelected:
        message = tr("click to select");
        break;
    case ColScaleName:
        message = tr("Enter name of department(<20 Chinese characters)");
        break;
    case ColKeptName:
        message = tr("Enter name of scale (<20 Chinese characters)");
        break;
    case ColRemarks:
        message = tr("Enter a comment");
        break;
    case ColAddress:
        message = tr("Enter IP address");
        break;
    case ColPluFile:
        m_nameFilters << QStringLiteral("*.txp") << QStringLiteral("*.PLU");
        message = tr("PLU file (*.TXP) from the table on the right");
        break;
    case ColPluUpdateFile:
        m_nameFilters << QStringLiteral("*.txp") << QStringLiteral("*.PLU") << QStringLiteral("*.TXT")
                      << QStringLiteral("*.csv") << QStringLiteral("*.xls") << QStringLiteral("*.xlsx");
        message = tr("PLU file (*.TXP) from the table on the right");
        break;
    case ColLabelD0:
    case ColLabelD1:
        m_nameFilters << QStringLiteral("*.scr") << QStringLiteral("*.rml");
        message = tr("Select label format from the table on the right");
        break;
    case ColHotkeyFile:
        m_nameFilters << QStringLiteral("*.HotKey") << QStringLiteral("*.key");
        message = tr("Select hotkey file (*.key) from the table on the right");
        break;
    case ColStoreName:
        message = tr("Enter store name");
        break;
    case ColContact:
        message = tr("Enter contact information");
        break;
    default:
        m_nameFilters << QStringLiteral("*.txp") << QStringLiteral("*.scr") << QStringLiteral("*.")
                      << QStringLiteral("*.PLU") << QStringLiteral("*.TXT") << QStringLiteral("*.HotKey")
                      << QStringLiteral("*.key") << QStringLiteral("*.rml");
        break;
    }
    if (!m_nameFilters.isEmpty())
        m_fileFilter.setNameFilters(m_nameFilters);
    if (!message.isEmpty())
        statusBar()->showMessage(message);
}

void MainWindow::onIndexNameCurrentIndexChanged(int index) {
    QStringList texts;
    if (index != -1 && index < 7)
        texts = ScaleTable::distinctTexts(*m_model, m_findFields[index]);
    m_findTextCombo->clear();
    // A typed text goes too, and the filter hears of it.
    m_findTextCombo->clearEditText();
    m_findTextCombo->blockSignals(true);
    m_findTextCombo->addItem(QString());
    if (index != -1)
        m_findTextCombo->addItems(texts);
    m_findTextCombo->setCurrentIndex(-1);
    m_findTextCombo->blockSignals(false);
}

void MainWindow::onLookupEditTextChanged(const QString &text) {
    const int index = m_findFieldCombo->currentIndex();
    if (index < 0 || index >= 7)
        return;
    m_proxy->setFilter(m_findFields[index], text);
    m_proxy->setSourceModel(m_model);
    m_proxy->applyFilter();
}

void MainWindow::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Delete && ui->TABLEVW_SHOW->hasFocus()) {
        const QModelIndex index = ui->TABLEVW_SHOW->currentIndex();
        if (index.isValid()) {
            m_model->setData(m_proxy->mapToSource(index), QString(), Qt::DisplayRole);
            return;
        }
    }
    event->ignore();
}

// ---------------------------------------------------------------------------
// Window events

void MainWindow::closeEvent(QCloseEvent *event) {
    if (maybeSave()) {
        rememberProject();
        event->accept();
    } else {
        event->ignore();
    }
}

void MainWindow::on_actionExit_triggered() {
    // Unsaved edits are asked about as on close; with nothing changed the
    // program ends at once.
    if (!maybeSave())
        return;
    QCoreApplication::quit();
}

// ---------------------------------------------------------------------------
// Commands of the main window itself

void MainWindow::on_actionFont_triggered() {
    const QString current = QApplication::font().toString();
    QFont font;
    if (!font.fromString(g_Config->getString(QStringLiteral("FontSet"), QStringLiteral("FontValue"), current)))
        font = QApplication::font();
    QFontDialog dialog(font, nullptr);
    // The dialog shows the nearest font it lists (an alias such as "Sans
    // Serif" is not listed): OK without a choice keeps the font as it is.
    QFont shown = dialog.currentFont();
    QTimer::singleShot(0, &dialog, [&dialog, &shown] { shown = dialog.currentFont(); }); // as it came up
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFont() == shown)
        return;
    const QFont chosen = dialog.selectedFont();
    QApplication::setFont(chosen);
    g_Config->setValue(QStringLiteral("FontSet"), QStringLiteral("FontValue"), chosen.toString());
}

void MainWindow::on_actionSet_communication_port_triggered() {
    YxCommunicationConfig dialog;
    dialog.setJobCode(CommSettingsOnly);
    dialog.exec();
}

void MainWindow::runCommunicationDialog(int jobCode) {
    runCommunicationJob(jobCode);
}

void MainWindow::on_actionChange_system_password_triggered() {
    SetpwdDialog dialog;
    dialog.exec();
}

void MainWindow::on_actionAbout_triggered() {
    YxAboutDialog dialog;
    dialog.exec();
}

void MainWindow::on_actionincserialnumber_triggered() {
    const int row = currentModelRow();
    if (row < 0)
        return;
    increaseSerialNumber(*m_model, row, ColSerialNumber);
}

QMenu *MainWindow::setupTrayMenu() {
    return ManagerTray::buildMenu(this);
}

void MainWindow::setupTrayIcon() {
    m_tray = new ManagerTray(this, setupTrayMenu());
}
