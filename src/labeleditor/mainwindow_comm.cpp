// The label size, the width entry of the property panel and the entry to the
// three scale transfers.
#include "labeleditor/mainwindow.h"

#include "labeleditor/editorcommconfig.h"
#include "labeleditor/editorcommprocess.h"
#include "labeleditor/editorconfig.h"
#include "labelitems.h"
#include "labelparts.h"
#include "labelrender.h"
#include "prompt.h"
#include "qrsettings.h"
#include "ui_labelmainwindow.h"
#include "yxgraphicsscene.h"
#include "yxlabelgraphicsview.h"
#include "yxnewdialog.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFontComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace labeleditor {

namespace {

// Looks the text up in the "MainWindow" context at run time. Callers wrap their literals in
// QT_TRANSLATE_NOOP, because the translation tools cannot collect a string that arrives here as a
// variable.
QString trWindow(const char *source) {
    return QCoreApplication::translate("MainWindow", source);
}

// The widest label of the kinds D0..E1; F0 and F1 take the width of vctdata.dat.
constexpr int NarrowKindsMaxWidthMm = 56;
// Zero-based position in the kind box: indexes 0 to 9 keep the narrow limit, and index 10 is the
// first to get the wide one.
constexpr int LastNarrowKindIndex = 9;

} // namespace

// Sets the size in the window, the record, the canvas and the view together. Everything drawn uses
// 8 dots per millimetre, so 40 x 30 mm becomes 320 x 240 dots. A zero in either dimension still
// reaches the record and the button text, but hides the view and leaves the canvas item at its
// former size.
void MainWindow::setLabelSize(int widthMm, int heightMm) {
    m_labelWidthMm = widthMm;
    m_labelHeightMm = heightMm;
    ui->scrollAreaWidgetContents->setMinimumHeight(heightMm * 8 + 8);
    g_CurLabel.Width = qint16(widthMm * 8);
    g_CurLabel.Height = qint16(heightMm * 8);
    const bool sized = widthMm != 0 && heightMm != 0;
    if (m_canvasItem && sized)
        m_canvasItem->setBoxSize(widthMm * 8, heightMm * 8);
    if (m_labelSizeButton)
        m_labelSizeButton->setText(QStringLiteral("%1X%2mm").arg(widthMm).arg(heightMm));
    if (sized) {
        ui->graphicsView->show();
        ui->graphicsView->setLabelSize(widthMm, heightMm);
    } else {
        ui->graphicsView->hide();
    }
}

// The dialog is kept between calls, so its title, sizes and limit are set afresh each time before
// it opens.
void MainWindow::onActionResizeTriggered() {
    if (!m_resizeDialog)
        m_resizeDialog = new YxNewDialog(nullptr);
    m_resizeDialog->setWindowTitle(trWindow(QT_TRANSLATE_NOOP("MainWindow", "Modify label size")));
    m_resizeDialog->setWidth(m_labelWidthMm);
    int largest = NarrowKindsMaxWidthMm;
    // Without the kind box or the loaded configuration the limit stays at 56 mm.
    if (m_labelKindBox && m_labelKindBox->currentIndex() > LastNarrowKindIndex && g_VerContrlConfig)
        largest = g_VerContrlConfig->maxLabelF0F1Width();
    m_resizeDialog->setMaxWidth(largest);
    m_resizeDialog->setHeight(m_labelHeightMm);
    if (m_resizeDialog->exec() == QDialog::Accepted) {
        setLabelSize(m_resizeDialog->getWidth(), m_resizeDialog->getHeight());
        m_modified = true;
    }
}

// Applies the width entry to the current component. Text that is no number counts as 0, which is
// refused where the part has a maxCount and stored as 0 where it has none.
void MainWindow::checkRowCount() {
    QLineEdit *edit = ui->WidthEdit;
    if (!edit->isEnabled())
        return;
    const int part = int(m_curPartName);
    if (part < 0 || part >= PartCount)
        return;
    bool ok = false;
    int value = edit->text().toInt(&ok, 10);
    if (!ok)
        value = 0;

    // A width that travels as a count in four bits of byte 7 (the prices)
    // takes only the counts its row allows.
    const LabelPartInfo &info = labelPart(part);
    const int upper = info.maxCount;
    QString message;
    if (upper == 10)
        message = trWindow(QT_TRANSLATE_NOOP("MainWindow", "The total number of rows can only be between 1~10"));
    else if (upper > 0)
        message = trWindow(QT_TRANSLATE_NOOP("MainWindow", "The total number of rows can only be between %1~%2")).arg(1).arg(upper);
    // With a maxCount of 10, an entry of 11 brings the message and returns the focus; the record
    // keeps its old width.
    if (upper > 0 && (value < 1 || value > upper)) {
        prompt().message(nullptr, Prompt::Kind::Critical, trWindow(QT_TRANSLATE_NOOP("MainWindow", "Error")), message, QMessageBox::Ok);
        edit->setFocus();
        return;
    }

    TPart &p = g_CurLabel.Parts[part];
    // Leaving here on an equal value spares the rebuild and the change mark when both width slots
    // fire for one entry.
    if (value == p.Width)
        return;
    p.Width = qint16(value);
    if (info.nameLayout) {
        // On a 320 dot label with a 16 dot font perRow is 320 / 16 + 1 = 21, so a width of 20
        // gives 1 row and 21 gives 2.
        const int perRow = g_CurLabel.Width / fontDotWidth(p.Font) + 1;
        p.Rows = qint16(value / perRow + 1);
    }
    // Entry 0 of the list means one row; onRowPropCurrentIndexChanged does the reverse and stores
    // index + 1.
    ui->RowPropList->setCurrentIndex(p.Rows - 1);
    if (YxGraphicsScene *scene = labelScene())
        scene->updateComponentItem();
    m_modified = true;
}

// Only operation 2 asks about the font; for the others makeFont stays false. The job code and font
// go into the reused dialog before exec, and a rejected dialog ends without a message.
void MainWindow::communicate(int operation) {
    stopDrawing();
    if (!m_commDialog)
        m_commDialog = new YxCommunicationConfig(nullptr);
    m_commDialog->setJobCode(operation);
    bool makeFont = false;
    if (operation == 2)
        makeFont = prompt().message(nullptr, Prompt::Kind::Information, trWindow(QT_TRANSLATE_NOOP("MainWindow", "Info")),
                                    trWindow(QT_TRANSLATE_NOOP("MainWindow", "Do you want to regenerate the font")),
                                    QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    m_commDialog->setFontParams(m_scaleFontBox ? m_scaleFontBox->currentFont().family() : QString(), makeFont);
    if (m_commDialog->exec() == QDialog::Accepted)
        prompt().message(nullptr, Prompt::Kind::Information, trWindow(QT_TRANSLATE_NOOP("MainWindow", "Info")), trWindow(QT_TRANSLATE_NOOP("MainWindow", "Communication End")),
                         QMessageBox::Ok);
}

void MainWindow::emitCreateFontProcess(const QString &text, int current, int total) {
    emit CreateFontProcess(text, current, total);
}

TransferLabel MainWindow::labelForTransfer() {
    stopDrawing();
    TransferLabel t;
    // Must run before the image is taken, or the transfer would carry the picture of an earlier
    // state.
    renderLabelImage();
    t.image = m_labelImage;
    m_labelImage = t.image;
    t.label = g_CurLabel;
    // This constructor copies the bytes, so later changes to g_QRData do not reach the transfer.
    // The array must hold at least QrBlockSize bytes.
    t.qrBlock = QByteArray(reinterpret_cast<const char *>(g_QRData), QrBlockSize);
    return t;
}

} // namespace labeleditor
