// The project file (the table of scales): read, written back, read again:
// the same rows and the same lines after them. What it takes holds at most
// the table's rows, each a project line.
#include "app/textfile.h"
#include "fuzz_support.h"
#include "manager/projectfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString path = fuzzFile(QStringLiteral("in.VKT"), fuzzBytes(data, size));
    QStringList lines;
    QByteArray rest;
    TextFileRead encoding;
    const int read = ProjectFile::readLines(path, &lines, &rest, &encoding);
    FUZZ_CHECK(read == 0 || read == -1 || read == -3);
    if (read != 0) {
        FUZZ_CHECK(lines.isEmpty() && rest.isEmpty());
        return 0;
    }
    FUZZ_CHECK(lines.size() <= ProjectFile::RowCount);
    FUZZ_CHECK(rest.isEmpty() || lines.size() == ProjectFile::RowCount);
    QStringList ended;
    for (const QString &line : qAsConst(lines)) {
        FUZZ_CHECK(ProjectFile::isProjectLine(line));
        // A blank line (spaces and TABs alone) is an empty row, whatever its TABs.
        FUZZ_CHECK(line.trimmed().isEmpty() || ProjectFile::splitLine(line).size() <= ProjectFile::MaxFieldCount);
        ended << line + QStringLiteral("\r\n");
    }
    const QString again = fuzzDir() + QStringLiteral("/again.VKT");
    FUZZ_CHECK(ProjectFile::writeLines(again, ended, rest, encoding));
    QStringList second;
    QByteArray secondRest;
    FUZZ_CHECK(ProjectFile::readLines(again, &second, &secondRest) == 0);
    FUZZ_CHECK(second == lines);
    FUZZ_CHECK(ProjectFile::countRestLines(secondRest) == ProjectFile::countRestLines(rest));
    return 0;
}
