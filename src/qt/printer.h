#pragma once

#include <QFont>
#include <QString>
#include <memory>
#include <stdexcept>
#include <vector>

#include "canvas/canvas_recording.h"
#include "print/page_geometry.h"
#include "qt/painter_canvas.h"
#include "qt/print_thread.h"

namespace examview {

struct PrintDocument;

class PrinterError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The system's default printer, one document of one page at a time, drawn in the printer's own
// dots from the top-left corner of the printable area, at the queue's own resolution. The page
// is drawn in full first and goes to the printer only at endDoc, so that a document abandoned half
// way never prints. The canvas keeps its settings for the whole run, whatever became of the pages
// that made them. Every call to the print scheduler runs on a thread of its own and is waited for
// a few seconds at most, the window's event loop running.
class Printer {
  public:
    explicit Printer(QFont font);
    ~Printer();

    // Starts a document on the default printer; throws PrinterError when there is none, when its
    // device cannot be used or when the scheduler does not answer. Nothing is drawn then.
    void beginDoc();
    // Ends the document: the page goes to the printer. Throws PrinterError when the queue does not
    // take the job (with the scheduler's reason when it gives one) or the scheduler does not
    // answer.
    void endDoc();
    // Drops the document that is open: nothing of it reaches the printer.
    void abortDoc();

    // The canvas of the open document.
    Canvas& canvas() { return m_page; }
    // The printable area and resolution of the open document.
    PrintDevice device() const { return m_device; }

  private:
    // The settings as they stand between pages; it draws nothing itself.
    PainterCanvas m_canvas;
    CanvasRecording m_page;
    std::shared_ptr<PrintDocument> m_document;
    // The page files of the calls given up on, removed at the end.
    std::vector<QString> m_abandonedPages;
    PrintDevice m_device;
    PrintThread m_thread;
};

}  // namespace examview
