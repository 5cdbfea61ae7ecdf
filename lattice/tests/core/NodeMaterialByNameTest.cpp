// A node's material set by name through the current model's material table.

#include "SpringTestModel.h"

#include "core/Node.h"

#include "gorsk/Exception.h"

#include <gtest/gtest.h>

#include <string>

using namespace morvellattice;

// Materials "Shale", "Sand", "Sand": a name gives its first row (exact,
// case-sensitive match); an unknown name is an error that leaves the
// node's material as it was.
TEST(NodeMaterialByName, takesTheFirstRowOfTheNameOrRefusesAnUnknownName) {
    springtest::TestModel t({{0, 0, 0}}, 3);
    t.material(0).setName("Shale");
    t.material(1).setName("Sand");
    t.material(2).setName("Sand");
    struct Case {
        const char* name;
        int32_t expected; // -1: refused
    };
    const Case cases[] = {{"Shale", 0}, {"Sand", 1}, {"sand", -1}, {"Sand ", -1}, {"Granite", -1}, {"", -1}};
    Node& n = t.node(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        n.material() = 2;
        if (c.expected >= 0) {
            n.setMaterialByName(QString::fromUtf8(c.name));
            EXPECT_EQ(c.expected, n.material());
            continue;
        }
        try {
            n.setMaterialByName(QString::fromUtf8(c.name));
            ADD_FAILURE() << "no error";
        } catch (const Exception& e) {
            EXPECT_EQ(std::string("Unknown seam property name"), e.what());
        }
        EXPECT_EQ(2, n.material());
    }
}

TEST(NodeMaterialByName, needsACurrentModel) {
    Node* n = new Node;
    EXPECT_THROW(n->setMaterialByName("Sand"), Exception);
    EXPECT_EQ(0, n->material());
    delete n;
}
