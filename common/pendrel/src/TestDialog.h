#pragma once
// A developer dialog for the scripting-value input: pick a value type, type
// a value, see what the input makes of it.

#include <QDialog>
#include <QList>
#include <memory>

namespace Ui {
class TestDialog;
}

namespace morvel3d {

class QUILLInput;

class TestDialog : public QDialog {
    Q_OBJECT

public:
    explicit TestDialog(QWidget* parent = nullptr);
    ~TestDialog() override;
    QUILLInput* input() const;
    // The Variant::Type code of combo entry i; 14 outside 0 to 5.
    static int typeCode(int i);

public slots:
    void setType(int i);
    // Creates the variables; only then queues ";;; Result is <text>".
    void setResult(const QString& text, const QStringList& names, const QStringList& init, const QList<int>& types);

private:
    std::unique_ptr<Ui::TestDialog> ui_;
};

} // namespace morvel3d
