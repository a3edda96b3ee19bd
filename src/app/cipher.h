#pragma once

#include <QByteArray>
#include <QString>

// The DES string cipher of stored passwords: DES as in FIPS 46-3, ECB mode,
// zero padding to a multiple of 8 bytes, cipher text as lower-case
// hexadecimal (16 digits per block).
class DesCipher {
public:
    DesCipher();
    ~DesCipher();
    DesCipher(const DesCipher &) = delete;
    DesCipher &operator=(const DesCipher &) = delete;

    // A key of exactly 8 bytes becomes the 64 key bits (most significant bit
    // of each byte first); a string of exactly 64 characters is taken as the
    // key bits themselves ('0' or '1'; any other character counts as '1'
    // when not '0'); any other length keeps the key bits. In every case both
    // results are emptied. nullptr counts as the empty string.
    void setKey(const char *key);
    void setKey(const QByteArray &key) { setKey(key.constData()); }

    // Enciphers the zero-terminated text (zero-padded to a multiple of 8)
    // and appends 16 lower-case hex digits per block to cipherText().
    void encryptText(const char *text);
    void encryptText(const QByteArray &text) { encryptText(text.constData()); }
    // Deciphers the zero-terminated hex text 16 digits at a time (either
    // case) and appends 8 bytes per block to plainText(). A trailing group of
    // fewer than 16 digits is ignored; a non-hex digit counts as 0. Nothing
    // beyond the terminating zero is read.
    void decryptHex(const char *hex);
    void decryptHex(const QByteArray &hex) { decryptHex(hex.constData()); }

    // Hex digits appended since the last setKey.
    const QByteArray &cipherText() const { return m_cipherText; }
    // Raw bytes appended since the last setKey (zero bytes included).
    const QByteArray &plainText() const { return m_plainText; }
    // plainText() up to its first zero byte.
    QByteArray plainTextUntilZero() const;

private:
    void makeSubKeys();
    void encryptBlock(const char *bits64, char *out64) const;
    void decryptBlock(const char *bits64, char *out64) const;
    void runBlock(const char *in64, char *out64, bool decrypt) const;

    QByteArray m_cipherText;
    QByteArray m_plainText;
    char *m_keyBits;        // 64 characters '0'/'1'; owned
    char m_subKeys[16][48]; // '0'/'1' per bit
    bool m_hasKey = false;  // no key set yet: the all-zero key is used
};

// One lower-case hexadecimal digit of a nibble (0..15).
char formatHexDigit(int nibble);

// The program's cipher key. It is a setting of SYSTEM.CFG in the program
// directory: group "Security", key "CipherKey", default "Kavolmiq" (the key
// under which existing ParamCfg.dat and ftpParamCfg.CFG files were written).
// A configured value that is not exactly 8 Latin-1 characters (or 64 bit
// characters) is ignored in favour of the default. Read at each call.
extern const char *const DefaultCipherKey;     // "Kavolmiq"
extern const char *const CipherSettingsGroup;  // "Security"
extern const char *const CipherKeySettingsKey; // "CipherKey"
QString cipherKey();

// Whole texts under the program's cipher key.
// encryptText: the text in the local 8-bit code page (localCodec(); "?" for
// characters it lacks), enciphered.
QString encryptText(const QString &plain);
// decryptText: empty gives empty; else the bytes up to the first zero byte,
// read in the local 8-bit code page, or as Latin-1 where they are no text of
// it (passwords stored as Latin-1 bytes by earlier versions).
QString decryptText(const QString &cipherHex);

// Stored login password of the login and password-change dialogs:
// "ParamCfg.dat" in the program directory, INI, UTF-8, group "set",
// key "vktmi", DES hex.
// The default login password (used when none is stored) is also a setting
// of SYSTEM.CFG: group "Security", key "DefaultLoginPassword", default "418257".
extern const char *const DefaultLoginPassword;    // "418257"
extern const char *const DefaultLoginPasswordKey; // "DefaultLoginPassword"
QString defaultLoginPassword();
// programFilePath("ParamCfg.dat").
QString paramCfgFilePath();
// The stored cipher text (empty when the file, group or key is missing).
QString storedLoginPasswordCipher();
// The password a login must match: the stored one deciphered, or the default
// login password when nothing is stored.
QString expectedLoginPassword();
// Writes the cipher text to group "set", key "vktmi" and flushes the file at
// once, so that the password survives an abrupt end of the program.
void storeLoginPasswordCipher(const QString &cipherHex);
