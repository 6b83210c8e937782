#pragma once

#include <QFont>
#include <QPrinter>
#include <memory>
#include <stdexcept>

#include "canvas/canvas_recording.h"
#include "print/page_geometry.h"
#include "qt/painter_canvas.h"

namespace examview {

class PrinterError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The system's default printer, one document of one page at a time, drawn in the printer's own
// dots from the top-left corner of the printable area. The page is drawn in full first and goes
// to the printer only at endDoc, so that a document abandoned half way never prints. The canvas
// keeps its settings for the whole run.
class Printer {
  public:
    explicit Printer(QFont font);

    // Starts a document on the default printer; throws PrinterError when there is none or its
    // device cannot be used. Nothing is drawn then.
    void beginDoc();
    // Ends the document: the page goes to the printer.
    void endDoc();
    // Drops the document that is open: nothing of it reaches the printer.
    void abortDoc();

    // The canvas of the open document.
    Canvas& canvas() { return m_page; }
    // The printable area and resolution of the open document.
    PrintDevice device() const;

  private:
    PainterCanvas m_canvas;
    CanvasRecording m_page;
    std::unique_ptr<QPrinter> m_printer;
};

}  // namespace examview
