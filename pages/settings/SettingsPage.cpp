/*
 * Fills a list with the Ethernet cards, takes a cable length and runs the reception test on the
 * chosen card. The test asks first whether the card has a link, then how the machine is powered,
 * and stops with a message at the first check that fails. A pass sets m_bAdapterTested in the main
 * dialog, and a change of the selection clears it, so a result counts only for the card it was
 * made with.
 */
#include "pages/settings/SettingsPage.h"

#include "pages/MainDialog.h"
#include "platform/machine/AdapterInfo.h"
#include "platform/win/DataExchange.h"
#include "platform/win/MessageBox.h"
#include "platform/machine/PowerStatus.h"
#include "res/resource.h"

#include <algorithm>
#include <vector>

namespace {
constexpr int kMinCableLength = 200;
constexpr int kMaxCableLength = 2000;
} // namespace

CSettingsPage::CSettingsPage()
    : CPropertyPage(res::IDD_SETTINGS)
    , m_nCableLength(401)
{
}

void CSettingsPage::DoDataExchange(platform::CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    platform::DDX_Control(pDX, res::IDC_CABLE_SPIN, m_spinLength);
    platform::DDX_Text(pDX, res::IDC_CABLE_LENGTH, m_nCableLength);
    platform::DDX_Control(pDX, res::IDC_ADAPTER, m_cboAdapter);
}

void CSettingsPage::MessageMap()
{
    ON_BN_CLICKED(res::IDC_TEST, &CSettingsPage::OnBnClickedTest);
    ON_CBN_SELCHANGE(res::IDC_ADAPTER, &CSettingsPage::OnCbnSelchangeAdapter);
}

bool CSettingsPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    // The result can be ignored: without a card the page still opens, but with the test button
    // disabled.
    FillAdapterList();
    // The range comes before the position, since a spin control keeps its position within the
    // range it has at that time; the start value 401 lies within 200 to 2000.
    m_spinLength.SetRange(kMinCableLength, kMaxCableLength);
    m_spinLength.SetPos(m_nCableLength);
    m_spinLength.SetBuddy(GetDlgItem(res::IDC_CABLE_LENGTH));
    return true;
}

bool CSettingsPage::FillAdapterList()
{
    std::vector<platform::IP_ADAPTER_INFO> adapters;
    const bool bListed = platform::GetAdaptersInfo(adapters);
    if (bListed) {
        for (const platform::IP_ADAPTER_INFO& adapter : adapters) {
            if (adapter.Type != platform::MIB_IF_TYPE_ETHERNET)
                continue;
            // The list shows a readable text; the test looks the card up by the exact bytes.
            const int nItem = m_cboAdapter.AddString(QString::fromStdString(adapter.Description));
            m_cboAdapter.SetItemData(nItem, QByteArray::fromStdString(adapter.Description));
        }
    }
    // A list that was read but holds no Ethernet card fails too: with a single wireless card the
    // loop adds nothing, the count is 0 and the message appears.
    const bool bResult = bListed && m_cboAdapter.GetCount() > 0;
    if (bResult)
        m_cboAdapter.SetCurSel(0);
    else
        platform::AfxMessageBox(QStringLiteral("Keine Netzwerkkarte gefunden."), platform::MB_ICONERROR);
    GetDlgItem(res::IDC_TEST)->EnableWindow(bResult);
    return bResult;
}

void CSettingsPage::OnCbnSelchangeAdapter()
{
    CMainDialog::Of(this)->m_bAdapterTested = false;
}

void CSettingsPage::OnBnClickedTest()
{
    // FillAdapterList enables the button only once it has selected an entry, so there is a current
    // item to read.
    const std::string strSelected = m_cboAdapter.GetItemData(m_cboAdapter.GetCurSel()).toStdString();
    if (HasLink(strSelected)) {
        platform::AfxMessageBox(QStringLiteral("Die Netzwerkkarte scheint mit einem Netzwerkgerät verbunden zu sein."
                                               "\n\nBitte stellen Sie sicher, dass das Netzwerkkabel ein offenes "
                                               "Ende hat und um das Stromkabel gewickelt ist."),
                                platform::MB_ICONWARNING);
        return;
    }
    if (!PassesPowerTest())
        return;
    CMainDialog::Of(this)->m_bAdapterTested = true;
    platform::AfxMessageBox(QStringLiteral("Bestanden"), platform::MB_ICONINFORMATION);
}

// The link test: only a card that is found and reports its link up fails it.
bool CSettingsPage::HasLink(const std::string& strDescription)
{
    std::vector<platform::IP_ADAPTER_INFO> adapters;
    // If the link state cannot be determined, the card counts as having no link, and the test goes
    // on to the power check.
    if (!platform::GetAdaptersInfo(adapters) || !platform::HasGetAdaptersAddresses())
        return false;
    const auto card = std::find_if(adapters.begin(), adapters.end(), [&](const platform::IP_ADAPTER_INFO& adapter) {
        return adapter.Description == strDescription;
    });
    std::vector<platform::IP_ADAPTER_ADDRESSES> addresses;
    if (card == adapters.end() || !platform::GetAdaptersAddresses(addresses))
        return false;
    // Two lookups are needed: the description finds the card in the first list, and its
    // AdapterName finds the record in the second, which carries the link state.
    const auto address = std::find_if(addresses.begin(), addresses.end(),
                                      [&](const platform::IP_ADAPTER_ADDRESSES& record) {
                                          return record.AdapterName == card->AdapterName;
                                      });
    return address != addresses.end() && address->OperStatus == platform::IfOperStatusUp;
}

// The power test: mains power and no battery; a status that cannot be read passes.
bool CSettingsPage::PassesPowerTest()
{
    platform::SYSTEM_POWER_STATUS status{};
    if (!platform::GetSystemPowerStatus(status))
        return true;
    // Only 0, running without mains, fails here; the value Windows gives for an unknown line
    // status, 255, goes on to the battery check.
    if (status.ACLineStatus == 0) {
        platform::AfxMessageBox(
            QStringLiteral("Bitte stellen Sie sicher, dass das Netzwerkkabel um das Stromkabel gewickelt ist."),
            platform::MB_ICONWARNING);
        return false;
    }
    // The flag is tested as a bit, not for equality: on Windows it is 128, so an unknown battery
    // status of 255 contains it and passes as well.
    if (!(status.BatteryFlag & platform::BATTERY_FLAG_NO_BATTERY)) {
        platform::AfxMessageBox(QStringLiteral("Beim Laden des Akkus entstehen Leitungsreflexionen, die einen "
                                               "Empfang unmöglich machen. Bitte entfernen Sie den Akku."),
                                platform::MB_ICONWARNING);
        return false;
    }
    return true;
}
