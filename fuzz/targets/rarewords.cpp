// The rare-word list ("OTHERHZ.dat"): a list it takes holds only entries
// (or empty lines), and written back it reads the same; a refused one names
// a line of the file and leaves no word.
#include "dialogs/ui/rarewordsfile.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes = fuzzBytes(data, size);
    const QString path = fuzzFile(QStringLiteral("OTHERHZ.dat"), bytes);
    QStringList words;
    int badLine = 0;
    const RareWordsRead read = readRareWords(path, &words, &badLine);
    if (read == RareWordsRead::NotAList) {
        FUZZ_CHECK(words.isEmpty());
        FUZZ_CHECK(badLine >= 1 && badLine <= bytes.count('\n') + 1);
        return 0;
    }
    if (read != RareWordsRead::Read) {
        FUZZ_CHECK(words.isEmpty());
        return 0;
    }
    FUZZ_CHECK(words.size() <= bytes.count('\n') + 1);
    const QString again = fuzzDir() + QStringLiteral("/again.dat");
    FUZZ_CHECK(writeRareWords(again, words));
    QStringList second;
    FUZZ_CHECK(readRareWords(again, &second) == RareWordsRead::Read);
    FUZZ_CHECK(second == words);
    return 0;
}
