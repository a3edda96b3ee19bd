/*
 * Hands out the printer for a printout, from an installed seam or, without one, from the print
 * dialog. Ownership of the printer passes to the caller.
 */
#include "hotkey/ui/printseam.h"

#include <QPrintDialog>
#include <QPrinterInfo>

namespace {

class DialogPrintSeam : public PrintSeam {
public:
    std::unique_ptr<QPrinter> choosePrinter(QWidget *parent) override {
        QPrintDialog dialog(parent);
        if (dialog.exec() != QDialog::Accepted)
            return nullptr;
        // Only the printer itself is taken from the dialog.
        const QString name = dialog.printer()->printerName();
        // A fresh printer built from the name outlives the dialog, whose own printer goes away
        // with it.
        return std::make_unique<QPrinter>(QPrinterInfo::printerInfo(name), QPrinter::ScreenResolution);
    }
};

DialogPrintSeam g_dialogSeam;
PrintSeam *g_seam = nullptr;

} // namespace

PrintSeam &printSeam() {
    return g_seam ? *g_seam : g_dialogSeam;
}

void setPrintSeam(PrintSeam *p) {
    g_seam = p;
}

std::unique_ptr<QPrinter> PdfPrintSeam::choosePrinter(QWidget *) {
    auto printer = std::make_unique<QPrinter>(QPrinter::ScreenResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(m_fileName);
    // Counts the printers handed out, whether or not the painting succeeds.
    ++printed;
    return printer;
}
