#include "NewDataFileDialog.h"

#include <QGridLayout>
#include <QLabel>

namespace morvel3d {

NewDataFileDialog::NewDataFileDialog(const QString& message, QWidget* parent)
    : QFileDialog(parent, QString(), QString(), QString()) {
    // the message needs Qt's own dialog, whose layout is a grid
    setOption(QFileDialog::DontUseNativeDialog);
    auto* grid = qobject_cast<QGridLayout*>(layout());
    if (!grid || message.isEmpty()) return;
    auto* label = new QLabel(message, this);
    grid->addWidget(label, 0, grid->columnCount(), grid->rowCount(), 1);
    label->show();
}

} // namespace morvel3d
