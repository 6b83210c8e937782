#include "qt/printer.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinterInfo>

namespace examview {

namespace {

const char* const kNotValid = "Printer selected is not valid";

}  // namespace

Printer::Printer(QFont font) : m_canvas(std::move(font)) {}

void Printer::beginDoc() {
    // A plain QPrinter falls back to some other queue when no default is set; that must not be.
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        throw PrinterError("There is no default printer currently selected");
    }
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    if (!printer->isValid()) {
        throw PrinterError(kNotValid);
    }
    printer->setDocName(QString());
    // The page is laid out from the printable area's corner: no margins beyond the device's own.
    printer->setFullPage(false);
    printer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    m_printer = std::move(printer);
    m_page.clear();
}

void Printer::endDoc() {
    const std::unique_ptr<QPrinter> printer = std::move(m_printer);
    QPainter painter;
    if (!painter.begin(printer.get())) {
        m_page.clear();
        throw PrinterError(kNotValid);
    }
    m_canvas.play(m_page, painter);
    m_page.clear();
    painter.end();
}

void Printer::abortDoc() {
    m_printer.reset();
    m_page.clear();
}

PrintDevice Printer::device() const {
    return printDeviceOf(*m_printer);
}

}  // namespace examview
