// Test environment that brings the SDK up once for a test executable, registers the program's
// database class and binds the drawing variables, as start-up does.
#pragma once

#include "CFxDatabaseImpl.h"
#include "FxVariableBinding.h"
#include "OdRxInit.h"

#include <gtest/gtest.h>

class FxDatabaseTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        odInitialize(nullptr);
        CFxDatabaseImpl::rxInit();
        BindSystemVariables();
    }
    void TearDown() override {
        CFxDatabaseImpl::rxUninit();
        odUninitialize();
    }
};
