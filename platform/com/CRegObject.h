// The registrar: runs registry scripts against the registry, to register or to
// unregister.
//
// A script is a list of root keys ("HKCR", "HKCU", "HKLM" or their long names),
// each with a braced list of keys. A key is an optional flag, its name and an
// optional default value ("= s 'text'" or "= d 42"), then optionally a braced list
// of sub-keys and named values ("val Name = s 'text'"). Names and texts may be
// quoted with ' (a doubled '' stands for one). Flags: "NoRemove" keys are never
// removed, "ForceRemove" keys are removed whole and written afresh, "Delete" keys
// are removed on registration. Unregistration removes the values a script names
// and then each key that is left empty. "%NAME%" is replaced by the text added
// with AddReplacement, "%%" by "%".
//
// A script is applied whole or not at all: on any failure the registry keeps
// what it held before.
#pragma once

#include "FxComTypes.h"

#include <QMap>
#include <QString>

// Per-user registration writes every key a script places under HKCR into
// HKEY_CURRENT_USER\Software\Classes instead.
void AtlSetPerUserRegistration(bool perUser);
bool AtlGetPerUserRegistration();

class CRegObject {
public:
    HRESULT AddReplacement(const QString& key, const QString& item);
    HRESULT ClearReplacements();

    // DISP_E_EXCEPTION for a script that cannot be read, the registry's error
    // otherwise.
    HRESULT StringRegister(const QString& script);
    HRESULT StringUnregister(const QString& script);

private:
    HRESULT Run(const QString& script, bool doRegister);
    bool Substitute(const QString& script, QString& out) const;

    QMap<QString, QString> m_replacements; // by upper-case key
};
