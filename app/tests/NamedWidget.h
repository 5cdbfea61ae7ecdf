#pragma once
// The child of a dialog with an object name, failing the test when absent.

#include <gtest/gtest.h>

#include <QWidget>

template <class W> W* namedChild(const QWidget& parent, const char* name) {
    W* w = parent.findChild<W*>(QLatin1String(name));
    EXPECT_NE(nullptr, w) << name;
    return w;
}
