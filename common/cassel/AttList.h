#pragma once
// A list attribute: the labels an item colours its objects by (cluster
// names, fluid node kinds), each with a colour and an on/off switch, under
// a name and a heading text. A label created by findOrCreateLabel is
// switched on (when asked) and takes the next colour of the list's
// palette. In index mode the item draws only the objects of labels that
// are on. Three switches are the owner's own (getSwitch, setSwitch).
//
// Keywords (after the base's): "label" name, then "on", "off" or "color"
// name for that label. Save block "AttList" version 1 after the base's
// fields: name, index mode, the labels (text, colour, on).

#include "cassel/AttText.h"
#include "cassel/Attribute.h"

#include <QVector>

namespace morvel3d {

class AttList : public Attribute {
    Q_OBJECT

public:
    struct Label {
        QString text;
        QColor color;
        bool on = true;
    };

    explicit AttList(QObject* parent = nullptr);
    ~AttList() override;

    const QString& getListName() const { return listName_; }
    void setListName(const QString& name) { listName_ = name; }
    AttText* getHeading() { return &heading_; }
    bool getIndexMode() const { return indexMode_; }
    void setIndexMode(bool on);
    bool getSwitch(int index) const { return index >= 0 && index < 3 && switches_[index]; }
    void setSwitch(int index, bool on) {
        if (index >= 0 && index < 3) switches_[index] = on;
    }

    int size() const { return labels_.size(); }
    // The index of the label of that text, -1 when there is none.
    int findLabel(const QString& text) const;
    // The label's index; a missing one is added (switched on when on) when
    // create is true, else -1.
    int findOrCreateLabel(const QString& text, bool on);
    // Appends a label even when one of the text exists; its index.
    int addLabel(const QString& text, const QColor& color, bool on);
    QString getLabel(int index) const;
    // A label out of range is off.
    bool getBool(int index) const;
    // index -1: every label.
    void setBool(int index, bool on);
    QColor getColor(int index) const;
    void setColor(int index, const QColor& color);
    void setColorNoSignal(int index, const QColor& color);
    void clear();
    // The palette's colour for the n-th label.
    static QColor paletteColor(int n);

    using Attribute::getBool;
    using Attribute::getColor;
    using Attribute::setBool;
    using Attribute::setColor;

    bool modify(morvel::IParse& parse) override;
    QStringList getCommandSwitches() const override;
    void copy(const Entity* other) override;

signals:
    void labelBoolChanged(bool on, int index);
    void labelColorChanged(const QColor& color, int index);
    void labelsChanged();

protected:
    QString blockName() const override { return QStringLiteral("AttList"); }
    void saveFields(QDataStream& stream) const override;
    void restoreFields(QDataStream& stream, quint32 version) override;

private:
    QString listName_;
    AttText heading_;
    bool indexMode_ = false;
    bool switches_[3] = {false, false, false};
    QVector<Label> labels_;
};

} // namespace morvel3d
