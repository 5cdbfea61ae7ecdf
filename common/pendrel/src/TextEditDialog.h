#pragma once
// Edits one multi-line text in a modal dialog ("&OK", "&Cancel", each
// acting on the press).

#include <QDialog>

#include <memory>

namespace Ui {
class TextEditDialog;
}

namespace morvel3d {

class TextEditDialog : public QDialog {
    Q_OBJECT

public:
    TextEditDialog(const QString& title, const QString& text, QWidget* parent = nullptr);
    ~TextEditDialog() override;

    // The edited plain text after "&OK", text unchanged otherwise.
    static QString getText(const QString& title, const QString& text, QWidget* parent = nullptr);
    const QString& resultText() const { return result_; }

public slots:
    void accept() override;

private:
    std::unique_ptr<Ui::TextEditDialog> ui_;
    QString result_;
};

} // namespace morvel3d
