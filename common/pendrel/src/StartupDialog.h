#pragma once
// How to begin: open the last project (1), open another one (2), start a
// new one (3) or do nothing (4). The answer is remembered ("startup" /
// "last") and its button is the default next time; "Do not show this window
// again" makes it the application's start-up choice.

#include <QDialog>
#include <memory>

namespace Ui {
class StartupDialog;
}

namespace morvel3d {

class StartupDialog : public QDialog {
    Q_OBJECT

public:
    explicit StartupDialog(QWidget* parent = nullptr);
    // Stores the choice (and, with "do not show", the start-up choice).
    ~StartupDialog() override;
    int choice() const { return choice_; }
    bool doNotShowFlag() const { return doNotShow_; }

public slots:
    void setMostRecent();
    void setOpen();
    void setStartNew();
    void doNotShow(bool on);
    void reject() override;

private:
    std::unique_ptr<Ui::StartupDialog> ui_;
    int choice_;
    bool doNotShow_ = false;
};

} // namespace morvel3d
