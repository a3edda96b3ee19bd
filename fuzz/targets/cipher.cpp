// Stored passwords: deciphering any hex text, and what was deciphered
// enciphers and deciphers to itself.
#include "app/cipher.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes = fuzzBytes(data, size);
    DesCipher c;
    c.setKey(QByteArray(DefaultCipherKey));
    c.decryptHex(bytes);
    FUZZ_CHECK(c.plainText().size() == (bytes.indexOf('\0') < 0 ? bytes.size() : bytes.indexOf('\0')) / 16 * 8);
    const QString plain = decryptText(QString::fromLatin1(bytes));
    if (!plain.isEmpty())
        FUZZ_CHECK(decryptText(encryptText(plain)) == plain);
    return 0;
}
