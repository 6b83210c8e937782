#pragma once

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <optional>
#include <vector>

#include "corrections/corrections.h"

namespace examview {

class ExamReview;

// "Калибровка": the impedance channel's gain, Z0, the resistivity, the venous pressure, the
// patient's height, weight and electrode distance of the examination under review and the B rule
// (by the names of --b-rule, the default marked), each with
// where the value in use comes from. A value the command line gives (an option, the sheet's row)
// stands: its field is shown, not edited. Numbers take a decimal comma or point; a value the
// command line would refuse is refused with a message that names its field.
class CalibrationDialog : public QDialog {
    Q_OBJECT

  public:
    CalibrationDialog(const ExamReview& review, QWidget* parent = nullptr);

    // The calibration to keep with the corrections, once accepted.
    const SavedCalibration& chosen() const { return m_chosen; }

    void accept() override;

  private:
    struct Row {
        const CalibrationField* field;
        QLineEdit* edit;
        QLabel* origin;
        QString shown;  // the text first shown, to tell a value typed from one offered
    };
    std::vector<Row> m_rows;
    QComboBox* m_rule = nullptr;
    int m_shownRule = 0;
    SavedCalibration m_saved;
    SavedCalibration m_chosen;
};

// Shows the dialog for `review` and keeps what is accepted with its corrections.
void editCalibration(QWidget* parent, ExamReview& review);

}  // namespace examview
