/*
 * Edits a sheet of hotkeys in which each key has two pages, and each page can hold a PLU. At start
 * the key file gives the PLUs their key numbers, the PLUs fill m_pluList and the name boxes, and
 * placePlus writes them into the cells of m_model. After that the cells are what counts: edits
 * rewrite the records of the selected cells, and saving collects the keys from them. Moving a name
 * box is itself an edit, even from code, because its index change runs assignByName. m_savedLines
 * keeps the file lines last loaded or saved, and closing compares against it.
 */
#include "hotkey/ui/yxsethotkey.h"

#include "hotkey/ui/hotkeychooser.h"
#include "hotkey/itemdata.h"
#include "hotkey/ui/itemdelegate.h"
#include "app/localcodepage.h"
#include "jobs/jobdata.h"
#include "hotkey/ui/printpreview.h"
#include "app/programdir.h"
#include "app/ui/prompt.h"
#include "app/safepath.h"
#include "app/tables.h"
#include "ui_YxSetHotKey.h"
#include "app/yxconfig.h"
#include "hotkey/ui/yxsethotkeyloadpludialog.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>

YxSetHotKey::YxSetHotKey(const QString &fileName, QWidget *parent) : QDialog(parent), ui(new Ui_YxSetHotKey) {
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    // A name from a table cell stays inside the work directory; a refused
    // name leaves no path, so Save asks for one.
    m_filePath = confinedPath(g_WorkDir, fileName);

    setWindowTitle(tr("Import PLU HotKey"));
    struct Button {
        QToolButton *button;
        const char *text;
        const char *icon;
    };
    // The texts are just marked for translation here; tr in the loop below looks them up.
    const Button buttons[] = {
        {ui->KeyAutoSort_BTN, QT_TR_NOOP("Key Auto Sort"), "Images/Select.png"},
        {ui->SAVE_BTN, QT_TR_NOOP("Save"), "Images/save.png"},
        {ui->PRINT_PREVIEW_BTN, QT_TR_NOOP("Print preview"), "Images/PrintBtn.bmp"},
        {ui->CLOSE_BTN, QT_TR_NOOP("close"), "Images/ExitButton.bmp"},
    };
    for (const Button &b : buttons) {
        b.button->setText(tr(b.text));
        b.button->setIcon(QIcon(programFilePath(QLatin1String(b.icon))));
        b.button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b.button->setMinimumHeight(30);
    }
    connect(ui->CLOSE_BTN, &QToolButton::clicked, this, &QDialog::close);
    ui->Color1_Show->setStyleSheet(QStringLiteral("border:1px solid black"));
    ui->Color1_Show->raise();
    ui->Color2_Show->setStyleSheet(QStringLiteral("border:1px solid black"));
    ui->Price1_Show->setEnabled(false);
    ui->Price2_Show->setEnabled(false);
    ui->Font1_Show->setAlignment(Qt::AlignCenter);
    ui->Font2_Show->setAlignment(Qt::AlignCenter);
    ui->Font1_Show->setText(tr("WELCOME"));
    ui->Font2_Show->setText(tr("WELCOME"));

    m_model = new QStandardItemModel(this);
    m_delegate = new ItemDelegate(this);
    ui->listView->setItemDelegate(m_delegate);
    m_proxy = new QSortFilterProxyModel(this);
    m_proxy->setSourceModel(m_model);
    // The filter role is set but no pattern, so all rows pass. View indexes still belong to the
    // proxy and need mapToSource before they reach m_model.
    m_proxy->setFilterRole(Qt::UserRole);
    m_proxy->setDynamicSortFilter(true);
    ui->listView->setSpacing(CellSpacing);
    ui->listView->setModel(m_proxy);
    ui->listView->setViewMode(QListView::IconMode);
    ui->listView->setDragEnabled(false);
    // Must come after setViewMode: icon mode would otherwise let the user move keys around, and a
    // key's place is its number.
    ui->listView->setMovement(QListView::Static);
    // Mouse events of an item view arrive at its viewport, so the filter has to sit there and not
    // on the list.
    ui->listView->viewport()->installEventFilter(this);
    connect(ui->listView, &QListView::clicked, this, &YxSetHotKey::showlick);

    // Needs the model and the view set up above. prepare lays the sheet out again just when the
    // stored type differs.
    layoutSheet();

    m_menu = new QMenu(this);
    QMenu *page1 = m_menu->addMenu(tr("page1"));
    page1->addAction(tr("font set"), this, &YxSetHotKey::fontset1);
    page1->addAction(tr("load plu"), this, &YxSetHotKey::loadplu);
    page1->addAction(tr("background set"), this, &YxSetHotKey::backgroundset1);
    page1->addAction(tr("clear"), this, &YxSetHotKey::clear1);
    QMenu *page2 = m_menu->addMenu(tr("page2"));
    page2->addAction(tr("font set"), this, &YxSetHotKey::fontset2);
    page2->addAction(tr("load plu"), this, &YxSetHotKey::loadplu2);
    page2->addAction(tr("background set"), this, &YxSetHotKey::backgroundset2);
    page2->addAction(tr("clear"), this, &YxSetHotKey::clear2);
    QMenu *full = m_menu->addMenu(tr("full page"));
    full->addAction(tr("font set"), this, &YxSetHotKey::fontset3);
    full->addAction(tr("background set"), this, &YxSetHotKey::backgroundset3);
    full->addAction(tr("clear"), this, &YxSetHotKey::clear3);
    full->addAction(tr("show price"), this, &YxSetHotKey::showprice);
    full->addAction(tr("import picture"), this, &YxSetHotKey::importpicture);
    full->addAction(tr("cancel picture"), this, &YxSetHotKey::cancelpicture);
    full->addAction(tr("load plu"), this, &YxSetHotKey::loadplu3);
    m_menu->addSeparator();
    auto *usePage = new QAction(tr("use page2"), m_menu);
    auto *cancelPage = new QAction(tr("cancel page2"), m_menu);
    auto *checkAll = new QAction(tr("checkall(Ctrl+A)"), m_menu);
    connect(usePage, &QAction::triggered, this, &YxSetHotKey::use_page);
    connect(cancelPage, &QAction::triggered, this, &YxSetHotKey::cancel_page);
    connect(checkAll, &QAction::triggered, this, &YxSetHotKey::check_all);
    m_menu->addAction(usePage);
    m_menu->addAction(cancelPage);
    m_menu->addAction(checkAll);
}

YxSetHotKey::~YxSetHotKey() {
    // Model, proxy, delegate and menu are children of the dialog and go with it.
    delete ui;
}

// ---------------------------------------------------------------------------
// Key file

bool YxSetHotKey::readKeyFile(const QString &path) {
    HotkeyKeyList keys;
    if (!readHotkeyKeyList(path, &keys))
        return false;
    // Reached after a successful read, so a failed one keeps the former index.
    m_keyIndex = HotkeyIndex(keys);
    return true;
}

int YxSetHotKey::keyOfPlu(int pluNumber) const {
    return m_keyIndex.keyOf(pluNumber);
}

bool YxSetHotKey::hasUnsavedKeys() const {
    // Compares what would be written, not the records. A new colour, font or display mode alone
    // therefore does not count as a change.
    return hotkeyFileLines(collectKeys()) != m_savedLines;
}

TPluList YxSetHotKey::collectKeys() const {
    TPluList records;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const ItemData d = cellData(m_model->item(row));
        // A page counts as used when its name is not empty; the PLU number is not looked at. Page
        // 2 is collected whatever the display mode, so a hidden page 2 is saved as well.
        if (!d.name1.isEmpty()) {
            TPLU plu;
            plu.setHotKey(d.keyNo1);
            plu.setLFCode(d.lfCode1);
            records.append(plu);
        }
        if (!d.name2.isEmpty()) {
            TPLU plu;
            plu.setHotKey(d.keyNo2);
            plu.setLFCode(d.lfCode2);
            records.append(plu);
        }
    }
    return records;
}

void YxSetHotKey::saveKeyFile() {
    const QStringList lines = hotkeyFileLines(collectKeys());
    if (!writeHotkeyFile(m_filePath, lines)) {
        prompt().message(nullptr, Prompt::Kind::Warning, tr("Warning"), tr("Create File fail"));
        return;
    }
    // Moved on after a successful write alone, so changed keys still count as unsaved when the
    // write fails.
    m_savedLines = lines;
    prompt().message(nullptr, Prompt::Kind::Information, tr("Info"), tr("save hotkey File success."));
}

// ---------------------------------------------------------------------------
// Set-up and loading

int YxSetHotKey::exec() {
    // Settings and key file are read at each start of the dialog, not in the constructor.
    prepare();
    return QDialog::exec();
}

void YxSetHotKey::prepare() {
    // An out-of-range setting becomes type 0 here, so the global type is set to a value the layout
    // tables accept.
    const int type = editorSheetType(storedHotkeySheetType());
    if (type != m_sheetType) {
        m_sheetType = type;
        g_HotkeySheetType = type;
        // Throws away all cells, so it must run before loadSheet fills them.
        layoutSheet();
    }
    loadSheet();
}

void YxSetHotKey::layoutSheet() {
    m_model->clear();
    const SheetLayout layout = sheetLayout(m_sheetType);
    m_keysPerPage = qMax(1, layout.keysPerPage);
    ui->listView->setFixedSize(layout.viewSize);
    // One row per key: row i is key i + 1 on page 1 and key m_keysPerPage + i + 1 on page 2. With
    // 112 keys, row 0 holds keys 1 and 113.
    for (int i = 0; i < m_keysPerPage; ++i) {
        auto *item = new QStandardItem;
        setCellMode(item, 0);
        setCellData(item, freshItemData());
        m_model->appendRow(item);
    }
}

TPluList YxSetHotKey::mainPlus() const {
    // The job's PLUs win when there is job data; m_sourcePlus stands in otherwise.
    return g_JobData ? g_JobData->pluRecords() : m_sourcePlus;
}

void YxSetHotKey::appendPlusToBoxes(const TPluList &plus, bool fromKeyFile) {
    // Refilled before the boxes, because adding names can move a box's index, and assignByName
    // then looks that index up in this list.
    m_pluList.clear();
    m_pluList.reserve(plus.size());
    QStringList names;
    names.reserve(plus.size());
    // Taken by value, since the key number may be replaced. With fromKeyFile false the PLU keeps
    // the key number it came with.
    for (TPLU plu : plus) {
        if (fromKeyFile)
            plu.setHotKey(keyOfPlu(plu.LFCode()));
        m_pluList.append(plu);
        names.append(fromLocal8(plu.PluName()));
    }
    // One insertion per list: an item at a time costs a model change each.
    ui->Name1_Box->addItems(names);
    ui->Name2_Box->addItems(names);
}

void YxSetHotKey::placePlus() {
    // Cells that no PLU claims keep their contents, and when two PLUs carry the same key number
    // the later one in the list wins.
    for (const TPLU &plu : qAsConst(m_pluList)) {
        const int k = plu.HotKey();
        // Numbers below 1 or past the last key of page 2 have no cell on this sheet and are
        // skipped.
        if (k <= 0 || k > 2 * m_keysPerPage)
            continue;
        const bool page2 = k > m_keysPerPage;
        // With 112 keys per page, k = 112 is row 111 of page 1, k = 113 is row 0 of page 2 and k =
        // 224 is row 111 of page 2.
        QStandardItem *item = m_model->item(page2 ? k - 1 - m_keysPerPage : k - 1);
        ItemData d = cellData(item);
        const QString name = fromLocal8(plu.PluName());
        const QString price = loadingPriceText(plu.UnitPrice(), priceDecimals);
        if (!page2) {
            d.name1 = name;
            d.lfCode1 = plu.LFCode();
            d.price1 = price;
            d.keyNo1 = k;
            setCellData(item, d);
        } else {
            d.name2 = name;
            d.lfCode2 = plu.LFCode();
            d.price2 = price;
            d.keyNo2 = k;
            setCellData(item, d);
            // Mode 2 shows both pages without prices. Without it the page 2 PLU would be in the
            // record but not on the card. A page 1 PLU leaves the mode alone.
            setCellMode(item, 2);
        }
    }
}

void YxSetHotKey::showFirstCell() {
    // An index of -1 makes assignByName empty the price and code fields without touching a cell,
    // and leaves the box blank if the first key's page is empty.
    ui->Name1_Box->setCurrentIndex(-1);
    ui->Name2_Box->setCurrentIndex(-1);
    if (m_model->rowCount() == 0)
        return;
    // Selected before the boxes are set: a moving box assigns its PLU to the selected cells, so
    // here it lands on the key it came from.
    ui->listView->setCurrentIndex(m_proxy->index(0, 0));
    const ItemData d = cellData(m_model->item(0));
    if (!d.name1.isEmpty())
        ui->Name1_Box->setCurrentText(d.name1);
    if (!d.name2.isEmpty())
        ui->Name2_Box->setCurrentText(d.name2);
}

void YxSetHotKey::loadSheet() {
    // The order is fixed: the key index must be there before the PLUs look up their numbers, and
    // the PLU list before they are placed. If the file cannot be read, nothing is placed and the
    // sheet stays as it is.
    if (readKeyFile(m_filePath)) {
        appendPlusToBoxes(mainPlus(), true);
        placePlus();
        showFirstCell();
    }
    // What the sheet holds now is what the user has not changed.
    m_savedLines = hotkeyFileLines(collectKeys());
}

// ---------------------------------------------------------------------------
// Showing keys and assigning PLUs

QList<QStandardItem *> YxSetHotKey::selectedCells() const {
    QList<QStandardItem *> cells;
    const QModelIndexList indexes = ui->listView->selectionModel()->selectedIndexes();
    for (const QModelIndex &index : indexes) {
        // The pointers belong to the model and hold until layoutSheet clears it.
        if (QStandardItem *item = m_model->itemFromIndex(m_proxy->mapToSource(index)))
            cells.append(item);
    }
    return cells;
}

void YxSetHotKey::showlick(const QModelIndex &index) {
    const QModelIndex source = m_proxy->mapToSource(index);
    // Copied before the boxes move, because setting a box can run assignByName and rewrite this
    // very cell.
    const ItemData d = cellData(source);
    // Remembered for on_checkBox_clicked, which starts from the mode of the key last clicked.
    m_shownMode = cellMode(source);
    ui->Color1_Show->setAutoFillBackground(true);
    ui->Color1_Show->setStyleSheet(swatchStyle(d.background1));
    ui->Font1_Show->setText(fontFamilyText(d.font1));
    if (!d.name1.isEmpty())
        ui->Name1_Box->setCurrentText(d.name1);
    else
        ui->Name1_Box->setCurrentIndex(-1);
    if (!d.name2.isEmpty())
        ui->Name2_Box->setCurrentText(d.name2);
    else
        ui->Name2_Box->setCurrentIndex(-1);
    ui->Color2_Show->setStyleSheet(swatchStyle(d.background2));
    ui->Font2_Show->setText(fontFamilyText(d.font2));
    ui->Color2_Show->setAutoFillBackground(true);
    // setChecked does not emit clicked, so showing a key does not run on_checkBox_clicked.
    ui->checkBox->setChecked(m_shownMode == 2 || m_shownMode == 3);
}

void YxSetHotKey::assignByName(int page, int i) {
    QLineEdit *priceShow = page == 1 ? ui->Price1_Show : ui->Price2_Show;
    QLineEdit *codeShow = page == 1 ? ui->Code1_Show : ui->Code2_Show;
    QComboBox *box = page == 1 ? ui->Name1_Box : ui->Name2_Box;
    // No name chosen: the fields are emptied, while the selected keys keep their PLU. Clearing a
    // key is the work of clearPage.
    if (i < 0) {
        priceShow->clear();
        codeShow->clear();
        return;
    }
    if (i >= m_pluList.size())
        return;
    const QString name = box->currentText();
    // A PLU sits on one key page only: the first page carrying the name is
    // emptied before the selected keys take it.
    for (int p = 0; p < 2 * m_keysPerPage; ++p) {
        // Page 1 of all keys is searched first, then page 2: with 112 keys, p = 0 to 111 is page 1
        // and p = 112 to 223 is page 2 of rows 0 to 111.
        const bool second = p >= m_keysPerPage;
        QStandardItem *item = m_model->item(second ? p - m_keysPerPage : p);
        ItemData d = cellData(item);
        // Pages are matched by name, not by PLU number, so two PLUs of the same name are one here.
        if ((second ? d.name2 : d.name1) == name) {
            clearItemPage(d, second ? 2 : 1);
            setCellData(item, d);
            break;
        }
    }
    const TPLU &plu = m_pluList.at(i);
    // With several keys selected, each takes the same PLU under its own key number.
    for (QStandardItem *item : selectedCells()) {
        ItemData d = cellData(item);
        if (page == 1) {
            d.name1 = name;
            d.lfCode1 = plu.LFCode();
            d.keyNo1 = item->row() + 1;
            d.price1 = assignPriceText(plu.UnitPrice());
            priceShow->setText(d.price1);
            codeShow->setText(QString::number(d.lfCode1));
        } else {
            d.name2 = name;
            d.lfCode2 = plu.LFCode();
            // Page 2 numbers go on after page 1: row 4 of a 112-key sheet is key 5 on page 1 and
            // key 117 on page 2.
            d.keyNo2 = m_keysPerPage + item->row() + 1;
            d.price2 = assignPriceText(plu.UnitPrice());
            priceShow->setText(d.price2);
            codeShow->setText(QString::number(d.lfCode2));
        }
        setCellData(item, d);
    }
}

// Runs for a choice by the user and also when code moves the box, as showlick, pickPlus and
// clearPage do.
void YxSetHotKey::on_Name1_Box_currentIndexChanged(int index) {
    assignByName(1, index);
}

void YxSetHotKey::on_Name2_Box_currentIndexChanged(int index) {
    assignByName(2, index);
}

void YxSetHotKey::on_Code1_Show_returnPressed() {
    const int value = ui->Code1_Show->text().toInt();
    // toInt also gives 0 for empty text or text that is not a number, so these are ignored too.
    if (value == 0)
        return;
    // Setting the box leads to assignByName, which does the actual assignment. The loop does not
    // stop at a match, so the last PLU with this number decides.
    for (const TPLU &plu : qAsConst(m_pluList)) {
        if (plu.LFCode() == value)
            ui->Name1_Box->setCurrentText(fromLocal8(plu.PluName()));
    }
}

void YxSetHotKey::on_Code2_Show_returnPressed() {
    const int value = ui->Code2_Show->text().toInt();
    if (value == 0)
        return;
    for (const TPLU &plu : qAsConst(m_pluList)) {
        if (plu.LFCode() == value)
            ui->Name2_Box->setCurrentText(fromLocal8(plu.PluName()));
    }
}

void YxSetHotKey::keyPressEvent(QKeyEvent *event) {
    // Return is not passed on to QDialog, which would press the default button with it.
    if (event->key() == Qt::Key_Return) {
        ui->Name1_Box->setCurrentIndex(ui->Code1_Show->text().toInt() - 1);
        ui->Name2_Box->setCurrentIndex(ui->Code2_Show->text().toInt() - 1);
        return;
    }
    // Esc closes as the other windows do (through reject and its question).
    QDialog::keyPressEvent(event);
}

void YxSetHotKey::sendloadplu(QList<TPLU> plus) {
    // Replaces the pick that pickPlus works from.
    m_pickedList = plus;
}

void YxSetHotKey::pickPlus(int pages) {
    YxsethotkeyLoadPLUdialog picker(m_pluList, nullptr);
    if (picker.exec() == QDialog::Accepted)
        m_pickedList = picker.checkedPlus();
    if (m_pickedList.isEmpty())
        return;
    const TPLU first = m_pickedList.at(0);
    // Page 2 of "both pages" takes the second pick; with one pick it stays.
    const bool hasSecond = m_pickedList.size() > 1;
    for (QStandardItem *item : selectedCells()) {
        ItemData d = cellData(item);
        // pages is 1 or 2 for a single page and 3 for both.
        if (pages == 1 || pages == 3) {
            d.name1 = fromLocal8(first.PluName());
            d.keyNo1 = item->row() + 1;
            d.lfCode1 = first.LFCode();
            d.price1 = assignPriceText(first.UnitPrice());
            // If this moves the box, assignByName runs and empties the page that carried the name
            // before.
            ui->Name1_Box->setCurrentText(d.name1);
            ui->Price1_Show->setText(d.price1);
            ui->Code1_Show->setText(QString::number(d.lfCode1));
        }
        if (pages == 2 || (pages == 3 && hasSecond)) {
            // For page 2 alone the first pick is used. For both pages, picks A and B put A on page
            // 1 and B on page 2.
            const TPLU &plu = pages == 2 ? first : m_pickedList.at(1);
            d.name2 = fromLocal8(plu.PluName());
            d.keyNo2 = m_keysPerPage + item->row() + 1;
            d.lfCode2 = plu.LFCode();
            d.price2 = assignPriceText(plu.UnitPrice());
            ui->Name2_Box->setCurrentText(d.name2);
            ui->Price2_Show->setText(d.price2);
            ui->Code2_Show->setText(QString::number(d.lfCode2));
        }
        // Written last, so that d stands over whatever assignByName put into the cell while the
        // boxes moved.
        setCellData(item, d);
    }
}

void YxSetHotKey::loadplu() {
    pickPlus(1);
}

void YxSetHotKey::loadplu2() {
    pickPlus(2);
}

void YxSetHotKey::loadplu3() {
    pickPlus(3);
}

// The cells are cleared directly, since setting the box to -1 does not touch them. The code field
// is emptied by hand because a box already at -1 sends no index change, and assignByName would not
// run to do it.
void YxSetHotKey::clearPage(int page) {
    for (QStandardItem *item : selectedCells()) {
        ItemData d = cellData(item);
        clearItemPage(d, page);
        (page == 1 ? ui->Color1_Show : ui->Color2_Show)->setStyleSheet(swatchStyle(Qt::white));
        setCellData(item, d);
    }
    (page == 1 ? ui->Code1_Show : ui->Code2_Show)->clear();
    (page == 1 ? ui->Name1_Box : ui->Name2_Box)->setCurrentIndex(-1);
}

void YxSetHotKey::clear1() {
    clearPage(1);
}

void YxSetHotKey::clear2() {
    clearPage(2);
}

void YxSetHotKey::clear3() {
    clear1();
    clear2();
}

void YxSetHotKey::on_KeyAutoSort_BTN_clicked() {
    // Uses the key numbers the PLUs carry themselves instead of those of the key file.
    // m_savedLines is not renewed, so a sheet that differs from the file counts as unsaved.
    appendPlusToBoxes(mainPlus(), false);
    placePlus();
    showFirstCell();
    if (g_Config)
        g_Config->setValue(QStringLiteral("VKT500"), QStringLiteral("KeyAutoSet"), true);
}

// ---------------------------------------------------------------------------
// Appearance and display mode

void YxSetHotKey::setBackground(int pages, bool autoFill) {
    // Asked once, before the loop, so one answer serves all selected keys.
    const QColor color = hotkeyChooser().color(Qt::red, this, tr("select"));
    if (!color.isValid())
        return;
    for (QStandardItem *item : selectedCells()) {
        ItemData d = cellData(item);
        if (pages == 1 || pages == 3) {
            if (autoFill)
                ui->Color1_Show->setAutoFillBackground(true);
            ui->Color1_Show->setStyleSheet(swatchStyle(color));
            d.background1 = color;
        }
        if (pages == 2 || pages == 3) {
            if (autoFill)
                ui->Color2_Show->setAutoFillBackground(true);
            ui->Color2_Show->setStyleSheet(swatchStyle(color));
            d.background2 = color;
        }
        setCellData(item, d);
    }
}

void YxSetHotKey::backgroundset1() {
    setBackground(1, false);
}

void YxSetHotKey::backgroundset2() {
    setBackground(2, false);
}

void YxSetHotKey::backgroundset3() {
    setBackground(3, false);
}

void YxSetHotKey::on_Color1_Btn_clicked() {
    setBackground(1, true);
}

void YxSetHotKey::on_Color2_Btn_clicked() {
    setBackground(2, true);
}

// fieldMode: 0 family text into the page's font field(s), 1 the font as the
// page-2 field's own display font.
void YxSetHotKey::applyFont(int pages, int fieldMode) {
    QFont font;
    // The dialog starts from the application font, not from the font of the selected key.
    // Cancelling changes nothing.
    if (!hotkeyChooser().font(&font, QApplication::font()))
        return;
    for (QStandardItem *item : selectedCells()) {
        ItemData d = cellData(item);
        if (pages == 1 || pages == 3) {
            d.font1 = font;
            ui->Font1_Show->setText(fontFamilyText(font));
        }
        if (pages == 2 || pages == 3) {
            d.font2 = font;
            if (fieldMode == 1)
                ui->Font2_Show->setFont(font);
            else
                ui->Font2_Show->setText(fontFamilyText(font));
        }
        setCellData(item, d);
    }
}

void YxSetHotKey::fontset1() {
    applyFont(1, 0);
}

void YxSetHotKey::fontset2() {
    applyFont(2, 0);
}

void YxSetHotKey::fontset3() {
    applyFont(3, 0);
}

void YxSetHotKey::on_Font1_Btn_clicked() {
    applyFont(1, 0);
}

void YxSetHotKey::on_Font2_Btn_clicked() {
    applyFont(2, 1);
}

void YxSetHotKey::showprice() {
    // Toggles each key on its own: 0 and 1 swap, and so do 2 and 3. A selection with mixed modes
    // stays mixed.
    for (QStandardItem *item : selectedCells())
        setCellMode(item, cellMode(item) ^ ShowPriceBit);
}

void YxSetHotKey::use_page() {
    for (QStandardItem *item : selectedCells()) {
        // Turns 0 into 2 and 1 into 3; a key that already shows page 2 keeps its mode.
        setCellMode(item, cellMode(item) | Page2Bit);
        ui->checkBox->setChecked(true);
        setCellData(item, cellData(item));
    }
}

void YxSetHotKey::cancel_page() {
    for (QStandardItem *item : selectedCells()) {
        // Turns 2 into 0 and 3 into 1. Just the display changes: the page 2 PLU stays in the
        // record and collectKeys still saves it.
        setCellMode(item, cellMode(item) & ~Page2Bit);
        ui->checkBox->setChecked(false);
    }
}

void YxSetHotKey::on_checkBox_clicked() {
    const QList<QStandardItem *> cells = selectedCells();
    if (cells.isEmpty())
        return;
    // Unlike use_page, one mode goes to all selected keys. If the key last clicked had mode 1,
    // ticking the box gives 3 to the whole selection, even to keys that were in mode 0.
    int mode = m_shownMode;
    if (ui->checkBox->isChecked()) {
        // Adds page 2 just where it is missing, so the mode cannot go past 3.
        if (mode == 0 || mode == 1)
            mode += 2;
    } else if (mode == 2 || mode == 3) {
        mode -= 2;
    }
    // Kept up to date, so that the next click on the box starts from the mode just set.
    m_shownMode = mode;
    for (QStandardItem *item : cells) {
        setCellMode(item, mode);
        setCellData(item, cellData(item));
    }
}

void YxSetHotKey::setPicture(const QPixmap &picture) {
    for (QStandardItem *item : selectedCells()) {
        ItemData d = cellData(item);
        d.picture = picture;
        // With an empty name, collectKeys passes over page 1 of this key. Cancelling a picture
        // comes through here too, so it also drops the page 1 name.
        d.name1 = QLatin1String("");
        setCellData(item, d);
        // Mode 0 is the one layout in which the delegates draw the picture.
        setCellMode(item, 0);
    }
}

void YxSetHotKey::importpicture() {
    const QString file =
        prompt().openFileName(this, tr("Open File"), QStringLiteral("."),
                              tr("*.bmp *.jpg *.pbm *.pgm *.png *.ppm *.xbm *.xpm);;All files (*.*)"));
    // An empty name means the user cancelled.
    if (file.isEmpty())
        return;
    // A file that holds no picture would clear the keys' PLUs for nothing.
    const QPixmap picture(file);
    if (picture.isNull()) {
        prompt().message(this, Prompt::Kind::Warning, tr("Warning"), tr("Open File Error"));
        return;
    }
    setPicture(picture);
}

void YxSetHotKey::cancelpicture() {
    // A null pixmap stands for no picture; the delegates skip it when drawing.
    setPicture(QPixmap());
}

void YxSetHotKey::check_all() {
    ui->listView->selectAll();
}

bool YxSetHotKey::eventFilter(QObject *watched, QEvent *event) {
    if (watched == ui->listView->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            // The menu runs to its end before the list sees the press, so its actions work on the
            // keys that were selected before the click.
            if (mouse->buttons() & Qt::RightButton)
                m_menu->exec(QCursor::pos());
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            // The first press of the double click has already selected the key that takes the
            // picture.
            importpicture();
        }
    }
    // The event is not swallowed here, so the list goes on to handle selection and clicks itself.
    return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// File commands

void YxSetHotKey::on_SAVE_BTN_clicked() {
    saveKeys();
}

bool YxSetHotKey::saveKeys() {
    // The path is empty when the constructor refused the name. A name chosen here is kept, so
    // later saves do not ask again.
    if (m_filePath.isEmpty()) {
        const QString name =
            prompt().saveFileName(this, tr("Save File"), QStringLiteral("."), tr("Hot Key Files (*.Hotk)"));
        if (name.isEmpty())
            return false;
        m_filePath = name;
    }
    saveKeyFile();
    // saveKeyFile returns nothing, so success is read from m_savedLines, which now matches the
    // sheet if the write went through.
    return !hasUnsavedKeys();
}

void YxSetHotKey::reject() {
    // Esc, the close button and the window's own close control all end up here, because QDialog
    // turns a close into reject. Returning without calling the base class keeps the window open.
    if (hasUnsavedKeys()) {
        const QMessageBox::StandardButton answer =
            prompt().message(this, Prompt::Kind::Question, tr("Info"), tr("Do you want to save your changes?"),
                             QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
        if (answer == QMessageBox::Save) {
            // A save that did not happen (no name, a failed write) keeps
            // the window: closing would drop the keys.
            if (!saveKeys())
                return;
        } else if (answer != QMessageBox::Discard) {
            return;
        }
    }
    QDialog::reject();
}

void YxSetHotKey::on_PRINT_PREVIEW_BTN_clicked() {
    // Works on the live model, so the preview shows edits that are not saved yet. exec blocks,
    // which keeps the model in place while the preview uses it.
    Printpreview preview(m_model, nullptr);
    preview.exec();
}
