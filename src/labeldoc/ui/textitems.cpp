/*
 * Paints the items that carry text and the editor that turns a document. A free text measures
 * itself from its font and content, so its box changes with both, and it asks the scene for the
 * shared editor when drawing ends or on a double click. Components and barcodes have a box set
 * from outside; their content is drawn by turning the painter inside that box, while the box
 * itself stays upright.
 */
#include "labeldoc/ui/textitems.h"

#include "labeldoc/ui/itemsupport.h"
#include "labeldoc/ui/yxgraphicsscene.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QStringList>
#include <QTextDocument>
#include <QTextOption>

// --- free text ------------------------------------------------------------------

YxTextGraphicsItem::YxTextGraphicsItem(const QString &, QGraphicsItem *parent) : YxMovableGraphicsItem(parent) {
    // The scene compares type() with this value when it looks for empty texts to remove.
    m_itemType = TextItemType;
}

void YxTextGraphicsItem::setItemText(const QString &t) {
    // The box is computed from the text, so Qt has to hear of the change before the text is
    // replaced.
    prepareGeometryChange();
    m_itemText = t;
    update();
}

// Width is the widest line plus ten spaces, height one font height per line plus 14. "ab\ncde"
// gives two lines and, if "cde" is the wider, its width plus ten spaces. An empty text still
// counts as one line, so a new item has an area to put the editor over.
QRectF YxTextGraphicsItem::boundingRect() const {
    const QFontMetricsF fm(m_font);
    const QStringList lines = m_itemText.split(QLatin1Char('\n'));
    const int n = lines.size() - 1;
    double w = 0;
    if (n == 0) {
        w = fm.horizontalAdvance(m_itemText);
    } else {
        for (const QString &line : lines)
            w = qMax(w, fm.horizontalAdvance(line));
    }
    w += 10 * fm.horizontalAdvance(QLatin1Char(' '));
    const double h = fm.height() * (n + 1) + 14;
    // The dragged area supplies the corner alone; its size doesn't limit the text.
    return QRectF(qMin(m_start.x(), m_end.x()), qMin(m_start.y(), m_end.y()), w, h);
}

void YxTextGraphicsItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) {
    YxMovableGraphicsItem::paint(painter, option, widget);
    painter->setPen(pen());
    painter->drawText(boundingRect(), m_itemText, QTextOption());
}

void YxTextGraphicsItem::beginAt(const QPointF &p) {
    m_mark = true;
    prepareGeometryChange();
    YxMovableGraphicsItem::beginAt(p);
}

void YxTextGraphicsItem::endAt(const QPointF &p) {
    prepareGeometryChange();
    YxMovableGraphicsItem::endAt(p);
    // The editor opens as soon as the text has been placed. The item must be in the scene by then,
    // or there is no scene to ask; the scene adds it before it finishes it.
    if (YxGraphicsScene *s = labelScene(this))
        s->showTextEditor(this);
}

void YxTextGraphicsItem::readFromXml(const QDomElement &e) {
    YxMovableGraphicsItem::readFromXml(e);
    const QRectF box = rectFromAttributes(e);
    prepareGeometryChange();
    // Called on the base class on purpose: this class's own endAt() would open the editor for a
    // text that is being loaded.
    YxMovableGraphicsItem::beginAt(box.topLeft());
    YxMovableGraphicsItem::endAt(box.bottomRight());
    setItemText(e.attribute(QStringLiteral("text")));
}

QDomElement YxTextGraphicsItem::writeToXml(QSharedPointer<QDomDocument> doc) {
    QDomElement e = YxMovableGraphicsItem::writeToXml(doc);
    if (e.isNull())
        return e;
    const QRectF box = boundingRect();
    setRectAttributes(e, mapToScene(box.topLeft()), box.size());
    e.setAttribute(QStringLiteral("text"), m_itemText);
    return e;
}

void YxTextGraphicsItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) {
    if (YxGraphicsScene *s = labelScene(this)) {
        // A text on another layer doesn't open the editor, yet the double click is still accepted.
        if (m_layer == g_CurLayer)
            s->showTextEditor(this);
    }
    event->accept();
}

// --- component and barcode items ---------------------------------------------------

namespace {
// The box as addressed in a painter turned by the item's angle.
QRectF turnedBox(int rotate, double w, double h) {
    // After a quarter turn the painter's x axis runs down and its y axis left, so the box is
    // reached with sides swapped and y negative. A box of 100 x 80 becomes (0, -100, 80, 100) at
    // 90 degrees and (-80, 0, 80, 100) at 270. Other angles get the upright box.
    if (rotate == 90)
        return QRectF(0, -w, h, w);
    if (rotate == 270)
        return QRectF(-h, 0, h, w);
    return QRectF(0, 0, w, h);
}
} // namespace

YxComponGraphicsItem::YxComponGraphicsItem(QGraphicsItem *parent) : YxMovableGraphicsItem(parent) {
    m_layer = 1;
    m_width = 100;
    m_height = 80;
    m_text = QStringLiteral("TestData");
}

QRectF YxComponGraphicsItem::boundingRect() const {
    return QRectF(0, 0, m_width, m_height);
}

void YxComponGraphicsItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) {
    YxMovableGraphicsItem::paint(painter, option, widget);
    const QRectF box = boundingRect();
    painter->drawRect(box);
    // Opaque white hides what lies beneath the component. It has to come before the text, which it
    // would otherwise cover.
    painter->fillRect(box, QBrush(QColor(255, 255, 255, 255), Qt::SolidPattern));
    painter->setPen(pen());
    painter->rotate(m_rotate);
    painter->drawText(turnedBox(m_rotate, m_width, m_height), m_text, QTextOption());
    // Turned back so that the header row below is drawn upright.
    painter->rotate(-m_rotate);
    if (m_tableHeader) {
        const QRectF row(0, 24, m_width, 24);
        painter->drawRect(row);
        painter->drawText(row, nutritionHeader(), QTextOption());
    }
}

void YxComponGraphicsItem::setTableHeader(bool on) {
    m_tableHeader = on;
    update();
}

// Spreads the three titles by filling a third of the free width with spaces at each of the two
// gaps. With 400 units of width, 250 of titles and a space 5 wide, the gap is 50, or ten spaces.
// When the titles don't fit, a single space remains.
QString YxComponGraphicsItem::nutritionHeader() const {
    const QString titles[3] = {tr("Project"), tr("Content per 100g"), tr("NRV%")};
    const QFontMetricsF fm(m_font);
    double t = 0;
    for (const QString &s : titles)
        t += fm.horizontalAdvance(s);
    const double g = (m_width - t) / 3.0;
    const double blank = fm.horizontalAdvance(QLatin1Char(' '));
    const int n = blank > 0 ? int(g / blank) : 0;
    const QString gap = n <= 1 ? QStringLiteral(" ") : QString(n, QLatin1Char(' '));
    return titles[0] + gap + titles[1] + gap + titles[2];
}

YxBarcodeGraphicsItem::YxBarcodeGraphicsItem(QGraphicsItem *parent) : YxMovableGraphicsItem(parent) {
    m_layer = 1;
    m_symbology = 13;
    m_text = QStringLiteral("501234567890");
    m_bc.setWhitespace(0);
    m_bc.setBorderType(0);
    m_bc.setTextShowPosition(1);
}

QRectF YxBarcodeGraphicsItem::boundingRect() const {
    return QRectF(0, 0, m_width, m_height);
}

void YxBarcodeGraphicsItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) {
    YxMovableGraphicsItem::paint(painter, option, widget);
    painter->rotate(m_rotate);
    // Passed on at each paint, so a change to the item's symbology or text shows without the
    // symbol being updated separately.
    m_bc.setSymbol(m_symbology);
    m_bc.setText(m_text);
    m_bc.render(*painter, turnedBox(m_rotate, m_width, m_height), m_aspectRatioMode);
    painter->rotate(-m_rotate);
    // With a brush still set, the frame would be filled over the bars.
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(boundingRect());
}

// --- turned text edit -------------------------------------------------------------------

void YxRotatableTextEdit::setRotation(double degrees) {
    m_rotation = degrees;
    viewport()->update();
}

// Replaces the normal painting and draws the laid-out document itself. The angle is compared
// exactly with 90, 180 and 270; for other values the document stays upright.
void YxRotatableTextEdit::paintEvent(QPaintEvent *) {
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing, true);
    QAbstractTextDocumentLayout *layout = document()->documentLayout();
    const QRectF frame = layout->frameBoundingRect(document()->rootFrame());
    const double w = frame.width(), h = frame.height();
    if (m_rotation == 90) {
        painter.rotate(90);
        painter.translate(0, -w);
    } else if (m_rotation == 180) {
        painter.rotate(180);
        // A half turn puts the document to the left of and above the origin; moving it by its own
        // size brings it back into view.
        painter.translate(-w, -h);
    } else if (m_rotation == 270) {
        painter.rotate(270);
        painter.translate(-h, 0);
    }
    QAbstractTextDocumentLayout::PaintContext ctx;
    // A position of -1 means that no caret is drawn.
    ctx.cursorPosition = -1;
    layout->draw(&painter, ctx);
}

void YxRotatableTextEdit::resizeEvent(QResizeEvent *event) {
    QTextEdit::resizeEvent(event);
    viewport()->update();
}
