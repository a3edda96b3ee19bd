#pragma once

#include "labeldoc/ui/labelitems.h"
#include "labeldoc/labelrecord.h"

#include <QFont>
#include <QGraphicsScene>
#include <QImage>
#include <QSet>
#include <QUndoStack>

#include <functional>

// Signal argument types (queued connections and signal spies need them).
Q_DECLARE_METATYPE(TPart *)
Q_DECLARE_METATYPE(TPartName)

class QTextEdit;
class QGraphicsSceneMouseEvent;
class QGraphicsSceneWheelEvent;

// Whether the weight unit is printed behind the unit price (read by the reset).
extern bool g_PrintWeightUnit;
// The label picture at one pixel per dot (renders, loaders and read-back set it).
extern QImage g_LabelImage;

// The settings the label reset and the component items read.
struct SceneSettings {
    bool printWeightUnit = true; // SYSTEM.CFG [Default] "Print weight unit of unit price"
    int position = 2;            // SYSTEM.CFG [VKT500] Position: price decimals
    QString companyID;           // SYSTEM.CFG [Version] CompanyID, as stored
    bool isShowVAT = false;      // SYSTEM.CFG [Function] IsShowVAT
    bool isShowSolarDay = false; // vctdata.dat [Function] IsShowSolarDay
    bool isShowSerialNumber = false;        // vctdata.dat [Function] IsShowSerialNumber
    QString labelShelfDaysUnit = "5/Day";   // vctdata.dat [Version] LabelShelfDaysUnit
    int lfcodeLen = 6;                       // SYSTEM.CFG [Setting] LfcodeLen (QR preview)
    bool isShowSupplierAndWeightRang = false; // vctdata.dat [Function] (QR content types)
};
// Reads them from the program directory's SYSTEM.CFG and vctdata.dat.
SceneSettings readSceneSettings();
// Where the scene takes its settings from; the editor or a test may replace it.
extern std::function<SceneSettings()> g_SceneSettingsSource;

// The fixed metrics of the scale fonts 0..21 (fonts outside get cells of 1
// and factors of 1).
struct ScaleFontMetrics {
    int cellWidth;
    int cellWidthTurned;
    int cellHeight;
    double hFactor;
    double vFactor;
    int pointSize;
};
ScaleFontMetrics scaleFontMetrics(int font);
// Extent in dots of the barcode of a size code (0..6), -1 outside.
int barcodeSizeExtent(int code);

class YxGraphicsScene : public QGraphicsScene {
    Q_OBJECT
public:
    explicit YxGraphicsScene(QObject *parent = nullptr);
    ~YxGraphicsScene() override;

    void setTextEditor(QTextEdit *editor);
    QTextEdit *textEditor() const { return m_textEditor; }
    SHAPE currentShape() const { return m_currentShape; }
    void setCurrentShape(SHAPE shape);
    void setSelectMode(bool on);
    void setCurrentFont(const QFont &font);
    QFont drawingFont() const { return m_drawingFont; }
    void setScaleFont(const QFont &font);
    QFont scaleFont() const { return m_scaleFont; }
    int penWidth() const { return m_penWidth; }
    void setPenWidth(int w) { m_penWidth = w; }
    int brushStyle() const { return m_brushStyle; }
    void setBrushStyle(int s) { m_brushStyle = s; }
    int priceDecimals() const { return m_priceDecimals; }
    QString sampleText(int kind) const;
    QGraphicsItem *selectedItem() const { return m_selectedItem; }
    TPart *parts() const { return m_parts; }

    // Label reset of a new label (see SceneSettings for what it reads).
    void resetLabel();

    // Marking helpers.
    void notifyItemResized(QGraphicsItem *item);
    void clearShapeMarks();
    void clearAllMarks();
    void removeEmptyTextItems();
    void showTextEditor(YxTextGraphicsItem *item);

    // Component items. The extent of a kind's item in dots, as its row lays
    // it out; may store the automatic width and the rows it counts into the
    // kind's record.
    QSize componentExtent(int kind);
    int componentWidth(int kind);
    int componentHeight(int kind);
    QFont componentFont(int font, int weight) const;
    QString priceSample(int width, const QString &suffix, int align) const;
    QString padText(int width, const QString &text, int align) const;
    void addComponentItem();
    void markComponentItem(int kind);
    void moveComponentItem(int kind, double leftMm, double topMm);
    void removeComponentItem(int kind);
    void updateComponentItems();
    void updateComponentItem() { updateComponentItems(); }
    // The item of a component kind, or null.
    YxMovableGraphicsItem *componentItem(int kind) const;

    // Drawing.
    YxMovableGraphicsItem *createItem();
    QPen currentPen() const;
    QBrush currentBrush() const;
    QFont currentFont() const;
    void beginItem(YxMovableGraphicsItem *item, const QPointF &p);
    void dragItem(YxMovableGraphicsItem *item, const QPointF &p);
    void finishItem(YxMovableGraphicsItem *item, const QPointF &p);
    bool polygonEvent(QEvent *event);
    bool addPictureItem(const QString &path, const QPointF &pos = QPointF());
    // The same, saying why no picture was added: the file gives none, or a
    // larger one than a label file takes back (rmlInsertsPicture).
    enum class PictureAdded { Added, NoPicture, TooLarge };
    PictureAdded addPicture(const QString &path);
    // The background picture item, when the scene holds one.
    YxCanvasGraphicsItem *canvasItem() const;

    // Empties the scene: the undo stack first (its commands refer to items),
    // then every item. Hides QGraphicsScene::clear so that callers through
    // this class never leave commands pointing at deleted items.
    void clear();
    void clearScene() { clear(); }

    // Undo commands keep their items alive: the scene frees an item that a
    // command refers to only when the stack is emptied.
    void retainItem(QGraphicsItem *item);
    // Told by a label item that is being deleted while in this scene (also
    // by QGraphicsScene::clear called through the base class, which this
    // class cannot hide): the scene forgets it, and when a command holds it
    // the stack is emptied, so that no undo or redo can reach it.
    void itemDestroyed(QGraphicsItem *item);
    bool isRetained(QGraphicsItem *item) const { return m_retained.contains(item); }

    QUndoStack *undoStack;
    int componentToPlace = 0; // the kind the next press places with the Component tool
    int editPage = 0;         // 0 background page, 1 component page

signals:
    void selectItemChanged(QGraphicsItem *item);
    void mousePos(QPointF pos);
    void drawBGInfo(SHAPE shape, YxMovableGraphicsItem *item);
    void addComponent(TPart *parts, TPartName kind);
    void delComponent(TPart *parts, TPartName kind);
    void cursorRecovery();
    void updateComponentPosition(TPartName kind, double left, double top);
    void itemResized(QGraphicsItem *item);
    void switchOnSelectItem();

public slots:
    void stickItem();
    void zoomUpItem();
    void zoomDownItem();
    void setItemText();
    void slotPenChanged(const QPen &pen);
    void slotBrushChanged(const QBrush &brush);
    void slotFontChanged(const QFont &font);

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void wheelEvent(QGraphicsSceneWheelEvent *event) override;

private:
    void forgetItem(QGraphicsItem *item);
    void releaseRetained();
    int qrCellIndex() const;
    // The QR code's cells by its cell-width index (0, 1, any other).
    int qrCells(int small, int middle, int large) const;
    // A barcode's extent by its size code (an unknown code becomes 0).
    static int barcodeExtent(TPart &p);
    int extentAcross(int kind);
    int extentAlong(int kind);
    QString componentText(int kind) const;

    SHAPE m_currentShape = Cursor;
    QTextEdit *m_textEditor = nullptr;
    YxTextGraphicsItem *m_editedItem = nullptr;
    QGraphicsItem *m_selectedItem = nullptr;
    int m_penWidth = 1;
    int m_brushStyle = 1;
    QFont m_drawingFont;
    TPart *m_parts = nullptr;
    QFont m_scaleFont;
    int m_priceDecimals = 2;
    QString m_sampleTexts[PartCount];
    qint16 m_defaultWidth[PartCount];
    QString m_companyID;
    YxMovableGraphicsItem *m_drawingItem = nullptr; // between a press and its release
    YxMovableGraphicsItem *m_polygonItem = nullptr; // polygon being collected
    QSet<QGraphicsItem *> m_retained;
};
