/*
 * Checks that numbered percent placeholders become zero-based brace fields, that Exception fills
 * such placeholders from its arguments, and that isDouble and isInt accept a string only when all
 * of it is a number.
 */
#include "gorsk/Format.h"
#include "gorsk/Exception.h"

#include <gtest/gtest.h>

TEST(ConvertPercentToBracket, turnsNumberedPlaceholdersIntoFields) {
    struct Case {
        const char* in;
        // %10 has to be read as ten, giving {9}, not as %1 followed by a 0.
        const char* out;
    } cases[] = {
        {"cluster %1 too close to %2.", "cluster {0} too close to {1}."},
        {"Zones read: %L1", "Zones read: {0}"},
        {"set {a} to %1", "set {{a}} to {0}"},
        {"100% done", "100% done"},
        {"%10 and %2", "{9} and {1}"},
        {"%", "%"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(convertPercentToBracket(c.in), c.out) << c.in;
}

TEST(Exception, formatsArgumentsIntoItsMessage) {
    const Exception e("Mismatch: JNum = %1 JID = %2 in {%3}", 4, 17, QString("layer"));
    EXPECT_STREQ(e.what(), "Mismatch: JNum = 4 JID = 17 in {layer}");
    // Without arguments, the braces come out single and unchanged.
    const Exception plain("50% {literal}");
    EXPECT_STREQ(plain.what(), "50% {literal}");
}

TEST(ParseNumbers, acceptsWholeNumbersOnly) {
    double d = 0;
    int i = 0;
    EXPECT_TRUE(isDouble(" 2.5e3 ", &d));
    EXPECT_DOUBLE_EQ(d, 2500.0);
    EXPECT_FALSE(isDouble("2.5m", &d));
    EXPECT_TRUE(isInt("-12", &i));
    EXPECT_EQ(i, -12);
    EXPECT_FALSE(isInt("1.5", &i));
}
