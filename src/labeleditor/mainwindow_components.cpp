// The component half of the main window: switching components on and off,
// the list of the components on the label, and the property editors, which
// write straight into the component's record of g_CurLabel and then have the
// scene rebuild the component items.

#include "componenteditors.h"
#include "labelparts.h"
#include "labeleditor/mainwindow.h"
#include "prompt.h"
#include "qrcodesetdialog.h"
#include "ui_labelmainwindow.h"
#include "yxgraphicsscene.h"
#include "yxlabelgraphicsview.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDebug>
#include <QGraphicsItem>
#include <QLineEdit>
#include <QListWidget>
#include <QTextEdit>

namespace labeleditor {

namespace {

// The window's messages keep the form's translation context.
QString trMain(const char *text) {
    return QCoreApplication::translate("MainWindow", text);
}

// The slots below use the result without a null check, so the view must have its scene before they
// run.
YxGraphicsScene *sceneOf(::Ui::MainWindow *ui) {
    return ui->graphicsView->labelScene();
}

// The component number of a component item ("Component<n>"), -1 for any
// other item.
int componentOfItem(QGraphicsItem *item) {
    // The shape test comes first, so that labelItemProperty is asked only about label shapes.
    if (!item || !isLabelShape(item))
        return -1;
    YxGraphicsProperty *prop = labelItemProperty(item);
    if (!prop)
        return -1;
    const QString name = prop->objectName();
    const QLatin1String tag("Component");
    const int at = name.indexOf(tag);
    if (at < 0)
        return -1;
    bool ok = false;
    // "Component12" gives 12. A tag followed by nothing or by text that is no number leaves ok
    // false and ends as -1, as does a number outside the parts table.
    const int part = name.mid(at + tag.size()).toInt(&ok, 10);
    return ok && part >= 0 && part < PartCount ? part : -1;
}

} // namespace

// Rows shift as components come and go, so each entry carries its component number as data and is
// found by that. The result is -1 for a component that is not in the list.
int MainWindow::componentListRow(int part) const {
    return ui->PropertyNameList->findData(part, Qt::UserRole);
}

// One slot serves all component actions and tells them apart by the sender's object name. A
// component not on the label is armed for placing; one already there is removed.
void MainWindow::onActionComponentConfig() {
    YxGraphicsScene *scene = sceneOf(ui);
    scene->setCurrentShape(Component);
    const QObject *from = sender();
    const int part = from ? partForActionName(from->objectName()) : -1;
    if (part < 0)
        return;
    if (!g_CurLabel.Parts[part].OnLabel) {
        // Only arms the canvas: the next press there places the component.
        scene->componentToPlace = part;
        return;
    }
    scene->removeComponentItem(part);
    // Back to the cursor shape, so that the next press on the canvas does not go on in component
    // mode.
    scene->setCurrentShape(Cursor);
}

// Rebuilds the list from the OnLabel flags in table order, then selects the given component. If
// that component is not on the label, the current part and the state of the frame stay as they
// were.
void MainWindow::onAddComponentList(TPart *parts, TPartName part) {
    if (!parts)
        return;
    ui->PropertyNameList->clear();
    for (int k = 0; k < PartCount; ++k) {
        if (!parts[k].OnLabel)
            continue;
        ui->PropertyNameList->addItem(m_partNames[k], k);
        const QString actionName = actionNameForPart(k);
        // The empty name is sorted out first because findChild could otherwise match an unrelated
        // action.
        if (auto *action = actionName.isEmpty() ? nullptr : findChild<QAction *>(actionName)) {
            // An action has to be checkable before it can be checked, hence this order.
            action->setCheckable(true);
            action->setChecked(true);
        }
    }
    qDebug() << "PropertyNameList->count()=" << ui->PropertyNameList->count();
    // Adding to an emptied combo box makes its first entry current, so the wanted row has to be
    // chosen after the loop.
    const int row = componentListRow(part);
    if (row >= 0) {
        ui->PropertyNameList->setCurrentIndex(row);
        m_curPartName = part;
        ui->frame->setEnabled(true);
    }
    m_modified = true;
}

// The counterpart of onAddComponentList: lists what is still on the label and takes the check mark
// from the actions of everything else.
void MainWindow::onDelComponentList(TPart *parts, TPartName) {
    if (!parts)
        return;
    ui->PropertyNameList->clear();
    for (int k = 0; k < PartCount; ++k) {
        if (parts[k].OnLabel) {
            ui->PropertyNameList->addItem(m_partNames[k], k);
            continue;
        }
        const QString actionName = actionNameForPart(k);
        if (auto *action = actionName.isEmpty() ? nullptr : findChild<QAction *>(actionName)) {
            action->setChecked(false);
            action->setCheckable(false);
        }
    }
    // With no component left there is nothing to edit, so the panel is disabled and emptied;
    // m_curPartName is not reset here.
    if (ui->PropertyNameList->count() == 0) {
        ui->frame->setEnabled(false);
        clearPropertyPanel();
        return;
    }
    // If the current component is no longer listed the row is -1, which leaves the combo box
    // without a selection.
    const int row = componentListRow(m_curPartName);
    qDebug() << "DelComPonent" << row;
    ui->PropertyNameList->setCurrentIndex(row);
    m_modified = true;
}

void MainWindow::onComponentNameCurrentIndexChanged(int row) {
    // Clearing the list sets its index to -1, which names no component.
    if (row < 0)
        return;
    bool ok = false;
    const int part = ui->PropertyNameList->itemData(row, Qt::UserRole).toInt(&ok);
    if (!ok || part < 0 || part >= PartCount)
        return;
    // Set before the widgets are filled, because the slots of the property editors write to the
    // part that m_curPartName names.
    m_curPartName = TPartName(part);
    sceneOf(ui)->markComponentItem(part);
    // Showing a component is no edit (the font row chosen here runs its
    // editor too): the label counts as changed only when its record had to
    // be corrected.
    const bool wasModified = m_modified;
    // A copy of the record, while p below refers to the live one; comparing the two at the end
    // shows whether filling the panel changed anything.
    const TPart shown = g_CurLabel.Parts[part];
    const TPart &p = g_CurLabel.Parts[part];
    ui->LeftPosEdit->setText(mmText(p.Left));
    ui->TopPosEdit->setText(mmText(p.Top));
    // Must come before the row is set: onfontsListCurrentRowChanged ignores a disabled list, and a
    // barcode's Font holds a size index rather than a font row.
    ui->fontsListWidget->setEnabled(labelPart(part).editor != PartEditor::Barcode);
    ui->fontsListWidget->setCurrentRow(p.Font);
    setupBarcodePanel();
    m_modified = wasModified || !(g_CurLabel.Parts[part] == shown);
}

// Carries a selection on the canvas over to the list. Items that are not components leave the list
// alone.
void MainWindow::onSelectItemChanged(QGraphicsItem *item) {
    const int part = componentOfItem(item);
    if (part < 0)
        return;
    const int row = componentListRow(part);
    qDebug() << "onSelectItemChanged" << row;
    ui->PropertyNameList->setCurrentIndex(row);
}

// x and y are in dots: the panel shows them as millimetres, the record takes them through
// dotsToField. A part outside the table updates the texts only.
void MainWindow::onUpdateComponnentPosition(TPartName part, double x, double y) {
    ui->LeftPosEdit->setText(mmText(x));
    ui->TopPosEdit->setText(mmText(y));
    if (part >= 0 && part < PartCount) {
        g_CurLabel.Parts[part].Left = dotsToField(x);
        g_CurLabel.Parts[part].Top = dotsToField(y);
    }
    m_modified = true;
}

void MainWindow::onItemResizing(QGraphicsItem *item) {
    const int part = componentOfItem(item);
    if (part < 0)
        return;
    const QPointF pos = item->pos();
    onUpdateComponnentPosition(TPartName(part), pos.x(), pos.y());
}

void MainWindow::onComponentPosEditingFinished() {
    applyComponentPosition();
}

void MainWindow::onComponentReturnPressed() {
    applyComponentPosition();
}

// Relies on sender() to know which field was edited, so it has to be called from a slot of that
// field. Refused text is replaced by the recorded position after a warning.
void MainWindow::applyComponentPosition() {
    bool ok = false;
    const int part = ui->PropertyNameList->currentData(Qt::UserRole).toInt(&ok);
    if (!ok || part < 0 || part >= PartCount)
        return;
    const TPart &p = g_CurLabel.Parts[part];
    const QObject *from = sender();
    if (from == ui->LeftPosEdit) {
        if (!positionTextAccepted(ui->LeftPosEdit->text())) {
            prompt().message(nullptr, Prompt::Kind::Warning,
                             trMain(QT_TRANSLATE_NOOP("MainWindow", "warning")),
                             trMain(QT_TRANSLATE_NOOP("MainWindow", "Vailid left value")));
            ui->LeftPosEdit->setText(mmText(p.Left));
        }
        // Reads the field again, so a value just restored is checked too. A position equal to the
        // label width is still accepted.
        if (positionMm(ui->LeftPosEdit->text()) > m_labelWidthMm) {
            prompt().message(nullptr, Prompt::Kind::Warning,
                             trMain(QT_TRANSLATE_NOOP("MainWindow", "warning")),
                             trMain(QT_TRANSLATE_NOOP("MainWindow", "Left value out of range")));
            ui->LeftPosEdit->setText(mmText(p.Left));
        }
    } else if (from == ui->TopPosEdit) {
        if (!positionTextAccepted(ui->TopPosEdit->text())) {
            prompt().message(this, Prompt::Kind::Warning, trMain(QT_TRANSLATE_NOOP("MainWindow", "warning")),
                             trMain(QT_TRANSLATE_NOOP("MainWindow", "Vailid Top value")));
            ui->TopPosEdit->setText(mmText(p.Top));
        }
        if (positionMm(ui->TopPosEdit->text()) > m_labelHeightMm) {
            prompt().message(this, Prompt::Kind::Warning, trMain(QT_TRANSLATE_NOOP("MainWindow", "warning")),
                             trMain(QT_TRANSLATE_NOOP("MainWindow", "Top value out of range")));
            ui->TopPosEdit->setText(mmText(p.Top));
        }
    }
    // Both coordinates go to the scene in millimetres, whichever field was edited.
    sceneOf(ui)->moveComponentItem(part, positionMm(ui->LeftPosEdit->text()),
                                   positionMm(ui->TopPosEdit->text()));
    m_modified = true;
}

void MainWindow::onComponentWidthEditingFinished() {
    checkRowCount();
}

void MainWindow::onComponentWidthEditReturnPressed() {
    checkRowCount();
}

void MainWindow::onRowPropCurrentIndexChanged(int index) {
    if (index < 0)
        return;
    g_CurLabel.Parts[m_curPartName].Rows = qint16(index + 1);
    sceneOf(ui)->updateComponentItem();
    m_modified = true;
}

// Stores the new font first and takes it back if the component does not allow it.
void MainWindow::onfontsListCurrentRowChanged(int row) {
    if (row < 0 || !ui->fontsListWidget->isEnabled())
        return;
    TPart &p = g_CurLabel.Parts[m_curPartName];
    const qint16 oldFont = p.Font;
    p.Font = qint16(row);
    if (!fontRowAllowed(m_curPartName, row)) {
        prompt().message(nullptr, Prompt::Kind::Warning, trMain(QT_TRANSLATE_NOOP("MainWindow", "Warning")),
                         trMain(QT_TRANSLATE_NOOP("MainWindow", "Invalid font")));
        // Restored before the row is selected, because the nested run of this slot reads p.Font as
        // its own old value.
        p.Font = oldFont;
        // Selecting the old row runs this slot again with an allowed row.
        ui->fontsListWidget->setCurrentRow(oldFont);
        return;
    }
    // Another font changes how many characters fit across the label, so the row count of a name
    // layout is worked out again from the same width.
    if (labelPart(m_curPartName).nameLayout)
        p.Rows = qint16(nameRowsForWidth(p.Width, g_CurLabel.Width, row));
    sceneOf(ui)->updateComponentItem();
    m_modified = true;
}

void MainWindow::onDirectCurrentIndexChanged(int index) {
    if (index < 0)
        return;
    TPart &p = g_CurLabel.Parts[m_curPartName];
    // Style holds both the direction and the font style, so the old value is passed in and the
    // choice is merged into it instead of replacing it.
    p.Style = styleWithDirection(p.Style, index, m_curPartName);
    sceneOf(ui)->updateComponentItem();
}

void MainWindow::on_fontStyleList_currentIndexChanged(int index) {
    if (index < 0)
        return;
    TPart &p = g_CurLabel.Parts[m_curPartName];
    p.Style = styleWithFontStyle(p.Style, index);
    qDebug() << "mask=" << p.Style;
    sceneOf(ui)->updateComponentItem();
    m_modified = true;
}

void MainWindow::on_fontStyleList_currentIndexChanged(const QString &) {}

void MainWindow::on_fontStyleList_activated(const QString &) {}

void MainWindow::on_QRCodeConfigBtn_clicked() {}

void MainWindow::on_actionName_triggered() {}

void MainWindow::onbarcodeSizeCurrentIndexChanged(int index) {
    if (index == -1)
        return;
    // The size index is kept in the Font field of PartBarCode, whichever component is current.
    g_CurLabel.Parts[PartBarCode].Font = qint16(index);
    sceneOf(ui)->updateComponentItem();
}

void MainWindow::onBarcodeFormatCurrentIndexChanged(int index) {
    if (index < 0)
        return;
    TPart &p = g_CurLabel.Parts[m_curPartName];
    if (labelPart(m_curPartName).nameLayout)
        qDebug() << "tmpParts[m_curPartName].Black_Print" << index;
    // The label size is passed along and the position is shown anew afterwards, since the format
    // choice works on the whole record, Left and Top included.
    applyFormatChoice(p, m_curPartName, index, g_CurLabel.Width, g_CurLabel.Height);
    sceneOf(ui)->updateComponentItem();
    ui->LeftPosEdit->setText(mmTextFixed(p.Left));
    ui->TopPosEdit->setText(mmTextFixed(p.Top));
}

void MainWindow::onScaleFontChanged(const QFont &font) {
    sceneOf(ui)->setScaleFont(font);
    m_scaleFontName = font.family();
}

void MainWindow::onClickQRCodeConfigBtn() {
    if (!m_qrCodeDialog)
        m_qrCodeDialog = new QRCodeSetDialog(nullptr);
    m_qrCodeDialog->exec();
}

void MainWindow::onActionUndoTriggered() {
    // The text being typed may be what the step takes away: the in-place
    // editor closes, so that the canvas shows the label as it now is.
    sceneOf(ui)->textEditor()->hide();
    QUndoStack *stack = sceneOf(ui)->undoStack;
    // At the clean state nothing is undone, so steps made before that point are not taken back
    // from there.
    if (stack && !stack->isClean())
        stack->undo();
    m_modified = true;
}

void MainWindow::onActionRedoTriggered() {
    sceneOf(ui)->textEditor()->hide();
    // No clean test is needed: redo does nothing when no undone step is left.
    if (QUndoStack *stack = sceneOf(ui)->undoStack)
        stack->redo();
    m_modified = true;
}

void MainWindow::onCursorRecovery() {
    YxGraphicsScene *scene = sceneOf(ui);
    setToolCursor(false, 22); // the arrow
    scene->setSelectMode(true);
    scene->setCurrentShape(Cursor);
}

void MainWindow::onSwitchOnSelectItem() {
    // Checking the action in code emits toggled but not triggered, so this does not run what a
    // click on the tool would.
    ui->actionSelect_Tool->setChecked(true);
}

} // namespace labeleditor
