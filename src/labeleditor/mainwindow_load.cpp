// Reading label files into the window: the binary ".scr" and the XML ".rml"
// label, and the file the command line names.
#include "labeleditor/mainwindow.h"

#include "labeleditor/editorstartup.h"
#include "labeldoc/labelbitmap.h"
#include "labeldoc/ui/labeldocument.h"
#include "labeldoc/ui/labelitems.h"
#include "labeleditor/labelrules.h"
#include "app/ui/prompt.h"
#include "labeldoc/ui/qrcodesetdialog.h"
#include "labeldoc/qrsettings.h"
#include "ui_labelmainwindow.h"
#include "labeldoc/ui/yxgraphicsscene.h"
#include "labeldoc/ui/yxlabelgraphicsview.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace labeleditor {

namespace {

// The window's messages are translated in the context of its form.
QString trMain(const char *text) {
    return QCoreApplication::translate("MainWindow", text);
}

QString suffixOf(const QString &path) {
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    if (dot < 0 || dot < slash)
        return QString();
    return path.mid(dot + 1);
}

QString millimetres(int dots) {
    return QString::number(dots / 8.0);
}

// False, after the warning the status calls for, when a loader must stop;
// record: what the file claims, for a label too large.
bool loadMayGoOn(QWidget *window, LabelLoadStatus status, const QString &path = QString(),
                 const TLabel &record = TLabel()) {
    switch (status) {
    case LabelLoadStatus::Ok:
        return true;
    case LabelLoadStatus::Missing:
        return false;
    case LabelLoadStatus::OpenFailed:
        prompt().message(window, Prompt::Kind::Warning, trMain(QT_TRANSLATE_NOOP("MainWindow", "Warning")),
                         trMain(QT_TRANSLATE_NOOP("MainWindow", "Load file failed")), QMessageBox::Ok);
        return false;
    case LabelLoadStatus::Unresolved:
        prompt().message(window, Prompt::Kind::Warning, trMain(QT_TRANSLATE_NOOP("MainWindow", "Warning")),
                         trMain(QT_TRANSLATE_NOOP("MainWindow", "The file could not be resolved")),
                         QMessageBox::Ok);
        return false;
    case LabelLoadStatus::TooLarge:
        prompt().message(window, Prompt::Kind::Warning, trMain(QT_TRANSLATE_NOOP("MainWindow", "Warning")),
                         trMain(QT_TRANSLATE_NOOP("MainWindow", "%1 holds a label of %2 x %3 mm, larger than the "
                                                                "largest label of %4 x %5 mm: it was not opened."))
                             .arg(QDir::toNativeSeparators(path), millimetres(record.Width),
                                  millimetres(record.Height), QString::number(MaxLabelWidthMm),
                                  QString::number(MaxLabelHeightMm)),
                         QMessageBox::Ok);
        return false;
    }
    return false;
}

} // namespace

LabelFileKind labelFileKind(const QString &path) {
    const QString suffix = suffixOf(path);
    if (suffix.compare(QLatin1String("scr"), Qt::CaseInsensitive) == 0)
        return LabelFileKind::Scr;
    if (suffix.compare(QLatin1String("rml"), Qt::CaseInsensitive) == 0)
        return LabelFileKind::Rml;
    return LabelFileKind::None;
}

bool MainWindow::loadLabelFile(const QString &path) {
    switch (labelFileKind(path)) {
    case LabelFileKind::Scr:
        return loadScrFile(path);
    case LabelFileKind::Rml:
        return loadRmlFile(path);
    case LabelFileKind::None:
        break;
    }
    return false;
}

bool MainWindow::loadScrFile(const QString &path) {
    if (path.isEmpty() || !QFileInfo::exists(path))
        return false;
    LoadedScrLabel label;
    if (!loadMayGoOn(this, readScrForEditor(path, label), path, label.record))
        return false;
    if (label.emptyLabel) {
        // A label file made but never drawn (the manager's new label file):
        // the user draws the label into it.
        startEmptyLabel(0, LabelDefaultMaxWidthMm, LabelDefaultHeightMm);
        if (m_labelKindBox)
            m_labelKindBox->setCurrentIndex(0);
        m_labelImage = QImage();
        g_LabelImage = QImage();
        m_loadBuffers = LoadBuffers();
        finishLoad(path);
        return true;
    }
    dropCanvasItem();
    installLoadedLabel(applyScrLabel(labelScene(), label), label.record.Width, label.record.Height,
                       label.image);
    m_loadBuffers.packed = label.bitmap;
    finishLoad(path);
    return true;
}

bool MainWindow::loadRmlFile(const QString &path) {
    if (path.isEmpty() || !QFileInfo::exists(path))
        return false;
    RmlLabelFile file;
    if (!loadMayGoOn(this, readRmlForEditor(path, file)))
        return false;
    *m_domDocument = file.document;
    const QImage image = monoBitmapToImage(file.backgroundPic, file.widthMm * 8, file.heightMm * 8);
    dropCanvasItem();
    installLoadedLabel(applyRmlLabel(labelScene(), file), qint16(file.widthMm * 8), qint16(file.heightMm * 8),
                       image);
    // The kind list's handler may have cropped the label to its kind's width:
    // the record of the file is what the label keeps.
    g_CurLabel = file.hasComponent ? file.record : TLabel();
    m_loadBuffers.packed = file.backgroundPic;
    // An opened label is edited on its component layer, whichever tab was shown.
    onClickDrawBackGround();
    onClickDrawComponent();
    finishLoad(path);
    return true;
}

void MainWindow::dropCanvasItem() {
    if (m_canvasItem && !m_canvasItem->scene())
        delete m_canvasItem;
    m_canvasItem = nullptr;
}

void MainWindow::installLoadedLabel(YxCanvasGraphicsItem *canvas, qint16 widthDots, qint16 heightDots,
                                    const QImage &image) {
    // A label without a picture (0 x 0 among others) has no background item
    // in the scene: the window keeps it until the next label replaces it.
    m_canvasItem = canvas;
    // The record keeps its own dot size (which need not be whole millimetres).
    const TLabel record = g_CurLabel;
    setLabelSize(widthDots / 8, heightDots / 8);
    g_CurLabel.Width = record.Width;
    g_CurLabel.Height = record.Height;
    m_qrCodeDialog->loadSettings();
    applyQrCodeSettings();
    m_labelImage = image;
    m_loadBuffers.expanded =
        image.isNull() ? QByteArray() : QByteArray(reinterpret_cast<const char *>(image.constBits()),
                                                   int(image.sizeInBytes()));
    if (m_labelKindBox) {
        const int index = g_CurLabel.Kind > 5 ? g_CurLabel.Kind - 6 : 0;
        if (index < m_labelKindBox->count())
            m_labelKindBox->setCurrentIndex(index);
    }
}

void MainWindow::finishLoad(const QString &path) {
    m_fileName = path;
    setWindowTitle(m_caption + QLatin1Char(' ') + path);
    m_modified = false;
}

QString openCommandLineLabel(MainWindow &window, const QStringList &args) {
    if (args.isEmpty())
        return QString();
    const QString path = args.first();
    if (labelFileKind(path) == LabelFileKind::None)
        return QString();
    window.loadLabelFile(path);
    return path;
}

} // namespace labeleditor
