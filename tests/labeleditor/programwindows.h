/*
 * Maps the windows of the two programs to functions that open them, so that a test can loop over
 * rows instead of naming classes. A test fills a WindowRun from the program it has running, picks
 * the rows of that Program and calls `open`, which builds the window at that moment. The caller
 * then owns the result unless it is the run's main window, so it has to compare the two pointers
 * before deleting. Rows that need the scale model go through WindowRun::manager without a check
 * and therefore work only in a manager run. The table itself holds no windows and no run state, so
 * it serves one run after another.
 */
#pragma once

// The windows of both programs, each opened as the program opens it: the one
// table for the tests that go over every window (legibility, scroll bars).
// A test keeps only what is its own: which rows it takes and what it checks.

#include "manager/ui/mainwindow.h" // the manager's MainWindow
#include "funcset/ui/checkscalestatusdialog.h"
#include "dialogs/ui/createrarewordsdialog.h"
#include "sales/ui/deptsummaryquerydialog.h"
#include "labeleditor/editoraboutdialog.h"
#include "labeleditor/editorcommconfig.h"
#include "labeleditor/editoruploaddlg.h"
#include "manager/ui/inputfilenamedlg.h"
#include "app/ui/logindialog.h"
#include "sales/ui/nuvrelgstdetailquerydialog.h"
#include "sales/ui/nuvrelgsttotalreportdialog.h"
#include "dialogs/ui/preferencesdialog.h"
#include "hotkey/ui/printpreview.h"
#include "sales/ui/productsummaryquerydialog.h"
#include "labeldoc/ui/qrcodesetdialog.h"
#include "app/ui/quitpromptwindow.h"
#include "sales/ui/saledaydetailquerydialog.h"
#include "sales/ui/saledetailquerydialog.h"
#include "funcset/ui/scalefunsetting.h"
#include "funcset/ui/setproductkeysndialog.h"
#include "app/ui/setpwddialog.h"
#include "jobs/tplu.h"
#include "comm/ui/uploaddowndlg.h"
#include "manager/ui/yxaboutdialog.h"
#include "dialogs/ui/yxcashier_passworddialog.h"
#include "comm/ui/yxcommunicationconfig.h"
#include "funcset/ui/yxcreatefontdialog.h"
#include "dialogs/ui/yxdataimportdialog.h"
#include "funcset/ui/yxdownloaddataselectdlg.h"
#include "dialogs/ui/yxlabeltypesetdialog.h"
#include "labeleditor/yxnewdialog.h"
#include "hotkey/ui/yxsethotkey.h"
#include "hotkey/ui/yxsethotkeyloadpludialog.h"
#include "transfer/ui/yxtestconnectiondialog.h"
#include "dialogs/ui/yxweightunitsetdialog.h"

#include <QCoreApplication>
#include <QFontDialog>
#include <QHostAddress>
#include <QList>
#include <QMessageBox>
#include <QString>
#include <QTcpServer>
#include <QWidget>

#include <functional>

// Tells which program must be running, with its main window and translations, before a row is
// opened.
enum class Program { Manager, Editor };

// What an opener takes from the program's run: its main window, the
// manager's window (null in the editor) and the PLUs the hotkey windows show.
struct WindowRun {
    // Not owned. The main window rows return this very pointer, which is how a caller recognises a
    // window it must not delete.
    QWidget *mainWindow = nullptr;
    // Not owned either. Some dialogs are built on its scaleModel(), so close them before the run
    // ends.
    MainWindow *manager = nullptr;
    // Copied into the run, so a test can build the list on the fly; the hotkey editor, its PLU
    // loading dialog and the print preview receive it.
    QList<TPLU> plus;
};

// A window of the table: the designer form it shows (empty for a window
// built in code), its name in rows and screenshots, and how the program
// opens it. `open` returns a new window owned by the caller, or the run's
// main window.
struct ProgramWindow {
    Program program;
    // Must equal the file name exactly, including upper and lower case, because the form test
    // compares it with the directory listing of the forms. Two rows may share a form:
    // uploaddowndlg.ui serves a dialog of each program.
    QString form;
    // Has to be unique over both programs, since it names test rows and screenshots. Where both
    // have a class of the same name, the editor's row starts with "Editor", as in YxAboutDialog
    // and EditorAboutDialog.
    QString name;
    // Each call builds another window, apart from the main window rows. The run comes in as an
    // argument and nothing is captured, so no row keeps a pointer to a run that has ended.
    std::function<QWidget *(const WindowRun &)> open;
};

// An address on 127.0.0.1 where nothing listens: the progress dialogs start
// their job at once and show its failure.
inline QString deadAddress() {
    // Listening on port 0 makes the system choose a free port. Closing the server again leaves an
    // address where a connection is normally refused at once, so a dialog reaches its failure
    // without waiting for a timeout.
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    // Read before close(), because serverPort() gives 0 once the server no longer listens.
    const QString address = QStringLiteral("127.0.0.1:%1").arg(s.serverPort());
    s.close();
    return address;
}

// Add a window by adding a row here. Tests pass row indexes from their data functions to their
// test functions, so the order has to stay the same throughout a run.
inline const QList<ProgramWindow> &programWindows() {
    using P = Program;
    // Built on the first call and then shared by all callers. The lambdas run only when a row is
    // opened, so building the table needs no main window.
    static const QList<ProgramWindow> cases = {
        {P::Manager, "mainwindow.ui", "MainWindow", [](const WindowRun &r) -> QWidget * { return r.mainWindow; }},
        {P::Manager, "logindialog.ui", "LoginDialog", [](const WindowRun &) -> QWidget * { return new LoginDialog; }},
        {P::Manager, "setpwddialog.ui", "SetpwdDialog", [](const WindowRun &) -> QWidget * { return new SetpwdDialog; }},
        {P::Manager, "quitpromptwindow.ui", "Quitpromptwindow",
         [](const WindowRun &) -> QWidget * { return new Quitpromptwindow; }},
        {P::Manager, "yxcommunicationconfig.ui", "YxCommunicationConfig",
         [](const WindowRun &) -> QWidget * { return new YxCommunicationConfig; }},
        {P::Manager, "uploaddowndlg.ui", "UploadDownDlg",
         [](const WindowRun &) -> QWidget * { return new UploadDownDlg(deadAddress(), QString(), 1, 16); }},
        {P::Manager, "yxaboutdialog.ui", "YxAboutDialog", [](const WindowRun &) -> QWidget * { return new YxAboutDialog; }},
        {P::Manager, "", "InputFileNameDlg", [](const WindowRun &) -> QWidget * { return new InputFileNameDlg; }},
        {P::Manager, "YxtestconnectionDialog.ui", "YxtestconnectionDialog",
         [](const WindowRun &r) -> QWidget * { return new YxtestconnectionDialog(nullptr, r.manager->scaleModel()); }},
        {P::Manager, "YxDownloadDataSelectDlg.ui", "YxDownloadDataSelectDlg",
         [](const WindowRun &) -> QWidget * { return new YxDownloadDataSelectDlg; }},
        {P::Manager, "", "CheckScaleStatusDialog",
         [](const WindowRun &r) -> QWidget * { return new CheckScaleStatusDialog(r.manager->scaleModel()); }},
        {P::Manager, "SetProductKeySNDialog.ui", "SetProductKeySNDialog",
         [](const WindowRun &) -> QWidget * { return new SetProductKeySNDialog; }},
        {P::Manager, "YxCreateFontDialog.ui", "YxCreateFontDialog",
         [](const WindowRun &) -> QWidget * { return new YxCreateFontDialog; }},
        {P::Manager, "Scalefunsetting.ui", "Scalefunsetting", [](const WindowRun &) -> QWidget * { return new Scalefunsetting; }},
        {P::Manager, "saledetailquerydialog.ui", "SaleDetailQueryDialog",
         [](const WindowRun &) -> QWidget * { return new SaleDetailQueryDialog; }},
        {P::Manager, "saledaydetailquerydialog.ui", "SaleDayDetailQueryDialog",
         [](const WindowRun &) -> QWidget * { return new SaleDayDetailQueryDialog; }},
        {P::Manager, "productsummaryquerydialog.ui", "ProductSummaryQueryDialog",
         [](const WindowRun &) -> QWidget * { return new ProductSummaryQueryDialog; }},
        {P::Manager, "deptsummaryquerydialog.ui", "DeptSummaryQueryDialog",
         [](const WindowRun &) -> QWidget * { return new DeptSummaryQueryDialog; }},
        {P::Manager, "nuvrelgsttotalreportdialog.ui", "NuvrelGstTotalReportDialog",
         [](const WindowRun &) -> QWidget * { return new NuvrelGstTotalReportDialog; }},
        {P::Manager, "nuvrelgstdetailquerydialog.ui", "NuvrelGstDetailQueryDialog",
         [](const WindowRun &) -> QWidget * { return new NuvrelGstDetailQueryDialog; }},
        {P::Manager, "YxSetHotKey.ui", "YxSetHotKey",
         [](const WindowRun &r) -> QWidget * {
             // Has no parent, because the caller takes ownership of what a row returns.
             auto *editor = new YxSetHotKey(QStringLiteral("shop.key"));
             // The run keeps a QList, a type of its own beside QVector in Qt 5, hence the
             // conversion. The PLUs are handed over before prepare(), in the same order as in the
             // Printpreview row below; keep the two alike.
             editor->setSourcePlus(r.plus.toVector());
             editor->prepare();
             return editor;
         }},
        {P::Manager, "yxsethotkeyloadpludialog.ui", "YxsethotkeyLoadPLUdialog",
         [](const WindowRun &r) -> QWidget * { return new YxsethotkeyLoadPLUdialog(r.plus); }},
        {P::Manager, "printpreview.ui", "Printpreview",
         [](const WindowRun &r) -> QWidget * {
             // The preview shows the model of an editor that it does not own.
             auto *holder = new QWidget;
             // As a child of the holder, the editor is deleted together with it. The holder is
             // never shown and is not returned.
             auto *editor = new YxSetHotKey(QStringLiteral("shop.key"), holder);
             editor->setSourcePlus(r.plus.toVector());
             editor->prepare();
             // Created without a parent, so it is a window of its own and not a child of the
             // holder.
             auto *preview = new Printpreview(editor->model());
             // Ties the hidden holder to the preview: when the caller deletes the preview, the
             // holder and the editor go too. The signal comes from the QObject destructor, after
             // the preview's own destructor has run, so the editor that supplies the model is
             // still there while the preview is torn down. Without this connection each opening
             // would leave a holder and an editor behind.
             QObject::connect(preview, &QObject::destroyed, holder, [holder] { delete holder; });
             return preview;
         }},
        {P::Manager, "preferencesDialog.ui", "preferencesDialog",
         [](const WindowRun &) -> QWidget * { return new preferencesDialog; }},
        {P::Manager, "YxDataImportDialog.ui", "YxDataImportDialog",
         [](const WindowRun &) -> QWidget * { return new YxDataImportDialog; }},
        {P::Manager, "YxWeightUnitSetDialog.ui", "YxWeightUnitSetDialog",
         [](const WindowRun &) -> QWidget * { return new YxWeightUnitSetDialog; }},
        {P::Manager, "YxLabelTypesetdialog.ui", "YxLabelTypesetdialog",
         [](const WindowRun &) -> QWidget * { return new YxLabelTypesetdialog; }},
        {P::Manager, "CreateRareWordsDialog.ui", "CreateRareWordsDialog",
         [](const WindowRun &) -> QWidget * { return new CreateRareWordsDialog; }},
        {P::Manager, "YxCashier_passwordDialog.ui", "YxCashier_passwordDialog",
         [](const WindowRun &) -> QWidget * { return new YxCashier_passwordDialog; }},
        // Qt's own windows the programs open: a question with the standard
        // buttons, and the font dialog.
        {P::Manager, "", "QuestionBox",
         [](const WindowRun &) -> QWidget * {
             // Built as an object instead of through QMessageBox::question(), which would block
             // until somebody answers. The texts are translated when the row is opened, so they
             // follow the translator installed at that time. Three buttons make this box wider
             // than the editor's.
             return new QMessageBox(QMessageBox::Question, QCoreApplication::translate("MainWindow", "Warning"),
                                    QCoreApplication::translate("MainWindow", "Warning"),
                                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
         }},
        {P::Manager, "", "FontDialog", [](const WindowRun &) -> QWidget * { return new QFontDialog; }},

        {P::Editor, "labelmainwindow.ui", "LabelMainWindow", [](const WindowRun &r) -> QWidget * { return r.mainWindow; }},
        {P::Editor, "yxnewdialog.ui", "YxNewDialog", [](const WindowRun &) -> QWidget * { return new labeleditor::YxNewDialog; }},
        {P::Editor, "yxcommunicationconfig.ui", "EditorCommunicationConfig",
         [](const WindowRun &) -> QWidget * { return new labeleditor::YxCommunicationConfig; }},
        {P::Editor, "uploaddowndlg.ui", "EditorUploadDownDlg",
         [](const WindowRun &) -> QWidget * {
             // The namespace matters: the manager has an UploadDownDlg of its own, which its row
             // builds with other arguments. deadAddress() is evaluated anew for each dialog.
             return new labeleditor::UploadDownDlg(deadAddress(), QString(), 1, 0, QString(), false);
         }},
        {P::Editor, "yxaboutdialog.ui", "EditorAboutDialog",
         [](const WindowRun &) -> QWidget * { return new labeleditor::YxAboutDialog; }},
        {P::Editor, "qrcodesetdialog.ui", "QRCodeSetDialog", [](const WindowRun &) -> QWidget * { return new QRCodeSetDialog; }},
        {P::Editor, "", "EditorQuestionBox",
         [](const WindowRun &) -> QWidget * {
             // Also looks its texts up in the context "MainWindow", so the editor's translation
             // file needs a finished "Warning" there for the test in Chinese to pass.
             return new QMessageBox(QMessageBox::Question, QCoreApplication::translate("MainWindow", "Warning"),
                                    QCoreApplication::translate("MainWindow", "Warning"),
                                    QMessageBox::Ok | QMessageBox::Cancel);
         }},
    };
    // The table lives until the program ends, so callers may keep references to single rows.
    return cases;
}
