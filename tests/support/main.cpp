#include "support/Drive.h"

#include "platform/components/ui/frmPickList.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstring>

// Every test program runs with one QApplication, on the offscreen platform that ctest sets.
// Listing the tests needs no display, so no application is made for it.
int main(int argc, char** argv) {
    bool listing = false;
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--gtest_list_tests", 18) == 0) listing = true;
    ::testing::InitGoogleTest(&argc, argv);
    if (listing) return RUN_ALL_TESTS();
    QApplication app(argc, argv);
    QApplication::setApplicationName("gc-client-tests");
    testsupport::installWindowCleanup(); // every test starts with no window left from the one before
    components::installPickLists();       // the components' lists are the program's windows
    return RUN_ALL_TESTS();
}
