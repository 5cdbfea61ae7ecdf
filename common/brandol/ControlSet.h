#pragma once
// One set of controls in a control panel entry (the view's controls, the
// plot items, information): a widget whose content the set fills, with a
// checkable action that shows or hides it, a stream state (save, restore:
// the set's own block) and a settings state kept under the module's group
// and the set's name (loadSettings, saveSettings call loadInternal and
// saveInternal inside that group).

#include <QBoxLayout>
#include <QIcon>
#include <QWidget>

class QAction;
class QDataStream;
class QSettings;

namespace morvel3d {

class ControlSet : public QWidget {
    Q_OBJECT

public:
    ControlSet(QWidget* parent, const QString& moduleName);
    ~ControlSet() override;

    // Internal name (a settings group), icon and title shown to the user.
    virtual QString getName() const = 0;
    virtual QIcon getIcon() const = 0;
    virtual QString getTitle() const = 0;
    // Shows and hides the set; made on first use.
    virtual QAction* getAction();
    virtual void save(QDataStream&) const {}
    // The content's layout direction.
    virtual void setDirection(QBoxLayout::Direction direction);
    virtual void restore(QDataStream&) {}
    virtual void loadInternal(QSettings&) {}
    virtual void saveInternal(QSettings&) const {}

    void loadSettings(QSettings& settings);
    void saveSettings(QSettings& settings) const;
    const QString& moduleName() const { return module_; }
    // The widget the set fills; a vertical box, margin 0, spacing 0, at the
    // top.
    QWidget* content() const { return content_; }
    QBoxLayout* contentLayout() const { return layout_; }
    // The set's share of the panel's height (its stretch in the layout that
    // holds it, also when the set is added to one later).
    void setStretch(int stretch);
    int stretch() const { return stretch_; }

private:
    QString module_;
    QWidget* content_;
    QBoxLayout* layout_;
    QAction* action_ = nullptr;
    int stretch_ = 0;
};

} // namespace morvel3d
