// gtest main for the core's tests: wx base only, no display.
#include <gtest/gtest.h>

#include <wx/init.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    wxInitializer initializer;
    if (!initializer.IsOk()) {
        fprintf(stderr, "cannot start wx base\n");
        return 1;
    }
    return RUN_ALL_TESTS();
}
