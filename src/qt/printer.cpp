#include "qt/printer.h"

#include <QPageLayout>
#include <QPrinterInfo>

namespace examview {

Printer::Printer(QFont font) : m_canvas(std::move(font)) {}

Printer::~Printer() {
    if (m_painter) {
        abortDoc();
    }
}

void Printer::beginDoc() {
    // A plain QPrinter falls back to some other queue when no default is set; that must not be.
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        throw PrinterError("There is no default printer currently selected");
    }
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    printer->setDocName(QString());
    // The page is laid out from the printable area's corner: no margins beyond the device's own.
    printer->setFullPage(false);
    printer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    auto painter = std::make_unique<QPainter>();
    if (!printer->isValid() || !painter->begin(printer.get())) {
        throw PrinterError("Printer selected is not valid");
    }
    m_printer = std::move(printer);
    m_painter = std::move(painter);
    m_canvas.attach(m_painter.get());
}

void Printer::endDoc() {
    m_canvas.attach(nullptr);
    m_painter->end();
    m_painter.reset();
    m_printer.reset();
}

void Printer::abortDoc() {
    m_canvas.attach(nullptr);
    m_printer->abort();
    m_painter->end();
    m_painter.reset();
    m_printer.reset();
}

PrintDevice Printer::device() const {
    return PrintDevice{m_printer->width(), m_printer->height(), m_printer->logicalDpiX(),
                       m_printer->logicalDpiY()};
}

}  // namespace examview
