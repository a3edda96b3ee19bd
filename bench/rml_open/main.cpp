// Opens hostile .rml labels as the editor does (read, items into the scene,
// one render of the scene) and prints the time of each step beside that of
// a plain label with a handful of items, and the ratio of the two. The
// cases "at the bound" hold the most items the reader's work bound lets
// through on a 60 x 40 mm label: their time is what a hostile label can
// still cost. Then the XML caps (nesting, empty elements: refused before
// the document is built), pictures and paths by what they cost, and the
// editor's own busy drawings (thousands of strokes), which must open.

#include "labeldocument.h"
#include "labelxml.h"
#include "programdir.h"
#include "rmlfile.h"
#include "yxgraphicsscene.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

const QByteArray LabelOpen = "<Labels><Label LabelWidth=\"60\" LabelHeight=\"40\"><Background>";
const QByteArray LabelClose = "</Background></Label></Labels>";

QByteArray rmlWithTexts(int items, int fontSize, const QString &text) {
    QByteArray xml = LabelOpen;
    for (int k = 0; k < items; ++k) {
        xml += "<Text left=\"" + QByteArray::number(k % 400) + "\" top=\"" + QByteArray::number(k % 300) +
               "\" width=\"100\" height=\"40\" fontSize=\"" + QByteArray::number(fontSize) + "\" text=\"" +
               text.toUtf8() + "\" penColor=\"rgba(0,0,0,255)\"/>";
    }
    return xml + LabelClose;
}

QByteArray rmlWithShapes(int items, const char *type, int size) {
    QByteArray xml = LabelOpen;
    for (int k = 0; k < items; ++k) {
        xml += QByteArray("<Shape type=\"") + type + "\" left=\"" + QByteArray::number(k % 400) + "\" top=\"" +
               QByteArray::number(k % 300) + "\" width=\"" + QByteArray::number(size) + "\" height=\"" +
               QByteArray::number(size) + "\" penWidth=\"1024\" brushStyle=\"1\" penColor=\"rgba(0,0,0,255)\"/>";
    }
    return xml + LabelClose;
}

// The largest count of items that the reader still takes.
int largestAccepted(const std::function<QByteArray(int)> &xml) {
    int lo = 0, hi = RmlMaxItems;
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        RmlLabelFile file;
        if (readRmlLabelData(xml(mid), RmlReadOptions(), file) == RmlStatus::Ok)
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

// Read, items into the scene, render: the time of each step in steps.
qint64 openOnce(const QByteArray &xml, int *items, RmlStatus *status, qint64 steps[3]) {
    QElapsedTimer t;
    t.start();
    RmlLabelFile file;
    *status = readRmlLabelData(xml, RmlReadOptions(), file);
    steps[0] = t.nsecsElapsed();
    steps[1] = steps[2] = 0;
    *items = 0;
    if (*status == RmlStatus::Ok) {
        YxGraphicsScene scene;
        applyRmlLabel(&scene, file);
        *items = scene.items().size();
        steps[1] = t.nsecsElapsed() - steps[0];
        QImage image(480, 320, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        scene.render(&painter);
        steps[2] = t.nsecsElapsed() - steps[0] - steps[1];
    }
    return t.nsecsElapsed();
}

void report(const char *what, const QByteArray &xml, qint64 anchor) {
    int items = 0;
    RmlStatus status;
    qint64 steps[3];
    const qint64 ns = openOnce(xml, &items, &status, steps);
    // The goal: 1 s at the work bound, 2 s for any other file the reader takes.
    const double goalNs = QByteArray(what).contains("at the bound") ? 1e9 : 2e9;
    std::printf("%-44s %8.1f ms (read %.1f, items %.1f, render %.1f)  %5d items  ratio %6.1f  x goal %5.2f  %s\n",
                what, ns / 1e6, steps[0] / 1e6, steps[1] / 1e6, steps[2] / 1e6, items, double(ns) / double(anchor),
                ns / goalNs, status == RmlStatus::Ok ? "opened" : "refused");
}

QByteArray rmlWith(const QByteArray &items, int widthMm = 60, int heightMm = 40) {
    return "<Labels><Label LabelWidth=\"" + QByteArray::number(widthMm) + "\" LabelHeight=\"" +
           QByteArray::number(heightMm) + "\"><Background>" + items + LabelClose;
}

// Pictures of side x side dots with a line across (a small PNG, a large image).
QByteArray pictures(int count, int side) {
    QImage image(side, side, QImage::Format_Mono);
    image.fill(1);
    for (int i = 0; i < side; ++i)
        image.setPixel(i, i, 0);
    const QByteArray one = "<Pixmap type=\"Pixmap\" left=\"0\" top=\"0\" pixmap=\"" +
                           imageToStreamText(image.convertToFormat(QImage::Format_ARGB32)).toLatin1() + "\"/>";
    return one.repeated(count);
}

// Paths of the given elements and pen; strokes of a hand (short steps) or
// jumps across the label.
QByteArray paths(int count, int elements, int pen, int step) {
    QRandomGenerator random(1);
    QByteArray x;
    for (int k = 0; k < count; ++k) {
        QPainterPath p;
        QPointF at(random.bounded(480), random.bounded(320));
        p.moveTo(at);
        for (int i = 1; i < elements; ++i) {
            at = QPointF(qBound(0.0, at.x() + random.bounded(-step, step + 1), 480.0),
                         qBound(0.0, at.y() + random.bounded(-step, step + 1), 320.0));
            p.lineTo(at);
        }
        x += "<Shape type=\"Path\" penWidth=\"" + QByteArray::number(pen) + "\" PainterPath=\"" +
             pathToStreamText(p).toLatin1() + "\" penColor=\"rgba(0,0,0,255)\"/>";
    }
    return x;
}

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir tmp;
    setProgramDir(tmp.path());
    int items = 0;
    RmlStatus status;
    qint64 steps[3];
    const qint64 anchor = openOnce(rmlWithTexts(10, 24, QStringLiteral("Apples 1.99")), &items, &status, steps);
    std::printf("%-44s %8.1f ms  %5d items\n", "10 texts of 24 px (anchor)", anchor / 1e6, items);

    const QString eight(8, QLatin1Char('W'));
    report("20,000 texts of 4096 px", rmlWithTexts(20000, 4096, eight), anchor);
    report("20,000 texts of 24 px", rmlWithTexts(20000, 24, eight), anchor);
    report("200 texts of 4096 px, 2,000 letters", rmlWithTexts(200, 4096, QString(2000, QLatin1Char('W'))), anchor);
    for (const char *type : {"RectFill", "EllipseFill", "RoundedRectFill", "Line"})
        report(qPrintable(QStringLiteral("20,000 %1 of 4096 px").arg(QLatin1String(type))),
               rmlWithShapes(20000, type, 4096), anchor);

    for (int size : {4096, 24}) {
        const int n = largestAccepted([&](int k) { return rmlWithTexts(k, size, eight); });
        report(qPrintable(QStringLiteral("%1 texts of %2 px, at the bound").arg(n).arg(size)),
               rmlWithTexts(n, size, eight), anchor);
    }
    for (const char *type : {"RectFill", "EllipseFill"}) {
        for (int size : {4096, 40}) {
            const int n = largestAccepted([&](int k) { return rmlWithShapes(k, type, size); });
            report(qPrintable(QStringLiteral("%1 %2 of %3 px, at the bound").arg(n).arg(QLatin1String(type)).arg(size)),
                   rmlWithShapes(n, type, size), anchor);
        }
    }

    // The XML before any document: refused by the streaming pass.
    report("<Labels> and 25,000 nested elements", "<Labels>" + QByteArray("<Label>").repeated(25000), anchor);
    report("32 MiB of empty elements", "<Labels>" + QByteArray("<a/>").repeated(8 * 1024 * 1024) + "</Labels>",
           anchor);
    // Pictures count their own pixels.
    report("8 pictures of 8000 x 8000 on 1 x 1 mm", rmlWith(pictures(8, 8000), 1, 1), anchor);
    report("a picture of 8000 x 8000 on 1 x 1 mm", rmlWith(pictures(1, 8000), 1, 1), anchor);
    const int side = largestInsertedPictureSide();
    report(qPrintable(QStringLiteral("a picture of %1 x %1 on 1 x 1 mm, at the bound").arg(side)),
           rmlWith(pictures(1, side), 1, 1), anchor);
    // Path elements and the pen are paid for.
    report("300 paths of 4,000 elements, pen 1024", rmlWith(paths(300, 4000, 1024, 200)), anchor);
    report("10 paths of 4,000 elements, pen 17", rmlWith(paths(10, 4000, 17, 6)), anchor);
    // What the editor itself writes opens.
    report("1,525 strokes of 40 points, pen 17", rmlWith(paths(1525, 40, 17, 6), 56, 40), anchor);
    report("6,000 strokes of 40 points, pen 17", rmlWith(paths(6000, 40, 17, 6), 56, 40), anchor);
    return 0;
}
