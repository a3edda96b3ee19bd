#pragma once

#include <QString>

class LocalConfig;
class VerContrlConfig;
class YxConfig;

// What the main window's constructor does to the settings files before it
// builds anything visible. No widget here: tests drive these on temporary
// settings files.
namespace StartupSettings {

// Copies the edition switches of vctdata.dat into SYSTEM.CFG (group
// "Function", CompanyID and LfcodeLen through their setters), then reloads
// the program-wide values. A switch that is off never clears a value that
// SYSTEM.CFG already holds.
void copyEditionSwitches(YxConfig &config, const VerContrlConfig &edition);

// Writes the default communication protocol when localdata.dat has none.
void fillCommsProto(LocalConfig &local, const VerContrlConfig &edition);

// The work directory: an old SYSTEM.CFG value moves to localdata.dat; a
// missing or empty one becomes appDir (stored). Returns the result.
QString resolveWorkDir(YxConfig &config, LocalConfig &local, const QString &appDir);

} // namespace StartupSettings

// Trace lines of the job starter and the transfer dialog (SYSTEM.CFG IsDebug).
extern bool g_IsDebug;
// Lines per message of a message file: 16, or 18 with the new card messages.
extern int g_MessageLineCount;
