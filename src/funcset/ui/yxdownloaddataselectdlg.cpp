/*
 * Lets the user tick the kinds of data to download and carries the choice between check boxes,
 * stored configuration and the program-wide downloadChoice flags, which share one index. The
 * constructor hides rows that do not apply, lays out the rest, loads the stored choices and sets
 * the flags, so these change before OK is pressed. OK copies the boxes to the flags and the
 * configuration; Cancel copies nothing. The other buttons open the settings that belong to a row.
 */
#include "funcset/ui/yxdownloaddataselectdlg.h"
#include "ui_YxDownloadDataSelectDlg.h"

#include "comm/downloadchoice.h"
#include "app/launcher.h"
#include "dialogs/ui/preferencesdialog.h"
#include "app/programdir.h"
#include "funcset/ui/scalefunsetting.h"
#include "app/vercontrlconfig.h"
#include "app/yxconfig.h"

#include <QFileInfo>

namespace {

const QString kLanguageGroup = QStringLiteral("Language");
const QString kLanguageKey = QStringLiteral("Language");

// Keys in the order in which they are written back.
const int kSaveOrder[DownloadChoice::Count] = {1, 2, 3, 4, 5, 6, 7, 9, 0, 8, 10, 11, 12};

// Vertical distance between two rows of check boxes on the form.
constexpr int kRowPitch = 25;

} // namespace

YxDownloadDataSelectDlg::YxDownloadDataSelectDlg(QWidget *parent)
    : QDialog(parent), ui(new Ui::YxDownloadDataSelectDlg),
      m_factoryTool(programDir() + QStringLiteral("/Korbex.exe")) {
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);

    VerContrlConfig *v = g_VerContrlConfig;
    const QString language = g_Config
                                 ? g_Config->getString(kLanguageGroup, kLanguageKey, QStringLiteral("en_US"))
                                 : QStringLiteral("en_US");
    // For Chinese, compared without regard to case, the box stays as the form has it. For other
    // languages it shows only when the version configuration exists and asks for it.
    if (language.compare(QLatin1String("zh_cn"), Qt::CaseInsensitive) != 0)
        ui->EnterModeChBox->setVisible(v && v->isShowPinYinInputmethod());

    const bool exchange = g_Config && g_Config->isShowExchangeSet();
    ui->ExchangeRateChBox->setVisible(exchange);
    ui->ChangeRateBtn->setVisible(exchange);

    const bool factory = QFileInfo::exists(m_factoryTool);
    ui->FactoryParamBtn->setVisible(factory);
    ui->FactoryParamChBox->setVisible(factory);

    ui->StoreNameChBox->setVisible(v && v->isShowBathHeadInfo());
    const bool serial = v && v->isShowSerialNumber();
    ui->SerialNumberChBox->setVisible(serial);
    const bool ai = v && v->isUseAI();
    ui->AilabelFtpParamBtn->setVisible(ai);
    ui->AIlabelfileChBox->setVisible(ai);
    // Must follow the setVisible() calls above, since the layout is worked out from which boxes
    // are hidden.
    placeSharedRows();

    setWindowTitle(tr("Download Data"));

    loadChoices();
    // A choice whose box the edition hides cannot be sent.
    if (!factory)
        ui->FactoryParamChBox->setChecked(false);
    if (!serial)
        ui->SerialNumberChBox->setChecked(false);
    if (!ai)
        ui->AIlabelfileChBox->setChecked(false);
    // loadChoices() has already copied the boxes to the flags, so they are copied again now that
    // hidden choices are unticked.
    updateChoiceFlags();
}

YxDownloadDataSelectDlg::~YxDownloadDataSelectDlg() {
    delete ui;
}

// Store name, serial number and AI label files take the row of the exchange
// rate. When more than one of these four rows is shown, each further one gets
// a row of its own below, and what lies lower moves down with the dialog's
// lower edge, so that no box covers another.
void YxDownloadDataSelectDlg::placeSharedRows() {
    const int rowY = ui->ExchangeRateChBox->y();
    struct Row {
        QList<QWidget *> widgets;
        bool shown;
    };
    // isHidden() is used because the dialog is not on screen yet: isVisible() would be false for
    // every box, while isHidden() tells only of those hidden on purpose.
    const QList<Row> rows = {
        {{ui->ExchangeRateChBox, ui->ChangeRateBtn}, !ui->ExchangeRateChBox->isHidden()},
        {{ui->StoreNameChBox}, !ui->StoreNameChBox->isHidden()},
        {{ui->SerialNumberChBox}, !ui->SerialNumberChBox->isHidden()},
        {{ui->AIlabelfileChBox, ui->AilabelFtpParamBtn}, !ui->AIlabelfileChBox->isHidden()},
    };
    int placed = 0;
    for (int i = 0; i < rows.size(); ++i) {
        if (!rows[i].shown)
            continue;
        // Counts only shown rows, so hidden ones leave no gap. With the exchange rate hidden and
        // store name and AI label files shown, these land at rowY and rowY + 25.
        if (i > 0) // the exchange rate row keeps its own button offset
            for (QWidget *w : rows[i].widgets)
                w->move(w->x(), rowY + placed * kRowPitch);
        ++placed;
    }
    // The form already has room for one of the rows, so only further ones need space: three shown
    // rows give (3 - 1) * 25 = 50 pixels.
    const int extra = placed > 1 ? (placed - 1) * kRowPitch : 0;
    if (extra == 0)
        return;
    for (QWidget *w :
         {static_cast<QWidget *>(ui->FactoryParamBtn), static_cast<QWidget *>(ui->FactoryParamChBox),
          static_cast<QWidget *>(ui->OKBtn), static_cast<QWidget *>(ui->CancelBtn)})
        w->move(w->x(), w->y() + extra);
    resize(width(), height() + extra);
}

QCheckBox *YxDownloadDataSelectDlg::choiceBox(int index) const {
    // The order must match that of downloadChoice.at() and DownloadChoice::key(), or a box would
    // set another kind's flag. An index out of range gives null; the loops here stay below Count
    // and so use the result unchecked.
    QCheckBox *boxes[DownloadChoice::Count] = {
        ui->FactoryParamChBox, ui->pluChBox,        ui->LabelD0ChBox,    ui->LabelD1ChBox,
        ui->FunSetChBox,       ui->signleFontChBox, ui->doubleFontChBox, ui->UserWeightUnitChBox,
        ui->ExchangeRateChBox, ui->EnterModeChBox,  ui->StoreNameChBox,  ui->SerialNumberChBox,
        ui->AIlabelfileChBox};
    return index >= 0 && index < DownloadChoice::Count ? boxes[index] : nullptr;
}

void YxDownloadDataSelectDlg::loadChoices() {
    const bool factoryDefault = QFileInfo::exists(m_factoryTool);
    for (int i = 0; i < DownloadChoice::Count; ++i) {
        // The flag is recognised by its address, so the defaults do not depend on index numbers.
        // With nothing stored, PLU is ticked, factory is ticked only if its tool exists, and the
        // rest are off.
        std::atomic<bool> &member = downloadChoice.at(i);
        bool def = false;
        if (&member == &downloadChoice.plu)
            def = true;
        else if (&member == &downloadChoice.factory)
            def = factoryDefault;
        const bool on =
            g_Config ? g_Config->getBool(DownloadChoice::group(), DownloadChoice::key(i), def) : def;
        choiceBox(i)->setChecked(on);
    }
    updateChoiceFlags();
}

void YxDownloadDataSelectDlg::saveChoices() {
    // Done before the configuration is looked at, so the flags follow the boxes even when there is
    // none to store in.
    updateChoiceFlags();
    if (!g_Config)
        return;
    for (int i : kSaveOrder) {
        // A choice whose box this edition hides is not sent, but keeps what
        // is stored for an edition that shows it.
        QCheckBox *box = choiceBox(i);
        // The constructor unticked these boxes when hiding them, so saving the box would lose the
        // stored choice. A serial number choice stored as true is read back and written as true,
        // while its flag stays false.
        const bool hiddenOff = (box == ui->FactoryParamChBox || box == ui->SerialNumberChBox ||
                                box == ui->AIlabelfileChBox) &&
                               box->isHidden();
        const bool on = hiddenOff ? g_Config->getBool(DownloadChoice::group(), DownloadChoice::key(i), false)
                                  : box->isChecked();
        g_Config->setValue(DownloadChoice::group(), DownloadChoice::key(i), on);
    }
    g_Config->sync();
}

void YxDownloadDataSelectDlg::updateChoiceFlags() {
    for (int i = 0; i < DownloadChoice::Count; ++i)
        downloadChoice.at(i).store(choiceBox(i)->isChecked());
}

void YxDownloadDataSelectDlg::on_OKBtn_clicked() {
    // Saved before accept(), so the flags are up to date when exec() returns to the caller.
    saveChoices();
    accept();
}

void YxDownloadDataSelectDlg::on_CancelBtn_clicked() {
    reject();
}

void YxDownloadDataSelectDlg::on_FunSetBtn_clicked() {
    Scalefunsetting dlg(nullptr);
    dlg.exec();
}

void YxDownloadDataSelectDlg::openPreferences(int page) {
    preferencesDialog dlg(page, nullptr);
    dlg.exec();
}

void YxDownloadDataSelectDlg::on_signleFontBtn_clicked() {
    openPreferences(prefs::PageScaleFonts);
}

// Single and double fonts are set on the same preferences page.
void YxDownloadDataSelectDlg::on_doubleFontBtn_clicked() {
    openPreferences(prefs::PageScaleFonts);
}

void YxDownloadDataSelectDlg::on_UserWeightUnitBtn_clicked() {
    openPreferences(prefs::PageWeightUnitNames);
}

void YxDownloadDataSelectDlg::on_ChangeRateBtn_clicked() {
    openPreferences(prefs::PageExchangeRate);
}

void YxDownloadDataSelectDlg::on_AilabelFtpParamBtn_clicked() {
    openPreferences(prefs::PageAiLabelFtp);
}

void YxDownloadDataSelectDlg::on_FactoryParamBtn_clicked() {
    // Whether the tool starts is not reported; the dialog stays open.
    launcher().startDetached(m_factoryTool, {QStringLiteral("VKT500")}, programDir());
}
