#pragma once

#include "hotkey/hotkeyfile.h"
#include "jobs/tplu.h"

#include <QDialog>
#include <QList>
#include <QModelIndex>
#include <QString>

class ItemDelegate;
class QMenu;
class QSortFilterProxyModel;
class QStandardItem;
class QStandardItemModel;
class Ui_YxSetHotKey;

// The hotkey sheet editor: lays the PLUs of a scale row onto the keys of its
// hotkey sheet and saves the key file that the hotkey download sends.
class YxSetHotKey : public QDialog {
    Q_OBJECT
public:
    explicit YxSetHotKey(const QString &fileName, QWidget *parent = nullptr);
    ~YxSetHotKey() override;

    // ---- key file ----
    bool readKeyFile(const QString &path);
    int keyOfPlu(int pluNumber) const;
    TPluList collectKeys() const;
    void saveKeyFile();

    // Applies the configured sheet type and loads the sheet (what exec does
    // before its modal loop).
    void prepare();

    // The keys differ from what the key file got at the last load or save.
    bool hasUnsavedKeys() const;

    // The main window's PLU list when there is a main window, else this one
    // (a caller without a main window: tools and tests).
    void setSourcePlus(const TPluList &plus) { m_sourcePlus = plus; }

    QString filePath() const { return m_filePath; }
    int keysPerPage() const { return m_keysPerPage; }
    int sheetType() const { return m_sheetType; }
    QStandardItemModel *model() const { return m_model; }
    QList<TPLU> pluList() const { return m_pluList; }
    QList<TPLU> pickedList() const { return m_pickedList; }
    QMenu *contextMenu() const { return m_menu; }
    // The model items of the selected keys, in selection order.
    QList<QStandardItem *> selectedCells() const;

public slots:
    int exec() override;
    // Esc, "close" and the window's close button come here: unsaved key
    // changes are asked about first (Save, Discard, Cancel).
    void reject() override;
    void on_KeyAutoSort_BTN_clicked();
    void on_SAVE_BTN_clicked();
    void on_PRINT_PREVIEW_BTN_clicked();
    void loadplu();
    void loadplu2();
    void loadplu3();
    void showprice();
    void importpicture();
    void cancelpicture();
    void fontset1();
    void backgroundset1();
    void clear1();
    void fontset2();
    void backgroundset2();
    void clear2();
    void fontset3();
    void backgroundset3();
    void clear3();
    void use_page();
    void cancel_page();
    void check_all();
    void showlick(const QModelIndex &index);
    void on_checkBox_clicked();
    void on_Color1_Btn_clicked();
    void on_Font1_Btn_clicked();
    void on_Color2_Btn_clicked();
    void on_Font2_Btn_clicked();
    void on_Name1_Box_currentIndexChanged(int index);
    void on_Name2_Box_currentIndexChanged(int index);
    void sendloadplu(QList<TPLU> plus);
    void on_Code1_Show_returnPressed();
    void on_Code2_Show_returnPressed();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void layoutSheet();
    void loadSheet();
    TPluList mainPlus() const;
    void appendPlusToBoxes(const TPluList &plus, bool keepHotKey);
    void placePlus();
    void showFirstCell();
    void assignByName(int page, int index);
    void pickPlus(int pages);
    void setBackground(int pages, bool styleFirst);
    void applyFont(int pages, int fieldMode);
    void clearPage(int page);
    void setPicture(const QPixmap &picture);
    // Saves the key file (asking for a name when it has none); true when
    // it was written.
    bool saveKeys();

    Ui_YxSetHotKey *ui;
    ItemDelegate *m_delegate = nullptr;
    QSortFilterProxyModel *m_proxy = nullptr;
    QStandardItemModel *m_model = nullptr;
    QMenu *m_menu = nullptr;
    int m_shownMode = 0;
    int m_keysPerPage = 0;
    int m_sheetType = -1;
    QList<TPLU> m_pluList;
    QList<TPLU> m_pickedList;
    QString m_filePath;
    HotkeyIndex m_keyIndex;
    QStringList m_savedLines; // the key file's lines as last loaded or saved
    TPluList m_sourcePlus;
};
