// Each cap of the XML label reader at its limit and just past it: the time
// the editor takes to open the file (read, items into the scene, one
// render), the time of the manager's read, and the peak memory of the
// process that opened it, beside the same for a plain label (the anchor).
// Each file is opened by a fresh process (this program with --open FILE),
// so that each peak is its own. The goals: every accepted file opens in at
// most 2 s and 500 MB; a refused one costs next to nothing.
//
//   bench_rml_caps            every case
//   bench_rml_caps WORD       the cases whose name holds WORD
//   RML_STEPS=1 bench_rml_caps --open FILE
//                             also the editor's read, items and render apart

#include "labeldoc/ui/labeldocument.h"
#include "labeldoc/labelxml.h"
#include "app/programdir.h"
#include "labeldoc/rmlfile.h"
#include "bench_picture_bound.h"
#include "labeldoc/ui/yxgraphicsscene.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char **environ;

namespace {

QByteArray label(int widthMm, int heightMm, const QByteArray &attributes, const QByteArray &content,
                 const QByteArray &items = QByteArray(), const QByteArray &prolog = QByteArray()) {
    return prolog + "<Labels><Label LabelWidth=\"" + QByteArray::number(widthMm) + "\" LabelHeight=\"" +
           QByteArray::number(heightMm) + "\" backgroundPic=\"\"" + attributes + ">" + content + "<Background>" + items +
           "</Background><Components><Component VerType=\"19525\" data=\"\"/></Components></Label></Labels>";
}

QByteArray attributes(int count, const char *prefix = "a") {
    QByteArray a;
    for (int k = 0; k < count; ++k)
        a += QByteArray(" ") + prefix + QByteArray::number(k) + "=\"1\"";
    return a;
}

QByteArray entities(int count, int length) {
    QByteArray d = "<!DOCTYPE Labels [";
    for (int k = 0; k < count; ++k)
        d += "<!ENTITY e" + QByteArray::number(k) + " \"" + QByteArray(length, 'x') + "\">";
    return d + "]>";
}

QByteArray texts(int count, int fontSize) {
    QByteArray x;
    for (int k = 0; k < count; ++k)
        x += "<Text left=\"" + QByteArray::number(k % 400) + "\" top=\"10\" width=\"100\" height=\"40\" fontSize=\"" +
             QByteArray::number(fontSize) + "\" text=\"Apples 1.99\" penColor=\"rgba(0,0,0,255)\"/>";
    return x;
}

QByteArray picture(const QImage &image) {
    return "<Pixmap type=\"Pixmap\" left=\"0\" top=\"0\" pixmap=\"" + imageToStreamText(image).toLatin1() + "\"/>";
}

QImage monoPicture(int side) {
    QImage image(side, side, QImage::Format_Mono);
    image.fill(1);
    for (int i = 0; i < side; ++i)
        image.setPixel(i, i, 0);
    return image;
}

// 16 bits a channel: a gradient, so that the picture is no run of zeros.
QImage deepPicture(int side) {
    QImage image(side, side, QImage::Format_RGBA64);
    for (int y = 0; y < side; ++y) {
        QRgba64 *row = reinterpret_cast<QRgba64 *>(image.scanLine(y));
        for (int x = 0; x < side; ++x)
            row[x] = qRgba64(quint16(x * 11), quint16(y * 13), quint16(x ^ y), 0xFFFF);
    }
    return image;
}

// As many empty elements of so many attributes as the element and node caps let through.
QByteArray nodesAtCap(int attributesEach) {
    const int perElement = 1 + attributesEach;
    const int elements = qMin<int>(RmlMaxElements - 16, (RmlMaxNodes - 64) / perElement);
    const QByteArray one = "<x" + attributes(attributesEach) + "/>";
    return one.repeated(elements);
}

// As many free items as the item cap lets through, each with the 15
// attributes the editor writes for a text or a box, each small (one letter,
// no area) so that the work bound lets them all in: the most scene items a
// file can ask of the editor.
QByteArray itemsAtCap(const char *tag, const char *type) {
    const QByteArray one = QByteArray("<") + tag + " type=\"" + type +
                           "\" fontBold=\"0\" fontItalic=\"0\" fontUnderline=\"0\" fontStrikeout=\"0\" "
                           "fontFamily=\"Arial\" fontSize=\"24\" penWidth=\"1\" penColor=\"rgba(0,0,0,255)\" "
                           "brushStyle=\"0\" left=\"8\" top=\"8\" width=\"0\" height=\"0\" text=\"A\"/>";
    return one.repeated(RmlMaxItems);
}

struct Case {
    const char *name;
    std::function<QByteArray()> make;
};

QList<Case> cases() {
    const int cap = RmlMaxAttributesPerElement;
    return {
        {"a plain label, 10 texts (anchor)", [] { return label(56, 40, {}, {}, texts(10, 24)); }},
        {"label of 80 x 140 mm, the largest", [] { return label(80, 140, {}, {}); }},
        {"label of 81 x 140 mm", [] { return label(81, 140, {}, {}); }},
        {"label of 1000 x 1000 mm", [] { return label(1000, 1000, {}, {}); }},
        {"attributes: an element at the cap", [cap] { return label(56, 40, attributes(cap - 3), {}); }},
        {"attributes: one past the cap", [cap] { return label(56, 40, attributes(cap - 2), {}); }},
        {"attributes: 1,048,574 on one element", [] { return label(56, 40, attributes(1048574), {}); }},
        {"attributes: 65,000 elements at the cap",
         [cap] { return label(56, 40, {}, {}, ("<x" + attributes(cap) + "/>").repeated(65000 / cap * 2)); }},
        {"nodes: at the cap, elements of 15 attributes", [] { return label(56, 40, {}, {}, nodesAtCap(15)); }},
        {"nodes: the item cap in texts of 15 attributes", [] { return label(56, 40, {}, {}, itemsAtCap("Text", "Text")); }},
        {"nodes: the item cap in boxes of 15 attributes", [] { return label(56, 40, {}, {}, itemsAtCap("Shape", "Rect")); }},
        {"nodes: 1 Mi in elements of 15 attributes",
         [] { return label(56, 40, {}, {}, ("<x" + attributes(15) + "/>").repeated(65536)); }},
        {"DTD: 100,000 entity declarations", [] { return label(56, 40, {}, {}, {}, entities(100000, 8)); }},
        {"DTD: 8 MiB of subset before the root",
         [] { return label(56, 40, {}, {}, {}, "<!DOCTYPE Labels [<!-- " + QByteArray(8 << 20, 'x') + " -->]>"); }},
        {"entities: 300,000 refs to 4,000 characters",
         [] { return label(56, 40, {}, QByteArray("&e0;").repeated(300000), {}, entities(1, 4000)); }},
        {"entities: 1 Mi predefined refs in a value",
         [] { return label(56, 40, " name=\"" + QByteArray("&amp;").repeated(1 << 20) + "\"", {}); }},
        {"text: character data at the cap", [] { return label(56, 40, {}, QByteArray(RmlMaxCharacterData, 'x')); }},
        {"text: character data one past the cap",
         [] { return label(56, 40, {}, QByteArray(RmlMaxCharacterData + 1, 'x')); }},
        {"file: one value filling the size cap",
         [] {
             QByteArray x = label(56, 40, " name=\"\"", {});
             return x.insert(x.indexOf("name=\"") + 6, QByteArray(int(RmlMaxFileBytes) - x.size(), 'x'));
         }},
        {"file: one byte past the size cap",
         [] {
             QByteArray x = label(56, 40, " name=\"\"", {});
             return x.insert(x.indexOf("name=\"") + 6, QByteArray(int(RmlMaxFileBytes) - x.size() + 1, 'x'));
         }},
        {"work: 20,000 texts of 24 px", [] { return label(56, 40, {}, {}, texts(20000, 24)); }},
        {"work: largest 1-bit picture, at the bound", [] { return label(1, 1, {}, {}, picture(monoPicture(largestSideAtBound(1, 3)))); }},
        {"work: 8000 x 8000 1-bit picture", [] { return label(1, 1, {}, {}, picture(monoPicture(8000))); }},
        {"work: largest 16-bit RGBA, at the bound",
         [] { return label(1, 1, {}, {}, picture(deepPicture(largestSideAtBound(16, 6)))); }},
        {"work: 16-bit RGBA one dot larger",
         [] { return label(1, 1, {}, {}, picture(deepPicture(largestSideAtBound(16, 6) + 1))); }},
        {"work: largest 8-bit RGB, at the bound",
         [] {
             return label(1, 1, {}, {}, picture(deepPicture(largestSideAtBound(8, 2)).convertToFormat(QImage::Format_RGB32)));
         }},
        {"work: largest 8-bit RGBA, at the bound",
         [] {
             return label(1, 1, {}, {}, picture(deepPicture(largestSideAtBound(8, 6)).convertToFormat(QImage::Format_ARGB32)));
         }},
        {"work: 8-bit RGBA one dot larger",
         [] {
             return label(1, 1, {}, {},
                          picture(deepPicture(largestSideAtBound(8, 6) + 1).convertToFormat(QImage::Format_ARGB32)));
         }},
        {"work: 8000 x 8000 8-bit RGBA",
         [] { return label(1, 1, {}, {}, picture(deepPicture(8000).convertToFormat(QImage::Format_ARGB32))); }},
        {"work: 8000 x 8000 16-bit RGBA", [] { return label(1, 1, {}, {}, picture(deepPicture(8000))); }},
    };
}

// The child: opens the file as each program does and prints the times.
int openFile(int argc, char **argv, const QString &path) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir tmp;
    setProgramDir(tmp.path());
    QElapsedTimer t;
    t.start();
    RmlLabelFile file;
    QFile f(path);
    RmlStatus status = RmlStatus::OpenFailed;
    if (f.open(QIODevice::ReadOnly))
        status = readRmlLabel(f, RmlReadOptions(), file);
    f.close();
    const qint64 readNs = t.nsecsElapsed();
    qint64 itemsNs = 0;
    if (status == RmlStatus::Ok) {
        YxGraphicsScene scene;
        applyRmlLabel(&scene, file);
        // The editor then leaves any drawing tool, which drops empty texts.
        scene.setCurrentShape(Cursor);
        itemsNs = t.nsecsElapsed() - readNs;
        QImage image(qMax(8, file.widthMm * 8), qMax(8, file.heightMm * 8), QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        scene.render(&painter);
    }
    const qint64 editorNs = t.nsecsElapsed();
    if (qEnvironmentVariableIsSet("RML_STEPS"))
        std::fprintf(stderr, "read %.1f items %.1f rest %.1f\n", readNs / 1e6, itemsNs / 1e6, (editorNs - readNs - itemsNs) / 1e6);
    file = RmlLabelFile();
    t.restart();
    RmlReadOptions managerRules;
    managerRules.editorRules = false;
    RmlLabelFile managerFile;
    QFile g(path);
    RmlStatus managerStatus = RmlStatus::OpenFailed;
    if (g.open(QIODevice::ReadOnly))
        managerStatus = readRmlLabel(g, managerRules, managerFile);
    const qint64 managerNs = t.nsecsElapsed();
    std::printf("%9.1f %9.1f  %-8s %-8s", editorNs / 1e6, managerNs / 1e6, status == RmlStatus::Ok ? "opened" : "refused",
                managerStatus == RmlStatus::Ok ? "read" : "refused");
    std::fflush(stdout);
    return 0;
}

} // namespace

// Runs this program with the arguments and waits: its peak memory in MB.
double runSelf(char *self, const QList<QByteArray> &args, bool *ok) {
    QList<QByteArray> keep = args;
    QVector<char *> argv{self};
    for (QByteArray &a : keep)
        argv << a.data();
    argv << nullptr;
    pid_t pid = 0;
    *ok = posix_spawn(&pid, self, nullptr, nullptr, argv.data(), environ) == 0;
    if (!*ok)
        return 0;
    int wstatus = 0;
    struct rusage usage {};
    wait4(pid, &wstatus, 0, &usage);
    *ok = WIFEXITED(wstatus) && WEXITSTATUS(wstatus) == 0;
    return usage.ru_maxrss / 1024.0;
}

int main(int argc, char **argv) {
    if (argc == 3 && qstrcmp(argv[1], "--open") == 0)
        return openFile(argc, argv, QString::fromLocal8Bit(argv[2]));
    // The file is made by a process of its own: the parent stays small, and
    // a child started from it inherits no peak of its making.
    if (argc == 4 && qstrcmp(argv[1], "--make") == 0) {
        const QByteArray bytes = cases().at(QByteArray(argv[2]).toInt()).make();
        QFile out(QString::fromLocal8Bit(argv[3]));
        return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() ? 0 : 1;
    }
    const QByteArray only = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("case.rml"));
    std::printf("%-46s %9s %9s  %-8s %-8s %9s %8s %8s %6s %7s\n", "case", "editor ms", "mgr ms", "editor", "manager",
                "size KiB", "peak MB", "x anchor", "x goal", "x 500MB");
    double anchorMs = 0;
    const QList<Case> all = cases();
    for (int i = 0; i < all.size(); ++i) {
        const Case &c = all.at(i);
        if (!only.isEmpty() && !QByteArray(c.name).contains(only) && i != 0)
            continue;
        const QByteArray file = QFile::encodeName(path);
        bool ok = false;
        runSelf(argv[0], {"--make", QByteArray::number(i), file}, &ok);
        if (!ok)
            return 1;
        const qint64 size = QFileInfo(path).size();
        std::printf("%-46s ", c.name);
        std::fflush(stdout);
        QElapsedTimer t;
        t.start();
        const double peak = runSelf(argv[0], {"--open", file}, &ok);
        const double ms = t.nsecsElapsed() / 1e6;
        if (anchorMs == 0)
            anchorMs = ms;
        if (!ok)
            std::printf("%9s %9s  %-17s", "-", "-", "crashed");
        // At the work bound the goal is 1 s, anywhere else 2 s (the whole
        // child, start-up included, so a little above the open itself).
        const double goalMs = QByteArray(c.name).contains("at the bound") ? 1000 : 2000;
        std::printf(" %9lld %8.1f %8.1f %6.2f %7.2f\n", size / 1024, peak, ms / anchorMs, ms / goalMs, peak / 500);
    }
    std::printf("(x anchor: the whole child process, start-up included, beside the anchor's; x goal: the same\n"
                " beside 1 s at the work bound and 2 s elsewhere; x 500MB: the peak beside 500 MB)\n");
    return 0;
}
