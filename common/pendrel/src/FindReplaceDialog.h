#pragma once
// Asks for a search text, its replacement and the options match case and
// whole words; the caller presets them (setUp), runs the dialog and reads
// them back when it was accepted. "Replace &all" (the default button)
// accepts.

#include <QDialog>

#include <memory>

namespace Ui {
class FindReplaceDialog;
}

namespace morvel3d {

class FindReplaceDialog : public QDialog {
    Q_OBJECT

public:
    explicit FindReplaceDialog(QWidget* parent = nullptr);
    ~FindReplaceDialog() override;

    // The find text is shown selected in the focused find field.
    void setUp(const QString& findText, const QString& replaceText, bool matchCase, bool wholeWords);
    QString findText() const;
    QString replaceText() const;
    bool matchCase() const;
    bool wholeWords() const;

private:
    std::unique_ptr<Ui::FindReplaceDialog> ui_;
};

} // namespace morvel3d
