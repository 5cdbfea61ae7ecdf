/*
 * Extends the standard text menu with entries wired straight to this widget's signals, leaving the
 * change itself to the connected receiver.
 */
#include "PrintOutputBody.h"

#include <QContextMenuEvent>
#include <QMenu>

#include <memory>

namespace morvel3d {

PrintOutputBody::PrintOutputBody(QWidget* parent) : QTextEdit(parent) {}

void PrintOutputBody::contextMenuEvent(QContextMenuEvent* event) {
    // The caller owns this menu; exec() below returns only once it has closed, so it can be
    // deleted at scope end.
    std::unique_ptr<QMenu> menu(createStandardContextMenu());
    menu->addSeparator();
    connect(menu->addAction(tr("Change &Font...")), &QAction::triggered, this, &PrintOutputBody::selectFont);
    connect(menu->addAction(tr("Change C&olor...")), &QAction::triggered, this, &PrintOutputBody::selectColor);
    connect(menu->addAction(tr("Change &Background...")), &QAction::triggered, this,
            &PrintOutputBody::selectBackground);
    menu->exec(event->globalPos());
}

} // namespace morvel3d
