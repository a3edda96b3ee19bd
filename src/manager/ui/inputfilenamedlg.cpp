#include "manager/ui/inputfilenamedlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

InputFileNameDlg::InputFileNameDlg(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("InputFileNameDlg"));
    resize(254, 130);
    Btn_Cancel = new QPushButton(this);
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    Btn_Cancel->setGeometry(130, 90, 75, 23);
    Btn_Cancel->setText(tr("Cancel"));
    Btn_OK = new QPushButton(this);
    Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
    Btn_OK->setGeometry(30, 90, 75, 23);
    Btn_OK->setText(tr("OK"));
    // Enter takes the typed name; Escape (and Cancel) throw it away.
    Btn_OK->setDefault(true);
    LE_FileName = new QLineEdit(this);
    LE_FileName->setObjectName(QStringLiteral("LE_FileName"));
    LE_FileName->setGeometry(20, 50, 201, 20);
    Move_To_Label = new QLabel(this);
    Move_To_Label->setObjectName(QStringLiteral("Move_To_Label"));
    Move_To_Label->setGeometry(10, 18, 214, 20);
    Move_To_Label->setText(tr("Please input file name\uFF1A"));
    setTabOrder(LE_FileName, Btn_OK);
    setTabOrder(Btn_OK, Btn_Cancel);
    QMetaObject::connectSlotsByName(this);
    setWindowFlags(Qt::WindowCloseButtonHint);
    setWindowTitle(tr("Input file name"));
    // The name is typed at once, without a click into the field first (set
    // last: new window flags make the window anew, without its focus).
    LE_FileName->setFocus();
}

void InputFileNameDlg::on_Btn_OK_clicked() {
    const QString name = LE_FileName->text();
    if (name.isEmpty())
        return;
    emit sendData(name);
    close();
}

void InputFileNameDlg::on_Btn_Cancel_clicked() { close(); }
