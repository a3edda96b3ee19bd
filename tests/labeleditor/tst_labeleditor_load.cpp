// Opening and saving labels as a user meets them in the editor's window:
// pictures that must come back after a save, the layer and the record an
// opened .rml leaves, the tool a save leaves, files that cannot be read, the
// label file the manager creates empty, and the .bin export.

#include "labeleditor/editorstartup.h"
#include "fixture_editor.h"
#include "labeldoc/labelformat.h"
#include "labeldoc/labelxml.h"
#include "labeldoc/ui/labelitems.h"
#include "labeldoc/ui/labelrender.h"
#include "labeldoc/labelrecord.h"
#include "labeleditor/mainwindow.h"
#include "labeldoc/qrsettings.h"
#include "labeleditor/toolpanels.h"
#include "ui_labelmainwindow.h"
#include "labeldoc/ui/yxgraphicsscene.h"
#include "labeldoc/ui/yxlabelgraphicsview.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QtEndian>
#include <QtTest>

using namespace labeleditor;

namespace {

YxGraphicsScene *sceneOf(MainWindow *w) {
    return w->form()->graphicsView->labelScene();
}

int itemsOfType(QGraphicsScene *scene, int type) {
    int n = 0;
    for (QGraphicsItem *item : scene->items())
        n += item->type() == type;
    return n;
}

QList<YxPixmapGraphicsItem *> picturesOf(QGraphicsScene *scene) {
    QList<YxPixmapGraphicsItem *> out;
    for (QGraphicsItem *item : scene->items())
        if (item->type() == PixmapItemType)
            out << static_cast<YxPixmapGraphicsItem *>(item);
    return out;
}

int overrideCursorShape() {
    return QApplication::overrideCursor() ? int(QApplication::overrideCursor()->shape()) : -1;
}

// A picture whose every pixel differs from its neighbours.
QImage patternPicture(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb((x * 7) & 0xFF, (y * 13) & 0xFF, ((x + y) * 3) & 0xFF));
    return image;
}

// A label of 40 x 30 mm holding one picture, as any program may write it:
// the picture's own kind of PNG, not the colour one the editor writes.
QByteArray rmlWithPicture(const QImage &picture) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Labels><Label LabelWidth=\"40\" LabelHeight=\"30\" "
           "backgroundPic=\"\"><Background><Pixmap type=\"Pixmap\" left=\"24\" top=\"16\" pixmap=\"" +
           imageToStreamText(picture).toLatin1() +
           "\"/></Background><Components/></Label></Labels>\n";
}

// Rings in four colours, the third one transparent when `clear`.
QImage fourColourPicture(int w, int h, bool clear) {
    QImage image(w, h, QImage::Format_Indexed8);
    image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0), clear ? qRgba(0, 0, 0, 0) : qRgb(200, 30, 30),
                         qRgb(30, 30, 200)});
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.scanLine(y)[x] = uchar(((x * x + y * y) / 40 + x / 9) & 3);
    return image;
}

// Stripes and dots in two colours, the second one transparent when `clear`.
QImage twoColourPicture(int w, int h, bool clear) {
    QImage image(w, h, QImage::Format_Mono);
    image.setColorTable({qRgb(255, 255, 255), clear ? qRgba(0, 0, 0, 0) : qRgb(0, 0, 0)});
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, uint((x / 3 + y / 5) % 2 == 0 || (x * y) % 7 == 1));
    return image;
}

QImage greyPicture(int w, int h) {
    QImage image(w, h, QImage::Format_Grayscale8);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.scanLine(y)[x] = uchar((x * 5 + y * 11) & 0xFF);
    return image;
}

QByteArray scrHeader(quint16 verType, bool withHeaderWord) {
    QByteArray b(withHeaderWord ? 4 : 2, '\0');
    qToLittleEndian<quint16>(verType, reinterpret_cast<uchar *>(b.data()));
    if (withHeaderWord)
        qToLittleEndian<quint16>(ScrHeaderWord, reinterpret_cast<uchar *>(b.data()) + 2);
    return b;
}

// The "data" attribute of the file's "Component" element, changed by edit.
QByteArray withComponentData(const QByteArray &xml, const std::function<QString(const QString &)> &edit) {
    QString text = QString::fromUtf8(xml);
    const QRegularExpression re(QStringLiteral("(<Component [^>]*data=\")([^\"]*)(\")"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return QByteArray();
    text.replace(m.capturedStart(2), m.capturedLength(2), edit(m.captured(2)));
    return text.toUtf8();
}

void unwindCursors() {
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

} // namespace

class TstLabelEditorLoad : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { unwindCursors(); }

    void pictureLargerThanLabelSurvivesSaveAndReopen();
    void pictureOfOneByteADotKeptAsDecoded_data();
    void pictureOfOneByteADotKeptAsDecoded();
    void openedRmlEndsOnComponentLayer();
    void openedRmlKeepsRecordAfterKindCrop();
    void damagedBase64StillOpens_data();
    void damagedBase64StillOpens();
    void unreadableRmlSaysSo_data();
    void unreadableRmlSaysSo();
    void zeroSizeRmlHasNoBackgroundItem();
    void scrKeepsPackedBitmapOfFile();
    void scrOfAnyWidthSavesUnchanged_data();
    void scrOfAnyWidthSavesUnchanged();
    void scrQrBlockOnlyWhenWhole();
    void newLabelFileFromManager_data();
    void newLabelFileFromManager();
    void saveLeavesSelectTool_data();
    void saveLeavesSelectTool();
    void taxButtonsShowTheirPictures();
    void binExportNamesAndReports();
};

// A picture wider than the label (the editor places up to the largest label
// side) comes back with every pixel, and a second save keeps it.
void TstLabelEditorLoad::pictureLargerThanLabelSurvivesSaveAndReopen() {
    EditorFixture f;
    MainWindow *w = f.build();
    w->setLabelSize(40, 30); // 320 x 240 dots
    w->form()->BackgroundBtn->click();
    const QImage picture = patternPicture(400, 100);
    QVERIFY(picture.save(f.file("wide.png"), "PNG"));
    f.prompt.fileNames << f.file("wide.png");
    w->form()->actionPaste_form->trigger();
    QCOMPARE(picturesOf(sceneOf(w)).size(), 1);
    f.prompt.fileNames << f.file("wide.rml");
    w->form()->actionSave->trigger();
    QVERIFY(f.prompt.messages.isEmpty());

    for (int round = 0; round < 2; ++round) {
        MainWindow *fresh = f.build();
        f.prompt.fileNames << f.file("wide.rml");
        fresh->form()->actionOpen->trigger();
        QCOMPARE(fresh->fileName(), f.file("wide.rml"));
        const QList<YxPixmapGraphicsItem *> pictures = picturesOf(sceneOf(fresh));
        QCOMPARE(pictures.size(), 1);
        QCOMPARE(pictures.first()->pixmap().toImage().convertToFormat(QImage::Format_RGB32), picture);
        // Saved again as it came back: the picture stays in the file.
        fresh->form()->actionSave->trigger();
        QVERIFY(f.prompt.messages.isEmpty());
    }
}

void TstLabelEditorLoad::pictureOfOneByteADotKeptAsDecoded_data() {
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<int>("keptDepth");
    QTest::newRow("4 colours") << fourColourPicture(150, 90, false) << 8;
    QTest::newRow("4 colours, one clear") << fourColourPicture(150, 90, true) << 8;
    QTest::newRow("grey") << greyPicture(150, 90) << 8;
    QTest::newRow("2 colours") << twoColourPicture(150, 90, false) << 8;
    QTest::newRow("2 colours, one clear") << twoColourPicture(150, 90, true) << 8;
    QTest::newRow("colour") << patternPicture(150, 90) << 32;
}

// A picture of one byte a dot (a palette or a grey) is held as it was
// decoded, opened or inserted, and one of one bit a dot at one byte a dot:
// widening it to four bytes a dot cost a pass over the whole picture and
// four times its memory. It looks the same as the
// picture in colour on the canvas (also drawn larger or smaller) and in the
// label rendered for a scale, and is saved in colour as before.
void TstLabelEditorLoad::pictureOfOneByteADotKeptAsDecoded() {
    QFETCH(QImage, picture);
    QFETCH(int, keptDepth);
    EditorFixture f;
    const QImage inColour = QPixmap::fromImage(picture).toImage();
    QVERIFY(f.writeFile(QStringLiteral("kept.rml"), rmlWithPicture(picture)));
    QVERIFY(f.writeFile(QStringLiteral("colour.rml"), rmlWithPicture(inColour)));
    QVERIFY(picture.save(f.file(QStringLiteral("kept.png")), "PNG"));
    QVERIFY(inColour.save(f.file(QStringLiteral("colour.png")), "PNG"));
    QList<QImage> rendered[2];
    QByteArray saved[2];
    for (int i = 0; i < 2; ++i) {
        const QString name = i == 0 ? QStringLiteral("kept") : QStringLiteral("colour");
        MainWindow *w = f.build();
        f.prompt.fileNames << f.file(name + QStringLiteral(".rml"));
        w->form()->actionOpen->trigger();
        QCOMPARE(w->fileName(), f.file(name + QStringLiteral(".rml")));
        w->form()->BackgroundBtn->click();
        f.prompt.fileNames << f.file(name + QStringLiteral(".png"));
        w->form()->actionPaste_form->trigger();
        const QList<YxPixmapGraphicsItem *> pictures = picturesOf(sceneOf(w));
        QCOMPARE(pictures.size(), 2);
        for (YxPixmapGraphicsItem *item : pictures) {
            QCOMPARE(item->pixmap().depth(), i == 0 ? keptDepth : 32);
            QCOMPARE(item->pixmap().toImage().convertToFormat(QImage::Format_ARGB32),
                     inColour.convertToFormat(QImage::Format_ARGB32));
        }
        for (qreal scale : {1.0, 1.5, 0.7}) {
            for (YxPixmapGraphicsItem *item : pictures)
                item->setScale(scale);
            rendered[i] << renderLabelImage(w->form()->graphicsView)
                        << w->form()->graphicsView->viewport()->grab().toImage();
        }
        for (YxPixmapGraphicsItem *item : pictures)
            item->setScale(1);
        f.prompt.fileNames << f.file(name + QStringLiteral("-saved.rml"));
        w->form()->actionSave_as->trigger();
        QVERIFY(f.prompt.messages.isEmpty());
        saved[i] = f.readFile(name + QStringLiteral("-saved.rml"));
        QVERIFY(!saved[i].isEmpty());
    }
    QCOMPARE(rendered[0].size(), rendered[1].size());
    for (int k = 0; k < rendered[0].size(); ++k)
        QCOMPARE(rendered[0].at(k), rendered[1].at(k));
    QCOMPARE(saved[0], saved[1]);
}

void TstLabelEditorLoad::openedRmlEndsOnComponentLayer() {
    EditorFixture f;
    QVERIFY(writeSampleRml(f.file("a.rml"), 40, 30, 6));
    MainWindow *w = f.build();
    w->form()->BackgroundBtn->click();
    QCOMPARE(g_CurLayer, 0);
    QCOMPARE(w->form()->tabWidget->currentIndex(), 0);
    f.prompt.fileNames << f.file("a.rml");
    w->form()->actionOpen->trigger();
    QCOMPARE(w->fileName(), f.file("a.rml"));
    QCOMPARE(g_CurLayer, 1);
    QCOMPARE(sceneOf(w)->editPage, 1);
    QCOMPARE(w->form()->tabWidget->currentIndex(), 1);
    QVERIFY(w->form()->BackgroundBtn->isEnabled());
    QVERIFY(!w->form()->ComponentBtn->isEnabled());
}

// The kind list's handler crops a label wider than its kind; the record of
// the file is copied back after it.
void TstLabelEditorLoad::openedRmlKeepsRecordAfterKindCrop() {
    EditorFixture f;
    TLabel written;
    QVERIFY(writeSampleRml(f.file("wide.rml"), 60, 30, 6, &written));
    MainWindow *w = f.build();
    editorWidget<QComboBox>(w, "m_labelKindBox")->setCurrentIndex(2); // the file's kind must change the entry
    f.prompt.fileNames << f.file("wide.rml");
    w->form()->actionOpen->trigger();
    QCOMPARE(editorWidget<QComboBox>(w, "m_labelKindBox")->currentIndex(), 0);
    QCOMPARE(f.prompt.messages,
             QStringList{"Warning|The width cannot be greater than 56, it will be cropped automatically!"});
    QCOMPARE(int(g_CurLabel.Width), 480);
    QCOMPARE(int(g_CurLabel.Height), 240);
    QCOMPARE(g_CurLabel.Parts[PartName], written.Parts[PartName]);
    QCOMPARE(w->windowTitle(), QStringLiteral("Label editor ") + f.file("wide.rml"));
}

void TstLabelEditorLoad::damagedBase64StillOpens_data() {
    QTest::addColumn<int>("damage");
    QTest::newRow("stray character inside") << 0;
    QTest::newRow("text after the padding") << 1;
    QTest::newRow("line breaks and blanks") << 2;
}

// Characters outside the Base64 alphabet are skipped, so one stray character
// does not cost the whole label.
void TstLabelEditorLoad::damagedBase64StillOpens() {
    QFETCH(int, damage);
    EditorFixture f;
    TLabel written;
    QVERIFY(writeSampleRml(f.file("src.rml"), 44, 32, 7, &written));
    const QByteArray damaged = withComponentData(f.readFile("src.rml"), [damage](const QString &data) {
        switch (damage) {
        case 0:
            return data.left(100) + QStringLiteral("!") + data.mid(100);
        case 1:
            return data + QStringLiteral("QUJD");
        default:
            return data.left(40) + QStringLiteral("\n  ") + data.mid(40);
        }
    });
    QVERIFY(!damaged.isEmpty());
    QVERIFY(f.writeFile("damaged.rml", damaged));
    MainWindow *w = f.build();
    f.prompt.fileNames << f.file("damaged.rml");
    w->form()->actionOpen->trigger();
    QVERIFY(f.prompt.messages.isEmpty());
    QCOMPARE(w->fileName(), f.file("damaged.rml"));
    QCOMPARE(int(g_CurLabel.Kind), 7);
    QCOMPARE(g_CurLabel.Parts[PartName], written.Parts[PartName]);
    QCOMPARE(g_CurLabel.Parts[PartPrice], written.Parts[PartPrice]);
    QVERIFY(sceneOf(w)->componentItem(PartName));
}

void TstLabelEditorLoad::unreadableRmlSaysSo_data() {
    QTest::addColumn<QByteArray>("content"); // "<dir>": a folder of that name
    QTest::addColumn<QString>("message");
    QTest::newRow("cannot be opened") << QByteArray("<dir>") << "Warning|Load file failed";
    QTest::newRow("no XML") << QByteArray("<Labels><Label") << "Warning|The file could not be resolved";
    QTest::newRow("label beyond any size")
        << QByteArray("<Labels><Label LabelWidth=\"5000\" LabelHeight=\"40\"/></Labels>")
        << "Warning|The file could not be resolved";
}

void TstLabelEditorLoad::unreadableRmlSaysSo() {
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    EditorFixture f;
    if (content == "<dir>")
        QVERIFY(QDir(f.dir()).mkdir(QStringLiteral("bad.rml")));
    else
        QVERIFY(f.writeFile(QStringLiteral("bad.rml"), content));
    MainWindow *w = f.build();
    const TLabel before = g_CurLabel;
    openCommandLineLabel(*w, {f.file("bad.rml")});
    QCOMPARE(f.prompt.messages, QStringList{message});
    QVERIFY(w->fileName().isEmpty());
    QCOMPARE(labelBytes(g_CurLabel), labelBytes(before));
    QCOMPARE(w->windowTitle(), QStringLiteral("Label editor"));
}

void TstLabelEditorLoad::zeroSizeRmlHasNoBackgroundItem() {
    EditorFixture f;
    QVERIFY(writeSampleRml(f.file("sized.rml"), 40, 30, 6));
    QVERIFY(f.writeFile("zero.rml", "<Labels><Label LabelWidth=\"0\" LabelHeight=\"0\" backgroundPic=\"\">"
                                    "<Background/><Components/></Label></Labels>"));
    MainWindow *w = f.build();
    openCommandLineLabel(*w, {f.file("sized.rml")});
    QCOMPARE(itemsOfType(sceneOf(w), CanvasItemType), 1);
    openCommandLineLabel(*w, {f.file("zero.rml")});
    QCOMPARE(w->fileName(), f.file("zero.rml"));
    QCOMPARE(itemsOfType(sceneOf(w), CanvasItemType), 0);
    QVERIFY(f.prompt.messages.isEmpty());
    // And back to a sized label: one background item again.
    openCommandLineLabel(*w, {f.file("sized.rml")});
    QCOMPARE(itemsOfType(sceneOf(w), CanvasItemType), 1);
}

void TstLabelEditorLoad::scrKeepsPackedBitmapOfFile() {
    EditorFixture f;
    QVERIFY(writeSampleScr(f.file("a.scr"), 40, 30, 6));
    const QByteArray file = f.readFile("a.scr");
    const int bitmapBytes = 320 * 240 / 8;
    const QByteArray bitmap = file.mid(980, bitmapBytes);
    QVERIFY(bitmap.count('\0') > bitmapBytes / 2); // mostly blank, so all-dark would show
    MainWindow *w = f.build();
    openCommandLineLabel(*w, {f.file("a.scr")});
    QCOMPARE(w->fileName(), f.file("a.scr"));
    // Saved again, the label writes the file's bitmap back unchanged.
    f.prompt.fileNames << f.file("b.scr");
    w->form()->actionSave_as->trigger();
    QCOMPARE(f.readFile("b.scr").mid(980, bitmapBytes), bitmap);
}

// A binary label of the current layout as the editor writes it: rows of
// width / 8 bytes (the dots past the last whole byte are not kept), the
// bitmap padded to width x height / 8 bytes, then the QR block. The picture
// has a vertical bar and a diagonal, which a wrong row stride would shear.
QByteArray scrOfSize(int width, int height, const QByteArray &qr) {
    TLabel label;
    label.Kind = 7;
    label.Width = qint16(width);
    label.Height = qint16(height);
    label.Parts[PartBarCode].Width = DefaultPartSize[PartBarCode].width;
    label.Parts[PartBarCode].Rows = DefaultPartSize[PartBarCode].rows;
    TPart &name = label.Parts[PartName];
    name.OnLabel = 1;
    name.Left = 8;
    name.Top = 8;
    name.Width = 4;
    name.Rows = 1;
    name.Font = 1;
    name.Style = 1;
    const int rowBytes = width / 8;
    QByteArray bits(width * height / 8, '\0');
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < rowBytes * 8; ++x)
            if ((x >= 40 && x < 44) || x == y % (rowBytes * 8))
                bits[y * rowBytes + x / 8] = char(bits[y * rowBytes + x / 8] | (0x80 >> (x % 8)));
    QByteArray bytes("EL");
    bytes += char(978 & 0xFF);
    bytes += char(978 >> 8);
    bytes += labelBytes(label);
    bytes += QByteArray(8, '\0');
    return bytes + bits + qr;
}

void TstLabelEditorLoad::scrOfAnyWidthSavesUnchanged_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("96 x 80, whole millimetres") << 96 << 80;
    QTest::newRow("100 x 80") << 100 << 80;
    QTest::newRow("103 x 40") << 103 << 40;
    QTest::newRow("57 x 64") << 57 << 64;
    QTest::newRow("449 x 120") << 449 << 120;
    QTest::newRow("455 x 24") << 455 << 24;
}

// A label opened and saved without an edit is the same file, whatever its
// width: reading and writing take rows of the same length.
void TstLabelEditorLoad::scrOfAnyWidthSavesUnchanged() {
    QFETCH(int, width);
    QFETCH(int, height);
    EditorFixture f;
    QByteArray qr(QrBlockSize, '\0');
    qr[0] = char(QrBlockMagic0);
    qr[1] = char(QrBlockMagic1);
    const QByteArray original = scrOfSize(width, height, qr);
    QVERIFY(f.writeFile("odd.scr", original));
    MainWindow *w = f.build();
    f.prompt.fileNames << f.file("odd.scr");
    editorAction(w, "actionOpen")->trigger();
    QCOMPARE(w->fileName(), f.file("odd.scr"));
    QCOMPARE(int(g_CurLabel.Width), width);
    editorAction(w, "actionSave")->trigger();
    QCOMPARE(f.prompt.messages, QStringList());
    const QByteArray saved = f.readFile("odd.scr");
    QCOMPARE(saved.size(), original.size());
    int dotsChanged = 0;
    for (int i = 980; i < 980 + width * height / 8; ++i)
        dotsChanged += qPopulationCount(quint8(saved[i] ^ original[i]));
    QCOMPARE(dotsChanged, 0);
    QCOMPARE(saved, original);
}

// The QR block is read only when the file holds all of it: a file that
// breaks off 2 bytes short opens with an empty block, not a cut one.
void TstLabelEditorLoad::scrQrBlockOnlyWhenWhole() {
    EditorFixture f;
    QByteArray qr(QrBlockSize, '\x5A');
    qr[0] = char(QrBlockMagic0);
    qr[1] = char(QrBlockMagic1);
    const QByteArray whole = scrOfSize(96, 80, qr);
    QVERIFY(f.writeFile("whole.scr", whole));
    QVERIFY(f.writeFile("short.scr", whole.left(whole.size() - 2)));
    MainWindow *w = f.build();
    openCommandLineLabel(*w, {f.file("whole.scr")});
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(g_QRData), QrBlockSize), qr);
    openCommandLineLabel(*w, {f.file("short.scr")});
    QCOMPARE(w->fileName(), f.file("short.scr"));
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(g_QRData), QrBlockSize), QByteArray(QrBlockSize, '\0'));
}

void TstLabelEditorLoad::newLabelFileFromManager_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("opens");
    QTest::newRow("empty, as the manager makes it") << QByteArray() << true;
    QTest::newRow("header of the current layout") << scrHeader(ScrVerTypeE, true) << true;
    QTest::newRow("header of the oldest layout") << scrHeader(ScrVerTypeA, false) << true;
    QTest::newRow("header breaks off") << scrHeader(ScrVerTypeE, false) << false;
    QTest::newRow("record breaks off") << scrHeader(ScrVerTypeE, true) + QByteArray(200, '\x06') << false;
    QTest::newRow("513 bytes of label") << scrHeader(ScrVerTypeE, true) + QByteArray(509, '\x06') << false;
    QTest::newRow("one byte") << QByteArray(1, 'E') << false;
}

// The manager creates an empty file for a new label and starts the editor on
// it: the user gets a new label to draw, saved into that file.
void TstLabelEditorLoad::newLabelFileFromManager() {
    QFETCH(QByteArray, content);
    QFETCH(bool, opens);
    EditorFixture f;
    QVERIFY(f.writeFile("new.scr", content));
    MainWindow *w = f.build();
    w->setLabelSize(30, 20);
    const TLabel before = g_CurLabel;
    openCommandLineLabel(*w, {f.file("new.scr")});
    if (!opens) {
        QCOMPARE(f.prompt.messages, QStringList{"Warning|The file could not be resolved"});
        QVERIFY(w->fileName().isEmpty());
        QCOMPARE(labelBytes(g_CurLabel), labelBytes(before));
        QCOMPARE(f.readFile("new.scr"), content);
        return;
    }
    QVERIFY(f.prompt.messages.isEmpty());
    QCOMPARE(w->fileName(), f.file("new.scr"));
    QCOMPARE(w->windowTitle(), QStringLiteral("Label editor ") + f.file("new.scr"));
    QCOMPARE(w->labelWidthMm(), 56);
    QCOMPARE(w->labelHeightMm(), 40);
    QCOMPARE(int(g_CurLabel.Kind), 6);
    QCOMPARE(int(g_CurLabel.Width), 448);
    QCOMPARE(int(g_CurLabel.Height), 320);
    QCOMPARE(int(g_CurLabel.PrintDirect), 0);
    for (int k = 0; k < PartCount; ++k)
        QCOMPARE(int(g_CurLabel.Parts[k].OnLabel), 0);
    QCOMPARE(w->form()->PropertyNameList->count(), 0);
    QCOMPARE(editorWidget<QComboBox>(w, "m_labelKindBox")->currentIndex(), 0);
    QVERIFY(w->form()->graphicsView->isVisibleTo(w));
    QVERIFY(!w->isModified());
    // Save writes the label into that file without asking for a name.
    w->form()->actionSave->trigger();
    QVERIFY(f.prompt.fileDialogs.isEmpty());
    QCOMPARE(f.readFile("new.scr").size(), 2004 + 448 * 320 / 8);
}

void TstLabelEditorLoad::saveLeavesSelectTool_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("scr") << "tool.scr";
    QTest::newRow("rml") << "tool.rml";
}

void TstLabelEditorLoad::saveLeavesSelectTool() {
    QFETCH(QString, name);
    EditorFixture f;
    MainWindow *w = f.build();
    w->form()->BackgroundBtn->click();
    w->form()->actionRectangle->trigger();
    QVERIFY(w->form()->actionRectangle->isChecked());
    QCOMPARE(overrideCursorShape(), int(Qt::SizeAllCursor));
    QCOMPARE(sceneOf(w)->currentShape(), Rect);
    f.prompt.fileNames << f.file(name);
    w->form()->actionSave->trigger();
    QVERIFY(QFileInfo::exists(f.file(name)));
    QCOMPARE(sceneOf(w)->currentShape(), Cursor);
    QVERIFY(!w->form()->actionRectangle->isChecked());
    QVERIFY(w->form()->actionSelect_Tool->isChecked());
    QCOMPARE(overrideCursorShape(), int(Qt::ArrowCursor));
}

// The four tax names replace component buttons that show only a picture.
void TstLabelEditorLoad::taxButtonsShowTheirPictures() {
    EditorFixture f;
    f.setValue("SYSTEM.CFG", "Function/IsShowVAT", true);
    MainWindow *w = f.build();
    const struct {
        const char *action;
        const char *picture;
    } buttons[] = {{"actionfacture_Date", "Tax.bmp"},
                   {"actionNetWeight", "taxrate.bmp"},
                   {"actionClerk_No", "pre-taxUP.bmp"},
                   {"actionProduction_date", "Pre-Tax_TP.bmp"}};
    for (const auto &b : buttons) {
        QAction *action = editorAction(w, b.action);
        QVERIFY2(action, b.action);
        const QImage installed(editorImagePath(QLatin1String(b.picture)));
        QVERIFY2(!installed.isNull(), b.picture);
        const QImage shown = action->icon().pixmap(installed.size()).toImage();
        QVERIFY2(!shown.isNull(), b.action);
        QCOMPARE(shown.convertToFormat(QImage::Format_RGB32),
                 installed.convertToFormat(QImage::Format_RGB32));
    }
}

void TstLabelEditorLoad::binExportNamesAndReports() {
    EditorFixture f;
    f.setValue("vctdata.dat", "Function/IsShowLablebin", true);
    MainWindow *w = f.build();
    w->setLabelSize(40, 30);
    f.prompt.fileNames << f.file("forscale");
    w->form()->actionSaveToBin->trigger();
    QVERIFY(!QFileInfo::exists(f.file("forscale")));
    QCOMPARE(f.readFile("forscale.bin").size(), 59 * 265);
    QCOMPARE(f.prompt.messages,
             QStringList{"Info|The label was saved for the scale as " + f.file("forscale.bin")});
    QCOMPARE(f.value("SYSTEM.CFG", "LabelFile/LabelBinFile").toString(), f.file("forscale.bin"));
    // A name with a suffix is kept as it is.
    f.prompt.fileNames << f.file("other.dat");
    w->form()->actionSaveToBin->trigger();
    QCOMPARE(f.readFile("other.dat").size(), 59 * 265);
}

QTEST_MAIN(TstLabelEditorLoad)
#include "tst_labeleditor_load.moc"
