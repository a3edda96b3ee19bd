/*
 * Converts colour images to one-bit label bitmaps and back. Going out, the pixels are turned to
 * grey by a weighted sum of their channels and cut at grey 159: that value and darker ones become
 * set bits. The weights are picked per picture: convert compares randomly paired sample pixels and
 * takes the table entry whose grey differences best match the colour differences. Going back, set
 * bits become opaque pixels of an alpha image. Packed rows have the highest bit leftmost.
 */
#include "labeldoc/labelbitmap.h"

#include <QDebug>
#include <QTime>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <vector>

Decolorizer::Decolorizer() : sampleSide(64.0f), candidateCount(66) {}

std::unique_ptr<Decolorizer::Weights[]> Decolorizer::weightTable() const {
    std::unique_ptr<Weights[]> table(new Weights[66]);
    float t[11];
    for (int k = 0; k <= 10; ++k)
        t[k] = float(k) / 10.0f;
    // Weights step by tenths and sum to 1, which gives 11 + 10 + ... + 1 = 66 entries. The loop
    // order fixes the indices: i = 0 fills 0 to 10, i = 1 fills 11 to 20.
    int pos = 0;
    for (int i = 0; i <= 10; ++i)
        for (int j = 0; j <= 10 - i; ++j)
            table[pos++] = Weights{{t[i], t[j], t[10 - i - j]}};
    return table;
}

std::unique_ptr<int[]> Decolorizer::randomPermutation(int n) const {
    if (n <= 0)
        return std::unique_ptr<int[]>(new int[1]);
    // Qt's per-thread generator, seeded from the time of day: two
    // conversions in the same second pair the same samples.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    qsrand(uint(QTime(0, 0).secsTo(QTime::currentTime())));
    std::vector<int> pool(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        pool[size_t(i)] = i;
    std::unique_ptr<int[]> out(new int[size_t(n)]);
    // Draws without repeats: the picked slot is refilled with the last live entry, and the live
    // part shrinks by one each turn.
    for (int k = n; k >= 1; --k) {
        const int r = qrand() % k;
        out[n - k] = pool[size_t(r)];
        pool[size_t(r)] = pool[size_t(k - 1)];
    }
    QT_WARNING_POP
    return out;
}

void Decolorizer::integerWeights(const Weights &weights, int out[3]) {
    // Multiplied in double: in single precision 0.7f * 1000 rounds up to 700.
    for (int c = 0; c < 3; ++c)
        out[c] = int(double(weights.w[c]) * 1000.0);
}

QSize Decolorizer::sampleGrid(int rows, int columns) const {
    if (rows <= 0 || columns <= 0)
        return QSize(0, 0);
    // Scales to about 64 x 64 samples while keeping the proportions: 480 columns by 320 rows give
    // s = 0.163 and a grid of 78 by 52. A tiny picture has its pixels sampled more than once.
    const float s = sampleSide / std::sqrt(float(rows) * float(columns));
    return QSize(int(float(columns) * s + 0.5f), int(float(rows) * s + 0.5f));
}

void Decolorizer::convert(int rows, int columns, const uint32_t *pixels, uint8_t *gray) const {
    const int h = rows, w = columns;
    if (h <= 0 || w <= 0 || !pixels || !gray)
        return;
    const QSize grid = sampleGrid(h, w);
    const int W2 = grid.width();
    const int H2 = grid.height();
    const int N = W2 * H2;
    const std::unique_ptr<Weights[]> table = weightTable();

    int chosen = -1;
    if (N > 0) {
        const std::unique_ptr<int[]> perm = randomPermutation(N);
        std::vector<float> I(size_t(N) * 3);
        for (int i = 0; i < H2; ++i)
            for (int j = 0; j < W2; ++j) {
                const int k = i * W2 + j;
                const uint32_t px = pixels[size_t(i * h / H2) * size_t(w) + size_t(j * w / W2)];
                I[size_t(k) * 3 + 0] = float(px & 0xFF) / 255.0f;
                I[size_t(k) * 3 + 1] = float((px >> 8) & 0xFF) / 255.0f;
                I[size_t(k) * 3 + 2] = float((px >> 16) & 0xFF) / 255.0f;
            }
        const float sigma = 0.05f;
        const double K = 1.0 / (double(sigma) * double(sigma));
        std::vector<double> score(66, 0.0);
        for (int k = 0; k < N; ++k) {
            const int q = perm[k];
            const float D0 = I[size_t(k) * 3] - I[size_t(q) * 3];
            const float D1 = I[size_t(k) * 3 + 1] - I[size_t(q) * 3 + 1];
            const float D2 = I[size_t(k) * 3 + 2] - I[size_t(q) * 3 + 2];
            const double delta = std::sqrt(double(D0) * D0 + double(D1) * D1 + double(D2) * D2) * 0.7071067811865475;
            for (int m = 0; m < 66; ++m) {
                const double L = double(D0) * table[m].w[0] + double(D1) * table[m].w[1] + double(D2) * table[m].w[2];
                // Highest when the grey difference L is near +delta or -delta, so contrast counts
                // and its direction does not. Delta squared is at most 1.5 and K about 400, so the
                // larger exponent stays around -600 or above, where a double exp is still nonzero
                // and the log finite.
                const float U = float(std::log(std::exp(-K * (L + delta) * (L + delta)) +
                                               std::exp(-K * (L - delta) * (L - delta))));
                score[size_t(m)] += double(U);
            }
        }
        float best = -FLT_MAX;
        for (int m = 0; m < 66; ++m) {
            const double E = score[size_t(m)] / N;
            if (E > double(best)) {
                best = float(E);
                chosen = m;
            }
        }
    }
    // Reached with an empty grid, as when a 1 by 20000 picture rounds to zero on its short side.
    // Entry 36 holds the weights 0.3, 0.6 and 0.1.
    if (chosen < 0)
        chosen = 36;
    m_lastChoice = chosen;
    int weights[3];
    integerWeights(table[chosen], weights);
    const int w0 = weights[0], w1 = weights[1], w2 = weights[2];
    const size_t count = size_t(h) * size_t(w);
    for (size_t i = 0; i < count; ++i) {
        const uint32_t px = pixels[i];
        // Adding 500 rounds to nearest. It also makes up for truncated weights: 0.7 and 0.3 become
        // 699 and 300, yet white gives (999 * 255 + 500) / 1000 = 255.
        const int g = (w0 * int(px & 0xFF) + w1 * int((px >> 8) & 0xFF) + w2 * int((px >> 16) & 0xFF) + 500) / 1000;
        gray[i] = uint8_t(qBound(0, g, 255));
    }
}

// Only sets bits, so the caller must pass bits zeroed. gray needs bytesPerRow * 8 values per row;
// x = 10 lands in byte 1 with mask 0x20.
void packMonoBitmap(const uint8_t *gray, uint8_t *bits, int bytesPerRow, int rows) {
    if (!gray || !bits || bytesPerRow <= 0 || rows <= 0)
        return;
    const int width = bytesPerRow * 8;
    for (int r = 0; r < rows; ++r) {
        const uint8_t *g = gray + size_t(r) * size_t(width);
        uint8_t *b = bits + size_t(r) * size_t(bytesPerRow);
        for (int x = 0; x < width; ++x)
            if (g[x] <= 159)
                b[x / 8] |= uint8_t(0x80 >> (x % 8));
    }
}

void unpackMonoBitmap(uint8_t *bytes, const uint8_t *bits, int bytesPerRow, int rows) {
    if (!bytes || !bits || bytesPerRow <= 0 || rows < 1)
        return;
    for (int r = 0; r < rows; ++r)
        for (int i = 0; i < bytesPerRow; ++i) {
            const uint8_t v = bits[size_t(r) * size_t(bytesPerRow) + size_t(i)];
            uint8_t *out = bytes + (size_t(r) * size_t(bytesPerRow) + size_t(i)) * 8;
            for (int bit = 0; bit < 8; ++bit)
                out[bit] = (v & (0x80 >> bit)) ? 255 : 0;
        }
}

QByteArray imageToMonoBitmap(const QImage &source) {
    if (source.isNull())
        return QByteArray();
    const QImage image = source.format() == QImage::Format_ARGB32 || source.format() == QImage::Format_RGB32
                             ? source
                             : source.convertToFormat(QImage::Format_ARGB32);
    qDebug() << "m_image->depth()" << image.depth();
    const int w = image.width(), h = image.height();
    const int rowBytes = (w + 7) / 8;
    QByteArray result(h * rowBytes, '\0');
    std::vector<uint32_t> pixels(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        // Alpha is dropped without blending, so a transparent pixel counts by its stored colour.
        for (int x = 0; x < w; ++x)
            pixels[size_t(y) * size_t(w) + size_t(x)] = line[x] & 0xFFFFFFu & 0x00FFFFFF;
    }
    std::vector<uint8_t> gray(size_t(w) * size_t(h), 0);
    Decolorizer().convert(h, w, pixels.data(), gray.data());
    // Rows are w / 8 bytes, one after another, as every reader of the bitmap
    // (files, frames, read-back) takes them: the dots of a width that is no
    // multiple of 8 past its last whole byte are not kept. The buffer's tail
    // stays zero.
    const int keptBytes = w / 8;
    uint8_t *bits = reinterpret_cast<uint8_t *>(result.data());
    // packMonoBitmap expects rows of a multiple of 8 grey values, while gray has w per row, so the
    // packing is done here.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < keptBytes * 8; ++x)
            if (gray[size_t(y) * size_t(w) + size_t(x)] <= 159)
                bits[size_t(y) * size_t(keptBytes) + size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
    return result;
}

QImage monoBitmapToImage(const QByteArray &bits, int width, int height) {
    if (width <= 0 || height <= 0)
        return QImage();
    const int rowBytes = width / 8;
    // Too few bits give a null image, and so does a width below 8; 64-bit arithmetic keeps the
    // product from overflowing.
    if (rowBytes <= 0 || qint64(rowBytes) * height > bits.size())
        return QImage();
    QImage image(width, height, QImage::Format_Alpha8);
    if (image.isNull())
        return QImage();
    // Columns past the last whole byte are not written below and stay transparent.
    image.fill(0);
    std::vector<uint8_t> row(size_t(rowBytes) * 8);
    for (int y = 0; y < height; ++y) {
        // One row at a time, since QImage pads its scan lines to 4 bytes while the packed rows
        // follow each other directly.
        unpackMonoBitmap(row.data(), reinterpret_cast<const uint8_t *>(bits.constData()) + size_t(y) * size_t(rowBytes),
                         rowBytes, 1);
        std::memcpy(image.scanLine(y), row.data(), size_t(qMin(width, rowBytes * 8)));
    }
    return image;
}
