// A label at the work bound with a real picture, opened through the editor's
// own open (MainWindow::loadRmlFile: read, items into the scene, the
// component items, the label image) and then shown (the view painted once),
// beside a plain label of the same size (the anchor). Each open runs in a
// fresh process (this program with --open FILE), cases and anchor in turn,
// so that no run finds another's pixmaps or caches warm. The pictures are no
// runs of one colour: a dithered scene with noise in 4 colours (palette), the
// same in black and white at one bit a dot, and a gradient with noise at 16
// bits a channel, each at the largest size the bound takes (the bound weighs
// the decoding of each kind, so that any opens within the goal: 1 s). Then a dot carrying compressed text chunks,
// which never reach the decoder: it costs its file, not the chunks.
//
//   bench_label_picture [RUNS]      (default 7 runs of each)
//   bench_label_picture --files DIR (only the files, to profile one open:
//     valgrind --tool=callgrind bench_label_picture --open DIR/palette.rml)

#include "bench_picture_bound.h"
#include "bench_spread.h"
#include "fixture_editor.h"
#include "hiddenchunks.h"

#include "labeldoc/labelxml.h"
#include "labeldoc/rmlfile.h"
#include "labeldoc/ui/yxlabelgraphicsview.h"
#include "labeleditor/mainwindow.h"
#include "ui_labelmainwindow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>
#include <sys/resource.h>

namespace {

QByteArray rml(const QByteArray &items) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Labels><Label LabelWidth=\"60\" LabelHeight=\"40\" "
           "backgroundPic=\"\"><Background>" +
           items +
           "</Background><Components><Component VerType=\"19525\" "
           "data=\"\"/></Components></Label></Labels>\n";
}

QByteArray pixmapItem(const QByteArray &stream) {
    return "<Pixmap type=\"Pixmap\" left=\"0\" top=\"0\" pixmap=\"" + stream.toBase64() + "\"/>";
}

QByteArray pixmapItem(const QImage &image) {
    return pixmapItem(QByteArray::fromBase64(imageToStreamText(image).toLatin1()));
}

// Rings and bars dithered into 4 colours, one dot in 16 flipped at random.
QImage fourColours(int side) {
    QImage image(side, side, QImage::Format_Indexed8);
    image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0), qRgb(200, 30, 30), qRgb(30, 30, 200)});
    QRandomGenerator random(7);
    for (int y = 0; y < side; ++y) {
        uchar *line = image.scanLine(y);
        for (int x = 0; x < side; ++x) {
            const int dx = x - side / 2, dy = y - side / 3;
            int v = ((dx * dx + dy * dy) / 4096 + x / 97 + ((x ^ y) & 1)) & 3;
            if ((random.generate() & 15) == 0)
                v = int(random.generate() & 3);
            line[x] = uchar(v);
        }
    }
    return image;
}

// The rings dithered into black and white, one bit a dot (a label's usual
// picture), one dot in 16 flipped at random.
QImage twoColours(int side) {
    QImage image(side, side, QImage::Format_Mono);
    image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    QRandomGenerator random(5);
    for (int y = 0; y < side; ++y) {
        uchar *line = image.scanLine(y);
        for (int x = 0; x < side; x += 8) {
            uchar bits = 0;
            for (int k = 0; k < 8; ++k) {
                const int dx = x + k - side / 2, dy = y - side / 3;
                int v = ((dx * dx + dy * dy) / 4096 + (x + k) / 97 + ((x + k) ^ y)) & 1;
                if ((random.generate() & 15) == 0)
                    v ^= 1;
                bits = uchar(bits << 1 | v);
            }
            line[x / 8] = bits;
        }
    }
    return image;
}

// A gradient at 16 bits a channel, with noise in the low bits of one dot in
// eight (more noise would not fit the file's size cap).
QImage deepGradient(int side) {
    QImage image(side, side, QImage::Format_RGBA64);
    QRandomGenerator random(11);
    for (int y = 0; y < side; ++y) {
        auto *line = reinterpret_cast<QRgba64 *>(image.scanLine(y));
        for (int x = 0; x < side; ++x) {
            const quint16 noise = (x & 7) == 0 ? quint16(random.generate() & 0xFF) : 0;
            line[x] = QRgba64::fromRgba64(quint16(x * 19 + noise), quint16(y * 17 + noise),
                                          quint16((x + y) * 9), 0xFFFF);
        }
    }
    return image;
}

// The child: open the file as the editor's Open command does, then paint
// the view once; prints the two times in nanoseconds.
int openOnce(const QString &path) {
    EditorFixture f;
    labeleditor::MainWindow *w = f.build();
    w->show();
    QApplication::processEvents();
    QElapsedTimer t;
    t.start();
    const bool opened = w->loadRmlFile(path);
    const qint64 openNs = t.nsecsElapsed();
    w->form()->graphicsView->viewport()->grab();
    const qint64 shownNs = t.nsecsElapsed();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%lld %lld %d %ld\n", static_cast<long long>(openNs), static_cast<long long>(shownNs),
                opened ? 1 : 0, usage.ru_maxrss);
    return 0;
}

struct Case {
    Case(const QString &name, const QString &path) : name(name), path(path) {}
    QString name;
    QString path;
    Spread open, shown, peakMb;
    bool opened = true;
};

bool runChild(const QString &self, Case &c) {
    QProcess child;
    child.start(self, {QStringLiteral("--open"), c.path});
    if (!child.waitForFinished(120000))
        return false;
    const QList<QByteArray> parts = child.readAllStandardOutput().trimmed().split(' ');
    if (parts.size() != 4)
        return false;
    c.open.add(parts.at(0).toDouble() / 1e6);
    c.shown.add(parts.at(1).toDouble() / 1e6);
    c.opened = c.opened && parts.at(2) == "1";
    c.peakMb.add(parts.at(3).toDouble() / 1024.0);
    return true;
}

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--open")
        return openOnce(QString::fromLocal8Bit(argv[2]));
    // --files DIR: only write the cases' files there (to profile one open).
    const bool filesOnly = argc == 3 && QByteArray(argv[1]) == "--files";
    const int runs = argc > 1 && !filesOnly ? qMax(1, atoi(argv[1])) : 7;

    QTemporaryDir tmp;
    const QDir dir(filesOnly ? QString::fromLocal8Bit(argv[2]) : tmp.path());
    auto write = [&dir](const QString &name, const QByteArray &bytes) {
        QFile file(dir.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return file.fileName();
    };
    const int paletteSide = largestSideAtBound(8, 3);
    const int deepSide = largestSideAtBound(16, 6);
    const int monoSide = largestSideAtBound(1, 0);
    QList<Case> cases;
    cases.append(
        {QStringLiteral("plain label (anchor)"), write(QStringLiteral("plain.rml"), rml(QByteArray()))});
    cases.append({QStringLiteral("4 colours, %1 x %1").arg(paletteSide),
                  write(QStringLiteral("palette.rml"), rml(pixmapItem(fourColours(paletteSide))))});
    cases.append({QStringLiteral("2 colours (1 bit), %1 x %1").arg(monoSide),
                  write(QStringLiteral("mono.rml"), rml(pixmapItem(twoColours(monoSide))))});
    cases.append({QStringLiteral("16 bits a channel, %1 x %1").arg(deepSide),
                  write(QStringLiteral("deep.rml"), rml(pixmapItem(deepGradient(deepSide))))});
    // A dot carrying compressed text chunks of some 8 MB each (990 fill the
    // file cap): none reaches the decoder, so each costs what the dot costs.
    for (int chunks : {10, 100, 990})
        cases.append(
            {QStringLiteral("a dot with %1 text chunks").arg(chunks),
             write(QStringLiteral("chunks-%1.rml").arg(chunks),
                   rml(pixmapItem(QByteArray("\0\0\0\1", 4) + hiddenchunks::dotWithTextChunks(chunks))))});
    for (const Case &c : cases)
        std::printf("%-32s file %6.1f MB\n", qPrintable(c.name), QFileInfo(c.path).size() / 1e6);

    if (filesOnly)
        return 0;
    const QString self = QCoreApplication::applicationFilePath();
    std::printf("load before: %s", loadAverage().constData());
    for (int run = 0; run < runs; ++run) {
        for (Case &c : cases) {
            if (!runChild(self, c)) {
                std::fprintf(stderr, "run of %s failed\n", qPrintable(c.name));
                return 1;
            }
        }
    }
    std::printf("load after: %s", loadAverage().constData());
    std::printf("\n%-32s %26s %26s %9s  %s\n", "case (fresh process each)", "open ms min / median / max",
                "shown ms min / median / max", "peak MB", "goal 1000 ms");
    for (const Case &c : cases) {
        std::printf("%-32s %7.0f / %6.0f / %6.0f %7.0f / %6.0f / %6.0f %9.0f  median x goal %.2f%s\n",
                    qPrintable(c.name), c.open.min(), c.open.median(), c.open.max(), c.shown.min(),
                    c.shown.median(), c.shown.max(), c.peakMb.max(), c.shown.median() / 1000.0,
                    c.opened ? "" : "  (refused)");
    }
    return 0;
}
