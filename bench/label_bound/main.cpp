// Label files at the largest label (80 x 140 mm, 640 x 1120 dots), opened as
// the editor opens them: read, the label into the scene, one render of the
// scene at the label's size. Each file is opened in a process of its own, so
// that its peak memory is its own (the whole process, Qt included); the
// goal is 2 s and 500 MB. A binary label
// past the bound (the 8000 x 8000 dots the file format allows) is refused
// at its record, before its bitmap is read.
//
// bench_label_bound            writes every case, opens each in a process of its own
// bench_label_bound FILE       opens one file (run by the above)

#include "labeldoc/labelrecord.h"
#include "labeldoc/labelxml.h"
#include "labeldoc/ui/labeldocument.h"
#include "labeldoc/ui/yxgraphicsscene.h"
#include "app/programdir.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Peak resident memory of this process, in MB (VmHWM).
double peakMb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

// A picture of the label's size with a line across, every dot a decision.
QImage labelPicture(int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(QPen(Qt::black, 3));
    for (int y = 0; y < h; y += 16)
        p.drawLine(0, y, w, h - y);
    return image;
}

bool writeCase(const QString &name, const QString &path) {
    if (name == QLatin1String("anchor") || name == QLatin1String("scr-bound") || name == QLatin1String("scr-past")) {
        const int w = name == QLatin1String("anchor") ? 448 : name == QLatin1String("scr-bound") ? 640 : 8000;
        const int h = name == QLatin1String("anchor") ? 320 : name == QLatin1String("scr-bound") ? 1120 : 8000;
        TLabel label;
        label.Kind = 6;
        label.Width = qint16(w);
        label.Height = qint16(h);
        label.Parts[PartName].OnLabel = 1;
        label.Parts[PartPrice].OnLabel = 1;
        label.Parts[PartPrice].Top = 100;
        return writeScrFile(path, label, labelPicture(w, h), QByteArray(QrBlockSize, '\0')) == 0;
    }
    // An .rml at the bound: one picture of the label's size on it.
    const QByteArray xml = "<Labels><Label LabelWidth=\"" + QByteArray::number(MaxLabelWidthMm) +
                           "\" LabelHeight=\"" + QByteArray::number(MaxLabelHeightMm) +
                           "\"><Background><Pixmap type=\"Pixmap\" left=\"0\" top=\"0\" pixmap=\"" +
                           imageToStreamText(labelPicture(MaxLabelWidthMm * 8, MaxLabelHeightMm * 8)).toLatin1() +
                           "\"/></Background></Label></Labels>";
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(xml) == xml.size();
}

QString caseFile(const QTemporaryDir &dir, const QString &name) {
    return dir.filePath(name + (name.startsWith(QLatin1String("rml")) ? QStringLiteral(".rml") : QStringLiteral(".scr")));
}

int openFile(const QString &path) {
    QTemporaryDir tmp;
    setProgramDir(tmp.path());
    QElapsedTimer t;
    t.start();
    YxGraphicsScene scene;
    LabelLoadStatus status;
    int w = 0, h = 0;
    if (path.endsWith(QLatin1String(".rml"))) {
        RmlLabelFile file;
        status = readRmlForEditor(path, file);
        if (status == LabelLoadStatus::Ok) {
            applyRmlLabel(&scene, file);
            w = file.widthMm * 8;
            h = file.heightMm * 8;
        }
    } else {
        LoadedScrLabel label;
        status = readScrForEditor(path, label);
        if (status == LabelLoadStatus::Ok) {
            applyScrLabel(&scene, label);
            w = label.record.Width;
            h = label.record.Height;
        }
    }
    if (status == LabelLoadStatus::Ok) {
        QImage image(w, h, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        scene.render(&painter);
    }
    std::printf("%lld %.1f %s\n", qint64(t.nsecsElapsed()), peakMb(),
                status == LabelLoadStatus::Ok ? "opened" : "refused");
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc > 1)
        return openFile(QString::fromLocal8Bit(argv[1]));

    const struct {
        const char *name, *what;
    } cases[] = {{"anchor", ".scr of 56 x 40 mm (anchor)"},
                 {"scr-bound", ".scr at the largest label, 80 x 140 mm"},
                 {"rml-bound", ".rml at the largest label, a full picture"},
                 {"scr-past", ".scr of 8000 x 8000 dots (past the bound)"}};
    QTemporaryDir files;
    setProgramDir(files.path());
    for (const auto &c : cases) {
        if (!writeCase(QLatin1String(c.name), caseFile(files, QLatin1String(c.name)))) {
            std::printf("cannot write %s\n", c.name);
            return 1;
        }
    }
    double anchor = 0;
    for (const auto &c : cases) {
        QProcess p;
        p.start(QCoreApplication::applicationFilePath(), {caseFile(files, QLatin1String(c.name))});
        if (!p.waitForFinished(120000)) {
            std::printf("%-44s did not end\n", c.what);
            continue;
        }
        const QList<QByteArray> out = p.readAllStandardOutput().trimmed().split(' ');
        const double ms = out.value(0).toDouble() / 1e6;
        const double mb = out.value(1).toDouble();
        if (anchor == 0)
            anchor = ms;
        std::printf("%-44s %8.1f ms  ratio %6.1f  x goal %5.2f  %7.1f MB  x goal %5.2f  %s\n", c.what, ms,
                    ms / anchor, ms / 2000.0, mb, mb / 500.0, out.value(2).constData());
    }
    return 0;
}
