#pragma once
// The "About Morvel" dialog: the framework's picture and an OK button.

#include <QDialog>
#include <memory>

namespace Ui {
class MorvelHelpDialog;
}

namespace morvel3d {

class MorvelHelpDialog : public QDialog {
    Q_OBJECT

public:
    explicit MorvelHelpDialog(QWidget* parent = nullptr);
    ~MorvelHelpDialog() override;

private:
    std::unique_ptr<Ui::MorvelHelpDialog> ui_;
};

} // namespace morvel3d
