// Reads a legacy menu file (".mnu" sectioned menu source or ".mns" menu script) into a new
// customization group and hands it to the UI manager. The group's file is the ".xml" beside the
// source, written at the next save. Nothing is shown to the user: a file that cannot be imported
// gives false.
#pragma once

#include "CFxString.h"

#include <QString>
#include <QTextStream>

#include <map>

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

    // maxItems is the limit of items an import may make (kMaxConvertedItems for the program).
    explicit CFxMnuImporter(int maxItems = kMaxConvertedItems);
    ~CFxMnuImporter() override;
    CFxMnuImporter(const CFxMnuImporter&) = delete;
    CFxMnuImporter& operator=(const CFxMnuImporter&) = delete;

    // No import makes more items (menu entries, toolbar buttons, definitions, keys, buttons) than
    // this: a larger conversion is refused, so that a huge file cannot flood the model and its
    // customization file.
    static constexpr int kMaxConvertedItems = 1000000;

    // True when a group was built and taken by the UI manager.
    bool Import(const CFxString& path, bool main);
    // Why the last Import gave false; empty when it did not.
    QString Problem() const { return m_problem; }
    // True when the file was refused for its size: a limit the user is told of.
    bool Refused() const { return m_refused; }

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
    bool MoreLines() const { return !m_refused && (m_pushBack || !atEnd()); }
    // Counts one item more; past the limit the import is refused and the parsers stop.
    void Count();
    // The first definition (in id order) of this import whose command is that macro.
    CFxUIItemDefinition* FindByCommand(const QString& command) const;
    void Remember(CFxUIItemDefinition* definition);
    bool ParseMenuGroup();
    void ParseSection(Kind kind, int number);
    void ParseButtons(Kind kind, int index);
    // The next line of a menu level, comments skipped; false at the level's end (an empty line or
    // the next section, which is read again).
    bool NextLevelLine(QString& line);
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
    int m_items = 0;
    int m_maxItems = kMaxConvertedItems;
    bool m_refused = false;
    QString m_problem;
    // The definitions made by this import by their command, so that entries without an id of their
    // own share one definition per macro and the lookup stays quick in a large file.
    std::map<QString, CFxUIItemDefinition*> m_byCommand;
};
