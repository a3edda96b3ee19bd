#pragma once

#include "labeldoc/labelrecord.h"
#include "labeldoc/rmlfile.h"

#include <QByteArray>
#include <QImage>
#include <QString>

class YxGraphicsScene;
class YxCanvasGraphicsItem;

// The label editor's file operations on the label document, without the
// main window: what a file holds is read completely and checked first; only
// then is the editor's state (scene, g_CurLabel, g_QRData, g_LabelImage)
// replaced. The main window adds the label size, the kind list, the QR
// dialog, the title and the modified flag.

enum class LabelLoadStatus {
    Ok,
    Missing,    // empty path or no such file: nothing to report
    OpenFailed, // "Load file failed"
    Unresolved, // "The file could not be resolved": not a label, or sizes that do not fit
    TooLarge,   // a label past the largest label; the record read tells its size
};

// A binary label file as the editor loads it.
struct LoadedScrLabel {
    // The file holds no label yet (empty, or a header alone, as the manager
    // creates a new label file): the editor starts a new empty label on it.
    bool emptyLabel = false;
    TLabel record;            // converted, kind raised, barcode at its default size
    QByteArray qrBlock;       // 1024 bytes, zero when the file carries none
    QByteArray bitmap;        // the packed bitmap as read (Width * Height / 8 bytes, zero-filled past the file)
    QImage image;             // the bitmap as an 8-bit alpha image of Width x Height
    bool bitmapComplete = false;
};

// The editor's binary reader. An empty file and a file holding only the
// header of a known layout are an empty label (Ok, emptyLabel). A short
// file that breaks off after its header (or is no label at all) and a file
// whose sizes do not fit or whose bitmap breaks off before the size its
// record gives are refused (Unresolved), so that a damaged label is never
// taken for an empty or a whole one.
LabelLoadStatus readScrForEditor(const QString &path, LoadedScrLabel &out);
// The editor's XML reader (editor rules): Ok, Missing, OpenFailed, or
// Unresolved for a file that does not parse or does not fit.
LabelLoadStatus readRmlForEditor(const QString &path, RmlLabelFile &out);

// Replaces the scene's content, g_CurLabel, g_QRData and g_LabelImage by a
// loaded label. The undo stack is emptied with the scene. Returns the new
// background item (in the scene when the label has a picture), owned by the
// scene when added, else by the caller.
YxCanvasGraphicsItem *applyScrLabel(YxGraphicsScene *scene, const LoadedScrLabel &label);
YxCanvasGraphicsItem *applyRmlLabel(YxGraphicsScene *scene, const RmlLabelFile &file);

// The binary label file of the current layout, replacing an old file whole
// or not at all; 0, or -1 when the file cannot be written ("Write file
// failed"; an old file stays as it was).
int writeScrFile(const QString &path, const TLabel &record, const QImage &labelImage, const QByteArray &qrBlock);
