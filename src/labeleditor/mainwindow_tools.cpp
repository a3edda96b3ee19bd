/*
 * Builds the label window's tool bars, status field and property panel, and switches the window
 * between drawing the background and editing components. setupEditorUi runs on a form that is
 * already set up and creates the boxes which the later methods read. The two onClickDraw methods
 * keep g_CurLayer, the scene's editPage and the visible bars in step. Tool choices pass through a
 * rule table to the scene and to one shared override cursor. setupBarcodePanel loads the chosen
 * component's record from g_CurLabel into the editors, whose slots may write to that record while
 * it loads.
 */
#include "labeleditor/mainwindow.h"

#include "labeleditor/editorconfig.h"
#include "editortables.h"
#include "labelparts.h"
#include "propertypanel.h"
#include "toolpanels.h"
#include "ui_labelmainwindow.h"
#include "yxgraphicsscene.h"
#include "yxlabelgraphicsview.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDebug>
#include <QFontComboBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>

namespace labeleditor {

namespace {

// The window's texts belong to the form's context, whatever namespace the
// class lives in.
QString trWindow(const char *source) {
    return QCoreApplication::translate("MainWindow", source);
}

// Takes a snapshot of both configuration objects. Either may be null, and its switches then keep
// the defaults ToolSwitches gives them, so callers need no null check of their own.
ToolSwitches currentToolSwitches() {
    ToolSwitches s;
    if (g_YxConfig) {
        s.companyID = g_YxConfig->companyID();
        s.isMakeFont = g_YxConfig->isMakeFont();
    }
    if (g_VerContrlConfig) {
        s.isShowLabelF0F1 = g_VerContrlConfig->isShowLabelF0F1();
        s.isCreateCN13x24Fnt = g_VerContrlConfig->isCreateCN13x24Fnt();
        s.isShowPluAddinfo = g_VerContrlConfig->isShowPluAddinfo();
        s.isShowSerialNumber = g_VerContrlConfig->isShowSerialNumber();
        s.isShowSolarDay = g_VerContrlConfig->isShowSolarDay();
        s.messageRows = g_VerContrlConfig->messageRows();
    }
    return s;
}

// Stores e.data as item data behind the translated text. Readers such as onActionFillBackGround
// take the value from currentData, so neither the language nor the order of the entries affects
// them.
void addEntries(QComboBox *box, const QVector<ToolListEntry> &entries) {
    for (const ToolListEntry &e : entries) {
        const QString icon = QLatin1String(e.icon);
        if (icon.isEmpty())
            box->addItem(trWindow(e.text), e.data);
        else
            box->addItem(QIcon(editorImagePath(icon)), trWindow(e.text), e.data);
    }
}

// The open list shows every entry in full, however narrow the box.
void fitListToEntries(QComboBox *box) {
    // Measures the entries present now, so it has to run after the box is filled and its icon size
    // is set. A widest text of 100 pixels with 48-pixel icons gives 100 + 48 + 48 = 196.
    int widest = 0;
    for (int i = 0; i < box->count(); ++i)
        widest = qMax(widest, box->fontMetrics().horizontalAdvance(box->itemText(i)));
    box->view()->setMinimumWidth(widest + box->iconSize().width() + 48);
}

// Font boxes are narrowed before they are placed; the tool bar's layout
// still gives them the room they ask for.
void narrow(QWidget *w) {
    w->resize(30, w->height());
}

} // namespace

YxGraphicsScene *MainWindow::labelScene() const {
    return ui->graphicsView->labelScene();
}

// Meant for one run per window, since each run creates a new set of boxes. insertWidget places a
// widget directly before the given action, so boxes sharing an anchor appear in the order they are
// inserted here: moving a block moves its box on the bar.
void MainWindow::setupEditorUi() {
    const ToolSwitches sw = currentToolSwitches();

    m_scaleFontBox = new QFontComboBox(ui->mainToolBar);
    m_scaleFontBox->setObjectName(QStringLiteral("m_scaleFontBox"));
    m_scaleFontBox->setEditable(true);
    narrow(m_scaleFontBox);
    ui->mainToolBar->insertWidget(ui->actionNew, m_scaleFontBox);
    // Connected before the stored family is selected further down, so that selection also reaches
    // the slot when it changes the current font.
    connect(m_scaleFontBox, &QFontComboBox::currentFontChanged, this, &MainWindow::onScaleFontChanged);

    m_fontWeightBox = new QComboBox(ui->mainToolBar);
    m_fontWeightBox->setObjectName(QStringLiteral("m_fontWeightBox"));
    addEntries(m_fontWeightBox, fontWeightEntries());
    narrow(m_fontWeightBox);
    ui->mainToolBar->insertWidget(ui->actionNew, m_fontWeightBox);
    m_fontWeightBox->setCurrentIndex(FontWeightDefaultIndex);

    // m_downloadFontAction is created only under this switch; code using it has to allow for a
    // window without it.
    if (sw.isMakeFont) {
        m_downloadFontAction = new QAction(this);
        m_downloadFontAction->setObjectName(QStringLiteral("m_downloadFontAction"));
        m_downloadFontAction->setIcon(QIcon(editorImagePath(QStringLiteral("downloadfont.bmp"))));
        connect(m_downloadFontAction, &QAction::triggered, this, &MainWindow::onActionDownloadFnt_triggered);
        ui->mainToolBar->insertAction(ui->actionNew, m_downloadFontAction);
    }

    // A stored family that is not installed leaves the box on its default.
    const int scaleFontIndex =
        m_scaleFontBox->findText(m_scaleFontName, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // findText gives -1 for no match, and passing that on would leave the box with no selection at
    // all.
    if (scaleFontIndex >= 0)
        m_scaleFontBox->setCurrentIndex(scaleFontIndex);

    m_fontFamilyBox = new QFontComboBox(ui->toolBar);
    m_fontFamilyBox->setObjectName(QStringLiteral("m_fontFamilyBox"));
    m_fontFamilyBox->setEditable(true);
    narrow(m_fontFamilyBox);
    m_fontFamilyBox->setToolTip(trWindow(QT_TRANSLATE_NOOP("MainWindow", "Font name")));
    ui->toolBar->insertWidget(ui->actionBold, m_fontFamilyBox);

    m_fontSizeBox = new QComboBox(ui->toolBar);
    m_fontSizeBox->setObjectName(QStringLiteral("m_fontSizeBox"));
    m_fontSizeBox->setEditable(true);
    m_fontSizeBox->setToolTip(trWindow(QT_TRANSLATE_NOOP("MainWindow", "Font size")));
    // Each size is kept twice, as text and as a number in the item data. applyDrawingFont reads
    // the number first and turns to the text only for entries without data.
    for (const QString &size : fontSizeTexts())
        m_fontSizeBox->addItem(size, size.toInt());
    m_fontSizeBox->setCurrentIndex(FontSizeDefaultIndex);
    ui->toolBar->insertWidget(ui->actionBold, m_fontSizeBox);

    // The width is fixed so that the status bar does not shift while the coordinates change. If
    // the widest text measures 195 pixels, 195 + 12 = 207 wins over 200; at 150 pixels the 200
    // stays.
    m_positionLabel = new QLabel(this);
    m_positionLabel->setObjectName(QStringLiteral("m_positionLabel"));
    // The form's 200 pixels, or the widest position text in this font.
    m_positionLabel->setFixedWidth(qMax(200, m_positionLabel->fontMetrics().horizontalAdvance(
                                                 pointerPositionText(QPointF(9999, 9999))) + 12));
    m_positionLabel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_positionLabel->setText(pointerPositionText(QPointF(0, 0)));
    ui->statusBar->addPermanentWidget(m_positionLabel);

    m_brushStyleBox = new QComboBox(ui->toolBar);
    m_brushStyleBox->setObjectName(QStringLiteral("m_brushStyleBox"));
    addEntries(m_brushStyleBox, brushStyleEntries());
    fitListToEntries(m_brushStyleBox);
    ui->toolBar->insertWidget(ui->actionBold, m_brushStyleBox);

    m_labelKindBox = new QComboBox(ui->mainToolBar);
    m_labelKindBox->setObjectName(QStringLiteral("m_labelKindBox"));
    m_labelKindBox->addItems(labelKindNames(sw.isShowLabelF0F1));
    ui->mainToolBar->insertWidget(ui->actionDownload_label, m_labelKindBox);
    // Connected after filling, so filling changes no label.
    connect(m_labelKindBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &MainWindow::onLabelKindIndexChanged);

    m_labelSizeButton = new QPushButton(ui->mainToolBar);
    m_labelSizeButton->setObjectName(QStringLiteral("m_labelSizeButton"));
    m_labelSizeButton->setFixedWidth(200);
    m_labelSizeButton->setStyleSheet(QStringLiteral("color:blue;font-size:20px"));
    m_labelSizeButton->setText(labelSizeText(m_labelWidthMm, m_labelHeightMm));
    ui->mainToolBar->addWidget(m_labelSizeButton);

    m_lineWidthBox = new QComboBox(ui->toolBar);
    m_lineWidthBox->setObjectName(QStringLiteral("m_lineWidthBox"));
    // Has to precede fitListToEntries, which adds the box's icon width to the width of the list.
    m_lineWidthBox->setIconSize(QSize(48, 16));
    addEntries(m_lineWidthBox, lineWidthEntries());
    fitListToEntries(m_lineWidthBox);
    ui->toolBar->insertWidget(ui->actionBold, m_lineWidthBox);

    // The row number doubles as the record's font number: setupBarcodePanel selects row p.Font, so
    // the order of these names must match the stored numbers.
    ui->fontsListWidget->addItems(scaleFontNames(sw.companyID, sw.isCreateCN13x24Fnt));

    connect(ui->fontsListWidget, &QListWidget::currentRowChanged, this,
            &MainWindow::onfontsListCurrentRowChanged);
    // Return in a position field runs both slots, because QLineEdit sends editingFinished for
    // Return as well as on loss of focus.
    connect(ui->LeftPosEdit, &QLineEdit::editingFinished, this, &MainWindow::onComponentPosEditingFinished);
    connect(ui->TopPosEdit, &QLineEdit::editingFinished, this, &MainWindow::onComponentPosEditingFinished);
    connect(ui->LeftPosEdit, &QLineEdit::returnPressed, this, &MainWindow::onComponentReturnPressed);
    connect(ui->TopPosEdit, &QLineEdit::returnPressed, this, &MainWindow::onComponentReturnPressed);
    connect(ui->PropertyNameList, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &MainWindow::onComponentNameCurrentIndexChanged);
    connect(ui->RowPropList, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &MainWindow::onRowPropCurrentIndexChanged);

    // Entries are cut from the end, so the remaining indexes still mean rows minus one, as
    // setupBarcodePanel expects. With 5 entries and 3 kept, indexes 4 and 3 go and 0 to 2 stay.
    const int rowsKept = rowEntriesKept(sw.companyID, sw.messageRows, ui->RowPropList->count());
    while (ui->RowPropList->count() > rowsKept)
        ui->RowPropList->removeItem(ui->RowPropList->count() - 1);

    // Only hides: with the switch on, the actions keep the visibility the form gave them. A name
    // without a matching action is skipped.
    if (!sw.isShowPluAddinfo) {
        for (const QString &name : pluAddinfoActionNames()) {
            if (auto *action = findChild<QAction *>(name))
                action->setVisible(false);
        }
    }
    // Sets the visibility both ways, so these actions follow the edition whatever the form says.
    const bool nuvrel = isNuvrelEdition(sw.companyID);
    for (const QString &name : nuvrelReserveActionNames()) {
        if (auto *action = findChild<QAction *>(name))
            action->setVisible(nuvrel);
    }
    // Placed after the edition loop so that a tool tip for this action makes it visible even if
    // the loop has just hidden it.
    const QString reserve1Tip = reserve1ToolTipSource(sw);
    if (!reserve1Tip.isEmpty()) {
        ui->actionReserve1->setVisible(true);
        ui->actionReserve1->setToolTip(trWindow(reserve1Tip.toLatin1().constData()));
    }

    connect(ui->WidthEdit, &QLineEdit::editingFinished, this, &MainWindow::onComponentWidthEditingFinished);

    // Starts the window in component mode, which also gives g_CurLayer and editPage their first
    // matching values here.
    onClickDrawComponent();

    if (sw.isShowSolarDay) {
        const QString solarDay = trWindow(QT_TRANSLATE_NOOP("MainWindow", "solar day"));
        ui->actionProduction_date->setText(solarDay);
        ui->actionProduction_date->setToolTip(solarDay);
    }
}

// Switches to layer 0. g_CurLayer and editPage have to change together, since one is a global and
// the other belongs to the scene. The button of the active mode is disabled and the other enabled.
// The current drawing tool is left as it is, unlike in onClickDrawComponent.
void MainWindow::onClickDrawBackGround() {
    ui->tabWidget->setCurrentIndex(0);
    ui->BackgroundBtn->setEnabled(false);
    ui->ComponentBtn->setEnabled(true);
    g_CurLayer = 0;
    labelScene()->editPage = 0;
    ui->frame->setEnabled(false);
    ui->menuComponent->menuAction()->setVisible(false);
    ui->menuEdit->menuAction()->setVisible(true);
    ui->toolBar->show();
    ui->toolBar_2->show();
    ui->ComponentToolBar->hide();
    ui->actionComponent_panel->setChecked(false);
}

void MainWindow::onClickDrawComponent() {
    ui->tabWidget->setCurrentIndex(1);
    // Ends the drawing tool and clears the marks while g_CurLayer and editPage still name the
    // layer being left.
    stopDrawing();
    g_CurLayer = 1;
    labelScene()->editPage = 1;
    ui->menuComponent->menuAction()->setVisible(true);
    ui->menuEdit->menuAction()->setVisible(false);
    // With no component in the name list there is nothing to edit, so the property frame stays
    // disabled.
    ui->frame->setEnabled(ui->PropertyNameList->count() >= 1);
    ui->toolBar->hide();
    ui->toolBar_2->hide();
    ui->ComponentToolBar->show();
    ui->actionComponent_panel->setChecked(true);
    ui->BackgroundBtn->setEnabled(true);
    ui->ComponentBtn->setEnabled(false);
    update();
}

// One slot serves many tool actions and tells them apart by the sender's object name. Select mode
// is switched off first and comes back only for a rule with selectTool. A name without a rule
// leaves shape and cursor unchanged.
void MainWindow::onActionDrawBackgroundInfo() {
    YxGraphicsScene *scene = labelScene();
    scene->setSelectMode(false);
    // sender() is null when the method is called directly rather than through a signal.
    const QString name = sender() ? sender()->objectName() : QString();
    if (const ToolActionRule *rule = toolActionRule(name)) {
        // The cursor is set exactly once per rule, either here or after the shape is set;
        // cursorAfterTool decides which.
        if (!rule->cursorAfterTool)
            setToolCursor(rule->drawing, rule->cursorCode);
        if (rule->selectTool)
            scene->setSelectMode(true);
        scene->setCurrentShape(rule->shape);
        if (rule->selectTool)
            scene->clearShapeMarks();
        if (rule->cursorAfterTool)
            setToolCursor(rule->drawing, rule->cursorCode);
        if (rule->shape == Text)
            qDebug() << "this is actionText";
    }
    // Choosing a tool counts as a change, even when nothing is drawn.
    m_modified = true;
}

// A negative shape means that this tool keeps the present cursor. The override applies to the
// whole application, and as this method keeps at most one entry of its own on Qt's cursor stack, a
// single restoreOverrideCursor undoes it.
void MainWindow::setToolCursor(bool drawing, int toolCode) {
    const int shape = toolCursorShape(drawing, toolCode);
    if (shape < 0)
        return;
    // Replace the override cursor instead of stacking one per tool change.
    const QCursor cursor{Qt::CursorShape(shape)};
    if (QApplication::overrideCursor())
        QApplication::changeOverrideCursor(cursor);
    else
        QApplication::setOverrideCursor(cursor);
}

// Returns to the select tool by hand: setChecked does not send triggered, so checking the action
// alone would not bring the scene into select mode. Unlike choosing a tool, this does not set
// m_modified itself.
void MainWindow::stopDrawing() {
    setToolCursor(false, ToolCodeNone);
    ui->actionSelect_Tool->setChecked(true);
    YxGraphicsScene *scene = labelScene();
    scene->setSelectMode(true);
    scene->setCurrentShape(Cursor);
    scene->clearAllMarks();
}

// The box exists only once setupEditorUi has run, hence the null check. The view gets the new
// style before the fill is applied.
void MainWindow::onActionFillBackGround() {
    if (!m_brushStyleBox)
        return;
    m_brushStyle = m_brushStyleBox->currentData().toInt();
    ui->graphicsView->setBackgroundBrushStyle(m_brushStyle);
    ui->graphicsView->applyBackgroundShape(ToolCodeFill);
}

void MainWindow::mousePos(QPointF pos) {
    if (m_positionLabel)
        m_positionLabel->setText(pointerPositionText(pos));
}

void MainWindow::applyDrawingFont() {
    // Replaces the whole font, so it has to come first; size, weight, style and underline are then
    // set again on the new family.
    if (m_fontFamilyBox)
        m_drawFont = m_fontFamilyBox->currentFont();
    if (m_fontSizeBox) {
        // A size the user typed into the box becomes an entry without item
        // data: its text is the size then.
        bool ok = false;
        // A listed \"24\" yields 24 from its item data. A typed 30 has no data, so ok turns false
        // and the text gives 30. Typing letters gives 0, and the last size stays.
        int size = m_fontSizeBox->currentData().toInt(&ok);
        if (!ok)
            size = m_fontSizeBox->currentText().toInt();
        // A size that is no number keeps the last.
        if (size > 0)
            m_fontPixelSize = size;
    }
    // One pixel is one printer dot.
    if (m_fontPixelSize > 0)
        m_drawFont.setPixelSize(m_fontPixelSize);
    // Written on every call in both directions, so a button that has been released also removes
    // its effect from the font.
    m_drawFont.setWeight(ui->actionBold->isChecked() ? QFont::Bold : QFont::Normal);
    m_drawFont.setStyle(ui->actionItalic->isChecked() ? QFont::StyleItalic : QFont::StyleNormal);
    m_drawFont.setUnderline(ui->actionUnderLine->isChecked());
    ui->graphicsView->setCurrentFont(m_drawFont);
}

// Empties the values only. Which editors are enabled and which component is chosen in
// PropertyNameList stay as they are.
void MainWindow::clearPropertyPanel() {
    // The lists' slots take -1 as "no entry" and change nothing.
    ui->LeftPosEdit->clear();
    ui->TopPosEdit->clear();
    ui->WidthEdit->clear();
    ui->RowPropList->setCurrentIndex(-1);
    ui->BarcodeFormatList->setCurrentIndex(-1);
    ui->BarcodeSizeList->setCurrentIndex(-1);
    ui->DirctionList->setCurrentIndex(-1);
    ui->fontStyleList->setCurrentIndex(-1);
    ui->fontsListWidget->setCurrentRow(-1);
}

namespace {

// The widgets each kind of component editor opens besides the position, the
// width and the rows its row allows.
struct EditorWidgets {
    bool symbol;    // the barcode's format and size lists
    bool fontRow;   // the font row may be chosen
    bool direction; // the direction list
    bool fontStyle; // the font style list
    bool width;     // the width entry, where the row lets the width be set
};

// The braces follow the field order of EditorWidgets: Barcode opens the symbol lists and the
// direction, Table the font style and the width. Text leaves the switch and takes the last return,
// as would a value with no case.
EditorWidgets editorWidgets(PartEditor editor) {
    switch (editor) {
    case PartEditor::Text:
        break;
    case PartEditor::Barcode:
        return {true, false, true, false, false};
    case PartEditor::Table:
        return {false, false, false, true, true};
    case PartEditor::Picture:
        return {false, false, false, false, false};
    }
    return {false, true, true, true, true};
}

} // namespace

// Works in three stages: disable every editor, clear the old selections, then enable and fill what
// the component's kind and edition allow. Values are selected even in lists that stay disabled, so
// the user still sees them.
void MainWindow::setupBarcodePanel() {
    QWidget *const editors[] = {ui->BarcodeFormatList, ui->BarcodeSizeList, ui->LeftPosEdit,
                                ui->TopPosEdit,        ui->DirctionList,    ui->WidthEdit,
                                ui->RowPropList,       ui->fontsListWidget, ui->fontStyleList};
    // A component that is not on the label leaves every editor disabled.
    for (QWidget *w : editors)
        w->setEnabled(false);

    // The edited component may not have been chosen yet.
    const int part = int(m_curPartName);
    if (part < 0 || part >= PartCount)
        return;
    // The record is read afresh at every step: the selections below run the
    // editors' slots, which may write it.
    TPart &p = g_CurLabel.Parts[part];
    if (p.OnLabel == 0)
        return;
    // Loading the panel is no edit, though the selections below run the
    // editors' slots: the label counts as changed only when the record had
    // to be corrected (a turned name's alignment, an automatic width).
    const bool wasModified = m_modified;
    // A full copy from before any selection; the comparison at the end uses it to tell whether
    // loading changed the record.
    const TPart shown = p;

    const QString companyID = g_YxConfig ? g_YxConfig->companyID() : QString();
    const LabelPartInfo &info = labelPart(part);
    const EditorWidgets opens = editorWidgets(info.editor);
    // The low four bits of Style hold the direction and the bits above them the font style: 0x21
    // means direction 1 and font style entry 2.
    const int dir = p.Style & 0x0F;

    ui->LeftPosEdit->setEnabled(true);
    // setText does not send editingFinished, so filling the fields does not run the position
    // slots.
    ui->LeftPosEdit->setText(panelPositionText(p.Left));
    ui->TopPosEdit->setEnabled(true);
    ui->TopPosEdit->setText(panelPositionText(p.Top));

    // The lists signal only when their index changes. Going through -1 first makes the later
    // selection a change even if the previous component had the same value.
    ui->RowPropList->setCurrentIndex(-1);
    ui->fontsListWidget->setCurrentRow(-1);
    ui->BarcodeFormatList->setCurrentIndex(-1);
    ui->BarcodeSizeList->setCurrentIndex(-1);
    ui->DirctionList->setCurrentIndex(-1);
    ui->WidthEdit->clear();

    // BarcodeFormatList serves two purposes, alignment for these components and symbol format for
    // the barcode, and Black_Print holds the chosen index in both cases. The entries are therefore
    // rebuilt for each component.
    if (isAlignmentComponent(part, companyID)) {
        {
            // Clearing and adding move the current index, the first added entry becoming current.
            // Without the blocker the slot would see those steps and could overwrite Black_Print
            // before it is read. The inner braces end the blocking before the real selection.
            const QSignalBlocker blocker(ui->BarcodeFormatList);
            ui->BarcodeFormatList->clear();
            for (const QString &entry : alignmentEntrySources(part, companyID))
                ui->BarcodeFormatList->addItem(trWindow(entry.toLatin1().constData()));
        }
        // With Style 0x02 dir is 2, so the alignment is reset to 0 and the list stays disabled on
        // its first entry. If Black_Print was not 0 before, the label counts as changed.
        if (info.nameLayout && dir > 1) {
            // A turned name has no alignment.
            p.Black_Print = 0;
        } else {
            ui->BarcodeFormatList->setEnabled(true);
            ui->BarcodeFormatList->setCurrentIndex(p.Black_Print);
        }
    } else if (opens.symbol) {
        {
            const QSignalBlocker blocker(ui->BarcodeFormatList);
            ui->BarcodeFormatList->clear();
            ui->BarcodeFormatList->addItems(barcodeFormatNames());
        }
        ui->BarcodeFormatList->setEnabled(true);
        ui->BarcodeFormatList->setCurrentIndex(p.Black_Print);
        ui->BarcodeSizeList->setEnabled(true);
        ui->BarcodeSizeList->setCurrentIndex(p.Font);
        // The barcode's direction is selected here because the block below leaves out components
        // with symbol lists.
        ui->DirctionList->setCurrentIndex(directionEntryForStyle(part, quint16(dir)));
    }

    if (!opens.symbol) {
        ui->fontsListWidget->setEnabled(opens.fontRow);
        ui->fontsListWidget->setCurrentRow(p.Font);

        // A component with a width but no choice of rows gets its left field locked; for names
        // this is lifted again further down.
        if (isWidthComponent(part, companyID)) {
            if (isRowComponent(part))
                ui->RowPropList->setEnabled(true);
            else
                ui->LeftPosEdit->setEnabled(false);
            // Rows counts from 1 and the list from 0: 2 rows select index 1, and 0 rows give -1,
            // no entry.
            ui->RowPropList->setCurrentIndex(p.Rows - 1);
            ui->WidthEdit->setEnabled(opens.width);
            // -1 stands for an automatic width. The computed value is written into the record, not
            // just shown, so opening such a component marks the label as changed.
            if (p.Width == -1)
                p.Width = qint16(automaticComponentWidth(g_CurLabel.Width, p.Font));
            ui->WidthEdit->setText(QString::number(p.Width));
        }

        // A name's alignment moves it across the label; its left stays free.
        if (info.nameLayout)
            ui->LeftPosEdit->setEnabled(true);
        if (opens.direction)
            ui->DirctionList->setCurrentIndex(directionEntryForStyle(part, quint16(dir)));
    }

    ui->DirctionList->setEnabled(opens.direction);
    ui->fontStyleList->setEnabled(opens.fontStyle);
    if (opens.fontStyle)
        ui->fontStyleList->setCurrentIndex(p.Style >> 4);
    // Assigned after the last selection, so it overrides whatever the slots did to m_modified. A
    // label already changed stays changed.
    m_modified = wasModified || !(p == shown);
}

} // namespace labeleditor
