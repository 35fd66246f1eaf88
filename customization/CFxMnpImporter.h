// Reads a legacy palette file (".mnp") into a new customization group: each SETTINGS block
// becomes a visible toolbar and each TEXTBUTTON or BITMAPBUTTON line of the BUTTONS block after it
// a button with a command definition. The group's file is the ".xml" beside the source, written at
// the next save. Nothing is shown to the user.
#pragma once

#include "CFxString.h"

#include <QTextStream>

class CFxUI;
class CFxUIGroup;
class CFxUIItemDefinition;
class CFxUIToolbarItemCollection;
class CFxUIToolbarItemImpl;

class CFxMnpImporter : public QTextStream {
public:
    CFxMnpImporter();
    ~CFxMnpImporter() override;
    CFxMnpImporter(const CFxMnpImporter&) = delete;
    CFxMnpImporter& operator=(const CFxMnpImporter&) = delete;

    // Fills the group, or a new group named by the file's base name that is added to the UI
    // manager first. False for a missing or unreadable file and a base name already in use.
    bool Import(const CFxString& path, CFxUIGroup* group);

    // "ID_MNP_", the toolbar name, "_" and the macro without "^P" and "^C".
    static QString CreateDefinition(const QString& toolbarName, const QString& macro);

private:
    void ParseBlocks(CFxUIToolbarItemCollection* toolbars, const QString& line);
    void ParseSettings(CFxUIToolbarItemImpl* toolbar);
    // Without sub-items the block is read through and dropped.
    void ParseButtons(CFxUIToolbarItemCollection* subItems, const QString& toolbarName);
    bool ConvertMacro(CFxUIToolbarItemImpl* item, QString text, const QString& toolbarName);
    bool ConvertMacroText(CFxUIToolbarItemImpl* item, QString text, const QString& toolbarName);
    // The definition of the macro in the group, or a new one added to it (made tells which).
    CFxUIItemDefinition* DefinitionFor(const QString& macro, const QString& toolbarName, const QString& name,
                                       const QStringList& help, bool& made);

    CFxString m_path;
    CFxUIGroup* m_group = nullptr;
    CFxUI* m_ui = nullptr;
};
