#pragma once

#include <QByteArray>
#include <QList>
#include <QSettings>

// The INI form of every settings file, read as plain text.
//
// Qt's own INI format turns any value that starts with "@Variant(" into a
// deserialised QVariant: a few bytes in a settings file can then claim a list
// of 2^31 elements and abort the program. This format reads and writes the
// same files (the same key escapes, quoting and backslash escapes, so files
// written before stay readable and files written now stay readable by Qt),
// but a value is always text:
// - "@Variant(...)", "@Rect(...)" and any other "@" form read as the literal
//   text, nothing is deserialised;
// - "@ByteArray(...)" reads as the bytes (a plain copy) and "@Invalid()" as
//   an invalid value, as Qt writes them; a byte array is written whole, a
//   NUL byte as "\0";
// - a text (or a list's joined items) that starts with "@" is written with a
//   second "@" in front, so every value this program writes reads back the
//   same;
// - a U+FEFF inside a value is a character of it, wherever it stands;
// - commas do not split a value into a list: "a, b" reads as that text.
// Numbers and booleans are written as their text ("12", "true"); a list is
// written as its items joined with ", " and reads back as that text.
// Lines end with LF; CR LF and lone CR are read too; a UTF-8 byte order
// mark is skipped. A file whose bytes are not UTF-8 is read in the code page
// it is kept in (settingsFileRefusal) and written back in it: the settings
// handle writes only the lines of changed keys (and new keys at the end of
// their section); every other byte of the file stays as it was.

// The registered format (registered once, on first use; thread-safe). A
// file is replaced whole or not at all: the settings class writes it through
// a temporary file, and the writer fails (so that the temporary file never
// takes the file's place) unless every byte reached the disk.
QSettings::Format plainIniFormat();

// Writes the handle's pending changes (sync) and tells whether the file now
// holds exactly the handle's values. The handle's own status keeps its first
// error for good, so it cannot tell whether this sync wrote.
bool syncPlainIni(QSettings &settings);

// Settings files hold a few hundred short lines; a file past this bound is
// no settings file and is not read.
constexpr qint64 MaxSettingsFileBytes = qint64(1) << 20;

// What a settings file is: at most MaxSettingsFileBytes of text (no control
// byte but TAB, CR and LF; a UTF-8 byte order mark allowed), in UTF-8 or in
// a code page that reads every byte (the one its own CharEncoding names, or
// the scales' code page of this run), whose lines are sections ("[...]"),
// comments (";" or "#") and keys with "=" - all this format writes - but for
// fewer stray lines (a note typed by hand) than settings. The stray lines
// are skipped when read and kept as they are when the file is written; their
// numbers (from 1) go into strayLines. An empty file is one with no settings.
// A project, a PLU or key file, a label, a program, an archive or random
// bytes are none. Empty when the file is one (or is missing, or cannot be
// read, which the settings handle treats as no settings); otherwise the
// sentence for the user naming the file and why.
QString settingsFileRefusal(const QString &path, QList<int> *strayLines = nullptr);
// The same check over bytes already read (a file from the FTP server); name
// is the file as the sentence names it.
QString settingsBytesRefusal(const QByteArray &data, const QString &name, QList<int> *strayLines = nullptr);

// The text a number, a boolean or a text is written as when it is written
// as itself; a null text for any other value (a fraction, a list, bytes) and
// for a text written with an escape (one starting with "@").
QString plainIniScalarText(const QVariant &value);

// The two halves of the format, for tests and fuzzing. Keys are
// "section/key", a key of section [General] has no section part.
bool parsePlainIni(const QByteArray &data, QSettings::SettingsMap &map);
QByteArray serializePlainIni(const QSettings::SettingsMap &map);
// The map written over the bytes of a file as it is now: its lines kept,
// changed values written in their lines in the file's code page, removed
// keys' lines dropped, new keys added.
QByteArray serializePlainIni(const QSettings::SettingsMap &map, const QByteArray &over);
