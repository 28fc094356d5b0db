#pragma once
// Installs fake network and power readers for the life of a test: by default
// one wired card without a link on a desktop on mains power.
#include "platform/testing/FakeAdapterInfo.h"
#include "platform/testing/FakePowerStatus.h"

class FakeMachine {
public:
    FakeMachine();
    ~FakeMachine();
    FakeMachine(const FakeMachine&) = delete;
    FakeMachine& operator=(const FakeMachine&) = delete;

    platform::CFakeAdapterInfo* m_pAdapters; // owned by the platform while installed
    platform::CFakePowerStatus* m_pPower;
};
