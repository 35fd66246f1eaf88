// Menu-state requests: programs grey out, check, reset and query menu entries by text requests
// ("G" group "." id "=" operator, "P" menu "." entry "=" operator) and evaluate DIESEL ("M" ...
// "$..."). An entry shows its state through the start of its caption: "~" greyed, "!." checked.
#include "CFxUIImpl.h"

#include "CFxDIESELParser.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"

#include <algorithm>
#include <climits>

namespace {

// Callers tell the outcomes apart by these codes: kRtNorm also stands for a query answered with an
// empty string, while kRtNone covers both a changed caption and a request that found no entry.
constexpr int kRtNorm = 5100;
constexpr int kRtNone = 5000;
constexpr int kRtError = -5001;

const QString kGreyed = QStringLiteral("~");
const QString kChecked = QStringLiteral("!.");

struct Request {
    QString owner;
    QString item;
    QString op;
};

// Splits "X" owner "." item "=" operator; without a "." all stay empty, without an "=" after it
// item and operator stay empty.
Request Split(const QString& text) {
    Request request;
    // The search starts at 1 to pass over the request letter: "P1.2=~" splits into owner "1", item
    // "2" and operator "~".
    const int dot = text.indexOf(QLatin1Char('.'), 1);
    if (dot < 0)
        return request;
    request.owner = text.mid(1, dot - 1).trimmed();
    // Only the first "." and the first "=" after it divide the text, so an item may hold further
    // dots.
    const int equals = text.indexOf(QLatin1Char('='), dot + 1);
    if (equals < 0)
        return request;
    request.item = text.mid(dot + 1, equals - dot - 1).trimmed();
    request.op = text.mid(equals + 1);
    return request;
}

// The leading digits as a number, 0 when there are none (as the C library's _wtoi reads them).
int LeadingNumber(const QString& text) {
    int i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
        negative = text.at(i++) == QLatin1Char('-');
    long long value = 0;
    // Capping at each digit keeps the sum far from overflow and lets the negated value fit an int:
    // "99999999999" gives 2147483647, "12abc" gives 12.
    for (; i < text.size() && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9'); ++i)
        value = std::min<long long>(value * 10 + (text.at(i).unicode() - '0'), INT_MAX);
    return int(negative ? -value : value);
}

CFxUIMenuItem* FindInGroup(CFxUI& ui, const Request& request) {
    CFxUIGroup* group = ui.FindGroup(CFxString(request.owner));
    CFxUIMenuItemCollection* menus = group ? group->GetMenus() : nullptr;
    // Only the group's own list is searched, not its submenus; the first id that matches, whatever
    // its case, wins.
    for (int i = 0; menus && i < menus->GetCount(); ++i) {
        CFxUIMenuItem* item = menus->GetItem(i);
        CFxUIItemDefinition* definition = item ? item->GetDefinition() : nullptr;
        if (definition && definition->GetId().equalNoCase(CFxString(request.item)))
            return item;
    }
    return nullptr;
}

CFxUIMenuItem* FindByPosition(CFxUI& ui, const Request& request) {
    CFxUIWorkspace* workspace = ui.GetCurrentWorkspace();
    CFxUIMenuItemCollection* menus = workspace ? workspace->GetMenus() : nullptr;
    // Requests count menus and entries from 1, the collections from 0: "P2.3=?" reads menu 1 and
    // its entry 2.
    CFxUIMenuItem* menu = menus ? menus->GetItem(LeadingNumber(request.owner) - 1) : nullptr;
    CFxUIMenuItemCollection* entries = menu ? menu->GetSubItems() : nullptr;
    return entries ? entries->GetItem(LeadingNumber(request.item) - 1) : nullptr;
}

int EvaluateDiesel(const QString& text, CFxString& result) {
    const int dollar = text.indexOf(QLatin1Char('$'));
    if (dollar < 0)
        return kRtNone;
    CFxDIESELParser parser(ACTIVE_DOCUMENT(), true);
    result = parser.Evaluate(CFxString(text.mid(dollar)));
    // An expression that evaluates to nothing counts as an error, even where empty text is its
    // proper value.
    return result.isEmpty() ? kRtError : kRtNorm;
}

QString StateMarks(const QString& caption) {
    return QString(caption.startsWith(kGreyed) ? kGreyed : QString()) +
           (caption.startsWith(kChecked) ? kChecked : QString());
}

// Applies the operator to the entry; the return code of the request.
int ApplyOperator(CFxUIMenuItem* target, const QString& op, const QString& text, CFxString& result) {
    const QString caption = target->GetName().toQString();
    // A reset takes off just the outermost mark: "~!.Open" becomes "!.Open" and needs a second
    // reset to be plain.
    if (op.isEmpty()) {
        if (caption.startsWith(kGreyed))
            target->SetName(CFxString(caption.mid(1)));
        else if (caption.startsWith(kChecked))
            target->SetName(CFxString(caption.mid(2)));
        return kRtNone;
    }
    if (op.startsWith(kGreyed)) {
        target->SetName(CFxString(kGreyed + caption));
        return kRtNone;
    }
    // The new mark goes in front of those already there, so checking "~Open" gives "!.~Open",
    // which a query then reports as checked only.
    if (op.startsWith(kChecked)) {
        target->SetName(CFxString(kChecked + caption));
        return kRtNone;
    }
    if (op == QLatin1String("?")) {
        result = CFxString(caption.startsWith(kGreyed)    ? kGreyed
                           : caption.startsWith(kChecked) ? kChecked
                                                          : QString());
        return kRtNorm;
    }
    if (op == QLatin1String("#?")) {
        // The answer is the request with its "#?" replaced by the mark, ready to be sent again to
        // restore the state: "P1.2=#?" on a checked entry gives "P1.2=!.".
        result = CFxString(text.left(text.size() - 2) + StateMarks(caption));
        return kRtNorm;
    }
    // "+", "-" and anything else change nothing.
    return kRtNone;
}

} // namespace

// The result is written only by queries and DIESEL; otherwise the caller's string stays as it was.
int CFxUIImpl::MenuStateRequest(const CFxString& request, CFxString& result) {
    const QString text = request.toQString();
    if (text.isEmpty())
        return kRtNorm;
    Request parts;
    CFxUIMenuItem* target = nullptr;
    // The letter is matched by case, so "g" or "p" finds no target and ends in kRtNone.
    switch (text.at(0).unicode()) {
    case 'G':
        parts = Split(text);
        target = FindInGroup(*this, parts);
        break;
    case 'P':
        parts = Split(text);
        target = FindByPosition(*this, parts);
        break;
    case 'M':
        // DIESEL text goes on unsplit, since dots and equal signs may belong to the expression.
        return EvaluateDiesel(text, result);
    default:
        break;
    }
    if (!target || !target->HasNoSubItems())
        return kRtNone;
    // Split keeps the operator's blanks; trimmed here, an operator of blanks alone acts as a
    // reset.
    return ApplyOperator(target, parts.op.trimmed(), text, result);
}
