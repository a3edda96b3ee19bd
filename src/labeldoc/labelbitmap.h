#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <cstdint>
#include <memory>

// Colour to gray by a contrast-preserving choice of channel weights: per
// image it tries 66 weight triples on a sample of about 64 x 64 pixel pairs
// and keeps the one that best keeps colour differences as gray differences.
class Decolorizer {
public:
    Decolorizer();

    struct Weights {
        float w[3]; // channel 0 (blue), 1 (green), 2 (red)
    };
    // The 66 candidates (i tenths, j tenths, 10 - i - j tenths).
    std::unique_ptr<Weights[]> weightTable() const;
    // A random permutation of 0..n-1 (Qt's generator, seeded from the time of day).
    std::unique_ptr<int[]> randomPermutation(int n) const;
    // The weights of a candidate in thousandths, each truncated from the
    // single-precision weight taken exactly (0.7 gives 699, 0.9 gives 899),
    // so that the three add up to 1000 or 999.
    static void integerWeights(const Weights &weights, int out[3]);
    // Columns (width) and rows (height) of the sample grid for an image of
    // rows x columns pixels: about 64 x 64 samples whatever its size.
    QSize sampleGrid(int rows, int columns) const;
    // Fills rows x columns gray bytes from pixel words (red << 16 | green << 8 | blue).
    void convert(int rows, int columns, const uint32_t *pixels, uint8_t *gray) const;
    // The candidate the last convert chose.
    int lastChoice() const { return m_lastChoice; }

    float sampleSide;
    int candidateCount;

private:
    mutable int m_lastChoice = -1;
};

// Sets the bit of every gray pixel below 160 in a cleared bitmap.
void packMonoBitmap(const uint8_t *gray, uint8_t *bits, int bytesPerRow, int rows);
// One byte per dot: 255 for a set bit, 0 for a clear one, leftmost dot first.
void unpackMonoBitmap(uint8_t *bytes, const uint8_t *bits, int bytesPerRow, int rows);
// The label bitmap of a 32-bit image: rows of width / 8 bytes from the
// start (the rows every reader takes), in a buffer of height x ((width + 7)
// / 8) bytes whose tail stays zero; the most significant bit the leftmost
// pixel, a dark pixel a set bit. Empty for a null image.
QByteArray imageToMonoBitmap(const QImage &image);
// The picture the loaders make of a packed bitmap: an 8-bit alpha image of
// width x height dots owning its pixels (printed dots opaque). Null for
// sizes that are not positive or a bitmap shorter than it needs.
QImage monoBitmapToImage(const QByteArray &bits, int width, int height);
