#pragma once
// The attributes of one series of a chart: its line (AttLine) and its mark
// (AttMark2D), both children of the series, and whether its y values are
// drawn reversed (off at the start). The series' name is the attribute's.
//
// Keywords: "yreverse" on|off, "line" then the line's words, "marker" then
// the mark's words. Block: the y switch, then the line's and the mark's
// blocks.

#include "cassel/AttLine.h"
#include "cassel/AttMark2D.h"

namespace morvel3d {

class AttSeries : public Attribute {
    Q_OBJECT

public:
    explicit AttSeries(QObject* parent = nullptr);
    ~AttSeries() override;

    AttLine* getLine() { return &line_; }
    AttMark2D* getMark() { return &mark_; }
    bool getYReversed() const { return yReversed_; }

    bool modify(morvel::IParse& parse) override;
    QStringList getCommandSwitches() const override;
    void copy(const Entity* other) override;
    using Attribute::addControls;
    // The series' switch with the line and the mark below it.
    AttributeWidget* addControls(QWidget* parent, const QString& name) override;

public slots:
    void setYReversed(bool on);

signals:
    void yReversedChanged(bool on);

protected:
    QString blockName() const override { return QStringLiteral("AttSeries"); }
    void saveFields(QDataStream& stream) const override;
    void restoreFields(QDataStream& stream, quint32 version) override;

private:
    AttLine line_;
    AttMark2D mark_;
    bool yReversed_ = false;
};

} // namespace morvel3d
