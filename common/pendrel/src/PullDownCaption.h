#pragma once
// The caption bar of a part of a control set: an optional close button (or
// a 24-pixel gap), the label and the up/down button that hides and shows
// the controlled widget. Laid vertically (panel left to right or right to
// left) it stacks its buttons and shows its label one character a line.

#include <QBoxLayout>
#include <QWidget>

class QLabel;
class QToolButton;

namespace morvel3d {

class UpDownButton;

class PullDownCaption : public QWidget {
    Q_OBJECT

public:
    PullDownCaption(QWidget* controlled, const QString& label, bool hidden, QWidget* parent, bool closeButton);

    bool isControlledHidden() const { return hidden_; }
    void setDirection(QBoxLayout::Direction direction);
    UpDownButton* upDownButton() const { return button_; }
    QLabel* label() const { return label_; }
    QToolButton* closeButton() const { return close_; }

public slots:
    // Nothing for the state the caption has already.
    void setHidden(bool hidden);
    void setLabel(const QString& text);

signals:
    void hiddenChanged(bool hidden);
    void closeButtonPressed();

private:
    UpDownButton* button_;
    QLabel* label_;
    QToolButton* close_ = nullptr;
    QWidget* controlled_;
    bool hidden_;
    QBoxLayout* layout_;
    QString text_;
};

} // namespace morvel3d
