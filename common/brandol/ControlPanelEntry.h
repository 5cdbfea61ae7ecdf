#pragma once
// One entry of the control panel (a module's page of controls) with its
// caption; its state goes into the interface project (save, restore).

#include <QList>
#include <QWidget>

class QDataStream;

class QAction;

namespace morvel3d {

class ControlPanelEntry : public QWidget {
    Q_OBJECT

public:
    explicit ControlPanelEntry(QWidget* parent = nullptr) : QWidget(parent) {}
    ~ControlPanelEntry() override = default;

    const QString& getName() const { return name_; }
    // The caption the panel shows over the entry; nameChanged follows a
    // change.
    void setName(const QString& name) {
        if (name == name_) return;
        name_ = name;
        emit nameChanged(name_);
    }
    // The actions the entry puts into the main window's page tool bar.
    virtual QList<QAction*> getActionList() const { return {}; }
    virtual void save(QDataStream&) const {}
    virtual void restore(QDataStream&) {}
    // Writes the entry's user settings; the panel calls it when it goes.
    virtual void storeSettings() {}

signals:
    void nameChanged(const QString& name);

private:
    QString name_;
};

} // namespace morvel3d
