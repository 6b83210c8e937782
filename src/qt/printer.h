#pragma once

#include <QFont>
#include <QPainter>
#include <QPrinter>
#include <memory>
#include <stdexcept>

#include "print/page_geometry.h"
#include "qt/painter_canvas.h"

namespace examview {

class PrinterError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The system's default printer, one document of one page at a time, drawn in the printer's own
// dots from the top-left corner of the printable area. Its canvas lives for the whole run.
class Printer {
  public:
    explicit Printer(QFont font);
    ~Printer();

    // Starts a document; throws PrinterError when there is no default printer or its device
    // cannot be opened. Nothing is drawn then.
    void beginDoc();
    // Ends the document: the page goes to the printer.
    void endDoc();
    // Drops the document that is open, so that nothing half drawn reaches the printer.
    void abortDoc();

    Canvas& canvas() { return m_canvas; }
    // The printable area and resolution of the open document.
    PrintDevice device() const;

  private:
    PainterCanvas m_canvas;
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<QPainter> m_painter;
};

}  // namespace examview
