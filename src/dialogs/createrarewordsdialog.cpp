/*
 * Edits a list of rare characters kept in a file and starts the job that uses that file. The list
 * widget is the working copy: loading fills it, adding, modifying and deleting change it and mark
 * it dirty, and a successful save writes all rows and clears the mark. Typed text goes through one
 * shared check before it reaches a row. Closing offers to save a dirty list, while the job insists
 * on the save, because it reads the file and not the widget.
 */
#include "createrarewordsdialog.h"

#include "commcodes.h"
#include "prompt.h"
#include "rarewordsfile.h"
#include "comm/yxcommunicationconfig.h"

#include "ui_CreateRareWordsDialog.h"

#include <QCloseEvent>
#include <QDir>

CreateRareWordsDialog::CreateRareWordsDialog(QWidget *parent)
    : QDialog(parent), ui(new Ui::CreateRareWordsDialog) {
    ui->setupUi(this);
    m_dirty = false;
    // A file that is unreadable or refused is reported from here, before the dialog is on screen,
    // and the list starts empty.
    loadWords();
}

CreateRareWordsDialog::~CreateRareWordsDialog() {
    delete ui;
}

// An empty result doubles as "not refused", which the download handler relies on. badLine matters
// only for NotAList.
QString CreateRareWordsDialog::refusal(RareWordsRead read, int badLine) {
    const QString file = QDir::toNativeSeparators(rareWordsFilePath());
    switch (read) {
    case RareWordsRead::TooLarge:
        return tr("%1 is larger than %2 bytes and was not read.").arg(file).arg(MaxRareWordsFileBytes);
    case RareWordsRead::NotAList:
        return tr("%1, line %2: this is no rare character (one double-byte character a line). "
                  "The file is no list of rare characters and was not read.")
            .arg(file)
            .arg(badLine);
    default:
        return QString();
    }
}

void CreateRareWordsDialog::loadWords() {
    ui->lstWords->clear();
    QStringList words;
    int badLine = 0;
    const RareWordsRead read = readRareWords(rareWordsFilePath(), &words, &badLine);
    switch (read) {
    // No file yet is an ordinary empty list, so nothing is reported.
    case RareWordsRead::Missing:
        return;
    case RareWordsRead::Unreadable:
        prompt().message(nullptr, Prompt::Kind::Warning, tr("Warning"), tr("Open File Error"));
        return;
    case RareWordsRead::TooLarge:
    case RareWordsRead::NotAList:
        prompt().message(nullptr, Prompt::Kind::Warning, tr("Warning"), refusal(read, badLine));
        return;
    case RareWordsRead::Read:
        break;
    }
    ui->lstWords->addItems(words);
    // Selecting the first row gives Modify and Delete a target at once, and the edit field shows
    // the text they would act on.
    if (ui->lstWords->count() > 0) {
        ui->lstWords->setCurrentRow(0);
        ui->edtWord->setText(ui->lstWords->item(0)->text());
    }
}

bool CreateRareWordsDialog::saveWords() {
    QStringList words;
    for (int i = 0; i < ui->lstWords->count(); ++i)
        words << ui->lstWords->item(i)->text();
    // A failed write leaves m_dirty set, so the rows still count as unsaved.
    if (!writeRareWords(rareWordsFilePath(), words))
        return false;
    m_dirty = false;
    return true;
}

bool CreateRareWordsDialog::saveReported() {
    if (saveWords())
        return true;
    prompt().message(nullptr, Prompt::Kind::Warning, tr("Warning"), tr("Save File Error"));
    return false;
}

// The comparison is exact, including case. A skipRow of -1 matches no row, so Add compares with
// the whole list; Modify passes its own row, so that putting the same text back is no duplicate.
bool CreateRareWordsDialog::isDuplicate(const QString &text, int skipRow) const {
    for (int i = 0; i < ui->lstWords->count(); ++i) {
        if (i != skipRow && ui->lstWords->item(i)->text() == text)
            return true;
    }
    return false;
}

bool CreateRareWordsDialog::isValidRareWord(const QString &text) {
    return isRareWordText(text);
}

// The first problem found wins, and an empty result means the text may be used. Callers trim
// first, so an entry of two blanks arrives as "" and gets the "cannot be empty" text.
QString CreateRareWordsDialog::inputProblem(const QString &text, int skipRow) const {
    if (text.isEmpty())
        return tr("Rare words cannot be empty");
    if (isDuplicate(text, skipRow))
        return tr("Rare words cannot be repeated");
    if (!isValidRareWord(text))
        return tr("Please enter the correct rare word");
    return QString();
}

void CreateRareWordsDialog::on_btnAdd_clicked() {
    const QString text = ui->edtWord->text().trimmed();
    const QString problem = inputProblem(text, -1);
    if (!problem.isEmpty()) {
        prompt().message(nullptr, Prompt::Kind::Warning, tr("Warning"), problem);
        return;
    }
    ui->lstWords->addItem(text);
    ui->edtWord->clear();
    m_dirty = true;
}

void CreateRareWordsDialog::on_edtModify_clicked() {
    const int row = ui->lstWords->currentRow();
    if (row < 0) {
        prompt().message(nullptr, Prompt::Kind::Warning, tr("Warning"),
                         tr("Please select the rare word you want to modify"));
        return;
    }
    const QString text = ui->edtWord->text().trimmed();
    const QString problem = inputProblem(text, row);
    if (!problem.isEmpty()) {
        prompt().message(nullptr, Prompt::Kind::Warning, tr("Warning"), problem);
        return;
    }
    ui->lstWords->item(row)->setText(text);
    // Set even when the row got back the text it already had.
    m_dirty = true;
}

void CreateRareWordsDialog::on_btnDelete_clicked() {
    const int row = ui->lstWords->currentRow();
    if (row < 0) {
        prompt().message(nullptr, Prompt::Kind::Warning, tr("Warning"),
                         tr("Please select the rare word you want to modify"));
        return;
    }
    // takeItem() only detaches the item and leaves its ownership to the caller, so it has to be
    // deleted here.
    delete ui->lstWords->takeItem(row);
    m_dirty = true;
    // The list moves its current row to a neighbour after the removal, and the edit field follows
    // it. With the last row gone there is no current item and the field is cleared.
    QListWidgetItem *current = ui->lstWords->currentItem();
    if (ui->lstWords->count() > 0 && current)
        ui->edtWord->setText(current->text());
    else
        ui->edtWord->clear();
}

void CreateRareWordsDialog::on_lstWords_clicked(const QModelIndex &index) {
    ui->edtWord->setText(index.data().toString());
}

// The answer does not keep the window open: both callers go on to close after Yes and after No.
void CreateRareWordsDialog::askToSaveUnsaved() {
    if (!m_dirty)
        return;
    if (prompt().message(nullptr, Prompt::Kind::Information, tr("Info"),
                         tr("There is unsaved data, do you want to save it?"),
                         QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
        saveReported();
}

void CreateRareWordsDialog::on_btnClose_clicked() {
    askToSaveUnsaved();
    // The close event that accept() may raise must not ask a second time.
    m_dirty = false;
    accept();
}

void CreateRareWordsDialog::closeEvent(QCloseEvent *event) {
    askToSaveUnsaved();
    m_dirty = false;
    // The base class handler would call reject(); accepting the event here just hides the dialog,
    // which ends exec() with its initial result, Rejected.
    event->accept();
}

void CreateRareWordsDialog::on_btnSave_clicked() {
    saveReported();
}

void CreateRareWordsDialog::on_btnDownload_clicked() {
    // The job builds the font from the file: unsaved rows go there first, and
    // when they cannot, the job must not build the old list.
    if (m_dirty && !saveReported())
        return;
    // Nor from a file that is no list (one refused when the dialog opened).
    QStringList words;
    // Only the outcome and the line number are used from this read; the words themselves are
    // dropped, and the list widget is left as it is.
    int badLine = 0;
    const RareWordsRead read = readRareWords(rareWordsFilePath(), &words, &badLine);
    const QString refused = refusal(read, badLine);
    if (!refused.isEmpty()) {
        prompt().message(nullptr, Prompt::Kind::Warning, tr("Warning"), refused);
        return;
    }
    // The return value can be ignored, because a missing runner is already reported to the user
    // there.
    runSingleScaleJob(CommRarewords);
}
