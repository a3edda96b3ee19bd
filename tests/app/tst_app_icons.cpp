// Icons as the programs read them: their own image files by suffix (no
// probing of every image plugin), and the style's standard icons read when
// first drawn. Both must give what Qt's own reading gives.
#include "app/ui/imagefileicon.h"
#include "app/ui/plainfileiconprovider.h"
#include "app/ui/programstyle.h"
#include "hiddenchunks.h"

#include <QApplication>
#include <QDir>
#include <QFileSystemModel>
#include <QListView>
#include <QImageWriter>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

namespace {

QImage iconImage(const QIcon &icon, const QSize &size) {
    return icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
}

// The image plugins this process has loaded.
QStringList loadedImagePlugins() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {QStringLiteral("(no /proc/self/maps)")};
    QStringList out;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const int at = line.indexOf("/imageformats/");
        if (at >= 0 && !out.contains(QString::fromLatin1(line.mid(at))))
            out << QString::fromLatin1(line.mid(at));
    }
    return out;
}

QString shippedImagesDir() {
    return qEnvironmentVariable("VKT_SOURCE_DIR") + QStringLiteral("/Images");
}

} // namespace

class TstAppIcons : public QObject {
    Q_OBJECT
private slots:
    // First, while this process has read no image: a main window under the
    // program's style, with its menu bar, its tool bar, the programs' own
    // images as icons and the manager's file list showing a file, loads no
    // image plugin (loading them all was a noticeable share of the manager's
    // start).
    void startUpIconsLoadNoImagePlugin() {
        QVERIFY2(loadedImagePlugins().isEmpty(), qPrintable(loadedImagePlugins().join(' ')));
        useProgramStyle();
        QTemporaryDir work;
        QFile file(work.filePath(QStringLiteral("shop.txp")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        PlainFileIconProvider fileIcons;
        QFileSystemModel files;
        files.setIconProvider(&fileIcons);
        files.setFilter(QDir::Files);
        const QModelIndex root = files.setRootPath(work.path());
        QMainWindow window;
        auto *list = new QListView;
        list->setModel(&files);
        list->setRootIndex(root);
        window.setCentralWidget(list);
        QToolBar *bar = window.addToolBar(QStringLiteral("tools"));
        window.menuBar()->addMenu(QStringLiteral("File"));
        const QDir images(shippedImagesDir());
        for (const QString &name : images.entryList({QStringLiteral("*.bmp"), QStringLiteral("*.png"),
                                                     QStringLiteral("*.ico")},
                                                    QDir::Files)) {
            const QIcon icon = imageFileIcon(images.filePath(name));
            QVERIFY2(!icon.isNull(), qPrintable(name));
            // As many as a tool bar shows without its extension arrow.
            if (bar->actions().size() < 8)
                bar->addAction(icon, name);
        }
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE(files.rowCount(root), 1);
        QVERIFY(!files.fileIcon(files.index(0, 0, root)).isNull());
        list->grab(); // drawn with its icon
        QVERIFY2(loadedImagePlugins().isEmpty(), qPrintable(loadedImagePlugins().join(' ')));
    }

    // Every image the programs ship reads to the icon QIcon(path) makes of
    // it: same sizes, same pixels (a file whose suffix lies, or an icon file
    // read wrongly, shows here).
    void everyShippedImageReadsAsQtReadsIt() {
        const QDir images(shippedImagesDir());
        const QStringList files = images.entryList(QDir::Files);
        QVERIFY(files.size() > 50);
        for (const QString &name : files) {
            const QString path = images.filePath(name);
            const QIcon ours = imageFileIcon(path);
            const QIcon qts(path);
            QVERIFY2(!qts.isNull(), qPrintable(name));
            QVERIFY2(!ours.isNull(), qPrintable(name));
            QCOMPARE(ours.availableSizes(), qts.availableSizes());
            for (const QSize &size : qts.availableSizes())
                QVERIFY2(iconImage(ours, size) == iconImage(qts, size), qPrintable(name));
        }
    }

    // Files that are not the program's own kind of icon: an icon file of
    // bitmap images goes the usual way; a broken or missing one gives no
    // icon, as QIcon(path) gives none.
    void otherIconFiles_data() {
        QTest::addColumn<QByteArray>("bytes"); // empty: a bitmap icon file made by Qt
        QTest::addColumn<bool>("readable");
        QTest::newRow("bitmap images") << QByteArray() << true;
        QTest::newRow("header only") << QByteArray("\0\0\1\0\1\0", 6) << false;
        QTest::newRow("entry past the end")
            << QByteArray("\0\0\1\0\1\0" "\x10\x10\0\0\1\0\x20\0" "\xff\0\0\0" "\x16\0\0\0", 22) << false;
        QTest::newRow("not an icon") << QByteArray("hello, this is text") << false;
    }
    void otherIconFiles() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, readable);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("icon.ico"));
        if (bytes.isEmpty()) {
            QImage image(32, 32, QImage::Format_ARGB32);
            image.fill(Qt::red);
            QImageWriter writer(path, "ico");
            QVERIFY(writer.write(image));
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        const QIcon icon = imageFileIcon(path);
        QCOMPARE(!icon.isNull(), readable);
        if (readable)
            QCOMPARE(iconImage(icon, QSize(32, 32)).pixelColor(16, 16), QColor(Qt::red));
        QVERIFY(imageFileIcon(dir.filePath(QStringLiteral("missing.png"))).isNull());
    }

    // An icon file whose PNG pictures carry hidden chunks: the decoder never
    // sees them, so a picture of one dot costs next to nothing (a decoder
    // that inflates them pays some 450 MB here), and the icon is read.
    void iconHiddenChunksCostNothing_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("sizes");
        QTest::newRow("a PNG file") << QStringLiteral("dot.png") << 1;
        QTest::newRow("an icon file of PNG images") << QStringLiteral("dot.ico") << 1;
        QTest::newRow("an icon file of a PNG and a bitmap image") << QStringLiteral("mixed.ico") << 2;
    }
    void iconHiddenChunksCostNothing() {
        QFETCH(QString, name);
        QFETCH(int, sizes);
        QTemporaryDir dir;
        const QByteArray png = hiddenchunks::dotWithTextChunks();
        QByteArray bytes = png;
        if (name.endsWith(QLatin1String(".ico"))) {
            // ICONDIR, then one 16-byte entry per picture, then the pictures.
            QList<QByteArray> pictures{png};
            QList<QByteArray> entries{QByteArray("\1\1\0\0\1\0\x20\0", 8)};
            if (sizes == 2) {
                QImage image(32, 32, QImage::Format_ARGB32);
                image.fill(Qt::red);
                QBuffer made;
                made.open(QIODevice::WriteOnly);
                QImageWriter writer(&made, "ico");
                QVERIFY(writer.write(image));
                const QByteArray ico = made.data();
                const auto *p = reinterpret_cast<const uchar *>(ico.constData());
                pictures << ico.mid(int(qFromLittleEndian<quint32>(p + 6 + 12)),
                                    int(qFromLittleEndian<quint32>(p + 6 + 8)));
                entries << ico.mid(6, 8);
            }
            bytes = QByteArray("\0\0\1\0", 4);
            bytes += char(pictures.size());
            bytes += '\0';
            int offset = 6 + 16 * pictures.size();
            for (int i = 0; i < pictures.size(); ++i) {
                QByteArray sizeAndOffset(8, '\0');
                qToLittleEndian<quint32>(quint32(pictures.at(i).size()), reinterpret_cast<uchar *>(sizeAndOffset.data()));
                qToLittleEndian<quint32>(quint32(offset), reinterpret_cast<uchar *>(sizeAndOffset.data() + 4));
                bytes += entries.at(i) + sizeAndOffset;
                offset += pictures.at(i).size();
            }
            for (const QByteArray &picture : pictures)
                bytes += picture;
        }
        const QString path = dir.filePath(name);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), qint64(bytes.size()));
        file.close();
        QIcon icon;
        const qint64 grown = hiddenchunks::peakGrowthBytes([&] { icon = imageFileIcon(path); });
        QCOMPARE(icon.availableSizes().size(), sizes);
        QVERIFY(icon.availableSizes().contains(QSize(1, 1)));
        QVERIFY2(grown >= 0 && grown < 64 << 20, qPrintable(QString::number(grown >> 20) + " MB"));
    }

    // The style's standard icons, read when first drawn, draw what the
    // base style's draw.
    void standardIconsAsTheBaseStyleDrawsThem() {
        ProgramStyle style;
        QStyle *base = style.baseStyle();
        QVERIFY(base);
        const QStyle::StandardPixmap icons[] = {QStyle::SP_ToolBarHorizontalExtensionButton,
                                                QStyle::SP_ToolBarVerticalExtensionButton,
                                                QStyle::SP_MessageBoxWarning, QStyle::SP_DialogOkButton,
                                                QStyle::SP_FileIcon};
        for (QStyle::StandardPixmap which : icons) {
            const QIcon ours = style.standardIcon(which);
            const QIcon theirs = base->standardIcon(which);
            QVERIFY(!ours.isNull());
            QCOMPARE(ours.availableSizes(), theirs.availableSizes());
            for (const QSize &size : {QSize(16, 16), QSize(24, 24), QSize(32, 32), QSize(128, 128)}) {
                QVERIFY2(iconImage(ours, size) == iconImage(theirs, size), qPrintable(QString::number(which)));
                QImage drawn(size, QImage::Format_ARGB32), expected(size, QImage::Format_ARGB32);
                drawn.fill(Qt::transparent);
                expected.fill(Qt::transparent);
                {
                    QPainter p(&drawn);
                    ours.paint(&p, QRect(QPoint(0, 0), size));
                }
                {
                    QPainter p(&expected);
                    theirs.paint(&p, QRect(QPoint(0, 0), size));
                }
                QVERIFY(drawn == expected);
            }
            QCOMPARE(ours.availableSizes(), theirs.availableSizes());
            // A copy made before the first drawing draws the same.
            const QIcon copy = style.standardIcon(which);
            QIcon later = copy;
            QVERIFY(iconImage(later, QSize(16, 16)) == iconImage(theirs, QSize(16, 16)));
        }
    }
};

QTEST_MAIN(TstAppIcons)
#include "tst_app_icons.moc"
