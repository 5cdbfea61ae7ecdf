#pragma once
// A caption label of the text imports that starts a drag when pressed (MIME
// "text/csv"); the drop table identifies it by the drag's source.

#include <QLabel>

class DragLabel : public QLabel {
    Q_OBJECT

public:
    DragLabel(const QString& caption, QWidget* parent);

    // Puts a DragLabel with the form label's caption and geometry in its
    // place in the layout (raised box frame, centred text, mouse tracking)
    // and deletes the form's label.
    static DragLabel* replace(QLabel* formLabel);

protected:
    void mousePressEvent(QMouseEvent* event) override;
};
