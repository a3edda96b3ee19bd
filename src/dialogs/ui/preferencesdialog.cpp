/*
 * Shows the program's settings on tabbed pages and writes them back when OK is pressed.
 * Construction builds the tables and font boxes, fills the widgets from the global configuration
 * objects, and only then removes the pages that are switched off. Edits stay in the widgets and
 * table models until savePreferences() copies them to those objects and syncs them; an absent
 * object is skipped. The FTP tests work on the typed server data and report later through
 * downloadFinished(). Slots named on_..._... are connected by setupUi(), so some of them already
 * run while the widgets are being filled.
 */
#include "dialogs/ui/preferencesdialog.h"

#include "app/cipher.h"
#include "dialogs/ui/createrarewordsdialog.h"
#include "app/ftpparamcfg.h"
#include "app/localcodepage.h"
#include "app/localconfig.h"
#include "dialogs/preferencesrules.h"
#include "app/programdir.h"
#include "app/ui/prompt.h"
#include "app/ui/startup.h"
#include "app/vercontrlconfig.h"
#include "comm/thread/yxcommucationprocess.h"
#include "app/yxconfig.h"
#include "app/ui/yxlineeditdeletate.h"

#include "ui_preferencesDialog.h"

#include <QCheckBox>
#include <QFontComboBox>
#include <QHeaderView>
#include <QIcon>
#include <QRegExpValidator>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTime>
#include <QTimeEdit>
#include <QToolButton>

namespace {
const QString kScaleFont = QStringLiteral("Scale Font");
// Also compared on saving, where it tells a name left at the default from one that was chosen.
const QString kDefaultFontName = QStringLiteral("Aharoni");
const QString kDefaultSample = QStringLiteral("AaBbYyZz");

// An empty, malformed or impossible text such as "25:00" gives midnight, so the time box always
// gets a valid time. OK then stores "00:00" in its place.
QTime parsedTime(const QString &text) {
    const QTime t = QTime::fromString(text, QStringLiteral("hh:mm"));
    return t.isValid() ? t : QTime(0, 0);
}

QString timeText(const QTime &t) {
    return prefs::scheduleTimeText(t.hour(), t.minute());
}

// Each setting of settingWidgets() in its widget, and back.
void showSettings(QWidget *dialog, const YxConfig &config) {
    for (const prefs::SettingWidget &b : prefs::settingWidgets()) {
        // Both lookups can fail, for a key without a settings row or a name without a widget. Such
        // an entry is skipped here and in storeSettings() alike, which leaves its stored value
        // untouched.
        const SystemSetting *row = systemSetting(b.key);
        QWidget *w = dialog->findChild<QWidget *>(QLatin1String(b.widget));
        if (!row || !w)
            continue;
        const QVariant v = config.setting(*row);
        // The widget's type decides how the value is converted. setChecked() does not emit
        // clicked(), so loading a ticked schedule box does not untick its rivals.
        if (auto *box = qobject_cast<QCheckBox *>(w)) {
            box->setChecked(v.toBool());
        } else if (auto *time = qobject_cast<QTimeEdit *>(w)) {
            time->setTime(parsedTime(v.toString()));
        } else if (auto *spin = qobject_cast<QSpinBox *>(w)) {
            // The range must be set before the value, as the spin box would otherwise clamp the
            // value to the range it had from the form.
            if (row->hasRange())
                spin->setRange(row->minimum, row->maximum);
            spin->setValue(v.toInt());
        } else if (auto *edit = qobject_cast<QLineEdit *>(w)) {
            edit->setText(v.toString());
        }
    }
}

// The counterpart of showSettings(), with the same table and the same choice by widget type. A
// type added to one needs a branch in the other, or its setting is shown and never stored, or the
// reverse.
void storeSettings(QWidget *dialog, YxConfig &config) {
    for (const prefs::SettingWidget &b : prefs::settingWidgets()) {
        const SystemSetting *row = systemSetting(b.key);
        QWidget *w = dialog->findChild<QWidget *>(QLatin1String(b.widget));
        if (!row || !w)
            continue;
        if (auto *box = qobject_cast<QCheckBox *>(w))
            config.setSetting(*row, box->isChecked());
        else if (auto *time = qobject_cast<QTimeEdit *>(w))
            config.setSetting(*row, timeText(time->time()));
        else if (auto *spin = qobject_cast<QSpinBox *>(w))
            config.setSetting(*row, spin->value());
        else if (auto *edit = qobject_cast<QLineEdit *>(w))
            config.setSetting(*row, edit->text());
    }
}
} // namespace

preferencesDialog::preferencesDialog(QWidget *parent) : QDialog(parent) {
    construct();
    // The form was saved on another page: the dialog opens on its first.
    ui->tabWidget->setCurrentIndex(0);
    removeDisabledTabs();
}

// The page number counts in the full order of prefs::Page, so it must be selected before pages are
// removed. With PageFtp (6), taking out the exchange-rate and tax pages moves the FTP page to
// index 4, and it stays the current one.
preferencesDialog::preferencesDialog(int page, QWidget *parent) : QDialog(parent) {
    construct();
    ui->tabWidget->setCurrentIndex(page);
    removeDisabledTabs();
}

// The order matters. The unit names are needed by loadPreferences(), and the preview family and
// weight are read by slots that run as soon as initFontWidgets() sets the sample texts, so all of
// them get their values before initPreferences().
void preferencesDialog::construct() {
    defaultUnitNames = prefs::defaultUnitNames();
    ui = new Ui::preferencesDialog;
    sbcsFamily.clear();
    dbcsFamily.clear();
    sbcsWeight = 50;
    dbcsWeight = 50;
    ui->setupUi(this);
    initPreferences();
}

preferencesDialog::~preferencesDialog() {
    // Cut first, so that a transfer ending now cannot raise a message from a dialog that is
    // already being taken apart.
    disconnect(&ftp, &FtpManager::downloadFinished, this, &preferencesDialog::downloadFinished);
    // The validator and both models were created without a parent, so nothing else deletes them.
    delete ftpPathValidator;
    delete ui;
    delete weightUnitModel;
    delete taxModel;
}

void preferencesDialog::initPreferences() {
    setWindowTitle(tr("Preferences"));
    setWindowFlags(Qt::WindowCloseButtonHint);
    sbcsCharset = 1;
    dbcsCharset = 1;
    // The program's folder icon when installed; the buttons show "..." otherwise.
    const QIcon open(programFilePath(QStringLiteral("Images/open.png")));
    // An icon made from a missing file is not null, so the test is whether it offers any size.
    if (!open.availableSizes().isEmpty()) {
        for (QToolButton *b : {ui->btnSelectDir, ui->btnSelUpdateFile, ui->btnSelectFtpExportDir})
            b->setIcon(open);
    }
    // Both tables must exist before loadPreferences(), which writes into the cells of the weight
    // unit model.
    initWeightUnitTable();
    initTaxTable();
    loadPreferences();
}

// Pages are found by widget and not by number, because each removal shifts the pages after it.
// removeTab() takes a page out without deleting it: its widgets stay valid, can still be found by
// name, and are still filled before and stored on OK. An absent settings object counts as switched
// off.
void preferencesDialog::removeDisabledTabs() {
    auto removePage = [this](QWidget *page) {
        const int index = ui->tabWidget->indexOf(page);
        if (index >= 0)
            ui->tabWidget->removeTab(index);
    };
    if (!(g_Config && g_Config->isShowExchangeSet()))
        removePage(ui->tab_exchangeRate);
    if (!(g_VerContrlConfig && g_VerContrlConfig->isShowGSTSet()))
        removePage(ui->tab_taxSet);
    if (!(g_VerContrlConfig && g_VerContrlConfig->isUseAI()))
        removePage(ui->tab_AILabelFTP);
}

// ---- tables -----------------------------------------------------------------

QList<QStandardItem *> preferencesDialog::makeTwoCellRow(const QString &first, const QString &second) {
    auto *a = new QStandardItem(first);
    a->setEditable(false);
    a->setBackground(QBrush(QColor(240, 240, 240)));
    auto *b = new QStandardItem(second);
    b->setEditable(true);
    return {a, b};
}

// The view must already have its model, since the column widths come from the model's header
// texts: the width of the text in the view's font plus 80 pixels.
void preferencesDialog::applyTableStyle(QTableView *view) {
    view->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setContextMenuPolicy(Qt::NoContextMenu);
    view->verticalHeader()->hide();
    const QFontMetrics fm(view->font());
    for (int c = 0; c < 2; ++c) {
        const QString header = view->model()->headerData(c, Qt::Horizontal).toString();
        view->setColumnWidth(c, fm.horizontalAdvance(header) + 80);
    }
}

void preferencesDialog::initWeightUnitTable() {
    weightUnitModel = new QStandardItemModel(0, 2);
    weightUnitModel->setHorizontalHeaderLabels({tr("Unit of weight"), tr("Name displayed on the scale")});
    // The cells start empty and are filled by loadPreferences(). Creating all of them here lets
    // the later code use item(i, column) without a null check.
    for (int i = 0; i < prefs::UnitNameCount; ++i)
        weightUnitModel->appendRow(makeTwoCellRow(QString(), QString()));
    ui->TABLEVW_SHOW->setModel(weightUnitModel);
    applyTableStyle(ui->TABLEVW_SHOW);
    // With status 1 only rows 4 ("kg"), 10 ("Quantity type 2") and 24 (the currency symbol, past
    // the end of the loop) stay visible. Hidden rows remain in the model, so their names are still
    // loaded and saved under unchanged numbers.
    if (g_Config && g_Config->certiStatus() == 1) {
        for (int row = 0; row <= 23; ++row) {
            if (row != 4 && row != 10)
                ui->TABLEVW_SHOW->hideRow(row);
        }
    }

    // The FTP page: the FTP-server edition only exports update archives.
    ui->grtFtpExport->setStyleSheet(QStringLiteral("QGroupBox{border:none}"));
    if (g_VerContrlConfig && g_VerContrlConfig->isFtpServer()) {
        ui->ChkEnableFtp->hide();
        ui->grpFtpSet->hide();
        // The export group takes the place of the hidden check box. Hiding a widget keeps its
        // geometry, so its y can still be read.
        ui->grtFtpExport->move(ui->grtFtpExport->x(), ui->ChkEnableFtp->y());
    } else {
        ui->grtFtpExport->hide();
    }
    // The one program-wide switch, as the main window's menu uses it.
    ui->btnCreateOtherHZ->setVisible(g_IsChineseUi);
}

// Unlike the weight unit table, this one fills itself at once through loadTaxRates(), after the
// rows have been created.
void preferencesDialog::initTaxTable() {
    taxModel = new QStandardItemModel(0, 2);
    taxModel->setHorizontalHeaderLabels({tr("Tax rate name"), tr("Tax rate(%)")});
    for (int i = 0; i < prefs::TaxRowCount; ++i)
        taxModel->appendRow(makeTwoCellRow(QString(), QString()));
    ui->tableview_TaxSet->setModel(taxModel);
    applyTableStyle(ui->tableview_TaxSet);
    ui->tableview_TaxSet->setItemDelegateForColumn(1,
                                                   new YxLineEditDeletate(0, 99, true, ui->tableview_TaxSet));
    loadTaxRates();
}

// A rate never stored, or stored blank, shows the built-in one. OK saves the text in the cell, so
// a built-in rate is stored from the first OK on. Clearing a cell and pressing OK brings the
// built-in rate back the next time the dialog opens.
void preferencesDialog::loadTaxRates() {
    for (int i = 0; i < prefs::TaxRowCount; ++i) {
        taxModel->item(i, 0)->setText(QString::fromLatin1(prefs::taxRows[i].name));
        const QString stored =
            g_Config ? g_Config->value(SysKey::GroupUserTaxset, QString::number(i), QString()).toString()
                     : QString();
        taxModel->item(i, 1)->setText(prefs::shownTaxRate(i, stored));
    }
}

// ---- load and save ----------------------------------------------------------

void preferencesDialog::loadPreferences() {
    if (g_LocalConfig) {
        ui->edtWorkPath->setText(g_LocalConfig->workDir());
        ui->edtUpdateFilePath->setText(g_LocalConfig->updateFileDir());
        ui->CboxCommsProto->setCurrentIndex(g_LocalConfig->commsProto());
    }
    for (int i = 0; i < prefs::UnitNameCount; ++i) {
        // value() gives an empty text past the end of the list, so a shorter name list would leave
        // blank labels and not fail.
        weightUnitModel->item(i, 0)->setText(defaultUnitNames.value(i));
        const QString name =
            g_Config ? g_Config->value(SysKey::GroupUserWeightUnit, QString::number(i), QString()).toString()
                     : QString();
        weightUnitModel->item(i, 1)->setText(name);
    }

    // Must come before loadScheduleAndFonts(), which uses the font boxes and the weight items
    // created here.
    initFontWidgets();
    loadScheduleAndFonts();
    // With both buttons hidden, the character sets read by loadScaleFonts() go back unchanged on
    // OK.
    ui->singleCharsetBtn->hide();
    ui->doubleCharsetBtn->hide();
    loadFtpSettings();

    ui->txt_ExchangeRate->setValidator(
        new QRegExpValidator(QRegExp(prefs::exchangeRatePattern(), Qt::CaseSensitive), this));
    // This limits typing to letters and digits. It does not alter the stored name that
    // loadFtpSettings() has already put in, which is why the FTP test checks the name again.
    ftpPathValidator = new QRegExpValidator(QRegExp(QStringLiteral("[a-zA-Z0-9]+$")));
    ui->edtFtpFilePath->setValidator(ftpPathValidator);

    // One connection serves both FTP tests, since they share the same ftp object.
    connect(&ftp, &FtpManager::downloadFinished, this, &preferencesDialog::downloadFinished);

    if (g_Config) {
        // A code page the list does not offer (none set: the local one)
        // shows no item, and OK keeps it: the PLU names stay readable.
        ui->CboxCharSet->setCurrentIndex(
            ui->CboxCharSet->findText(g_Config->charEncoding(), Qt::MatchExactly | Qt::MatchCaseSensitive));
    }
}

// Copies the widgets to the settings objects in groups and syncs the files last, once all values
// are in. Each object is tested separately, so a missing one does not keep the others from being
// saved.
void preferencesDialog::savePreferences() {
    if (g_LocalConfig) {
        g_LocalConfig->setWorkDir(ui->edtWorkPath->text());
        g_LocalConfig->setUpdateFileDir(ui->edtUpdateFilePath->text());
        g_LocalConfig->setCommsProto(ui->CboxCommsProto->currentIndex());
    }
    if (g_Config) {
        // No selected item means the stored code page is not in the list. Writing currentText()
        // then would replace it with a text that is no choice of the user.
        if (ui->CboxCharSet->currentIndex() >= 0) {
            g_Config->setCharEncoding(ui->CboxCharSet->currentText());
            // From now on texts go to the scales, and files are read, in it.
            applyScaleCodePage(g_Config->charEncoding());
        }
        for (int i = 0; i < prefs::UnitNameCount; ++i)
            g_Config->setValue(SysKey::GroupUserWeightUnit, QString::number(i),
                               weightUnitModel->index(i, 1).data().toString());
    }
    saveScheduleAndFonts();
    if (g_Config) {
        for (int i = 0; i < 25; ++i) {
            // The row count ends this loop: with the six tax rows, keys "0" to "5" are written.
            if (i >= taxModel->rowCount())
                break;
            g_Config->setValue(SysKey::GroupUserTaxset, QString::number(i),
                               taxModel->index(i, 1).data().toString());
        }
    }
    saveFtpSettings();
    // The scale library and the scheduler read the files: write them now.
    if (g_Config)
        g_Config->sync();
    if (g_LocalConfig)
        g_LocalConfig->sync();
    if (g_FtpParamCfg)
        g_FtpParamCfg->sync();
}

// accept() hides the dialog and sets the result. The close() after it finds the dialog already
// hidden, so it does not turn the result into a rejection.
void preferencesDialog::on_btnOk_clicked() {
    savePreferences();
    accept();
    close();
}

// Nothing has to be undone, because the edits exist only in the widgets and models until
// savePreferences() runs.
void preferencesDialog::on_btnCancel_clicked() {
    reject();
    close();
}

// start is where the chooser opens and current is what a cancelled choice returns. They are
// separate because a caller may open it somewhere other than the directory now set, as
// on_btnSelectDir_clicked() does with the program directory.
QString preferencesDialog::chooseDirectory(const QString &start, const QString &current) {
    const QString chosen = prompt().existingDirectory(nullptr, tr("Open Directory"), start);
    // Cancelling the chooser keeps the directory that was set.
    return chosen.isEmpty() ? current : chosen;
}

void preferencesDialog::on_btnSelectDir_clicked() {
    ui->edtWorkPath->setText(chooseDirectory(programDir(), ui->edtWorkPath->text()));
}

void preferencesDialog::on_btnSelUpdateFile_clicked() {
    ui->edtUpdateFilePath->setText(
        chooseDirectory(ui->edtUpdateFilePath->text(), ui->edtUpdateFilePath->text()));
}

// ---- scale fonts ------------------------------------------------------------

void preferencesDialog::initFontWidgets() {
    ui->lineEdit->setText(QStringLiteral("AABBYYZZ"));
    ui->lineEdit_2->setText(QStringLiteral("AABBYYZZ"));
    // The font boxes are made in code after setupUi(), so their signals are not connected by name
    // and need the connect() calls below.
    sbcsFontBox = new QFontComboBox(ui->groupBox_5);
    sbcsFontBox->setGeometry(10, 30, 280, 24);
    dbcsFontBox = new QFontComboBox(ui->groupBox_6);
    dbcsFontBox->setGeometry(10, 30, 280, 24);
    sbcsFontBox->setCurrentIndex(1);
    // The items are added in table order because the index is what gets stored. tr() finds the
    // names under the same context in which the table marks them for translation. The first item
    // added to an empty box becomes current, which already runs the slot for that box.
    for (const prefs::FontWeightItem &item : prefs::fontWeightItems) {
        ui->comboBox_2->addItem(tr(item.name));
        ui->comboBox_4->addItem(tr(item.name));
    }
    // Connected last, so the setCurrentIndex(1) above does not reach the preview slot.
    connect(sbcsFontBox, &QFontComboBox::currentFontChanged, this, &preferencesDialog::SinglechangedFont);
    connect(dbcsFontBox, &QFontComboBox::currentFontChanged, this, &preferencesDialog::DoublechangedFont);
}

void preferencesDialog::loadScheduleAndFonts() {
    if (g_Config)
        showSettings(this, *g_Config);
    loadScaleFonts();
}

void preferencesDialog::saveScheduleAndFonts() {
    if (g_Config)
        storeSettings(this, *g_Config);
    saveScaleFonts();
}

// Needs the boxes and weight items of initFontWidgets(). Without a settings object, the sample
// texts and selections made there remain.
void preferencesDialog::loadScaleFonts() {
    if (!g_Config)
        return;
    YxConfig &c = *g_Config;
    sbcsFontBox->setCurrentText(
        c.value(kScaleFont, QStringLiteral("SBCS Name"), kDefaultFontName).toString());
    dbcsFontBox->setCurrentText(
        c.value(kScaleFont, QStringLiteral("DBCS Name"), kDefaultFontName).toString());
    ui->lineEdit->setText(c.value(kScaleFont, QStringLiteral("SBCS Simple"), kDefaultSample).toString());
    ui->lineEdit_2->setText(c.value(kScaleFont, QStringLiteral("DBCS Simple"), kDefaultSample).toString());
    // A weight never stored reads as 0 and selects "DON'T CARE", previewed with weight 50. A
    // negative one selects nothing, and OK then stores -1, so it still selects nothing the next
    // time.
    ui->comboBox_2->setCurrentIndex(
        prefs::fontWeightIndex(c.getInt(kScaleFont, QStringLiteral("SBCS Weight"), 0)));
    ui->comboBox_4->setCurrentIndex(
        prefs::fontWeightIndex(c.getInt(kScaleFont, QStringLiteral("DBCS Weight"), 0)));
    // The character sets have no widget of their own; they are kept in members until
    // saveScaleFonts() writes them back.
    sbcsCharset = c.getInt(kScaleFont, QStringLiteral("SBCS Charset"), 1);
    dbcsCharset = c.getInt(kScaleFont, QStringLiteral("DBCS Charset"), 1);
    ui->spinboxDoubleFontsize->setValue(c.getInt(kScaleFont, QStringLiteral("DBCS FontSize"), 12));
}

void preferencesDialog::saveScaleFonts() {
    if (!g_Config)
        return;
    YxConfig &c = *g_Config;
    // The label editor reads the single-byte font name with no default of
    // its own: a name never stored and left at the default stays unstored.
    const QString sbcsName = QStringLiteral("SBCS Name");
    // Once the key exists it is always written, even when the default font is chosen again;
    // otherwise the earlier name would remain in the settings.
    if (c.contains(kScaleFont, sbcsName) || sbcsFontBox->currentText() != kDefaultFontName)
        c.setValue(kScaleFont, sbcsName, sbcsFontBox->currentText());
    c.setValue(kScaleFont, QStringLiteral("DBCS Name"), dbcsFontBox->currentText());
    c.setValue(kScaleFont, QStringLiteral("SBCS Simple"), ui->lineEdit->text());
    c.setValue(kScaleFont, QStringLiteral("DBCS Simple"), ui->lineEdit_2->text());
    c.setValue(kScaleFont, QStringLiteral("SBCS Weight"), ui->comboBox_2->currentIndex());
    c.setValue(kScaleFont, QStringLiteral("DBCS Weight"), ui->comboBox_4->currentIndex());
    c.setValue(kScaleFont, QStringLiteral("SBCS Charset"), sbcsCharset);
    c.setValue(kScaleFont, QStringLiteral("DBCS Charset"), dbcsCharset);
    c.setValue(kScaleFont, QStringLiteral("DBCS FontSize"), ui->spinboxDoubleFontsize->value());
}

// Builds the fonts anew from the remembered family and weight, so each slot that changes one of
// the two keeps the other. The three labels show the sample in sizes 10, 15 and 25.
void preferencesDialog::applySbcsPreview() {
    ui->label_16->setFont(QFont(sbcsFamily, 10, sbcsWeight, false));
    ui->label_18->setFont(QFont(sbcsFamily, 15, sbcsWeight, false));
    ui->label_20->setFont(QFont(sbcsFamily, 25, sbcsWeight, false));
}

// Only the family is taken from the box's font; the weight comes from the weight list.
void preferencesDialog::SinglechangedFont(const QFont &font) {
    sbcsFamily = font.family();
    applySbcsPreview();
}

void preferencesDialog::DoublechangedFont(const QFont &font) {
    dbcsFamily = font.family();
    ui->label_21->setFont(QFont(dbcsFamily, ui->spinboxDoubleFontsize->value(), dbcsWeight, false));
}

// Also runs while items are added and when a stored weight is selected, so the preview follows the
// settings without an extra call. For index -1 the weight stays as it was.
void preferencesDialog::on_comboBox_2_currentIndexChanged(int index) {
    sbcsWeight = prefs::previewWeight(index, sbcsWeight);
    applySbcsPreview();
}

void preferencesDialog::on_comboBox_4_currentIndexChanged(int index) {
    dbcsWeight = prefs::previewWeight(index, dbcsWeight);
    ui->label_21->setFont(QFont(dbcsFamily, 15, dbcsWeight, false));
}

void preferencesDialog::on_lineEdit_textChanged(const QString &text) {
    ui->label_16->setText(text);
    ui->label_18->setText(text);
    ui->label_20->setText(text);
    applySbcsPreview();
}

void preferencesDialog::on_lineEdit_2_textChanged(const QString &text) {
    ui->label_21->setText(text);
    ui->label_21->setFont(QFont(dbcsFamily, 15, dbcsWeight, false));
}

void preferencesDialog::on_singleCharsetBtn_clicked() {
    // Held in a variable so that the pointer from constData() stays valid during the call. The
    // result goes into sbcsCharset, which saveScaleFonts() stores.
    const QByteArray name = toLocal8(sbcsFontBox->currentText());
    YxCommucationProcess process(nullptr);
    process.getFontCharset(name.constData(), &sbcsCharset);
}

void preferencesDialog::on_doubleCharsetBtn_clicked() {
    const QByteArray name = toLocal8(dbcsFontBox->currentText());
    YxCommucationProcess process(nullptr);
    process.getFontCharset(name.constData(), &dbcsCharset);
}

void preferencesDialog::on_spinboxDoubleFontsize_valueChanged(int) {}

void preferencesDialog::on_comboBox_4_activated(const QString &) {}

void preferencesDialog::on_btnCreateOtherHZ_clicked() {
    CreateRareWordsDialog dlg(nullptr);
    dlg.exec();
}

// ---- FTP --------------------------------------------------------------------

void preferencesDialog::loadFtpSettings() {
    if (!g_FtpParamCfg)
        return;
    FtpParamCfg &f = *g_FtpParamCfg;
    ui->ChkEnableFtp->setChecked(f.isFtpEnabled());
    // setChecked() does not run on_ChkEnableFtp_clicked(), so the group has to be enabled or
    // disabled here as well.
    ui->grpFtpSet->setEnabled(f.isFtpEnabled());
    ui->edtFtpExportDir->setText(f.exportToFtpDir());
    ui->edtFtpServer->setText(f.ftpServer());
    ui->spinFtpPort->setValue(f.ftpPort());
    ui->edtFtpFilePath->setText(f.ftpFilePath());
    ui->edtFtpUser->setText(f.ftpUserName());
    // Passwords are encrypted in the settings and plain in the edit; saveFtpSettings() encrypts
    // them again. A change to one side needs the matching change to the other, or stored passwords
    // can no longer be read.
    ui->edtFtpPassword->setText(decryptText(f.ftpPassword()));
    ui->edtlabelFtpServer->setText(f.labelFtpServer());
    ui->spinlabelFtpPort->setValue(f.labelFtpPort());
    ui->edtlabelFtpFilePath->setText(f.labelFtpFilePath());
    ui->edtlabelFtpUser->setText(f.labelFtpUser());
    ui->edtlabelFtpPassword->setText(decryptText(f.labelFtpPassword()));
}

// Writes the fields whether or not FTP is enabled, so switching it off keeps the server data for
// later.
void preferencesDialog::saveFtpSettings() {
    if (!g_FtpParamCfg)
        return;
    FtpParamCfg &f = *g_FtpParamCfg;
    f.setIsFtpEnabled(ui->ChkEnableFtp->isChecked());
    f.setExportToFtpDir(ui->edtFtpExportDir->text().trimmed());
    f.setFtpServer(ui->edtFtpServer->text().trimmed());
    f.setFtpPort(ui->spinFtpPort->value());
    f.setFtpFilePath(ui->edtFtpFilePath->text());
    f.setFtpUserName(ui->edtFtpUser->text());
    f.setFtpPassword(encryptText(ui->edtFtpPassword->text()));
    f.setLabelFtpServer(ui->edtlabelFtpServer->text().trimmed());
    f.setLabelFtpPort(ui->spinlabelFtpPort->value());
    f.setLabelFtpFilePath(ui->edtlabelFtpFilePath->text());
    f.setLabelFtpUser(ui->edtlabelFtpUser->text());
    f.setLabelFtpPassword(encryptText(ui->edtlabelFtpPassword->text()));
}

void preferencesDialog::on_ChkEnableFtp_clicked(bool checked) {
    ui->grpFtpSet->setEnabled(checked);
}

void preferencesDialog::on_btnSelectFtpExportDir_clicked() {
    // The chooser opens at the stored export directory, not at one typed since then, and falls
    // back to the program directory when that is blank. Cancelling keeps the typed text.
    QString start = g_FtpParamCfg ? g_FtpParamCfg->exportToFtpDir().trimmed() : QString();
    if (start.isEmpty())
        start = programDir();
    ui->edtFtpExportDir->setText(chooseDirectory(start, ui->edtFtpExportDir->text()));
}

// Common gate of both FTP tests: it fills *workDir and tells the user why a test cannot start. The
// directory is the stored one, so a path just typed on the first page counts only after OK.
bool preferencesDialog::ftpTestMayStart(QString *workDir) {
    *workDir = g_LocalConfig ? g_LocalConfig->workDir() : QString();
    if (workDir->isEmpty()) {
        prompt().message(nullptr, Prompt::Kind::Warning, tr("Info"), tr("working directory not set!"));
        return false;
    }
    // Both tests use one ftp object, so a second must not change its host and user while a
    // transfer is running.
    if (ftp.isBusy()) {
        prompt().message(nullptr, Prompt::Kind::Warning, tr("Info"), tr("running..."));
        return false;
    }
    return true;
}

// Tests what is typed now, saved or not. The host and user are set before download(), and the
// outcome arrives later in downloadFinished(). For the name "abc" the file fetched is
// "abc/abc.zip".
void preferencesDialog::on_btnFtpTest_clicked() {
    QString workDir;
    if (!ftpTestMayStart(&workDir))
        return;
    const prefs::FtpTestPaths paths = prefs::updateArchivePaths(workDir, ui->edtFtpFilePath->text());
    if (!paths.ok) {
        // A name that would lead out of the work directory never becomes a path.
        prompt().message(nullptr, Prompt::Kind::Warning, tr("Info"), tr("Invalid FTP file path!"));
        return;
    }
    ftp.setHostPort(ui->edtFtpServer->text(), ui->spinFtpPort->value());
    ftp.setUserInfo(ui->edtFtpUser->text().trimmed(), ui->edtFtpPassword->text());
    ftp.download(paths.remote, paths.local);
}

// Works like the other test with the label server's fields. The ok flag is not asked, since
// aiLabelPaths() sets it in every case. With "labels" as the path, the file fetched is
// "labels/ailabel.zip".
void preferencesDialog::on_btnlabelFtpTest_clicked() {
    QString workDir;
    if (!ftpTestMayStart(&workDir))
        return;
    ftp.setHostPort(ui->edtlabelFtpServer->text(), ui->spinlabelFtpPort->value());
    ftp.setUserInfo(ui->edtlabelFtpUser->text().trimmed(), ui->edtlabelFtpPassword->text());
    const prefs::FtpTestPaths paths = prefs::aiLabelPaths(workDir, ui->edtlabelFtpFilePath->text().trimmed());
    ftp.download(paths.remote, paths.local);
}

// Reports for either test. An outcome with show false ends silently; otherwise its kind selects
// the message style.
void preferencesDialog::downloadFinished(QNetworkReply::NetworkError code, QString) {
    const prefs::FtpOutcome outcome = prefs::ftpOutcome(code);
    if (outcome.show)
        prompt().message(nullptr,
                         outcome.kind == prefs::FtpOutcomeKind::Information ? Prompt::Kind::Information
                                                                             : Prompt::Kind::Warning,
                         tr("Info"), outcome.text);
}

// ---- schedule and exchange rate ---------------------------------------------

void preferencesDialog::untickRivals(const QString &box, bool checked) {
    if (!checked)
        return;
    for (const QString &rival : prefs::scheduleRivals(box)) {
        if (auto *w = findChild<QCheckBox *>(rival))
            w->setChecked(false);
    }
}

void preferencesDialog::on_ChkboxDownloadPLU_clicked(bool checked) {
    untickRivals(QStringLiteral("ChkboxDownloadPLU"), checked);
}

void preferencesDialog::on_ChkboxCycDownloadPLU_clicked(bool checked) {
    untickRivals(QStringLiteral("ChkboxCycDownloadPLU"), checked);
}

void preferencesDialog::on_chkboxDailyUpdatePLU_clicked(bool checked) {
    untickRivals(QStringLiteral("chkboxDailyUpdatePLU"), checked);
}

void preferencesDialog::on_ChkboxCycUpdatePLU_clicked(bool checked) {
    untickRivals(QStringLiteral("ChkboxCycUpdatePLU"), checked);
}

// This box has two rivals: ticking it clears both the daily and the cyclic PLU update, as each of
// those clears the other two.
void preferencesDialog::on_ChkAutoUpdate_clicked(bool checked) {
    untickRivals(QStringLiteral("ChkAutoUpdate"), checked);
}

void preferencesDialog::on_ChkboxUpdatePrice_clicked(bool checked) {
    untickRivals(QStringLiteral("ChkboxUpdatePrice"), checked);
}

void preferencesDialog::on_ChkboxCycUpdatePrice_clicked(bool checked) {
    untickRivals(QStringLiteral("ChkboxCycUpdatePrice"), checked);
}

void preferencesDialog::on_ChkboxUploadSales_clicked(bool checked) {
    untickRivals(QStringLiteral("ChkboxUploadSales"), checked);
}

void preferencesDialog::on_ChkboxCycUploadSales_clicked(bool checked) {
    untickRivals(QStringLiteral("ChkboxCycUploadSales"), checked);
}

void preferencesDialog::on_txt_ExchangeRate_editingFinished() {
    const QString text = ui->txt_ExchangeRate->text();
    const QString finished = prefs::finishedExchangeRate(text);
    // The text is set again only when it was cut, because setText() moves the cursor to the end.
    if (finished != text)
        ui->txt_ExchangeRate->setText(finished);
}
