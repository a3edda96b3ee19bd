// Reading label files into the window: the binary ".scr" and the XML ".rml"
// label, and the file the command line names.
#include "mainwindow.h"

#include "editorstartup.h"
#include "labelbitmap.h"
#include "labeldocument.h"
#include "labelitems.h"
#include "prompt.h"
#include "qrcodesetdialog.h"
#include "qrsettings.h"
#include "ui_labelmainwindow.h"
#include "yxgraphicsscene.h"
#include "yxlabelgraphicsview.h"

#include <QComboBox>
#include <QCoreApplication>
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

} // namespace

LabelFileKind labelFileKind(const QString &path) {
    const QString suffix = suffixOf(path);
    if (suffix.compare(QLatin1String("scr"), Qt::CaseInsensitive) == 0)
        return LabelFileKind::Scr;
    if (suffix.compare(QLatin1String("rml"), Qt::CaseInsensitive) == 0)
        return LabelFileKind::Rml;
    return LabelFileKind::None;
}

void MainWindow::loadLabelFile(const QString &path) {
    switch (labelFileKind(path)) {
    case LabelFileKind::Scr:
        loadScrFile(path);
        break;
    case LabelFileKind::Rml:
        loadRmlFile(path);
        break;
    case LabelFileKind::None:
        break;
    }
}

void MainWindow::loadScrFile(const QString &path) {
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    LoadedScrLabel label;
    switch (readScrForEditor(path, label)) {
    case LabelLoadStatus::Ok:
        break;
    case LabelLoadStatus::Missing:
        return;
    case LabelLoadStatus::OpenFailed:
        prompt().message(this, Prompt::Kind::Warning, trMain(QT_TRANSLATE_NOOP("MainWindow", "Warning")),
                         trMain(QT_TRANSLATE_NOOP("MainWindow", "Load file failed")), QMessageBox::Yes);
        return;
    case LabelLoadStatus::Unresolved:
        prompt().message(this, Prompt::Kind::Warning, trMain(QT_TRANSLATE_NOOP("MainWindow", "Warning")),
                         trMain(QT_TRANSLATE_NOOP("MainWindow", "The file could not be resolved")),
                         QMessageBox::Yes);
        return;
    }
    installLoadedLabel(applyScrLabel(labelScene(), label), label.record.Width, label.record.Height,
                       label.image);
    m_loadBuffers.packed = imageToMonoBitmap(label.image);
    finishLoad(path);
}

void MainWindow::loadRmlFile(const QString &path) {
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    RmlLabelFile file;
    if (readRmlForEditor(path, file) != LabelLoadStatus::Ok)
        return; // a missing or unreadable XML label is ignored without a message
    *m_domDocument = file.document;
    const QImage image = monoBitmapToImage(file.backgroundPic, file.widthMm * 8, file.heightMm * 8);
    installLoadedLabel(applyRmlLabel(labelScene(), file), qint16(file.widthMm * 8), qint16(file.heightMm * 8),
                       image);
    m_loadBuffers.packed = file.backgroundPic;
    finishLoad(path);
}

void MainWindow::installLoadedLabel(YxCanvasGraphicsItem *canvas, qint16 widthDots, qint16 heightDots,
                                    const QImage &image) {
    // The scene owns the background item even when the file had no picture,
    // so that no item is left without an owner when the next label comes.
    if (canvas && !canvas->scene())
        labelScene()->addItem(canvas);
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
