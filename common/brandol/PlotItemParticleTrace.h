#pragma once
// The path of one kernel particle trace (IParticleTraceList): the
// positions the traced object took, record after record, as a polyline
// whose vertices carry the object's speed there on a colour ramp. A record
// without the trace ends the line; the path resumes as a new line at the
// next record that has it. Keyword "particletrace", menu entry "Misc/
// Particle Trace"; the trace is chosen by id (command word, picker).
//
// Save block "PlotItemParticleTrace" version 0 after the base's: the
// trace id (quint64), then the line display's block.

#include "cassel/DI2LineContoursVertex.h"
#include "cassel/PlotItem.h"

class QListWidgetItem;

namespace morvel3d {

class PlotItemParticleTrace : public PlotItem {
    Q_OBJECT

public:
    explicit PlotItemParticleTrace(QObject* parent = nullptr, int type = 0);
    ~PlotItemParticleTrace() override;

    void copy(const Entity* other) override;
    bool modify(morvel::IParse& parse) override;
    QStringList getCommandSwitches() const override;
    QStringList getHelp() const override;
    AWList addControls(QWidget* parent) override;
    void save(QDataStream& stream) const override;
    void restore(QDataStream& stream) override;
    QString getTypeName() const override { return QStringLiteral("Particle Trace"); }
    QString getTypeNameString() const override;
    bool usesRange() const override { return false; }
    bool usesCutPlane() const override { return false; }
    void generate(RenderTarget* target) override;
    QStringList processMouseOver(RenderTarget* target, const QPoint& point) override;
    bool getSurfacePosition(RenderTarget* target, const QPoint& point, unsigned index, DVect3* position) override;
    PlotItem* getClone(QObject* parent) const override;
    QString getKeyword() const override { return QStringLiteral("particletrace"); }
    QList<Entry> getTreeNames() const override {
        return {{QStringLiteral("Misc/Particle Trace"),
                 QStringLiteral("Plots trace of locations and velocity of objects over time.")}};
    }

    quint64 getParticleTraceId() const { return traceId_; }
    // The kernel's name of the chosen trace; empty when it has none.
    QString getParticleTraceName() const;
    DI2LineContoursVertex* getLines() { return &lines_; }

public slots:
    void setParticleTrace(QListWidgetItem* item);

signals:
    void particleTraceNameChanged(const QString& name);

private:
    int type_;
    quint64 traceId_ = 0;
    DI2LineContoursVertex lines_;
};

} // namespace morvel3d
