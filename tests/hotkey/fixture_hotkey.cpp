/*
 * Gives each hotkey test its own program directory, configuration, prompt and file chooser by
 * pointing the program's globals at members of the fixture, and builds PLU records and key files
 * as input. Because those globals are shared, only one fixture can be alive at a time.
 */
#include "fixture_hotkey.h"

#include "app/programdir.h"
#include "app/tables.h"
#include "app/yxconfig.h"

#include <QFile>

HotkeyFixture::HotkeyFixture(int sheetType, int decimals) {
    setProgramDir(m_dir.path());
    g_WorkDir = m_dir.path();
    m_config.reset(new YxConfig(file(QStringLiteral("SYSTEM.CFG"))));
    g_Config = m_config.get();
    g_Config->setPosition(decimals);
    priceDecimals = decimals;
    // A sheet type below -100 leaves the setting unwritten, for tests of a missing entry.
    if (sheetType >= -100)
        setSheetType(sheetType);
    setPrompt(&prompt);
    setHotkeyChooser(&chooser);
}

HotkeyFixture::~HotkeyFixture() {
    setHotkeyChooser(nullptr);
    setPrompt(nullptr);
    // The global pointer is cleared before its object is deleted, so it never dangles.
    g_Config = nullptr;
    m_config.reset();
    priceDecimals = 2;
    g_WorkDir.clear();
    setProgramDir(QString());
}

void HotkeyFixture::setSheetType(int type) {
    g_Config->setValue(QStringLiteral("PLU"), QStringLiteral("Hotkey Sheet Type"), type);
}

bool HotkeyFixture::writeFile(const QString &name, const QByteArray &bytes) const {
    QFile f(file(name));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(bytes) == bytes.size();
}

QByteArray HotkeyFixture::readFile(const QString &name) const {
    QFile f(file(name));
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

TPLU makePlu(const QByteArray &name, int lfCode, int unitPrice, int hotKey) {
    TPLU plu;
    plu.setPluName(name);
    plu.setLFCode(lfCode);
    plu.setUnitPrice(unitPrice);
    plu.setHotKey(hotKey);
    return plu;
}

QByteArray keyFileBytes(const QList<QPair<int, int>> &keyToPlu, int lines) {
    QList<QByteArray> values;
    for (int i = 0; i < lines; ++i)
        values << QByteArray("-1");
    // Keys count from 1; those out of range are ignored and a repeated key takes its last value.
    // {2, 1002} with three lines gives -1, 1002, -1.
    for (const auto &p : keyToPlu)
        if (p.first >= 1 && p.first <= lines)
            values[p.first - 1] = QByteArray::number(p.second);
    QByteArray out;
    for (const QByteArray &v : values)
        out += v + "\r\n";
    return out;
}
