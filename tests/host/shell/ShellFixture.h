// The core fixture with the analytics account reset and the entry component registered.
#pragma once
#include "host/core/CoreFixture.h"
#include "host/platform/TDClient.h"
#include "host/shell/Main.h"
#include "support/Modules.h"

class ShellFixture : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        lumen::TDClient::ResetAccount();
        lumen::test::AddModules({&lumen::SHELL_MODULE});
    }
};
