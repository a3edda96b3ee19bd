/*
 * Turns text into hex digits and back with the DES block cipher, and keeps the login password in
 * that form in a settings file. The free functions read the key from the settings, convert text to
 * bytes of the local code page and run a DesCipher over them. Within the class, setKey must come
 * first; encryptText and decryptHex then derive the round keys, cut the data into blocks of 8
 * bytes and append the results to members that setKey clears. Bits are held as the characters '0'
 * and '1' throughout, one char for each bit.
 */
#include "app/cipher.h"

#include "app/baseconfig.h"
#include "app/localcodepage.h"
#include "app/programdir.h"

#include <QTextCodec>

#include <cstring>

// cipherKey returns this without checking it, so it must itself have a length that setKey accepts,
// 8 or 64.
const char *const DefaultCipherKey = "Kavolmiq";
const char *const CipherSettingsGroup = "Security";
const char *const CipherKeySettingsKey = "CipherKey";
const char *const DefaultLoginPassword = "418257";
const char *const DefaultLoginPasswordKey = "DefaultLoginPassword";

namespace {

// FIPS 46-3 tables (bit positions counted from 1).
const unsigned char kIP[64] = {58, 50, 42, 34, 26, 18, 10, 2, 60, 52, 44, 36, 28, 20, 12, 4,
                               62, 54, 46, 38, 30, 22, 14, 6, 64, 56, 48, 40, 32, 24, 16, 8,
                               57, 49, 41, 33, 25, 17, 9,  1, 59, 51, 43, 35, 27, 19, 11, 3,
                               61, 53, 45, 37, 29, 21, 13, 5, 63, 55, 47, 39, 31, 23, 15, 7};
// The inverse of kIP: that table moves bit 58 to place 1, and entry 58 here is 1, which moves it
// back.
const unsigned char kFP[64] = {40, 8, 48, 16, 56, 24, 64, 32, 39, 7, 47, 15, 55, 23, 63, 31,
                               38, 6, 46, 14, 54, 22, 62, 30, 37, 5, 45, 13, 53, 21, 61, 29,
                               36, 4, 44, 12, 52, 20, 60, 28, 35, 3, 43, 11, 51, 19, 59, 27,
                               34, 2, 42, 10, 50, 18, 58, 26, 33, 1, 41, 9,  49, 17, 57, 25};
// Widens 32 bits to 48 by using the bits at the edges of each group of four twice, wrapping round
// from 32 to 1 at both ends.
const unsigned char kE[48] = {32, 1,  2,  3,  4,  5,  4,  5,  6,  7,  8,  9,  8,  9,  10, 11,
                              12, 13, 12, 13, 14, 15, 16, 17, 16, 17, 18, 19, 20, 21, 20, 21,
                              22, 23, 24, 25, 24, 25, 26, 27, 28, 29, 28, 29, 30, 31, 32, 1};
const unsigned char kP[32] = {16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23, 26, 5,  18, 31, 10,
                              2,  8, 24, 14, 32, 27, 3,  9,  19, 13, 30, 6,  22, 11, 4,  25};
// Multiples of 8 do not occur, so the lowest bit of each key byte has no influence on the round
// keys.
const unsigned char kPC1[56] = {57, 49, 41, 33, 25, 17, 9,  1,  58, 50, 42, 34, 26, 18, 10, 2,  59, 51, 43,
                                35, 27, 19, 11, 3,  60, 52, 44, 36, 63, 55, 47, 39, 31, 23, 15, 7,  62, 54,
                                46, 38, 30, 22, 14, 6,  61, 53, 45, 37, 29, 21, 13, 5,  28, 20, 12, 4};
const unsigned char kPC2[48] = {14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10, 23, 19, 12, 4,
                                26, 8,  16, 7,  27, 20, 13, 2,  41, 52, 31, 37, 47, 55, 30, 40,
                                51, 45, 33, 48, 44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32};
// The shifts add up to 28, the length of one key half, so after 16 rounds both halves are back
// where they began.
const unsigned char kShifts[16] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};
// Each box is 4 rows of 16 laid end to end, read as row * 16 + column; the line breaks do not
// follow the rows.
const unsigned char kS[8][64] = {
    {14, 4,  13, 1, 2,  15, 11, 8, 3, 10, 6, 12, 5,  9,  0,  7,  0,  15, 7,  4,  14, 2,
     13, 1,  10, 6, 12, 11, 9,  5, 3, 8,  4, 1,  14, 8,  13, 6,  2,  11, 15, 12, 9,  7,
     3,  10, 5,  0, 15, 12, 8,  2, 4, 9,  1, 7,  5,  11, 3,  14, 10, 0,  6,  13},
    {15, 1,  8,  14, 6,  11, 3,  4, 9,  7,  2, 13, 12, 0,  5,  10, 3,  13, 4,  7, 15, 2,
     8,  14, 12, 0,  1,  10, 6,  9, 11, 5,  0, 14, 7,  11, 10, 4,  13, 1,  5,  8, 12, 6,
     9,  3,  2,  15, 13, 8,  10, 1, 3,  15, 4, 2,  11, 6,  7,  12, 0,  5,  14, 9},
    {10, 0,  9,  14, 6, 3,  15, 5,  1,  13, 12, 7, 11, 4,  2,  8,  13, 7, 0,  9, 3, 4,
     6,  10, 2,  8,  5, 14, 12, 11, 15, 1,  13, 6, 4,  9,  8,  15, 3,  0, 11, 1, 2, 12,
     5,  10, 14, 7,  1, 10, 13, 0,  6,  9,  8,  7, 4,  15, 14, 3,  11, 5, 2,  12},
    {7, 13, 14, 3, 0, 6,  9, 10, 1,  2, 8,  5, 11, 12, 4,  15, 13, 8,  11, 5, 6, 15,
     0, 3,  4,  7, 2, 12, 1, 10, 14, 9, 10, 6, 9,  0,  12, 11, 7,  13, 15, 1, 3, 14,
     5, 2,  8,  4, 3, 15, 0, 6,  10, 1, 13, 8, 9,  4,  5,  11, 12, 7,  2,  14},
    {2,  12, 4, 1,  7,  10, 11, 6, 8, 5,  3, 15, 13, 0,  14, 9,  14, 11, 2,  12, 4,  7,
     13, 1,  5, 0,  15, 10, 3,  9, 8, 6,  4, 2,  1,  11, 10, 13, 7,  8,  15, 9,  12, 5,
     6,  3,  0, 14, 11, 8,  12, 7, 1, 14, 2, 13, 6,  15, 0,  9,  10, 4,  5,  3},
    {12, 1,  10, 15, 9,  2,  6, 8,  0, 13, 3,  4,  14, 7,  5, 11, 10, 15, 4, 2, 7, 12,
     9,  5,  6,  1,  13, 14, 0, 11, 3, 8,  9,  14, 15, 5,  2, 8,  12, 3,  7, 0, 4, 10,
     1,  13, 11, 6,  4,  3,  2, 12, 9, 5,  15, 10, 11, 14, 1, 7,  6,  0,  8, 13},
    {4, 11, 2,  14, 15, 0,  8,  13, 3, 12, 9,  7, 5,  10, 6,  1,  13, 0,  11, 7,  4, 9,
     1, 10, 14, 3,  5,  12, 2,  15, 8, 6,  1,  4, 11, 13, 12, 3,  7,  14, 10, 15, 6, 8,
     0, 5,  9,  2,  6,  11, 13, 8,  1, 4,  10, 7, 9,  5,  0,  15, 14, 2,  3,  12},
    {13, 2, 8,  4, 6, 15, 11, 1,  10, 9,  3, 14, 5,  0,  12, 7,  1,  15, 13, 8, 10, 3,
     7,  4, 12, 5, 6, 11, 0,  14, 9,  2,  7, 11, 4,  1,  9,  12, 14, 2,  0,  6, 10, 13,
     15, 3, 5,  8, 2, 1,  14, 7,  4,  10, 8, 13, 15, 12, 9,  0,  3,  5,  6,  11}};

// The highest bit of each byte comes first, as the tables expect: 0x41 becomes "01000001".
void bytesToBits(const unsigned char *bytes, char *bits64) {
    for (int i = 0; i < 8; ++i)
        for (int b = 0; b < 8; ++b)
            bits64[i * 8 + b] = ((bytes[i] >> (7 - b)) & 1) ? '1' : '0';
}

// Reverses bytesToBits; a character other than '1' counts as 0.
void bitsToBytes(const char *bits64, unsigned char *bytes) {
    for (int i = 0; i < 8; ++i) {
        unsigned char v = 0;
        for (int b = 0; b < 8; ++b)
            v = static_cast<unsigned char>((v << 1) | (bits64[i * 8 + b] == '1' ? 1 : 0));
        bytes[i] = v;
    }
}

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 0; // never produced by this cipher; read as 0 rather than rejected
}

} // namespace

char formatHexDigit(int nibble) {
    // Only the low four bits count, so 0x1A gives 'a'; the mask also keeps negative values in
    // range.
    nibble &= 0xF;
    return static_cast<char>(nibble < 10 ? '0' + nibble : 'a' + nibble - 10);
}

DesCipher::DesCipher() : m_keyBits(new char[64]) {
    // Filled with the character '0', not with zero bytes: runBlock compares bits as characters,
    // and a zero byte would differ from both '0' and '1'.
    std::memset(m_keyBits, '0', 64);
    std::memset(m_subKeys, '0', sizeof m_subKeys);
}

DesCipher::~DesCipher() {
    delete[] m_keyBits;
}

// Clears both results even when the key is not taken. A null key counts as length 0, and with a
// length other than 8 or 64 the earlier key bits stay in force.
void DesCipher::setKey(const char *key) {
    m_cipherText.clear();
    m_plainText.clear();
    const size_t len = key ? std::strlen(key) : 0;
    if (len == 8) {
        bytesToBits(reinterpret_cast<const unsigned char *>(key), m_keyBits);
        m_hasKey = true;
    } else if (len == 64) {
        // Each character stands for one bit here; anything but '0' is stored as '1' to keep the
        // array to these two characters.
        for (int i = 0; i < 64; ++i)
            m_keyBits[i] = key[i] == '0' ? '0' : '1';
        m_hasKey = true;
    }
}

// Fills m_subKeys from m_keyBits. It has to run before runBlock and after each change of the key,
// which is why both text functions call it first.
void DesCipher::makeSubKeys() {
    char cd[56];
    for (int i = 0; i < 56; ++i)
        cd[i] = m_keyBits[kPC1[i] - 1];
    for (int round = 0; round < 16; ++round) {
        // Rotates the halves cd[0..27] and cd[28..55] left by one place, each within itself. The
        // first bit is saved before memmove overwrites it and then put at the end.
        for (int s = 0; s < kShifts[round]; ++s) {
            const char c0 = cd[0];
            std::memmove(cd, cd + 1, 27);
            cd[27] = c0;
            const char d0 = cd[28];
            std::memmove(cd + 28, cd + 29, 27);
            cd[55] = d0;
        }
        for (int i = 0; i < 48; ++i)
            m_subKeys[round][i] = cd[kPC2[i] - 1];
    }
}

// Both directions take the same steps and differ only in the order of the round keys. Since in64
// is read in the first step and out64 written in the last, the two may be the same array.
void DesCipher::runBlock(const char *in64, char *out64, bool decrypt) const {
    char lr[64];
    for (int i = 0; i < 64; ++i)
        lr[i] = in64[kIP[i] - 1];
    char *l = lr;
    char *r = lr + 32;
    for (int round = 0; round < 16; ++round) {
        // Decryption undoes the last round first, so its round 0 uses m_subKeys[15].
        const char *k = m_subKeys[decrypt ? 15 - round : round];
        char x[48];
        // Comparing two characters acts as an exclusive or, which holds only while both are '0' or
        // '1'.
        for (int i = 0; i < 48; ++i)
            x[i] = (r[kE[i] - 1] != k[i]) ? '1' : '0';
        char s[32];
        for (int box = 0; box < 8; ++box) {
            const char *b = x + box * 6;
            // The outer two bits select the row and the inner four the column. For the first box
            // the bits 011011 give row 1 and column 13, so entry 29, which is 5 and is written out
            // as 0101.
            const int row = (b[0] == '1' ? 2 : 0) + (b[5] == '1' ? 1 : 0);
            const int col =
                (b[1] == '1' ? 8 : 0) + (b[2] == '1' ? 4 : 0) + (b[3] == '1' ? 2 : 0) + (b[4] == '1' ? 1 : 0);
            const int v = kS[box][row * 16 + col];
            for (int j = 0; j < 4; ++j)
                s[box * 4 + j] = ((v >> (3 - j)) & 1) ? '1' : '0';
        }
        // A separate array is needed because the new right half depends on the old left half, and
        // the old right half must still be copied to the left afterwards.
        char newR[32];
        for (int i = 0; i < 32; ++i)
            newR[i] = (l[i] != s[kP[i] - 1]) ? '1' : '0';
        std::memcpy(l, r, 32);
        std::memcpy(r, newR, 32);
    }
    // No exchange after the last round: the pre-output is R16 L16.
    char preOut[64];
    std::memcpy(preOut, r, 32);
    std::memcpy(preOut + 32, l, 32);
    for (int i = 0; i < 64; ++i)
        out64[i] = preOut[kFP[i] - 1];
}

void DesCipher::encryptBlock(const char *bits64, char *out64) const {
    runBlock(bits64, out64, false);
}

void DesCipher::decryptBlock(const char *bits64, char *out64) const {
    runBlock(bits64, out64, true);
}

// Appends to m_cipherText, so two calls without setKey between them give joined results. The text
// ends at its first zero byte; null or empty text adds nothing.
void DesCipher::encryptText(const char *text) {
    makeSubKeys();
    const size_t n = text ? std::strlen(text) : 0;
    // Rounds up to whole blocks: 8 bytes stay 8 and 9 become 16, which gives 32 hex digits.
    const size_t padded = (n + 7) / 8 * 8;
    for (size_t off = 0; off < padded; off += 8) {
        // The rest of the last block stays zero, and plainTextUntilZero relies on this to find the
        // end of the text.
        unsigned char block[8] = {0, 0, 0, 0, 0, 0, 0, 0};
        for (size_t i = 0; i < 8 && off + i < n; ++i)
            block[i] = static_cast<unsigned char>(text[off + i]);
        char in[64], out[64];
        bytesToBits(block, in);
        encryptBlock(in, out);
        unsigned char cipher[8];
        bitsToBytes(out, cipher);
        for (unsigned char c : cipher) {
            m_cipherText.append(formatHexDigit(c >> 4));
            m_cipherText.append(formatHexDigit(c & 0xF));
        }
    }
}

void DesCipher::decryptHex(const char *hex) {
    makeSubKeys();
    const size_t n = hex ? std::strlen(hex) : 0;
    // Digits that do not fill a block are ignored: of 40 digits the first 32 are deciphered and
    // the last 8 dropped.
    for (size_t off = 0; off + 16 <= n; off += 16) {
        unsigned char block[8];
        // Two digits make a byte, the high half first as encryptText writes them: "3a" is 3 * 16 +
        // 10 = 58.
        for (int i = 0; i < 8; ++i)
            block[i] =
                static_cast<unsigned char>(hexValue(hex[off + 2 * i]) * 16 + hexValue(hex[off + 2 * i + 1]));
        char in[64], out[64];
        bytesToBits(block, in);
        decryptBlock(in, out);
        unsigned char plain[8];
        bitsToBytes(out, plain);
        // The length is given because the padding contains zero bytes, at which an append of a
        // plain C string would stop.
        m_plainText.append(reinterpret_cast<const char *>(plain), 8);
    }
}

QByteArray DesCipher::plainTextUntilZero() const {
    // A text of 5 bytes comes back with 3 zeros behind it, which are cut off here. A text of
    // exactly 8 bytes has no padding, so nothing is found and the whole is returned.
    const int zero = m_plainText.indexOf('\0');
    return zero < 0 ? m_plainText : m_plainText.left(zero);
}

namespace {

// The default applies when the key is absent from the file; an entry that is present but empty
// comes back empty, and the callers deal with that.
QString securitySetting(const char *key, const char *defaultValue) {
    const BaseConfig cfg(programFilePath(QStringLiteral("SYSTEM.CFG")));
    return cfg.getString(QLatin1String(CipherSettingsGroup), QLatin1String(key), QLatin1String(defaultValue));
}

bool isLatin1(const QString &s) {
    for (const QChar c : s)
        if (c.unicode() > 0xFF || c.unicode() == 0)
            return false;
    return true;
}

} // namespace

QString cipherKey() {
    const QString k = securitySetting(CipherKeySettingsKey, DefaultCipherKey);
    // The length is counted in characters; together with the Latin-1 test this ensures that
    // toLatin1 gives setKey the same number of bytes.
    if ((k.size() == 8 || k.size() == 64) && isLatin1(k))
        return k;
    return QLatin1String(DefaultCipherKey);
}

QString encryptText(const QString &plain) {
    if (plain.isEmpty())
        return QString();
    DesCipher c;
    // The temporary byte array lasts until the call returns, which is enough because setKey copies
    // the bits.
    c.setKey(cipherKey().toLatin1());
    // The same code page both ways (decryptText reads the local code page):
    // with a UTF-8 code page an "ä" no longer turns into a byte that reads
    // back as a replacement character. Characters the code page lacks become "?".
    c.encryptText(localCodec()->fromUnicode(plain));
    return QString::fromLatin1(c.cipherText());
}

QString decryptText(const QString &cipherHex) {
    if (cipherHex.isEmpty())
        return QString();
    DesCipher c;
    c.setKey(cipherKey().toLatin1());
    c.decryptHex(cipherHex.toLatin1());
    const QByteArray bytes = c.plainTextUntilZero();
    // Passwords stored by earlier versions were enciphered as Latin-1 bytes;
    // where those are no text of the local code page, they are read as Latin-1.
    QTextCodec::ConverterState state;
    const QString text = localCodec()->toUnicode(bytes.constData(), bytes.size(), &state);
    // A lone byte E4, an "ä" in Latin-1, is an incomplete sequence in UTF-8; the state reports it
    // and the bytes are read again as Latin-1.
    if (state.invalidChars > 0 || state.remainingChars > 0)
        return QString::fromLatin1(bytes);
    return text;
}

QString defaultLoginPassword() {
    const QString p = securitySetting(DefaultLoginPasswordKey, DefaultLoginPassword);
    // Catches an entry that is present but empty, for which getString does not use its default.
    return p.isEmpty() ? QString::fromLatin1(DefaultLoginPassword) : p;
}

// Reading and storing the login password both go through this path, so they cannot end up with
// different files.
QString paramCfgFilePath() {
    return programFilePath(QStringLiteral("ParamCfg.dat"));
}

QString storedLoginPasswordCipher() {
    const BaseConfig cfg(paramCfgFilePath());
    return cfg.getString(QStringLiteral("set"), QStringLiteral("vktmi"), QString());
}

QString expectedLoginPassword() {
    const QString stored = storedLoginPasswordCipher();
    // An empty result means that no password has been stored, and the default applies. The stored
    // form is hex and has to be deciphered before it can be compared with typed text.
    return stored.isEmpty() ? defaultLoginPassword() : decryptText(stored);
}

// Expects text that encryptText has already enciphered, since expectedLoginPassword deciphers what
// it finds. Storing an empty string brings back the default password.
void storeLoginPasswordCipher(const QString &cipherHex) {
    BaseConfig cfg(paramCfgFilePath());
    cfg.setValue(QStringLiteral("set"), QStringLiteral("vktmi"), cipherHex);
    // Writes the file now instead of waiting for the event loop; if that fails, sync itself tells
    // the user.
    cfg.sync();
}
