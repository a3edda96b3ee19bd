#pragma once

#include <QDialog>

namespace Ui {
class YxAboutDialog; // src/forms/yxaboutdialog.ui, shared with the manager
}

namespace labeleditor {

// The editor's About box: the shared form filled from group "Version" of
// SYSTEM.CFG (through g_SystemSettings) and the editor's version text.
class YxAboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit YxAboutDialog(QWidget *parent = nullptr);
    ~YxAboutDialog() override;

private slots:
    void on_OKBtn_clicked();

private:
    ::Ui::YxAboutDialog *ui;
};

} // namespace labeleditor
