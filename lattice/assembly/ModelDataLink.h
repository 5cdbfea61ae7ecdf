#pragma once
// The lattice's link to the model description it is built from
// (Lattice::runSettings().modelData) and the back links that building writes into the
// description: the lattice link of every borehole record and the cluster
// id of every cluster record of their segments.
//
// Links are cleared by the code that makes them, while the description is
// alive: a model initialisation holds a ModelDataLink for its whole run and
// keeps it only when the model is ready, so a failed or cancelled build
// leaves no link behind; the owner of a ready model calls clear before it
// destroys the model. The lattice's destructor never reads the description,
// which may be gone by then.

namespace morvellattice {

class Lattice;
class ModelData;

class ModelDataLink {
public:
    // The lattice's model link := model.
    ModelDataLink(Lattice& lattice, ModelData* model);
    // Unless kept: clear(lattice). Never throws.
    ~ModelDataLink();
    ModelDataLink(const ModelDataLink&) = delete;
    ModelDataLink& operator=(const ModelDataLink&) = delete;

    // The model is ready: the links stay until its owner clears them.
    void keep() { kept_ = true; }

    // Every back link in the lattice's description's borehole and cluster
    // records becomes 0 and its model link null. Nothing without a description.
    static void clear(Lattice& lattice);

private:
    Lattice& lattice_;
    bool kept_ = false;
};

} // namespace morvellattice
