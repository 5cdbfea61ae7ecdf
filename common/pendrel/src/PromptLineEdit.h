#pragma once
// The console's command entry: Return raises the line and records it in a
// history of at most 100 entries (entry 0 is always the empty fresh line,
// the entered lines follow newest first, each kept once); Up or F3 shows an
// older entry, Down a newer one; Escape clears the line. In key mode the
// next key press is only reported (keyPressed) and neither typed nor
// handled otherwise.

#include <QLineEdit>
#include <QStringList>

namespace morvel3d {

class PromptLineEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit PromptLineEdit(QWidget* parent = nullptr);

    void setGetKeyMode() { getKeyMode_ = true; }
    bool getKeyMode() const { return getKeyMode_; }
    const QStringList& history() const { return history_; }
    int historyPosition() const { return historyPosition_; }

signals:
    void myReturnPressed(QString s);
    void keyPressed(Qt::Key key);
    void escPressed();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void addToHistory(const QString& text);

    QStringList history_;
    int historyPosition_ = 0;
    bool getKeyMode_ = false;
};

} // namespace morvel3d
