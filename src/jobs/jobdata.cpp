/*
 * Keeps the records a scale job works with, such as PLUs, messages, hotkeys, labels and
 * departments, behind one mutex. Accessors lock for a single call and mostly hand out copies, so
 * two calls in a row may see different states. A method that calls another locking method does so
 * with the lock released. Separately, the object watches the scale table's model and keeps a set
 * of its addresses, so that an address can be looked up without walking the model.
 */
#include "jobs/jobdata.h"

#include "sales/hotkeyfunctions.h"
#include "app/tables.h"
#include "app/yxconfig.h"

#include "jobs/scalecolumns.h"

#include <QMetaMethod>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QTimer>
#include <QMutexLocker>

JobData *g_JobData = nullptr;

JobData::JobData(QObject *parent) : QObject(parent) {
    // Gives each slot a full-length block of zeros, so labelBlock returns QrBlockSize bytes even
    // before a label is set.
    for (LabelSlotData &slot : m_labels)
        slot.qrBlock = QByteArray(QrBlockSize, '\0');
}

JobData::~JobData() {
    // Destroying a secondary object must leave the global pointer to the main one intact.
    if (g_JobData == this)
        g_JobData = nullptr;
}

// Copies the other object's data into locals under its lock, then stores them under this object's
// lock. The two locks are never held together, so two objects copying from each other cannot
// deadlock. The scale model and its address set are not copied.
void JobData::copyDataFrom(const JobData &other) {
    if (&other == this)
        return;
    TPluList plus;
    QStringList messages, ads, hotkeys;
    LabelSlotData labels[LabelSlotCount];
    TDeptList depts;
    QString serial, productKey, address, name;
    QJsonObject longMessages;
    {
        QMutexLocker lock(&other.m_mutex);
        plus = other.m_pluRecords;
        messages = other.m_messageLines;
        ads = other.m_adInfoLines;
        hotkeys = other.m_hotkeyList;
        for (int i = 0; i < LabelSlotCount; ++i)
            labels[i] = other.m_labels[i];
        depts = other.m_deptList;
        serial = other.m_serialNumberText;
        productKey = other.m_productKeyJson;
        address = other.m_currentScaleAddress;
        name = other.m_currentScaleName;
        longMessages = other.m_longMessages;
    }
    QMutexLocker lock(&m_mutex);
    // The old lists end up in the locals, which were declared before the lock and are therefore
    // released after it is unlocked.
    m_pluRecords.swap(plus);
    m_messageLines.swap(messages);
    m_adInfoLines.swap(ads);
    m_hotkeyList.swap(hotkeys);
    for (int i = 0; i < LabelSlotCount; ++i)
        m_labels[i] = labels[i];
    m_deptList.swap(depts);
    m_serialNumberText = serial;
    m_longMessages = longMessages;
    m_productKeyJson = productKey;
    m_currentScaleAddress = address;
    m_currentScaleName = name;
}

// Keeps what the rows share: message and ad lines, departments, product key, and the current scale
// address and name. PLUs, hotkeys, labels, long messages and the serial number start empty.
void JobData::startRowFrom(const JobData &other) {
    copyDataFrom(other);
    QMutexLocker lock(&m_mutex);
    m_pluRecords.clear();
    m_hotkeyList.clear();
    for (LabelSlotData &label : m_labels)
        label = LabelSlotData{TLabel(), QByteArray(QrBlockSize, '\0'), QByteArray()};
    m_longMessages = QJsonObject();
    m_serialNumberText.clear();
}

QJsonObject JobData::longMessages() const {
    QMutexLocker lock(&m_mutex);
    return m_longMessages;
}

void JobData::setLongMessages(const QJsonObject &messages) {
    QMutexLocker lock(&m_mutex);
    m_longMessages = messages;
}

TPluList JobData::pluRecords() const {
    // A shared copy: the list is implicitly shared with an atomic count, so
    // a later change on either side copies first, and a job reading 10,000
    // records copies none of them.
    QMutexLocker lock(&m_mutex);
    return m_pluRecords;
}

void JobData::setPluRecords(const TPluList &records) {
    TPluList own = records;
    // The detach makes any deep copy before the lock is taken, leaving only a quick swap inside
    // it.
    own.detach();
    QMutexLocker lock(&m_mutex);
    m_pluRecords.swap(own);
}

int JobData::pluCount() const {
    QMutexLocker lock(&m_mutex);
    return m_pluRecords.size();
}

// A position out of range gives a default TPLU, which hasPluAt can tell apart from a stored
// record.
TPLU JobData::pluAt(int position) const {
    QMutexLocker lock(&m_mutex);
    if (position < 0 || position >= m_pluRecords.size())
        return TPLU();
    return m_pluRecords.at(position);
}

bool JobData::hasPluAt(int position) const {
    QMutexLocker lock(&m_mutex);
    return position >= 0 && position < m_pluRecords.size();
}

QStringList JobData::messageLines() const {
    QMutexLocker lock(&m_mutex);
    return m_messageLines;
}

void JobData::setMessageLines(const QStringList &lines) {
    QMutexLocker lock(&m_mutex);
    m_messageLines = lines;
}

QStringList JobData::adInfoLines() const {
    QMutexLocker lock(&m_mutex);
    return m_adInfoLines;
}

void JobData::setAdInfoLines(const QStringList &lines) {
    QMutexLocker lock(&m_mutex);
    m_adInfoLines = lines;
}

// Stores the shop name followed by at most three contact parts. "a//c/d" gives the name, "a", an
// empty line and "c", because empty parts keep their place and the fourth part is dropped.
int JobData::setStoreNameAdLines(const QString &storeName, const QString &contact) {
    constexpr int kContactLines = 3;
    QStringList lines{storeName};
    lines += contact.split(QLatin1Char('/'), Qt::KeepEmptyParts).mid(0, kContactLines);
    setAdInfoLines(lines);
    return 0;
}

// Builds the 224 hotkey entries from the PLUs' own key numbers. Key 5 fills index 4 with the LF
// code, unassigned keys hold "0", and numbers outside 1 to 224 are skipped. When two PLUs share a
// key, the later one wins. With no PLUs it returns false and leaves the existing hotkey list
// alone.
bool JobData::pluKeyNumberList() {
    constexpr int kHotkeys = 224;
    QMutexLocker lock(&m_mutex);
    if (m_pluRecords.isEmpty())
        return false;
    QStringList keys;
    keys.reserve(kHotkeys);
    for (int k = 0; k < kHotkeys; ++k)
        keys.append(QStringLiteral("0"));
    for (const TPLU &plu : qAsConst(m_pluRecords)) {
        const qint32 key = plu.HotKey();
        if (key >= 1 && key <= kHotkeys)
            keys[key - 1] = QString::number(plu.LFCode());
    }
    m_hotkeyList = keys;
    return true;
}

QStringList JobData::hotkeyFunctionList() {
    if (YxConfig::programValues().isShowCusHotKeyFun) {
        // The data base is read without holding the lock.
        QStringList list = hotkeyList();
        // Works on a copy, which replaces the stored list only when the load reports more than
        // zero.
        if (loadHotkeyFunctions(list) > 0) {
            QMutexLocker lock(&m_mutex);
            m_hotkeyList = list;
        }
    }
    return hotkeyList();
}

QStringList JobData::hotkeyList() const {
    QMutexLocker lock(&m_mutex);
    return m_hotkeyList;
}

void JobData::setHotkeyList(const QStringList &lines) {
    QMutexLocker lock(&m_mutex);
    m_hotkeyList = lines;
}

TLabel JobData::labelHeader(LabelSlot slot) const {
    QMutexLocker lock(&m_mutex);
    return m_labels[slot].record;
}

QByteArray JobData::labelBlock(LabelSlot slot) const {
    QMutexLocker lock(&m_mutex);
    return m_labels[slot].qrBlock;
}

// The lock covers only fetching the pointer, not its use. The caller must be done with it before
// setLabel, freeLabelBitmap or a copy into this object replaces the slot's bitmap. Returns null
// when the slot's bitmap is null.
const uchar *JobData::labelBitmap(LabelSlot slot) const {
    QMutexLocker lock(&m_mutex);
    const QByteArray &bitmap = m_labels[slot].bitmap;
    return bitmap.isNull() ? nullptr : reinterpret_cast<const uchar *>(bitmap.constData());
}

int JobData::labelBitmapSize(LabelSlot slot) const {
    QMutexLocker lock(&m_mutex);
    return m_labels[slot].bitmap.size();
}

void JobData::freeLabelBitmap(LabelSlot slot) {
    QMutexLocker lock(&m_mutex);
    m_labels[slot].bitmap = QByteArray();
}

// Resets the record and the QR block but leaves the bitmap, which freeLabelBitmap drops.
void JobData::clearLabel(LabelSlot slot) {
    QMutexLocker lock(&m_mutex);
    m_labels[slot].record = TLabel();
    m_labels[slot].qrBlock = QByteArray(QrBlockSize, '\0');
}

void JobData::setLabel(LabelSlot slot, const TLabel &record, const QByteArray &qrBlock,
                       const QByteArray &bitmap) {
    // Brings the block to exactly QrBlockSize bytes: a longer one is cut, and one that is 10 bytes
    // short gets 10 zeros. Cutting first keeps the padding length from going negative.
    QByteArray qr = qrBlock.left(QrBlockSize);
    qr.append(QByteArray(QrBlockSize - qr.size(), '\0'));
    QMutexLocker lock(&m_mutex);
    m_labels[slot].record = record;
    m_labels[slot].qrBlock = qr;
    m_labels[slot].bitmap = bitmap;
}

TDeptList JobData::deptList() const {
    QMutexLocker lock(&m_mutex);
    return m_deptList;
}

void JobData::setDeptList(const TDeptList &list) {
    QMutexLocker lock(&m_mutex);
    m_deptList = list;
}

// The first record with the id wins. Pass a null out to test for existence only; out is untouched
// when nothing is found.
bool JobData::findDept(qint32 deptId, TDeptRecord *out) const {
    QMutexLocker lock(&m_mutex);
    for (const TDeptRecord &d : m_deptList) {
        if (d.deptId() == deptId) {
            if (out)
                *out = d;
            return true;
        }
    }
    return false;
}

QString JobData::serialNumberText() const {
    QMutexLocker lock(&m_mutex);
    return m_serialNumberText;
}

void JobData::setSerialNumberText(const QString &text) {
    QMutexLocker lock(&m_mutex);
    m_serialNumberText = text;
}

QString JobData::productKeyJson() const {
    QMutexLocker lock(&m_mutex);
    return m_productKeyJson;
}

void JobData::setProductKeyJson(const QString &json) {
    QMutexLocker lock(&m_mutex);
    m_productKeyJson = json;
}

QString JobData::currentScaleAddress() const {
    QMutexLocker lock(&m_mutex);
    return m_currentScaleAddress;
}

void JobData::setCurrentScaleAddress(const QString &address) {
    QMutexLocker lock(&m_mutex);
    m_currentScaleAddress = address;
}

QString JobData::currentScaleName() const {
    QMutexLocker lock(&m_mutex);
    return m_currentScaleName;
}

void JobData::setCurrentScaleName(const QString &name) {
    QMutexLocker lock(&m_mutex);
    m_currentScaleName = name;
}

// The names and codes are parallel tables, so the index of the matching name picks the code. Text
// that matches no name gives 64.
int labelTypeCode(const QString &text) {
    const QString wanted = text.trimmed();
    for (int i = 0; i < LabelTypeCount; ++i) {
        if (labelTypeNames[i].compare(wanted, Qt::CaseInsensitive) == 0)
            return labelTypeCodes[i].toInt();
    }
    return 64;
}

QStandardItemModel *JobData::scaleModel() const {
    QMutexLocker lock(&m_mutex);
    return m_scaleModel;
}

void JobData::setScaleModel(QStandardItemModel *model) {
    // Drops the previous model's connections first, or its changes would keep triggering reads of
    // the new table.
    for (QMetaObject::Connection &c : m_tableWatch)
        QObject::disconnect(c);
    {
        QMutexLocker lock(&m_mutex);
        m_scaleModel = model;
    }
    if (model) {
        m_tableWatch[0] = connect(model, &QAbstractItemModel::dataChanged, this, &JobData::tableChanged);
        m_tableWatch[1] = connect(model, &QAbstractItemModel::rowsInserted, this, &JobData::tableChanged);
        m_tableWatch[2] = connect(model, &QAbstractItemModel::rowsRemoved, this, &JobData::tableChanged);
        m_tableWatch[3] = connect(model, &QAbstractItemModel::modelReset, this, &JobData::tableChanged);
    }
    // Reads at once instead of waiting for a change, so the set fits the new model on return; a
    // null model empties it.
    readTableAddresses();
}

void JobData::tableChanged() {
    // A project load changes thousands of cells: read the table once after.
    if (m_tableAddressesDue)
        return;
    m_tableAddressesDue = true;
    // The zero timer fires when control is back in the event loop. Until then tableHasAddress
    // answers from the previous set.
    QTimer::singleShot(0, this, &JobData::readTableAddresses);
}

// Walks the model without the lock, so it must run in the thread that edits the table. Only the
// finished set is stored under the lock.
void JobData::readTableAddresses() {
    m_tableAddressesDue = false;
    QSet<QString> addresses;
    if (QStandardItemModel *model = scaleModel()) {
        for (int r = 0; r < model->rowCount(); ++r) {
            const QStandardItem *item = model->item(r, ColAddress);
            if (item && !item->text().isEmpty())
                addresses.insert(item->text().trimmed());
        }
    }
    QMutexLocker lock(&m_mutex);
    m_tableAddresses = addresses;
}

// Trims like readTableAddresses does, so surrounding blanks on either side do not prevent a match.
bool JobData::tableHasAddress(const QString &address) const {
    QMutexLocker lock(&m_mutex);
    return m_tableAddresses.contains(address.trimmed());
}

// False means that nobody is connected and nothing was emitted. True only says that the request
// went out, not that the configuration has been applied.
bool JobData::requestApplyUpdateConfig() {
    if (!isSignalConnected(QMetaMethod::fromSignal(&JobData::applyUpdateConfigRequested)))
        return false;
    emit applyUpdateConfigRequested();
    return true;
}
