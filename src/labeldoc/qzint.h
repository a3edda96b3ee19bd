#pragma once

#include <QRectF>
#include <QString>

class QPainter;

namespace Zint {

// A small Qt layer over libzint's C API: what the barcode items need of a
// symbol object. The symbol is encoded when it is drawn; data that the
// symbology cannot take draws nothing but leaves the error text readable.
class QZint {
public:
    enum AspectRatioMode { IgnoreAspectRatio = 0, KeepAspectRatio = 1, CenterBarCode = 2 };

    QZint();
    ~QZint();
    QZint(const QZint &) = delete;
    QZint &operator=(const QZint &) = delete;

    void setSymbol(int symbology) { m_symbology = symbology; }
    int symbol() const { return m_symbology; }
    void setText(const QString &text) { m_text = text; }
    QString text() const { return m_text; }
    void setBorderType(int type) { m_borderType = type; }
    int borderType() const { return m_borderType; }
    void setWhitespace(int width) { m_whitespace = width; }
    int whitespace() const { return m_whitespace; }
    // 1: human-readable text under the symbol, 0: none.
    void setTextShowPosition(int position) { m_textPosition = position; }
    int textShowPosition() const { return m_textPosition; }

    // Draws the symbol for the text into target with the painter's current
    // transformation; mode 0 stretches it to fill target. False (and nothing
    // drawn) when the data cannot be encoded.
    bool render(QPainter &painter, const QRectF &target, int mode = IgnoreAspectRatio);
    // Zint's message for the last failed encode; empty after a success.
    QString lastError() const { return m_error; }

private:
    int m_symbology = 20; // Code 128
    QString m_text;
    int m_borderType = 0;
    int m_whitespace = 0;
    int m_textPosition = 1;
    QString m_error;
};

} // namespace Zint
