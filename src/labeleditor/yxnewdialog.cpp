/*
 * Runs a small modal form whose members hold the last accepted size, while the two edits hold what
 * is being typed. The setters change a member and rewrite both edits through refreshEdits. Finish
 * goes the other way: it parses the edits, checks them against the limits and stores them only if
 * both pass, so the getters don't return a refused entry.
 */
#include "labeleditor/yxnewdialog.h"

#include "labeleditor/labelrules.h"
#include "app/ui/prompt.h"
#include "ui_yxnewdialog.h"

#include <QCoreApplication>
#include <QDebug>
#include <QRegExp>
#include <QRegExpValidator>

namespace labeleditor {

namespace {
QString trDialog(const char *text) {
    // The form and the messages share one translation context.
    return QCoreApplication::translate("YxNewDialog", text);
}
} // namespace

YxNewDialog::YxNewDialog(QWidget *parent) : QDialog(parent), ui(new ::Ui::YxNewDialog) {
    // Creates the edits and connects the on_..._clicked slots by object name, so it must precede
    // the validators and refreshEdits, and renaming a button means renaming its slot.
    ui->setupUi(this);
    setWindowFlags(Qt::WindowCloseButtonHint);
    // Limits typing to eight digits, which still fit an int; the millimetre range is checked only
    // on Finish.
    const QRegExp digits(QStringLiteral("[0-9]{8}"));
    ui->HightEdit->setValidator(new QRegExpValidator(digits, this));
    ui->WidthEdit->setValidator(new QRegExpValidator(digits, this));
    refreshEdits();
}

YxNewDialog::~YxNewDialog() {
    delete ui;
}

int YxNewDialog::getWidth() const {
    return m_width;
}

int YxNewDialog::getHeight() const {
    qDebug() << "height" << m_height;
    return m_height;
}

void YxNewDialog::setWidth(int widthMm) {
    m_width = widthMm;
    refreshEdits();
}

void YxNewDialog::setHeight(int heightMm) {
    m_height = heightMm;
    refreshEdits();
}

// Caps the limit at MaxLabelWidthMm; a smaller value is taken as given.
void YxNewDialog::setMaxWidth(int widthMm) {
    // The message names the width the dialog takes.
    m_maxWidth = qMin<int>(widthMm, MaxLabelWidthMm);
}

void YxNewDialog::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    ui->WidthEdit->setFocus(Qt::OtherFocusReason);
    ui->WidthEdit->selectAll();
}

void YxNewDialog::refreshEdits() {
    ui->HightEdit->setText(QString::number(m_height));
    ui->WidthEdit->setText(QString::number(m_width));
}

// The height message spells out its limits, unlike the width message, so changing either constant
// stops the build until the text is updated.
static_assert(MaxLabelHeightMm == 140 && LabelMinHeightMm == 15, "the height message names 15 and 140 mm");

void YxNewDialog::on_NewFinishBtn_clicked() {
    const int w = labelSizeFromText(ui->WidthEdit->text());
    const int h = labelSizeFromText(ui->HightEdit->text());
    switch (checkLabelSize(w, h, m_maxWidth)) {
    case LabelSizeCheck::BadWidth:
        prompt().message(this, Prompt::Kind::Critical, trDialog(QT_TRANSLATE_NOOP("YxNewDialog", "Error")),
                         trDialog(QT_TRANSLATE_NOOP("YxNewDialog", "Width must be between %1mm and %2mm!"))
                             .arg(LabelMinWidthMm)
                             .arg(m_maxWidth),
                         QMessageBox::Ok);
        // Returning without accept keeps the dialog open with the typed text, ready for
        // correction.
        return;
    case LabelSizeCheck::BadHeight:
        prompt().message(this, Prompt::Kind::Critical, trDialog(QT_TRANSLATE_NOOP("YxNewDialog", "Error")),
                         trDialog(QT_TRANSLATE_NOOP("YxNewDialog", "Hight must be between 15mm and 140mm!")),
                         QMessageBox::Ok);
        return;
    case LabelSizeCheck::Ok:
        break;
    }
    // Stored before accept, so code reacting to the accepted signal already reads the new size.
    m_width = w;
    m_height = h;
    accept();
}

void YxNewDialog::on_NewCancelBtn_clicked() {
    reject();
}

} // namespace labeleditor
