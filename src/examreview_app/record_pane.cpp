/*
 * Shows a stretch of the record with its beats and turns mouse and keys into view changes, choices
 * and edits. Edits go to the shared ExamReview, whose `changed` signal brings the repaint; the
 * pane itself keeps the view, the hovered and chosen beat, the chosen point and what the next
 * click is to place. After construction, view changes pass through setView, which clamps them and
 * keeps the scroll bar in step. Painting and hit testing build their geometry from the same layout
 * inputs, so a click lands on what is drawn.
 */
#include "examreview_app/record_pane.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <utility>

#include "examreview_app/exam_review.h"
#include "examreview_app/figure_painting.h"
#include "examreview_app/pane_keys.h"
#include "review_page/beat_figures.h"
#include "review_page/reason_texts.h"

namespace examview {

namespace {

// The shortest view, in samples, and how far a point is caught from the pointer, in pixels.
constexpr int kMinViewSamples = 50;
constexpr int kReachPixels = 7;
// The plus key passes 1 / 1.25 = 0.8 as the zoom factor, the minus key 1.25.
constexpr double kZoomStep = 1.25;
// A key scrolls by a tenth of the view.
constexpr int kScrollShare = 10;
constexpr int kMarginPixels = 4;
// The span shown at first: 5 s.
constexpr double kFirstSpanSeconds = 5;

bool anyBeat(const Beat&) {
    return true;
}

bool rejected(const Beat& beat) {
    return !beat.accepted;
}

// Both ends belong to the view, hence the 1: samples 1 to 5000 are 5000 samples.
int length(const RecordView& view) {
    return view.lastSample - view.firstSample + 1;
}

}  // namespace

RecordPane::RecordPane(ExamReview& review, QWidget* parent)
    : QWidget(parent), m_review(review), m_scrollBar(new QScrollBar(Qt::Horizontal, this)) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(400, 220);
    // Samples count from 1: at 1000 Hz the first view is 1 to 5000, before clamping to the record.
    m_view = clampedView(
        RecordView{1, static_cast<int>(std::lround(kFirstSpanSeconds * review.rateHz()))},
        kMinViewSamples);
    // syncScrollBar blocks the bar's signals, so this hears the moves made on the bar itself.
    // scrolledView takes a distance, not a position, hence the difference.
    connect(m_scrollBar, &QScrollBar::valueChanged, this, [this](int first) {
        if (first != m_view.firstSample) {
            setView(scrolledView(m_view, first - m_view.firstSample));
        }
    });
    connect(&m_review, &ExamReview::changed, this, [this] {
        // A beat added or removed before it moves the chosen one.
        if (m_chosenBeat && *m_chosenBeat >= m_review.analysis().beats.size()) {
            // Cleared before choosePoint emits, so that a listener finds neither the beat nor the
            // point.
            m_chosenBeat.reset();
            choosePoint(std::nullopt);
        }
        update();
    });
    // The first view was set directly, not through setView, so the bar has to be brought in step
    // here.
    syncScrollBar();
}

void RecordPane::setView(const RecordView& view) {
    const RecordView clamped = clampedView(view, kMinViewSamples);
    // Compared after clamping: a scroll against the end of the record changes nothing and emits
    // nothing, and a listener that sets the same view back does not start a loop.
    const bool changed = clamped.firstSample != m_view.firstSample ||
                         clamped.lastSample != m_view.lastSample || clamped.deltaZ != m_view.deltaZ;
    m_view = clamped;
    syncScrollBar();
    update();
    if (changed) {
        emit viewChanged();
    }
}

void RecordPane::setSpanSeconds(double seconds) {
    RecordView view = m_view;
    // The start stays and the end is inclusive: 10 s at 500 Hz from sample 1 gives 1 to 5000.
    view.lastSample =
        view.firstSample + static_cast<int>(std::lround(seconds * m_review.rateHz())) - 1;
    setView(view);
}

void RecordPane::setDeltaZShown(bool shown) {
    RecordView view = m_view;
    view.deltaZ = shown;
    setView(view);
}

void RecordPane::zoom(double factor) {
    setView(
        zoomedView(m_view, (m_view.firstSample + m_view.lastSample) / 2, factor, kMinViewSamples));
}

void RecordPane::showBeat(std::size_t beat) {
    const BeatAnalysis& analysis = m_review.analysis();
    // A beat without an R is not shown or chosen, and the view stays where it is.
    if (beat >= analysis.beats.size() || !analysis.beats[beat].r) {
        return;
    }
    const RecordSpan span = beatSpan(analysis, beat);
    // A beat wholly in view does not move it. Otherwise, with the view at 1 to 5000 and a beat
    // starting at 9000, the distance is 9000 - 1666 - 1 = 7333: the view starts at 7334 and the
    // beat 1666 samples into it, unless the record's end clamps it.
    if (span.firstSample < m_view.firstSample || span.lastSample > m_view.lastSample) {
        // The beat a third into the view, so that the beats before it show too.
        setView(scrolledView(m_view, span.firstSample - length(m_view) / 3 - m_view.firstSample));
    }
    choose(beat);
}

void RecordPane::choose(std::optional<std::size_t> beat) {
    const bool changed = beat != m_chosenBeat;
    m_chosenBeat = beat;
    // An empty `beat` differs from any index, so clearing the beat drops its point too. A click
    // awaited for a new beat stays awaited.
    if (m_chosenPoint && m_chosenPoint->beat != beat) {
        choosePoint(std::nullopt);
        // The point to be placed was the beat's left.
        if (m_placing == Placing::Point) {
            m_placing = Placing::Nothing;
            unsetCursor();
        }
    }
    update();
    // Emitted last, when beat, point and placing agree, and not for a beat chosen again or
    // cleared.
    if (changed && beat) {
        emit beatChosen(*beat);
    }
}

// Emits even when the same point is chosen again or none was chosen; the signal carries no point,
// so listeners have to ask the pane.
void RecordPane::choosePoint(std::optional<ChosenPoint> point) {
    m_chosenPoint = point;
    update();
    emit pointChosen();
}

void RecordPane::startAddingBeat() {
    // Only prepares the pane: the next left press adds the beat, and Escape calls it off.
    m_placing = Placing::Beat;
    setCursor(Qt::CrossCursor);
}

int RecordPane::xOfSample(int sample) const {
    return layout().xOf(sample);
}

void RecordPane::chooseLetter(BeatPoint point) {
    if (!m_chosenBeat) {
        return;
    }
    // A point the beat lacks is chosen all the same, because the click that places it takes the
    // beat and the letter from m_chosenPoint. For a point that exists, an earlier wait for a click
    // ends here.
    const bool missing = !m_review.pointSample(*m_chosenBeat, point);
    m_placing = missing ? Placing::Point : Placing::Nothing;
    setCursor(missing ? Qt::CrossCursor : Qt::ArrowCursor);
    choosePoint(ChosenPoint{*m_chosenBeat, point});
}

// In the pane's own pixels; (-1, -1) when the beat has no such mark. Whether the mark lies within
// the view is not checked.
QPoint RecordPane::pointPosition(std::size_t beat, BeatPoint point) const {
    const RecordLayout at = layout();
    for (const RecordMark& mark : figure().marks) {
        if (mark.beat == static_cast<int>(beat) && mark.point == point) {
            return QPoint(at.xOf(mark.sample), at.yOfSample(mark.channel, mark.sample));
        }
    }
    return QPoint(-1, -1);
}

void RecordPane::syncScrollBar() {
    // Setting the range can shift the bar's value; unblocked, that would call setView from a bar
    // only half updated.
    const QSignalBlocker blocker(m_scrollBar);
    // The value is the view's first sample. For a view of 5000 samples the last start is
    // kSamplesPerChannel - 4999, whose view ends exactly on the last sample.
    m_scrollBar->setRange(1, kSamplesPerChannel - length(m_view) + 1);
    m_scrollBar->setPageStep(length(m_view));
    m_scrollBar->setSingleStep(std::max(1, length(m_view) / kScrollShare));
    m_scrollBar->setValue(m_view.firstSample);
}

Box RecordPane::figureBox() const {
    return Box{kMarginPixels, kMarginPixels, width() - kMarginPixels,
               height() - m_scrollBar->sizeHint().height() - kMarginPixels};
}

// Built anew from the current size and view at each call, so no stored geometry can go stale after
// a resize or a scroll.
RecordLayout RecordPane::layout() const {
    return RecordLayout(screenPage(*this, width(), height()), figureBox(), m_review.record(),
                        m_review.rateHz(), m_view);
}

RecordFigure RecordPane::figure() const {
    const BeatAnalysis& analysis = m_review.analysis();
    RecordFigure figure = recordFigureOf(analysis);
    figure.lettered = true;
    // The beat under the pointer goes before the chosen one. The index is checked because a
    // hovered beat is not cleared when an edit shortens the list.
    if (const std::optional<std::size_t> lit = m_hoveredBeat ? m_hoveredBeat : m_chosenBeat;
        lit && *lit < analysis.beats.size()) {
        figure.highlight = beatSpan(analysis, *lit);
    }
    for (RecordMark& mark : figure.marks) {
        mark.emphasised = m_chosenPoint && mark.beat == static_cast<int>(m_chosenPoint->beat) &&
                          mark.point == m_chosenPoint->point;
    }
    return figure;
}

void RecordPane::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const ReviewPage page = screenPage(*this, width(), height());
    const RecordFigure drawn = figure();
    paintFigure(painter, [&](PageCanvas& canvas) {
        canvas.setBrushStyle(BrushStyle::Clear);
        drawRecordFigure(canvas, page, figureBox(), m_review.record(), m_review.rateHz(), drawn,
                         m_view);
    });
}

// A left press is tried in order as the awaited placing, as a grip on a mark, and last as the
// choice of a beat and the start of a pan.
void RecordPane::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const QPoint at = event->position().toPoint();
    const RecordLayout here = layout();
    if (m_placing != Placing::Nothing) {
        // Ended before the edit, so one click places one thing and handlers of `changed` no longer
        // find the pane waiting.
        const Placing placing = std::exchange(m_placing, Placing::Nothing);
        unsetCursor();
        if (placing == Placing::Beat) {
            m_review.addBeat(here.sampleAt(at.x()));
        } else if (m_chosenPoint) {
            m_review.movePoint(m_chosenPoint->beat, m_chosenPoint->point, here.sampleAt(at.x()),
                               MoveKind::Step);
        }
        return;
    }
    const RecordFigure marks = figure();
    const RecordMark* mark = markNear(marks, here, at.x(), at.y(), kReachPixels);
    if (mark != nullptr) {
        // The point is chosen before its beat: choose drops a chosen point of another beat, and
        // would otherwise clear the old one in a step of its own.
        choosePoint(ChosenPoint{static_cast<std::size_t>(mark->beat), mark->point});
        m_draggingPoint = true;
        // Starts at the mark's own sample, not the pointer's, so a press a few pixels off does not
        // make the point jump. The DragMove calls that follow join this one in a single undo step.
        m_review.movePoint(m_chosenPoint->beat, m_chosenPoint->point, mark->sample,
                           MoveKind::DragStart);
        choose(m_chosenPoint->beat);
        return;
    }
    if (m_chosenPoint) {
        choosePoint(std::nullopt);
    }
    // A press where there is no beat keeps the chosen one, so the record can be panned without
    // losing it.
    if (const std::optional<std::size_t> beat =
            beatAt(m_review.analysis(), here.sampleAt(at.x()))) {
        choose(beat);
    }
    m_panStartX = at.x();
    m_panStartView = m_view;
    update();
}

void RecordPane::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const RecordLayout here = layout();
    // While a point is dragged or the record panned, the hovered beat and its tooltip stay as they
    // were.
    if (m_draggingPoint && m_chosenPoint) {
        m_review.movePoint(m_chosenPoint->beat, m_chosenPoint->point, here.sampleAt(at.x()),
                           MoveKind::DragMove);
        return;
    }
    if (m_panStartX) {
        // Counted from the view at the press, not from the last move, so rounding does not add up.
        // At 5 samples a pixel, a pull of 100 pixels to the right gives -500: earlier samples come
        // into view.
        setView(scrolledView(m_panStartView, here.sampleAt(*m_panStartX) - here.sampleAt(at.x())));
        return;
    }
    const BeatAnalysis& analysis = m_review.analysis();
    const std::optional<std::size_t> beat = beatAt(analysis, here.sampleAt(at.x()));
    if (beat != m_hoveredBeat) {
        m_hoveredBeat = beat;
        // A rejected beat tells why where it is shaded, and so does one the user accepted.
        setToolTip(beat ? QString::fromStdString(beatReasonsText(analysis.beats[*beat]))
                        : QString());
        update();
    }
}

void RecordPane::mouseReleaseEvent(QMouseEvent*) {
    // The moves are already in the review, so the release has nothing to store; it just ends the
    // drag or the pan.
    m_draggingPoint = false;
    m_panStartX.reset();
}

void RecordPane::resizeEvent(QResizeEvent*) {
    const int height = m_scrollBar->sizeHint().height();
    m_scrollBar->setGeometry(0, this->height() - height, width(), height);
}

void RecordPane::leaveEvent(QEvent*) {
    // With no hovered beat, the highlight falls back to the chosen one.
    m_hoveredBeat.reset();
    update();
}

void RecordPane::wheelEvent(QWheelEvent* event) {
    // A wheel notch is 120; less gives no step. A delta of 240 is 2 steps and a factor of 1.25 to
    // the power -2 = 0.64, about the sample under the pointer.
    const int steps = event->angleDelta().y() / 120;
    if (steps == 0) {
        return;
    }
    const int anchor = layout().sampleAt(static_cast<int>(event->position().x()));
    setView(zoomedView(m_view, anchor, std::pow(kZoomStep, -steps), kMinViewSamples));
}

void RecordPane::keyPressEvent(QKeyEvent* event) {
    const int scrollStep = std::max(1, length(m_view) / kScrollShare);
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    // Letters are tried first, and each returns. With Ctrl, Alt or Meta held paneKeyOf gives
    // nothing, so such a letter falls to the default below and on to QWidget, which leaves it to
    // the parent.
    if (const std::optional<PaneKeyPress> press = paneKeyOf(*event)) {
        switch (press->key) {
            case PaneKey::Point:
                chooseLetter(press->point);
                return;
            case PaneKey::Snap:
                if (m_chosenPoint) {
                    m_review.snapPoint(m_chosenPoint->beat, m_chosenPoint->point);
                }
                return;
            case PaneKey::NextRejected:
                stepToBeat(shift ? -1 : 1, rejected);
                return;
            case PaneKey::NextDoubtful:
                stepByDoubt(shift ? -1 : 1);
                return;
        }
    }
    switch (event->key()) {
        case Qt::Key_Plus:
        case Qt::Key_Equal:
            zoom(1 / kZoomStep);
            return;
        case Qt::Key_Minus:
            zoom(kZoomStep);
            return;
        case Qt::Key_Space:
            stepToBeat(shift ? -1 : 1, anyBeat);
            return;
        case Qt::Key_Left:
        case Qt::Key_Right:
            if (m_chosenPoint) {
                // nudgeOf has a value for both arrows, the only keys that come here, so it is read
                // unchecked.
                m_review.nudgePoint(m_chosenPoint->beat, m_chosenPoint->point, *nudgeOf(*event));
            } else {
                setView(scrolledView(m_view, (event->key() == Qt::Key_Left ? -1 : 1) * scrollStep));
            }
            return;
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            setView(
                scrolledView(m_view, (event->key() == Qt::Key_PageUp ? -1 : 1) * length(m_view)));
            return;
        case Qt::Key_Home:
        case Qt::Key_End:
            // A distance of the whole record reaches past either end from anywhere, and setView
            // clamps it to the first or last stretch.
            setView(scrolledView(
                m_view, event->key() == Qt::Key_Home ? -kSamplesPerChannel : kSamplesPerChannel));
            return;
        case Qt::Key_Escape:
            // Calls off the awaited click and drops the point; the chosen beat stays.
            m_placing = Placing::Nothing;
            unsetCursor();
            choosePoint(std::nullopt);
            return;
        default:
            QWidget::keyPressEvent(event);
    }
}

}  // namespace examview
