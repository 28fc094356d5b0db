#pragma once
// The program's resources as the platform looks them up by id: strings, dialog
// templates, menus, accelerator tables and icons. res/ fills it once at start.
#include "platform/win/DialogTemplate.h"
#include "platform/base/Types.h"

#include <QIcon>
#include <QKeySequence>
#include <QString>

#include <map>
#include <vector>

namespace platform {

struct MenuItem {
    QString strText;            // with '&' mnemonics
    UINT nID = 0;               // command of a plain item
    std::vector<MenuItem> items; // non-empty for a popup
};

struct Accelerator {
    QKeySequence key;
    UINT nID;
};

class CResourceRegistry {
public:
    static CResourceRegistry& Instance();

    void AddString(UINT nID, const QString& strText);
    void AddDialog(const DialogTemplate& dlg);
    void AddMenu(UINT nID, const std::vector<MenuItem>& menu);
    void AddAccelerators(UINT nID, const std::vector<Accelerator>& table);
    void AddIcon(UINT nID, const QString& strFile); // a file or a Qt resource path

    // Empty string, null pointers or a null icon when the id is unknown.
    QString LoadString(UINT nID) const;
    const DialogTemplate* FindDialog(UINT nID) const;
    const std::vector<MenuItem>* FindMenu(UINT nID) const;
    const std::vector<Accelerator>* FindAccelerators(UINT nID) const;
    QIcon LoadIcon(UINT nID) const;

private:
    std::map<UINT, QString> m_strings;
    std::map<UINT, DialogTemplate> m_dialogs;
    std::map<UINT, std::vector<MenuItem>> m_menus;
    std::map<UINT, std::vector<Accelerator>> m_accelerators;
    std::map<UINT, QString> m_icons;
};

// The string-table entry nID.
QString AfxLoadString(UINT nID);

} // namespace platform
