// The page's interaction states: the states of the six actions, setting a
// state by value, the announcement, and the current instance.

#include "InteractiveState.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QSignalSpy>

namespace {

using morvel3d::InteractiveState;

TEST(InteractiveStateTest, StatesByValueAndTheCurrentInstance) {
    // With no instance the static questions still have answers: state 0, and false for both tests.
    EXPECT_EQ(InteractiveState::getCurrentState(), 0u) << "no instance";
    EXPECT_FALSE(InteractiveState::isUpdateView());
    EXPECT_FALSE(InteractiveState::isManipulate());
    {
        InteractiveState state;
        // The spy is attached after construction, so it counts from the first setState on.
        QSignalSpy changed(&state, &InteractiveState::stateChanged);
        EXPECT_EQ(state.getState(), 1u) << "built in Manipulate";
        EXPECT_TRUE(InteractiveState::isManipulate());
        EXPECT_EQ(changed.count(), 0);
        QStringList texts;
        for (QAction* a : state.actions())
            texts << a->iconText();
        EXPECT_EQ(texts, (QStringList{"Update View", "Manipulate", "Query", "Center View", "Measure Distance",
                                      "Define Plane"}));
        struct Case {
            uint asked, state;
        };
        // Only the value of a single action is kept. 3 joins the values 1 and 2 and gives 0, as
        // does 32, which belongs to no action.
        const Case cases[] = {{16, 16}, {2, 2}, {4, 4}, {8, 8}, {3, 0}, {1, 1}, {0, 0}, {32, 0}};
        for (const Case& c : cases) {
            changed.clear();
            state.setState(c.asked);
            EXPECT_EQ(state.getState(), c.state) << c.asked;
            EXPECT_EQ(InteractiveState::getCurrentState(), c.state);
            // One announcement comes for each call, even without a change: 32 follows 0 here and
            // both end in state 0. It carries the resulting state and not the one asked for.
            ASSERT_EQ(changed.count(), 1) << c.asked;
            EXPECT_EQ(changed.at(0).at(0).toUInt(), c.state);
        }
        // The state is 0 after the last case, and with an instance alive that means Update View.
        // Without one, getCurrentState() also gives 0 but isUpdateView() is false, so the two must
        // not be taken for each other.
        EXPECT_TRUE(InteractiveState::isUpdateView());
    }
    EXPECT_EQ(InteractiveState::getCurrentState(), 0u) << "the instance went";
}

} // namespace
