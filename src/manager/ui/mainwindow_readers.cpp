// The readers that load a row's files into the job data. The parsing is
// GUI-free (manager/plufile, updatereaders, tracefiles); what stays here is
// the step into the job data and the warning for a refused file.
#include "manager/ui/mainwindow.h"

#include "app/ui/prompt.h"
#include "manager/startupsettings.h"
#include "jobs/ailabelftp.h"
#include "manager/plufile.h"
#include "jobs/tracefiles.h"
#include "manager/updatereaders.h"
#include "sales/hotkeyfunctions.h"
#include "sales/xlsxreader.h"

#include <QDir>
#include <QFileInfo>

bool MainWindow::readPluFile(const QString &fileName, QString *error) {
    // A relative name is resolved through workFile(). When that gives an empty path the method
    // returns false without touching error, so a caller can get a failure with no text to show.
    const QString path = QFileInfo(fileName).isAbsolute() ? fileName : workFile(fileName);
    if (path.isEmpty())
        return false;
    TPluList list;
    if (!::readPluFile(path, list, nullptr, error))
        return false;
    // The list began empty, so the file's records replace those held instead of joining them. A
    // failed read returns earlier and leaves the job data as it was.
    m_jobData->setPluRecords(list);
    return true;
}

bool MainWindow::preparePluFile(const QString &pluPath, const QString &updatePath) {
    // Works on a copy of the records already held, so readPluFile() or another loader must have
    // filled the job data first. The copy is stored only on success.
    TPluList list = m_jobData->pluRecords();
    if (!::preparePluFile(pluPath, updatePath, list))
        return false;
    m_jobData->setPluRecords(list);
    return true;
}

void MainWindow::importUpdateFile(const QString &path, const PluImportLayout &layout) {
    TPluList list = m_jobData->pluRecords();
    QString error;
    const SheetRefusal why = ::importUpdateFile(path, list, layout, &error);
    // A refusal reason takes the place of any text the reader set; without one, the reader's own
    // text stands. Either way a non-empty error ends the import before the changed copy is stored.
    if (why != SheetRefusal::None)
        error = sheetRefusalText(path, why);
    if (!error.isEmpty()) {
        tellReaderRefusal(error);
        return;
    }
    m_jobData->setPluRecords(list);
}

void MainWindow::readTxpFile(const QString &path) {
    TPluList list = m_jobData->pluRecords();
    QString error;
    // Only a failure that brings a text stops here. A false result with an empty error goes on and
    // stores the list as the reader left it.
    if (!::readTxpFile(path, list, &error) && !error.isEmpty()) {
        tellReaderRefusal(error);
        return;
    }
    m_jobData->setPluRecords(list);
}

bool MainWindow::readMessageFile(const QString &path) {
    // A refused file keeps the lines held (the reader leaves them) and says why.
    QStringList lines = m_jobData->messageLines();
    QString error;
    const bool ok = ::readMessageFile(path, g_MessageLineCount, &lines, &error);
    // The error text, not ok, decides whether the lines are stored; ok is only handed back to the
    // caller.
    if (!error.isEmpty())
        tellReaderRefusal(error);
    else
        m_jobData->setMessageLines(lines);
    return ok;
}

bool MainWindow::readAdInfoFile(const QString &path) {
    QStringList lines = m_jobData->adInfoLines();
    QString error;
    const bool ok = ::readAdInfoFile(path, &lines, &error);
    if (!error.isEmpty())
        tellReaderRefusal(error);
    else
        m_jobData->setAdInfoLines(lines);
    return ok;
}

QString MainWindow::sheetRefusalText(const QString &path, SheetRefusal why) {
    const QString name = QDir::toNativeSeparators(path);
    switch (why) {
    case SheetRefusal::NotWorkbook:
        return tr("%1 is not an .xlsx workbook. No PLU was changed.").arg(name);
    case SheetRefusal::TooLarge:
        return tr("%1 is too large to import. No PLU was changed.").arg(name);
    // Also covers None, which would read as damage, so call this only for a real refusal, as
    // importUpdateFile() does.
    default:
        return tr("%1 cannot be read as an .xlsx workbook (it is damaged). No PLU was changed.").arg(name);
    }
}

void MainWindow::tellReaderRefusal(const QString &text) {
    prompt().message(this, Prompt::Kind::Warning, tr("Warning"), text);
}

QJsonObject MainWindow::readTraceInfo(int position) const { return ::readTraceInfo(*m_jobData, position); }

QString MainWindow::readTraceRecords(int position) const { return ::readTraceRecords(*m_jobData, position); }

bool MainWindow::readHotkeyFile(const QString &path) { return ::readHotkeyFile(*m_jobData, path, this); }

void MainWindow::loadDepartments() { ::readDeptSet(*m_jobData); }

// The leading :: is essential: the free function has the same name and arguments, so without it
// the method would call itself without end. The same holds for ftpParamsJson() below.
void MainWindow::loadHotkeyFunctions(QStringList &hotkeys) const { ::loadHotkeyFunctions(hotkeys); }

QString MainWindow::ftpParamsJson() const { return ::ftpParamsJson(); }
