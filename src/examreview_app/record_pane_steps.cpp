// The record pane's steps from beat to beat: to the next one wanted, or by the beats' doubt.
#include <algorithm>
#include <cstddef>
#include <vector>

#include "examreview_app/exam_review.h"
#include "examreview_app/record_pane.h"

namespace examview {

// With no beat chosen the search starts just outside the record, at -1 or at `count`, so the first
// step lands on the first or the last beat. It does not wrap: when no beat that way is wanted, the
// choice stays.
void RecordPane::stepToBeat(int direction, bool (*wanted)(const Beat&)) {
    const std::vector<Beat>& beats = m_review.analysis().beats;
    const int count = static_cast<int>(beats.size());
    int at = m_chosenBeat ? static_cast<int>(*m_chosenBeat) : direction > 0 ? -1 : count;
    for (at += direction; at >= 0 && at < count; at += direction) {
        if (wanted(beats[static_cast<std::size_t>(at)])) {
            goToBeat(static_cast<std::size_t>(at));
            return;
        }
    }
}

void RecordPane::stepByDoubt(int direction) {
    const std::vector<Beat>& beats = m_review.analysis().beats;
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < beats.size(); ++i) {
        if (beats[i].doubt) {
            order.push_back(i);
        }
    }
    // `order` was filled by rising index, so a stable sort leaves equal doubts in record order:
    // doubts 0.2, 0.7, 0.7 give the beats 1, 2, 0.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return *beats[a].doubt > *beats[b].doubt;
    });
    const auto at =
        m_chosenBeat ? std::find(order.begin(), order.end(), *m_chosenBeat) : order.end();
    // The chosen beat has no doubt, or none is chosen: start from the most doubtful going forward,
    // the least doubtful going back.
    if (at == order.end()) {
        if (!order.empty()) {
            goToBeat(direction > 0 ? order.front() : order.back());
        }
        return;
    }
    const auto position = at - order.begin() + direction;
    if (position >= 0 && position < static_cast<std::ptrdiff_t>(order.size())) {
        goToBeat(order[static_cast<std::size_t>(position)]);
    }
}

void RecordPane::goToBeat(std::size_t beat) {
    // Copied before showBeat changes the choice; chooseLetter works on the chosen beat, so it
    // comes after.
    const std::optional<BeatPoint> point =
        m_chosenPoint ? std::optional<BeatPoint>(m_chosenPoint->point) : std::nullopt;
    showBeat(beat);
    if (point) {
        chooseLetter(*point);
    }
}

}  // namespace examview
