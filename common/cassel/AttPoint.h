#pragma once
// A point attribute: the size in pixels (1 to 50, 3 at the start) and the
// colour of the points an item draws. Keyword "size" n.

#include "cassel/Attribute.h"

namespace morvel3d {

class AttPoint : public Attribute {
    Q_OBJECT

public:
    explicit AttPoint(QObject* parent = nullptr);
    ~AttPoint() override;

    int getSize() const { return size_; }

    bool modify(morvel::IParse& parse) override;
    QStringList getCommandSwitches() const override;
    void copy(const Entity* other) override;
    using Attribute::addControls;
    AttributeWidget* addControls(QWidget* parent, const QString& name) override;

public slots:
    // Clamped to 1..50.
    void setSize(int size);

signals:
    void sizeChanged(int size);

protected:
    QString blockName() const override { return QStringLiteral("AttPoint"); }
    void saveFields(QDataStream& stream) const override;
    void restoreFields(QDataStream& stream, quint32 version) override;

private:
    int size_ = 3;
};

} // namespace morvel3d
