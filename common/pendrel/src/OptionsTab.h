#pragma once
// A page of the options dialog. apply takes the page's edits into effect,
// cancel is called instead when the dialog is cancelled; program is the
// kernel program, null when it cannot be had.

#include <QString>
#include <QWidget>

namespace morvel {
class IProgram;
}

namespace morvel3d {

class OptionsTab : public QWidget {
public:
    explicit OptionsTab(QWidget* parent = nullptr) : QWidget(parent) {}
    virtual void apply(morvel::IProgram*) {}
    virtual void cancel(morvel::IProgram*) {}
    // The title with its "&" mnemonic.
    virtual QString getTitle() const = 0;
    // The tool tip of the page.
    virtual QString getDescription() const = 0;
    virtual QString getIconName() const { return QStringLiteral(":/Icons/options_generic_active.png"); }
    virtual QString getSelectedIconName() const { return QStringLiteral(":/Icons/options_generic_normal.png"); }
};

} // namespace morvel3d
