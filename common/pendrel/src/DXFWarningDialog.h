#pragma once
// Shown after a DXF export: what a DXF file cannot hold, with "Do not show
// this again", which (ticked when the dialog goes) switches the DXF warning
// of the global display properties off.

#include <QDialog>
#include <memory>

namespace Ui {
class DXFWarningDialog;
}

namespace morvel3d {

class DXFWarningDialog : public QDialog {
    Q_OBJECT

public:
    explicit DXFWarningDialog(QWidget* parent);
    ~DXFWarningDialog() override;

private slots:
    void turnOff(bool b) { turnedOff_ = b; }

private:
    std::unique_ptr<Ui::DXFWarningDialog> ui_;
    bool turnedOff_ = false;
};

} // namespace morvel3d
