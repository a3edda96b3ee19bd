#pragma once

#include <QDialog>

class Ui_YxAboutDialog;

// The About box of the menu "Help": logo, name, version, build, company and
// web link; every line but the version may be replaced by SYSTEM.CFG group
// "Version".
class YxAboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit YxAboutDialog(QWidget *parent = nullptr);
    ~YxAboutDialog() override;

private slots:
    void on_OKBtn_clicked();

private:
    Ui_YxAboutDialog *ui;
};
