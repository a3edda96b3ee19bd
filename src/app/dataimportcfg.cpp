/*
 * Reads the PLU import settings of dataimport.CFG through one macro table, IMPORT_KEYS, which
 * produces both the default lookup and the getters, so that a key and its default are stated once.
 * A getter asks BaseConfig for the stored value and passes along what importDefault gives for the
 * same key. The label type names take another path: the constructor copies them from the file into
 * the shared array labelTypeNames, and saveLabelTypeNames writes that array back, so an edit of
 * the array stays in memory until a save.
 */
#include "app/dataimportcfg.h"

#include "app/tables.h"

#include <QHash>

namespace ImportKey {
// The texts here are the names as stored in the file. If one is changed, values already saved
// under the old name are no longer found and the defaults take over, so odd spellings such as
// Shleftime have to stay.
const QString GroupImportPluSet = QStringLiteral("YXPLU_ImportPluSet");
const QString GroupLabelTypeSet = QStringLiteral("LabelTypeSet");
// Shares its name with the getter edtCustSep(). Inside a member function the plain name would mean
// that function, so the table below writes ImportKey:: before it.
const QString edtCustSep = QStringLiteral("edtCustSep");
const QString CboxPluSep = QStringLiteral("CboxPluSep");
const QString ChkHotKey = QStringLiteral("ChkHotKey");
const QString CboxHotKey = QStringLiteral("CboxHotKey");
const QString ChkPluName = QStringLiteral("ChkPluName");
const QString CboxPluName = QStringLiteral("CboxPluName");
const QString ChkLfCode = QStringLiteral("ChkLfCode");
const QString CboxLfcode = QStringLiteral("CboxLfcode");
const QString ChkCode = QStringLiteral("ChkCode");
const QString CboxCode = QStringLiteral("CboxCode");
const QString ChkBarCode = QStringLiteral("ChkBarCode");
const QString CboxBarCode = QStringLiteral("CboxBarCode");
const QString ChkUnitPrice = QStringLiteral("ChkUnitPrice");
const QString CboxUnitPrice = QStringLiteral("CboxUnitPrice");
// This key and ChkDiv1000 are separate bools, both true by default, so a caller has to expect both
// to be set at once.
const QString ChkDiv100 = QStringLiteral("ChkDiv100");
const QString ChkDiv1000 = QStringLiteral("ChkDiv1000");
const QString ChkWeightUnit = QStringLiteral("ChkWeightUnit");
const QString CboxWeightPos = QStringLiteral("CboxWeightPos");
const QString ChkFixWeightUnit = QStringLiteral("ChkFixWeightUnit");
// Read as an int with default 4, while the neighbouring CboxWeightPos and CboxDeptMent are texts
// with defaults "7" and "9".
const QString CboxFixWeightUnit = QStringLiteral("CboxFixWeightUnit");
const QString ChkDeptMent = QStringLiteral("ChkDeptMent");
const QString CboxDeptMent = QStringLiteral("CboxDeptMent");
const QString ChkTare = QStringLiteral("ChkTare");
const QString CboxTare = QStringLiteral("CboxTare");
const QString ChkShleftime = QStringLiteral("ChkShleftime");
const QString CboxShleftime = QStringLiteral("CboxShleftime");
const QString ChkTolerance = QStringLiteral("ChkTolerance");
const QString CboxTolerance = QStringLiteral("CboxTolerance");
const QString ChkPluName2 = QStringLiteral("ChkPluName2");
const QString CboxPluName2 = QStringLiteral("CboxPluName2");
const QString ChkVAT = QStringLiteral("ChkVAT");
const QString CboxVAT = QStringLiteral("CboxVAT");
} // namespace ImportKey

// The constructor does not set this pointer: whoever creates the program-wide object assigns it,
// and the destructor resets it.
DataImportCfg *g_DataImportCfg = nullptr;

// Fills the program-wide labelTypeNames, so constructing a further object replaces names that were
// edited but not yet saved.
DataImportCfg::DataImportCfg(const QString &filePath, QObject *parent) : BaseConfig(filePath, nullptr) {
    // Constructed without a parent, the object is not deleted by one; its creator has to see to
    // that.
    Q_UNUSED(parent) // as every settings class: the parent is not passed on
    for (int i = 0; i < LabelTypeCount; ++i)
        labelTypeNames[i] = getString(ImportKey::GroupLabelTypeSet, labelTypeKeys[i], labelTypeKeys[i]);
}

// Resets the global pointer only if it refers to this object, so that a second, short-lived
// instance leaves the program-wide one reachable.
DataImportCfg::~DataImportCfg() {
    if (g_DataImportCfg == this)
        g_DataImportCfg = nullptr;
}

// Writes each entry whether changed or not. A key missing from the file was loaded as its own
// text, so a save stores that text as an ordinary value.
void DataImportCfg::saveLabelTypeNames() {
    for (int i = 0; i < LabelTypeCount; ++i)
        setValue(ImportKey::GroupLabelTypeSet, labelTypeKeys[i], labelTypeNames[i]);
}

// The keys of group YXPLU_ImportPluSet the PLU import reads, with the value it
// takes when one is absent: X(kind, getter, key, default).
#define IMPORT_KEYS(X)                                                          \
    X(Text, edtCustSep, ImportKey::edtCustSep, "")                              \
    X(Int, cboxPluSep, ImportKey::CboxPluSep, 0)                                \
    X(Bool, chkHotKey, ImportKey::ChkHotKey, false)                             \
    X(Text, cboxHotKey, ImportKey::CboxHotKey, "1")                             \
    X(Bool, chkPluName, ImportKey::ChkPluName, true)                            \
    X(Text, cboxPluName, ImportKey::CboxPluName, "2")                           \
    X(Bool, chkLfCode, ImportKey::ChkLfCode, true)                              \
    X(Text, cboxLfcode, ImportKey::CboxLfcode, "3")                             \
    X(Bool, chkCode, ImportKey::ChkCode, true)                                  \
    X(Text, cboxCode, ImportKey::CboxCode, "4")                                 \
    X(Bool, chkBarCode, ImportKey::ChkBarCode, false)                           \
    X(Text, cboxBarCode, ImportKey::CboxBarCode, "5")                           \
    X(Bool, chkUnitPrice, ImportKey::ChkUnitPrice, true)                        \
    X(Text, cboxUnitPrice, ImportKey::CboxUnitPrice, "6")                       \
    X(Bool, chkDiv100, ImportKey::ChkDiv100, true)                              \
    X(Bool, chkDiv1000, ImportKey::ChkDiv1000, true)                            \
    X(Bool, chkWeightUnit, ImportKey::ChkWeightUnit, true)                      \
    X(Text, cboxWeightPos, ImportKey::CboxWeightPos, "7")                       \
    X(Bool, chkFixWeightUnit, ImportKey::ChkFixWeightUnit, false)               \
    X(Int, cboxFixWeightUnit, ImportKey::CboxFixWeightUnit, 4)                  \
    X(Bool, chkDeptMent, ImportKey::ChkDeptMent, false)                         \
    X(Text, cboxDeptMent, ImportKey::CboxDeptMent, "9")                         \
    X(Bool, chkTare, ImportKey::ChkTare, false)                                 \
    X(Text, cboxTare, ImportKey::CboxTare, "10")                                \
    X(Bool, chkShleftime, ImportKey::ChkShleftime, false)                       \
    X(Text, cboxShleftime, ImportKey::CboxShleftime, "11")                      \
    X(Bool, chkTolerance, ImportKey::ChkTolerance, false)                       \
    X(Text, cboxTolerance, ImportKey::CboxTolerance, "14")                      \
    X(Bool, chkPluName2, ImportKey::ChkPluName2, false)                         \
    X(Text, cboxPluName2, ImportKey::CboxPluName2, "15")                        \
    X(Bool, chkVAT, ImportKey::ChkVAT, false)                                   \
    X(Text, cboxVAT, ImportKey::CboxVAT, "28")                                  \
    X(Bool, chgPrice, QStringLiteral("ChkChgPrice"), false)                     \
    X(Text, chgPriceColumn, QStringLiteral("CboxChgPrice"), "29")               \
    X(Bool, chkDiscountedPrice, QStringLiteral("ChkDiscountedPrice"), true)     \
    X(Text, cboxDiscountedPrice, QStringLiteral("CboxDiscountedPrice"), "20")   \
    X(Bool, chkLabel, QStringLiteral("ChkLabel"), false)                        \
    X(Int, cboxLabel, QStringLiteral("CboxLabel"), 14)                          \
    X(Bool, chkPackageWeight, QStringLiteral("ChkPackageWeight"), false)        \
    X(Int, cboxPackageWeight, QStringLiteral("CboxPackageWeight"), 11)          \
    X(Bool, chkMFGdate, QStringLiteral("ChkMFGdate"), false)                    \
    X(Int, cboxMFGdate, QStringLiteral("CboxMFGdate"), 19)                      \
    X(Bool, chkPriceMode, QStringLiteral("ChkPriceMode"), false)                \
    X(Int, cboxPriceMode, QStringLiteral("CboxPriceMode"), 39)                  \
    X(Bool, chkSalemode, QStringLiteral("ChkSalemode"), false)                  \
    X(Int, cboxSalemode, QStringLiteral("CboxSalemode"), 40)                    \
    X(Bool, chkPackagetype, QStringLiteral("ChkPackagetype"), false)            \
    X(Int, cboxPackagetype, QStringLiteral("CboxPackagetype"), 41)              \
    X(Bool, chkMaxWeight, QStringLiteral("ChkMaxWeight"), false)                \
    X(Int, cboxMaxWeight, QStringLiteral("CboxMaxWeight"), 42)                  \
    X(Bool, chkMinWeight, QStringLiteral("ChkMinWeight"), false)                \
    X(Int, cboxMinWeight, QStringLiteral("CboxMinWeight"), 43)                  \
    X(Bool, chkMRPUnitPrice, QStringLiteral("ChkMRPUnitPrice"), false)          \
    X(Int, cboxMRPUnitPrice, QStringLiteral("CboxMRPUnitPrice"), 25)            \
    X(Bool, chkTaxtype, QStringLiteral("ChkTaxtype"), false)                    \
    X(Int, cboxTaxtype, QStringLiteral("CboxTaxtype"), 26)

// Looks the key up in the table first and tries the width rule after that. CboxTare is in the
// table and gives "10"; CboxTareLen is not, but starts with Cbox and ends with Len, so it gives 0;
// ChkTareLen fits neither and gives an invalid QVariant. Keys are compared with regard to case.
QVariant DataImportCfg::importDefault(const QString &key) {
    // Built on the first call and kept from then on; C++11 makes this initialization thread-safe.
    // The rows use the ImportKey constants, so the first call must not come from another file's
    // static initializer, which may run before they are constructed.
    static const QHash<QString, QVariant> defaults = [] {
        QHash<QString, QVariant> h;
// Each default enters the QVariant in the type it is written in: false, 4 and "10" become a bool,
// an int and a string.
#define IMPORT_DEFAULT(kind, getter, key, def) h.insert(key, QVariant(def));
        IMPORT_KEYS(IMPORT_DEFAULT)
#undef IMPORT_DEFAULT
        // Read beside them by the importer.
        h.insert(QStringLiteral("CboxFirstLineIsTitle"), false);
        // CboxFirstLineIsTitle stands outside IMPORT_KEYS, so it has a default but no generated
        // getter.
        return h;
    }();
    const auto it = defaults.constFind(key);
    if (it != defaults.constEnd())
        return it.value();
    // The field widths of files without separators: none set, no width.
    if (key.startsWith(QLatin1String("Cbox")) && key.endsWith(QLatin1String("Len")))
        return 0;
    // isValid() tells this result from a known key whose default is merely empty, such as
    // edtCustSep.
    return QVariant();
}

// Pastes the row's kind onto the macro name, so a Bool row goes to IMPORT_GETTER_Bool; a kind
// without such a macro stops the build. The def column is dropped because the getters take their
// default from importDefault.
#define IMPORT_GETTER(kind, getter, key, def) IMPORT_GETTER_##kind(getter, key)
#define IMPORT_GETTER_Bool(getter, key)                                                                      \
    bool DataImportCfg::getter() const {                                                                     \
        return getBool(ImportKey::GroupImportPluSet, key, importDefault(key).toBool());                      \
    }
#define IMPORT_GETTER_Text(getter, key)                                                                      \
    QString DataImportCfg::getter() const {                                                                  \
        return getString(ImportKey::GroupImportPluSet, key, importDefault(key).toString());                  \
    }
// The default of an Int row has to be an integer: toInt() would turn a text that is no number into
// 0 without an error.
#define IMPORT_GETTER_Int(getter, key)                                                                       \
    int DataImportCfg::getter() const {                                                                      \
        return getInt(ImportKey::GroupImportPluSet, key, importDefault(key).toInt());                        \
    }
// Defines one member function per row. A new row needs a declaration with the same name and return
// type in the class, or the build fails.
IMPORT_KEYS(IMPORT_GETTER)
