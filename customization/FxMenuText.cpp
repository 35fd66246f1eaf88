/*
 * Works out what a menu entry shows. EvaluateCaption expands the DIESEL expressions in a name and
 * hands the result to ParseCaptionFlags, so a prefix produced by an expression counts like a typed
 * one. GetShortcutText is a separate path, from the item's definition through the accelerators of
 * the groups to the first bound key.
 */
#include "FxMenuText.h"

#include "CFxDIESELParser.h"
#include "CFxDocumentManager.h"
#include "CFxUIAcceleratorsCollectionImpl.h"
#include "CFxUIImpl.h"
#include "FxModelHelpers.h"

#include <QKeySequence>

#include <memory>

namespace {

bool KeyIn(CFxUIGroup* group, const CFxUIItemDefinition* definition, QKeySequence& key) {
    // A null group or another collection class gives null here and so counts as having no key.
    auto* accelerators =
        dynamic_cast<CFxUIAcceleratorsCollectionImpl*>(group ? group->GetAccelerators() : nullptr);
    return accelerators && accelerators->FindByDefinition(definition, key);
}

} // namespace

FxCaptionFlags ParseCaptionFlags(const CFxString& name) {
    FxCaptionFlags caption;
    const QString text = name.toQString();
    if (text.startsWith(QLatin1Char('~'))) {
        caption.text = CFxString(text.mid(1));
        caption.grayed = true;
    } else if (text.startsWith(QLatin1String("!."))) {
        // "!.Grid" gives the text "Grid" and checked; "!Grid" without the dot stays as it is.
        caption.text = CFxString(text.mid(2));
        caption.checked = true;
    } else {
        caption.text = name;
    }
    return caption;
}

FxCaptionFlags EvaluateCaption(const CFxString& name, CFxDocument* document) {
    // Text outside "$(" comes through DIESEL unchanged; without a drawing each evaluation would
    // make a default drawing for GETVAR, so plain captions skip the parser.
    if (!name.toQString().contains(QLatin1String("$(")))
        return ParseCaptionFlags(name);
    CFxDIESELParser parser(document, true);
    return ParseCaptionFlags(parser.Evaluate(name));
}

CFxString GetShortcutText(CFxUIMenuItem* item) {
    CFxUIItemDefinition* definition = item ? item->GetDefinition() : nullptr;
    auto* ui = dynamic_cast<CFxUIImpl*>(FxUIManager());
    if (!definition || !ui)
        return CFxString();
    QKeySequence key;
    bool found = false;
    if (ACTIVE_DOCUMENT()) {
        std::unique_ptr<CFxUIGroupIterator> groups(ui->GetGroups());
        // The search ends at the first hit, so key holds the match of the earliest group.
        for (; groups && !groups->IsDone() && !found; groups->Next())
            found = KeyIn(groups->GetCurrent(), definition, key);
    } else {
        found = KeyIn(ui->GetStartupMenuGroup(), definition, key);
    }
    return found ? CFxString(key.toString(QKeySequence::NativeText)) : CFxString();
}
