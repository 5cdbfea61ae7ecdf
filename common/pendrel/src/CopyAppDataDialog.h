#pragma once
// Asks for the folder the application data are copied into; its default is
// the last folder used ("appdata"), else the user's documents folder of the
// maker. Cancel empties the folder text.

#include <QDialog>
#include <memory>

namespace Ui {
class CopyAppDataDialog;
}

namespace morvel3d {

class CopyAppDataDialog : public QDialog {
    Q_OBJECT

public:
    explicit CopyAppDataDialog(QWidget* parent = nullptr);
    ~CopyAppDataDialog() override;
    const QString& folder() const { return folder_; }

public slots:
    void browse();
    void update(const QString& text);
    void reject() override;

private:
    std::unique_ptr<Ui::CopyAppDataDialog> ui_;
    QString folder_;
};

} // namespace morvel3d
