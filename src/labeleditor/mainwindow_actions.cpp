// The window's file commands (New, Open, Save, Save as, the question to
// save), the label kind and print direction, pictures, the .bin export, the
// rebuild after a label was read back, exit and close, the panel switches
// and the drawing settings.

#include "labeleditor/editoraboutdialog.h"
#include "labeleditor/editorconfig.h"
#include "labeldoc/ui/labeldocument.h"
#include "labeldoc/labelframes.h"
#include "labeldoc/labelparts.h"
#include "labeldoc/ui/labelrender.h"
#include "labeleditor/labelrules.h"
#include "labeleditor/mainwindow.h"
#include "app/localconfig.h"
#include "app/programdir.h"
#include "app/ui/prompt.h"
#include "labeldoc/ui/qrcodesetdialog.h"
#include "labeldoc/qrsettings.h"
#include "labeldoc/rmlfile.h"
#include "labeldoc/ui/rmlscene.h"
#include "labeleditor/toolpanels.h"
#include "ui_labelmainwindow.h"
#include "labeldoc/ui/yxgraphicsscene.h"
#include "labeldoc/ui/yxlabelgraphicsview.h"
#include "labeleditor/yxnewdialog.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDebug>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMimeData>
#include <QTextEdit>
#include <QToolBar>
#include <QUrl>

#include <cstring>

namespace labeleditor {

namespace {

// The window's messages keep the form's translation context.
QString trMain(const char *text) {
    return QCoreApplication::translate("MainWindow", text);
}

QByteArray currentQrBlock() {
    return QByteArray(reinterpret_cast<const char *>(g_QRData), QrBlockSize);
}

SceneSettings currentSceneSettings() {
    return g_SceneSettingsSource ? g_SceneSettingsSource() : readSceneSettings();
}

// A name typed without a label suffix takes the suffix of the file type
// chosen in the save dialog: that is the format the user asked for.
QString withChosenSuffix(const QString &name, const QString &chosenFilter) {
    if (labelFileKind(name) != LabelFileKind::None)
        return name;
    const bool rml = chosenFilter.contains(QLatin1String("*.rml"), Qt::CaseInsensitive);
    return name + (rml ? QStringLiteral(".rml") : QStringLiteral(".scr"));
}

// Where the label files are: the work folder the manager keeps, else the
// program folder.
QString workFolder() {
    const QString dir = g_LocalConfig ? g_LocalConfig->workDir() : QString();
    return !dir.isEmpty() && QFileInfo(dir).isDir() ? dir : programDir();
}

int wideLabelMaxWidth() {
    return g_VerContrlConfig ? g_VerContrlConfig->maxLabelF0F1Width() : 47;
}

} // namespace

// ---- the question to save and the file commands ----

bool MainWindow::askSaveCurrentFile() {
    if (!m_modified && !qrSettingsChanged())
        return true;
    const QMessageBox::StandardButton answer =
        prompt().message(nullptr, Prompt::Kind::Information, trMain(QT_TRANSLATE_NOOP("MainWindow", "Info")),
                         trMain(QT_TRANSLATE_NOOP("MainWindow", "Do you want to save the current file?")),
                         QMessageBox::Ok | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::No)
        return true;
    if (answer != QMessageBox::Ok)
        return false;
    // Going on after a save that did not happen would drop the user's
    // changes: a cancelled save dialog or a failed write stops the caller.
    return runSaveCommand(false) == 0;
}

void MainWindow::onActionSaveYxLabelFile() {
    runSaveCommand(sender() == ui->actionSave_as);
}

int MainWindow::runSaveCommand(bool saveAs) {
    if (m_fileName.isEmpty() || saveAs) {
        QString chosenFilter;
        const QString name = prompt().saveFileNameAndFilter(
            this, trMain(QT_TRANSLATE_NOOP("MainWindow", "Save File")), workFolder(),
            trMain(QT_TRANSLATE_NOOP("MainWindow", "Scr Files (*.scr)")) + QStringLiteral(";;") +
                trMain(QT_TRANSLATE_NOOP("MainWindow", "Rxm Files(*.rml)")),
            &chosenFilter);
        if (name.isEmpty())
            return -2;
        m_fileName = withChosenSuffix(name, chosenFilter);
    }
    return saveLabelFile();
}

int MainWindow::saveLabelFile() {
    // A name without a label suffix gets ".scr", so that the file is written
    // in the format the open dialog and the manager look for.
    LabelFileKind kind = labelFileKind(m_fileName);
    if (kind == LabelFileKind::None) {
        m_fileName += QStringLiteral(".scr");
        kind = LabelFileKind::Scr;
    }
    YxGraphicsScene *scene = ui->graphicsView->labelScene();
    int rc = -1;
    if (kind == LabelFileKind::Scr) {
        renderLabelImage();
        rc = writeScrFile(m_fileName, g_CurLabel, m_labelImage, currentQrBlock());
    } else {
        const QImage background = renderLabelImageAll();
        renderLabelImage();
        buildRmlDocument(m_domDocument, m_labelWidthMm, m_labelHeightMm, scene, g_CurLabel, currentQrBlock(),
                         background, m_labelImage);
        rc = writeRmlFile(m_fileName, *m_domDocument);
    }
    if (rc == RmlWouldBeRefused) {
        prompt().message(this, Prompt::Kind::Warning, trMain(QT_TRANSLATE_NOOP("MainWindow", "Warning")),
                         trMain(QT_TRANSLATE_NOOP("MainWindow",
                                                  "The label holds more than a label file can take back: "
                                                  "it was not saved. Remove some pictures or strokes.")),
                         QMessageBox::Yes);
        return -1;
    }
    if (rc != 0) {
        prompt().message(this, Prompt::Kind::Warning, trMain(QT_TRANSLATE_NOOP("MainWindow", "Warning")),
                         trMain(QT_TRANSLATE_NOOP("MainWindow", "Write file failed")), QMessageBox::Yes);
        return -1;
    }
    if (m_qrCodeDialog)
        m_qrCodeDialog->loadSettings();
    applyQrCodeSettings();
    setWindowTitle(m_caption + QLatin1Char(' ') + m_fileName);
    m_modified = false;
    return 0;
}

void MainWindow::onActionNewTriggered() {
    if (!askSaveCurrentFile())
        return;
    if (!m_newLabelDialog)
        m_newLabelDialog = new YxNewDialog(nullptr);
    m_newLabelDialog->setWindowTitle(trMain(QT_TRANSLATE_NOOP("MainWindow", "Custom label size")));
    const int kindIndex = m_labelKindBox ? m_labelKindBox->currentIndex() : 0;
    int width = m_labelWidthMm ? m_labelWidthMm : LabelDefaultMaxWidthMm;
    int maxWidth = LabelDefaultMaxWidthMm;
    if (kindIndex >= LabelKindFirstWide) {
        maxWidth = wideLabelMaxWidth();
        width = qMin(width, maxWidth);
    }
    const int height = m_labelHeightMm ? m_labelHeightMm : LabelDefaultHeightMm;
    m_newLabelDialog->setMaxWidth(maxWidth);
    m_newLabelDialog->setWidth(width);
    m_newLabelDialog->setHeight(height);
    if (m_newLabelDialog->exec() != QDialog::Accepted)
        return;

    startEmptyLabel(kindIndex, m_newLabelDialog->getWidth(), m_newLabelDialog->getHeight());
    m_fileName = QLatin1String("");
    setWindowTitle(m_caption + QLatin1Char(' '));
    m_modified = false;
}

void MainWindow::startEmptyLabel(int kindIndex, int widthMm, int heightMm) {
    YxGraphicsScene *scene = ui->graphicsView->labelScene();
    g_CurLabel = TLabel();
    dropCanvasItem();
    scene->clear();
    ui->graphicsView->resetBackground();
    scene->resetLabel();
    g_CurLabel.Kind = quint8(labelKindByte(qMax(kindIndex, 0)));
    setLabelSize(widthMm, heightMm);
    onDelComponentList(g_CurLabel.Parts, TPartName(0));

    resetQrCodeSettings();
    if (m_qrCodeDialog)
        m_qrCodeDialog->loadSettings();
    applyQrCodeSettings();
}

void MainWindow::onActionOpenTriggered() {
    if (!askSaveCurrentFile())
        return;
    const QString path = prompt().openFileName(this, trMain(QT_TRANSLATE_NOOP("MainWindow", "Select File")),
                                               workFolder(),
                                               trMain(QT_TRANSLATE_NOOP("MainWindow", "SCR Files (*.scr *.rml)")));
    if (path.isEmpty())
        return;
    // The file name follows the label: a file that is not opened leaves the
    // label on show, and the next Save must not write it over that file.
    if (labelFileKind(path) == LabelFileKind::None) {
        prompt().message(this, Prompt::Kind::Warning, trMain(QT_TRANSLATE_NOOP("MainWindow", "Warning")),
                         trMain(QT_TRANSLATE_NOOP("MainWindow", "The file could not be resolved")),
                         QMessageBox::Ok);
        return;
    }
    if (!loadLabelFile(path))
        return;
    onDelComponentList(g_CurLabel.Parts, TPartName(0));
    // Listing the components is no edit: the label is as the file holds it.
    m_modified = false;
}

// ---- label kind and print direction ----

void MainWindow::onLabelKindIndexChanged(int index) {
    // A list being cleared or refilled reports -1: that is no kind.
    const int kind = labelKindByte(index);
    if (kind < 0)
        return;
    const int maxWidth = labelKindMaxWidth(index, wideLabelMaxWidth());
    if (maxWidth < m_labelWidthMm) {
        m_modified = true;
        prompt().message(nullptr, Prompt::Kind::Warning, trMain(QT_TRANSLATE_NOOP("MainWindow", "Warning")),
                         trMain(QT_TRANSLATE_NOOP(
                                    "MainWindow",
                                    "The width cannot be greater than %1, it will be cropped automatically!"))
                             .arg(maxWidth),
                         QMessageBox::Ok);
        setLabelSize(maxWidth, m_labelHeightMm);
    }
    g_CurLabel.Kind = quint8(kind);
    qDebug() << "g_CurLabel.Kind=" << g_CurLabel.Kind;
}

void MainWindow::onLabelPrintDirectIndexChanged(int index) {
    g_CurLabel.PrintDirect = quint8(printDirectionByte(index));
}

// ---- pictures ----

void MainWindow::onActionLoadPicTriggered() {
    const QString path = prompt().openFileName(
        this, trMain(QT_TRANSLATE_NOOP("MainWindow", "Select Img")), programDir(),
        QStringLiteral("Images (*.bmp *.png *.jpg);;BMP (*.bmp);;PNG (*.png);;JPEG (*.jpg *.jpeg);"));
    if (path.isEmpty())
        return;
    YxGraphicsScene *scene = ui->graphicsView->labelScene();
    scene->setCurrentShape(Pixmap);
    insertPicture(path, QPointF(0, 0));
}

void MainWindow::insertPicture(const QString &path, const QPointF &) {
    const YxGraphicsScene::PictureAdded added = ui->graphicsView->labelScene()->addPicture(path);
    if (added == YxGraphicsScene::PictureAdded::Added)
        return;
    const QString text =
        added == YxGraphicsScene::PictureAdded::TooLarge
            ? trMain(QT_TRANSLATE_NOOP("MainWindow", "The picture is too large for a label file (at most %1 x %2 dots, "
                                                     "or as many dots in another shape): it was not inserted."))
                  .arg(largestInsertedPictureSide())
                  .arg(largestInsertedPictureSide())
            : trMain(QT_TRANSLATE_NOOP("MainWindow", "The picture could not be read: it was not inserted."));
    prompt().message(this, Prompt::Kind::Warning, trMain(QT_TRANSLATE_NOOP("MainWindow", "Warning")), text);
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::ShortcutOverride && ui && watched == labelScene()->textEditor()) {
        // The in-place text editor would keep Ctrl+Z and Ctrl+Y for its own
        // typing; left unclaimed, they reach the window's Undo and Redo, so
        // the keyboard does what the Edit menu does.
        const auto *key = static_cast<QKeyEvent *>(event);
        const QKeySequence pressed(int(key->modifiers() & ~Qt::KeypadModifier) | key->key());
        if (pressed == ui->actionUndo->shortcut() || pressed == ui->actionRedo->shortcut())
            return true;
    }
    // Drops reach the view's viewport; both count as the canvas.
    const bool canvas = ui && (watched == ui->graphicsView || watched == ui->graphicsView->viewport());
    if (!canvas)
        return QMainWindow::eventFilter(watched, event);
    if (event->type() == QEvent::DragEnter) {
        static_cast<QDragEnterEvent *>(event)->acceptProposedAction();
        return true;
    }
    if (event->type() == QEvent::Drop) {
        auto *drop = static_cast<QDropEvent *>(event);
        const QMimeData *data = drop->mimeData();
        if (!data || !data->hasUrls())
            return true;
        const QList<QUrl> urls = data->urls();
        if (urls.size() > 1) {
            prompt().message(this, Prompt::Kind::Warning, QStringLiteral("警告"),
                             QStringLiteral("只能处理一个文件！"), QMessageBox::Ok);
            return true;
        }
        YxGraphicsScene *scene = ui->graphicsView->labelScene();
        if (urls.size() == 1 && scene->currentShape() == Pixmap)
            insertPicture(urls.first().toLocalFile(), drop->posF());
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---- the .bin file ----

bool MainWindow::labelFitsScale() {
    const int blocks = labelBitmapBlocks(g_CurLabel.Width, g_CurLabel.Height);
    if (blocks <= MaxLabelBlocks)
        return true;
    const int maxHeightMm = maxLabelHeightMm(g_CurLabel.Width);
    const int heightMm = (g_CurLabel.Height + 7) / 8;
    prompt().message(this, Prompt::Kind::Warning, trMain(QT_TRANSLATE_NOOP("MainWindow", "Warning")),
                     trMain(QT_TRANSLATE_NOOP("MainWindow",
                                              "The label is too large for the scale by %1 mm: at %2 mm wide it "
                                              "may be at most %3 mm high (it needs %4 blocks, the scale takes %5)."))
                         .arg(heightMm - maxHeightMm)
                         .arg(g_CurLabel.Width / 8)
                         .arg(maxHeightMm)
                         .arg(blocks)
                         .arg(int(MaxLabelBlocks)),
                     QMessageBox::Ok);
    return false;
}

void MainWindow::on_actionSaveToBin_triggered() {
    if (!labelFitsScale())
        return;
    const QString start = g_YxConfig ? g_YxConfig->labelBinFile() : QString();
    QString name = prompt().saveFileName(this, trMain(QT_TRANSLATE_NOOP("MainWindow", "Save File")), start,
                                         QStringLiteral("bin Files (*.bin)"));
    if (name.isEmpty())
        return;
    // The scale tools look for ".bin": a name typed without a suffix gets it.
    if (QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".bin");
    renderLabelImage();
    const SceneSettings settings = currentSceneSettings();
    LabelEncodeOptions options;
    options.companyID = g_YxConfig ? g_YxConfig->companyID() : settings.companyID;
    options.printWeightUnit = settings.printWeightUnit;
    options.forBinFile = true;
    options.includeFormat2 = true;
    if (exportLabelBin(1, name, g_CurLabel, m_labelImage, currentQrBlock(), options) != 0) {
        // A file that was not written must not look saved.
        prompt().message(this, Prompt::Kind::Warning, trMain(QT_TRANSLATE_NOOP("MainWindow", "Warning")),
                         trMain(QT_TRANSLATE_NOOP("MainWindow", "Write file failed")), QMessageBox::Yes);
        return;
    }
    if (g_YxConfig)
        g_YxConfig->setLabelBinFile(name);
    // The label itself stays as it was (title, file name, modified flag):
    // the user is told where the scale's file went.
    prompt().message(this, Prompt::Kind::Information, trMain(QT_TRANSLATE_NOOP("MainWindow", "Info")),
                     trMain(QT_TRANSLATE_NOOP("MainWindow", "The label was saved for the scale as %1")).arg(name),
                     QMessageBox::Ok);
}

// ---- sending and reading back ----

void MainWindow::onActionDownloadLabel() {
    if (!labelFitsScale())
        return;
    if (m_qrCodeDialog) {
        // The dialog writes the block back in a layout of its own (row
        // separators, trailing bytes): when that says what the label's block
        // says, the label's own bytes are sent, so that the scale holds, and
        // a read-back returns, the block the label file holds.
        const QByteArray held = currentQrBlock();
        m_qrCodeDialog->saveSettings();
        if (qrBlocksSayTheSame(reinterpret_cast<const quint8 *>(held.constData()), g_QRData))
            std::memcpy(g_QRData, held.constData(), QrBlockSize);
    }
    communicate(1);
}

void MainWindow::onActonUploadLabel() {
    if (!askSaveCurrentFile())
        return;
    communicate(0);
}

void MainWindow::onActionDownloadFnt_triggered() {
    communicate(2);
}

// ---- a label read back from a scale ----

void MainWindow::refreshAfterUpload() {
    qDebug() << "uploadUpdateInterface1";
    YxGraphicsScene *scene = ui->graphicsView->labelScene();
    dropCanvasItem();
    scene->clear();
    m_canvasItem = new YxCanvasGraphicsItem(QPixmap(), nullptr);
    m_canvasItem->setZValue(-1);
    setLabelSize(g_CurLabel.Width / 8, g_CurLabel.Height / 8);
    if (m_qrCodeDialog)
        m_qrCodeDialog->loadSettings();
    applyQrCodeSettings();
    scene->addComponentItem();
    m_labelImage = g_LabelImage.copy();
    const QPixmap pixmap = QPixmap::fromImage(m_labelImage);
    if (!pixmap.isNull()) {
        if (m_canvasItem->scene())
            m_canvasItem->scene()->removeItem(m_canvasItem);
        m_canvasItem->setPixmap(pixmap);
        scene->addItem(m_canvasItem);
    } else {
        // Never shown: nothing else owns it.
        delete m_canvasItem;
        m_canvasItem = nullptr;
    }
    if (m_labelKindBox) {
        // A kind the list does not offer (F0/F1 switched off) keeps the entry.
        const int index = labelKindIndex(g_CurLabel.Kind);
        if (index < m_labelKindBox->count())
            m_labelKindBox->setCurrentIndex(index);
    }
    m_fileName = QLatin1String("");
    setWindowTitle(m_caption + QLatin1Char(' ') + m_fileName);
    m_modified = true;
}

// ---- tax names ----

void MainWindow::setupTaxActions() {
    if (!(g_YxConfig && g_YxConfig->isShowVAT()))
        return;
    for (int part = 0; part < PartCount; ++part) {
        const LabelPartInfo &info = labelPart(part);
        if (!info.taxName)
            continue;
        const QString text = trMain(info.taxName);
        if (auto *action = findChild<QAction *>(QLatin1String(info.action))) {
            action->setText(text);
            action->setToolTip(text);
            if (info.taxIcon)
                action->setIcon(QIcon(editorImagePath(QLatin1String(info.taxIcon))));
        }
        m_partNames[part] = text;
    }
}

// ---- exit, close, About ----

void MainWindow::onActionExitTriggered() {
    close();
}

void MainWindow::closeEvent(QCloseEvent *event) {
    if (!askSaveCurrentFile()) {
        event->ignore();
        return;
    }
    if (g_YxConfig)
        g_YxConfig->setFileName(m_fileName); // written through at once
    event->accept();
}

void MainWindow::onActionAbout() {
    YxAboutDialog about(nullptr);
    about.exec();
}

// ---- panels and drawing settings ----

void MainWindow::onActionComponetPanel(bool on) {
    ui->ComponentToolBar->setVisible(on);
}

void MainWindow::onActionComponetProperty(bool on) {
    ui->frame->setVisible(on);
}

void MainWindow::onTabWidgetCurrentChanged(int index) {
    if (index == 1)
        onClickDrawComponent();
    else
        onClickDrawBackGround();
}

void MainWindow::onLineWidthCurrentIndexChanged(int index) {
    if (!m_lineWidthBox)
        return;
    m_penWidth = m_lineWidthBox->itemData(index, Qt::UserRole).toInt();
    ui->graphicsView->labelScene()->setPenWidth(m_penWidth);
}

void MainWindow::onBrushStyleCurrentIndexChanged(int index) {
    if (!m_brushStyleBox)
        return;
    m_brushStyle = m_brushStyleBox->itemData(index, Qt::UserRole).toInt();
    ui->graphicsView->setBackgroundBrushStyle(m_brushStyle);
    ui->graphicsView->labelScene()->setBrushStyle(m_brushStyle);
}

void MainWindow::onCurrentFontChanged(const QFont &) {
    applyDrawingFont();
    m_modified = true;
}

void MainWindow::onFontSizeCurrentIndexChanged(int) {
    applyDrawingFont();
    m_modified = true;
}

void MainWindow::onActionFontConfig() {
    applyDrawingFont();
}

void MainWindow::on_actionFont_triggered() {}

void MainWindow::on_actionNew_triggered() {}

void MainWindow::on_actionResize_triggered() {}

void MainWindow::on_actionDownload_label_triggered() {}

// Both renders leave the drawing tool through the window, so that the
// checked action and the cursor follow the canvas back to the select tool.
void MainWindow::renderLabelImage() {
    stopDrawing();
    m_labelImage = ::renderLabelImage(ui->graphicsView, LabelRenderMode::WithoutComponents);
}

QImage MainWindow::renderLabelImageAll() {
    stopDrawing();
    return ::renderLabelImage(ui->graphicsView, LabelRenderMode::BackgroundOnly);
}

} // namespace labeleditor
