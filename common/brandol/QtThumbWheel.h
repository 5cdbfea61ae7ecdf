#pragma once
// A thumb wheel: a slider drawn as a ribbed wheel seen edge on, turned by
// dragging along its orientation. transmissionRatio is the number of
// pixels of drag per unit of value; with wrapsAround the value runs on
// from the maximum to the minimum and back. Every change of value by a
// drag or a step slot is announced by incremented with its signed size
// (the change before wrapping).

#include <QAbstractSlider>

class QtThumbWheel : public QAbstractSlider {
    Q_OBJECT
    Q_PROPERTY(bool wrapsAround READ wrapsAround WRITE setWrapsAround)
    Q_PROPERTY(double transmissionRatio READ transmissionRatio WRITE setTransmissionRatio)

public:
    explicit QtThumbWheel(QWidget* parent = nullptr);

    bool wrapsAround() const { return wrapsAround_; }
    void setWrapsAround(bool on) { wrapsAround_ = on; }
    double transmissionRatio() const { return transmissionRatio_; }
    // Ratios at or below 0 are refused.
    void setTransmissionRatio(double ratio);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public slots:
    void decSingleStep();
    void incSingleStep();
    void decPageStep();
    void incPageStep();

signals:
    void incremented(int step);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Moves the value by step (wrapped or clamped) and announces it.
    void stepBy(int step);
    int along(const QPoint& p) const;

    bool wrapsAround_ = false;
    double transmissionRatio_ = 1.0;
    bool dragging_ = false;
    int pressPos_ = 0;
    int dragged_ = 0; // value units already applied in this drag
};
