/*
 * Runs the label canvas: it sizes and words the label's components, draws free shapes with the
 * mouse and keeps selection, editor and undo stack in step. Events first pass through Qt's
 * handling, where mousePressEvent() picks the selected item, and then reach event(), which
 * creates, drags and finishes an item for the current tool. Components mirror the part records
 * behind m_parts and are found again by object name and layer 1. The scene keeps plain pointers to
 * its items, so an item must be forgotten before it is deleted.
 */
#include "labeldoc/ui/yxgraphicsscene.h"

#include "app/baseconfig.h"
#include "app/picturereader.h"
#include "labeldoc/labelformat.h"
#include "labeldoc/labelframes.h"
#include "labeldoc/labelparts.h"
#include "app/programdir.h"
#include "labeldoc/rmlfile.h"
#include "labeldoc/ui/undocommands.h"

#include <QCoreApplication>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneWheelEvent>
#include <QPainter>
#include <QTextCursor>
#include <QTextEdit>

#include <cmath>
#include <cstring>

// Refreshed from the settings by resetLabel(); it decides whether the weight unit takes up room in
// a price's text and height.
bool g_PrintWeightUnit = true;
// Source of the pixels for a selected block when the scene has no canvas item.
QImage g_LabelImage;

// Opens both files anew at each call, so a later resetLabel() works from their present content.
SceneSettings readSceneSettings() {
    SceneSettings s;
    BaseConfig system(programFilePath(QStringLiteral("SYSTEM.CFG")));
    s.printWeightUnit = system.getBool(QStringLiteral("Default"), QStringLiteral("Print weight unit of unit price"), true);
    s.position = system.getInt(QStringLiteral("VKT500"), QStringLiteral("Position"), 2);
    s.companyID = system.getString(QStringLiteral("Version"), QStringLiteral("CompanyID"));
    s.isShowVAT = system.getBool(QStringLiteral("Function"), QStringLiteral("IsShowVAT"), false);
    s.lfcodeLen = system.getInt(QStringLiteral("Setting"), QStringLiteral("LfcodeLen"), 6);
    BaseConfig ver(programFilePath(QStringLiteral("vctdata.dat")));
    s.isShowSupplierAndWeightRang =
        ver.getBool(QStringLiteral("Function"), QStringLiteral("IsShowSupplierAndWeightRang"), false);
    s.isShowSolarDay = ver.getBool(QStringLiteral("Function"), QStringLiteral("IsShowSolarDay"), false);
    s.isShowSerialNumber = ver.getBool(QStringLiteral("Function"), QStringLiteral("IsShowSerialNumber"), false);
    s.labelShelfDaysUnit = ver.getString(QStringLiteral("Version"), QStringLiteral("LabelShelfDaysUnit"), QStringLiteral("5/Day"));
    return s;
}

// Can be replaced to supply settings from elsewhere; if it is empty, resetLabel() uses a default
// SceneSettings.
std::function<SceneSettings()> g_SceneSettingsSource = readSceneSettings;

namespace {

// One row per font number, 0 to 21, in the field order of ScaleFontMetrics. The two factors must
// not be zero, because item sizes are divided by them.
const ScaleFontMetrics kFonts[22] = {
    {8, 8, 16, 1, 1, 8},     {8, 8, 24, 1, 1, 8},     {16, 16, 32, 1, 1, 16},  {24, 24, 72, 1, 1, 24},
    {16, 16, 16, 2, 1, 8},   {16, 16, 24, 2, 1, 8},   {32, 32, 32, 2, 1, 16},  {32, 32, 24, 4, 1, 8},
    {16, 16, 64, 1, 2, 16},  {16, 16, 48, 2, 2, 8},   {32, 32, 64, 2, 2, 16},  {16, 16, 96, 1, 3, 16},
    {16, 16, 72, 2, 3, 8},   {32, 32, 96, 2, 3, 16},  {24, 24, 24, 1, 1, 24},  {48, 48, 48, 2, 2, 24},
    {24, 24, 12, 1, 0.5, 24}, {48, 24, 128, 1.5, 2, 8}, {16, 16, 24, 2, 1, 8},  {16, 16, 48, 2, 1, 8},
    {24, 24, 24, 1, 1, 16},  {24, 24, 48, 1, 1, 16}};

// Integer division that never divides by zero or a negative count (records
// read from files may hold any value).
int safeDiv(int a, int b) {
    // A divisor of zero or less gives a back unchanged: safeDiv(30, 7) is 4 and safeDiv(30, 0) is
    // 30.
    return b > 0 ? a / b : a;
}

// Rounds halves away from zero, then truncates to an int within range.
int roundedInt(double v) {
    const double r = std::round(v);
    // Not-a-number and infinity become 0 here, and the clamp below limits the rest, so the
    // conversion to int stays within range.
    if (!std::isfinite(r))
        return 0;
    return int(qBound(-1.0e6, r, 1.0e6));
}

// Takes the low four bits of a part's Style and holds for text. Barcodes are turned by the values
// 1 and 2 instead, so don't use this test for them.
bool isTurned(int d) {
    return d == 2 || d == 3;
}

// The sample of a price with one or two decimals: of a unit price (its
// weight unit shown or not), of any other price.
QString decimalPriceSample(int decimals, bool unitPrice, bool unitShown) {
    // Callers pass 1 or 2; a value other than 1 is treated as two decimals.
    if (decimals == 1)
        return !unitPrice ? QStringLiteral("12345678.9") : unitShown ? QStringLiteral("123456.7/kg")
                                                                     : QStringLiteral("123456.789");
    return !unitPrice ? QStringLiteral("1234567.89") : unitShown ? QStringLiteral("12345.67/kg")
                                                                 : QStringLiteral("1234567.89");
}

} // namespace

ScaleFontMetrics scaleFontMetrics(int font) {
    // An unknown font number gets factors of 1, so callers can divide by them without a check of
    // their own.
    if (font < 0 || font > 21)
        return {1, 1, 1, 1, 1, 8};
    return kFonts[font];
}

// Scales 71 in quarters, cut to whole units: codes 0, 1 and 2 give 71, 53 and 35, while codes 3 to
// 6 give 88, 106, 124 and 142. Other codes give -1, which barcodeExtent() replaces.
int barcodeSizeExtent(int code) {
    if (code < 0 || code > 6)
        return -1;
    if (code >= 3)
        return ((code - 2) * 71) / 4 + 71;
    return ((4 - code) * 71) / 4;
}

YxGraphicsScene::YxGraphicsScene(QObject *parent) : QGraphicsScene(parent) {
    // The standard samples go in before resetLabel(), which overwrites some of them according to
    // the settings.
    for (int k = 0; k < PartCount; ++k) {
        const LabelPartInfo &info = labelPart(k);
        m_sampleTexts[k] = info.sampleTranslated ? QCoreApplication::translate("QObject", info.sample)
                                                 : QString::fromLatin1(info.sample);
        m_defaultWidth[k] = DefaultPartSize[k].width;
    }
    undoStack = new QUndoStack(this);
    resetLabel();
    // Items are added, removed and resized all the time here, and without an index Qt has none to
    // keep up to date.
    setItemIndexMethod(QGraphicsScene::NoIndex);
}

YxGraphicsScene::~YxGraphicsScene() {
    // Commands hold items without owning them: free those that are out of
    // the scene; the base destructor frees the rest.
    undoStack->clear();
    releaseRetained();
}

void YxGraphicsScene::releaseRetained() {
    // Works on a copy with the member already emptied, so an itemDestroyed() call that arrives
    // during the loop finds nothing retained and doesn't start the release again. Items still in
    // this scene are left to it.
    const QSet<QGraphicsItem *> retained = m_retained;
    m_retained.clear();
    for (QGraphicsItem *item : retained)
        if (item->scene() != this)
            delete item;
}

// Called by undo commands for the items they refer to. It is a set, so an item named by several
// commands is held once and freed once.
void YxGraphicsScene::retainItem(QGraphicsItem *item) {
    if (item)
        m_retained.insert(item);
}

// A retained item that is destroyed elsewhere would leave commands with a dead pointer, so the
// whole undo history is dropped. The item leaves m_retained first, or releaseRetained() would
// delete it a second time.
void YxGraphicsScene::itemDestroyed(QGraphicsItem *item) {
    forgetItem(item);
    if (!m_retained.remove(item))
        return;
    undoStack->clear();
    releaseRetained();
}

// Clears the scene's own pointers to the item. It touches neither m_retained nor the undo stack,
// and has to run before the item is deleted.
void YxGraphicsScene::forgetItem(QGraphicsItem *item) {
    if (m_selectedItem == item)
        m_selectedItem = nullptr;
    if (m_editedItem == item)
        m_editedItem = nullptr;
    if (m_drawingItem == item)
        m_drawingItem = nullptr;
    if (m_polygonItem == item)
        m_polygonItem = nullptr;
}

void YxGraphicsScene::clear() {
    // The commands go first, since they refer to the items freed next. The pointers are reset
    // before the base class deletes what is left in the scene.
    undoStack->clear();
    releaseRetained();
    m_selectedItem = nullptr;
    m_editedItem = nullptr;
    m_drawingItem = nullptr;
    m_polygonItem = nullptr;
    QGraphicsScene::clear();
}

void YxGraphicsScene::setTextEditor(QTextEdit *editor) {
    m_textEditor = editor;
    if (editor) {
        // Hidden until showTextEditor() places it over an item; from then on each change of its
        // text is copied into the edited item.
        editor->hide();
        connect(editor, &QTextEdit::textChanged, this, &YxGraphicsScene::setItemText);
    }
}

void YxGraphicsScene::setCurrentShape(SHAPE shape) {
    m_currentShape = shape;
    // Changing the tool ends text entry, so a text that was left empty is dropped here.
    removeEmptyTextItems();
}

void YxGraphicsScene::setSelectMode(bool on) {
    g_SelectMode = on;
}

void YxGraphicsScene::setCurrentFont(const QFont &font) {
    m_drawingFont = font;
    // Besides setting the font for new items, this applies it to the open editor and the selected
    // shape.
    slotFontChanged(font);
}

void YxGraphicsScene::setScaleFont(const QFont &font) {
    m_scaleFont = font;
    updateComponentItems();
}

QString YxGraphicsScene::sampleText(int kind) const {
    return kind >= 0 && kind < PartCount ? m_sampleTexts[kind] : QString();
}

// Puts samples, widths and part records back to their defaults for the current settings. The steps
// at the end overwrite one another, so their order decides which sample wins.
void YxGraphicsScene::resetLabel() {
    const SceneSettings s = g_SceneSettingsSource ? g_SceneSettingsSource() : SceneSettings();
    g_PrintWeightUnit = s.printWeightUnit;
    // A setting outside 0 to 2 counts as no decimals.
    m_priceDecimals = (s.position >= 0 && s.position <= 2) ? s.position : 0;
    m_companyID = s.companyID;
    // A price shows its decimals, one character wider.
    const bool decimals = m_priceDecimals == 1 || m_priceDecimals == 2;
    for (int k = 0; k < PartCount; ++k) {
        const LabelPartInfo &row = labelPart(k);
        m_defaultWidth[k] = DefaultPartSize[k].width;
        if (!decimals)
            continue;
        if (row.sampleRule == PartSample::Price) {
            m_defaultWidth[k] = DefaultPartSize[k].width + 1;
            m_sampleTexts[k] = decimalPriceSample(m_priceDecimals, row.weightUnit, g_PrintWeightUnit);
        } else if (row.sampleRule == PartSample::PriceInOmbrek) {
            m_sampleTexts[k] = decimalPriceSample(m_priceDecimals, false, false);
        }
    }
    // m_parts points at the current label's own records, so the loop below resets the global label
    // and not a copy.
    m_parts = g_CurLabel.Parts;
    for (int k = 0; k < PartCount; ++k) {
        m_parts[k] = TPart();
        m_parts[k].Width = m_defaultWidth[k];
        m_parts[k].Rows = DefaultPartSize[k].rows;
    }
    if (s.isShowVAT) {
        for (int k = 0; k < PartCount; ++k)
            if (const char *vat = labelPart(k).vatSample)
                m_sampleTexts[k] = QString::fromLatin1(vat);
    }
    if (s.isShowSolarDay)
        m_sampleTexts[PartMFGDate] = QStringLiteral("256");
    if (s.companyID == QLatin1String("NUVREL"))
        m_sampleTexts[PartReserve1] = QStringLiteral("X.XX/g");
    else if (s.companyID.compare(QLatin1String("feluna"), Qt::CaseInsensitive) == 0)
        m_sampleTexts[PartReserve1] = QStringLiteral("MRP X.XX");
    // Comes after the company-specific texts, so the serial number wins when both apply to the
    // same part.
    if (s.isShowSerialNumber)
        m_sampleTexts[PartReserve1] = QStringLiteral("12345678901234567890");
    m_sampleTexts[PartShelfLife] = s.labelShelfDaysUnit;
}

void YxGraphicsScene::notifyItemResized(QGraphicsItem *item) {
    emit itemResized(item);
}

void YxGraphicsScene::clearShapeMarks() {
    m_selectedItem = nullptr;
    if (m_textEditor && m_textEditor->isVisible())
        m_textEditor->hide();
    for (QGraphicsItem *item : items())
        if (isLabelShape(item)) {
            auto *s = static_cast<YxShapeGraphicsItem *>(item);
            // Marks on layer 1, where the components lie, are kept; clearAllMarks() removes those
            // as well.
            if (s->layer() != 1)
                s->setMarked(false);
        }
    update();
}

void YxGraphicsScene::clearAllMarks() {
    m_selectedItem = nullptr;
    if (m_textEditor && m_textEditor->isVisible())
        m_textEditor->hide();
    for (QGraphicsItem *item : items())
        if (YxGraphicsProperty *p = labelItemProperty(item))
            p->setMarked(false);
    update(sceneRect());
}

void YxGraphicsScene::removeEmptyTextItems() {
    // items() returns a list of its own, so items can be removed while the loop runs.
    for (QGraphicsItem *item : items()) {
        if (item->type() != TextItemType)
            continue;
        auto *text = static_cast<YxTextGraphicsItem *>(item);
        if (!text->itemText().isEmpty())
            continue;
        removeItem(text);
        // Drops the scene's pointers before a possible delete; the text may still be the selected
        // or edited item.
        forgetItem(text);
        // A command that still refers to it keeps it (and the scene frees it
        // with the stack).
        if (!isRetained(text))
            delete text;
    }
    update(sceneRect());
}

void YxGraphicsScene::showTextEditor(YxTextGraphicsItem *item) {
    if (!m_textEditor || !item)
        return;
    // Must be set before setPlainText() below: that fires textChanged, and setItemText() would
    // write this text into the item edited before.
    m_editedItem = item;
    const QRectF r = item->sceneBoundingRect();
    m_textEditor->resize(int(r.width()), int(r.height()));
    // The editor sits 4 units up and left of the item, and scene coordinates serve directly as
    // widget coordinates.
    m_textEditor->move(int(r.x() - 4), int(r.y() - 4));
    m_textEditor->setFont(item->font());
    m_textEditor->setPlainText(item->itemText());
    m_textEditor->moveCursor(QTextCursor::End);
    m_textEditor->setFocus(Qt::OtherFocusReason);
    m_textEditor->show();
}

void YxGraphicsScene::setItemText() {
    if (!m_textEditor || !m_editedItem)
        return;
    m_editedItem->setItemText(m_textEditor->toPlainText());
    // Read after the new text is in place, because the item's box follows its text; the editor
    // then grows or shrinks with it.
    const QRectF r = m_editedItem->sceneBoundingRect();
    m_textEditor->resize(int(r.width()), int(r.height()));
}

void YxGraphicsScene::stickItem() {
    if (!m_selectedItem)
        return;
    // The counter rises after each use, so the item raised last lies above those raised before it.
    m_selectedItem->setZValue(g_TopZ);
    ++g_TopZ;
}

// Adds 0.02 to the scale, so an item goes from 1.00 to 1.02. The editor is hidden because its size
// was taken from the item's former box.
void YxGraphicsScene::zoomUpItem() {
    if (!m_selectedItem)
        return;
    if (m_textEditor && m_textEditor->isVisible())
        m_textEditor->hide();
    m_selectedItem->setScale(m_selectedItem->scale() + 0.02);
}

void YxGraphicsScene::zoomDownItem() {
    if (!m_selectedItem)
        return;
    if (m_textEditor && m_textEditor->isVisible())
        m_textEditor->hide();
    // Stops at 0; a negative scale would mirror the item.
    m_selectedItem->setScale(qMax(0.0, m_selectedItem->scale() - 0.02));
}

void YxGraphicsScene::slotPenChanged(const QPen &pen) {
    if (m_textEditor && m_textEditor->isVisible()) {
        m_textEditor->setTextColor(pen.color());
        // Setting the text again gives the characters already typed the new colour too;
        // setTextColor() alone would affect just the selection or what is typed next.
        m_textEditor->setPlainText(m_textEditor->toPlainText());
    }
    if (isLabelShape(m_selectedItem)) {
        static_cast<YxShapeGraphicsItem *>(m_selectedItem)->setPen(pen);
        m_selectedItem->update();
    }
}

void YxGraphicsScene::slotBrushChanged(const QBrush &brush) {
    if (isLabelShape(m_selectedItem)) {
        static_cast<YxShapeGraphicsItem *>(m_selectedItem)->setBrush(brush);
        m_selectedItem->update();
    }
}

void YxGraphicsScene::slotFontChanged(const QFont &font) {
    if (m_textEditor && m_textEditor->isVisible())
        m_textEditor->setFont(font);
    if (isLabelShape(m_selectedItem)) {
        auto *s = static_cast<YxShapeGraphicsItem *>(m_selectedItem);
        // A text's box depends on its font, so the change is announced before the font is set.
        s->geometryWillChange();
        s->setFont(font);
        s->update();
    }
}

// --- component geometry ---------------------------------------------------------

int YxGraphicsScene::qrCellIndex() const {
    return g_QRData[5];
}

// Not a plain getter: measuring may store a corrected font or an automatic width in the part. An
// unknown kind gives 0.
int YxGraphicsScene::componentWidth(int k) {
    return k >= 0 && k < PartCount ? extentAcross(k) : 0;
}

// Like the width, this may write to the part, here its font or its row count.
int YxGraphicsScene::componentHeight(int k) {
    return k >= 0 && k < PartCount ? extentAlong(k) : 0;
}

QSize YxGraphicsScene::componentExtent(int k) {
    // The width first: it may store the automatic width and a turned name's
    // rows, which the height reads.
    const int width = componentWidth(k);
    return QSize(width, componentHeight(k));
}

int YxGraphicsScene::barcodeExtent(TPart &p) {
    int e = barcodeSizeExtent(p.Font);
    // An unknown size is also corrected in the part itself: it becomes size 0, whose extent is the
    // 71 returned here.
    if (e < 0) {
        p.Font = 0;
        e = 71;
    }
    return e;
}

// Index 0 selects the small count and 1 the middle one; other values fall to the large one. The
// width uses 6, 12 or 17 cells and the height 3, 6 or 9.
int YxGraphicsScene::qrCells(int small, int middle, int large) const {
    const int idx = qrCellIndex();
    return idx == 0 ? small : idx == 1 ? middle : large;
}

// Size from left to right. For a text it is the number of characters times the cell width, so ten
// characters in cells of 16 take 160. A barcode with direction 1 or 2 stands upright, and its bar
// height then lies across.
int YxGraphicsScene::extentAcross(int k) {
    TPart &p = m_parts[k];
    const LabelPartInfo &row = labelPart(k);
    const int d = p.Style & 15;
    const ScaleFontMetrics m = scaleFontMetrics(p.Font);
    if (row.editor == PartEditor::Barcode)
        return (d == 1 || d == 2) ? barcodeExtent(p) : p.Width;
    const TextSpan span = textSpan(p, row, g_CurLabel.Width, g_CurLabel.Height);
    if (span.thirdOfLabel)
        return g_CurLabel.Width / 3;
    int w = span.count;
    if (row.editor == PartEditor::Picture)
        p.Width = qint16(qrCells(6, 12, 17));
    // A part without characters still takes one cell, so its item stays visible.
    if (w < 1)
        w = 1;
    if (isTurned(d)) {
        // Across a turned text lie its rows (a name's follow its width), or
        // the font's factor.
        const int n = row.nameLayout || row.lineLayout ? p.Rows : int(m.hFactor);
        return n * m.cellHeight;
    }
    return w * m.cellWidth;
}

// Size from top to bottom: rows times cell height for upright text, characters times the turned
// cell width for turned text. It also brings p.Rows up to date for several kinds of part, so it
// changes the record it measures.
int YxGraphicsScene::extentAlong(int k) {
    TPart &p = m_parts[k];
    const LabelPartInfo &row = labelPart(k);
    const int d = p.Style & 15;
    const int CW = fontDotWidth(p.Font);
    const int L = g_CurLabel.Width;
    const int H = g_CurLabel.Height;
    const ScaleFontMetrics m = scaleFontMetrics(p.Font);
    if (row.editor == PartEditor::Barcode)
        return (d == 1 || d == 2) ? p.Width : barcodeExtent(p);
    // The row count on entry. The branches for automatic width and for names store a new p.Rows
    // but measure with this one.
    const int r = p.Rows;
    int c = m.cellHeight;
    if (row.editor == PartEditor::Picture) {
        p.Rows = qint16(qrCells(3, 6, 9));
        return c * p.Rows;
    }
    // A table has its header and title rows besides.
    const int extraRows = row.editor == PartEditor::Table ? 2 : 0;
    // A width of -1 stands for automatic width, which is kept to a single row.
    if (p.Width == -1) {
        p.Rows = 1;
        return c * (r + extraRows);
    }
    if (row.nameRows) {
        // Counts the characters that fit across the label and the rows they need. A width of 30 on
        // a label 400 wide with characters of 16 gives 400 / 16 + 1 = 26 per row, 30 / 26 = 1, and
        // so 2 rows.
        int rows = safeDiv(p.Width, L / CW + 1) + 1;
        if (isTurned(d))
            rows = safeDiv(H, 2 * c);
        p.Rows = qint16(qMax(1, rows));
        return c * r;
    }
    int n = r;
    // Turned text runs along the height, so characters are counted instead of rows. A width of 8
    // becomes 11 when the weight unit is printed, for the three characters of "/kg".
    if (isTurned(d)) {
        c = m.cellWidthTurned;
        n = p.Width;
        if (row.lineLayout)
            n = H / CW;
        else if (row.weightUnit && g_PrintWeightUnit)
            n = p.Width + 3;
    }
    if (p.Rows < 1)
        p.Rows = 1;
    return c * (n + extraRows);
}

QFont YxGraphicsScene::componentFont(int font, int weight) const {
    QFont f = m_scaleFont;
    f.setWeight(weight);
    f.setPointSize(scaleFontMetrics(font).pointSize);
    return f;
}

// Makes a placeholder price of X's. With width 8 and two decimals it is "X.XX"; width 3 leaves
// room for "X.X", and a width no larger than the decimals gives bare X's. Without decimals it is
// "XXX". Alignment 2 puts width - length + 1 spaces in front, here 8 - 4 + 1 = 5; a value outside
// 0 to 2 gives an empty text.
QString YxGraphicsScene::priceSample(int w, const QString &suffix, int a) const {
    const int P = m_priceDecimals;
    if (w <= P)
        return QString(qMax(0, w), QLatin1Char('X'));
    QString s = QStringLiteral("XXX");
    if (P > 0)
        s = QStringLiteral("X.") + QString(w - P <= 1 ? w - P : P, QLatin1Char('X'));
    const int padCount = w - s.size() + 1;
    const QString pad = padCount < 1 ? QString() : QString(padCount, QLatin1Char(' '));
    if (a == 0 || a == 1)
        return s + suffix;
    if (a == 2)
        return pad + s + suffix;
    return QString();
}

// Aligns with leading spaces. For width 15 and a text of 5 characters, alignment 0 puts 5 spaces
// in front, 1 none and 2 eleven. A text longer than the width gets no padding, and other
// alignments give an empty text.
QString YxGraphicsScene::padText(int w, const QString &t, int a) const {
    const int halfCount = (w - t.size()) / 2;
    const int fullCount = w - t.size() + 1;
    const QString half = halfCount < 1 ? QString() : QString(halfCount, QLatin1Char(' '));
    const QString full = fullCount < 1 ? QString() : QString(fullCount, QLatin1Char(' '));
    if (a == 0)
        return half + t;
    if (a == 1)
        return t;
    if (a == 2)
        return full + t;
    return QString();
}

QString YxGraphicsScene::componentText(int k) const {
    const TPart &p = m_parts[k];
    const LabelPartInfo &row = labelPart(k);
    // For text parts this field is the alignment; for barcodes the same field selects the
    // symbology.
    const int a = p.Black_Print;
    switch (row.sampleRule) {
    case PartSample::Price:
        return priceSample(p.Width, row.weightUnit && g_PrintWeightUnit ? QStringLiteral("/kg") : QString(), a);
    case PartSample::Padded:
        return padText(p.Width + 5, m_sampleTexts[k], a);
    case PartSample::PriceInOmbrek:
    case PartSample::PaddedInOmbrek:
        // Padding applies for one company ID; with others the sample is shown bare. Alignment 0 is
        // treated as 1 here, so the text starts without spaces.
        if (m_companyID == QLatin1String("OMBREK"))
            return padText(p.Width, m_sampleTexts[k], a == 0 ? 1 : a);
        return m_sampleTexts[k];
    case PartSample::Text:
        break;
    }
    return m_sampleTexts[k];
}

// Searches by object name on layer 1, so the names given in createItem() must keep the same
// pattern. Returns null when the kind has no item in the scene.
YxMovableGraphicsItem *YxGraphicsScene::componentItem(int kind) const {
    const QString name = QStringLiteral("Component%1").arg(kind);
    for (QGraphicsItem *item : items()) {
        if (!isLabelShape(item))
            continue;
        auto *s = static_cast<YxShapeGraphicsItem *>(item);
        if (s->layer() == 1 && s->objectName() == name && item->type() != ShapeItemType)
            return static_cast<YxMovableGraphicsItem *>(item);
    }
    return nullptr;
}

// Creates items for the parts already marked as on the label, as after loading one. It leaves the
// Component tool and the last placed kind set.
void YxGraphicsScene::addComponentItem() {
    if (!m_parts)
        return;
    for (int k = 0; k < PartCount; ++k) {
        if (!m_parts[k].OnLabel)
            continue;
        // createItem() takes its instructions from the current tool and componentToPlace, so both
        // are set before the call.
        m_currentShape = Component;
        removeEmptyTextItems();
        componentToPlace = k;
        YxMovableGraphicsItem *item = createItem();
        if (!item)
            continue;
        addItem(item);
        emit addComponent(m_parts, TPartName(k));
        emit cursorRecovery();
    }
    // The new items have no position or angle yet; this takes them from the part records.
    updateComponentItems();
}

void YxGraphicsScene::markComponentItem(int kind) {
    const QString name = QStringLiteral("Component%1").arg(kind);
    for (QGraphicsItem *item : items()) {
        if (!isLabelShape(item))
            continue;
        auto *s = static_cast<YxShapeGraphicsItem *>(item);
        if (s->layer() != 1)
            continue;
        // Components other than the wanted one are unmarked in the same pass, while shapes on
        // other layers keep their marks.
        s->setMarked(s->objectName() == name);
    }
    update(sceneRect());
}

void YxGraphicsScene::moveComponentItem(int kind, double leftMm, double topMm) {
    YxMovableGraphicsItem *item = (kind >= 0 && kind < PartCount) ? componentItem(kind) : nullptr;
    if (item) {
        // The canvas has 8 units to the millimetre, so 12.5 mm becomes 100. The item keeps
        // fractions, but the part record is cut to whole units: 10.3 mm puts the item at 82.4 and
        // stores 82.
        const double x = leftMm * 8, y = topMm * 8;
        item->setPos(x, y);
        m_parts[kind].Left = qint16(int(x));
        m_parts[kind].Top = qint16(int(y));
    }
    update(sceneRect());
}

void YxGraphicsScene::removeComponentItem(int kind) {
    YxMovableGraphicsItem *item = (kind >= 0 && kind < PartCount) ? componentItem(kind) : nullptr;
    if (item) {
        removeItem(item);
        // Forgotten before it is deleted, so no scene pointer is left dangling. The part is marked
        // as off the label before the signal, so that receivers see the final state.
        forgetItem(item);
        delete item;
        m_parts[kind].OnLabel = 0;
        emit delComponent(m_parts, TPartName(kind));
    }
    update(sceneRect());
}

// Brings component items into line with their part records: position, font, angle, text and size.
// Call it after changing m_parts; it creates no items and skips parts that have none.
void YxGraphicsScene::updateComponentItems() {
    if (!m_parts)
        return;
    const QString welcome = tr("Welcome to VKT series label scale");
    for (int k = 0; k < PartCount; ++k) {
        TPart &p = m_parts[k];
        if (!p.OnLabel)
            continue;
        YxMovableGraphicsItem *item = componentItem(k);
        if (!item)
            continue;
        const int d = p.Style & 15;
        const ScaleFontMetrics m = scaleFontMetrics(p.Font);
        // The font's factor is taken out again: an extent of 320 with factor 2 gives a box 160
        // wide.
        const int width = roundedInt(componentWidth(k) / m.hFactor);
        int height = componentHeight(k);
        item->setPos(p.Left, p.Top);
        item->setFont(componentFont(p.Font, 4));
        // A turned text has its sides exchanged, so its height is divided by the horizontal
        // factor.
        const double vDiv = (d == 0 || d == 1) ? m.vFactor : m.hFactor;
        const PartEditor editor = labelPart(k).editor;
        if (editor == PartEditor::Barcode) {
            // Barcodes code their direction differently from text: 1 and 2 turn them here, whereas
            // for text it is 2 and 3. Other values of Black_Print than 0 and 1 leave the symbol as
            // it was.
            item->setRotate(d == 1 ? 270 : d == 2 ? 90 : 0);
            if (p.Black_Print == 0) {
                item->setSymbology(13);
                item->setText(QStringLiteral("501234567890"));
            } else if (p.Black_Print == 1) {
                item->setSymbology(7);
                item->setText(QStringLiteral("2222222222222222220"));
            }
        } else if (editor == PartEditor::Picture) {
            item->setText(welcome);
            height = roundedInt(componentHeight(k) / vDiv);
            item->setRotate(0);
        } else {
            height = roundedInt(componentHeight(k) / vDiv);
            item->setRotate(d == 2 ? 270 : d == 3 ? 90 : 0);
            item->setText(componentText(k));
        }
        item->setBoxSize(width, height);
        item->update();
    }
    update(sceneRect());
}

// --- drawing --------------------------------------------------------------------------

QPen YxGraphicsScene::currentPen() const {
    // The eraser removes nothing; it paints a white stroke over what is there.
    QPen pen(m_currentShape == Eraser ? QColor(255, 255, 255, 255) : QColor(Qt::black));
    pen.setWidth(m_currentShape == Component ? 2 : m_penWidth);
    return pen;
}

QBrush YxGraphicsScene::currentBrush() const {
    QBrush brush(Qt::black);
    // The chosen brush pattern applies to the filled shapes alone, so outlines stay see-through.
    if (m_currentShape == RectFill || m_currentShape == EllipseFill || m_currentShape == RoundedRectFill)
        brush.setStyle(Qt::BrushStyle(m_brushStyle));
    else
        brush.setStyle(Qt::NoBrush);
    return brush;
}

QFont YxGraphicsScene::currentFont() const {
    if (m_currentShape == Component && m_parts && componentToPlace >= 0 && componentToPlace < PartCount) {
        QFont f = m_scaleFont;
        // Size for a newly created component; updateComponentItems() later replaces it with the
        // one from the font table.
        f.setPointSize(fontDotWidth(m_parts[componentToPlace].Font));
        return f;
    }
    return m_drawingFont;
}

// Builds the item for the current tool and gives it pen, font, brush and kind. The caller owns the
// result until it adds it to the scene, and must expect null for a tool that has no item or a kind
// out of range.
YxMovableGraphicsItem *YxGraphicsScene::createItem() {
    YxMovableGraphicsItem *item = nullptr;
    switch (m_currentShape) {
    case Component: {
        const int k = componentToPlace;
        if (!m_parts || k < 0 || k >= PartCount)
            return nullptr;
        const TPart &p = m_parts[k];
        const QString name = QStringLiteral("Component%1").arg(k);
        const PartEditor editor = labelPart(k).editor;
        if (editor == PartEditor::Barcode) {
            auto *bc = new YxBarcodeGraphicsItem();
            bc->setObjectName(name);
            bc->setLayer(1);
            // Width is measured before height because measuring may change the part, and the
            // height then reads the changed values.
            const int w = componentWidth(k);
            const int h = componentHeight(k);
            bc->setBoxSize(w, h);
            if (p.Black_Print == 0) {
                bc->setSymbology(13);
                bc->setText(QStringLiteral("501234567890"));
            } else if (p.Black_Print == 1) {
                bc->setSymbology(7);
                bc->setText(QStringLiteral("2222222222222222220"));
            }
            item = bc;
        } else if (editor == PartEditor::Picture) {
            auto *bc = new YxBarcodeGraphicsItem();
            bc->setObjectName(name);
            bc->setLayer(1);
            const int d = p.Style & 15;
            const ScaleFontMetrics m = scaleFontMetrics(p.Font);
            int w = roundedInt(componentWidth(k) / m.hFactor);
            const double div = (d == 0 || d == 1) ? m.vFactor : m.hFactor;
            int h = roundedInt(componentHeight(k) / div);
            // The symbol must be square, so the shorter side is used for both: 96 x 80 becomes 80
            // x 80.
            if (w != h)
                w = h = qMin(w, h);
            bc->setBoxSize(w, h);
            bc->setSymbology(58);
            bc->setText(tr("Welcome to VKT series label scale"));
            item = bc;
        } else {
            auto *c = new YxComponGraphicsItem();
            c->setObjectName(name);
            c->setLayer(1);
            c->setTableHeader(labelPart(k).tableHeader);
            c->setText(componentText(k));
            const QSize extent = componentExtent(k);
            c->setBoxSize(extent.width(), extent.height());
            item = c;
        }
        break;
    }
    default:
        item = newShapeItem(m_currentShape);
        if (!item)
            return nullptr;
        // The editor gets the colour and font now, before the finished text item opens it.
        if (m_currentShape == Text && m_textEditor) {
            m_textEditor->setTextColor(currentPen().color());
            m_textEditor->setFont(currentFont());
        }
        break;
    }
    // Components start at 5 and drawn shapes at 0, so a new shape lies beneath the components.
    item->setZValue(m_currentShape == Component ? 5 : 0);
    item->setPen(currentPen());
    item->setFont(currentFont());
    item->setBrush(currentBrush());
    item->setShapeKind(m_currentShape);
    return item;
}

void YxGraphicsScene::beginItem(YxMovableGraphicsItem *item, const QPointF &p) {
    if ((m_currentShape == Path || m_currentShape == Eraser) && item) {
        if (auto *path = dynamic_cast<YxPathGraphicsItem *>(item))
            path->movePathTo(p);
    }
    // The end point is put on the start; otherwise the outline would reach to wherever the end was
    // until the mouse first moves.
    if ((m_currentShape == Polygon || m_currentShape == Arrows) && item)
        item->moveEndTo(p);
    if (item)
        item->beginAt(p);
}

void YxGraphicsScene::dragItem(YxMovableGraphicsItem *item, const QPointF &p) {
    if (!item)
        return;
    // Several shapes derive their box from the end point, so the change is announced before that
    // point moves.
    item->geometryWillChange();
    item->moveEndTo(p);
    const QPointF s = item->startPoint();
    // Ordered by the smaller coordinates, so dragging up or left works too: from (50, 60) to (20,
    // 10) it is 30 x 50 at (20, 10).
    const QRectF spanned(qMin(s.x(), p.x()), qMin(s.y(), p.y()), std::fabs(p.x() - s.x()), std::fabs(p.y() - s.y()));
    switch (m_currentShape) {
    case Rect:
    case RectFill:
    case Ellipse:
    case EllipseFill:
    case RoundedRect:
    case RoundedRectFill:
        if (auto *r = dynamic_cast<YxRectGraphicsItem *>(item))
            r->setRect(spanned);
        break;
    case Polygon:
        if (auto *poly = dynamic_cast<YxPolygonGraphicsitem *>(item))
            poly->addPoint(p);
        break;
    case Path:
    case Eraser:
        if (auto *path = dynamic_cast<YxPathGraphicsItem *>(item))
            path->pathLineTo(p);
        break;
    case Line:
        if (auto *line = dynamic_cast<YxLineGraphicsItem *>(item))
            line->setLine(QLineF(s, p));
        break;
    case Component:
        if (m_parts && componentToPlace >= 0 && componentToPlace < PartCount)
            emit updateComponentPosition(TPartName(componentToPlace), m_parts[componentToPlace].Left,
                                         m_parts[componentToPlace].Top);
        break;
    // The block picks up the pixels under it anew at each step of the drag, so at release it holds
    // the final area.
    case SelectBlock:
        if (auto *block = dynamic_cast<YxSelectRectGraphicsItem *>(item)) {
            block->setRect(spanned);
            const QRect part(int(spanned.left()), int(spanned.top()), int(spanned.width()), int(spanned.height()));
            if (YxCanvasGraphicsItem *canvas = canvasItem())
                block->setImage(canvas->pixmap().copy(part).toImage());
            else
                block->setImage(g_LabelImage.copy(part));
        }
        break;
    default:
        break;
    }
}

// Completes an item after the mouse is released. For a selected block it also cuts the area out of
// the canvas: dragItem() has already copied the pixels, and painting the area white afterwards
// makes the block movable without leaving a duplicate.
void YxGraphicsScene::finishItem(YxMovableGraphicsItem *item, const QPointF &p) {
    if (item)
        item->endAt(p);
    if (m_currentShape != SelectBlock)
        return;
    if (item) {
        if (YxCanvasGraphicsItem *canvas = canvasItem()) {
            auto *block = static_cast<YxSelectRectGraphicsItem *>(item);
            QPixmap pm = canvas->pixmap();
            if (!pm.isNull()) {
                QPainter painter(&pm);
                painter.fillRect(block->rect(), Qt::white);
                // The painter has to let go of the pixmap before it is handed to the canvas.
                painter.end();
                canvas->setPixmap(pm);
            }
        }
    }
    // Back to the selection tool, so the block can be moved at once and a second drag doesn't cut
    // another one.
    m_currentShape = Cursor;
    g_SelectMode = true;
    removeEmptyTextItems();
    emit switchOnSelectItem();
}

YxCanvasGraphicsItem *YxGraphicsScene::canvasItem() const {
    for (QGraphicsItem *item : items())
        if (item->type() == CanvasItemType)
            return static_cast<YxCanvasGraphicsItem *>(item);
    return nullptr;
}

// Polygons take several clicks, so they bypass the press-drag-release path. The first left click
// creates the item, later ones add corners, mouse moves drag the open end along, and a right click
// ends the shape.
bool YxGraphicsScene::polygonEvent(QEvent *e) {
    if (e->type() == QEvent::GraphicsSceneMousePress) {
        auto *me = static_cast<QGraphicsSceneMouseEvent *>(e);
        if (me->button() == Qt::LeftButton) {
            if (!m_polygonItem) {
                m_polygonItem = createItem();
                if (m_polygonItem) {
                    addItem(m_polygonItem);
                    beginItem(m_polygonItem, me->scenePos());
                }
            } else if (auto *poly = dynamic_cast<YxPolygonGraphicsitem *>(m_polygonItem)) {
                poly->addPoint(me->scenePos());
            }
        } else if (me->button() == Qt::RightButton && m_polygonItem) {
            YxMovableGraphicsItem *poly = m_polygonItem;
            finishItem(poly, me->scenePos());
            removeItem(poly);
            addItem(poly);
            m_polygonItem = nullptr;
        }
    } else if (e->type() == QEvent::GraphicsSceneMouseMove && m_polygonItem) {
        auto *me = static_cast<QGraphicsSceneMouseEvent *>(e);
        m_polygonItem->geometryWillChange();
        m_polygonItem->moveEndTo(me->scenePos());
        update(sceneRect());
    }
    return true;
}

bool YxGraphicsScene::event(QEvent *e) {
    // Qt's own dispatch runs first, so mousePressEvent() has already settled selection and marks
    // when the drawing code below starts.
    QGraphicsScene::event(e);
    const QEvent::Type t = e->type();
    const bool press = t == QEvent::GraphicsSceneMousePress;
    const bool release = t == QEvent::GraphicsSceneMouseRelease;
    const bool move = t == QEvent::GraphicsSceneMouseMove;
    if (e->isAccepted()) {
        if (m_currentShape == Polygon)
            return polygonEvent(e);
        // An accepted event was taken up by an item, for instance one being moved, and must not
        // draw as well. A left press still goes on, so a shape can be started on top of another.
        if (!(press && static_cast<QGraphicsSceneMouseEvent *>(e)->button() == Qt::LeftButton))
            return true;
    }
    if (m_currentShape == Polygon)
        return polygonEvent(e);
    if (!press && !release && !move)
        return true;
    auto *me = static_cast<QGraphicsSceneMouseEvent *>(e);
    const QPointF pos = me->scenePos();

    if (press) {
        if (me->button() == Qt::LeftButton) {
            if (m_currentShape == Component) {
                const int k = componentToPlace;
                // A kind already on the label isn't placed again, so there is at most one item per
                // kind from here.
                if (m_parts && k >= 0 && k < PartCount && !m_parts[k].OnLabel) {
                    TPart &p = m_parts[k];
                    // The record is filled in before createItem(), which reads size, font and text
                    // from it.
                    p.Width = m_defaultWidth[k];
                    p.Rows = DefaultPartSize[k].rows;
                    p.Black_Print = 0;
                    const LabelPartInfo &row = labelPart(k);
                    p.Style = row.editor == PartEditor::Barcode ? 0 : 1;
                    p.Font = row.placedFont;
                    // A part with automatic width starts at the left edge, wherever the click was.
                    p.Left = m_defaultWidth[k] == -1 ? 0 : qint16(int(pos.x()));
                    p.Top = qint16(int(pos.y()));
                    m_drawingItem = createItem();
                    p.OnLabel = 1;
                    emit addComponent(m_parts, TPartName(k));
                }
            } else {
                m_drawingItem = createItem();
            }
            if (m_drawingItem) {
                beginItem(m_drawingItem, pos);
                addItem(m_drawingItem);
                // Components are moved to the position in their part record. Drawn shapes aren't
                // moved here; they take the mouse's scene coordinates as their geometry.
                if (m_drawingItem->layer() == 1 && m_parts && componentToPlace >= 0 && componentToPlace < PartCount &&
                    m_currentShape == Component)
                    m_drawingItem->setPos(m_parts[componentToPlace].Left, m_parts[componentToPlace].Top);
            }
        } else if (me->button() == Qt::RightButton && m_drawingItem) {
            // A right press during drawing abandons the item. It is forgotten before it is
            // deleted, which also resets m_drawingItem.
            removeItem(m_drawingItem);
            YxMovableGraphicsItem *item = m_drawingItem;
            forgetItem(item);
            delete item;
        }
        e->accept();
        return true;
    }

    if (release) {
        if (me->button() == Qt::LeftButton && m_drawingItem) {
            YxMovableGraphicsItem *item = m_drawingItem;
            // Takes in the release position, which may lie beyond the last mouse move.
            dragItem(item, pos);
            removeItem(item);
            // Drops shapes too small to be meant, such as a bare click. Components are placed by a
            // click and a text's box comes from its content, so both are kept whatever the drag.
            const bool keep = item->isBigEnough() || item->layer() == 1 || m_currentShape == Text;
            if (!keep) {
                forgetItem(item);
                delete item;
                e->accept();
                return true;
            }
            // Back in the scene before finishItem(): a text needs its scene there to open the
            // editor.
            addItem(item);
            finishItem(item, pos);
            if (isLabelShape(m_selectedItem))
                static_cast<YxShapeGraphicsItem *>(m_selectedItem)->setMarked(false);
            m_selectedItem = item;
            // Shapes go on the undo stack, components don't; they are removed through
            // removeComponentItem().
            if (item->layer() == 1)
                emit cursorRecovery();
            else
                undoStack->push(new AddCommand(item, this, item->parentItem()));
            m_drawingItem = nullptr;
        }
        e->accept();
        return true;
    }

    // move
    emit mousePos(pos);
    // An item that isn't on the current layer doesn't follow the mouse.
    if (m_drawingItem && m_drawingItem->layer() == g_CurLayer) {
        dragItem(m_drawingItem, pos);
        update(sceneRect());
    }
    e->accept();
    return true;
}

void YxGraphicsScene::mousePressEvent(QGraphicsSceneMouseEvent *event) {
    QGraphicsItem *hit = itemAt(event->scenePos(), QTransform());
    // The canvas is the background and not a selectable item, so a click on it clears the
    // selection.
    if (hit && hit->type() == CanvasItemType)
        hit = nullptr;
    // Shapes on other layers can't be selected or deleted from the current one.
    if (isLabelShape(hit) && static_cast<YxShapeGraphicsItem *>(hit)->layer() != g_CurLayer)
        hit = nullptr;
    m_selectedItem = hit;
    if (m_currentShape != Delete) {
        if (m_textEditor && m_textEditor->isVisible())
            m_textEditor->hide();
        for (QGraphicsItem *item : items())
            if (item != hit && isLabelShape(item))
                static_cast<YxShapeGraphicsItem *>(item)->setMarked(false);
        if (isLabelShape(hit)) {
            static_cast<YxShapeGraphicsItem *>(hit)->setMarked(true);
            emit selectItemChanged(hit);
        }
        update(sceneRect());
        // Passed on after the marks are set, so that the item under the mouse can take the press
        // and be moved.
        QGraphicsScene::mousePressEvent(event);
        return;
    }
    if (!hit)
        return;
    // The delete tool leaves components alone, because their part record would still say they are
    // on the label.
    if (isLabelShape(hit) && static_cast<YxShapeGraphicsItem *>(hit)->objectName().contains(QLatin1String("Component")))
        return;
    // Pushing runs redo(), which takes the item out of the scene. It isn't deleted, because the
    // command may have to bring it back.
    undoStack->push(new DelItemCommand(this, QList<QGraphicsItem *>() << hit));
    m_selectedItem = nullptr;
    update(sceneRect());
}

void YxGraphicsScene::mouseMoveEvent(QGraphicsSceneMouseEvent *event) {
    QGraphicsScene::mouseMoveEvent(event);
}

void YxGraphicsScene::wheelEvent(QGraphicsSceneWheelEvent *event) {
    if (!m_selectedItem) {
        // Without a selection the wheel is left to others, such as the view for scrolling.
        event->ignore();
        return;
    }
    if (event->delta() > 0)
        zoomUpItem();
    else
        zoomDownItem();
    event->accept();
}

bool YxGraphicsScene::addPictureItem(const QString &path, const QPointF &) {
    return addPicture(path) == PictureAdded::Added;
}

YxGraphicsScene::PictureAdded YxGraphicsScene::addPicture(const QString &path) {
    // A picture larger than a label file takes back is refused before it is
    // decoded; the editor saves every picture in colour, whatever the file.
    QImage image;
    switch (readPictureFile(path, QByteArray(), rmlInsertsPicture, &image)) {
    case PictureRead::TooLarge:
        return PictureAdded::TooLarge;
    case PictureRead::NoPicture:
        return PictureAdded::NoPicture;
    case PictureRead::Ok:
        break;
    }
    // The image is moved from, so it must not be read after this line.
    auto *item = new YxPixmapGraphicsItem(pictureToPixmap(std::move(image)));
    item->setPos(0, 0);
    addItem(item);
    return PictureAdded::Added;
}
