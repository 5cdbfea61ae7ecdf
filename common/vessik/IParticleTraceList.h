#pragma once
// The kernel's particle-trace list as the GUI reads it: the number of steps
// between two samples.

namespace morvel3d {

class IParticleTraceList {
public:
    virtual ~IParticleTraceList() = default;
    virtual int getStepInterval() const = 0;
};

} // namespace morvel3d
