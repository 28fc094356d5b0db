/*
 * Stores each kind of resource in its own map by id. The Add methods replace an entry whose id is
 * already taken; the Find methods return pointers into the maps, while strings and icons come back
 * by value.
 */
#include "platform/win/ResourceRegistry.h"

#include <QImageReader>
#include <QPixmap>

namespace platform {

CResourceRegistry& CResourceRegistry::Instance()
{
    // Built on the first call; the maps carry no lock of their own.
    static CResourceRegistry registry;
    return registry;
}

void CResourceRegistry::AddString(UINT nID, const QString& strText)
{
    m_strings[nID] = strText;
}

void CResourceRegistry::AddDialog(const DialogTemplate& dlg)
{
    m_dialogs.insert_or_assign(static_cast<UINT>(dlg.nID), dlg);
}

void CResourceRegistry::AddMenu(UINT nID, const std::vector<MenuItem>& menu)
{
    m_menus[nID] = menu;
}

void CResourceRegistry::AddAccelerators(UINT nID, const std::vector<Accelerator>& table)
{
    m_accelerators[nID] = table;
}

void CResourceRegistry::AddIcon(UINT nID, const QString& strFile)
{
    m_icons[nID] = strFile;
}

QString CResourceRegistry::LoadString(UINT nID) const
{
    auto it = m_strings.find(nID);
    return it == m_strings.end() ? QString() : it->second;
}

const DialogTemplate* CResourceRegistry::FindDialog(UINT nID) const
{
    auto it = m_dialogs.find(nID);
    // Map nodes do not move, so the pointer stays good while other ids are added; adding this id
    // again changes the template it points at.
    return it == m_dialogs.end() ? nullptr : &it->second;
}

const std::vector<MenuItem>* CResourceRegistry::FindMenu(UINT nID) const
{
    auto it = m_menus.find(nID);
    return it == m_menus.end() ? nullptr : &it->second;
}

const std::vector<Accelerator>* CResourceRegistry::FindAccelerators(UINT nID) const
{
    auto it = m_accelerators.find(nID);
    return it == m_accelerators.end() ? nullptr : &it->second;
}

QIcon CResourceRegistry::LoadIcon(UINT nID) const
{
    auto it = m_icons.find(nID);
    if (it == m_icons.end())
        return QIcon();
    // Read as the PNG it is: left to guess, the reader would load every image plugin of the
    // system to ask it, which costs the program's start several milliseconds.
    QImageReader reader(it->second, "png");
    reader.setAutoDetectImageFormat(false);
    // The file is read on each call, not kept; a failed read gives a null image and so a null
    // icon.
    return QIcon(QPixmap::fromImage(reader.read()));
}

QString AfxLoadString(UINT nID)
{
    return CResourceRegistry::Instance().LoadString(nID);
}

} // namespace platform
