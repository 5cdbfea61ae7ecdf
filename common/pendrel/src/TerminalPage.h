#pragma once
// The console page, as far as the framework's option pages set it up: its
// output pane and whether command errors raise a dialog. The console's
// command line comes with the console module.

#include "TextOutput.h"

#include <QColor>
#include <QFont>
#include <QWidget>

namespace morvel3d {

class TerminalPage : public QWidget {
    Q_OBJECT

public:
    explicit TerminalPage(QWidget* parent = nullptr);
    ~TerminalPage() override;
    // The console page, or null before it exists.
    static TerminalPage* getInstance() { return instance_; }

    bool raiseDialogOnError() const { return raiseDialog_; }
    void setRaiseDialogOnError(bool on) { raiseDialog_ = on; }
    TextOutput* output() const { return output_; }

private:
    static TerminalPage* instance_;
    TextOutput* output_;
    bool raiseDialog_ = true;
};

// The console module's listing settings ("Terminal" group): font, text
// colour and background of LIST output panes.
class TerminalModule {
public:
    static QFont getListFont();
    static QColor getListColor();
    static QColor getListBackground();
    static void setListFont(const QFont& font);
    static void setListColor(const QColor& colour);
    static void setListBackground(const QColor& colour);
};

} // namespace morvel3d
