#pragma once
// A modal question with one push button per answer, for a kernel that asks
// the user to choose.

#include <QDialog>

namespace morvel3d {

class PromptDialog : public QDialog {
    Q_OBJECT

public:
    // options: the button captions separated by ","; keys: one shortcut
    // letter per option. The answer is the number (from 0) of the option
    // chosen; Escape answers cancel. The button of number ok is the default.
    static unsigned ask(const QString& message, const QString& options, const QString& keys, unsigned ok,
                        unsigned cancel, QWidget* parent);

private:
    PromptDialog(const QString& message, const QStringList& options, const QString& keys, unsigned ok, QWidget* parent);
};

} // namespace morvel3d
