// The main of every test program: each case starts from the statics a fresh process holds,
// so a program run whole passes exactly when its cases pass one per process.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Statics.h"

namespace {
class FreshStatics : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { engine::Statics::ResetAll(); }
};
}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleMock(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshStatics);
    return RUN_ALL_TESTS();
}
