// The project file: the table of scales read from and written to a .VKT
// file, the commands New, Open, Save and Save As, and the project the
// program opens at start and remembers at close.
#include "manager/ui/mainwindow.h"

#define Ui_MainWindow Ui_ManagerMainWindow
#include "ui_mainwindow.h"
#undef Ui_MainWindow

#include "app/ftpparamcfg.h"
#include "app/ui/prompt.h"
#include "app/vercontrlconfig.h"
#include "app/tables.h"
#include "app/yxconfig.h"
#include "manager/projectfile.h"
#include "manager/scaletable.h"
#include "sales/merchantnames.h"

#include <QComboBox>
#include <QDir>
#include <QSignalBlocker>

namespace {

const QString VktFileGroup = QStringLiteral("VKTFile");
const QString VktFileKey = QStringLiteral("fileName");

} // namespace

void MainWindow::openLastProject() {
    // Becomes the current project path only when the file opens.
    const QString projectPath =
        g_Config->getString(VktFileGroup, VktFileKey, g_WorkDir + QStringLiteral("/testYX.VKT"));
    loadProjectFile(projectPath);
}

void MainWindow::rememberProject() {
    g_Config->setValue(VktFileGroup, VktFileKey, m_curFile);
    g_Config->sync();
}

bool MainWindow::maybeSave() {
    if (!m_isChanged)
        return true;
    const QMessageBox::StandardButton answer =
        prompt().message(this, Prompt::Kind::Information, tr("Info"), tr("Do you want to save your changes?"),
                         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Yes) {
        // A save that failed or was cancelled stops the close, New or Open:
        // going on would lose the changes.
        on_actionSave_triggered();
        return !m_isChanged;
    }
    return answer == QMessageBox::No;
}

int MainWindow::loadProjectFile(const QString &fileName) {
    // Read before anything changes: a file that cannot be read leaves the
    // table, the path, the title and the changed flag as they were.
    QStringList lines;
    QByteArray rest;
    TextFileRead encoding;
    QString refusal;
    const int result = ProjectFile::readLines(fileName, &lines, &rest, &encoding, &refusal);
    if (result == -2)
        return -2;
    if (result != 0) {
        if (refusal.isEmpty()) {
            // The reader said no sentence: the text reader's own refusal
            // (UTF-16, no text, too large), else the file is text but no
            // project.
            const TextFileRead read = readTextFile(fileName, ProjectFile::MaxFileBytes);
            refusal = !read.ok() ? read.message
                                 : tr("%1 is no project file: its lines are not rows of the table of scales.")
                                       .arg(QDir::toNativeSeparators(fileName));
        }
        prompt().message(nullptr, Prompt::Kind::Warning, tr("Warning"), tr("Open File Error") + QLatin1Char('\n') + refusal);
        return -1;
    }
    // The cells change with the model's signals held back and the views hear
    // of it once: 500 rows of 16 cells otherwise send 8000 notices.
    {
        const QSignalBlocker quiet(m_model);
        if (!m_rowsBlank) {
            for (int r = 0; r < ScaleRowCount; ++r)
                clearScaleRow(r);
        }
        for (int r = 0; r < lines.size() && r < ScaleRowCount; ++r)
            fillScaleRowFromFields(r, ProjectFile::splitLine(lines.at(r)));
    }
    m_rowsBlank = lines.isEmpty();
    notifyWholeTableChanged();
    m_curFile = fileName;
    m_projectRest = rest;
    m_projectEncoding = encoding;
    setWindowTitle(g_Config->caption() + QLatin1Char(' ') + m_curFile);
    const int findIndex = m_findFieldCombo->currentIndex();
    m_findFieldCombo->setCurrentIndex(-1);
    m_findFieldCombo->setCurrentIndex(findIndex);
    if (!rest.isEmpty()) {
        // Saved back as they stand; the user must know they are there.
        prompt().message(nullptr, Prompt::Kind::Warning, tr("Warning"),
                         tr("%1 has %2 more lines after line 500. The table shows only 500 rows: those lines "
                            "are not shown here, and a save keeps them in the file unchanged.")
                             .arg(QDir::toNativeSeparators(fileName))
                             .arg(ProjectFile::countRestLines(rest)));
    }
    return 0;
}

bool MainWindow::saveProjectFile(const QString &fileName) {
    if (fileName.isEmpty())
        return false;
    QStringList lines;
    QList<QStringList> packageRows;
    for (int r = 0; r < ScaleRowCount; ++r) {
        const QStringList fields = scaleRowFields(r);
        if (g_VerContrlConfig->isFtpServer() && fields.at(0) == QLatin1String("Y") &&
            !g_FtpParamCfg->exportToFtpDir().isEmpty() && !fields.at(1).trimmed().isEmpty() &&
            !fields.at(ColPluFile).isEmpty())
            packageRows << fields;
        lines << ProjectFile::buildLine(fields, m_fieldOrder);
    }
    if (!ProjectFile::writeLines(fileName, lines, m_projectRest, m_projectEncoding))
        return false;
    // Only a saved project sends its scales their packages: a failed save
    // leaves the export folder as it was.
    QStringList notWritten;
    QStringList refusedNames;
    for (const QStringList &fields : packageRows) {
        QString refused;
        if (!writeFtpUpdatePackage(fields, fields.at(ColPluFile), fields.at(1).trimmed(), &refused)) {
            notWritten << fields.at(1).trimmed();
            if (!refused.isEmpty() && !refusedNames.contains(refused))
                refusedNames << refused;
        }
    }
    m_packagesFailed = !notWritten.isEmpty();
    if (m_packagesFailed) {
        QString text = tr("Save File Error") + QLatin1Char('\n') +
                       QDir::toNativeSeparators(g_FtpParamCfg->exportToFtpDir()) + QLatin1String(": ") +
                       notWritten.join(QLatin1String(", "));
        for (const QString &name : qAsConst(refusedNames))
            text += QLatin1Char('\n') +
                    tr("No update package can carry the file %1: every shop would refuse the package.").arg(name);
        prompt().message(this, Prompt::Kind::Warning, tr("Warning"), text);
    }
    m_isChanged = false;
    m_curFile = fileName;
    return true;
}

void MainWindow::setCurrentProjectFile(const QString &fileName) { m_curFile = fileName; }

void MainWindow::on_actionSave_triggered() {
    ui->TABLEVW_SHOW->setFocus();
    bool saved = false;
    if (!m_curFile.isEmpty()) {
        saved = saveProjectFile(m_curFile);
    } else {
        const QString fileName =
            prompt().saveFileName(this, tr("VKT500 File"), g_WorkDir, tr("VKT500 Files (*.VKT)"));
        if (fileName.isEmpty())
            return;
        // The path becomes the project's only when the file took the table;
        // a name without an extension gets the one Open lists.
        saved = saveProjectFile(ProjectFile::withExtension(fileName));
    }
    updateMerchantNames();
    if (!saved) {
        prompt().message(this, Prompt::Kind::Warning, tr("Warning"), tr("Save File Error"));
    } else if (g_VerContrlConfig->isFtpServer() && !g_FtpParamCfg->exportToFtpDir().isEmpty() &&
               !m_packagesFailed) {
        prompt().message(this, Prompt::Kind::Information, tr("Info"), tr("successfully saved"));
    }
    setWindowTitle(g_Config->caption() + QLatin1Char(' ') + m_curFile);
}

void MainWindow::on_actionSave_As_triggered() {
    ui->TABLEVW_SHOW->setFocus();
    const QString fileName =
        prompt().saveFileName(this, tr("VKT500 File"), g_WorkDir, tr("VKT500 Files (*.VKT)"));
    if (fileName.isEmpty())
        return;
    if (!saveProjectFile(ProjectFile::withExtension(fileName)))
        prompt().message(this, Prompt::Kind::Warning, tr("Warning"), tr("Save File Error"));
    setWindowTitle(tr("VKT500 ") + m_curFile);
}

void MainWindow::on_actionNew_triggered() {
    if (maybeSave()) {
        m_curFile.clear();
        m_projectRest.clear();
        m_projectEncoding = TextFileRead();
        m_isChanged = false;
        for (int r = 0; r < ScaleRowCount; ++r)
            clearScaleRow(r);
    }
    setWindowTitle(g_Config->caption() + QLatin1Char(' ') + m_curFile);
}

void MainWindow::on_actionOpen_triggered() {
    if (!maybeSave())
        return;
    const QString fileName =
        prompt().openFileName(this, tr("Select File"), g_WorkDir, tr("VKT500 Files (*.VKT *.L32)"));
    // Only an opened file replaces the table: a cancelled dialog or a file
    // that cannot be read leaves the changed flag with the table it belongs to.
    if (!fileName.isEmpty() && loadProjectFile(fileName) == 0)
        m_isChanged = false;
}

void MainWindow::updateMerchantNames() {
    QVector<QPair<QString, QString>> pairs;
    for (int r = 0; r < ScaleRowCount; ++r) {
        const QString name = m_model->item(r, ColScaleName)->text().trimmed();
        const QString address = m_model->item(r, ColAddress)->text().trimmed();
        if (!name.isEmpty() && !address.isEmpty())
            pairs.append({address, name});
    }
    // Off the GUI thread: a save neither walks the sales rows nor waits for
    // an upload's lock.
    if (!pairs.isEmpty() && m_db.isValid())
        merchantNameWalk()->request(pairs, false);
}

