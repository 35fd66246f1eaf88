/*
 * Runs macro text on top of the command parser. PrepareStringToParse first puts the value of a
 * "$M" expression into the text, ParseToken then cuts off one token at a time, and ProcessToken
 * acts on it or hands it to the base class. The result item tells the caller what the token stands
 * for: a string to use as input, nothing, or a cancel. The toggles change variables of the host or
 * of the document's drawing, and do nothing when that owner is absent. MENUECHO is shared with the
 * rest of the program, so the destructor puts its first bit back.
 */
#include "CFxMacroParser.h"

#include "CFxCommandContextImpl.h"
#include "CFxDIESELParser.h"
#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxDocumentOutput.h"
#include "CFxHostAppServicesImpl.h"
#include "CFxMainFrame.h"
#include "CFxStatusBar.h"
#include "CFxSystemServices.h"
#include "CFxUI.h"
#include "FxInputRefusal.h"
#include "OdDbSymbolTable.h"
#include "OdDbSymbolTableRecord.h"
#include "OdDbLayout.h"
#include "OdDbViewport.h"

#include <QCoreApplication>
#include <QCursor>
#include <QMainWindow>
#include <QMenu>
#include <QString>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Bits of MENUECHO. While the first is set, ProcessCommandToken suppresses command names; while
// the second is set, ToggleMenuEcho leaves the variable alone.
constexpr short kEchoCommandNames = 1;
constexpr short kEchoLocked = 4;

CFxHostAppServicesImpl* Host() {
    return CFxHostAppServicesImpl::Current();
}

// Without a host the value reads as 0, so command names are not suppressed.
short MenuEcho() {
    CFxHostAppServicesImpl* host = Host();
    return host ? host->getMENUECHO() : 0;
}

short Not(short value) {
    return value == 0 ? 1 : 0;
}

// A missing link anywhere in the chain gives null, which PopUpMenu takes as a menu without a
// parent.
QMainWindow* MainWindow() {
    CFxSystemServices* services = GetFxSystemServices();
    CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
    return frame ? frame->GetMainWindow() : nullptr;
}

// Looks anywhere in the text, not just at its start, since a swap may stand behind other
// characters.
bool ContainsMenuSwap(const CFxString& text) {
    return text.find(CFxString("$P")) >= 0 || text.find(CFxString("$p")) >= 0;
}

// What a control token gives back to the caller.
enum class Answer { Blank, None, Tab, Cancel, Backspace };

// A row without an action does nothing but give its answer.
struct TokenRow {
    const char16_t* text;
    void (CFxMacroParser::*action)();
    Answer answer;
};

const char16_t kEscape[] = {27, 0};

using P = CFxMacroParser;
// A token must equal the whole text of a row. The cancel rows only answer Cancel and leave the
// buffer alone, so in "^C^CLINE" the word after the two cancels is still processed.
const TokenRow kTokens[] = {
    {u";", nullptr, Answer::Blank},
    {u"\\", nullptr, Answer::None},
    {u"^M", nullptr, Answer::None},
    {u"^I", nullptr, Answer::Tab},
    {u"^B", &P::ToggleSnapMode, Answer::None},
    {u"^C", &P::OnCtrlC, Answer::Cancel},
    {u"^^", &P::OnCtrlC, Answer::Cancel},
    {kEscape, &P::OnCtrlC, Answer::Cancel},
    {u"^D", &P::ToggleUcsDetect, Answer::None},
    {u"^E", &P::CycleIsoplane, Answer::None},
    {u"^G", &P::ToggleGridMode, Answer::None},
    {u"^H", nullptr, Answer::Backspace},
    {u"^O", &P::ToggleOrthoMode, Answer::None},
    {u"^P", &P::ToggleMenuEcho, Answer::None},
    {u"^Q", &P::OnCtrlQ, Answer::None},
    {u"^T", &P::ToggleTabMode, Answer::None},
    {u"^V", &P::SwitchViewport, Answer::None},
    {u"^Z", &P::OnCtrlZ, Answer::None},
};

// The result is an item even for Answer::None, which leaves the switch and becomes a kRtNone item.
OdResBufPtr AnswerItem(Answer answer) {
    switch (answer) {
    case Answer::Blank:
        return OdResBuf::newRb(OdResBuf::kRtString, OdString(" "));
    case Answer::Tab:
        return OdResBuf::newRb(OdResBuf::kRtString, OdString("\t"));
    case Answer::Backspace:
        return OdResBuf::newRb(OdResBuf::kRtString, OdString("\b"));
    case Answer::Cancel:
        return OdResBuf::newRb(OdResBuf::kRtCancel);
    case Answer::None:
        break;
    }
    return OdResBuf::newRb(OdResBuf::kRtNone);
}

// The viewport numbers that "^V" cycles through: the tiled viewports of model space (2, 3, ... in
// table order), or the viewports of the current sheet other than the sheet's own.
std::vector<short> ViewportNumbers(CFxDatabase* db) {
    std::vector<short> numbers;
    if (db->IsModelLayoutActive()) {
        OdDbSymbolTablePtr table = OdDbSymbolTable::cast(db->getViewportTableId().openObject());
        if (table.isNull())
            return numbers;
        for (OdDbSymbolTableIteratorPtr it = table->newIterator(true, true); !it->done(); it->step()) {
            OdDbSymbolTableRecordPtr record = it->getRecord();
            // Numbers are given by count, not by table position: three matching records get 2, 3
            // and 4, and a record with another name uses up no number.
            if (!record.isNull() && CFxString(record->getName()).equalNoCase(CFxString("*ACTIVE")))
                numbers.push_back(static_cast<short>(2 + numbers.size()));
        }
        return numbers;
    }
    OdDbLayoutPtr layout = OdDbLayout::cast(db->currentLayoutId().openObject());
    if (layout.isNull())
        return numbers;
    layout->visitModelViewports([&](const OdDbViewport&, long number) {
        // A number that does not fit in a short is left out, as the cast would turn it into a
        // different one.
        if (number <= 32767)
            numbers.push_back(static_cast<short>(number));
        return true;
    });
    return numbers;
}

// Shows the menu at the mouse cursor: the customization's own pop-up when it builds one, else a
// plain menu titled with the caption. The main window owns it; without one it deletes itself once
// closed.
void PopUpMenu(CFxUI* ui, CFxUIMenuItem* item) {
    QMainWindow* parent = MainWindow();
    QMenu* menu = ui->CreatePopupMenu(item, parent);
    if (!menu) {
        menu = new QMenu(item->GetName().toQString(), parent);
        if (!parent)
            menu->setAttribute(Qt::WA_DeleteOnClose);
    }
    // popup() returns at once while the menu is still open, so the menu has to outlive this call.
    menu->popup(QCursor::pos());
}

// The menu the first group that knows the alias gives; null when none does.
CFxUIMenuItem* FindAlias(CFxUI* ui, const CFxString& alias) {
    std::unique_ptr<CFxUIGroupIterator> groups(ui->GetGroups());
    if (!groups)
        return nullptr;
    for (; !groups->IsDone(); groups->Next()) {
        CFxUIGroup* group = groups->GetCurrent();
        if (CFxUIMenuItem* item = group ? group->FindAliasValue(alias) : nullptr)
            return item;
    }
    return nullptr;
}

} // namespace

CFxMacroParser::CFxMacroParser(CFxDocument* document, OdResBufPtr chain)
    : CFxCommandParser(document, chain), m_savedMenuEcho((MenuEcho() & kEchoCommandNames) != 0) {
    // Macros read their own symbols.
    SetIgnoreMacroSymbols(false);
}

// Only the first bit goes back; the others keep what they hold now. With the bit saved as set, 4
// becomes 5; with it saved as clear, 3 becomes 2.
CFxMacroParser::~CFxMacroParser() {
    if (CFxHostAppServicesImpl* host = Host()) {
        const short echo = host->getMENUECHO();
        host->setMENUECHO(
            static_cast<short>(m_savedMenuEcho ? (echo | kEchoCommandNames) : (echo & ~kEchoCommandNames)));
    }
}

namespace {

// A "$M" inside a word, as in "A$M=", does not count as an expression.
bool StartsToken(const CFxString& text, int position) {
    if (position == 0)
        return true;
    const char16_t before = text[position - 1];
    return before == u' ' || before == u'\t' || before == u'\n' || before == u'\r' || before == u';';
}

// Where the first "$M" that starts a token stands in the text, or -1.
int FindMacroExpression(const CFxString& text) {
    // The length test keeps a "$" at the very end from reading past the text.
    for (int at = text.find(u'$', 0); at >= 0 && at + 1 < text.length(); at = text.find(u'$', at + 1))
        if (text[at + 1] == u'M' && StartsToken(text, at))
            return at;
    return -1;
}

} // namespace

bool CFxMacroParser::PrepareMacroText(CFxDocument* document, CFxString& text) {
    // A "$M" expression later in the macro is evaluated where it stands, so that its value
    // answers what the words before it ask for.
    const int start = FindMacroExpression(text);
    if (start < 0)
        return false;
    const int expression = text.find(u'$', start + 1);
    // Without a second "$" the text stays as it was, and ProcessToken refuses the "$M" token when
    // it comes to it.
    if (expression < 0)
        return false;
    CFxDIESELParser diesel(document, false);
    text = text.left(start) + diesel.Evaluate(text.mid(expression));
    return true;
}

void CFxMacroParser::PrepareStringToParse(const CFxString& text) {
    CFxString prepared = text;
    // This has to come before the base class takes the text, because splitting could break an
    // expression at its blanks. The return value is not needed: on false the copy is unchanged.
    PrepareMacroText(GetFxDocument(), prepared);
    CFxCommandParser::PrepareStringToParse(prepared);
}

CFxString CFxMacroParser::ParseToken(const CFxString& input, OdResBufPtr& token) {
    // A reference to the parser's own position, so each assignment below moves the parser on.
    int& position = ParsePosition();
    CFxString text;
    if (ContainsMenuSwap(input)) {
        // A menu swap is never split: its blanks separate the swaps of one token.
        text = input.mid(position);
        position = input.length();
    } else {
        const int start = position;
        text = ExtractToken(input, position, IsWhiteSpaceIgnored(), IsMacroSymbolsIgnored(),
                            IsDoubleQuotesIgnored(), true, IsLISPIgnored());
        // When nothing could be extracted, the same stretch is tried again with a blank after it.
        // That blank is not part of the input, so the position is cut back: for an input of length
        // 4 it could reach 5 and is set to 4.
        if (text.isEmpty() && !input.isEmpty()) {
            position = start;
            text = ExtractToken(input + CFxString(u" "), position, IsWhiteSpaceIgnored(),
                                IsMacroSymbolsIgnored(), IsDoubleQuotesIgnored(), true, IsLISPIgnored());
            position = std::min(position, input.length());
        }
    }
    // An empty token is an Enter, and is handed out as one so that no earlier token is run again.
    token = OdResBuf::newRb(OdResBuf::kRtString, text.toOdString());
    return text;
}

void CFxMacroParser::ProcessToken(const OdResBufPtr& token, OdResBufPtr& result) {
    // A token that PassTokenOn takes gets no macro meaning, not even a ";" or a "^C".
    if (PassTokenOn(token, result))
        return;
    const CFxString text(token->getString());
    for (const TokenRow& row : kTokens) {
        if (text == CFxString(row.text)) {
            if (row.action)
                (this->*row.action)();
            result = AnswerItem(row.answer);
            return;
        }
    }
    if (text == CFxString(u"*")) {
        SetRepeatFlag();
        result = AnswerItem(Answer::None);
        return;
    }
    // PrepareMacroText has replaced an expression that has its second "$", so a token that still
    // starts this way normally lacks one.
    if (text.left(2) == CFxString("$M")) {
        // Dropping it would let the next input answer what it was meant to answer: the macro ends.
        const QString refusal =
            QCoreApplication::translate("CFxMacroParser",
                                        "Macro expression \"%1\" refused: no DIESEL expression follows \"$M\".")
                .arg(text.toQString());
        FxNoteInputRefusal(FxRefusal::MacroExpression, refusal);
        CFxDocumentOutput::Get()->PrintLine(CFxString(refusal), GetFxDocument());
        result = AnswerItem(Answer::Cancel);
        ClearBuffer();
        return;
    }
    if (ContainsMenuSwap(text)) {
        ProcessMenuSwap(text);
        result = AnswerItem(Answer::None);
        return;
    }
    ProcessCommandToken(token, result);
    // A cancel that comes back from a command drops the rest of the macro, unlike the cancel rows
    // of the table, which have returned by now.
    if (!result.isNull() && result->restype() == OdResBuf::kRtCancel)
        ClearBuffer();
}

void CFxMacroParser::ProcessCommandToken(const OdResBufPtr& token, OdResBufPtr& result) {
    // The bit is read for each token, so a "^P" takes effect from the next command token of the
    // same macro.
    if (MenuEcho() & kEchoCommandNames)
        SuppressCommandNames();
    CFxCommandParser::ProcessToken(token, result);
}

CFxDatabase* CFxMacroParser::Drawing() const {
    CFxDocument* document = GetFxDocument();
    return document ? document->GetFxDatabase() : nullptr;
}

// A command context of another type fails the cast, and the flag is then not set.
void CFxMacroParser::SetRepeatFlag() {
    CFxDocument* document = GetFxDocument();
    auto* context =
        document ? dynamic_cast<CFxCommandContextImpl*>(document->GetFxCommandContext()) : nullptr;
    if (context)
        context->SetRepeatFlag(true);
}

void CFxMacroParser::ToggleSnapMode() {
    if (CFxDatabase* db = Drawing())
        db->setSNAPMODE(!db->getSNAPMODE());
}

void CFxMacroParser::ToggleUcsDetect() {
    if (CFxHostAppServicesImpl* host = Host())
        host->setUCSDETECT(Not(host->getUCSDETECT()));
}

void CFxMacroParser::CycleIsoplane() {
    if (CFxDatabase* db = Drawing())
        db->setSNAPISOPAIR(db->getSNAPISOPAIR() == 0 ? 1 : 0);
}

void CFxMacroParser::ToggleGridMode() {
    if (CFxDatabase* db = Drawing())
        db->setGRIDMODE(!db->getGRIDMODE());
}

void CFxMacroParser::ToggleOrthoMode() {
    CFxDatabase* db = Drawing();
    CFxSystemServices* services = GetFxSystemServices();
    CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
    // Needs a main window as well as a drawing, even where the variable is set directly below.
    if (!db || !frame || !frame->GetMainWindow())
        return;
    const bool on = !db->getORTHOMODE();
    CFxStatusBar* bar = frame->GetFxStatusBar();
    // A status bar without the ORTHO button leaves the variable to us.
    if (!bar || !bar->OnORTHOButton(on))
        db->setORTHOMODE(on);
}

void CFxMacroParser::ToggleMenuEcho() {
    CFxHostAppServicesImpl* host = Host();
    if (!host || (host->getMENUECHO() & kEchoLocked))
        return;
    // Flips the first bit and keeps the others: 2 becomes 3, and 3 becomes 2. The destructor
    // undoes the change when the macro ends.
    host->setMENUECHO(static_cast<short>(host->getMENUECHO() ^ kEchoCommandNames));
}

void CFxMacroParser::ToggleTabMode() {
    if (CFxHostAppServicesImpl* host = Host())
        host->setTABMODE(Not(host->getTABMODE()));
}

void CFxMacroParser::SwitchViewport() {
    CFxDatabase* db = Drawing();
    if (!db)
        return;
    const std::vector<short> numbers = ViewportNumbers(db);
    const short current = db->getCVPORT();
    // With fewer than two viewports there is nowhere to go. The numbers from model space start at
    // 2, and 1 is left as it is.
    if (numbers.size() < 2 || current == 1)
        return;
    short next = current;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (numbers[i] == current) {
            // The remainder wraps from the last viewport to the first: with 2, 3, 4 and current 4,
            // i is 2 and (2 + 1) % 3 is 0, which gives 2. A current number that is not in the list
            // stays current.
            next = numbers[(i + 1) % numbers.size()];
            break;
        }
    }
    db->setCVPORT(next);
}

void CFxMacroParser::ProcessMenuSwap(const CFxString& token) {
    CFxSystemServices* services = GetFxSystemServices();
    CFxUI* ui = services ? services->GetUI() : nullptr;
    // Without a user interface the swap is dropped, though ProcessToken still answers it as
    // handled.
    if (!ui)
        return;
    CFxString text = token;
    while (!text.isEmpty()) {
        CFxString part = text;
        // The token is cut at its blanks and worked through from left to right, so a part that
        // sets a menu is done before a later part is looked at.
        const int blank = text.find(u' ');
        if (blank > 0) {
            part = text.left(blank);
            text = text.mid(blank + 1);
        } else {
            // empty() clears the string here, which ends the loop after the last part; isEmpty()
            // is the test.
            text.empty();
        }
        const int equals = part.find(u'=');
        // A part without "=" names no value and is passed over, while the parts after it are still
        // handled.
        if (equals < 0)
            continue;
        const QString name = part.left(equals).toQString().trimmed();
        const CFxString value(part.mid(equals + 1).toQString().trimmed());
        const int number = name.toInt();
        CFxUIMenuItem* item = ui->GetPopMenu(number);
        // Any value but "*" is an alias to put in the menu's place, and one that no group knows
        // passes null on. A "*" shows the menu now in place, if there is one.
        if (!value.equalNoCase(CFxString("*")))
            ui->SetPopMenu(number, FindAlias(ui, value));
        else if (item)
            PopUpMenu(ui, item);
    }
}
