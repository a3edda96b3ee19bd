/*
 * Builds the editor's main window, connects its signals and takes it down again. The constructor
 * works in a fixed order: form, saved settings, tool boxes, a default label with default QR
 * settings, the drawing font, and then connectWindow(), so that filling the boxes does not run the
 * handlers it connects. Last it reopens the label whose path closeEvent() stored. The window
 * shares state with the rest of the editor through globals such as g_CurLabel and the
 * configuration pointers, several of which may be null and are tested before use. The destructor
 * also frees two of those configuration objects.
 */
#include "labeleditor/mainwindow.h"

#include "labeleditor/editorcommconfig.h"
#include "labeleditor/editorconfig.h"
#include "labeldoc/labelparts.h"
#include "app/localconfig.h"
#include "app/programdir.h"
#include "app/ui/programstyle.h"
#include "labeldoc/ui/qrcodesetdialog.h"
#include "labeldoc/qrsettings.h"
#include "labeleditor/toolpanels.h"
#include "ui_labelmainwindow.h"
#include "labeldoc/ui/yxgraphicsscene.h"
#include "labeldoc/ui/yxlabelgraphicsview.h"
#include "labeleditor/yxnewdialog.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCoreApplication>
#include <QAbstractButton>
#include <QComboBox>
#include <QDebug>
#include <QDir>
#include <QFontComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTextEdit>

namespace labeleditor {

// Still null while setupUi() runs, since the constructor sets it after the form is built.
MainWindow *g_MainWindow = nullptr;

namespace {

// The order in which the tools join the exclusive group.
const char *const ToolGroupOrder[] = {
    "actionSelect_Tool", "actionEraser",        "actionPen",
    "actionText",        "actionLine",          "actionRectangle",
    "actionRectangleFill", "actionEllipse",     "actionEllipseFill",
    "actionRoundedRectangle", "actionRoundedRectangleFill", "actionSelectBlock",
    "actionRemove",
};

} // namespace

// Later steps rely on earlier ones: the settings supply the caption, setupEditorUi() must come
// before the boxes are read, and the label file is loaded into a window that is already connected.
MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent), ui(new ::Ui::MainWindow) {
    useProgramStyle();
    // These are the default names; setupTaxActions() later overwrites those of parts with a tax
    // name when the VAT option is on, so this loop has to run first.
    for (int i = 0; i < PartCount; ++i)
        m_partNames[i] = QObject::tr(labelPart(i).name);

    {
        // The form names its pictures ("Images/new.png", ...) relative to the
        // program folder, while the editor may start in any folder (the
        // manager starts it in its own): the form is built from there.
        const QString startedIn = QDir::currentPath();
        // setCurrent() returns false when the folder cannot be entered; the working folder is then
        // unchanged and there is nothing to restore.
        const bool moved = QDir::setCurrent(programDir());
        ui->setupUi(this);
        if (moved)
            QDir::setCurrent(startedIn);
    }
    setWindowIcon(QIcon(editorImagePath(QStringLiteral("LabelBtn.bmp"))));
    g_MainWindow = this;
    g_LocalConfig = new LocalConfig(programFilePath(QStringLiteral("localdata.dat")));

    // The New dialog is created by the first New command and then kept. Deleting a pointer that is
    // still null does nothing, so the destructor needs no tests.
    m_newLabelDialog = nullptr;
    m_resizeDialog = nullptr;
    m_brushStyleBox = nullptr;
    m_commDialog = nullptr;
    // Needed at once, because its settings are loaded below. It has no parent, so the destructor
    // has to delete it.
    m_qrCodeDialog = new QRCodeSetDialog(nullptr);

    m_penWidth = 1;
    m_modified = false;
    m_labelHeightMm = 40;
    m_labelWidthMm = 56;
    // An empty name makes the first Save ask for a file, as runSaveCommand() tests for it.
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

    // One document serves the window's whole life; saveLabelFile() hands it to buildRmlDocument()
    // for each .rml save.
    m_domDocument = QSharedPointer<QDomDocument>::create(QStringLiteral("YxLabel"));

    if (g_SystemSettings) {
        g_SystemSettings->beginGroup(QStringLiteral("FontSet"));
        // The fallback is the current application font in text form, so a missing entry leaves the
        // font as it is.
        const QString fontText =
            g_SystemSettings->value(QStringLiteral("FontValue"), QApplication::font().toString()).toString();
        // Groups nest in QSettings: without this call the next read would look under
        // "FontSet/Scale Font".
        g_SystemSettings->endGroup();
        QFont appFont;
        if (appFont.fromString(fontText))
            QApplication::setFont(appFont);

        g_SystemSettings->beginGroup(QStringLiteral("Scale Font"));
        m_scaleFontName = g_SystemSettings->value(QStringLiteral("SBCS Name"), QString()).toString();
        g_SystemSettings->endGroup();

        g_SystemSettings->beginGroup(QStringLiteral("Label"));
        // The caption is kept apart from the title because a save or a new label rebuilds the
        // title from it, followed by a space and the file name, if there is one.
        m_caption = g_SystemSettings->value(QStringLiteral("LabelCaption"), QCoreApplication::translate("MainWindow", "Label editor")).toString();
        g_SystemSettings->endGroup();
    } else {
        m_caption = QCoreApplication::translate("MainWindow", "Label editor");
    }
    setWindowTitle(m_caption);

    // connectWindow() connects the size button and the line width, brush and font boxes without a
    // null test, so they must exist once this returns.
    setupEditorUi();

    m_canvasItem = nullptr;

    // A new label starts with the default QR settings, counted as saved.
    resetQrCodeSettings();
    m_qrCodeDialog->loadSettings();
    applyQrCodeSettings();

    // The kind byte is the row plus 6: row 0 gives 6, row 1 gives 7.
    if (m_labelKindBox)
        g_CurLabel.Kind = quint8(m_labelKindBox->currentIndex() + 6);
    // At 8 dots per millimetre, the scale refreshAfterUpload() converts by, the starting 56 x 40
    // mm are 448 x 320 dots.
    setLabelSize(m_labelWidthMm, m_labelHeightMm);

    if (m_fontFamilyBox)
        m_drawFont = m_fontFamilyBox->currentFont();
    if (m_fontSizeBox)
        m_fontPixelSize = m_fontSizeBox->currentData(Qt::UserRole).toInt();
    // An entry without a number yields 0, which is no valid pixel size for QFont; the font then
    // keeps its own size.
    if (m_fontPixelSize > 0)
        m_drawFont.setPixelSize(m_fontPixelSize);
    ui->graphicsView->setFont(m_drawFont);
    ui->graphicsView->setCurrentFont(m_drawFont);

    ui->graphicsView->installEventFilter(this);
    // Watched so that eventFilter() can claim the undo and redo shortcuts before the text editor
    // takes them.
    ui->graphicsView->labelScene()->textEditor()->installEventFilter(this);
    // Drag and drop events reach the view through its viewport.
    ui->graphicsView->viewport()->installEventFilter(this);

    m_toolGroup = new QActionGroup(this);
    // Actions are looked up by object name; a name the form lacks is skipped without a message.
    for (const char *name : ToolGroupOrder) {
        if (auto *action = findChild<QAction *>(QLatin1String(name)))
            m_toolGroup->addAction(action);
    }
    m_toolGroup->setExclusive(true);

    // Connected after the font boxes are set up, since their handlers set m_modified and a fresh
    // window would otherwise ask to be saved.
    connectWindow();
    // No component is on the label yet: the panel shows none of the form's
    // sample entries.
    clearPropertyPanel();

    // Row 4 is the fifth entry. Chosen after connecting, so that the change of row runs
    // onLineWidthCurrentIndexChanged(), which passes the entry's width to m_penWidth and the
    // scene.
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
    // Has to happen while the scene still exists: whether the item is deleted here or left to the
    // scene depends on its being in it.
    dropCanvasItem();
    // A widget deleted here leaves its parent's child list, so the base class does not delete it a
    // second time.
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
    // Owned by the window at this point, though its constructor does not create it. Once null,
    // code such as wideLabelMaxWidth() falls back to its default of 47.
    delete g_VerContrlConfig;
    g_VerContrlConfig = nullptr;
    delete g_LocalConfig;
    g_LocalConfig = nullptr;
    // Frees just the form's table of pointers; the widgets are children of the window and go with
    // the base class.
    delete ui;
    if (g_MainWindow == this)
        g_MainWindow = nullptr;
}

// To be called once per window: a second call would double the connections and run each handler
// twice.
void MainWindow::connectWindow() {
    using ComboIndex = void (QComboBox::*)(int);
    // In Qt 5 this signal has an int and a QString overload; the typed pointer selects the int
    // one.
    const ComboIndex indexChanged = &QComboBox::currentIndexChanged;
    YxGraphicsScene *scene = labelScene();

    connect(ui->PrintDirectList, indexChanged, this, &MainWindow::onLabelPrintDirectIndexChanged);
    connect(ui->BarcodeSizeList, indexChanged, this, &MainWindow::onbarcodeSizeCurrentIndexChanged);
    connect(ui->DirctionList, indexChanged, this, &MainWindow::onDirectCurrentIndexChanged);
    connect(ui->BarcodeFormatList, indexChanged, this, &MainWindow::onBarcodeFormatCurrentIndexChanged);
    connect(ui->QRCodeConfigBtn, &QAbstractButton::clicked, this, &MainWindow::onClickQRCodeConfigBtn);

    // Every scene signal but drawBGInfo.
    connect(scene, &YxGraphicsScene::mousePos, this, &MainWindow::mousePos);
    connect(scene, &YxGraphicsScene::addComponent, this, &MainWindow::onAddComponentList);
    connect(scene, &YxGraphicsScene::delComponent, this, &MainWindow::onDelComponentList);
    connect(scene, &YxGraphicsScene::cursorRecovery, this, &MainWindow::onCursorRecovery);
    connect(scene, &YxGraphicsScene::switchOnSelectItem, this, &MainWindow::onSwitchOnSelectItem);
    connect(scene, &YxGraphicsScene::updateComponentPosition, this, &MainWindow::onUpdateComponnentPosition);
    connect(scene, &YxGraphicsScene::itemResized, this, &MainWindow::onItemResizing);
    connect(scene, &YxGraphicsScene::selectItemChanged, this, &MainWindow::onSelectItemChanged);

    // on_actionNew_triggered() is connected by name as well but is empty. Giving it a body would
    // make one click do both.
    connect(ui->actionNew, &QAction::triggered, this, &MainWindow::onActionNewTriggered);
    connect(ui->actionOpen, &QAction::triggered, this, &MainWindow::onActionOpenTriggered);
    connect(ui->actionResize, &QAction::triggered, this, &MainWindow::onActionResizeTriggered);
    connect(ui->actionUndo, &QAction::triggered, this, &MainWindow::onActionUndoTriggered);
    connect(ui->actionRedo, &QAction::triggered, this, &MainWindow::onActionRedoTriggered);
    connect(ui->actionPaste_form, &QAction::triggered, this, &MainWindow::onActionLoadPicTriggered);
    connect(ui->actionExit, &QAction::triggered, this, &MainWindow::onActionExitTriggered);

    // The handler finds the component by the action's object name.
    for (int part = 0; part < PartCount; ++part)
        if (const char *name = labelPart(part).action)
            connect(findChild<QAction *>(QLatin1String(name)), &QAction::triggered, this,
                    &MainWindow::onActionComponentConfig);

    // The component tool bar and the property panel start shown.
    ui->actionComponent_panel->setChecked(true);
    ui->actionComponent_property->setChecked(true);
    // setChecked() does not emit triggered, so setting the checks above runs no slot; a user's
    // click passes the new state on to setVisible().
    connect(ui->actionComponent_panel, &QAction::triggered, this, &MainWindow::onActionComponetPanel);
    connect(ui->actionComponent_property, &QAction::triggered, this, &MainWindow::onActionComponetProperty);
    ui->actionPaint_tool->setEnabled(false);
    ui->actionPaint_property->setEnabled(false);
    ui->actionPluName2->setVisible(g_VerContrlConfig && g_VerContrlConfig->isUseLabelPluName2());
    ui->actionUNIT->setVisible(g_VerContrlConfig && g_VerContrlConfig->isShowSyncPrnUnitPrice());
    connect(ui->actionBackground_color, &QAction::triggered, this, &MainWindow::onActionFillBackGround);

    // The same thirteen actions as in ToolGroupOrder. A new tool belongs in both lists: there to
    // be exclusive, here to react to a click.
    for (QAction *tool : {ui->actionSelect_Tool, ui->actionPen, ui->actionLine, ui->actionEraser, ui->actionText,
                          ui->actionRectangle, ui->actionRectangleFill, ui->actionEllipse, ui->actionEllipseFill,
                          ui->actionRoundedRectangle, ui->actionRoundedRectangleFill, ui->actionSelectBlock,
                          ui->actionRemove})
        connect(tool, &QAction::triggered, this, &MainWindow::onActionDrawBackgroundInfo);

    connect(ui->BackgroundBtn, &QAbstractButton::clicked, this, &MainWindow::onClickDrawBackGround);
    connect(ui->ComponentBtn, &QAbstractButton::clicked, this, &MainWindow::onClickDrawComponent);
    connect(m_labelSizeButton, &QAbstractButton::clicked, this, &MainWindow::onActionResizeTriggered);
    // Save and Save as share a slot that compares sender() with actionSave_as, so a direct call
    // counts as a plain Save.
    connect(ui->actionSave, &QAction::triggered, this, &MainWindow::onActionSaveYxLabelFile);
    connect(ui->actionSave_as, &QAction::triggered, this, &MainWindow::onActionSaveYxLabelFile);
    // Directions are seen from the scale: upload reads a label back, after the question to save,
    // and download sends the open one.
    connect(ui->actionUpload_label, &QAction::triggered, this, &MainWindow::onActonUploadLabel);
    connect(ui->actionDownload_label, &QAction::triggered, this, &MainWindow::onActionDownloadLabel);
    connect(ui->actionAbout, &QAction::triggered, this, &MainWindow::onActionAbout);
    connect(m_lineWidthBox, indexChanged, this, &MainWindow::onLineWidthCurrentIndexChanged);
    connect(m_brushStyleBox, indexChanged, this, &MainWindow::onBrushStyleCurrentIndexChanged);
    connect(m_fontFamilyBox, &QFontComboBox::currentFontChanged, this, &MainWindow::onCurrentFontChanged);
    connect(m_fontSizeBox, indexChanged, this, &MainWindow::onFontSizeCurrentIndexChanged);
    for (QAction *style : {ui->actionBold, ui->actionItalic, ui->actionUnderLine})
        connect(style, &QAction::triggered, this, &MainWindow::onActionFontConfig);
    // Page 1 switches to the component layer, any other index to the background.
    connect(ui->tabWidget, &QTabWidget::currentChanged, this, &MainWindow::onTabWidgetCurrentChanged);
}

} // namespace labeleditor
