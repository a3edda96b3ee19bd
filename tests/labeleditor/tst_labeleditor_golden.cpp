// Golden labels: for every component kind the user can place and every
// barcode format, a label holding that one component is made in the editor
// as a user makes it, sent as the label sending makes it (record, bitmap
// and QR block into frames), taken back as a scale keeps it (the frames
// decoded; the record the editor sent where the frames carry it), shown in
// a fresh editor as a label read back from a scale, and
// its dots compared one by one with the committed 1-bit picture of that
// kind (tests/labeleditor/golden/). A picture that differs, or a kind that
// has none yet, is written to build/golden/ beside the message, so that a
// change in rendering is a changed picture in review: look at it and copy
// it over the committed one when the change is meant. The labels are drawn
// in the font set of golden-fonts.conf (FONTCONFIG_FILE, set by CTest), so
// that the dots do not hang on the machine's fonts.

#include "fixture_editor.h"

#include "labeldoc/labelbitmap.h"
#include "labeldoc/labelframes.h"
#include "labeldoc/labelparts.h"
#include "labeldoc/labelreadback.h"
#include "labeleditor/editorcommprocess.h"
#include "labeleditor/mainwindow.h"
#include "labeleditor/propertypanel.h"
#include "ui_labelmainwindow.h"
#include "labeldoc/ui/yxgraphicsscene.h"
#include "labeldoc/ui/yxlabelgraphicsview.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFontInfo>
#include <QGraphicsSceneMouseEvent>
#include <QImage>
#include <QPainter>
#include <QtTest>

#include <cstring>
#include <zint.h>

using labeleditor::MainWindow;

namespace {

const int LabelWidthMm = 56, LabelHeightMm = 40;
const QPointF PlacedAt(16, 16);

QString goldenDir() {
    return qEnvironmentVariable("VKT_SOURCE_DIR") + QStringLiteral("/tests/labeleditor/golden");
}

// build/golden, beside build/screens.
QString actualDir() {
    const QString screens = qEnvironmentVariable("VKT_SCREENS_DIR");
    return (screens.isEmpty() ? QDir::currentPath() : screens + QStringLiteral("/..")) + QStringLiteral("/golden");
}

// A file name of the kind: letters and digits of its name.
QString fileNameOf(const QString &prefix, int number, const QString &name) {
    QString clean;
    for (const QChar c : name)
        clean += c.isLetterOrNumber() ? c : QLatin1Char('_');
    return QStringLiteral("%1-%2-%3.png").arg(prefix).arg(number, 2, 10, QLatin1Char('0')).arg(clean);
}

// The component tool pressed and released on the canvas, as a mouse does.
void pressCanvas(YxGraphicsScene *scene, QPointF at) {
    QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
    press.setScenePos(at);
    press.setButton(Qt::LeftButton);
    press.setButtons(Qt::LeftButton);
    press.setAccepted(false);
    QApplication::sendEvent(scene, &press);
    QGraphicsSceneMouseEvent release(QEvent::GraphicsSceneMouseRelease);
    release.setScenePos(at);
    release.setButton(Qt::LeftButton);
    release.setAccepted(false);
    QApplication::sendEvent(scene, &release);
}

// The label as the scale keeps it: the frames of the sending, decoded as a
// label read back. Empty message on success.
QString sendAndTakeBack(const labeleditor::TransferLabel &sent, TLabel &record, QImage &image, QByteArray &qr) {
    const int frameForm = 0;
    QList<LabelBlock> blocks;
    if (encodeLabelBlocks(sent.label, imageToMonoBitmap(sent.image), sent.qrBlock, LabelEncodeOptions(), blocks) != 0)
        return QStringLiteral("the label was not encoded");
    if (blocks.size() < 2)
        return QStringLiteral("no format blocks");
    TLabel blank;
    blank.Kind = sent.label.Kind;
    LabelReadBack back(blank, frameForm, false);
    if (back.takeFormat1(wrapLabelBlock(blocks.at(0), frameForm)) != LabelReadBack::Ok ||
        back.takeFormat2(wrapLabelBlock(blocks.at(1), frameForm)) != LabelReadBack::Ok)
        return QStringLiteral("the format blocks were not taken back");
    // The bitmap's blocks, then the four of the QR block.
    if (back.blockCount() + 4 != blocks.size() - 2)
        return QStringLiteral("%1 blocks sent, %2 taken back").arg(blocks.size() - 2).arg(back.blockCount() + 4);
    for (int k = 0; k < back.blockCount() + 4; ++k)
        if (back.takeBlock(k, wrapLabelBlock(blocks.at(2 + k), frameForm)) != LabelReadBack::Ok)
            return QStringLiteral("block %1 was not taken back").arg(k);
    record = back.record();
    image = back.image();
    qr = back.qrBlock();
    return QString();
}

// Every item at one pixel per dot, as 1-bit dots by the sending's own rule
// (a pixel darker than 160 is a dot).
QImage labelDots(MainWindow *w) {
    YxGraphicsScene *scene = w->labelScene();
    scene->setSelectMode(true);
    scene->setCurrentShape(Cursor);
    scene->clearAllMarks();
    const int width = g_CurLabel.Width, height = g_CurLabel.Height;
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        w->form()->graphicsView->render(&painter, QRectF(0, 0, width, height), QRect(0, 0, width, height),
                                        Qt::KeepAspectRatio);
    }
    const QImage alpha = monoBitmapToImage(imageToMonoBitmap(image), width, height);
    QImage dots(width, height, QImage::Format_Mono);
    dots.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            dots.setPixel(x, y, qAlpha(alpha.pixel(x, y)) > 127 ? 1 : 0);
    return dots;
}

int differingDots(const QImage &a, const QImage &b) {
    if (a.size() != b.size())
        return -1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += (qGray(a.pixel(x, y)) < 128) != (qGray(b.pixel(x, y)) < 128);
    return n;
}

} // namespace

class TstLabelEditorGolden : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // The barcodes are drawn by the system's libzint, not a stand-in.
        QVERIFY(ZBarcode_Version() > 0);
        QVERIFY2(QDir(goldenDir()).exists(), qPrintable(goldenDir()));
        // Every family asked for, and the default, is the set's font.
        for (const QString &family : {QStringLiteral("Arial"), QStringLiteral("Aharoni"), QFont().family()})
            QVERIFY2(QFontInfo(QFont(family)).family() == QLatin1String("DejaVu Sans"),
                     qPrintable(family + QStringLiteral(" is drawn in ") + QFontInfo(QFont(family)).family() +
                                QStringLiteral(": run with FONTCONFIG_FILE=tests/labeleditor/golden-fonts.conf")));
    }

    void sentLabelMatchesGolden_data() {
        QTest::addColumn<int>("part");
        QTest::addColumn<int>("barcodeFormat");
        QTest::addColumn<int>("direction"); // -1: as placed
        QTest::addColumn<int>("alignment"); // -1: as placed
        QTest::addColumn<QString>("fileName");
        for (int part = 0; part < PartCount; ++part) {
            const LabelPartInfo &info = labelPart(part);
            // Kinds without an action are never placed by a user.
            if (!info.action)
                continue;
            // Named after the tool that places it (its action, without the
            // "action" prefix): unique, and the same in every language.
            const QString name =
                fileNameOf(QStringLiteral("component"), part, QLatin1String(info.action).mid(int(qstrlen("action"))));
            QTest::newRow(qPrintable(name)) << part << -1 << -1 << -1 << name;
        }
        // What the kinds' rows say of their layout shows when a component is
        // turned (its extent across and along the label) or aligned right
        // (its sample padded): one kind of each layout.
        const int turned[] = {PartName, PartPluName2, PartUnitPrice, PartWeight, PartMessage1, PartHead,
                              PartBottom, PartTemporaryInfo};
        for (const int part : turned) {
            const QString name = fileNameOf(QStringLiteral("turned"), part,
                                            QLatin1String(labelPart(part).action).mid(int(qstrlen("action"))));
            QTest::newRow(qPrintable(name)) << part << -1 << 2 << -1 << name;
        }
        const int aligned[] = {PartUnitPrice, PartPrice, PartMessage1};
        for (const int part : aligned) {
            const QString name = fileNameOf(QStringLiteral("right"), part,
                                            QLatin1String(labelPart(part).action).mid(int(qstrlen("action"))));
            QTest::newRow(qPrintable(name)) << part << -1 << -1 << 2 << name;
        }
        const QStringList formats = labeleditor::barcodeFormatNames();
        for (int format = 0; format < formats.size(); ++format) {
            const QString name = fileNameOf(QStringLiteral("barcode"), format, formats.at(format));
            QTest::newRow(qPrintable(name)) << int(PartBarCode) << format << -1 << -1 << name;
        }
    }
    void sentLabelMatchesGolden() {
        QFETCH(int, part);
        QFETCH(int, barcodeFormat);
        QFETCH(int, direction);
        QFETCH(int, alignment);
        QFETCH(QString, fileName);
        EditorFixture f;
        MainWindow *w = f.build();
        w->setLabelSize(LabelWidthMm, LabelHeightMm);
        YxGraphicsScene *scene = w->labelScene();
        QAction *action = editorAction(w, labelPart(part).action);
        QVERIFY(action);
        action->trigger();
        pressCanvas(scene, PlacedAt);
        QCOMPARE(int(g_CurLabel.Parts[part].OnLabel), 1);
        TPart &placed = g_CurLabel.Parts[part];
        if (barcodeFormat >= 0)
            placed.Black_Print = qint16(barcodeFormat);
        if (direction >= 0)
            placed.Style = quint16((placed.Style & ~0x0F) | direction);
        if (alignment >= 0)
            placed.Black_Print = qint16(alignment);
        if (barcodeFormat >= 0 || direction >= 0 || alignment >= 0)
            scene->updateComponentItems();

        TLabel record;
        QImage bitmap;
        QByteArray qr;
        const labeleditor::TransferLabel sent = w->labelForTransfer();
        const QString failed = sendAndTakeBack(sent, record, bitmap, qr);
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        // The frames place the component where it was drawn. A scale keeps
        // no more of a component than its format element (no width, no
        // rows), so the editor takes back the record it sent when the
        // elements match, and so does this test.
        QCOMPARE(int(record.Parts[part].OnLabel), 1);
        QCOMPARE(record.Parts[part].Left, sent.label.Parts[part].Left);
        QCOMPARE(record.Parts[part].Top, sent.label.Parts[part].Top);

        // A fresh editor shows the label as the scale holds it: the bitmap
        // from the frames, the component drawn from its record.
        MainWindow *shown = f.build();
        g_CurLabel = sent.label;
        std::memcpy(g_QRData, qr.constData(), size_t(qMin(qr.size(), int(QrBlockSize))));
        g_LabelImage = bitmap;
        shown->refreshAfterUpload();
        const QImage actual = labelDots(shown);
        QVERIFY(!actual.isNull());

        const QString goldenPath = goldenDir() + QLatin1Char('/') + fileName;
        const QImage golden(goldenPath);
        const int differing = golden.isNull() ? -1 : differingDots(golden, actual);
        if (differing == 0)
            return;
        QDir().mkpath(actualDir());
        const QString actualPath = QDir(actualDir()).absoluteFilePath(fileName);
        QVERIFY(actual.save(actualPath, "PNG"));
        if (golden.isNull())
            QFAIL(qPrintable(QStringLiteral("no golden picture %1 for this kind: the label as sent is in %2; look at it "
                                            "and commit it there")
                                 .arg(goldenPath, actualPath)));
        QFAIL(qPrintable(QStringLiteral("%1 dots differ from %2 (sizes %3 x %4 against %5 x %6): the label as sent "
                                        "is in %7")
                             .arg(differing)
                             .arg(goldenPath)
                             .arg(actual.width())
                             .arg(actual.height())
                             .arg(golden.width())
                             .arg(golden.height())
                             .arg(actualPath)));
    }
};

QTEST_MAIN(TstLabelEditorGolden)
#include "tst_labeleditor_golden.moc"
