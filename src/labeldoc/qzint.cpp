/*
 * Encodes the stored text with libzint on each render call and paints the resulting vector shapes
 * through QPainter. The setters only store values, so a bad symbology or text shows up at the next
 * render, as false and an error text. The libzint symbol lives for one call and is freed on both
 * the failure and the success path.
 */
#include "labeldoc/qzint.h"

#include <QPainter>
#include <QPainterPath>

#include <zint.h>

#include <cmath>

namespace Zint {

QZint::QZint() = default;
QZint::~QZint() = default;

bool QZint::render(QPainter &painter, const QRectF &target, int mode) {
    m_error.clear();
    // An empty target is reported as "No data" too.
    if (m_text.isEmpty() || target.width() <= 0 || target.height() <= 0) {
        m_error = QStringLiteral("No data");
        return false;
    }
    zint_symbol *symbol = ZBarcode_Create();
    if (!symbol) {
        m_error = QStringLiteral("Out of memory");
        return false;
    }
    symbol->symbology = m_symbology;
    symbol->whitespace_width = m_whitespace;
    symbol->border_width = m_borderType == 0 ? 0 : 1;
    symbol->show_hrt = m_textPosition != 0 ? 1 : 0;
    symbol->input_mode = UNICODE_MODE;
    const QByteArray data = m_text.toUtf8();
    int rc = ZBarcode_Encode(symbol, reinterpret_cast<const unsigned char *>(data.constData()), data.size());
    // Codes below ZINT_ERROR are success or warnings, so a symbol with a warning is still drawn.
    if (rc < ZINT_ERROR)
        rc = ZBarcode_Buffer_Vector(symbol, 0);
    if (rc >= ZINT_ERROR || !symbol->vector || symbol->vector->width <= 0 || symbol->vector->height <= 0) {
        // The message is copied out before the symbol that holds it is deleted.
        m_error = QString::fromLatin1(symbol->errtxt);
        ZBarcode_Delete(symbol);
        return false;
    }

    const zint_vector *v = symbol->vector;
    qreal sx = target.width() / v->width;
    qreal sy = target.height() / v->height;
    QPointF origin = target.topLeft();
    // Both other modes scale evenly and centre. A 100 by 100 symbol in a 200 by 100 target keeps
    // scale 1 and moves 50 right; mode 0 would stretch it twofold in width.
    if (mode != IgnoreAspectRatio) {
        sx = sy = qMin(sx, sy);
        origin += QPointF((target.width() - v->width * sx) / 2, (target.height() - v->height * sy) / 2);
    }

    painter.save();
    painter.translate(origin);
    painter.scale(sx, sy);
    painter.setPen(Qt::NoPen);
    const QColor fg(Qt::black), bg(Qt::white);
    for (const zint_vector_rect *r = v->rectangles; r; r = r->next)
        painter.fillRect(QRectF(r->x, r->y, r->width, r->height), r->colour == 8 ? bg : fg);
    for (const zint_vector_hexagon *h = v->hexagons; h; h = h->next) {
        QPainterPath hex;
        const qreal rad = h->diameter / 2;
        for (int i = 0; i < 6; ++i) {
            // Corners lie at 30, 90, 150 degrees and so on, so an unrotated hexagon has a corner
            // straight above and below its centre.
            const qreal a = (60.0 * i + 30.0 + h->rotation) * M_PI / 180.0;
            const QPointF p(h->x + rad * std::cos(a), h->y + rad * std::sin(a));
            i == 0 ? hex.moveTo(p) : hex.lineTo(p);
        }
        hex.closeSubpath();
        painter.fillPath(hex, fg);
    }
    // Circles are painted in list order, since a later white one may have to cover part of an
    // earlier black one.
    for (const zint_vector_circle *c = v->circles; c; c = c->next) {
        painter.setBrush(c->colour ? bg : fg);
        painter.drawEllipse(QPointF(c->x, c->y), c->diameter / 2, c->diameter / 2);
    }
    painter.setBrush(Qt::NoBrush);
    // Text is drawn with the pen, which was switched off for the shapes.
    painter.setPen(fg);
    for (const zint_vector_string *s = v->strings; s; s = s->next) {
        QFont f = painter.font();
        // Qt does not accept a pixel size of 0, hence the minimum of 1. The size is in symbol
        // units, and the painter's scale enlarges it with the bars.
        f.setPixelSize(qMax(1, int(std::lround(s->fsize))));
        painter.setFont(f);
        const QString text = QString::fromUtf8(reinterpret_cast<const char *>(s->text), s->length);
        const qreal w = s->width > 0 ? s->width : QFontMetricsF(f).horizontalAdvance(text);
        Qt::Alignment align = Qt::AlignHCenter;
        // Centred unless halign says otherwise: x is then the middle of the text, for 1 its left
        // edge and for 2 its right edge.
        qreal left = s->x - w / 2;
        if (s->halign == 1) {
            align = Qt::AlignLeft;
            left = s->x;
        } else if (s->halign == 2) {
            align = Qt::AlignRight;
            left = s->x - w;
        }
        // The string's y is its baseline.
        const QFontMetricsF fm(f);
        painter.drawText(QRectF(left, s->y - fm.ascent(), w, fm.height()), int(align) | Qt::AlignTop, text);
    }
    painter.restore();
    // This also frees the vector lists, so it has to follow the last drawing loop.
    ZBarcode_Delete(symbol);
    return true;
}

} // namespace Zint
