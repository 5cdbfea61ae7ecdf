#pragma once
// The mark a chart draws at each point of a series: its kind (0 none, 1
// square, 2 circle, 3 triangle, 4 cross; none at the start), its size in
// pixels (1 to 20, 5 at the start) and its colour.
//
// Keywords: "mark" one of "none,square,circle,triangle,cross", "size" n.

#include "cassel/Attribute.h"

namespace morvel3d {

class AttMark2D : public Attribute {
    Q_OBJECT

public:
    enum Kind { None = 0, Square = 1, Circle = 2, Triangle = 3, Cross = 4 };

    explicit AttMark2D(QObject* parent = nullptr);
    ~AttMark2D() override;

    int getKind() const { return kind_; }
    int getSize() const { return size_; }

    bool modify(morvel::IParse& parse) override;
    QStringList getCommandSwitches() const override;
    void copy(const Entity* other) override;
    using Attribute::addControls;
    AttributeWidget* addControls(QWidget* parent, const QString& name) override;

public slots:
    // Clamped to 0..4 and 1..20.
    void setKind(int kind);
    void setSize(int size);

signals:
    void kindChanged(int kind);
    void sizeChanged(int size);

protected:
    QString blockName() const override { return QStringLiteral("AttMark2D"); }
    void saveFields(QDataStream& stream) const override;
    void restoreFields(QDataStream& stream, quint32 version) override;

private:
    int kind_ = None;
    int size_ = 5;
};

} // namespace morvel3d
