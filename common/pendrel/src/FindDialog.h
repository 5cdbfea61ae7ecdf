#pragma once
// Asks for a search text and the options match case, whole words and
// search backward; the caller presets them (setUp), runs the dialog and
// reads them back when it was accepted. "&Find" (the default button)
// accepts.

#include <QDialog>

#include <memory>

namespace Ui {
class FindDialog;
}

namespace morvel3d {

class FindDialog : public QDialog {
    Q_OBJECT

public:
    explicit FindDialog(QWidget* parent = nullptr);
    ~FindDialog() override;

    // The text is shown selected in the focused find field.
    void setUp(const QString& text, bool matchCase, bool wholeWords, bool searchBackward);
    QString findText() const;
    bool matchCase() const;
    bool wholeWords() const;
    bool searchBackward() const;

private:
    std::unique_ptr<Ui::FindDialog> ui_;
};

} // namespace morvel3d
