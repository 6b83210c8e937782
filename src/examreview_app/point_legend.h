#pragma once

#include <QWidget>

namespace examview {

// What the colours of the record and the averaged beat mean: each point's mark with its letter
// and name, the shade of the beat under the pointer and that of a rejected or set-aside beat.
class PointLegend : public QWidget {
    Q_OBJECT

  public:
    explicit PointLegend(QWidget* parent = nullptr);

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    int m_width;
};

}  // namespace examview
