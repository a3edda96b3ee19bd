/*
 * Holds the tables and small calculations behind the preferences pages, apart from the widgets
 * that show them. The dialog walks the tables to connect stored keys with widgets, and passes
 * stored or typed text through the functions before showing, storing or using it. Nothing here
 * reads or writes a setting, and the functions keep no state between calls beyond constant tables.
 * List positions carry meaning: unit names, font weights and tax rows are stored by index, so
 * reordering a table changes what existing settings refer to.
 */
#include "preferencesrules.h"

#include "safepath.h"
#include "app/yxconfig.h"

#include <QCoreApplication>
#include <QHash>
#include <QNetworkReply>
#include <QRegularExpression>

namespace prefs {

// Each key is paired with an object name that the dialog looks up at run time. A misspelt name
// still compiles, but its setting is then skipped on both load and save. The table is static, so
// the returned reference stays valid after the call.
const QVector<SettingWidget> &settingWidgets() {
    static const QVector<SettingWidget> table = {
        {SysKey::Position, "edtDecimalPosition"},
        {SysKey::IsUpdatePLU, "chkboxDailyUpdatePLU"},
        {SysKey::UpdatePluTime, "tmrDailyUpdatePluTime"},
        {SysKey::IsCycUpdatePLU, "ChkboxCycUpdatePLU"},
        {SysKey::CycUpdatePLUMin, "spinboxCycUpdatePLUMin"},
        {SysKey::CycUpdatePLUSec, "spinboxCycUpdatePLUSec"},
        {SysKey::IsAutoUpdatePLU, "ChkAutoUpdate"},
        {SysKey::IsDownloadPLU, "ChkboxDownloadPLU"},
        {SysKey::IsCycDownloadPLU, "ChkboxCycDownloadPLU"},
        {SysKey::DownloadPluTime, "tmrDailyDownloadPluTime"},
        {SysKey::CycDownloadPLUInterval, "spinboxCycDownloadPLUInterval"},
        {SysKey::IsUpdatePrice, "ChkboxUpdatePrice"},
        {SysKey::UpdatePriceTime, "tmrDailyUpdatePriceTime"},
        {SysKey::IsCycUpdatePrice, "ChkboxCycUpdatePrice"},
        {SysKey::CycUpdatePriceMin, "spinboxCycUpdatePriceMin"},
        {SysKey::CycUpdatePriceSec, "spinboxCycUpdatePriceSec"},
        {SysKey::IsUploadSales, "ChkboxUploadSales"},
        {SysKey::UploadSalesTime, "tmrUploadSalesTime"},
        {SysKey::IsCycUploadSales, "ChkboxCycUploadSales"},
        {SysKey::CycUploadInterval, "spinboxCycUploadInterval"},
        {SysKey::ExchangeRate, "txt_ExchangeRate"},
    };
    return table;
}

// The position in this list is the row and the settings key of the unit: 9 fixed names at 0 to 8,
// "Quantity type 1" to "15" at 9 to 23, and the currency symbol at 24. That makes the 25 of
// UnitNameCount. The texts are translated during the call, so the language must be set before it.
QStringList defaultUnitNames() {
    QStringList names{"50g", "g", "10g", "100g", "kg", "oz", "Lb", "500g", "600g"};
    for (int i = 1; i <= 15; ++i)
        names << QCoreApplication::translate("preferencesDialog", "Quantity type %1").arg(i);
    names << QCoreApplication::translate("preferencesDialog", "currency symbol");
    return names;
}

// Shown translated; the settings keep the index, never the name.
const FontWeightItem fontWeightItems[FontWeightCount] = {
    {QT_TRANSLATE_NOOP("preferencesDialog", "DON'T CARE"), 50}, {QT_TRANSLATE_NOOP("preferencesDialog", "THIN"), 0},
    {QT_TRANSLATE_NOOP("preferencesDialog", "ULTRALIGHT"), 12}, {QT_TRANSLATE_NOOP("preferencesDialog", "LIGHT"), 25},
    {QT_TRANSLATE_NOOP("preferencesDialog", "NORMAL"), 50},     {QT_TRANSLATE_NOOP("preferencesDialog", "MEDIUM"), 57},
    {QT_TRANSLATE_NOOP("preferencesDialog", "SEMIBOLD"), 63},   {QT_TRANSLATE_NOOP("preferencesDialog", "BOLD"), 75},
    {QT_TRANSLATE_NOOP("preferencesDialog", "ULTRABOLD"), 81},  {QT_TRANSLATE_NOOP("preferencesDialog", "HEAVY"), 87}};

// The stored number is a list position and not a toolkit weight: 3 gives 3, 12 is held at 9, and
// -2 gives -1.
int fontWeightIndex(int stored) {
    if (stored < 0)
        return -1;
    return stored >= FontWeightCount - 1 ? FontWeightCount - 1 : stored;
}

// Index 7 ("BOLD") gives 75. An index of -1, which a box without a selection reports, keeps the
// weight the preview already has.
int previewWeight(int index, int current) {
    if (index < 0 || index >= FontWeightCount)
        return current;
    return fontWeightItems[index].previewWeight;
}

// The row number is the settings key, not the digit in the name: "GSTG6" is row 4 and "GSTR" row
// 5.
const TaxRow taxRows[TaxRowCount] = {{"GSTG1", "0"},  {"GSTG2", "5"},  {"GSTG3", "12"},
                                     {"GSTG4", "18"}, {"GSTG6", "40"}, {"GSTR", "5"}};

// For row 2, " 7 " gives "7" and a blank text gives "12". A stored "0" is not empty and stays "0".
// An unknown row has no built-in rate, so its blank text stays blank.
QString shownTaxRate(int row, const QString &stored) {
    const QString t = stored.trimmed();
    if (!t.isEmpty() || row < 0 || row >= TaxRowCount)
        return t;
    return QString::fromLatin1(taxRows[row].rate);
}

// The three alternatives trade whole digits for decimals: up to 5 with 3, 6 with 2, or 7 with 1,
// as in "12345.678", "123456.78" and "1234567.8".
QString exchangeRatePattern() {
    return QStringLiteral("^([0-9]{1,5}(.\\d{1,3}))|([0-9]{1,6}(.\\d{1,2}))|([0-9]{1,7}(.\\d{1,1}))$");
}

// The pattern lets a digit stand as the separator, so "123456789" can be typed in full; here it
// becomes "12345678". A text holding "." is returned unchanged whatever its length.
QString finishedExchangeRate(const QString &text) {
    if (!text.contains(QLatin1Char('.')) && text.size() > 8)
        return text.left(8);
    return text;
}

// The relation is kept symmetric by hand: a new box needs its own entry and a place in the list of
// each of its rivals. An unknown name gives an empty list, so nothing is unticked.
QStringList scheduleRivals(const QString &box) {
    static const QHash<QString, QStringList> table = {
        {"ChkboxDownloadPLU", {"ChkboxCycDownloadPLU"}},
        {"ChkboxCycDownloadPLU", {"ChkboxDownloadPLU"}},
        {"chkboxDailyUpdatePLU", {"ChkAutoUpdate", "ChkboxCycUpdatePLU"}},
        {"ChkboxCycUpdatePLU", {"ChkAutoUpdate", "chkboxDailyUpdatePLU"}},
        {"ChkAutoUpdate", {"ChkboxCycUpdatePLU", "chkboxDailyUpdatePLU"}},
        {"ChkboxUpdatePrice", {"ChkboxCycUpdatePrice"}},
        {"ChkboxCycUpdatePrice", {"ChkboxUpdatePrice"}},
        {"ChkboxUploadSales", {"ChkboxCycUploadSales"}},
        {"ChkboxCycUploadSales", {"ChkboxUploadSales"}},
    };
    return table.value(box);
}

FtpOutcome ftpOutcome(int networkError) {
    // The kind starts as Warning, so the error cases only set a text and success alone changes the
    // kind. Codes without a case end with show false.
    FtpOutcome o;
    o.show = true;
    switch (networkError) {
    case QNetworkReply::NoError:
        o.kind = FtpOutcomeKind::Information;
        o.text = QCoreApplication::translate("preferencesDialog", "Download file successfully!!");
        break;
    case QNetworkReply::ConnectionRefusedError:
        o.text = QCoreApplication::translate(
            "preferencesDialog", "Unable to connect because the target computer actively refused！");
        break;
    case QNetworkReply::HostNotFoundError:
        o.text = QCoreApplication::translate("preferencesDialog", "host not found!");
        break;
    case QNetworkReply::OperationCanceledError:
        o.text = QCoreApplication::translate("preferencesDialog", "Connection failed");
        break;
    case QNetworkReply::ContentNotFoundError:
        o.text = QCoreApplication::translate("preferencesDialog", "File not found!");
        break;
    case QNetworkReply::AuthenticationRequiredError:
        o.text = QCoreApplication::translate("preferencesDialog", "Authentication error!");
        break;
    default:
        o.show = false;
        break;
    }
    return o;
}

// Only the exact names "." and ".." are refused, so "a..b" passes.
bool ftpNameStaysInFolder(const QString &name) {
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name.contains(QLatin1Char(':')))
        return false;
    return name != QLatin1String(".") && name != QLatin1String("..");
}

// The name serves twice, as remote folder and as file name: "abc" gives "abc/abc.zip" remotely and
// "ftpDownload/abc.zip" under the work directory. This is why ".." must be refused before ".zip"
// is added, which would turn it into an ordinary file name.
FtpTestPaths updateArchivePaths(const QString &workDir, const QString &name) {
    FtpTestPaths p;
    if (!ftpNameStaysInFolder(name))
        return p;
    p.local = confinedPath(workDir + QStringLiteral("/ftpDownload"), name + QStringLiteral(".zip"));
    // An empty path from confinedPath means there is no usable target; ok is still false at this
    // point.
    if (p.local.isEmpty())
        return p;
    p.remote = name + QLatin1Char('/') + name + QStringLiteral(".zip");
    p.ok = true;
    return p;
}

// The local file name is fixed, so no typed text enters the local path and ok is true for any
// input.
FtpTestPaths aiLabelPaths(const QString &workDir, const QString &remoteDir) {
    FtpTestPaths p;
    p.local = workDir + QStringLiteral("/ftpDownload/ailabel.zip");
    p.remote = remoteDir + QStringLiteral("/ailabel.zip");
    p.ok = true;
    return p;
}

// Both numbers are padded to two digits, so 7 and 5 give "07:05", the form the dialog parses again
// on load.
QString scheduleTimeText(int hour, int minute) {
    return QStringLiteral("%1:%2").arg(hour, 2, 10, QLatin1Char('0')).arg(minute, 2, 10, QLatin1Char('0'));
}

} // namespace prefs

