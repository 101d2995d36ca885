// The layer's tests on Windows run under one application object for the
// whole test program, as on the other inside.
#include <gtest/gtest.h>

#include "Application.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    forms::TApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
