// Files on the computer and on the line: a file sent to the scale in
// blocks, whole files read and written, the JSON texts the programs hand
// over, and the custom barcode records.
#pragma once

#include "scaleline.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <functional>

namespace yxlib {

// Sends a whole file in blocks; progress(current, total) after each block.
int sendFile(Conn &c, const CallCtx &ctx, const char *call, const QString &kind, const QString &name,
             const QByteArray &data, const std::function<void(int, int)> &progress);
bool readWholeFile(const QString &path, QByteArray *out);
bool writeWholeFile(const QString &path, const QByteArray &data);
// The programs' JSON text (in their code page) as an object; ok: it was one.
QJsonObject parseLocalJsonObject(const char *json, bool *ok);
// Long frames (type 11) with 4 records of 64 bytes: BarID u16, BarKind u8,
// OffsetLen u8, format text NUL-padded to 60 bytes.
int customBarFrames(const char *json, QByteArray *out);

} // namespace yxlib
