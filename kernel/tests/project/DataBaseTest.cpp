// The cursor over a parsed tree.

#include "ProjectTestSupport.h"

#include "project/DataBase.h"

using morvellattice::Data;
using morvellattice::DataBase;
using morvellattice::KW;

namespace {

// data: a, b, a(second), c; b holds the only child x.
void fill(DataBase& db) {
    // The insertion order is what the cursor tests rely on: the two nodes named a sit on either
    // side of b, so entering by name and stepping with next() can be told apart.
    Data* data = db.addChild(QStringLiteral("data"), KW::Model, QString());
    data->addChild(QStringLiteral("a"), KW::Double, QStringLiteral("1"));
    // addChild returns the node it created, so the chained call puts x under b and not under data.
    data->addChild(QStringLiteral("b"), KW::Group, QString())->addChild(QStringLiteral("x"), KW::Int, "7");
    data->addChild(QStringLiteral("a"), KW::Double, QStringLiteral("2"));
    data->addChild(QStringLiteral("c"), KW::Bool, QStringLiteral("yes"));
}

// Renders the node under the cursor as name=value. A group without a value ends in the equals
// sign, as in "data=".
QString current(DataBase& db) {
    QString n, v;
    db.name(n);
    db.value(v);
    return n + QLatin1Char('=') + v;
}

} // namespace

TEST(DataBaseCursor, entersLeavesAndStaysAtTheRoot) {
    DataBase db;
    fill(db);
    EXPECT_EQ(&db.root, db.currentNode());
    EXPECT_FALSE(db.leave());
    EXPECT_FALSE(db.next());
    EXPECT_EQ(&db.root, db.currentNode());

    // Names match by exact case. The failed enter must leave the cursor on the root, or the next
    // line could not find data.
    EXPECT_FALSE(db.enter(QStringLiteral("Data")));
    ASSERT_TRUE(db.enter(QStringLiteral("data")));
    ASSERT_TRUE(db.enter(QStringLiteral("a")));
    EXPECT_EQ(QStringLiteral("a=1"), current(db)); // the earlier of two
    QString type;
    db.type(type);
    EXPECT_EQ(QStringLiteral("double"), type);
    EXPECT_TRUE(db.leave());
    EXPECT_TRUE(db.leave());
    EXPECT_EQ(&db.root, db.currentNode());

    db.enter(QStringLiteral("data"));
    db.enter(QStringLiteral("b"));
    db.reset();
    EXPECT_EQ(&db.root, db.currentNode());
}

TEST(DataBaseCursor, nextVisitsLaterSiblingsAndEndsOnTheFirst) {
    DataBase db;
    fill(db);
    db.enter(QStringLiteral("data"));
    db.enter(QStringLiteral("b"));
    QStringList seen;
    // b itself is not collected, because the cursor moves before each reading. From b the steps
    // give a=2 and c=yes; the third call returns false and puts the cursor on the first sibling,
    // a=1.
    while (db.next())
        seen << current(db);
    EXPECT_EQ(QStringList({"a=2", "c=yes"}), seen);
    EXPECT_EQ(QStringLiteral("a=1"), current(db));

    // The only child stays where it is.
    db.reset();
    db.enter(QStringLiteral("data"));
    db.enter(QStringLiteral("b"));
    db.enter(QStringLiteral("x"));
    EXPECT_FALSE(db.next());
    EXPECT_EQ(QStringLiteral("x=7"), current(db));
}

TEST(DataBaseCursor, findReadsAChildWithoutMoving) {
    DataBase db;
    fill(db);
    db.enter(QStringLiteral("data"));
    QString value = QStringLiteral("keep"), type = QStringLiteral("keep");
    // The preset "keep" shows that a failed find writes to neither output.
    EXPECT_FALSE(db.find(QStringLiteral("missing"), value, type));
    EXPECT_EQ(QStringLiteral("keep"), value);
    EXPECT_EQ(QStringLiteral("keep"), type);
    EXPECT_TRUE(db.find(QStringLiteral("c"), value, type));
    EXPECT_EQ(QStringLiteral("yes"), value);
    EXPECT_EQ(QStringLiteral("bool"), type);
    EXPECT_EQ(QStringLiteral("data="), current(db));
}

TEST(DataBaseCursor, resetDataBaseAndDistributionItems) {
    DataBase db;
    fill(db);
    Data* rock = db.findChild(QStringLiteral("data"));
    ASSERT_NE(nullptr, rock);
    // fill gave data four children at indexes 0 to 3, so the appended items start at 4. The key E
    // picks 40e9 from the map and "young" is only the label; with no deviation in the map, that
    // line has no value.
    DataBase::addDistribution(
        rock, QStringLiteral("young"), QStringLiteral("E"),
        {{QStringLiteral("E"), QStringLiteral("40e9")}, {QStringLiteral("E_distrib"), QStringLiteral("normal")}});
    EXPECT_EQ("young (7) = 40e9\n"
              "std deviation (7)\n"
              "distribution (4) = normal\n"
              "  table (32) = distribution\n",
              projecttest::dump(rock->children[4]) + projecttest::dump(rock->children[5]) +
                  projecttest::dump(rock->children[6]));

    db.enter(QStringLiteral("data"));
    // Called with the cursor below the root, since the reset has to move it back as well as empty
    // the tree. rock is not used after this.
    db.resetDataBase();
    EXPECT_EQ(&db.root, db.currentNode());
    EXPECT_EQ(" (20)\n", projecttest::dump(db.root));
}
