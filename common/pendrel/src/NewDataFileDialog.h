#pragma once
// The file dialog that names a new data file, with an optional message
// beside its controls.

#include <QFileDialog>

namespace morvel3d {

class NewDataFileDialog : public QFileDialog {
    Q_OBJECT

public:
    NewDataFileDialog(const QString& message, QWidget* parent = nullptr);
};

} // namespace morvel3d
