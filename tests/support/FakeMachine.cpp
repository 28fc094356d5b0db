/*
 * Puts made-up network and power readers in place on construction and hands in null for both on
 * destruction, keeping plain pointers through which a test changes them.
 */
#include "tests/support/FakeMachine.h"

#include <memory>

FakeMachine::FakeMachine()
{
    auto pAdapters = std::make_unique<platform::CFakeAdapterInfo>();
    pAdapters->SetAdapters({{"enp1s0", "Testkarte", platform::MIB_IF_TYPE_ETHERNET}});
    pAdapters->SetAddresses({{"enp1s0", platform::IfOperStatusDown}});
    // Taken before the move, which leaves pAdapters empty.
    m_pAdapters = pAdapters.get();
    platform::InstallAdapterInfo(std::move(pAdapters));

    auto pPower = std::make_unique<platform::CFakePowerStatus>();
    m_pPower = pPower.get();
    platform::InstallPowerStatus(std::move(pPower));
}

FakeMachine::~FakeMachine()
{
    platform::InstallAdapterInfo(nullptr);
    platform::InstallPowerStatus(nullptr);
}
