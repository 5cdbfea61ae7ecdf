#pragma once
// Through which modules add their pages to an options dialog while it is
// built: connect optionsDialog to a slot that creates the pages and hands
// each to OptionsDialog::addTab. One per process (global_), made by the
// main window.

#include <QObject>

namespace morvel3d {

class OptionsDialog;

class OptionsDialogHook : public QObject {
    Q_OBJECT

public:
    static OptionsDialogHook* global_;
    explicit OptionsDialogHook(QObject* parent = nullptr);
    ~OptionsDialogHook() override;

public slots:
    void getOptionsDialogTabs(morvel3d::OptionsDialog* dialog) { emit optionsDialog(dialog); }

signals:
    void optionsDialog(morvel3d::OptionsDialog* dialog);
};

} // namespace morvel3d
