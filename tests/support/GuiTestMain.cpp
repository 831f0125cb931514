// gtest main for wx GUI tests with a plain application object.
#include <gtest/gtest.h>

#include "WxTestHarness.h"

namespace {
class TestApp : public wxApp {
  public:
    bool OnInit() override { return true; }
};
}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs no display.
    if (testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
    if (!StartWx(argc, argv, new TestApp)) {
        fprintf(stderr, "cannot start wx (is there a display?)\n");
        return 1;
    }
    const int result = RUN_ALL_TESTS();
    StopWx();
    return result;
}
