#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <functional>

class QIODevice;

// Every picture the programs take from outside (pictures in label files,
// pictures the user inserts, icon files) reaches a decoder through here.
//
// A PNG may carry any number of ancillary chunks beside its pixels, and Qt's
// reader inflates the compressed text ones (zTXt, iTXt, also an iCCP
// profile) while it reads no more than the header, whatever the picture's
// size: a 1 x 1 picture of a megabyte could cost gigabytes before a size
// could be checked. The decoder is handed only the chunks that make the
// pixels, so that a picture costs what its pixels cost and a bound on the
// header's size bounds the work.

// The PNG read from the device, rebuilt from its signature and its critical
// chunks (IHDR, PLTE, IDAT, IEND and any other the decoder must know) and
// tRNS, each whole with its CRC, in their order; every other ancillary chunk
// is skipped unread where the device can seek. Reading stops after IEND or at
// a chunk cut short (kept as it is, so that the decoder fails as it would
// have). A null array when the device holds no PNG signature.
QByteArray pngPixelChunks(QIODevice *device);
// The same for bytes in memory; bytes that are no PNG come back unchanged.
QByteArray pngPixelChunks(const QByteArray &bytes);

enum class PictureRead { Ok, NoPicture, TooLarge };

// Decodes one picture of the format named (no probing of other plugins), or
// of the format its content shows when `format` is empty. `fits` (when
// given) is asked with the size the header states, before any pixel is
// decoded, and again with the decoded size: a size it refuses gives
// TooLarge. NoPicture for bytes that do not decode; *image is set only on Ok.
using PictureSizeRule = std::function<bool(const QSize &)>;
PictureRead readPicture(const QByteArray &bytes, const QByteArray &format, const PictureSizeRule &fits,
                        QImage *image);
// The same for a picture file; a PNG is never read whole into memory with
// its other chunks.
PictureRead readPictureFile(const QString &path, const QByteArray &format, const PictureSizeRule &fits,
                            QImage *image);
