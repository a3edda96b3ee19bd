/*
 * Shows the function settings of a scale and moves them between the widgets, the program's
 * configuration, settings files and the scale itself. The constructor adapts the form to the
 * edition, gives the widgets their keys and defaults, loads the configuration and then attaches
 * the input validators. Loading and saving go through the bound widgets, with the weight units,
 * label types and second message switch handled by hand. Import and Reset change only the widgets,
 * while Save, Download and the binary file export write them to the shared g_Config, which may be
 * null.
 */
#include "funcset/ui/scalefunsetting.h"

#include "app/plainini.h"
#include "app/textfile.h"
#include "ui_Scalefunsetting.h"

#include "funcset/barcodeformat.h"
#include "funcset/funcsetkeys.h"

#include "app/baseconfig.h"
#include "app/ui/keybinding.h"
#include "app/programdir.h"
#include "app/ui/prompt.h"
#include "app/textfile.h"
#include "app/vercontrlconfig.h"
#include "app/ui/yxcheckbox.h"
#include "app/ui/yxcombobox.h"
#include "comm/thread/yxcommucationprocess.h"
#include "comm/ui/yxcommunicationconfig.h"
#include "app/yxconfig.h"
#include "app/ui/yxlineedit.h"
#include "app/ui/yxspinbox.h"

#include <QGridLayout>
#include <QRegExpValidator>
#include <QStyle>

namespace {

const QString kDefault = QStringLiteral("Default");
const QString kFunction = QStringLiteral("Function");
const QString kWeightUnitFlag = QStringLiteral("Weight unit flag");
// 1033 is 1024 + 8 + 1, so bits 10, 3 and 0 are set when the file has no value.
constexpr int kWeightUnitDefault = 1033;
// The order must match the combos arrays in loadSettings and saveSettings, which pair key and
// combo box by index.
const char *const kLabelTypeKeys[3] = {"All weight LabelType", "All PCS LabelType", "All Discount labeltype"};

// Without a configuration this gives default-constructed values, so callers need no null check of
// their own.
YxConfigValues switches() {
    return g_Config ? YxConfig::programValues() : YxConfigValues();
}

QString companyId() {
    return switches().companyID;
}

// Accepts either id in any case. The voice settings in setupWidgets go by a narrower test that
// leaves MERTAL_7 out.
bool isMertal() {
    const QString c = companyId();
    return c.compare(QLatin1String("MERTAL"), Qt::CaseInsensitive) == 0 ||
           c.compare(QLatin1String("MERTAL_7"), Qt::CaseInsensitive) == 0;
}

// The weight unit bit of a "ChkWeightN" box, -1 for any other name.
int weightBit(const QString &objectName) {
    if (!objectName.startsWith(QLatin1String("ChkWeight")))
        return -1;
    bool ok = false;
    // At most two digits after the nine-letter prefix are read: "ChkWeight10" gives 10. The bound
    // below 31 keeps 1 << n within a positive int.
    const int n = objectName.mid(9, 2).toInt(&ok);
    return ok && n >= 0 && n < 31 ? n : -1;
}

} // namespace

// The largest number of fields a barcode format may have, by the key of its edit: "Barcode112"
// allows 15, "Barcode105" and keys of another form allow 6.
int barcodeEditMaxFields(const QString &flag) {
    if (flag.startsWith(QLatin1String("Barcode"))) {
        bool ok = false;
        const int n = flag.mid(7, 3).toInt(&ok);
        if (ok && n >= 111 && n <= 118)
            return 15;
    }
    return 6;
}

Scalefunsetting::Scalefunsetting(QWidget *parent) : QDialog(parent), ui(new Ui::Scalefunsetting) {
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    // Must run before the settings are loaded, because it sets the upper limits of the barcode
    // type boxes and a spin box cuts a loaded value to its limit.
    setupWidgets();
    initSettings();
    setupValidators();
}

Scalefunsetting::~Scalefunsetting() {
    delete ui;
}

// Searches the page at every depth, so a line edit added there is also connected to the format
// check and checked on saving.
QList<QLineEdit *> Scalefunsetting::barcodeEdits() const {
    return ui->page_CustomBar->findChildren<QLineEdit *>();
}

// A fixed list: a new unlock password edit gets its padding and its validator only when it is
// added here.
QList<QLineEdit *> Scalefunsetting::passwordEdits() const {
    return {ui->edtLockSystemPwd, ui->edtLockAccount, ui->edtLockPlU,
            ui->edtLockDiscount,  ui->edtLockChangePrice, ui->edtLockTare};
}

// All six buttons are reset first, the chosen one among them, so the highlight has to be set after
// the loop. The reset also gives them the chosen button's font.
void Scalefunsetting::highlightTabButton(QToolButton *button) {
    const QList<QToolButton *> all = {ui->btnBasicSetting1, ui->btnBasicSetting2, ui->btnAdvanceFun,
                                      ui->btnWeightUnit,    ui->btnCustBar99,     ui->btnSecurity};
    for (QToolButton *b : all) {
        b->setArrowType(Qt::NoArrow);
        b->setStyleSheet(QString());
        b->setFont(button->font());
    }
    button->setStyleSheet(QStringLiteral("color: rgb(26, 187, 255);"));
    button->setArrowType(Qt::RightArrow);
}

// Page and button are switched together in each of these slots, so that the highlight matches the
// page on show. setupWidgets calls this one to choose the first page.
void Scalefunsetting::on_btnBasicSetting1_clicked() {
    ui->stackedWidget->setCurrentWidget(ui->page_BasicSetting1);
    highlightTabButton(ui->btnBasicSetting1);
}
void Scalefunsetting::on_btnBasicSetting2_clicked() {
    ui->stackedWidget->setCurrentWidget(ui->page_BasicSetting2);
    highlightTabButton(ui->btnBasicSetting2);
}
void Scalefunsetting::on_btnAdvanceFun_clicked() {
    ui->stackedWidget->setCurrentWidget(ui->page_AdvanceFun);
    highlightTabButton(ui->btnAdvanceFun);
}
void Scalefunsetting::on_btnWeightUnit_clicked() {
    ui->stackedWidget->setCurrentWidget(ui->page_WeightUnit);
    highlightTabButton(ui->btnWeightUnit);
}
void Scalefunsetting::on_btnCustBar99_clicked() {
    ui->stackedWidget->setCurrentWidget(ui->page_CustomBar);
    highlightTabButton(ui->btnCustBar99);
}
void Scalefunsetting::on_btnSecurity_clicked() {
    ui->stackedWidget->setCurrentWidget(ui->Page_Security);
    highlightTabButton(ui->btnSecurity);
}

void Scalefunsetting::on_CboxTotalPricePrecision_currentIndexChanged(int) {}
void Scalefunsetting::on_chkLockSystem_clicked() {}
void Scalefunsetting::on_edtLockSystemPwd_returnPressed() {}
void Scalefunsetting::on_CboxTotalPricePrecision_activated(const QString &) {}
void Scalefunsetting::on_ChkZeroCheck_clicked() {}
void Scalefunsetting::on_btnGenBinFile_clicked(bool) {}

void Scalefunsetting::setupToolTips() {
    ui->spinboxRounding->setToolTip(
        tr("1: 2.445 gives 2.5, 2.444 gives 2.4\n"
           "2-4: reserved\n"
           "5: 2.45 gives 2.5, 2.44 gives 2.4\n"
           "6: 2.46 gives 2.5, 2.45 gives 2.4\n"
           "7: 2.47 gives 2.5, 2.46 gives 2.4\n"
           "8: 2.48 gives 2.5, 2.47 gives 2.4\n"
           "9: 2.49 gives 2.5, 2.48 gives 2.4\n"
           "10: All round off\n"
           "11: 1.00-1.24 gives 1.00, 1.25-1.74 gives 1.50, 1.75-2.0 gives 2.00\n"
           "12-19: 2.4X gives 2.5 (X is the mode minus 10)\n"
           "20: 2.41 gives 2.5"));
    // Built from the combo box itself, so the tool tip follows the item list of the form. The
    // numbers are the item indexes and start at 0.
    QStringList options;
    for (int i = 0; i < ui->CboxHardWareOption->count(); ++i)
        options << QStringLiteral("%1: %2").arg(i).arg(ui->CboxHardWareOption->itemText(i));
    ui->CboxHardWareOption->setToolTip(options.join(QLatin1Char('\n')));

    QStyle *st = style();
    ui->btnSave->setIcon(st->standardIcon(QStyle::SP_DialogSaveButton));
    ui->btnUpload->setIcon(st->standardIcon(QStyle::SP_ArrowUp));
    ui->btnDownload->setIcon(st->standardIcon(QStyle::SP_ArrowDown));
    ui->btnReset->setIcon(st->standardIcon(QStyle::SP_BrowserReload));
    ui->btnClose->setIcon(st->standardIcon(QStyle::SP_DialogCloseButton));
}

// Fits the form to the edition: hides what it does not offer, sets limits and moves widgets into
// freed grid cells. Without a version configuration the features that depend on it stay hidden.
void Scalefunsetting::setupWidgets() {
    setupToolTips();
    const YxConfigValues s = switches();
    VerContrlConfig *v = g_VerContrlConfig;
    const QString company = s.companyID;

    ui->ChkNoGapLabel->hide();
    ui->lblTicketAlign->setVisible(s.isTicketAlign);
    ui->CboxTicketAlign->setVisible(s.isTicketAlign);
    ui->lblATOZ->setVisible(v && v->isShowInputA_Z());
    // Hidden widgets remain children of the form, so initFlags still finds them by name and gives
    // them their key and default.
    for (QWidget *w : {static_cast<QWidget *>(ui->lblPrintingDensity), static_cast<QWidget *>(ui->spinboxPrintingDensity),
                       static_cast<QWidget *>(ui->label_18), static_cast<QWidget *>(ui->spinboxSaleDataAdjust),
                       static_cast<QWidget *>(ui->ChkUpdatePCTime)})
        w->hide();
    ui->spinboxCopies->setVisible(s.isShowSetFun_Copies);
    ui->lblCopies->setVisible(s.isShowSetFun_Copies);

    for (QLineEdit *e : barcodeEdits())
        connect(e, &QLineEdit::editingFinished, this, &Scalefunsetting::on_edtbareditingFinished);
    for (QLineEdit *e : passwordEdits())
        connect(e, &QLineEdit::editingFinished, this, &Scalefunsetting::on_edtPwdEditingFinished);

    on_btnBasicSetting1_clicked();

    if (s.certiStatus == 1) {
        // Only the boxes for bits 3 and 10 stay visible. The hidden ones still take part in
        // loading and saving: bit 0 of the default 1033 is kept although its box cannot be seen.
        for (QCheckBox *b : ui->page_WeightUnit->findChildren<QCheckBox *>()) {
            const int bit = weightBit(b->objectName());
            if (bit >= 0 && bit != 3 && bit != 10)
                b->hide();
        }
        // The grid holds the boxes; swapping places keeps the two left in the first row.
        auto *grid = qobject_cast<QGridLayout *>(ui->scrollContentsWeight->layout());
        if (grid) {
            grid->removeWidget(ui->ChkWeight3);
            grid->removeWidget(ui->ChkWeight10);
            grid->addWidget(ui->ChkWeight3, 0, 0);
            grid->addWidget(ui->ChkWeight10, 0, 1);
        }
        for (QWidget *w : {ui->ChkSYS_67_78, ui->ChkSYS_68_12, ui->ChkSYS_68_34, ui->ChkSYS_68_56, ui->ChkSYS_68_78})
            w->hide();
    }
    ui->ChkEnableDiscount->setVisible(s.isShowDiscountLabel);
    ui->CboxAllDiscountLabel->setVisible(s.isShowDiscountLabel);
    ui->lblDiscountlabel->setVisible(s.isShowDiscountLabel);
    ui->ChkZeroCheck->setVisible(s.nation == QLatin1String("PIRDA"));
    ui->ChkNetSendWeight->setVisible(s.isNetSendWeight);

    // Custom barcode page: the formats take the width, the decimals column
    // only what its heading needs on two lines.
    ui->label_131->setWordWrap(true);
    if (auto *barGrid = qobject_cast<QGridLayout *>(ui->scrollContentsBar->layout()))
        barGrid->setColumnStretch(1, 1);
    for (QSpinBox *b : ui->page_CustomBar->findChildren<QSpinBox *>())
        b->setMaximumWidth(110);

    // Opens barcode types 111 to 118 along with their group of formats and help labels.
    const bool extended = v && v->isExtendNewCusBar();
    ui->grpbarNew->setVisible(extended);
    ui->scrollContentsBar->setMinimumHeight(extended ? 800 : 0);
    ui->lblFixed13Lfcode->setVisible(extended);
    ui->lblFixed8Weight->setVisible(extended);
    // A spin box cuts a value above its maximum, so a stored type of 115 shows as 110 where the
    // extension is off.
    for (QSpinBox *b : {static_cast<QSpinBox *>(ui->SpinboxWeightBarType), static_cast<QSpinBox *>(ui->spinBoxPcsBarType),
                        static_cast<QSpinBox *>(ui->spinBoxfreepluBarType)})
        b->setMaximum(extended ? 118 : 110);

    // The company id must match in exact case here. This block follows the one above because it
    // hides a label which that one may have shown.
    const bool ombrek = company == QLatin1String("OMBREK");
    ui->CboxBarDecimalDigits->setVisible(ombrek);
    ui->lblBarDigits->setVisible(ombrek);
    if (ombrek)
        ui->lblFixed13Lfcode->hide();

    ui->btnGenBinFile->setVisible(v && v->isShowLablebin());
    ui->ChkSyncPrintUnitPrice->hide();
    ui->lblLfcodePrnLen->setVisible(v && v->isShowLfcodePRNLen());
    ui->spinboxLfcodePrnLen->setVisible(v && v->isShowLfcodePRNLen());
    // The format 99 row and the two tax price labels exclude each other.
    if (s.isShowVAT) {
        ui->lblBar99->hide();
        ui->edtBar99->hide();
        ui->spinBox99->hide();
    } else {
        ui->lblUPAfterTax->hide();
        ui->lblUPBeforTax->hide();
    }
    ui->ChkNoRound->setVisible(v && v->isShowNoRound());
    ui->ChkFloatingClerk->setVisible(v && v->isShowFloatingClerk());
    ui->lblQrcodeOpPCSWeight->setVisible(v && v->isShowQrcodeOpPCSWeight());
    ui->CboxQrcodeOpPCSWeight->setVisible(v && v->isShowQrcodeOpPCSWeight());
    ui->ChkPrnOriginalPrice->setVisible(v && v->isPrnOriginalPrice());

    // The page is a grid: a widget moved "to the place of" another takes that
    // widget's cell.
    auto *grid = qobject_cast<QGridLayout *>(ui->scrollContents1->layout());
    // Gives false and leaves row and column untouched when there is no grid or the widget is not
    // in it. A hidden widget still has its cell and can be found.
    auto cellOf = [grid](QWidget *w, int &row, int &column) {
        int rowSpan = 0, columnSpan = 0;
        const int index = grid ? grid->indexOf(w) : -1;
        if (index < 0)
            return false;
        grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
        return true;
    };
    // Uses the grid without a null check, so it may be called only after cellOf has returned true.
    auto place = [grid](QWidget *w, int row, int column, int columnSpan = 1) {
        grid->removeWidget(w);
        grid->addWidget(w, row, column, 1, columnSpan);
    };
    if (grid) {
        // The two value columns share the width; a long item list (the
        // hardware options) no longer squeezes the left column.
        grid->setColumnStretch(1, 1);
        grid->setColumnStretch(3, 1);
        for (QComboBox *c : ui->scrollContents1->findChildren<QComboBox *>()) {
            c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            c->setMinimumContentsLength(12);
        }
    }
    int row = 0, column = 0;
    if (isMertal()) {
        // The by-piece free-sale department takes the row of the bar decimal
        // digits, which no such edition shows, under its by-weight twin.
        if (cellOf(ui->lblBarDigits, row, column))
            place(ui->lblfreepluPCSDepNo, row, column);
        if (cellOf(ui->CboxBarDecimalDigits, row, column))
            place(ui->spinBoxfreepluPCSDeptNo, row, column);
        ui->lblfreepluDepNo->setText(tr("Free sales PLU by-weight Dept"));
    } else {
        ui->lblfreepluPCSDepNo->hide();
        ui->spinBoxfreepluPCSDeptNo->hide();
    }
    // The volume has no caption of its own: it stands beside "Voice settings".
    ui->lblVolumeSet->hide();
    if (company.compare(QLatin1String("MERTAL"), Qt::CaseInsensitive) == 0) {
        // Voice and volume take the row of the discount label switch; when
        // that switch is shown they keep a row of their own.
        QWidget *anchor = ui->ChkEnableDiscount->isHidden() ? static_cast<QWidget *>(ui->ChkEnableDiscount)
                                                             : static_cast<QWidget *>(ui->ChkVoiceSwitch);
        // The anchor was chosen with isHidden, which reads the widget's own hide flag and so works
        // before the dialog is shown, when isVisible is false for every widget. The discount
        // switch must therefore have its visibility set earlier in this method. Only the anchor's
        // row is used; the columns are fixed at 2 and 3.
        if (cellOf(anchor, row, column)) {
            place(ui->ChkVoiceSwitch, row, 2);
            place(ui->spinboxVolumeSet, row, 3);
        }
    } else {
        ui->ChkVoiceSwitch->hide();
        ui->spinboxVolumeSet->hide();
    }
    if (!ombrek) {
        ui->CboxBeforeDisUnitPrice->hide();
        ui->lblBeforeDisUnitPrice->hide();
    }
}

// Walks the shared table of setting keys and gives each widget named there its key and default.
// Rows without a widget name, or whose widget is not on this form, are passed over.
void Scalefunsetting::initFlags() {
    // The defaults of the unlock passwords come from SYSTEM.CFG, never from here.
    BaseConfig *config = g_Config;
    for (int i = 0; i < functionSettingKeyCount(); ++i) {
        const FunctionSettingKey &row = functionSettingKeys()[i];
        if (!row.widget || !*row.widget)
            continue;
        QWidget *w = findChild<QWidget *>(QLatin1String(row.widget));
        if (!w)
            continue;
        const QString key = QLatin1String(row.key);
        // An absent key shows what the scale is sent for it.
        const int def = functionSettingDefaultValue(row);
        // The kind in the table and the class of the widget must agree; where the cast fails, the
        // widget gets no key from here.
        switch (row.kind) {
        case FunctionKeyKind::Combo:
            if (auto *c = qobject_cast<YxComboBox *>(w))
                c->setFlagAndDefault(key, def);
            break;
        case FunctionKeyKind::Check:
            if (auto *c = qobject_cast<YxCheckBox *>(w))
                c->setFlagAndDefault(key, def != 0);
            break;
        case FunctionKeyKind::Spin:
            if (auto *c = qobject_cast<YxSpinBox *>(w))
                c->setFlagAndDefault(key, def);
            break;
        case FunctionKeyKind::Edit:
            if (auto *c = qobject_cast<YxLineEdit *>(w)) {
                // Text settings start out empty, except passwords: those take the configured
                // unlock password, or the shipped constant when there is no configuration.
                QString def;
                if (row.encoding == ParamEncoding::Password)
                    def = config ? defaultUnlockPassword(*config) : QString::fromLatin1(kShippedUnlockPassword);
                c->setFlagAndDefault(key, def);
            }
            break;
        default:
            break;
        }
    }
}

// The keys and defaults are assigned before the load, so the widgets carry them when the values
// arrive.
void Scalefunsetting::initSettings() {
    initFlags();
    if (g_Config)
        loadSettings(*g_Config);
    // The clicked slots that normally do this fire on a user's click, not when loading sets a box,
    // so the enabled state has to be derived here once.
    ui->CboxWeightLabeltype->setEnabled(ui->ChkEnabledLabeltype->isChecked());
    ui->CboxPCSLabeltype->setEnabled(ui->ChkEnabledLabeltype->isChecked());
    ui->SpinboxWeightBarType->setEnabled(ui->ChkBarcodeType->isChecked());
    ui->spinBoxPcsBarType->setEnabled(ui->ChkBarcodeType->isChecked());

    const YxConfigValues s = switches();
    // The limit follows the configured code length. The GAVOSK edition sets its own limit of 13
    // for the item code and shows the date key labels as well.
    setBarcodeFieldMaxLength(BarcodeRow::PluCode, s.lfcodeLen);
    const bool gavosk = s.companyID.compare(QLatin1String("GAVOSK"), Qt::CaseInsensitive) == 0;
    setDateKeyLabelsVisible(gavosk);
    if (gavosk) {
        ui->lblCode->setText(QStringLiteral("I: Code (13)"));
        setBarcodeFieldMaxLength(BarcodeRow::ItemCode, 13);
    }
    ui->ChkboxDiscountPluToDept->hide();
    ui->lblRFOS->setVisible(s.companyID.compare(QLatin1String("feluna"), Qt::CaseInsensitive) == 0);
}

// Collects the edition's switches, builds one pattern per range of formats and shares each
// validator among the edits of that range. The dialog owns the validators, since setValidator does
// not take ownership.
void Scalefunsetting::setupValidators() {
    const YxConfigValues s = switches();
    VerContrlConfig *v = g_VerContrlConfig;
    BarcodeValidatorSwitches sw;
    sw.companyId = s.companyID;
    sw.isShowInputA_Z = v && v->isShowInputA_Z();
    sw.barATOZIsLowercase = v && v->barATOZIsLowercase();
    sw.isShowVAT = s.isShowVAT;
    auto *v99 = new QRegExpValidator(QRegExp(barcode99Pattern()), this);
    auto *v101 = new QRegExpValidator(QRegExp(barcode101To110Pattern(sw)), this);
    auto *v111 = new QRegExpValidator(QRegExp(barcode111To118Pattern(sw)), this);
    auto *vPwd = new QRegExpValidator(QRegExp(unlockPasswordPattern()), this);
    ui->edtBar99->setValidator(v99);
    for (QLineEdit *e : barcodeEdits()) {
        // The digits follow the six letters of "edtBar": "edtBar105" gives 105. A name without a
        // number gives 0 and falls in neither range, and edtBar99 keeps the validator set above.
        const int n = e->objectName().mid(6).toInt();
        if (n >= 101 && n <= 110)
            e->setValidator(v101);
        else if (n >= 111 && n <= 118)
            e->setValidator(v111);
    }
    for (QLineEdit *e : passwordEdits())
        e->setValidator(vPwd);
}

bool Scalefunsetting::isSymbolCode(const QString &text) const {
    // The leading :: selects the free function; without it the method would call itself.
    return ::isSymbolCode(text);
}

bool Scalefunsetting::checkBarcodeFormat(const QString &format, QString &message, int maximum) const {
    return ::checkBarcodeFormat(format, message, maximum);
}

void Scalefunsetting::setDateKeyLabelsVisible(bool visible) {
    ui->lblProductionDate11->setVisible(visible);
    ui->lblBestBeforDate15->setVisible(visible);
    ui->lblExpDate17->setVisible(visible);
}

// Copies a configuration into the widgets without changing the configuration, so the same code
// serves the program's own settings, an imported file and the reset file.
void Scalefunsetting::loadSettings(BaseConfig &config) {
    loadBoundWidgets(this, config, kDefault);

    // Each box shows one bit of the mask: 1033 >> 3 is 129, which is odd, so box 3 is checked;
    // 1033 >> 1 is 516, which is even, so box 1 is not.
    const int mask = config.getInt(kDefault, kWeightUnitFlag, kWeightUnitDefault);
    for (QCheckBox *b : ui->page_WeightUnit->findChildren<QCheckBox *>()) {
        const int bit = weightBit(b->objectName());
        if (bit >= 0)
            b->setChecked((mask >> bit) & 1);
    }
    QComboBox *combos[3] = {ui->CboxWeightLabeltype, ui->CboxPCSLabeltype, ui->CboxAllDiscountLabel};
    for (int i = 0; i < 3; ++i) {
        const QString text = config.getString(kDefault, QLatin1String(kLabelTypeKeys[i]));
        // An absent or empty name clears the choice, while a name the list does not hold leaves
        // the current choice as it is.
        if (text.isEmpty()) {
            combos[i]->setCurrentIndex(-1);
        } else {
            const int idx = combos[i]->findText(text);
            if (idx >= 0)
                combos[i]->setCurrentIndex(idx);
        }
    }
    // Setting the box from a file does not run its clicked slot, so the volume is brought in line
    // here.
    ui->spinboxVolumeSet->setEnabled(ui->ChkVoiceSwitch->isChecked());
}

// Puts the widgets' values into the given configuration. It neither checks the formats nor calls
// sync; both are left to the caller.
void Scalefunsetting::saveSettings(BaseConfig &config) {
    saveBoundWidgets(this, config, kDefault);

    // The mask is rebuilt from nothing, so a bit without a box on the page is dropped. Boxes 0, 3
    // and 10 give 1 + 8 + 1024 = 1033.
    int mask = 0;
    for (QCheckBox *b : ui->page_WeightUnit->findChildren<QCheckBox *>()) {
        const int bit = weightBit(b->objectName());
        if (bit >= 0 && b->isChecked())
            mask |= 1 << bit;
    }
    config.setValue(kDefault, kWeightUnitFlag, mask);
    QComboBox *combos[3] = {ui->CboxWeightLabeltype, ui->CboxPCSLabeltype, ui->CboxAllDiscountLabel};
    for (int i = 0; i < 3; ++i)
        config.setValue(kDefault, QLatin1String(kLabelTypeKeys[i]), combos[i]->currentText());
    // This switch goes to the [Function] group, unlike the values above.
    config.setValue(kFunction, QLatin1String(kUseMessage2FunctionKey), ui->ChkMessage2->isChecked() ? 1 : 0);
}

// Stops at the first fault, tells the user and returns false, so the caller must not go on to
// write anything.
bool Scalefunsetting::validateSettings() {
    // The two departments may both be 0; only an equal number other than 0 is refused. Other
    // editions hide the by-piece box, so they skip the comparison.
    if (isMertal() && ui->spinBoxfreepluDeptNo->value() != 0 &&
        ui->spinBoxfreepluDeptNo->value() == ui->spinBoxfreepluPCSDeptNo->value()) {
        showError(this, QString(),
                  tr("Free sales PLU by-weight Dept and Free sales PLU by-piece Dept cannot be the same"));
        ui->spinBoxfreepluDeptNo->setFocus();
        return false;
    }
    for (QLineEdit *e : barcodeEdits()) {
        // An edit without this property gives an empty key and falls under the limit of 6 fields.
        const QString flag = e->property("Flag").toString();
        QString message;
        if (!checkBarcodeFormat(e->text(), message, barcodeEditMaxFields(flag))) {
            showError(this, QString(), message);
            return false;
        }
    }
    return true;
}

// Checks a format as soon as the user leaves the edit. The text is kept and the focus goes back
// for correction; the check in validateSettings still decides whether the settings are saved.
void Scalefunsetting::on_edtbareditingFinished() {
    // One slot serves all the edits, and sender() tells which one was left. It is null when the
    // slot is called directly.
    auto *edit = qobject_cast<QLineEdit *>(sender());
    if (!edit)
        return;
    QString message;
    if (!checkBarcodeFormat(edit->text(), message, barcodeEditMaxFields(edit->property("Flag").toString()))) {
        showInfo(this, QString(), message);
        edit->setFocus();
    }
}

void Scalefunsetting::on_edtPwdEditingFinished() {
    auto *edit = qobject_cast<QLineEdit *>(sender());
    if (!edit)
        return;
    // Zeros are added at the end up to four characters: "12" becomes "1200" and an empty text
    // "0000". Setting the text does not emit editingFinished, so the slot does not start itself
    // again.
    QString text = edit->text();
    while (text.size() < 4)
        text.append(QLatin1Char('0'));
    edit->setText(text);
}

void Scalefunsetting::on_ChkBarcodeType_clicked() {
    ui->SpinboxWeightBarType->setEnabled(ui->ChkBarcodeType->isChecked());
    ui->spinBoxPcsBarType->setEnabled(ui->ChkBarcodeType->isChecked());
}

void Scalefunsetting::on_ChkEnabledLabeltype_clicked() {
    ui->CboxWeightLabeltype->setEnabled(ui->ChkEnabledLabeltype->isChecked());
    ui->CboxPCSLabeltype->setEnabled(ui->ChkEnabledLabeltype->isChecked());
}

void Scalefunsetting::on_ChkEnableDiscount_clicked() {
    ui->CboxAllDiscountLabel->setEnabled(ui->ChkEnableDiscount->isChecked());
}

void Scalefunsetting::on_ChkVoiceSwitch_clicked() {
    ui->spinboxVolumeSet->setEnabled(ui->ChkVoiceSwitch->isChecked());
}

void Scalefunsetting::on_btnSave_clicked() {
    // The formats are checked first, so the user hears of a fault even when there is no
    // configuration to write to.
    if (validateSettings() && g_Config) {
        saveSettings(*g_Config);
        g_Config->sync();
    }
}

namespace {

// A function settings file is text (far smaller than this bound) whose
// [Default] group holds at least one function setting, as Export writes it.
// Anything else would load as all defaults and look imported.
bool isFunctionSettingsFile(const QString &path) {
    // 1 << 20 is 1,048,576 bytes. The size and text check comes first, so that a large or binary
    // file is turned away before it is opened as settings.
    constexpr qint64 MaxFunctionSettingsBytes = qint64(1) << 20;
    if (!readTextFile(path, MaxFunctionSettingsBytes).ok())
        return false;
    // Opened as settings, a foreign file would be told as the program's own
    // settings falling back to defaults; here it is only a refused import.
    if (!settingsFileRefusal(path).isEmpty())
        return false;
    const BaseConfig file(path);
    // One known key is enough; unknown keys beside it do not lead to a refusal.
    for (const QString &key : file.childKeys(kDefault)) {
        if (findFunctionSettingKey(key))
            return true;
    }
    return false;
}

} // namespace

void Scalefunsetting::on_btnClose_clicked() {
    close();
}

void Scalefunsetting::on_btnExport_clicked() {
    const QString name = prompt().saveFileName(this, tr("ini File"), QString(), tr("VKT500 Files (*.cfg)"));
    // An empty name means the user cancelled the file dialog.
    if (name.isEmpty())
        return;
    BaseConfig file(name);
    // Writes what the widgets show now, which may differ from the saved settings; the program's
    // own configuration is not touched.
    saveSettings(file);
    file.sync();
}

void Scalefunsetting::on_btnImport_clicked() {
    const QString name =
        prompt().openFileName(this, tr("ini File"), QString(), tr("ini Files(*.cfg *.ini);;All File(*.*)"));
    if (name.isEmpty())
        return;
    // The check comes before the load, so a refused file leaves the widgets as they were.
    if (!isFunctionSettingsFile(name)) {
        prompt().message(this, Prompt::Kind::Warning, tr("Warning"), tr("Open File Error"));
        return;
    }
    BaseConfig file(name);
    // Only the widgets change. The imported values reach the program's configuration when the user
    // saves, downloads or generates the binary file.
    loadSettings(file);
}

void Scalefunsetting::on_btnReset_clicked() {
    // Reads the defaults from a file in the program folder into the widgets and, like an import,
    // saves nothing. Where that file has no weight unit mask, 1033 applies.
    BaseConfig file(programDir() + QStringLiteral("/funsetdef.cfg"));
    loadSettings(file);
}

void Scalefunsetting::on_btnUpload_clicked() {
    runSingleScaleJob(CommUploadParam);
    // The widgets are loaded again once the job has returned, whatever its outcome, so they show
    // what the configuration then holds and unsaved edits are replaced.
    if (g_Config) {
        g_Config->sync();
        loadSettings(*g_Config);
    }
}

void Scalefunsetting::on_btnDownload_clicked() {
    if (g_Config) {
        // Saved and synced before the job starts, so that the configuration already holds what is
        // on the screen.
        saveSettings(*g_Config);
        g_Config->sync();
    }
    runSingleScaleJob(CommDownloadParam);
}

void Scalefunsetting::on_btnGenBinFile_clicked() {
    // A format the checker refused never reaches a file: neither SYSTEM.CFG
    // nor the parameter file is written, and the file is not asked for.
    if (!g_Config || !validateSettings())
        return;
    // The settings are saved before the file name is asked for, so they stay saved if the user
    // cancels there.
    saveSettings(*g_Config);
    g_Config->sync();
    const QString name =
        prompt().saveFileName(this, tr("Save File"), g_Config->funBinFile(), tr("bin Files (*.bin)"));
    if (name.isEmpty())
        return;
    // The chosen name is kept before the file is written, so the next dialog proposes it even if
    // the writing fails.
    g_Config->setFunBinFile(name);
    g_Config->sync();
    // The thread is not started here: the direct call runs in the dialog's own thread, so the
    // result is known when it returns and the object can live on the stack.
    YxCommucationProcess process;
    // The file is replaced whole or not at all; the user must know which.
    if (process.downloadScaleConfig(0, 0, true) != 0)
        prompt().message(this, Prompt::Kind::Warning, tr("Warning"), tr("Save File Error"));
}
