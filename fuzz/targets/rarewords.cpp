// The rare-word list ("OTHERHZ.dat"): a list it takes holds no more words
// than lines, and one whose bytes the code page decodes reads the same once
// written back; a refused one names a line of the file and leaves no word.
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
    // Bytes the local code page does not decode come back as U+FFFD, which
    // the writer cannot turn into the same bytes: only a list that decodes
    // is written back.
    for (const QString &word : qAsConst(words))
        if (word.contains(QChar::ReplacementCharacter))
            return 0;
    const QString again = fuzzDir() + QStringLiteral("/again.dat");
    FUZZ_CHECK(writeRareWords(again, words));
    QStringList second;
    FUZZ_CHECK(readRareWords(again, &second) == RareWordsRead::Read);
    FUZZ_CHECK(second == words);
    return 0;
}
