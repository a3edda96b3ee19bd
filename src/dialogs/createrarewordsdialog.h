#pragma once

#include "rarewordsfile.h"

#include <QDialog>

class QModelIndex;
namespace Ui {
class CreateRareWordsDialog;
}

// "Create other FONT": the user's rare characters in "OTHERHZ.dat", and the
// job that builds their font and sends it to a scale.
class CreateRareWordsDialog : public QDialog {
    Q_OBJECT
public:
    explicit CreateRareWordsDialog(QWidget *parent = nullptr);
    ~CreateRareWordsDialog() override;

    bool isDirty() const { return m_dirty; }

    void loadWords();
    // True when the whole list reached the file.
    bool saveWords();
    // True when a row other than skipRow holds exactly text.
    bool isDuplicate(const QString &text, int skipRow) const;
    static bool isValidRareWord(const QString &text);

protected:
    void closeEvent(QCloseEvent *event) override;

private slots:
    void on_btnAdd_clicked();
    void on_edtModify_clicked();
    void on_btnDelete_clicked();
    void on_btnClose_clicked();
    void on_lstWords_clicked(const QModelIndex &index);
    void on_btnSave_clicked();
    void on_btnDownload_clicked();

private:
    // The first input warning for text (row skipRow not compared), or empty.
    QString inputProblem(const QString &text, int skipRow) const;
    void askToSaveUnsaved();
    // The sentence for a list refused as too large or no list; empty otherwise.
    static QString refusal(RareWordsRead read, int badLine);
    // Saves and reports a failure; true when saved.
    bool saveReported();

    Ui::CreateRareWordsDialog *ui;
    bool m_dirty = false;
};
