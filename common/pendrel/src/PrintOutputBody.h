#pragma once
// The scrolling body of a listing; its context menu adds the entries that
// change the listing's font and colours.

#include <QTextEdit>

namespace morvel3d {

class PrintOutputBody : public QTextEdit {
    Q_OBJECT

public:
    explicit PrintOutputBody(QWidget* parent = nullptr);

signals:
    void selectFont();
    void selectColor();
    void selectBackground();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
};

} // namespace morvel3d
