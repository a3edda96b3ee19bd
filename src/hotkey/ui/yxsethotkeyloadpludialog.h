#pragma once

#include "jobs/tplu.h"

#include <QDialog>
#include <QList>

class QStandardItemModel;
class Ui_YxsethotkeyLoadPLUdialog;

// "PLU Load": chooses PLUs of the current scale row for the hotkey editor.
// One row per PLU with a check box, name, LF code and price; the search box
// finds rows by name or LF code without hiding any.
class YxsethotkeyLoadPLUdialog : public QDialog {
    Q_OBJECT
public:
    YxsethotkeyLoadPLUdialog(const QList<TPLU> &plus, QWidget *parent = nullptr);
    ~YxsethotkeyLoadPLUdialog() override;

    // The checked PLUs in table order; clears the checks.
    QList<TPLU> checkedPlus();
    QStandardItemModel *tableModel() const { return m_model; }

signals:
    void getloadplu(QList<TPLU> plus);

public slots:
    void onIndexNameCurrentIndexChanged(int index);
    void onLookupEditTextChanged(const QString &text);
    void on_YESButton_clicked();
    void on_NOButton_clicked();

private:
    void fillTable();
    void search(const QString &text);
    void removeLookupItemsButFirst();

    Ui_YxsethotkeyLoadPLUdialog *ui;
    QList<TPLU> m_plus;
    QStandardItemModel *m_model = nullptr;
};
