/*
 * Builds a form with a row for each entry of kCalibrationFields and a box for the B rule, and
 * turns the accepted form into a SavedCalibration. The fields show the values the analysis uses,
 * while the result starts from the calibration already saved and changes where the user changed
 * something, so an offered default is not saved as if it had been typed. accept checks the rows in
 * order and sets m_chosen once all have passed; editCalibration then hands it to the review.
 * kFieldNames, valueOf and m_rows depend on one index order.
 */
#include "examreview_app/calibration_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>

#include "examreview_app/exam_review.h"
#include "numeric/number_text.h"
#include "review_page/beat_tables.h"
#include "review_page/review_text.h"

namespace examview {

namespace {

// The fields' names in the window, in the order of kCalibrationFields.
const char* const kFieldNames[] = {"Усиление dZ/dt, Ом/с на отсчёт",
                                   "Z0, Ом",
                                   "ρ, Ом·см",
                                   "ЦВД, мм рт. ст.",
                                   "Рост, см",
                                   "Вес, кг",
                                   "Расстояние между электродами, см"};
// This compares the counts alone; the order of the names has to be kept by hand.
static_assert(std::size(kFieldNames) == std::size(kCalibrationFields));

// The value a calibration holds for field `index` of kCalibrationFields and where it came
// from; the resistivity and the venous pressure always hold one.
std::pair<std::optional<double>, ValueOrigin> valueOf(const Calibration& calibration,
                                                      std::size_t index) {
    const Calibration::Origins& from = calibration.origins;
    switch (index) {
        case 0:
            return {calibration.icgGainOhmPerSPerCount, from.icgGain};
        case 1:
            return {calibration.z0Ohm, from.z0};
        case 2:
            return {calibration.rhoOhmCm, from.rho};
        case 3:
            return {calibration.cvpMmHg, from.cvp};
        case 4:
            return {calibration.heightCm, from.height};
        case 5:
            return {calibration.weightKg, from.weight};
        default:
            break;
    }
    // Index 6 has no case and ends here, as would any higher one. A field added to the list needs
    // its own case, or it would show the electrode distance.
    return {calibration.electrodeDistanceCm, from.electrodeDistance};
}

bool givenOnCommandLine(const std::pair<std::optional<double>, ValueOrigin>& value) {
    // The origin alone is not enough: a field without a value stays editable whatever its origin
    // says.
    return value.first &&
           (value.second == ValueOrigin::Given || value.second == ValueOrigin::Sheet);
}

QString shownNumber(double value) {
    return QString::fromStdString(compactDecimalText(value, 12));
}

// The values a field may hold, in words: "число больше 0", "число от −10 до 40".
QString allowedWords(const CalibrationLimit& limit) {
    if (limit.high >= kNoUpperLimit) {
        return QStringLiteral("число больше %1").arg(shownNumber(limit.low));
    }
    return QStringLiteral("число от %1 до %2").arg(shownNumber(limit.low), shownNumber(limit.high));
}

}  // namespace

// m_chosen starts as a copy of m_saved, so chosen() gives the saved calibration unchanged until
// the dialog is accepted. The copy needs m_saved declared before m_chosen in the class, as members
// are initialised in that order.
CalibrationDialog::CalibrationDialog(const ExamReview& review, QWidget* parent)
    : QDialog(parent), m_saved(review.corrections().calibration), m_chosen(m_saved) {
    setWindowTitle(QStringLiteral("Калибровка"));
    auto* form = new QFormLayout;
    const Calibration& used = review.analysis().calibration;
    for (std::size_t i = 0; i < std::size(kCalibrationFields); ++i) {
        const CalibrationField& field = kCalibrationFields[i];
        const auto [value, origin] = valueOf(used, i);
        Row row{&field, new QLineEdit(this), new QLabel(this), {}};
        // The text is kept, not the number, so that accept compares text with text and rounding in
        // the display cannot make an untouched field look edited.
        row.shown = value ? shownNumber(*value) : QString();
        row.edit->setText(row.shown);
        row.edit->setObjectName(QString::fromLatin1(field.name));
        row.origin->setObjectName(QString::fromLatin1(field.name) + QStringLiteral("_origin"));
        // The value shown is the one in use, but whether it may be edited is asked of
        // givenCalibration. The read-only state set here is also what makes accept skip the row.
        if (givenOnCommandLine(valueOf(review.givenCalibration(), i))) {
            // The command line stands for what is saved: shown, not edited here.
            row.edit->setReadOnly(true);
            row.origin->setText(QString::fromStdString(originText(origin)) +
                                QStringLiteral(", командная строка"));
        } else {
            row.origin->setText(value ? QString::fromStdString(originText(origin))
                                      : QStringLiteral("не задано"));
        }
        auto* line = new QHBoxLayout;
        line->addWidget(row.edit);
        line->addWidget(row.origin);
        form->addRow(QString::fromUtf8(kFieldNames[i]), line);
        m_rows.push_back(row);
    }
    m_rule = new QComboBox(this);
    m_rule->setObjectName(QStringLiteral("b_rule"));
    for (const std::string& name : bRuleNames()) {
        const QString text = QString::fromStdString(name);
        // The plain name goes along as the item's data, because the default's text carries a
        // suffix; findData and accept work with the data.
        m_rule->addItem(
            name == nameOf(BeatOptions{}.bRule) ? text + QStringLiteral(" (по умолчанию)") : text,
            text);
    }
    m_shownRule = m_rule->findData(QString::fromStdString(nameOf(review.bRule())));
    m_rule->setCurrentIndex(m_shownRule);
    auto* ruleOrigin = new QLabel(this);
    ruleOrigin->setObjectName(QStringLiteral("b_rule_origin"));
    if (review.givenOptions().bRuleChosen) {
        // accept takes the disabled box as the sign to leave the saved rule alone.
        m_rule->setEnabled(false);
        ruleOrigin->setText(QStringLiteral("задано, командная строка"));
    } else {
        ruleOrigin->setText(QString::fromStdString(
            originText(m_saved.bRule ? ValueOrigin::Corrections : ValueOrigin::Default)));
    }
    auto* ruleLine = new QHBoxLayout;
    ruleLine->addWidget(m_rule);
    ruleLine->addWidget(ruleOrigin);
    form->addRow(QStringLiteral("Правило точки B"), ruleLine);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
    setLayout(form);
}

void CalibrationDialog::accept() {
    // Starting from the saved values keeps those of read-only fields: what was saved earlier
    // survives while the command line overrides it.
    SavedCalibration chosen = m_saved;
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const Row& row = m_rows[i];
        if (row.edit->isReadOnly()) {
            continue;
        }
        // The field holds a pointer to a member of SavedCalibration, so `kept` refers into the
        // local `chosen`, and m_saved is not touched.
        std::optional<double>& kept = chosen.*row.field->value;
        const QString text = row.edit->text().trimmed();
        if (text.isEmpty()) {
            // An emptied field drops the saved value; it is not an error.
            kept.reset();
            continue;
        }
        // A value offered and left as it is stays where it came from.
        if (text == row.shown && !kept) {
            // A default shown as 135 and left alone leaves `kept` empty, so it is not saved.
            // Typing 135 again counts as untouched too, since just the texts are compared.
            continue;
        }
        QString point = text;
        // A comma is read as a point, so 1,5 becomes 1.5. `text` stays as typed for the message
        // below.
        point.replace(QLatin1Char(','), QLatin1Char('.'));
        const std::optional<double> value = numberFrom(point.toStdString());
        if (!value || !isWithin(*row.field->limit, *value)) {
            QMessageBox::warning(
                this, QStringLiteral("Калибровка"),
                QStringLiteral("%1: нужно %2, а не «%3».")
                    .arg(QString::fromUtf8(kFieldNames[i]), allowedWords(*row.field->limit), text));
            row.edit->setFocus();
            row.edit->selectAll();
            // The dialog stays open and m_chosen is unchanged, though earlier rows may have
            // written to the local copy.
            return;
        }
        kept = *value;
    }
    // The rule offered and left as it is stays where it came from, as a number does.
    if (m_rule->isEnabled() && (chosen.bRule || m_rule->currentIndex() != m_shownRule)) {
        // With no rule saved, moving the box from index 0 to 1 and back to 0 saves none. Once one
        // is saved, the rule in the box is written each time.
        chosen.bRule = bRuleNamed(m_rule->currentData().toString().toStdString());
    }
    m_chosen = chosen;
    // This closes the dialog with the result editCalibration waits for, so m_chosen has to be set
    // before it.
    QDialog::accept();
}

void editCalibration(QWidget* parent, ExamReview& review) {
    CalibrationDialog dialog(review, parent);
    if (dialog.exec() == QDialog::Accepted) {
        // Cancel does not get here, and setCalibration makes no undo step when the calibration
        // equals the present one.
        review.setCalibration(dialog.chosen());
    }
}

}  // namespace examview
