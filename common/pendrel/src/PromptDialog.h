#pragma once
// A modal question with a warning icon and one push button per answer, each
// with its mnemonic letter, for a kernel that asks the user to choose.

#include <QDialog>

namespace morvel3d {

class PromptDialog : public QDialog {
    Q_OBJECT

public:
    // options: the button captions separated by ","; keys: one mnemonic
    // letter per option, marked at every occurrence in its caption. The
    // answer is the number (from 0) of the option chosen, as the kernel
    // counts them; Escape or closing answers cancel. The button of number
    // ok is the auto-default one.
    static unsigned ask(const QString& message, const QString& options, const QString& keys, unsigned ok,
                        unsigned cancel, QWidget* parent);

    // The caption of option with its key letter marked ("Cancel", 'C' gives
    // "&Can&cel"); a literal "&" is doubled.
    static QString caption(const QString& option, QChar key);

    PromptDialog(const QString& message, const QString& options, const QString& keys, unsigned ok, QWidget* parent);
};

} // namespace morvel3d
