/*
 * Edits one group of the import settings held in g_DataImportCfg. The importRows table names the
 * widgets of each row, and a widget's object name is also its settings key, so renaming a widget
 * in the form changes the key. The constructor fills the lists, sets defaults, hides rows that are
 * switched off and then loads the stored values; showing the dialog places the rows. Save checks
 * the input first, then writes the widgets back and syncs the settings.
 */
#include "dialogs/ui/yxdataimportdialog.h"

#include "app/dataimportcfg.h"
#include "dialogs/importlayoutrules.h"
#include "app/launcher.h"
#include "app/localcodepage.h"
#include "app/programdir.h"
#include "app/ui/prompt.h"
#include "app/tables.h"
#include "app/yxconfig.h"
#include "dialogs/ui/yxlabeltypesetdialog.h"
#include "dialogs/ui/yxweightunitsetdialog.h"

#include "ui_YxDataImportDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QRegExpValidator>

// The built-in instruction texts live in this static library.
static void initDialogResources() {
    // The macro must not be used inside a namespace, so it has this function at file scope.
    Q_INIT_RESOURCE(dialogs);
}

namespace {
// Gives null when no child of that type has the name. Callers use the result unchecked, so the
// names in importRows must match the form.
template <typename T> T *child(QObject *root, const char *name) {
    return root->findChild<T *>(QString::fromLatin1(name));
}
} // namespace

// The order matters: the lists are filled before defaults are looked up in them, the slots are
// connected before the separator is chosen, and the stored values come last so that they replace
// the defaults.
YxDataImportDialog::YxDataImportDialog(QWidget *parent)
    : QDialog(parent), ui(new Ui::YxDataImportDialog), m_group(ImportKey::GroupImportPluSet) {
    ui->setupUi(this);
    setWindowTitle(tr("Data Import"));
    setWindowFlags(Qt::WindowCloseButtonHint);

    QStringList numbers;
    for (int i = 1; i <= ImportPositionCount; ++i)
        numbers << QString::number(i);
    for (const ImportRowSpec &row : importRows) {
        if (!row.lengthBox)
            continue;
        child<QComboBox>(this, row.positionBox)->addItems(numbers);
        child<QComboBox>(this, row.lengthBox)->addItems(numbers);
    }
    for (const QString &name : weightUnitNames)
        ui->CboxFixWeightUnit->addItem(name);
    for (const char *item : importSeparatorItems)
        ui->CboxPluSep->addItem(tr(item));
    // Takes one or more characters that are not digits: ";" or "||" passes, "a1" does not.
    ui->edtCustSep->setValidator(new QRegExpValidator(QRegExp(QStringLiteral("[^\\d]+")), ui->edtCustSep));

    // The signal is clicked and not toggled, so setChecked from code, as in loadSettings, does not
    // run the slot. Every check box is connected; the slot picks out the two it handles by name.
    for (QCheckBox *box : findChildren<QCheckBox *>())
        connect(box, &QCheckBox::clicked, this, &YxDataImportDialog::onProjectNameClicked);
    connect(ui->CboxPluSep, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &YxDataImportDialog::onPluSepCurrentIndexChanged);
    connect(ui->InstructionsBtn, &QPushButton::clicked, this, &YxDataImportDialog::onInstructionsBtnClicked);
    connect(ui->ExitBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->btnWeightUnitSet, &QPushButton::clicked, this,
            &YxDataImportDialog::onWeightUnitSetBtnClicked);
    connect(ui->SaveBtn, &QPushButton::clicked, this, &YxDataImportDialog::onSaveBtnClicked);

    for (const ImportRowSpec &row : importRows) {
        if (!row.lengthBox)
            continue;
        QComboBox *pos = child<QComboBox>(this, row.positionBox);
        pos->setCurrentIndex(pos->findText(QString::fromLatin1(row.positionDefault)));
        QComboBox *len = child<QComboBox>(this, row.lengthBox);
        len->setCurrentIndex(len->findText(QString::fromLatin1(row.lengthDefault)));
    }
    ui->CboxFixWeightUnit->setCurrentIndex(ImportFixedUnitDefault);
    // A fresh box sits at item 0: selecting item 1 runs the separator slot.
    ui->CboxPluSep->setCurrentIndex(ImportSeparatorTabs);

    hideOptionalRows();
    loadSettings();
}

YxDataImportDialog::~YxDataImportDialog() {
    delete ui;
}

void YxDataImportDialog::showEvent(QShowEvent *) {
    arrangeRows();
}

// Hiding does not take a row out of the settings: loadSettings and saveSettings find hidden
// widgets too, so their values are still loaded and written.
void YxDataImportDialog::hideOptionalRows() {
    const ImportRowSwitches sw = ImportRowSwitches::current();
    for (const ImportRowSpec &row : importRows) {
        if (sw.shows(row.shown))
            continue;
        child<QWidget>(this, row.checkBox)->hide();
        child<QWidget>(this, row.positionBox)->hide();
        if (row.lengthBox)
            child<QWidget>(this, row.lengthBox)->hide();
    }
}

void YxDataImportDialog::setLengthBoxesEnabled(bool enabled) {
    for (const ImportRowSpec &row : importRows) {
        if (row.lengthBox)
            child<QWidget>(this, row.lengthBox)->setEnabled(enabled);
    }
}

// Heights come from the arrangement and not from the present positions, so running this at each
// show does not shift the rows further. A row without an entry in rowY stays where it is.
void YxDataImportDialog::arrangeRows() {
    const ImportArrangement a = arrangeImportRows(ImportRowSwitches::current());
    for (const ImportRowSpec &row : importRows) {
        const auto it = a.rowY.constFind(QString::fromLatin1(row.checkBox));
        if (it == a.rowY.constEnd())
            continue;
        for (const char *name : {row.checkBox, row.positionBox, row.lengthBox}) {
            if (!name)
                continue;
            QWidget *w = child<QWidget>(this, name);
            w->move(w->x(), it.value());
        }
    }
    ui->frameGroup->setFixedHeight(a.frameHeight);
    ui->framebottom->move(ui->framebottom->x(), a.bottomY);
    // Leaves 10 pixels below the bottom frame: with bottomY 500 and a frame 120 high the contents
    // are at least 630 high, so the scroll area can reach all of it.
    ui->scrollAreaWidgetContents->setMinimumHeight(a.bottomY + ui->framebottom->height() + 10);
}

// Without a settings object the choices made in the constructor stay.
void YxDataImportDialog::loadSettings() {
    if (!g_DataImportCfg)
        return;
    DataImportCfg &cfg = *g_DataImportCfg;
    // An absent key shows what the import takes for it, so that Save without
    // an edit changes nothing; a key the import does not read keeps the
    // form's own choice.
    auto shown = [this, &cfg](const QString &key, const QVariant &formDefault) {
        const QVariant importDefault = DataImportCfg::importDefault(key);
        return cfg.value(m_group, key, importDefault.isValid() ? importDefault : formDefault);
    };
    for (QComboBox *box : findChildren<QComboBox *>()) {
        const QString key = box->objectName();
        // These two boxes are stored by index, the others by text. The separator captions are
        // translated, so their text would not match after a change of language.
        if (box == ui->CboxPluSep || box == ui->CboxFixWeightUnit) {
            box->setCurrentIndex(shown(key, box->currentIndex()).toInt());
        } else {
            const QString text = shown(key, box->currentText()).toString();
            // A stored text that is not in the list gives -1 and leaves the box with nothing
            // selected.
            box->setCurrentIndex(box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
        }
    }
    for (QCheckBox *box : findChildren<QCheckBox *>()) {
        const QVariant importDefault = DataImportCfg::importDefault(box->objectName());
        // An absent key without an import default leaves the box unticked, whatever the form had
        // set.
        box->setChecked(cfg.getBool(m_group, box->objectName(), importDefault.isValid() && importDefault.toBool()));
    }
    for (QLineEdit *edit : findChildren<QLineEdit *>()) {
        // Only the form's own line edits (a combo box's inner editor has none of its names).
        if (edit->objectName().isEmpty() || qobject_cast<QComboBox *>(edit->parent()))
            continue;
        edit->setText(shown(edit->objectName(), edit->text()).toString());
    }
}

// Must mirror loadSettings: the same two boxes go by index and the rest by text, or the next load
// would misread them.
void YxDataImportDialog::saveSettings() {
    if (!g_DataImportCfg)
        return;
    DataImportCfg &cfg = *g_DataImportCfg;
    for (QComboBox *box : findChildren<QComboBox *>()) {
        if (box == ui->CboxPluSep || box == ui->CboxFixWeightUnit)
            cfg.setValue(m_group, box->objectName(), box->currentIndex());
        else
            cfg.setValue(m_group, box->objectName(), box->currentText());
    }
    for (QCheckBox *box : findChildren<QCheckBox *>())
        cfg.setValue(m_group, box->objectName(), box->isChecked() ? 1 : 0);
    for (QLineEdit *edit : findChildren<QLineEdit *>()) {
        if (edit->objectName().isEmpty() || qobject_cast<QComboBox *>(edit->parent()))
            continue;
        cfg.setValue(m_group, edit->objectName(), edit->text());
    }
}

// An empty problem text means the input is acceptable; otherwise nothing is written. The dialog
// stays open in both cases.
void YxDataImportDialog::onSaveBtnClicked() {
    const QString problem = importSaveProblem(ui->ChkPluName->isChecked(), ui->ChkLfCode->isChecked(),
                                              ui->CboxPluSep->currentIndex(), ui->edtCustSep->text());
    if (!problem.isEmpty()) {
        prompt().message(nullptr, Prompt::Kind::Warning, tr("Warning"), problem);
        return;
    }
    saveSettings();
    if (g_DataImportCfg) {
        g_DataImportCfg->sync();
        // Comes after saveSettings, so that the separator table in memory takes the custom
        // separator just stored.
        fieldSeparators[ImportSeparatorCustom] = g_DataImportCfg->edtCustSep();
    }
}

// Also runs when the constructor or loadSettings changes the index. The custom text field shows
// for the custom choice alone, and lengths can be edited only when no separator is used.
void YxDataImportDialog::onPluSepCurrentIndexChanged(int index) {
    ui->edtCustSep->setVisible(index == ImportSeparatorCustom);
    setLengthBoxesEnabled(index == ImportSeparatorNone);
}

// The two weight unit options exclude each other, but both may be off: unticking ChkFixWeightUnit
// changes nothing else. Clearing the rival with setChecked emits no clicked signal, so this does
// not call itself again.
void YxDataImportDialog::onProjectNameClicked() {
    const QString name = sender() ? sender()->objectName() : QString();
    if (name == QLatin1String("ChkWeightUnit")) {
        if (ui->ChkWeightUnit->isChecked()) {
            ui->btnWeightUnitSet->setEnabled(true);
            ui->ChkFixWeightUnit->setChecked(false);
        } else {
            ui->btnWeightUnitSet->setEnabled(false);
        }
    } else if (name == QLatin1String("ChkFixWeightUnit")) {
        if (ui->ChkFixWeightUnit->isChecked()) {
            ui->btnWeightUnitSet->setEnabled(false);
            ui->ChkWeightUnit->setChecked(false);
        }
    }
}

// The constructor has no connect for this slot; setupUi links it by its on_object_signal name, so
// it must follow the form's object name. Ticking one divisor clears the other, and both may be
// off.
void YxDataImportDialog::on_ChkDiv100_clicked(bool) {
    if (ui->ChkDiv100->isChecked())
        ui->ChkDiv1000->setChecked(false);
}

void YxDataImportDialog::on_ChkDiv1000_clicked(bool) {
    if (ui->ChkDiv1000->isChecked())
        ui->ChkDiv100->setChecked(false);
}

// Any language value containing zh_CN, in upper or lower case, selects the Chinese text;
// everything else, and a missing configuration, gives the English one.
QString YxDataImportDialog::instructionsFilePath() {
    QString language = QStringLiteral("en_US");
    if (g_Config)
        language =
            g_Config->value(QStringLiteral("Language"), QStringLiteral("Language"), language).toString();
    const bool chinese = language.contains(QLatin1String("zh_CN"), Qt::CaseInsensitive);
    return programFilePath(chinese ? QStringLiteral("ImportReadMe_cn.txt")
                                   : QStringLiteral("ImportReadMe_ENG.txt"));
}

// A file already on disk is opened as it is, so changes made to it are kept. Otherwise the
// built-in UTF-8 text is first written out in the local code page.
void YxDataImportDialog::onInstructionsBtnClicked() {
    const QString path = instructionsFilePath();
    if (!QFile::exists(path)) {
        initDialogResources();
        // The resource has the same file name as the target, so just the part after the last slash
        // is used, as in ":/file/ImportReadMe_cn.txt".
        QFile resource(QStringLiteral(":/file/") + path.section(QLatin1Char('/'), -1));
        if (!resource.open(QIODevice::ReadOnly | QIODevice::Text))
            return;
        const QString text = QString::fromUtf8(resource.readAll());
        QFile out(path);
        if (out.open(QIODevice::WriteOnly)) {
            QString crlf = text;
            // Line ends are first reduced to LF, because expanding an existing CR LF directly
            // would give CR CR LF. The file object goes out of scope after the write, which closes
            // it before the desktop opens the path.
            crlf.replace(QLatin1String("\r\n"), QLatin1String("\n"))
                .replace(QLatin1Char('\n'), QLatin1String("\r\n"));
            out.write(toLocal8(crlf));
        }
    }
    launcher().openWithDesktop(path);
}

void YxDataImportDialog::onWeightUnitSetBtnClicked() {
    YxWeightUnitSetDialog dlg(nullptr);
    dlg.exec();
}

// Linked by its name through setupUi, unlike the weight unit button, which the constructor
// connects itself.
void YxDataImportDialog::on_btnLabelTypeValueSet_clicked() {
    YxLabelTypesetdialog dlg(nullptr);
    dlg.exec();
}
