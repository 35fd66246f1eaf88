// Reads a legacy menu file (".mnu" sectioned menu source or ".mns" menu script) into a new
// customization group and hands it to the UI manager. The group's file is the ".xml" beside the
// source, written at the next save. Nothing is shown to the user: a file that cannot be imported
// gives false.
#pragma once

#include "CFxString.h"

#include <QTextStream>

class CFxUI;
class CFxUIButtonsCollection;
class CFxUIGroupImpl;
class CFxUIItemDefinition;
class CFxUIMenuItem;
class CFxUIMenuItemCollection;
class CFxUIToolbarItemImpl;

class CFxMnuImporter : public QTextStream {
public:
    // The layouts DetectFormat tells apart.
    enum Format { kSectioned = 1, kMenuScript = 2, kUnknown = 3 };
    // What a "***" section header names.
    enum Kind { kTabletButtons, kMouseButtons, kPopMenu, kTabletMenu, kHelpStrings, kToolbars, kOther };

    CFxMnuImporter();
    ~CFxMnuImporter() override;
    CFxMnuImporter(const CFxMnuImporter&) = delete;
    CFxMnuImporter& operator=(const CFxMnuImporter&) = delete;

    // True when a group was built and taken by the UI manager.
    bool Import(const CFxString& path, bool main);

    // The next logical line: a line ending in "+" goes on with the next one. After PushBack the
    // same line comes again.
    CFxString ReadLine();
    void PushBack() { m_pushBack = 1; }
    // Reads the stream through and tells its layout.
    Format DetectFormat();
    // The kind of a section name and the number after its keyword (0 when there is none).
    static Kind SectionKind(const QString& name, int& number);
    static QString ConvertDieselCondition(const QString& flags);
    static QString MakeDefinitionId(const QString& parentCaption, const QString& macro,
                                    const QString& baseName);

private:
    bool MoreLines() const { return m_pushBack || !atEnd(); }
    bool ParseMenuGroup();
    void ParseSection(Kind kind, int number);
    void ParseButtons(Kind kind, int index);
    void ParsePopSections(int number);
    void ParsePopItems(CFxUIMenuItemCollection* items, int depth);
    void ParsePopItem(CFxUIMenuItemCollection* items, const QString& line, int depth, bool& last);
    void ParseToolbars();
    void ParseToolbarLine(const QString& line, CFxUIToolbarItemImpl*& current);
    void ParseMenuScript(CFxUIMenuItemCollection* items, const QString& line, const QString& parentCaption,
                         const QString& baseName, int depth);
    void ConvertMacro(CFxUIMenuItem* item, const QString& rest, const QString& parentCaption,
                      const QString& baseName);
    // The group's definition of that id, or a new one added with the command and name.
    CFxUIItemDefinition* DefinitionFor(const QString& id, const QString& command, const QString& name);
    void AddAccelerator(CFxUIItemDefinition* definition, const QString& name, const QString& key);
    CFxUIButtonsCollection* ButtonCollection(Kind kind, int index) const;
    void AddButton(CFxUIButtonsCollection* buttons, CFxUIItemDefinition* definition, int number);
    QString NewUid() const;

    CFxString m_line;
    unsigned char m_pushBack = 0;
    CFxUIGroupImpl* m_group = nullptr;
    CFxUI* m_ui = nullptr;
    int m_buttonCounter = 0;
};
