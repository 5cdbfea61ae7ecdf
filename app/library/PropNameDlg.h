#pragma once
// Asks for a proppant's new name; the creator reads name() after exec().
// The name is the edit's text as typed (not trimmed).

#include <QDialog>
#include <memory>

namespace Ui {
class PropNameDlgClass;
}

class PropNameDlg : public QDialog {
    Q_OBJECT

public:
    PropNameDlg(const QString& name, QWidget* parent);
    ~PropNameDlg() override;
    QString name() const { return name_; }

public slots:
    void nameChanged(const QString& text) { name_ = text; }

private:
    QString name_;
    std::unique_ptr<Ui::PropNameDlgClass> ui_;
};
