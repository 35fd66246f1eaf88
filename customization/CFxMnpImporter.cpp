/*
 * Converts the text lines of a palette file into toolbars, buttons and command definitions of one
 * group. Import attaches the inherited text stream to the opened file, and ParseBlocks then hands
 * each block to a parser that reads on from the same stream position to the line that closes the
 * block. The parsers share m_group and m_ui, which Import has to set first. A button line goes
 * through one of two converters, and both get their definition from DefinitionFor, so that buttons
 * can share one.
 */
#include "CFxMnpImporter.h"

#include "CFxUIGroupImpl.h"
#include "CFxUIImpl.h"
#include "CFxUIToolbarItemImpl.h"
#include "FxLegacyMenuText.h"
#include "FxModelHelpers.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Larger files are not palettes; they are refused before anything is read.
const qint64 kMaxPaletteFileBytes = 64 * 1024 * 1024;

bool StartsWithNoCase(const QString& text, const char* word) {
    return text.startsWith(QLatin1String(word), Qt::CaseInsensitive);
}

// An empty line gives a null character, which equals no letter, so a blank line does not end a
// block.
QChar FirstUpper(const QString& text) {
    return text.isEmpty() ? QChar() : text.at(0).toUpper();
}

// Splitting an empty text would give a list holding one empty string; the empty list lets the
// callers see that there is no help.
QStringList HelpParts(const QString& text) {
    const QString help = FxTextBetween(text, QLatin1Char('{'), QLatin1Char('}'));
    return help.isEmpty() ? QStringList() : help.split(QLatin1Char('|'));
}

QString MacroOf(const QString& text) {
    // The short form is written out, so "^^_line" becomes "^C^C_line".
    QString macro = FxTrimRight(FxTextAfterBracket(text, QLatin1Char('['), QLatin1Char(']')));
    return macro.replace(QLatin1String("^^"), QLatin1String("^C^C"));
}

} // namespace

CFxMnpImporter::CFxMnpImporter() = default;

CFxMnpImporter::~CFxMnpImporter() = default;

bool CFxMnpImporter::Import(const CFxString& path, CFxUIGroup* group) {
    m_ui = FxUIManager();
    QFile file(path.toQString());
    const QFileInfo info(file);
    if (!m_ui || !info.isFile() || info.size() > kMaxPaletteFileBytes ||
        !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    m_path = path;
    if (!group) {
        // Only a group made here has its name checked; a group passed in is filled as it is.
        const CFxString name(info.baseName());
        if (m_ui->FindGroup(name))
            return false;
        group = m_ui->CreateGroup(name, CFxUIImpl::XmlFormOf(path));
        // Until AddGroup accepts the new group it belongs to this method, which therefore has to
        // delete it on failure.
        if (!m_ui->AddGroup(group)) {
            delete group;
            return false;
        }
    }
    m_group = group;
    setDevice(&file);
    // ParseBlocks works on the text it was given before it reads more, so the first line has to be
    // read here.
    const QString first = readLine();
    ParseBlocks(group->GetToolbars(), first);
    // The file is a local object, so the stream has to let go of it before it is destroyed.
    setDevice(nullptr);
    m_group = nullptr;
    return true;
}

void CFxMnpImporter::ParseBlocks(CFxUIToolbarItemCollection* toolbars, const QString& line) {
    // The toolbar stays current after its buttons are read, so several BUTTONS blocks in a row
    // fill the same one.
    CFxUIToolbarItemImpl* current = nullptr;
    QString text = line;
    for (;;) {
        text = text.trimmed();
        if (StartsWithNoCase(text, "SETTINGS") && toolbars) {
            auto* toolbar = new CFxUIToolbarItemImpl;
            if (toolbars->Add(toolbar)) {
                current = toolbar;
                ParseSettings(toolbar);
            } else {
                delete toolbar;
            }
        } else if (StartsWithNoCase(text, "BUTTONS")) {
            // A block before any SETTINGS block has no toolbar to fill and is skipped.
            ParseButtons(current ? current->GetSubItems() : nullptr,
                         current ? current->GetName().toQString() : QString());
        }
        if (atEnd())
            return;
        text = readLine();
    }
}

void CFxMnpImporter::ParseSettings(CFxUIToolbarItemImpl* toolbar) {
    while (!atEnd()) {
        const QString line = readLine().trimmed();
        const QChar first = FirstUpper(line);
        // The first letter alone closes the block, in upper or lower case.
        if (first == QLatin1Char('E'))
            return;
        if (first == QLatin1Char('C') && StartsWithNoCase(line, "CAPTION")) {
            toolbar->SetName(CFxString(FxTextBetween(line, QLatin1Char('"'), QLatin1Char('"'))));
            toolbar->SetAlias(m_group->GetId() + CFxString(u"_") + toolbar->GetUID());
            toolbar->SetVisible(true);
            if (auto* ui = dynamic_cast<CFxUIImpl*>(m_ui))
                ui->ShowImportedToolbar(toolbar);
        }
    }
}

void CFxMnpImporter::ParseButtons(CFxUIToolbarItemCollection* subItems, const QString& toolbarName) {
    while (!atEnd()) {
        const QString line = readLine().trimmed();
        if (FirstUpper(line) == QLatin1Char('E'))
            return;
        // The keywords have 12 and 10 letters, the counts cut off below: "BITMAPBUTTON = a.bmp,
        // ..." leaves "= a.bmp, ...".
        const bool bitmap = StartsWithNoCase(line, "BITMAPBUTTON");
        if (!subItems || (!bitmap && !StartsWithNoCase(line, "TEXTBUTTON")))
            continue;
        auto* item = new CFxUIToolbarItemImpl;
        // A line that does not convert still adds its (empty) button.
        if (bitmap)
            ConvertMacroText(item, line.mid(12).trimmed(), toolbarName);
        else
            ConvertMacro(item, line.mid(10).trimmed(), toolbarName);
        if (!subItems->Add(item))
            delete item;
    }
}

CFxUIItemDefinition* CFxMnpImporter::DefinitionFor(const QString& macro, const QString& toolbarName,
                                                   const QString& name, const QStringList& help, bool& made) {
    // Cleared first, so that each early return reports that nothing was made here.
    made = false;
    auto* definitions = dynamic_cast<CFxUIItemDefinitionCollectionImpl*>(m_group->GetItemDefinitions());
    if (!definitions)
        return nullptr;
    if (CFxUIItemDefinition* found = definitions->FindByCommand(CFxString(macro)))
        return found;
    const CFxString id(CreateDefinition(toolbarName, macro));
    // Two macros that differ only in "^C" and "^P" give one id: the first definition serves both.
    if (CFxUIItemDefinition* same = definitions->Find(id))
        return same;
    CFxUIItemDefinition* definition = m_ui->CreateItemDefinition(id, nullptr);
    definition->SetName(CFxString(name));
    definition->SetCommand(CFxString(macro + QLatin1Char(' ')));
    if (!help.isEmpty())
        definition->SetDescription(CFxString(help.first()));
    if (!definitions->Add(definition)) {
        m_ui->DeleteItemDefinition(definition);
        return nullptr;
    }
    made = true;
    return definition;
}

bool CFxMnpImporter::ConvertMacro(CFxUIToolbarItemImpl* item, QString text, const QString& toolbarName) {
    if (!text.contains(QLatin1Char('=')))
        return false;
    text = text.remove(QLatin1Char('=')).trimmed();
    const QString label = FxTextBefore(text, QLatin1Char(',')).remove(QLatin1Char('"'));
    const QStringList help = HelpParts(text);
    const QString macro = MacroOf(text);
    // A button without a macro gets its label but no definition.
    if (!macro.isEmpty()) {
        bool made = false;
        item->SetDefinition(DefinitionFor(macro, toolbarName, label, help, made));
    }
    item->SetName(CFxString(label));
    return true;
}

bool CFxMnpImporter::ConvertMacroText(CFxUIToolbarItemImpl* item, QString text, const QString& toolbarName) {
    if (!text.contains(QLatin1Char('=')))
        return false;
    text = text.remove(QLatin1Char('=')).trimmed();
    const QString bitmap = FxTextBefore(text, QLatin1Char(','));
    const QStringList help = HelpParts(text);
    const QString macro = MacroOf(text);
    if (!macro.isEmpty()) {
        bool made = false;
        // value(0) gives an empty name when the help list is empty, where first() would need an
        // element.
        CFxUIItemDefinition* definition = DefinitionFor(macro, toolbarName, help.value(0), help, made);
        // A definition that was there before keeps its icon. The flag is true only when a
        // definition is returned, so the pointer needs no test here.
        if (made)
            definition->SetLargeIcon(CFxString(bitmap), CFxString());
        item->SetDefinition(definition);
    }
    if (!help.isEmpty())
        item->SetName(CFxString(help.first()));
    return true;
}

// For the toolbar "Draw" and the macro "^C^C_line" the id is "ID_MNP_Draw__line": one underscore
// joins the parts, the other belongs to the macro.
QString CFxMnpImporter::CreateDefinition(const QString& toolbarName, const QString& macro) {
    QString tail = macro;
    tail.remove(QLatin1String("^P")).remove(QLatin1String("^C"));
    return QStringLiteral("ID_MNP_") + toolbarName + QLatin1Char('_') + tail;
}
