#pragma once

#include <QPrinter>

#include <memory>

class QWidget;

// Where a printout goes. The default asks with the print dialog and prints on
// the chosen printer; tests install one that prints into a PDF file.
class PrintSeam {
public:
    virtual ~PrintSeam() = default;
    // A printer at screen resolution, or null when the user cancelled.
    virtual std::unique_ptr<QPrinter> choosePrinter(QWidget *parent) = 0;
};

PrintSeam &printSeam();
// Installs p (not owned); nullptr restores the print dialog.
void setPrintSeam(PrintSeam *p);

// Prints into a PDF file (tests, and a user without a printer).
class PdfPrintSeam : public PrintSeam {
public:
    explicit PdfPrintSeam(const QString &fileName) : m_fileName(fileName) {}
    std::unique_ptr<QPrinter> choosePrinter(QWidget *parent) override;
    int printed = 0;

private:
    QString m_fileName;
};
