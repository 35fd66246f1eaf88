/*
 * Turns a legacy menu file in one of two text formats into a new customization group. Import
 * detects the format, rewinds, and runs either ParseMenuGroup, which hands out the sections that
 * start with "***", or the recursive ParseMenuScript. The parsers fill the group behind m_group
 * and read through ReadLine, which can give a line a second time, so that a section parser can
 * leave the next heading to its caller. Definitions are indexed by command in m_byCommand for
 * sharing. Count tallies what is made, and a group over the limit is not added to the model.
 */
#include "CFxMnuImporter.h"

#include "CFxDocumentManager.h"
#include "CFxUIGroupImpl.h"
#include "CFxUIImpl.h"
#include "CFxUIMenuItemImpl.h"
#include "CFxUIToolbarItemImpl.h"
#include "FxLegacyMenuText.h"
#include "FxMenuText.h"
#include "FxModelHelpers.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QRegularExpression>

#include <memory>

namespace {

// Larger files are not menus; they are refused before anything is read.
const qint64 kMaxMenuFileBytes = 64 * 1024 * 1024;
// Sub-menus deeper than this are read as entries of the level above, so that a hostile file
// cannot exhaust the stack.
const int kMaxMenuDepth = 64;

// These are the two characters backslash and "t" as the source spells them, not a tab character,
// which is why the code that splits at them skips two characters.
const QString kBackslashT = QStringLiteral("\\t");

bool StartsWithNoCase(const QString& text, const char* word) {
    return text.startsWith(QLatin1String(word), Qt::CaseInsensitive);
}

// The section keywords in the order they are tested, with the kind each names.
struct SectionRow {
    const char* keyword;
    CFxMnuImporter::Kind kind;
};
const SectionRow kSections[] = {
    {"BUTTONS", CFxMnuImporter::kTabletButtons},
    {"AUX", CFxMnuImporter::kMouseButtons},
    {"POP", CFxMnuImporter::kPopMenu},
    {"TABLET", CFxMnuImporter::kTabletMenu},
    {"HELPSTRINGS", CFxMnuImporter::kHelpStrings},
    {"TOOLBARS", CFxMnuImporter::kToolbars},
};

} // namespace

CFxMnuImporter::CFxMnuImporter(int maxItems) : m_maxItems(maxItems) {}

CFxMnuImporter::~CFxMnuImporter() = default;

// Gives one logical line: a line that ends in "+" is joined with the next, so "abc+" followed by
// "def" reads as "abcdef". After a push-back the same joined line is returned again and nothing is
// read from the file. There is room for one line only, so a caller can step back once.
CFxString CFxMnuImporter::ReadLine() {
    if (!m_pushBack) {
        QString line = readLine();
        // At the end of the file readLine gives a null string, so a "+" on the last line is
        // dropped and the loop ends.
        while (line.endsWith(QLatin1Char('+'))) {
            line.chop(1);
            line += readLine();
        }
        m_line = CFxString(line);
    }
    m_pushBack = 0;
    return m_line;
}

// The first line that tells decides: a first word starting with "***" means sections, the exact
// word "MENU" a script. Lines starting with "/" are skipped, since a remark could hold either.
// Reading moves the stream, so the caller has to rewind before it parses.
CFxMnuImporter::Format CFxMnuImporter::DetectFormat() {
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    while (!atEnd()) {
        const QString line = FxTrimLeft(readLine());
        if (line.startsWith(QLatin1Char('/')))
            continue;
        const QString word = line.section(blanks, 0, 0, QString::SectionSkipEmpty);
        if (word.startsWith(QLatin1String("***")))
            return kSectioned;
        if (word == QLatin1String("MENU"))
            return kMenuScript;
    }
    return kUnknown;
}

// Parses into a group that is not yet part of the model and adds it as the last step, so a failed
// import leaves no half-filled group behind. The reason for a failure is kept in m_problem. The
// state of an earlier import is reset first, as the same object may be used again.
bool CFxMnuImporter::Import(const CFxString& path, bool main) {
    m_ui = FxUIManager();
    m_problem.clear();
    m_refused = false;
    m_items = 0;
    m_byCommand.clear();
    QFile file(path.toQString());
    const QFileInfo info(file);
    const auto fail = [this](const QString& problem) {
        m_problem = problem;
        return false;
    };
    if (!m_ui)
        return fail(QStringLiteral("no customization manager"));
    if (!info.isFile())
        return fail(QCoreApplication::translate("CFxUIImpl", "it is not a regular file"));
    if (info.size() > kMaxMenuFileBytes) {
        // The flag is shared with the entry limit, so both kinds of excess count as a refusal;
        // this one returns at once and keeps its own message.
        m_refused = true;
        return fail(
            QCoreApplication::translate("CFxUIImpl", "it is larger than %1 MB").arg(kMaxMenuFileBytes >> 20));
    }
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return fail(file.errorString());
    setDevice(&file);
    setCodec("UTF-8");
    const Format format = DetectFormat();
    // Format detection has consumed lines that the parsers need, so reading starts over.
    seek(0);
    const CFxString fileName = CFxUIImpl::XmlFormOf(path);
    const CFxString name(info.fileName());
    bool imported = false;
    if (format == kMenuScript && !m_ui->FindGroup(name)) {
        // The pointer owns the group until AddGroup accepts it, and release() then hands it over.
        // On any other way out the group is deleted with what it holds.
        auto group = std::make_unique<CFxUIGroupImpl>(name, fileName);
        group->SetMain(main);
        m_group = group.get();
        const QString first = ReadLine().toQString();
        ParseMenuScript(group->GetMenus(), first, QString(), info.baseName(), 0);
        // The flag is tested before AddGroup, so a group that went over the limit does not enter
        // the model even for a moment.
        imported = !m_refused && m_ui->AddGroup(group.get());
        if (imported)
            group.release();
        else if (!m_refused)
            m_problem =
                QCoreApplication::translate("CFxUIImpl", "a menu group of that name is loaded already");
    } else if (format == kSectioned) {
        // The name is only provisional here, because a MENUGROUP line may replace it; that is why
        // this branch does not look for a group of the same name beforehand.
        auto group = std::make_unique<CFxUIGroupImpl>(name, fileName);
        group->SetMain(main);
        m_group = group.get();
        // A group whose name is taken stays out of the model: it is dropped and the import fails.
        imported = ParseMenuGroup() && !m_refused && m_ui->AddGroup(group.get());
        if (imported)
            group.release();
        else if (!m_refused)
            m_problem =
                QCoreApplication::translate("CFxUIImpl", "a menu group of that name is loaded already");
    } else if (format == kMenuScript) {
        // A script gets here only when a group already has its file name, as the first branch
        // takes the other scripts.
        m_problem = QCoreApplication::translate("CFxUIImpl", "a menu group of that name is loaded already");
    } else {
        m_problem = QCoreApplication::translate("CFxUIImpl", "it is neither a menu source nor a menu script");
    }
    // Comes after the branches, so that the limit is the reason reported whatever else was noted.
    if (m_refused)
        m_problem =
            QCoreApplication::translate("CFxUIImpl", "it would make more than %1 menu entries, buttons "
                                                     "and definitions")
                .arg(m_maxItems);
    // The group may be deleted by now, and the index points to its definitions, so both have to be
    // cleared before the object is used again.
    m_group = nullptr;
    m_byCommand.clear();
    setDevice(nullptr);
    return imported;
}

// The limit itself is still allowed: with a limit of 3 the fourth item sets the flag. Nothing is
// undone here; Import looks at the flag after parsing and drops the whole group.
void CFxMnuImporter::Count() {
    if (++m_items > m_maxItems)
        m_refused = true;
}

CFxUIItemDefinition* CFxMnuImporter::FindByCommand(const QString& command) const {
    const auto found = m_byCommand.find(FxTrimRight(command));
    return found == m_byCommand.end() ? nullptr : found->second;
}

// When several definitions have the same command, the one with the lowest id is kept, so the
// choice does not depend on their order in the file: "ID_B" followed by "ID_A" leaves "ID_A". A
// command not seen before starts as a null entry and takes the definition at once.
void CFxMnuImporter::Remember(CFxUIItemDefinition* definition) {
    auto& entry = m_byCommand[definition->GetCommand().toQString()];
    if (!entry || definition->GetId() < entry->GetId())
        entry = definition;
}

// Looks only at lines that start with "***" and skips the others, which also passes over the
// content of sections that have no parser. False means just one thing, a group name already in
// use, and Import words its message on that basis.
bool CFxMnuImporter::ParseMenuGroup() {
    // Numbers the button macros across all button sections of the group, so it is set once here
    // and not per section.
    m_buttonCounter = 1;
    while (MoreLines()) {
        const QString line = FxTrimLeft(ReadLine().toQString());
        if (line.isEmpty() || line.startsWith(QLatin1Char('/')) || !line.startsWith(QLatin1String("***")))
            continue;
        // "***MENUGROUP=Sample" splits into two parts and names the group, while "***POP1" stays
        // one part and is a section heading. Other headings with "=" are passed over.
        const QStringList parts = line.mid(3).split(QLatin1Char('='));
        if (parts.size() == 2 && parts[0] == QLatin1String("MENUGROUP")) {
            m_group->SetName(CFxString(parts[1]));
            // Checked as soon as the name is known, so that no sections are parsed for a group
            // that could not be added.
            if (m_ui->FindGroup(m_group->GetName()))
                return false;
        } else if (parts.size() == 1) {
            int number = 0;
            const Kind kind = SectionKind(parts[0], number);
            ParseSection(kind, number);
        }
    }
    return true;
}

// Finds the first row whose keyword occurs in the name and reads the digits after it: "POP12"
// gives kPopMenu and 12. Without a readable number, as in "TOOLBARS", the number is 0.
CFxMnuImporter::Kind CFxMnuImporter::SectionKind(const QString& name, int& number) {
    number = 0;
    for (const SectionRow& row : kSections) {
        const QLatin1String keyword(row.keyword);
        const int at = name.indexOf(keyword);
        if (at < 0)
            continue;
        // Read as a plain decimal: the number does not depend on a drawing's units.
        bool ok = false;
        const int value = name.mid(keyword.size()).trimmed().toInt(&ok, 10);
        number = ok ? value : 0;
        return row.kind;
    }
    return kOther;
}

void CFxMnuImporter::ParseSection(Kind kind, int number) {
    switch (kind) {
    case kTabletButtons:
    case kMouseButtons:
        // Sections count from 1 and the collections from 0. A heading without a number arrives as
        // 0, becomes -1 and so finds no collection.
        ParseButtons(kind, number - 1);
        break;
    case kPopMenu:
        ParsePopSections(number);
        break;
    case kToolbars:
        ParseToolbars();
        break;
    default:
        break;
    }
}

// Maps the section index to the modifier keys held with the click: 0 none, 1 Shift, 2 Ctrl, 3
// both. "AUX2" therefore has index 1 and fills the mouse clicks with Shift. Other indexes give
// null.
CFxUIButtonsCollection* CFxMnuImporter::ButtonCollection(Kind kind, int index) const {
    const bool mouse = kind == kMouseButtons;
    switch (index) {
    case 0:
        return mouse ? m_group->GetMouseClicks() : m_group->GetTabletClicks();
    case 1:
        return mouse ? m_group->GetMouseShiftClicks() : m_group->GetTabletShiftClicks();
    case 2:
        return mouse ? m_group->GetMouseCtrlClicks() : m_group->GetTabletCtrlClicks();
    case 3:
        return mouse ? m_group->GetMouseCtrlShiftClicks() : m_group->GetTabletCtrlShiftClicks();
    default:
        return nullptr;
    }
}

// Each macro line makes a definition and the button for it; the button's number is its position in
// the section. An empty line or one starting with "*" ends the section, and the latter is pushed
// back because it may be the next heading.
void CFxMnuImporter::ParseButtons(Kind kind, int index) {
    // Without such a collection the section's lines are skipped by the section loop.
    CFxUIButtonsCollection* buttons = ButtonCollection(kind, index);
    if (!buttons)
        return;
    int number = 1;
    while (MoreLines()) {
        const QString raw = ReadLine().toQString();
        // Tested before trimming, so only a truly empty line ends the section; a line of blanks
        // still takes a button number, with an empty macro.
        if (raw.isEmpty())
            return;
        QString line = FxTrimLeft(raw);
        if (line.startsWith(QLatin1Char('/')))
            continue;
        if (line.startsWith(QLatin1Char('*'))) {
            PushBack();
            return;
        }
        const QString macro = FxTrimRight(line);
        CFxUIItemDefinition* definition = m_ui->CreateItemDefinition(m_ui->CreateUid(), nullptr);
        definition->SetName(CFxString(QStringLiteral("Button Macro %1").arg(m_buttonCounter)));
        definition->SetCommand(CFxString(macro));
        m_group->GetItemDefinitions()->Add(definition);
        // Menu entries without an id that come later and have the same macro can then share this
        // definition.
        Remember(definition);
        Count();
        AddButton(buttons, definition, number);
        ++number;
        ++m_buttonCounter;
    }
}

void CFxMnuImporter::AddButton(CFxUIButtonsCollection* buttons, CFxUIItemDefinition* definition, int number) {
    CFxUIButton* button = m_ui->CreateButton(definition, number);
    if (!button)
        return;
    Count();
    button->SetName(definition->GetName());
    // A button the collection does not take is still owned here and has to be deleted.
    if (!buttons->Add(button))
        m_ui->DeleteButton(button);
}

QString CFxMnuImporter::NewUid() const {
    return m_ui->CreateUid().toQString();
}

// Gives the next line of the current menu level without its leading blanks, or false when the
// level ends: at an empty line, at a "***" heading or at the end of the file. The heading is
// pushed back, so each nested level sees it in turn and ends too, until ParseMenuGroup reads it.
bool CFxMnuImporter::NextLevelLine(QString& line) {
    while (MoreLines()) {
        // A line of blanks ends the level like an empty one.
        line = FxTrimLeft(ReadLine().toQString());
        if (line.isEmpty())
            return false;
        if (line.startsWith(QLatin1Char('/')))
            continue;
        if (line.startsWith(QLatin1String("***"))) {
            PushBack();
            return false;
        }
        return true;
    }
    return false;
}

void CFxMnuImporter::ParsePopSections(int number) {
    // POP1 to POP499 are pull-down menus; any other number, including the 0 of a heading without
    // one, goes to the context menus.
    const bool pullDown = number >= 1 && number <= 499;
    CFxUIMenuItemCollection* menus = pullDown ? m_group->GetMenus() : m_group->GetContextMenus();
    QString alias;
    QString line;
    while (NextLevelLine(line)) {
        if (line.startsWith(QLatin1String("**"))) {
            // Alias lines come before the title, and if there are several the last one counts.
            alias = FxTrimRight(line.mid(2));
            continue;
        }
        // Tags are aligned with blanks before the bracket: those are not part of the id.
        const QString tag = FxTextBefore(line, QLatin1Char('[')).trimmed();
        auto* menu =
            dynamic_cast<CFxUIMenuItemImpl*>(m_ui->CreateMenuItem(0, CFxString(), CFxString(), CFxString()));
        if (!menu)
            return;
        Count();
        menu->SetUID(CFxString(tag.isEmpty() ? NewUid() : tag));
        menu->SetName(CFxString(FxTextBetween(line, QLatin1Char('['), QLatin1Char(']'))));
        // The menu can be found under its section name, such as "POP3", and under its alias if it
        // has one; both are entered in the menu and in the group.
        for (const QString& name : {QStringLiteral("POP%1").arg(number), alias}) {
            if (name.isEmpty())
                continue;
            menu->AddAlias(CFxString(name));
            m_group->SetAlias(CFxString(name), menu);
        }
        menus->Add(menu);
        ParsePopItems(menu->GetSubItems(), 1);
        // The first line that is no alias is the title, and a section makes one menu. Lines left
        // over after its entries are skipped by ParseMenuGroup.
        return;
    }
}

namespace {
// A separator after a separator shows nothing: a source of many separator lines in a row adds
// one, so that what the import and the menus cost follows what they show.
template <typename Collection> bool EndsWithSeparator(Collection* items) {
    // A null or empty collection does not end with a separator, so a separator at the very start
    // of a list is kept.
    const int count = items ? items->GetCount() : 0;
    return count > 0 && items->GetItem(count - 1)->IsSeparator();
}
} // namespace

// Reads the entries of one level. It ends when NextLevelLine finds no more or when an entry marks
// itself as the last, and the caller then continues with its own level.
void CFxMnuImporter::ParsePopItems(CFxUIMenuItemCollection* items, int depth) {
    QString line;
    while (NextLevelLine(line)) {
        bool last = false;
        ParsePopItem(items, line, depth, last);
        if (last)
            return;
    }
}

// Converts one line of the form id, label in brackets, macro. The start of the label decides: "--"
// or "~--" is a separator, "->" opens a sub-menu, and "<-" marks the last entry of this level,
// which is reported through last.
void CFxMnuImporter::ParsePopItem(CFxUIMenuItemCollection* items, const QString& line, int depth,
                                  bool& last) {
    QString tag = FxTextBefore(line, QLatin1Char('[')).trimmed();
    QString label = FxTextBetween(line, QLatin1Char('['), QLatin1Char(']'));
    const QString macro = FxTextAfterBracket(line, QLatin1Char('['), QLatin1Char(']'));
    CFxUIMenuItem* item = m_ui->CreateMenuItem(0, CFxString(), CFxString(), CFxString());
    if (!item)
        return;
    // Counted before the kind is known, so separators that are dropped again also use up the
    // limit.
    Count();
    if (label == QLatin1String("--") || label == QLatin1String("~--")) {
        item->MakeSeparator();
        if (EndsWithSeparator(items))
            FxDeleteMenuItem(item);
        else
            items->Add(item);
        return;
    }
    if (label.startsWith(QLatin1String("->"))) {
        item->SetName(CFxString(label.mid(2)));
        items->Add(item);
        // The sub-menu's lines follow directly in the file, so they have to be read here, before
        // the loop of this level takes its next line.
        if (depth < kMaxMenuDepth)
            ParsePopItems(item->GetSubItems(), depth + 1);
        return;
    }
    if (label.startsWith(QLatin1String("<-"))) {
        label = label.mid(2);
        last = true;
    }
    QString key;
    // "Open\tCtrl+O" is split at index 4 into the label "Open" and the key "Ctrl+O", which starts
    // two characters further on.
    const int tab = label.indexOf(kBackslashT);
    if (tab >= 0) {
        key = label.mid(tab + 2);
        label = label.left(tab);
    }
    // An entry without an id of its own shares the definition of its macro: one definition per
    // macro, not one per entry, keeps the converted file near the size of the source.
    CFxUIItemDefinition* definition = tag.isEmpty() ? FindByCommand(macro) : nullptr;
    if (!definition)
        definition = DefinitionFor(tag.isEmpty() ? NewUid() : tag, macro, label);
    if (!key.isEmpty()) {
        // The label may hold expressions and marks, so the shortcut is named by the evaluated
        // caption, while the entry below keeps the label as written.
        const FxCaptionFlags caption = EvaluateCaption(CFxString(label), ACTIVE_DOCUMENT());
        AddAccelerator(definition, caption.text.toQString(), key);
    }
    item->SetDefinition(definition);
    item->SetName(CFxString(label));
    items->Add(item);
}

// The id decides: if it is in the group already, that definition is returned and the command and
// name given here are ignored. Only a new definition is counted and indexed. Null means that the
// collection did not take it.
CFxUIItemDefinition* CFxMnuImporter::DefinitionFor(const QString& id, const QString& command,
                                                   const QString& name) {
    CFxUIItemDefinitionCollection* definitions = m_group->GetItemDefinitions();
    if (CFxUIItemDefinition* found = definitions->Find(CFxString(id)))
        return found;
    CFxUIItemDefinition* definition = m_ui->CreateItemDefinition(CFxString(id), nullptr);
    definition->SetCommand(CFxString(command));
    definition->SetName(CFxString(name));
    if (!definitions->Add(definition)) {
        m_ui->DeleteItemDefinition(definition);
        return nullptr;
    }
    Count();
    Remember(definition);
    return definition;
}

void CFxMnuImporter::AddAccelerator(CFxUIItemDefinition* definition, const QString& name,
                                    const QString& key) {
    CFxUIAccelerator* accelerator = m_ui->CreateAccelerator(definition);
    if (!accelerator)
        return;
    Count();
    accelerator->SetName(CFxString(name));
    accelerator->SetAccelerator(QKeySequence(key));
    // On refusal the shortcut still belongs to this method and is deleted.
    if (!m_group->GetAccelerators()->Add(accelerator))
        m_ui->DeleteAccelerator(accelerator);
}

// A toolbar is collected in current and added to the group only when a "**" line, the next section
// or the end of the file closes it. Unlike in menus, empty lines are skipped and end nothing.
void CFxMnuImporter::ParseToolbars() {
    CFxUIToolbarItemImpl* current = nullptr;
    while (MoreLines()) {
        const QString line = ReadLine().toQString().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('/')))
            continue;
        if (line.startsWith(QLatin1String("***"))) {
            // ParseMenuGroup has to read this heading itself, or the section after the toolbars
            // would be lost.
            PushBack();
            break;
        }
        if (line.startsWith(QLatin1String("**"))) {
            if (current)
                m_group->GetToolbars()->Add(current);
            current = nullptr;
            continue;
        }
        if (line == QLatin1String("[--]")) {
            if (current && !EndsWithSeparator(current->GetSubItems())) {
                if (auto* separator = dynamic_cast<CFxUIToolbarItemImpl*>(m_ui->CreateToolbarItem(0))) {
                    Count();
                    separator->MakeSeparator();
                    current->GetSubItems()->Add(separator);
                }
            }
            continue;
        }
        ParseToolbarLine(line, current);
    }
    // No "**" line follows the last toolbar, so it is added here.
    if (current)
        m_group->GetToolbars()->Add(current);
}

// Handles one "_Toolbar" or "_Button" line; other kinds and lines without arguments are ignored.
// The pointer is passed by reference because a "_Toolbar" line replaces the toolbar that the
// following buttons go into.
void CFxMnuImporter::ParseToolbarLine(const QString& line, CFxUIToolbarItemImpl*& current) {
    QString tag = FxTextBefore(line, QLatin1Char('[')).trimmed();
    if (tag.isEmpty())
        tag = NewUid();
    const QString bracket = FxTextBetween(line, QLatin1Char('['), QLatin1Char(']'));
    const QString macro = FxTextAfterBracket(line, QLatin1Char('['), QLatin1Char(']'));
    const QString kind = FxTextBefore(bracket, QLatin1Char('('));
    const QString arguments = FxTextBetween(bracket, QLatin1Char('('), QLatin1Char(')'));
    if (arguments.isEmpty())
        return;
    // For [_Button("Line", "s", "l")] the parts are the name "Line" and the icons "s" and "l",
    // once quotes and blanks are removed. A split has at least one part, so parts[0] exists.
    QStringList parts = arguments.split(QLatin1Char(','));
    parts[0].remove(QLatin1Char('"'));
    if (kind == QLatin1String("_Toolbar")) {
        // A toolbar that ends without an alias line is dropped when the next one starts.
        if (current)
            m_ui->DeleteToolbarItem(current);
        current = dynamic_cast<CFxUIToolbarItemImpl*>(m_ui->CreateToolbarItem(0));
        if (!current)
            return;
        Count();
        current->SetUID(CFxString(tag));
        current->SetName(CFxString(parts[0]));
        current->SetAlias(m_group->GetId() + CFxString(u"_") + CFxString(tag));
    } else if (kind == QLatin1String("_Button")) {
        // A definition already known by this id keeps its command and icons; the line then only
        // adds another button for it.
        CFxUIItemDefinition* definition = m_group->GetItemDefinitions()->Find(CFxString(tag));
        if (!definition) {
            definition = DefinitionFor(tag, macro, parts[0]);
            QStringList icons = parts.mid(1);
            for (QString& icon : icons)
                icon = icon.remove(QLatin1Char('"')).trimmed();
            // A single icon serves both sizes; with two or more the first is the small one and the
            // second the large one.
            if (definition && icons.size() == 1) {
                definition->SetSmallIcon(CFxString(icons[0]), CFxString());
                definition->SetLargeIcon(CFxString(icons[0]), CFxString());
            } else if (definition && icons.size() >= 2) {
                definition->SetSmallIcon(CFxString(icons[0]), CFxString());
                definition->SetLargeIcon(CFxString(icons[1]), CFxString());
            }
        }
        auto* button = dynamic_cast<CFxUIToolbarItemImpl*>(m_ui->CreateToolbarItem(0));
        if (!button)
            return;
        Count();
        button->SetName(CFxString(parts[0]));
        button->SetDefinition(definition);
        // A button outside a toolbar is dropped, but its definition stays in the group for others
        // to use.
        if (current)
            current->GetSubItems()->Add(button);
        else
            m_ui->DeleteToolbarItem(button);
    }
}

// Works on the line it is given and then reads on until "END" or the end of the file. A POPUP
// calls it again for the lines that follow, and the "END" of that block brings control back to
// this loop, which goes on with the next line. Lines with other words are passed over.
void CFxMnuImporter::ParseMenuScript(CFxUIMenuItemCollection* items, const QString& line,
                                     const QString& parentCaption, const QString& baseName, int depth) {
    QString text = line;
    for (;;) {
        text = text.trimmed();
        if (StartsWithNoCase(text, "MENUITEM")) {
            CFxUIMenuItem* item = m_ui->CreateMenuItem(0, CFxString(), CFxString(), CFxString());
            if (!item)
                return;
            Count();
            // Cuts off the 8 letters of the keyword, the blanks and the one character after them;
            // POPUP below does the same with 5 letters.
            ConvertMacro(item, FxTrimLeft(FxTrimLeft(text.mid(8)).mid(1)), parentCaption, baseName);
            items->Add(item);
        } else if (StartsWithNoCase(text, "POPUP")) {
            CFxUIMenuItem* item = m_ui->CreateMenuItem(0, CFxString(), CFxString(), CFxString());
            if (!item)
                return;
            Count();
            ConvertMacro(item, FxTrimLeft(FxTrimLeft(text.mid(5)).mid(1)), QString(), baseName);
            items->Add(item);
            if (!MoreLines())
                return;
            const QString next = ReadLine().toQString();
            // The name of the outermost pop-up is passed down unchanged: entries of a "Recent"
            // pop-up inside "File" still get "File" in their definition ids.
            const QString caption = parentCaption.isEmpty() ? item->GetName().toQString() : parentCaption;
            ParseMenuScript(depth < kMaxMenuDepth ? item->GetSubItems() : items, next, caption, baseName,
                            depth + 1);
        } else if (StartsWithNoCase(text, "END")) {
            return;
        }
        if (!MoreLines())
            return;
        text = ReadLine().toQString();
    }
}

// Takes apart the rest of an entry: flags in parentheses, caption in quotes, help in braces, then
// the macro. The order matters, because each search starts at the position handed on by the one
// before.
void CFxMnuImporter::ConvertMacro(CFxUIMenuItem* item, const QString& rest, const QString& parentCaption,
                                  const QString& baseName) {
    // Without "(" there are no flags, and the caption is looked for from the start.
    const int open = rest.indexOf(QLatin1Char('('));
    const QString text = open < 0 ? rest : rest.mid(open + 1);
    const int close = open < 0 ? -1 : text.indexOf(QLatin1Char(')'));
    QString flags = close < 0 ? QString() : text.left(close);
    flags.remove(QRegularExpression(QStringLiteral("\\s")));
    // Blanks were removed first, so "( s )" also makes a separator, and whatever else is on the
    // line is ignored.
    if (flags.compare(QLatin1String("S"), Qt::CaseInsensitive) == 0) {
        item->MakeSeparator();
        return;
    }
    static const QStringList kPlainFlags = {QStringLiteral("F"), QStringLiteral("E"), QStringLiteral("V"),
                                            QStringLiteral("T"), QStringLiteral("W")};
    // The plain flags add nothing to the caption; any other text is turned into a prefix that is
    // evaluated together with the caption.
    const QString prefix = flags.isEmpty() || kPlainFlags.contains(flags, Qt::CaseInsensitive)
                               ? QString()
                               : ConvertDieselCondition(flags);
    // Without a closing parenthesis close is -1, which makes this 0, the start of the text.
    const int afterFlags = close + 1;
    int afterCaption = afterFlags;
    QString caption = FxTextBetween(text, QLatin1Char('"'), QLatin1Char('"'), afterFlags, &afterCaption);
    int afterHelp = afterCaption;
    const QStringList help = FxTextBetween(text, QLatin1Char('{'), QLatin1Char('}'), afterCaption, &afterHelp)
                                 .split(QLatin1Char('|'));
    QString macro = FxTrimRight(FxTextAfterBracket(text, QLatin1Char('['), QLatin1Char(']'), afterHelp));
    if (!macro.isEmpty()) {
        // Replaced before the lookup and before the id is made, so that "^^_open" and "^C^C_open"
        // share one definition.
        macro.replace(QLatin1String("^^"), QLatin1String("^C^C"));
        CFxUIItemDefinition* definition = FindByCommand(macro);
        if (!definition) {
            definition = DefinitionFor(MakeDefinitionId(parentCaption, macro, baseName),
                                       macro + QLatin1Char(' '), caption);
            if (definition)
                definition->SetDescription(CFxString(help.value(0)));
        }
        const int tab = caption.indexOf(kBackslashT);
        // Without a definition there is nothing to bind a key to, so the caption then keeps its
        // key text.
        if (tab >= 0 && definition) {
            const QString key = caption.mid(tab + 2);
            caption = caption.left(tab);
            // A definition made above was named with the whole caption, key text included, so the
            // name is set again without it.
            definition->SetName(CFxString(caption));
            AddAccelerator(definition, caption, key);
        }
        item->SetDefinition(definition);
    }
    item->SetName(CFxString(prefix + caption));
}

// Turns flags of the form state, variable, comparison into a DIESEL expression: "#|TILEMODE|=1"
// becomes "$(if, $(eq,$(getvar,TILEMODE),1),~,)". When the comparison fails the expression yields
// nothing and the caption has no mark.
QString CFxMnuImporter::ConvertDieselCondition(const QString& flags) {
    const QStringList parts = flags.split(QLatin1Char('|'));
    QString state = parts[0];
    if (state.startsWith(QLatin1Char('#')))
        state = QStringLiteral("~");
    else if (state.startsWith(QLatin1Char('?')))
        state = QStringLiteral("!.");
    // Without exactly three parts there is no condition, and the mark applies at all times.
    if (parts.size() != 3)
        return state;
    QString op;
    QString value;
    // Separates the operator characters from the value, so "<=5" gives "<=" and "5".
    for (const QChar c : parts[2]) {
        if (QStringLiteral("!<=>").contains(c))
            op += c;
        else
            value += c;
    }
    if (op == QLatin1String("!"))
        op = QStringLiteral("!=");
    else if (op.isEmpty() || op == QLatin1String("="))
        op = QStringLiteral("eq");
    return QStringLiteral("$(if, $(") + op + QStringLiteral(",$(getvar,") + parts[1] + QStringLiteral("),") +
           value + QStringLiteral("),") + state + QStringLiteral(",)");
}

// For the base name "base", the caption "&File" and the macro "^C^C_open" the id is
// "ID_MNU_base_File__open". Macros that differ only in "^C" and "^P" get the same id under one
// caption, and DefinitionFor then returns the first definition for both.
QString CFxMnuImporter::MakeDefinitionId(const QString& parentCaption, const QString& macro,
                                         const QString& baseName) {
    QString head = QStringLiteral("ID_MNU_") + baseName + QLatin1Char('_') + parentCaption;
    head.remove(QLatin1Char('&'));
    QString tail = macro;
    tail.remove(QLatin1String("^P")).remove(QLatin1String("^C"));
    return head + QLatin1Char('_') + tail;
}
