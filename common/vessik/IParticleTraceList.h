#pragma once
// The kernel's particle-trace list as the GUI reads it: the number of steps
// between two samples, the traces as a chain with the notice type the
// kernel raises when the list changes, and the recorded positions and
// velocities. A record holds, per trace index, a position, a velocity and
// a flag telling whether the trace was recorded there.

#include "gorsk/Vector.h"

#include <QString>

#include <vector>

namespace morvel3d {

class IParticleTrace {
public:
    virtual ~IParticleTrace() = default;
    virtual quint64 getID() const = 0;
    // The name the item is titled by, and the text its picker lists.
    virtual QString getName() const = 0;
    virtual QString getListText() const = 0;
    // Where the trace's values sit in every record.
    virtual int getIndex() const = 0;
    // The trace after this one, or null.
    virtual const IParticleTrace* getNext() const = 0;
};

class IParticleTraceList {
public:
    virtual ~IParticleTraceList() = default;
    virtual int getStepInterval() const = 0;
    // The notice type of a change of the list (0: none is raised).
    virtual quint32 getNoticeType() const { return 0; }
    virtual const IParticleTrace* getFirstTrace() const { return nullptr; }
    virtual const IParticleTrace* findTrace(quint64 id) const {
        (void)id;
        return nullptr;
    }
    // The record walk: handle 0 fills the first record, a record's handle
    // the one after it; the answer is the filled record's handle, 0 when
    // nothing was filled. The vectors are resized to the record's count.
    virtual quint64 getRecord(quint64 handle, std::vector<DVect3>* positions, std::vector<DVect3>* velocities,
                              std::vector<bool>* present, int* extra) const {
        (void)handle, (void)positions, (void)velocities, (void)present, (void)extra;
        return 0;
    }
};

} // namespace morvel3d
