#include "mainwindow.h"

#include "editorcommconfig.h"
#include "editorconfig.h"
#include "labelparts.h"
#include "localconfig.h"
#include "programdir.h"
#include "programstyle.h"
#include "qrcodesetdialog.h"
#include "qrsettings.h"
#include "toolpanels.h"
#include "ui_labelmainwindow.h"
#include "yxgraphicsscene.h"
#include "yxlabelgraphicsview.h"
#include "yxnewdialog.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QDebug>
#include <QDir>
#include <QFontComboBox>
#include <QLabel>
#include <QMetaMethod>
#include <QPushButton>
#include <QSettings>
#include <QTextEdit>

namespace labeleditor {

MainWindow *g_MainWindow = nullptr;

namespace {

const char *const DrawingToolActions[] = {
    "actionSelect_Tool", "actionPen",           "actionLine",
    "actionEraser",      "actionText",          "actionRectangle",
    "actionRectangleFill", "actionEllipse",     "actionEllipseFill",
    "actionRoundedRectangle", "actionRoundedRectangleFill", "actionSelectBlock",
    "actionRemove",
};

// The order in which the tools join the exclusive group.
const char *const ToolGroupOrder[] = {
    "actionSelect_Tool", "actionEraser",        "actionPen",
    "actionText",        "actionLine",          "actionRectangle",
    "actionRectangleFill", "actionEllipse",     "actionEllipseFill",
    "actionRoundedRectangle", "actionRoundedRectangleFill", "actionSelectBlock",
    "actionRemove",
};

// Where the rows of the component view toggles sit in the table: the
// toggles are checked just before their rows are connected.
constexpr int ComponentPanelRow = 66;

QVector<MainWindow::Connection> buildConnectionTable() {
    QVector<MainWindow::Connection> t = {
        {"PrintDirectList", "currentIndexChanged(int)", "onLabelPrintDirectIndexChanged(int)"},
        {"BarcodeSizeList", "currentIndexChanged(int)", "onbarcodeSizeCurrentIndexChanged(int)"},
        {"DirctionList", "currentIndexChanged(int)", "onDirectCurrentIndexChanged(int)"},
        {"BarcodeFormatList", "currentIndexChanged(int)", "onBarcodeFormatCurrentIndexChanged(int)"},
        {"QRCodeConfigBtn", "clicked(bool)", "onClickQRCodeConfigBtn()"},
        {"scene", "mousePos(QPointF)", "mousePos(QPointF)"},
        {"scene", "addComponent(TPart*,TPartName)", "onAddComponentList(TPart*,TPartName)"},
        {"scene", "delComponent(TPart*,TPartName)", "onDelComponentList(TPart*,TPartName)"},
        {"scene", "cursorRecovery()", "onCursorRecovery()"},
        {"scene", "switchOnSelectItem()", "onSwitchOnSelectItem()"},
        {"scene", "updateComponentPosition(TPartName,double,double)",
         "onUpdateComponnentPosition(TPartName,double,double)"},
        {"scene", "itemResized(QGraphicsItem*)", "onItemResizing(QGraphicsItem*)"},
        {"scene", "selectItemChanged(QGraphicsItem*)", "onSelectItemChanged(QGraphicsItem*)"},
        {"actionNew", "triggered(bool)", "onActionNewTriggered()"},
        {"actionOpen", "triggered(bool)", "onActionOpenTriggered()"},
        {"actionResize", "triggered(bool)", "onActionResizeTriggered()"},
        {"actionUndo", "triggered(bool)", "onActionUndoTriggered()"},
        {"actionRedo", "triggered(bool)", "onActionRedoTriggered()"},
        {"actionPaste_form", "triggered(bool)", "onActionLoadPicTriggered()"},
        {"actionExit", "triggered(bool)", "onActionExitTriggered()"},
    };
    for (int part = 0; part < PartCount; ++part)
        if (const char *name = labelPart(part).action)
            t.append({name, "triggered(bool)", "onActionComponentConfig()"});
    t.append({"actionComponent_panel", "triggered(bool)", "onActionComponetPanel(bool)"});
    t.append({"actionComponent_property", "triggered(bool)", "onActionComponetProperty(bool)"});
    t.append({"actionBackground_color", "triggered(bool)", "onActionFillBackGround()"});
    for (const char *name : DrawingToolActions)
        t.append({name, "triggered(bool)", "onActionDrawBackgroundInfo()"});
    const MainWindow::Connection rest[] = {
        {"BackgroundBtn", "clicked(bool)", "onClickDrawBackGround()"},
        {"ComponentBtn", "clicked(bool)", "onClickDrawComponent()"},
        {"m_labelSizeButton", "clicked(bool)", "onActionResizeTriggered()"},
        {"actionSave", "triggered(bool)", "onActionSaveYxLabelFile()"},
        {"actionSave_as", "triggered(bool)", "onActionSaveYxLabelFile()"},
        {"actionUpload_label", "triggered(bool)", "onActonUploadLabel()"},
        {"actionDownload_label", "triggered(bool)", "onActionDownloadLabel()"},
        {"actionAbout", "triggered(bool)", "onActionAbout()"},
        {"m_lineWidthBox", "currentIndexChanged(int)", "onLineWidthCurrentIndexChanged(int)"},
        {"m_brushStyleBox", "currentIndexChanged(int)", "onBrushStyleCurrentIndexChanged(int)"},
        {"m_fontFamilyBox", "currentFontChanged(QFont)", "onCurrentFontChanged(QFont)"},
        {"m_fontSizeBox", "currentIndexChanged(int)", "onFontSizeCurrentIndexChanged(int)"},
        {"actionBold", "triggered(bool)", "onActionFontConfig()"},
        {"actionItalic", "triggered(bool)", "onActionFontConfig()"},
        {"actionUnderLine", "triggered(bool)", "onActionFontConfig()"},
        {"tabWidget", "currentChanged(int)", "onTabWidgetCurrentChanged(int)"},
    };
    for (const auto &c : rest)
        t.append(c);
    return t;
}

} // namespace

const QVector<MainWindow::Connection> &MainWindow::connectionTable() {
    static const QVector<Connection> table = buildConnectionTable();
    return table;
}

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent), ui(new ::Ui::MainWindow) {
    useProgramStyle();
    for (int i = 0; i < PartCount; ++i)
        m_partNames[i] = QObject::tr(labelPart(i).name);

    {
        // The form names its pictures ("Images/new.png", ...) relative to the
        // program folder, while the editor may start in any folder (the
        // manager starts it in its own): the form is built from there.
        const QString startedIn = QDir::currentPath();
        const bool moved = QDir::setCurrent(programDir());
        ui->setupUi(this);
        if (moved)
            QDir::setCurrent(startedIn);
    }
    setWindowIcon(QIcon(editorImagePath(QStringLiteral("LabelBtn.bmp"))));
    g_MainWindow = this;
    g_LocalConfig = new LocalConfig(programFilePath(QStringLiteral("localdata.dat")));

    m_newLabelDialog = nullptr;
    m_resizeDialog = nullptr;
    m_brushStyleBox = nullptr;
    m_commDialog = nullptr;
    m_qrCodeDialog = new QRCodeSetDialog(nullptr);

    m_penWidth = 1;
    m_modified = false;
    m_labelHeightMm = 40;
    m_labelWidthMm = 56;
    m_fileName = QLatin1String("");

    // The tab bar is the mode switch; its pages carry nothing.
    ui->tabWidget->setIconSize(QSize(0, 0));
    // The bar is at most 31 high; tabs drawn without the style's padding
    // keep their large captions readable in it.
    ui->tabWidget->setStyleSheet(QStringLiteral(
        "QTabBar::tab { height: 29px; padding: 0px 10px; margin-right: 2px; border: 1px solid #a0a0a0;"
        " border-bottom: none; border-top-left-radius: 5px; border-top-right-radius: 5px;"
        " background: #e4e4e4; }"
        " QTabBar::tab:selected { background: #ffffff; }"));
    ui->Background->setFixedSize(0, 0);
    ui->Component->setFixedSize(0, 0);
    ui->BackgroundBtn->hide();
    ui->ComponentBtn->hide();

    ui->actionSaveToBin->setVisible(g_VerContrlConfig && g_VerContrlConfig->isShowLablebin());

    m_domDocument = QSharedPointer<QDomDocument>::create(QStringLiteral("YxLabel"));

    if (g_SystemSettings) {
        g_SystemSettings->beginGroup(QStringLiteral("FontSet"));
        const QString fontText =
            g_SystemSettings->value(QStringLiteral("FontValue"), QApplication::font().toString()).toString();
        g_SystemSettings->endGroup();
        QFont appFont;
        if (appFont.fromString(fontText))
            QApplication::setFont(appFont);

        g_SystemSettings->beginGroup(QStringLiteral("Scale Font"));
        m_scaleFontName = g_SystemSettings->value(QStringLiteral("SBCS Name"), QString()).toString();
        g_SystemSettings->endGroup();

        g_SystemSettings->beginGroup(QStringLiteral("Label"));
        m_caption = g_SystemSettings->value(QStringLiteral("LabelCaption"), QStringLiteral("Label editor")).toString();
        g_SystemSettings->endGroup();
    } else {
        m_caption = QStringLiteral("Label editor");
    }
    setWindowTitle(m_caption);

    setupEditorUi();

    m_canvasItem = nullptr;

    // A new label starts with the default QR settings, counted as saved.
    resetQrCodeSettings();
    m_qrCodeDialog->loadSettings();
    applyQrCodeSettings();

    if (m_labelKindBox)
        g_CurLabel.Kind = quint8(m_labelKindBox->currentIndex() + 6);
    setLabelSize(m_labelWidthMm, m_labelHeightMm);

    if (m_fontFamilyBox)
        m_drawFont = m_fontFamilyBox->currentFont();
    if (m_fontSizeBox)
        m_fontPixelSize = m_fontSizeBox->currentData(Qt::UserRole).toInt();
    if (m_fontPixelSize > 0)
        m_drawFont.setPixelSize(m_fontPixelSize);
    ui->graphicsView->setFont(m_drawFont);
    ui->graphicsView->setCurrentFont(m_drawFont);

    ui->graphicsView->installEventFilter(this);
    ui->graphicsView->labelScene()->textEditor()->installEventFilter(this);
    // Drag and drop events reach the view through its viewport.
    ui->graphicsView->viewport()->installEventFilter(this);

    m_toolGroup = new QActionGroup(this);
    for (const char *name : ToolGroupOrder) {
        if (auto *action = findChild<QAction *>(QLatin1String(name)))
            m_toolGroup->addAction(action);
    }
    m_toolGroup->setExclusive(true);

    connectWindow();
    // No component is on the label yet: the panel shows none of the form's
    // sample entries.
    clearPropertyPanel();

    if (m_lineWidthBox)
        m_lineWidthBox->setCurrentIndex(4);

    if (!(g_YxConfig && g_YxConfig->isMakeFont())) {
        ui->fontStyleLabel->hide();
        ui->fontStyleList->hide();
    }
    ui->actionfacture_Date->setVisible(g_YxConfig && g_YxConfig->isShowVAT());
    setupTaxActions();

    // The label that was open when the editor last closed.
    if (g_YxConfig)
        loadLabelFile(g_YxConfig->fileName());
}

MainWindow::~MainWindow() {
    dropCanvasItem();
    delete m_scaleFontBox;
    delete m_fontFamilyBox;
    delete m_fontSizeBox;
    delete m_newLabelDialog;
    delete m_resizeDialog;
    delete m_positionLabel;
    delete m_brushStyleBox;
    delete m_labelKindBox;
    delete m_labelSizeButton;
    delete m_commDialog;
    delete m_lineWidthBox;
    delete m_qrCodeDialog;
    m_loadBuffers.packed.clear();
    m_loadBuffers.expanded.clear();
    delete g_VerContrlConfig;
    g_VerContrlConfig = nullptr;
    delete g_LocalConfig;
    g_LocalConfig = nullptr;
    delete ui;
    if (g_MainWindow == this)
        g_MainWindow = nullptr;
}

QObject *MainWindow::connectionSender(const char *name) const {
    const QLatin1String n(name);
    if (n == QLatin1String("scene"))
        return ui->graphicsView->labelScene();
    if (n == QLatin1String("m_labelSizeButton"))
        return m_labelSizeButton;
    if (n == QLatin1String("m_lineWidthBox"))
        return m_lineWidthBox;
    if (n == QLatin1String("m_brushStyleBox"))
        return m_brushStyleBox;
    if (n == QLatin1String("m_fontFamilyBox"))
        return m_fontFamilyBox;
    if (n == QLatin1String("m_fontSizeBox"))
        return m_fontSizeBox;
    return findChild<QObject *>(n);
}

void MainWindow::connectWindow() {
    const QVector<Connection> &table = connectionTable();
    const QMetaObject *self = metaObject();
    for (int row = 0; row < table.size(); ++row) {
        if (row == ComponentPanelRow) {
            // The component tool bar and the property panel start shown.
            ui->actionComponent_panel->setChecked(true);
            ui->actionComponent_property->setChecked(true);
        }
        if (row == ComponentPanelRow + 2) {
            ui->actionPaint_tool->setEnabled(false);
            ui->actionPaint_property->setEnabled(false);
            ui->actionPluName2->setVisible(g_VerContrlConfig && g_VerContrlConfig->isUseLabelPluName2());
            ui->actionUNIT->setVisible(g_VerContrlConfig && g_VerContrlConfig->isShowSyncPrnUnitPrice());
        }
        const Connection &c = table.at(row);
        QObject *sender = connectionSender(c.sender);
        const int slotIndex = self->indexOfSlot(c.slot);
        const int signalIndex = sender ? sender->metaObject()->indexOfSignal(c.signal) : -1;
        if (signalIndex < 0 || slotIndex < 0) {
            m_unconnectedRows.append(QStringLiteral("%1 %2 -> %3")
                                         .arg(QLatin1String(c.sender), QLatin1String(c.signal),
                                              QLatin1String(c.slot)));
            continue;
        }
        QObject::connect(sender, sender->metaObject()->method(signalIndex), this, self->method(slotIndex));
    }
    if (!m_unconnectedRows.isEmpty())
        qDebug() << "MainWindow: not connected:" << m_unconnectedRows;
}

} // namespace labeleditor
