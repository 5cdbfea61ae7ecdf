#pragma once
// An information box with a back button: every object shown in it is
// pushed on a back stack, and the button returns to the one shown before
// (the type manager refills the box for it). The button is enabled while
// there is an earlier object to go back to.

#include "cassel/InformationBox.h"

#include <QVector>

class QToolButton;

namespace morvel3d {

class InformationBoxHistory : public InformationBox {
    Q_OBJECT

public:
    explicit InformationBoxHistory(QWidget* parent = nullptr);
    ~InformationBoxHistory() override;

    // Shows the object and pushes it; stackEmpty(true) when it is the only
    // entry.
    void setPickObject(const PickObject& pick) override;
    // The rows go; the back stack stays.
    void clear() override;
    int stackSize() const { return stack_.size(); }
    QToolButton* backButton() const { return back_; }

signals:
    void stackEmpty(bool empty);

private slots:
    void goBack();

private:
    QVector<PickObject> stack_;
    QToolButton* back_;
};

} // namespace morvel3d
