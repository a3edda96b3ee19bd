#pragma once

// Rules of the preferences pages that need no widget: the built-in tables,
// the exchange-rate rule, the schedule's exclusive choices, the FTP test's
// paths and the texts of its outcome.

#include <QString>
#include <QStringList>
#include <QVector>

namespace prefs {

// The SYSTEM.CFG settings the preferences show, each by its key (a row of
// systemSettings()) and the object name of the widget that shows it; they
// are shown and stored through their rows (ranges and changes included).
struct SettingWidget {
    QString key;
    const char *widget;
};
const QVector<SettingWidget> &settingWidgets();

// Pages of the preferences dialog in the full eight-page order.
enum Page {
    PageCommon = 0,
    PageWeightUnitNames = 1,
    PageScaleFonts = 2,
    PageSchedule = 3,
    PageExchangeRate = 4,
    PageTax = 5,
    PageFtp = 6,
    PageAiLabelFtp = 7,
    PageCount = 8
};

constexpr int UnitNameCount = 25;
// The built-in names of the 25 weight units the scales show (translated).
QStringList defaultUnitNames();

// Weight list of both scale-font boxes: the stored value is the index, the
// preview uses the toolkit's weight.
constexpr int FontWeightCount = 10;
struct FontWeightItem {
    const char *name;
    int previewWeight;
};
extern const FontWeightItem fontWeightItems[FontWeightCount];
// The item a stored weight selects: 9 or more selects 9; a negative value
// selects none (-1).
int fontWeightIndex(int stored);
// The preview weight of an index, or `current` when the index is no item.
int previewWeight(int index, int current);

// The six GST rows: name and built-in rate.
constexpr int TaxRowCount = 6;
struct TaxRow {
    const char *name;
    const char *rate;
};
extern const TaxRow taxRows[TaxRowCount];
// The rate shown for a stored text: trimmed, or the built-in rate when empty.
QString shownTaxRate(int row, const QString &stored);

// The exchange-rate pattern (the separator may be any character, as the
// scales have always accepted it).
QString exchangeRatePattern();
// After editing: a text without "." longer than 8 characters is cut to 8.
QString finishedExchangeRate(const QString &text);

// Schedule check boxes that a click ticking `box` unticks.
QStringList scheduleRivals(const QString &box);

// What a FTP test's outcome shows. `show` false: nothing.
enum class FtpOutcomeKind { Information, Warning };
struct FtpOutcome {
    bool show = false;
    FtpOutcomeKind kind = FtpOutcomeKind::Warning;
    QString text;
};
FtpOutcome ftpOutcome(int networkError);

// The paths of a FTP test. `ok` false only when the stored or typed name
// would lead the local file out of its folder; any other name (also an empty
// one) is passed on and fails, if it does, in the transfer.
struct FtpTestPaths {
    bool ok = false;
    QString remote;
    QString local;
};
FtpTestPaths updateArchivePaths(const QString &workDir, const QString &name);
FtpTestPaths aiLabelPaths(const QString &workDir, const QString &remoteDir);
// False for a name that would leave its folder: one holding a path separator
// ("/" or "\"), a drive ("C:"), or that is "." or "..".
bool ftpNameStaysInFolder(const QString &name);

// Text of a schedule time as stored: "hh:mm", 24-hour.
QString scheduleTimeText(int hour, int minute);

} // namespace prefs
