/*
 * Asks for a sampling rate in a modal input dialog with Russian texts, offering a usual value
 * first; the number comes back only when the user accepts.
 */
#include "examreview_app/rate_dialog.h"

#include <QFileInfo>
#include <QInputDialog>

#include "beats/beat_analysis.h"
#include "beats/rate_range.h"

namespace examview {

std::optional<double> askRateHz(QWidget* parent, const QString& fileName) {
    QInputDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Частота дискретизации"));
    dialog.setLabelText(
        QStringLiteral("Частота дискретизации записи %1, Гц:").arg(QFileInfo(fileName).fileName()));
    dialog.setInputMode(QInputDialog::DoubleInput);
    dialog.setLocale(QLocale(QLocale::Russian, QLocale::Russia));
    dialog.setDoubleRange(kRateRange.lowHz, kRateRange.highHz);
    // Three decimals are needed to enter the lowest rate, 0.001 Hz. Range and decimals are set
    // before the value, which the dialog fits to them.
    dialog.setDoubleDecimals(3);
    dialog.setDoubleValue(kOfferedRateHz);
    dialog.setOkButtonText(QStringLiteral("Открыть"));
    dialog.setCancelButtonText(QStringLiteral("Отмена"));
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.doubleValue();
}

}  // namespace examview
