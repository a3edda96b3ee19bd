// The ".rml" label file as the editor's user meets it: what was drawn on top
// stays on top after a save and a reopen.

#include "fixture_editor.h"
#include "hiddenchunks.h"

#include "manager/labelfiles.h"
#include "labeldoc/labelformat.h"
#include "labeldoc/ui/labelitems.h"
#include "labeleditor/mainwindow.h"
#include "labeldoc/rmlfile.h"
#include "ui_labelmainwindow.h"
#include "labeldoc/ui/yxgraphicsscene.h"
#include "labeldoc/ui/yxlabelgraphicsview.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QtTest>

#include <functional>

#include <QtEndian>

using labeleditor::MainWindow;

namespace {

// Mouse events through the window system, as a user's mouse gives them.
struct Mouse {
    MainWindow *w;
    QPoint at(QPoint canvasPos) const { return w->form()->graphicsView->viewport()->mapTo(w, canvasPos); }
    void stroke(const QList<QPoint> &points) const {
        QTest::mousePress(w->windowHandle(), Qt::LeftButton, Qt::NoModifier, at(points.first()));
        for (int i = 1; i < points.size(); ++i)
            QTest::mouseMove(w->windowHandle(), at(points.at(i)));
        QTest::mouseRelease(w->windowHandle(), Qt::LeftButton, Qt::NoModifier, at(points.last()));
    }
};

int differingDots(const QImage &a, const QImage &b) {
    if (a.size() != b.size())
        return -1;
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    int n = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col)
            n += (qGray(x.pixel(col, row)) < 160) != (qGray(y.pixel(col, row)) < 160);
    return n;
}

int blackDots(const QImage &image) {
    return differingDots(image, QImage(image.size(), QImage::Format_ARGB32));
}

// A drawn item as the editor's tools leave it: kind, pen, brush, in the scene.
template <typename Item> Item *place(YxGraphicsScene *scene, Item *item, SHAPE kind, int pen,
                                     Qt::BrushStyle brush = Qt::NoBrush) {
    item->setShapeKind(kind);
    item->setPen(QPen(kind == Eraser ? QColor(255, 255, 255) : QColor(Qt::black), pen));
    item->setBrush(QBrush(Qt::black, brush));
    scene->addItem(item);
    return item;
}

// Pen or eraser strokes as a hand draws them: short mouse steps.
void drawStrokes(YxGraphicsScene *scene, int count, int points, int widthDots, int heightDots, int pen,
                 bool withEraser) {
    QRandomGenerator random(count);
    for (int k = 0; k < count; ++k) {
        QPainterPath path;
        QPointF at(random.bounded(widthDots), random.bounded(heightDots));
        path.moveTo(at);
        for (int i = 1; i < points; ++i) {
            at += QPointF(random.bounded(-6, 7), random.bounded(-6, 7));
            path.lineTo(at);
        }
        const SHAPE kind = withEraser && k % 2 ? Eraser : Path;
        place(scene, static_cast<YxPathGraphicsItem *>(newShapeItem(kind)), kind, pen)->setPath(path);
    }
}

// One item of every kind the editor draws on the background.
void drawEveryKind(YxGraphicsScene *scene, const QString &picturePath) {
    place(scene, new YxRectGraphicsItem(QRectF(8, 8, 120, 60)), Rect, 3);
    place(scene, new YxRectGraphicsItem(QRectF(20, 20, 60, 30)), RectFill, 1, Qt::SolidPattern);
    place(scene, new YxEllipseGraphicsItem(QRectF(150, 10, 80, 50)), Ellipse, 6);
    place(scene, new YxEllipseGraphicsItem(QRectF(160, 20, 40, 20)), EllipseFill, 1, Qt::Dense4Pattern);
    place(scene, new YxRoundedRectGraphicsItem(QRectF(250, 10, 90, 60)), RoundedRect, 10);
    place(scene, new YxRoundedRectGraphicsItem(QRectF(260, 20, 50, 30)), RoundedRectFill, 1, Qt::SolidPattern);
    place(scene, new YxLineGraphicsItem(), Line, 17)->setLine(QLineF(10, 90, 400, 250));
    auto *poly = place(scene, new YxPolygonGraphicsitem(), Polygon, 4);
    poly->beginAt(QPointF(360, 20));
    poly->addPoint(QPointF(430, 30));
    poly->endAt(QPointF(390, 90));
    place(scene, new YxArrowsGraphicsItem(QPointF(20, 130), QPointF(150, 130)), Arrows, 2);
    auto *text = place(scene, new YxTextGraphicsItem(), Text, 1);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(72);
    text->setFont(font);
    text->setItemText(QString(200, QLatin1Char('W')));
    text->beginAt(QPointF(20, 150));
    text->moveEndTo(QPointF(20, 150));
    QImage blockImage(40, 20, QImage::Format_ARGB32);
    blockImage.fill(Qt::black);
    auto *block = place(scene, new YxSelectRectGraphicsItem(QRectF(0, 0, 40, 20)), SelectBlock, 1);
    block->setImage(blockImage);
    block->setPos(380, 150);
    drawStrokes(scene, 3, 40, 448, 320, 17, true);
    QImage picture;
    QVERIFY(picture.load(picturePath));
    auto *pixmap = new YxPixmapGraphicsItem(QPixmap::fromImage(picture));
    scene->addItem(pixmap);
    pixmap->setPos(300, 200);
}

int freeItems(YxGraphicsScene *scene) {
    int n = 0;
    for (QGraphicsItem *item : scene->items()) {
        const int t = item->type();
        if (t == PixmapItemType || (isLabelShape(item) && static_cast<YxShapeGraphicsItem *>(item)->layer() == 0))
            ++n;
    }
    return n;
}


// A label file around the given markup: an optional prolog, then a label of
// w x h mm whose "Label" element holds extra attributes and content.
QByteArray hostileRml(const QByteArray &prolog, int widthMm, int heightMm, const QByteArray &labelAttributes,
                      const QByteArray &labelContent, const QByteArray &items = QByteArray()) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + prolog + "<Labels company=\"x\"><Label LabelWidth=\"" +
           QByteArray::number(widthMm) + "\" LabelHeight=\"" + QByteArray::number(heightMm) + "\" backgroundPic=\"\"" +
           labelAttributes + ">" + labelContent + "<Background name=\"Background\">" + items +
           "</Background><Components name=\"Components\"><Component VerType=\"19525\" data=\"\" name=\"Component\"/>"
           "</Components></Label></Labels>\n";
}

QByteArray entityDeclarations(int count, int length) {
    QByteArray d = "<!DOCTYPE Labels [\n";
    for (int k = 0; k < count; ++k)
        d += "<!ENTITY e" + QByteArray::number(k) + " \"" + QByteArray(length, 'x') + "\">\n";
    return d + "]>\n";
}

QByteArray manyAttributes(int count) {
    QByteArray a;
    for (int k = 0; k < count; ++k)
        a += " a" + QByteArray::number(k) + "=\"1\"";
    return a;
}

quint32 pngCrc(const QByteArray &bytes) {
    quint32 c = 0xFFFFFFFFu;
    for (const char ch : bytes) {
        c ^= quint8(ch);
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return c ^ 0xFFFFFFFFu;
}

// A picture stream (flag, then a PNG) whose header announces a picture of
// w x h at the given bit depth and colour type; the pixels are left out,
// since only what the header promises matters to the reader's bound.
QByteArray pictureStreamOfHeader(quint32 w, quint32 h, int bitDepth, int colourType) {
    auto chunk = [](const QByteArray &name, const QByteArray &body) {
        QByteArray c(4, '\0');
        qToBigEndian<quint32>(quint32(body.size()), reinterpret_cast<uchar *>(c.data()));
        QByteArray crcPart = name + body;
        QByteArray crc(4, '\0');
        qToBigEndian<quint32>(pngCrc(crcPart), reinterpret_cast<uchar *>(crc.data()));
        return c + crcPart + crc;
    };
    QByteArray ihdr(13, '\0');
    qToBigEndian<quint32>(w, reinterpret_cast<uchar *>(ihdr.data()));
    qToBigEndian<quint32>(h, reinterpret_cast<uchar *>(ihdr.data() + 4));
    ihdr[8] = char(bitDepth);
    ihdr[9] = char(colourType);
    QByteArray stream(4, '\0');
    stream[3] = 1;
    stream += QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", qCompress(QByteArray(64, '\0')).mid(4)) +
              chunk("IEND", QByteArray());
    return stream.toBase64();
}

// A picture stream (flag, then the PNG) as the item elements carry it.
QByteArray pictureStream(const QByteArray &png) {
    return (QByteArray("\0\0\0\1", 4) + png).toBase64();
}

} // namespace

class TstLabelEditorRmlFile : public QObject {
    Q_OBJECT
private slots:
    void cleanup() {
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }

    // Overlapping free items drawn with the mouse (an eraser stroke over a
    // filled box, a pen stroke over both, a picture laid over a text) come
    // back with the same dots after a save and a reopen, and after a second
    // save and reopen.
    void stackingSurvivesSaveAndReopen() {
        EditorFixture f;
        MainWindow *w = f.build();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        Ui::MainWindow *ui = w->form();
        ui->BackgroundBtn->click();
        const Mouse mouse{w};

        ui->actionRectangleFill->trigger();
        mouse.stroke({QPoint(20, 20), QPoint(80, 60), QPoint(140, 100)});
        auto *lineWidth = editorWidget<QComboBox>(w, "m_lineWidthBox");
        lineWidth->setCurrentIndex(lineWidth->count() - 1); // the widest pen
        ui->actionEraser->trigger();
        mouse.stroke({QPoint(10, 60), QPoint(60, 62), QPoint(110, 58), QPoint(160, 60)});
        ui->actionPen->trigger();
        mouse.stroke({QPoint(80, 10), QPoint(82, 60), QPoint(80, 110)});

        ui->actionText->trigger();
        QTest::mousePress(w->windowHandle(), Qt::LeftButton, Qt::NoModifier, mouse.at(QPoint(200, 30)));
        QTest::mouseRelease(w->windowHandle(), Qt::LeftButton, Qt::NoModifier, mouse.at(QPoint(200, 30)));
        QTest::keyClicks(w->labelScene()->textEditor(), "WWWWWW");
        ui->actionSelect_Tool->trigger();
        // A white picture with a black frame, pasted over the text.
        QImage picture(120, 60, QImage::Format_RGB32);
        picture.fill(Qt::white);
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, 0, qRgb(0, 0, 0));
        QVERIFY(picture.save(f.file("over.png"), "PNG"));
        f.prompt.fileNames << f.file("over.png");
        ui->actionPaste_form->trigger();
        const QList<QGraphicsItem *> drawn = w->labelScene()->items();
        QGraphicsItem *pasted = nullptr;
        for (QGraphicsItem *item : drawn)
            if (item->type() == PixmapItemType)
                pasted = item;
        QVERIFY(pasted);
        pasted->setPos(190, 20);

        w->renderLabelImage();
        const QImage drawnDots = w->labelImage();
        QVERIFY(blackDots(drawnDots) > 1000);
        f.prompt.fileNames << f.file("stack.rml");
        ui->actionSave->trigger();
        QVERIFY(f.prompt.messages.isEmpty());

        MainWindow *fresh = f.build();
        f.prompt.fileNames << f.file("stack.rml");
        fresh->form()->actionOpen->trigger();
        QCOMPARE(fresh->fileName(), f.file("stack.rml"));
        fresh->renderLabelImage();
        QCOMPARE(differingDots(fresh->labelImage(), drawnDots), 0);
        QVERIFY(f.prompt.messages.isEmpty());

        // Saved again without an edit and reopened: still the same dots.
        f.prompt.fileNames << f.file("again.rml");
        fresh->form()->actionSave_as->trigger();
        QVERIFY(f.prompt.messages.isEmpty());
        MainWindow *again = f.build();
        f.prompt.fileNames << f.file("again.rml");
        again->form()->actionOpen->trigger();
        QCOMPARE(again->fileName(), f.file("again.rml"));
        again->renderLabelImage();
        QCOMPARE(differingDots(again->labelImage(), drawnDots), 0);
        QVERIFY(f.prompt.messages.isEmpty());
    }

    // The editor's largest drawings: each one saved by the editor reopens in
    // the editor with the same dots and is read by the manager; a drawing
    // beyond what a label file takes back is not saved, and the user is told.
    void largestDrawingsReopen_data() {
        QTest::addColumn<int>("widthMm");
        QTest::addColumn<int>("heightMm");
        QTest::addColumn<int>("drawing");
        QTest::addColumn<bool>("saved");
        QTest::newRow("503 pen and eraser strokes on 56 x 140 mm") << 56 << 140 << 503 << true;
        QTest::newRow("1,525 pen and eraser strokes on 56 x 40 mm") << 56 << 40 << 1525 << true;
        QTest::newRow("6,000 pen and eraser strokes on 56 x 40 mm") << 56 << 40 << 6000 << true;
        QTest::newRow("20,000 short pen strokes, the most a file holds") << 56 << 40 << -20000 << true;
        QTest::newRow("20,001 short pen strokes") << 56 << 40 << -20001 << false;
        QTest::newRow("the largest picture the editor inserts") << 56 << 40 << 0 << true;
        QTest::newRow("every item kind") << 56 << 40 << 1 << true;
    }
    void largestDrawingsReopen() {
        QFETCH(int, widthMm);
        QFETCH(int, heightMm);
        QFETCH(int, drawing);
        QFETCH(bool, saved);
        EditorFixture f;
        MainWindow *w = f.build();
        Ui::MainWindow *ui = w->form();
        ui->BackgroundBtn->click();
        w->setLabelSize(widthMm, heightMm);
        YxGraphicsScene *scene = w->labelScene();
        if (drawing > 1) {
            drawStrokes(scene, drawing, 40, widthMm * 8, heightMm * 8, 17, true);
        } else if (drawing < 0) {
            drawStrokes(scene, -drawing, 2, widthMm * 8, heightMm * 8, 1, false);
        } else if (drawing == 0) {
            // Pasted as a user does, at the editor's own limit.
            const int side = largestInsertedPictureSide();
            QImage picture(side, side, QImage::Format_Mono);
            picture.fill(1);
            for (int i = 0; i < side; ++i) {
                picture.setPixel(i, i, 0);
                picture.setPixel(i, 5, 0);
            }
            QVERIFY(picture.save(f.file("large.png"), "PNG"));
            picture = QImage();
            f.prompt.fileNames << f.file("large.png");
            ui->actionPaste_form->trigger();
        } else {
            QImage picture(32, 32, QImage::Format_ARGB32);
            picture.fill(Qt::white);
            for (int i = 0; i < 32; ++i)
                picture.setPixel(i, i, qRgb(0, 0, 0));
            QVERIFY(picture.save(f.file("small.png"), "PNG"));
            drawEveryKind(scene, f.file("small.png"));
        }
        const int items = freeItems(scene);
        QVERIFY(items > 0);
        // A selected block frames itself once, when the canvas first shows it.
        w->renderLabelImage();
        w->renderLabelImage();
        const QImage drawnDots = w->labelImage();
        const QString path = f.file("large.rml");
        f.prompt.fileNames << path;
        ui->actionSave->trigger();

        if (!saved) {
            QCOMPARE(f.prompt.messages.size(), 1);
            QVERIFY(f.prompt.messages.first().contains(QStringLiteral("it was not saved")));
            QVERIFY(!QFile::exists(path));
            return;
        }
        QVERIFY2(f.prompt.messages.isEmpty(), qPrintable(f.prompt.messages.join(QLatin1Char('\n'))));
        QVERIFY(QFile::exists(path));

        MainWindow *fresh = f.build();
        f.prompt.fileNames << path;
        fresh->form()->actionOpen->trigger();
        QVERIFY2(f.prompt.messages.isEmpty(), qPrintable(f.prompt.messages.join(QLatin1Char('\n'))));
        QCOMPARE(fresh->fileName(), path);
        QCOMPARE(freeItems(fresh->labelScene()), items);
        fresh->renderLabelImage();
        QCOMPARE(differingDots(fresh->labelImage(), drawnDots), 0);

        LabelFileData manager;
        QCOMPARE(int(readLabelXmlFile(path, manager)), int(LabelFileStatus::Ok));
        QCOMPARE(manager.record.Width, qint16(widthMm * 8));
        QCOMPARE(manager.bitmap.size(), widthMm * heightMm * 8 + 1);
    }

    // A picture the editor would not open again once saved, or a file that
    // holds no picture: nothing is added, and the user is told which.
    void pictureNotInsertedIsSaid_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("said");
        const int side = largestInsertedPictureSide();
        QTest::newRow("one dot larger each way than the largest") << side + 1 << side + 1 << QStringLiteral("too large");
        QTest::newRow("8000 x 8000") << 8000 << 8000 << QStringLiteral("too large");
        QTest::newRow("8001 x 1") << 8001 << 1 << QStringLiteral("too large");
        QTest::newRow("no picture") << 0 << 0 << QStringLiteral("could not be read");
    }
    void pictureNotInsertedIsSaid() {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QString, said);
        EditorFixture f;
        const QString path = f.file(QStringLiteral("picture.png"));
        if (width > 0) {
            QImage picture(width, height, QImage::Format_Mono);
            picture.fill(1);
            QVERIFY(picture.save(path, "PNG"));
        } else {
            QVERIFY(f.writeFile(QStringLiteral("picture.png"), "no picture"));
        }
        MainWindow *w = f.build();
        w->form()->BackgroundBtn->click();
        const int before = freeItems(w->labelScene());
        f.prompt.fileNames << path;
        w->form()->actionPaste_form->trigger();
        QCOMPARE(freeItems(w->labelScene()), before);
        QCOMPARE(f.prompt.messages.size(), 1);
        QVERIFY2(f.prompt.messages.first().contains(said), qPrintable(f.prompt.messages.first()));
    }

    // Every other way a picture enters the editor: its hidden chunks never
    // reach the decoder, so a picture of one dot costs next to nothing, and
    // the picture is taken.
    void pictureHiddenChunksCostNothing_data() {
        QTest::addColumn<QString>("way");
        QTest::newRow("a select block's picture in a label file") << QStringLiteral("select block");
        QTest::newRow("a picture file inserted") << QStringLiteral("insert");
    }
    void pictureHiddenChunksCostNothing() {
        QFETCH(QString, way);
        EditorFixture f;
        const QByteArray png = hiddenchunks::dotWithTextChunks();
        MainWindow *w = f.build();
        w->form()->BackgroundBtn->click();
        std::function<void()> act;
        std::function<bool()> taken;
        if (way == QLatin1String("insert")) {
            QVERIFY(f.writeFile(QStringLiteral("dot.png"), png));
            f.prompt.fileNames << f.file(QStringLiteral("dot.png"));
            const int before = freeItems(w->labelScene());
            act = [w] { w->form()->actionPaste_form->trigger(); };
            taken = [w, before] { return freeItems(w->labelScene()) == before + 1; };
        } else {
            const QByteArray rml = hostileRml(QByteArray(), 56, 40, QByteArray(), QByteArray(),
                                              "<Shape type=\"SelectBlock\" left=\"0\" top=\"0\" width=\"8\" "
                                              "height=\"8\" image=\"" + pictureStream(png) + "\"/>");
            QVERIFY(f.writeFile(QStringLiteral("block.rml"), rml));
            f.prompt.fileNames << f.file(QStringLiteral("block.rml"));
            act = [w] { w->form()->actionOpen->trigger(); };
            taken = [w, &f] { return w->fileName() == f.file(QStringLiteral("block.rml")); };
        }
        const qint64 grown = hiddenchunks::peakGrowthBytes(act);
        QVERIFY2(f.prompt.messages.isEmpty(), qPrintable(f.prompt.messages.join(QLatin1Char('\n'))));
        QVERIFY(taken());
        QVERIFY2(grown >= 0 && grown < 64 << 20, qPrintable(QString::number(grown >> 20) + " MB"));
    }

    // Markup the writer never makes, and sizes and costs beyond what the
    // editor makes, each made here: both programs refuse the file (the
    // editor says so and keeps its label, title and file name; the file on
    // disk stays as it was), or, where the row says so, both read it.
    void hostileMarkupAndCostsRefusedByBoth_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("read");
        QTest::addColumn<bool>("managerReads"); // the manager neither keeps nor paints free items
        const QByteArray plain = hostileRml(QByteArray(), 56, 40, QByteArray(), QByteArray());
        QTest::newRow("the editor's own markup, the five entities and character references")
            << hostileRml(QByteArray(), 56, 40, " name=\"&lt;&gt;&amp;&quot;&apos;&#10;&#x41;\"", QByteArray())
            << true << true;
        QTest::newRow("an empty document type declaration")
            << hostileRml("<!DOCTYPE Labels>\n", 56, 40, QByteArray(), QByteArray()) << false << false;
        QTest::newRow("a document type naming an outside file")
            << hostileRml("<!DOCTYPE Labels SYSTEM \"/etc/passwd\">\n", 56, 40, QByteArray(), QByteArray()) << false << false;
        QTest::newRow("2,000 entity declarations")
            << hostileRml(entityDeclarations(2000, 8), 56, 40, QByteArray(), QByteArray()) << false << false;
        QTest::newRow("one entity of 4,000 characters referenced 1,000 times")
            << hostileRml(entityDeclarations(1, 4000), 56, 40, QByteArray(), QByteArray("&e0;").repeated(1000))
            << false << false;
        QTest::newRow("an entity referenced in an attribute")
            << hostileRml(entityDeclarations(1, 10), 56, 40, " name=\"&e0;\"", QByteArray()) << false << false;
        QTest::newRow("the document type after a comment")
            << hostileRml("<!-- & -->\n<!DOCTYPE Labels>\n", 56, 40, QByteArray(), QByteArray()) << false << false;
        QTest::newRow("a label element of 32 attributes")
            << hostileRml(QByteArray(), 56, 40, manyAttributes(32 - 3), QByteArray()) << true << true;
        QTest::newRow("a label element of 33 attributes")
            << hostileRml(QByteArray(), 56, 40, manyAttributes(33 - 3), QByteArray()) << false << false;
        QTest::newRow("an item of 5,000 attributes")
            << hostileRml(QByteArray(), 56, 40, QByteArray(), QByteArray(), "<Text" + manyAttributes(5000) + "/>")
            << false << false;
        QTest::newRow("a label of 80 x 140 mm") << hostileRml(QByteArray(), 80, 140, QByteArray(), QByteArray()) << true << true;
        QTest::newRow("a label 81 mm wide") << hostileRml(QByteArray(), 81, 40, QByteArray(), QByteArray()) << false << false;
        QTest::newRow("a label 141 mm high") << hostileRml(QByteArray(), 56, 141, QByteArray(), QByteArray()) << false << false;
        QTest::newRow("a label of 1000 x 1000 mm")
            << hostileRml(QByteArray(), 1000, 1000, QByteArray(), QByteArray()) << false << false;
        QTest::newRow("a text node of 1 MiB")
            << hostileRml(QByteArray(), 56, 40, QByteArray(), QByteArray(1024 * 1024, 'x')) << false << false;
        QTest::newRow("a 16-bit RGBA picture of 6000 x 6000")
            << hostileRml(QByteArray(), 56, 40, QByteArray(), QByteArray(),
                          "<Pixmap left=\"0\" top=\"0\" pixmap=\"" + pictureStreamOfHeader(6000, 6000, 16, 6) + "\"/>")
            << false << true;
        // 16 bits a channel take some three times as long a pixel to decode
        // as 8: at the same work such a picture has fewer pixels (this one
        // opened in well over a second).
        QTest::newRow("a 16-bit RGBA picture of 3344 x 3344")
            << hostileRml(QByteArray(), 56, 40, QByteArray(), QByteArray(),
                          "<Pixmap left=\"0\" top=\"0\" pixmap=\"" + pictureStreamOfHeader(3344, 3344, 16, 6) + "\"/>")
            << false << true;
        // The manager neither decodes nor paints a free picture: only the editor's cost counts.
        const int side = largestInsertedPictureSide();
        QTest::newRow("an 8-bit RGB picture, the largest the editor inserts")
            << hostileRml(QByteArray(), 56, 40, QByteArray(), QByteArray(),
                          "<Pixmap left=\"0\" top=\"0\" pixmap=\"" + pictureStreamOfHeader(side, side, 8, 2) + "\"/>")
            << true << true;
        QTest::newRow("an 8-bit RGB picture one dot larger each way")
            << hostileRml(QByteArray(), 56, 40, QByteArray(), QByteArray(),
                          "<Pixmap left=\"0\" top=\"0\" pixmap=\"" + pictureStreamOfHeader(side + 1, side + 1, 8, 2) + "\"/>")
            << false << true;
        QTest::newRow("an 8-bit RGBA picture of 8000 x 8000")
            << hostileRml(QByteArray(), 56, 40, QByteArray(), QByteArray(),
                          "<Pixmap left=\"0\" top=\"0\" pixmap=\"" + pictureStreamOfHeader(8000, 8000, 8, 6) + "\"/>")
            << false << true;
        QTest::newRow("a 1-bit picture of 8000 x 8000")
            << hostileRml(QByteArray(), 56, 40, QByteArray(), QByteArray(),
                          "<Pixmap left=\"0\" top=\"0\" pixmap=\"" + pictureStreamOfHeader(8000, 8000, 1, 3) + "\"/>")
            << false << true;
        // A picture's hidden chunks never reach the decoder: it costs its one dot.
        QTest::newRow("a picture of one dot carrying ten compressed text chunks of 8 MB")
            << hostileRml(QByteArray(), 56, 40, QByteArray(), QByteArray(),
                          "<Pixmap left=\"0\" top=\"0\" pixmap=\"" +
                              pictureStream(hiddenchunks::dotWithTextChunks()) + "\"/>")
            << true << true;
        QTest::newRow("a plain label") << plain << true << true;
    }
    void hostileMarkupAndCostsRefusedByBoth() {
        QFETCH(QByteArray, content);
        QFETCH(bool, read);
        QFETCH(bool, managerReads);
        EditorFixture f;
        const QString path = f.file(QStringLiteral("hostile.rml"));
        QVERIFY(f.writeFile(QStringLiteral("hostile.rml"), content));
        MainWindow *w = f.build();
        const TLabel before = g_CurLabel;
        const QString title = w->windowTitle();
        f.prompt.fileNames << path;
        // What the open costs stays far below the goal of 500 MB for any
        // file a reader takes (the largest rows decode some 64 MB).
        const qint64 grown = hiddenchunks::peakGrowthBytes([w] { w->form()->actionOpen->trigger(); });
        QVERIFY2(grown < 256 << 20, qPrintable(QString::number(grown >> 20) + " MB"));
        LabelFileData manager;
        const LabelFileStatus managerStatus = readLabelXmlFile(path, manager);
        QCOMPARE(f.readFile(QStringLiteral("hostile.rml")), content);
        if (read) {
            QVERIFY2(f.prompt.messages.isEmpty(), qPrintable(f.prompt.messages.join(QLatin1Char('\n'))));
            QCOMPARE(w->fileName(), path);
            QCOMPARE(int(managerStatus), int(LabelFileStatus::Ok));
            return;
        }
        QCOMPARE(f.prompt.messages.size(), 1);
        QVERIFY2(f.prompt.messages.first().contains(QStringLiteral("could not be resolved")),
                 qPrintable(f.prompt.messages.first()));
        QCOMPARE(w->windowTitle(), title);
        QVERIFY(w->fileName() != path);
        QVERIFY(!w->isModified());
        QCOMPARE(labelBytes(g_CurLabel), labelBytes(before));
        QCOMPARE(managerStatus == LabelFileStatus::Ok, managerReads);
    }

    // A hostile label, 20,000 texts of 4096 px: the editor, which paints
    // them, refuses it and says so, and keeps the label it had; the manager,
    // which sends only the record and the picture, reads it.
    void hostileLabelRefusedWhereItemsArePainted() {
        EditorFixture f;
        QByteArray xml = "<Labels><Label LabelWidth=\"56\" LabelHeight=\"40\" backgroundPic=\"\"><Background>";
        for (int k = 0; k < 20000; ++k)
            xml += "<Text left=\"" + QByteArray::number(k % 400) +
                   "\" top=\"10\" width=\"100\" height=\"40\" fontSize=\"4096\" text=\"WWWWWWWW\"/>";
        xml += "</Background><Components><Component VerType=\"19525\" data=\"\"/><BaseMap data=\"\"/>"
               "</Components></Label></Labels>";
        QVERIFY(f.writeFile(QStringLiteral("hostile.rml"), xml));
        MainWindow *w = f.build();
        const QString title = w->windowTitle();
        f.prompt.fileNames << f.file(QStringLiteral("hostile.rml"));
        w->form()->actionOpen->trigger();
        QCOMPARE(f.prompt.messages.size(), 1);
        QVERIFY(f.prompt.messages.first().contains(QStringLiteral("could not be resolved")));
        QCOMPARE(w->windowTitle(), title);
        QVERIFY(w->fileName() != f.file(QStringLiteral("hostile.rml")));
        QVERIFY(!w->isModified());

        LabelFileData manager;
        QCOMPARE(int(readLabelXmlFile(f.file(QStringLiteral("hostile.rml")), manager)), int(LabelFileStatus::Ok));
    }
};

QTEST_MAIN(TstLabelEditorRmlFile)
#include "tst_labeleditor_rmlfile.moc"
