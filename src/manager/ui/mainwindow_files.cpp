// The table's file cells and the file pane: a double click opens a row's
// file in its editor, or makes a new one for a name not yet taken; the
// outside editors start on the current row's files.
#include "manager/ui/mainwindow.h"

#define Ui_MainWindow Ui_ManagerMainWindow
#include "ui_mainwindow.h"
#undef Ui_MainWindow

#include "app/launcher.h"
#include "app/programdir.h"
#include "app/safepath.h"
#include "app/tables.h"
#include "app/ui/prompt.h"
#include "app/vercontrlconfig.h"
#include "comm/ui/yxcommunicationconfig.h"
#include "hotkey/hotkeyfile.h"
#include "manager/scaletable.h"
#include "manager/ui/inputfilenamedlg.h"
#include "sales/xlsxreader.h"
#include "transfer/updatepackage.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardItem>

namespace {

bool isImportSuffix(const QString &fileName) {
    const QString suffix = QFileInfo(fileName).suffix();
    for (const char *s : {"txt", "csv", "xls", "xlsx"}) {
        if (suffix.compare(QLatin1String(s), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// An editor named without a folder is looked for beside the manager first,
// then on the search path.
QString resolveProgram(const QString &program) {
    if (program.isEmpty() || program.contains(QLatin1Char('/')))
        return program;
    const QString local = programFilePath(program);
    return QFileInfo(local).isFile() ? local : program;
}

// Starts an outside program (an editor) on a file; one that cannot be started
// says so, with its name and where it was looked for, instead of nothing.
void startOutsideProgram(QWidget *parent, const QString &program, const QString &file) {
    const QString exe = resolveProgram(program);
    if (launcher().startDetached(exe, {file}))
        return;
    const QString places = exe.contains(QLatin1Char('/'))
                               ? exe
                               : MainWindow::tr("%1 and the search path (PATH)").arg(programDir());
    prompt().message(parent, Prompt::Kind::Warning, MainWindow::tr("Warning"),
                     MainWindow::tr("The program \"%1\" cannot be started. Looked for in: %2").arg(program, places));
}

} // namespace

QString MainWindow::workFile(const QString &name) const {
    if (name.isEmpty())
        return QString();
    return confinedPath(g_WorkDir, name);
}

void MainWindow::startEditor(int column, const QString &program) {
    const int row = currentModelRow();
    QString name = row >= 0 ? m_model->item(row, column)->text() : QString();
    QString path = workFile(name);
    if (path.isEmpty()) {
        const QStandardItem *first = m_model->item(0, column);
        path = first ? workFile(first->text()) : QString();
    }
    startOutsideProgram(this, program, path);
}

void MainWindow::on_actionLabel_editor_triggered() { startEditor(ColLabelD0, m_labelEditApp); }

void MainWindow::on_actionPlU_manager_triggered() { startEditor(ColPluFile, m_pluEditApp); }

bool MainWindow::confirmEditFile(const QString &fileName) {
    if (!g_VerContrlConfig->isModifyPluPrompt())
        return true;
    return prompt().message(nullptr, Prompt::Kind::Information, tr("Info"),
                            tr("Are you sure to edit[%1]files").arg(fileName),
                            QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

void MainWindow::receiveData(const QString &fileName) { m_receivedFileName = fileName; }

void MainWindow::on_TABLEVW_SHOW_doubleClicked(const QModelIndex &index) {
    InputFileNameDlg nameDialog;
    connect(&nameDialog, &InputFileNameDlg::sendData, this, &MainWindow::receiveData);
    const QModelIndex source = m_proxy->mapToSource(index);
    const int row = source.row();
    const int column = source.column();
    QStandardItem *item = m_model->item(row, column);
    if (!item)
        return;
    const QString text = item->text();

    if (column == ColSelected) {
        if (item->checkState() != Qt::Unchecked)
            item->setCheckState(Qt::Unchecked);
        else if (ScaleTable::mayTick(*m_model, row))
            item->setCheckState(Qt::Checked);
        return;
    }
    if (column == ColAddress) {
        YxCommunicationConfig dialog;
        dialog.setJobCode(CommIdle);
        dialog.setAddress(text);
        if (dialog.exec() == QDialog::Accepted)
            item->setText(dialog.text());
        return;
    }
    if (column < ColPluFile || column > ColHotkeyFile)
        return;

    if (text.isEmpty()) {
        nameDialog.exec();
        if (m_receivedFileName.isEmpty())
            return;
        QString name = m_receivedFileName;
        m_receivedFileName.clear();
        const int dot = name.lastIndexOf(QLatin1Char('.'));
        if (dot >= 0)
            name.truncate(dot);
        name += newFileSuffix(column);
        // The one rule of the update packages: a name every shop would
        // refuse to unpack is refused here, where it is typed.
        const PackageNameFault fault = packageFileNameFault(g_WorkDir, name);
        if (fault == PackageNameFault::ProgramOwn) {
            prompt().message(this, Prompt::Kind::Warning, tr("Warning"),
                             tr("%1 is a name the program folder keeps for its own files: no update package can "
                                "carry it. Please enter another name.")
                                 .arg(name));
            return;
        }
        const QString path = workFile(name);
        bool usable = !path.isEmpty() && fault == PackageNameFault::None;
        if (usable && !QFileInfo::exists(path)) {
            // A name the file system cannot hold (too long, a folder that is
            // not there) would leave the cell naming no file.
            QFile file(path);
            usable = file.open(QIODevice::WriteOnly);
        }
        if (!usable) {
            prompt().message(this, Prompt::Kind::Warning, tr("Warning"), tr("Invalid file name"));
            return;
        }
        item->setText(name);
        return;
    }

    const QString path = workFile(text);
    if (path.isEmpty()) {
        prompt().message(this, Prompt::Kind::Warning, tr("Warning"), tr("Invalid file name"));
        return;
    }
    switch (column) {
    case ColPluFile:
    case ColPluUpdateFile:
        if (isImportSuffix(text)) {
            runDataImportDialog();
        } else if (confirmEditFile(text)) {
            startOutsideProgram(this, m_pluEditApp, path);
        }
        break;
    case ColLabelD0:
    case ColLabelD1:
        if (confirmEditFile(text))
            startOutsideProgram(this, m_labelEditApp, path);
        break;
    case ColHotkeyFile: {
        if (!confirmEditFile(text))
            return;
        const QString pluName = m_model->item(row, ColPluFile)->text();
        if (pluName.isEmpty()) {
            prompt().message(this, Prompt::Kind::Information, tr("Info"), tr("Plu File is Null."));
            return;
        }
        // A key file that is there but cannot be read would open as an empty
        // sheet whose Save writes over it; a PLU file that cannot be read
        // leaves nothing to put on the keys. Either is said, and nothing
        // changes.
        HotkeyKeyList keys;
        QString refusal;
        if ((QFileInfo::exists(path) && !readHotkeyKeyList(path, &keys, &refusal)) || !readPluFile(pluName, &refusal)) {
            prompt().message(this, Prompt::Kind::Warning, tr("Warning"),
                             refusal.isEmpty() ? tr("Open File Error") : tr("Open File Error") + QLatin1Char('\n') + refusal);
            return;
        }
        runHotkeyEditor(text);
        break;
    }
    default:
        break;
    }
}

QString MainWindow::newFileSuffix(int column) {
    switch (column) {
    case ColPluFile:
    case ColPluUpdateFile:
        return QStringLiteral(".txp");
    case ColLabelD0:
    case ColLabelD1:
        return QStringLiteral(".scr");
    case ColHotkeyFile:
        return QStringLiteral(".key");
    default:
        return QString();
    }
}

void MainWindow::on_listView_doubleClicked(const QModelIndex &index) {
    const QModelIndex current = ui->TABLEVW_SHOW->currentIndex();
    if (current.isValid()) {
        const QModelIndex source = m_proxy->mapToSource(current);
        const int column = source.column();
        if (column >= ColPluFile && column <= ColHotkeyFile) {
            const QString name = index.data(Qt::DisplayRole).toString();
            if (column == ColPluUpdateFile && isExcel97Workbook(workFile(name))) {
                // No layout of the import reads it: said now, not by PLUs
                // that silently keep their old prices.
                prompt().message(this, Prompt::Kind::Warning, tr("Warning"),
                                 tr("%1 is an Excel 97 workbook (.xls), which the PLU import cannot read: open it "
                                    "in the spreadsheet program and save it as .xlsx.")
                                     .arg(name));
                return;
            }
            m_model->item(source.row(), column)->setText(name);
            ui->TABLEVW_SHOW->setFocus();
            if (column == ColPluUpdateFile && isImportSuffix(name))
                runDataImportDialog();
        } else {
            // The folder that holds the program directory, in the desktop's
            // file manager.
            const QString folder = QFileInfo(programDir()).absolutePath();
            if (!launcher().openWithDesktop(folder))
                prompt().message(this, Prompt::Kind::Warning, tr("Warning"),
                                 tr("The folder %1 cannot be shown: the desktop has no file manager for it.")
                                     .arg(folder));
        }
    }
}
