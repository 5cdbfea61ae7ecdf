#pragma once
// The console's command line: a label with the kernel's prompt text, or
// "BUSY>" while the kernel processes a command (also from construction),
// and the command entry, whose signals it passes on.

#include <QWidget>

class QLabel;

namespace morvel3d {

class PromptLineEdit;

class Prompt : public QWidget {
    Q_OBJECT

public:
    explicit Prompt(QWidget* parent = nullptr);

    PromptLineEdit* lineEdit() const { return edit_; }
    QLabel* label() const { return label_; }
    bool busy() const { return busy_; }

signals:
    void myReturnPressed(QString qs);
    void keyPressed(Qt::Key key);
    void escPressed();
    void spacePressed();

public slots:
    // A non-empty start replaces the typed text.
    void setPrompt(const QString& prompt, const QString& start);
    // The next key press is reported, once.
    void setGetKeyMode();
    virtual void setFocus();
    void setBusy(bool busy);

private:
    QString promptText_;
    bool busy_ = true;
    QLabel* label_;
    PromptLineEdit* edit_;
};

} // namespace morvel3d
