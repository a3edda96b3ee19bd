#pragma once

// The items that show text: free text, the label's components, barcodes, and
// the text edit that writes a free text in place.

#include "labeldoc/ui/itembase.h"
#include "labeldoc/qzint.h"

#include <QRectF>
#include <QString>
#include <QTextEdit>

class YxTextGraphicsItem : public YxMovableGraphicsItem {
    Q_OBJECT
public:
    explicit YxTextGraphicsItem(const QString &text = QString(), QGraphicsItem *parent = nullptr);
    QString itemText() const { return m_itemText; }
    void setItemText(const QString &t);
    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    void beginAt(const QPointF &p) override;
    void endAt(const QPointF &p) override;
    void readFromXml(const QDomElement &element) override;
    QDomElement writeToXml(QSharedPointer<QDomDocument> doc) override;

protected:
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;

private:
    QString m_itemText;
    QFont m_ownFont;
};

class YxComponGraphicsItem : public YxMovableGraphicsItem {
    Q_OBJECT
public:
    explicit YxComponGraphicsItem(QGraphicsItem *parent = nullptr);
    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    QString nutritionHeader() const;
    // Draws the nutrition table's header row under the text (its part row says so).
    void setTableHeader(bool on);

private:
    bool m_tableHeader = false;
};

class YxBarcodeGraphicsItem : public YxMovableGraphicsItem {
public:
    explicit YxBarcodeGraphicsItem(QGraphicsItem *parent = nullptr);
    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    Zint::QZint &symbol() { return m_bc; }

private:
    Zint::QZint m_bc;
    int m_aspectRatioMode = 0;
};

// A text edit that paints its document turned by a right angle.
class YxRotatableTextEdit : public QTextEdit {
    Q_OBJECT
public:
    explicit YxRotatableTextEdit(QWidget *parent = nullptr) : QTextEdit(parent) {}
    double rotation() const { return m_rotation; }
    void setRotation(double degrees);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    double m_rotation = 0;
};
