#include "qt/printer.h"

#include <QDir>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <atomic>
#include <cmath>

#include "qt/cups_library.h"

namespace examview {

namespace {

const char* const kNotValid = "Printer selected is not valid";

// How long the window waits for one call to the print scheduler.
constexpr int kSchedulerBoundMs = 5000;

// The queue's own default resolution in dots per inch across and down, as its scheduler states
// it (from the PPD); empty when it states none.
QSize queueResolution(const CupsLibrary& cups, const QByteArray& queue) {
    cups_dest_t* dest = cups.getNamedDest(CUPS_HTTP_DEFAULT, queue.constData(), nullptr);
    if (dest == nullptr) {
        return {};
    }
    QSize dotsPerInch;
    cups_dinfo_t* info = cups.copyDestInfo(CUPS_HTTP_DEFAULT, dest);
    ipp_attribute_t* resolution =
        info == nullptr ? nullptr
                        : cups.findDestDefault(CUPS_HTTP_DEFAULT, dest, info, "printer-resolution");
    if (resolution != nullptr && cups.getValueTag(resolution) == IPP_TAG_RESOLUTION) {
        int down = 0;
        ipp_res_t units = IPP_RES_PER_INCH;
        const int across = cups.getResolution(resolution, 0, &down, &units);
        const auto perInch = [units](int value) {
            return units == IPP_RES_PER_INCH ? value : static_cast<int>(std::lround(value * 2.54));
        };
        dotsPerInch = QSize(perInch(across), perInch(down));
    }
    cups.freeDestInfo(info);
    cups.freeDests(1, dest);
    return dotsPerInch;
}

// The scheduler's own words for why the last request failed, when it gave any; the failures
// that the client library reports of itself (no answer, a local error) have none.
std::string schedulerReason(const CupsLibrary& cups) {
    const ipp_status_t status = cups.lastError();
    const char* reason = cups.lastErrorString();
    const bool fromScheduler = status != IPP_STATUS_ERROR_INTERNAL &&
                               status != IPP_STATUS_ERROR_SERVICE_UNAVAILABLE &&
                               status < IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED;
    if (!fromScheduler || reason == nullptr || *reason == '\0' ||
        QByteArray(reason) == cups.errorString(status)) {
        return kNotValid;
    }
    return reason;
}

}  // namespace

// A document open on the default queue: the page is written to a file of its own, which goes to
// the queue as one job at the end.
struct PrintDocument {
    PrintDocument(const QPrinterInfo& info, std::shared_ptr<QTemporaryFile> page)
        : printer(info, QPrinter::HighResolution),
          // An instance ("queue/instance") prints on its queue.
          queue(info.printerName().section('/', 0, 0).toLocal8Bit()),
          file(std::move(page)) {}

    QPrinter printer;
    QByteArray queue;
    std::shared_ptr<QTemporaryFile> file;
    PrintDevice device;
    // How many of the engine's units one device dot spans across and down: more than one along
    // the axis of the lower resolution when the device has two.
    QPointF unitsPerDot{1, 1};
};

namespace {

// On the print thread: the scheduler's library, loaded at the first print.
const CupsLibrary& schedulerLibrary() {
    const CupsLibrary* cups = cupsLibrary();
    if (cups == nullptr) {
        throw PrinterError(kNotValid);
    }
    return *cups;
}

// Whether the engine's file was written to its end (a full disk leaves it short).
bool isCompletePdf(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 64 || !file.seek(file.size() - 64)) {
        return false;
    }
    return file.read(64).contains("%%EOF");
}

// On the print thread, with the page's file open.
std::shared_ptr<PrintDocument> openDocument(std::shared_ptr<QTemporaryFile> page) {
    const CupsLibrary& cups = schedulerLibrary();
    // A plain QPrinter falls back to some other queue when no default is set; that must not be.
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        throw PrinterError("There is no default printer currently selected");
    }
    auto document = std::make_shared<PrintDocument>(info, std::move(page));
    QPrinter& printer = document->printer;
    if (!printer.isValid()) {
        throw PrinterError(kNotValid);
    }
    // Tick lengths and line widths are in device dots: laid out at the queue's own resolution,
    // they come out as long as on any page of that printer. The engine has one resolution for
    // both axes: a device with two is laid out at the higher, each of its dots spanning as many
    // of the engine's units as the two differ along its axis.
    const QSize dotsPerInch = queueResolution(cups, document->queue);
    const int engineDotsPerInch = std::max(dotsPerInch.width(), dotsPerInch.height());
    if (!dotsPerInch.isEmpty()) {
        printer.setResolution(engineDotsPerInch);
    }
    printer.setDocName(QString());
    // The page is laid out from the printable area's corner: no margins beyond the device's own.
    printer.setFullPage(false);
    const QPageLayout layout = printer.pageLayout();
    printer.setPageMargins(layout.minimumMargins(), layout.units());
    // The page goes to the file (a name without ".pdf" keeps the queue's own engine and layout);
    // endDoc sends it, so that what the queue answers is seen.
    printer.setOutputFileName(document->file->fileName());
    PrintDevice& device = document->device;
    device = printDeviceOf(printer);
    if (!dotsPerInch.isEmpty() && dotsPerInch.width() != dotsPerInch.height()) {
        device.widthDots = device.widthDots * dotsPerInch.width() / engineDotsPerInch;
        device.heightDots = device.heightDots * dotsPerInch.height() / engineDotsPerInch;
        device.dotsPerInchX = dotsPerInch.width();
        device.dotsPerInchY = dotsPerInch.height();
        document->unitsPerDot = QPointF(double(engineDotsPerInch) / dotsPerInch.width(),
                                        double(engineDotsPerInch) / dotsPerInch.height());
    }
    return document;
}

// On the print thread. `abandoned` is set when the window has stopped waiting and reported the
// print as failed: a job that reaches the queue after that is cancelled, so that no page the user
// was told had failed comes out later.
void printDocument(PrintDocument& document, PainterCanvas& canvas, const CanvasRecording& page,
                   const std::atomic<bool>& abandoned) {
    const CupsLibrary& cups = schedulerLibrary();
    QPainter painter;
    if (!painter.begin(&document.printer)) {
        throw PrinterError(kNotValid);
    }
    if (document.unitsPerDot != QPointF(1, 1)) {
        painter.scale(document.unitsPerDot.x(), document.unitsPerDot.y());
    }
    // The engine would draw into the sheet's margins too; the page ends where the device's
    // printable area does.
    painter.setClipRect(QRect(0, 0, document.device.widthDots, document.device.heightDots));
    canvas.play(page, painter);
    if (!painter.end() || !isCompletePdf(document.file->fileName())) {
        throw PrinterError(kNotValid);
    }
    const QByteArray media = document.printer.pageLayout().pageSize().key().toUtf8();
    cups_option_t options[] = {{const_cast<char*>("media"), const_cast<char*>(media.constData())}};
    const int job =
        cups.printFile(document.queue.constData(),
                       document.file->fileName().toLocal8Bit().constData(), "", 1, options);
    if (job == 0) {
        throw PrinterError(schedulerReason(cups));
    }
    if (abandoned) {
        cups.cancelJob(CUPS_HTTP_DEFAULT, document.queue.constData(), job, 0);
    }
}

}  // namespace

Printer::Printer(QFont font) : m_canvas(std::move(font)) {}

Printer::~Printer() {
    // The pages of calls that the window gave up on are still held by those calls, which may
    // never end; nobody is waiting for them any more.
    for (const QString& page : m_abandonedPages) {
        QFile::remove(page);
    }
}

void Printer::beginDoc() {
    m_page.clear();
    m_document.reset();
    // The page's file is made here, so that its name is known even when the scheduler never
    // answers.
    auto page = std::make_shared<QTemporaryFile>(QDir::tempPath() + "/examview-print-XXXXXX");
    if (!page->open()) {
        throw PrinterError(kNotValid);
    }
    auto opened = std::make_shared<std::shared_ptr<PrintDocument>>();
    if (!m_thread.run([opened, page] { *opened = openDocument(page); }, kSchedulerBoundMs)) {
        m_abandonedPages.push_back(page->fileName());
        throw PrinterError(kNotValid);
    }
    m_document = std::move(*opened);
    m_device = m_document->device;
}

void Printer::endDoc() {
    // The page is drawn with the settings as they stood at its start; those it makes stay.
    auto canvas = std::make_shared<PainterCanvas>(m_canvas);
    auto page = std::make_shared<CanvasRecording>(std::move(m_page));
    m_page.clear();
    page->playOn(m_canvas);
    auto abandoned = std::make_shared<std::atomic<bool>>(false);
    const QString pageFile = m_document->file->fileName();
    auto print = [document = std::move(m_document), canvas = std::move(canvas),
                  page = std::move(page),
                  abandoned] { printDocument(*document, *canvas, *page, *abandoned); };
    if (!m_thread.run(std::move(print), kSchedulerBoundMs)) {
        *abandoned = true;
        m_abandonedPages.push_back(pageFile);
        throw PrinterError(kNotValid);
    }
}

void Printer::abortDoc() {
    // The settings that the page made stay on the canvas; nothing of it is printed.
    m_page.playOn(m_canvas);
    m_page.clear();
    m_document.reset();
}

}  // namespace examview
