// Object selection: the selection request, its direct modes and the interactive selection loop
// with its keywords, undo stack and group-name dialogue.
#include <cmath>
#include "CFxAPI.h"
#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxExpressionParser.h"
#include "CFxHostAppServicesImpl.h"
#include "CFxKeywordArray.h"
#include "CFxSelectionSet.h"
#include "CFxSelectionSetImplPrivate.h"
#include "CFxSystemServices.h"
#include "CFxUserIOImpl.h"
#include "CFxUserIOSelectionSupport.h"
#include "CFxUtils.h"
#include "CFxView.h"
#include "FxKeywords.h"
#include "FxRequestSupport.h"
#include "CFxBigCrossCursor.h"
#include "CFxPickboxCursor.h"
#include "CFxShiftTracker.h"
#include "OdDbDictionary.h"
#include "OdDxfCode.h"
#include "kvt_resbufW.h"
#include "OdEdCancel.h"
#include "OdError.h"
#include "OdWorkAnswer.h"

#include <QCoreApplication>
#include <QString>

#include <algorithm>
#include <functional>
#include <memory>

using namespace fxrequest;

namespace {

// The selection keywords in the order they are offered, each under the flag that offers it.
struct SelectionKeyword {
    // A bit of the caller's keywordFlags; entries that share a bit are offered together, as _Fence
    // and _CRossline are.
    int flag;
    // The language-independent name. The loop compares it without regard to case, so the mixed
    // case here matters for the offer and not for the later branches.
    const char* global;
    // The source text for the translation, looked up with its own disambiguation string.
    const char* local;
};
// The order of the rows is the order of the offer and not that of the bits, so _BOX (0x10) comes
// before _ALL (0x8). A new row also needs an entry in StateOfKeyword or a branch in
// SelectEntitiesLoop; otherwise typing it just brings the prompt back.
const SelectionKeyword kSelectionKeywords[] = {
    {0x1, "_Window", "Window"},
    {0x2, "_Last", "Last"},
    {0x4, "_Crossing", "Crossing"},
    {0x10, "_BOX", "BOX"},
    {0x8, "_ALL", "ALL"},
    {0x20, "_Fence", "Fence"},
    {0x20, "_CRossline", "CRossline"},
    {0x40, "_WPolygon", "WPolygon"},
    {0x80, "_CPolygon", "CPolygon"},
    {0x100, "_Group", "EGroup"},
    {0x1000, "_Add", "Add"},
    {0x2000, "_Remove", "Remove"},
    {0x4000, "_Multiple", "Multiple"},
    {0x8000, "_Previous", "Previous"},
    {0x10000, "_Undo", "Undo"},
    {0x20000, "_AUto", "AUto"},
    {0x40000, "_SIngle", "SIngle"},
    {0x80000, "_SUbobject", "SUbobject"},
    {0x100000, "_Object", "Object"},
};

// The SDK's mask 0x7F1FF, for example, yields every row but the last two, whose bits 0x80000 and
// 0x100000 it lacks.
CFxKeywordArray SelectionKeywords(int flags) {
    CFxKeywordArray keywords;
    for (const SelectionKeyword& keyword : kSelectionKeywords)
        if (flags & keyword.flag)
            keywords.push_back(
                CFxString(keyword.global),
                CFxString(QCoreApplication::translate(
                    "CFxUserIOImpl", keyword.local,
                    "[AR KEYWORDS] Command Option: Upper- and Lowercase letters are relevant.")));
    return keywords;
}

bool HasGlobal(const CFxKeywordArray& keywords, const CFxString& global) {
    return std::any_of(keywords.begin(), keywords.end(),
                       [&](const auto& keyword) { return keyword.first.compare(global) == 0; });
}

// The selection keywords first, then the caller's that are not among them.
CFxKeywordArray MergedKeywords(const CFxKeywordArray& selection, const CFxKeywordsResolver& caller) {
    // A caller's keyword whose global name equals a selection keyword is dropped, so the selection
    // meaning wins. The check also runs within each list, which keeps duplicates out.
    CFxKeywordArray merged;
    for (const auto& keyword : selection)
        if (!HasGlobal(merged, keyword.first))
            merged.push_back(keyword);
    const std::vector<CFxString> global = caller.GetKeywords();
    const std::vector<CFxString> local = caller.GetKeywordsLocal();
    // The lists pair up by index; where the local one is shorter, the global name is shown
    // instead.
    for (std::size_t i = 0; i < global.size(); ++i)
        if (!HasGlobal(merged, global[i]))
            merged.push_back(global[i], i < local.size() ? local[i] : global[i]);
    return merged;
}

// The state a selection keyword switches the loop to; 0 for keywords that act at once.
int StateOfKeyword(const CFxString& keyword) {
    // The numbers are the mode numbers of RunSelectionMode, so the loop can start in a mode or be
    // switched to it by keyword and treat both alike: _WINDOW gives 9, the mode that selects by
    // window. Zero is free to mean "no state" because no mode uses it.
    static const std::pair<const char*, int> kStates[] = {
        {"_WINDOW", 9}, {"_CROSSING", 3}, {"_WPOLYGON", 10}, {"_CPOLYGON", 5},
        {"_BOX", 12},   {"_FENCE", 6},    {"_CROSSLINE", 6}, {"_AUTO", 1},
    };
    for (const auto& [name, state] : kStates)
        if (keyword.equalNoCase(CFxString(name)))
            return state;
    return 0;
}

bool Is(const CFxString& keyword, const char* name) {
    return keyword.equalNoCase(CFxString(name));
}

void WriteLine(const CFxString& text) {
    if (CFxSystemServices* services = GetFxSystemServices())
        services->Print(text, nullptr);
}

// The message of a refused answer at a pick prompt, naming the keywords when there are any.
CFxString InvalidSelectionMessage(const CFxString& keywordPrompt, bool singlePick) {
    // Each wording is a complete text of its own, with or without the full stop, because
    // translations are looked up by the whole string.
    CFxString point;
    if (keywordPrompt.isEmpty())
        point = CFxString(Tr("Specify a point"));
    else
        point = CFxString(Tr(singlePick ? "Specify a point or %1." : "Specify a point or %1")
                              .arg(keywordPrompt.toQString(), 0, QLatin1Char(' ')));
    return CFxString(u"\n") + CFxUtils::quoteString(CFxString(Tr("Invalid selection")), true) +
           CFxString(u" ") + point;
}

CFxString BoldPrompt(const QString& text) {
    return CFxString(u"\n<b>") + CFxString(text) + CFxString(u"</b>&raquo;");
}

// The polygon and fence calls get a vector, while requests collect their points in an OdArray, so
// the points are copied.
std::vector<OdGePoint3d> AsVector(const OdArray<OdGePoint3d>& points) {
    return std::vector<OdGePoint3d>(points.begin(), points.end());
}

// Takes the trackers of one pass out of the caller's vector again on every path.
class PassTrackers {
public:
    // Keeps the caller's vector by pointer, so the vector has to outlive this object. The trackers
    // are not owned either: they must live until Clear has run, which the loop ensures by
    // declaring its cursors first.
    explicit PassTrackers(std::vector<CFxTracker*>* trackers) : m_trackers(trackers) {}
    ~PassTrackers() { Clear(); }
    PassTrackers(const PassTrackers&) = delete;
    PassTrackers& operator=(const PassTrackers&) = delete;
    void Add(CFxTracker* tracker) {
        m_trackers->push_back(tracker);
        m_added.push_back(tracker);
    }
    void Clear() {
        // Removes by value and not by position, so trackers that others added or took out in the
        // meantime do not upset the result.
        for (CFxTracker* tracker : m_added)
            m_trackers->erase(std::remove(m_trackers->begin(), m_trackers->end(), tracker),
                              m_trackers->end());
        // Makes a second Clear do nothing, so the loop can clear early and the destructor can
        // still run.
        m_added.clear();
    }

private:
    std::vector<CFxTracker*>* m_trackers;
    std::vector<CFxTracker*> m_added;
};

} // namespace

namespace fxselection {

// Runs a step that looks at every object of a space or of a whole selection (gathering ALL or the
// previous selection, pruning a selection as it ends) so that the window answers meanwhile, as
// long work does; false when Escape ended it.
bool AnsweringStep(const std::function<void()>& step) {
    // The callback turns Escape into an OdEdCancel that unwinds the step from wherever it is. Only
    // that exception is caught; any other error goes on to the caller. The step may have changed
    // the selection halfway, so callers answer false with CancelSelection, which clears the set.
    try {
        OdWorkAnswerScope answer([] {
            CFxSystemServices* services = GetFxSystemServices();
            if (services && services->PollUserBreak())
                throw OdEdCancel();
        });
        step();
        return true;
    } catch (const OdEdCancel&) {
        return false;
    }
}

// Null without services; the functions below then fall back to fixed values, so selection also
// works without a host.
CFxHostAppServices* HostServices() {
    CFxSystemServices* services = GetFxSystemServices();
    return services ? services->GetHostAppServices() : nullptr;
}

int HostPickbox() {
    CFxHostAppServices* host = HostServices();
    return host ? host->getPICKBOX() : CFxPickboxCursor::kDefaultHalfSize;
}

bool HostPickfirst() {
    CFxHostAppServices* host = HostServices();
    return host ? host->getPICKFIRST() : true;
}

long HostPickadd() {
    CFxHostAppServices* host = HostServices();
    return host ? host->getPICKADD() : 1;
}

long HostPickdrag() {
    CFxHostAppServices* host = HostServices();
    return host ? host->getPICKDRAG() : 0;
}

int HostQxMultisel() {
    CFxHostAppServices* host = HostServices();
    return host ? host->getQXMULTISEL() : 0;
}

// On false neither output is written, so the caller must not use them as remembered values.
bool GetPickStyleAndDrag(int& pickStyle, long& pickDrag) {
    CFxHostAppServices* host = HostServices();
    if (!host)
        return false;
    pickStyle = host->getPICKSTYLE();
    pickDrag = host->getPICKDRAG();
    return true;
}

// Does nothing without a host, which matches the false of GetPickStyleAndDrag.
void SetPickStyleAndDrag(int pickStyle, long pickDrag) {
    if (CFxHostAppServices* host = HostServices()) {
        host->setPICKSTYLE(static_cast<short>(pickStyle));
        host->setPICKDRAG(pickDrag);
    }
}

// Builds a new chain in the same order. A null filter gives a null chain, and so does one with no
// usable group, which means that nothing is filtered.
OdResBufPtr FilterChain(const kvt_resbufW* filter) {
    OdResBufPtr head, tail;
    for (const kvt_resbufW* item = filter; item; item = item->next) {
        const int code = item->restype;
        OdResBufPtr converted;
        // The type of the group code decides which member of the value may be read; choosing the
        // wrong case would read another member's bytes.
        switch (OdDxfCode::_getType(code)) {
        case OdDxfCode::Name:
        case OdDxfCode::String:
        case OdDxfCode::LayerName:
        case OdDxfCode::Handle:
            // A null string becomes an empty one, so the group keeps its place in the filter.
            converted = OdResBuf::newRb(code, OdString(item->value.string ? item->value.string : u""));
            break;
        case OdDxfCode::Bool:
        case OdDxfCode::Integer8:
        case OdDxfCode::Integer16:
            // Flags and bytes are stored in the 16-bit member too, so three types share this case.
            converted = OdResBuf::newRb(code, static_cast<OdInt16>(item->value.shortValue));
            break;
        case OdDxfCode::Integer32:
            converted = OdResBuf::newRb(code, static_cast<OdInt32>(item->value.longValue));
            break;
        case OdDxfCode::Double:
        case OdDxfCode::Angle:
            converted = OdResBuf::newRb(code, item->value.real);
            break;
        case OdDxfCode::Point:
            converted = OdResBuf::newRb(
                code, OdGePoint3d(item->value.point[0], item->value.point[1], item->value.point[2]));
            break;
        default:
            // Groups the selection cannot filter on are left out rather than misread.
            continue;
        }
        // The first converted group becomes the head. This tests head and not the position in the
        // list, because leading groups may have been skipped.
        if (head.isNull())
            head = converted;
        else
            tail->setNext(converted.get());
        tail = converted;
    }
    return head;
}

} // namespace fxselection

using namespace fxselection;

// The stored test keeps the raw filter and API pointers, so it must be taken off the set before
// the caller's filter goes away; GetSelectionSet does so in its scope guard.
void CFxUserIOImpl::SetApiEntityFilter(CFxSelectionSet* set, const kvt_resbufW* filter) {
    if (!filter)
        return;
    // The extension API's own test, with its whole filter language (operators, groups).
    CFxAPI* api = m_document ? m_document->GetFxAPI() : FXAPI();
    if (!api)
        return;
    set->SetEntityFilter([api, filter](const OdDbObjectId& id) {
        int64_t name[2] = {0, 0};
        // An object without an entity name does not match and is left out.
        return CFxAPI::GetEntityName(id, name) == 5100 && api->MatchEntityFilter(name, filter);
    });
}

double CFxUserIOImpl::GetPickboxSize() const {
    // PICKBOX pixels in drawing units, the same aperture the idle pick uses: it scales with the
    // view however large or small the drawing is.
    const double pixels = HostPickbox();
    CFxView* view = m_document ? m_document->GetActiveFxView() : nullptr;
    if (!view)
        return pixels;
    const double pixelSize = view->GetPixelSize();
    // With a PICKBOX of 3 and 0.5 drawing units per pixel the aperture is 1.5 units. A zero,
    // negative or non-finite pixel size would make the aperture useless, so the pixel count itself
    // is used then.
    return pixelSize > 0.0 && std::isfinite(pixelSize) ? pixels * pixelSize : pixels;
}

// Stays silent when a caller has turned reports off for this request or when the expression parser
// suppresses system output.
void CFxUserIOImpl::ReportSelection(CFxSelectionSet* set) {
    CFxExpressionParser* parser = GetParameterParser();
    if (!set || !m_reportSelection || (parser && parser->IsSystemOutputSuppressed()))
        return;
    set->PrintResults(this);
}

// Starts from a fresh selectionInput, so a set or point received in an earlier pass is not counted
// twice. The hook data points into the context itself and is valid only as long as that context
// exists.
void CFxUserIOImpl::ArmSelectionHook(CFxSelectionSet* set) {
    CFxUserIOContext& context = GetCurrentInputContext();
    context.selectionInput = CFxSelectionInput();
    context.selectionInput.set = dynamic_cast<CFxSelectionSetImplPrivate*>(set);
    context.inputHookData = &context.selectionInput;
    context.inputHook = SelectionInputHook;
}

// The low byte of modeWord is the selection mode, and bit 0x200 asks for nested entities: 0x201 is
// the interactive mode 1 with nested picks. The set is filled in place; the status tells whether
// it was finished, left empty, ended by a keyword or cancelled.
int CFxUserIOImpl::GetSelectionSet(int modeWord, CFxSelectionSet* set, int keywordFlags,
                                   const CFxString& prompt, const CFxString& removePrompt,
                                   const kvt_resbufW* filter, OdArray<OdGePoint3d>* points, bool single,
                                   int removeFlags, std::vector<CFxTracker*>* extraTrackers) {
    if (!set)
        return kRTERROR;
    PushInputContext();
    // Declared before the other guards and therefore run last, so the set is restored while the
    // request's context still exists.
    auto popContext = OnScopeExit([this] { PopInputContext(); });
    CFxUserIOContext& context = GetCurrentInputContext();
    context.flags = kEntitySelection;
    context.nestedPick = false;
    context.selectionSet = set;

    // The set's remove flags, nested flag and filter test are the request's only: given back on
    // every path (the test holds the caller's filter chain, which is gone afterwards).
    const int rememberedFlags = set->GetRemoveFlags();
    const bool rememberedNested = set->IsNestedEntSelect();
    const bool nested = (modeWord & 0x200) != 0;
    auto restoreSet = OnScopeExit([set, rememberedFlags, rememberedNested, nested, filter] {
        if (nested)
            set->SetNestedEntSelect(rememberedNested);
        set->SetRemoveFlags(rememberedFlags);
        if (filter)
            set->SetEntityFilter(nullptr);
    });
    set->SetRemoveFlags(removeFlags);
    SetApiEntityFilter(set, filter);
    OdArray<OdGePoint3d> localPoints;
    if (!points)
        points = &localPoints;
    if (nested) {
        set->SetNestedEntSelect(true);
        // Nested picks drop bit 8 from the remove flags: the SDK's 0x79 becomes 0x71.
        set->SetRemoveFlags(removeFlags & ~8);
    }
    // Turning reports off holds for one request only; every way out turns them on again.
    auto reportOn = OnScopeExit([this] { m_reportSelection = true; });

    const CFxString mainPrompt = prompt.isEmpty() ? FormatPrompt(CFxString(Tr("Specify entities"))) : prompt;
    const CFxString secondPrompt =
        removePrompt.isEmpty() ? FormatPrompt(CFxString(Tr("Remove entities"))) : removePrompt;
    FireBeginSSGet();
    ArmSelectionHook(set);

    const int mode = modeWord & 0xFF;
    int status = RunSelectionMode(mode, mainPrompt, secondPrompt, set, filter, points, keywordFlags, single,
                                  removeFlags, extraTrackers, true);
    while (status != kRTCAN) {
        // A copy, because arming the hook again resets the original.
        const CFxSelectionInput received = GetCurrentInputContext().selectionInput;
        // The direct modes have no prompt to return to, so an empty set is an error there. In mode
        // 1 it only means that nothing has been picked yet.
        if (mode != 1 && set->GetTotal() == 0)
            status = kRTERROR;
        // A set handed in through the hook overrides the status of the prompt it interrupted, even
        // an error.
        if (received.receivedSet) {
            status = kRTNORM;
            ReportSelection(set);
        }
        if (received.receivedPoint) {
            points->append(received.point);
            StoreLastPoint(received.point);
        }
        if (status == kRTERROR || status == kRTNONE)
            break;
        if (status == kRTKWORD) {
            CFxString text;
            CopyInputText(text);
            // A keyword status without text means that the selection is finished, by Enter or by
            // taking over an existing selection. With text it is a caller's keyword, and kRTKWORD
            // is passed on.
            if (text.isEmpty())
                status = set->GetTotal() > 0 ? kRTNORM : kRTNONE;
            break;
        }
        // A direct mode is done after one run; mode 1 asks again until Enter, a keyword, an error
        // or a cancel ends it.
        if (mode != 1)
            break;
        ArmSelectionHook(set);
        status = RunSelectionMode(mode, mainPrompt, secondPrompt, set, filter, points, keywordFlags, single,
                                  removeFlags, extraTrackers, true);
    }
    set->ClearObjectFilters();
    // After a cancel the input object ids stay as they were.
    if (status != kRTCAN) {
        const std::vector<OdDbObjectId>& ids = set->GetIdArray();
        SetInputObjectIds(ToIdArray(ids));
    }
    // Given back ahead of the guard, so that the pruning below and the listeners of FireEndSSGet
    // meet the set with its own flags. The guard then writes the same values once more.
    if (nested)
        set->SetNestedEntSelect(rememberedNested);
    set->SetRemoveFlags(rememberedFlags);
    // Pruning looks at the whole selection and can be broken off by Escape. This turns a finished
    // request into a cancelled one, but one already cancelled is not reported a second time.
    if ((removeFlags & 0x10) && !AnsweringStep([set] { set->RemoveByFlags(0x10, nullptr, false); }) &&
        status != kRTCAN)
        status = CancelSelection(set);
    // Read again, because pruning or a cancel may have shortened the list.
    const std::vector<OdDbObjectId>& ids = set->GetIdArray();
    FireEndSSGet(status, ToIdArray(ids));
    return status;
}

// Chooses between asking and acting at once. Mode 1, and an area mode without points, go to the
// interactive loop; a two-corner mode with one point goes there with that point as its first
// corner; the rest select directly from the points given.
int CFxUserIOImpl::RunSelectionMode(int mode, const CFxString& prompt, const CFxString& removePrompt,
                                    CFxSelectionSet* set, const kvt_resbufW* filter,
                                    OdArray<OdGePoint3d>* points, int keywordFlags, bool single,
                                    int removeFlags, std::vector<CFxTracker*>* trackers, bool usePickfirst) {
    OdArray<OdGePoint3d> localPoints;
    if (!points)
        points = &localPoints;
    auto loop = [&](const OdGePoint3d* preset) {
        return SelectEntitiesLoop(prompt, removePrompt, mode, set, filter, points, keywordFlags, single,
                                  removeFlags, trackers, usePickfirst, preset);
    };
    const bool areaMode =
        mode == 3 || mode == 5 || mode == 6 || mode == 9 || mode == 10 || mode == 12 || mode == 14;
    if (mode == 1 || (areaMode && points->isEmpty()))
        return loop(nullptr);
    if ((mode == 3 || mode == 9 || mode == 12) && points->size() == 1) {
        // Copied before the array is cleared, since a reference into it would dangle.
        const OdGePoint3d first = (*points)[0];
        points->clear();
        return loop(&first);
    }

    const OdResBufPtr chain = FilterChain(filter);
    CFxView* view = m_document ? m_document->GetActiveFxView() : nullptr;
    // Modes 3 and 9 may read p[0] and p[1] unchecked below: with no point or just one they have
    // already gone to the loop.
    const OdArray<OdGePoint3d>& p = *points;
    // A selection over many objects answers meanwhile; Escape there ends the selection.
    const auto answering = [this, set](const std::function<void()>& select) {
        return AnsweringStep(select) ? kRTNORM : CancelSelection(set);
    };
    switch (mode) {
    case 2: {
        // Mode 2 takes over the document's current selection. When that is the very set being
        // filled there is nothing to copy.
        CFxSelectionSet* main = m_document ? m_document->GetFxSelectionSet() : nullptr;
        if (main && main != set)
            return answering([&] { set->SetIdArray_obsolete(main->GetIdArray(), false, true); });
        return kRTNORM;
    }
    case 3:
        return answering([&] { set->SelectByCrossingWindow(p[0], p[1], view, chain.get()); });
    case 4:
        // Selects nothing itself; GetSelectionSet turns a set that is still empty into kRTERROR.
        return kRTNORM;
    case 5:
        return answering([&] { set->SelectByCrossingPolygon(AsVector(p), view, chain.get()); });
    case 6:
        return answering([&] { set->SelectByFence(AsVector(p), view, chain.get()); });
    case 7:
        set->SelectLast(m_document);
        return kRTNORM;
    case 8:
        return answering([&] { set->SelectPrevious(m_document, chain.get()); });
    case 9:
        return answering([&] { set->SelectByWindow(p[0], p[1], view, chain.get()); });
    case 10:
        return answering([&] { set->SelectByPolygon(AsVector(p), view, chain.get()); });
    case 11:
        return answering([&] { set->SelectAll(chain.get()); });
    case 12:
        // Unlike modes 3 and 9, which ignore further points, a box takes exactly two.
        if (p.size() != 2)
            return kRTERROR;
        return answering([&] { set->SelectByBox(p[0], p[1], view, chain.get()); });
    case 14:
        if (p.size() != 1)
            return kRTERROR;
        set->SelectByPoint(p[0], GetPickboxSize(), view, chain.get(), true);
        return kRTNORM;
    default:
        // An unknown mode ends the request as a cancel, so GetSelectionSet skips its evaluation
        // loop.
        return kRTCAN;
    }
}

// Each pass states the keywords, asks for one point or keyword and acts on it. A keyword may
// switch the state for the next pick, after which the loop falls back to the mode it began with.
// The loop returns only when the selection is finished, cancelled, failed or handed back for a
// caller's keyword.
int CFxUserIOImpl::SelectEntitiesLoop(const CFxString& prompt, const CFxString& removePrompt, int mode,
                                      CFxSelectionSet* set, const kvt_resbufW* filter,
                                      OdArray<OdGePoint3d>* points, int keywordFlags, bool single, int,
                                      std::vector<CFxTracker*>* trackers, bool usePickfirst,
                                      const OdGePoint3d* presetFirstPoint) {
    m_inputText.empty();
    OdArray<OdGePoint3d> localPoints;
    if (!points)
        points = &localPoints;

    CFxSelectionSet* main = m_document ? m_document->GetFxSelectionSet() : nullptr;
    // With PICKFIRST on, objects selected beforehand answer the request without a prompt: they
    // move into the set and the document's selection is emptied. With it off, that earlier
    // selection is only dropped.
    if (usePickfirst && HostPickfirst()) {
        if (main && main != set && main->GetTotal() > 0) {
            set->SetIdArray(main, true, true);
            main->Clear();
            if (set->IsHighlightEnabled())
                set->Highlight();
            ReportSelection(set);
            // With no typed text GetSelectionSet reads this as a finished selection and makes it
            // kRTNORM.
            return kRTKWORD;
        }
    } else if (main && main != set) {
        main->Clear();
    }

    CFxShiftTracker shiftTracker;
    AddTracker(&shiftTracker);
    // The tracker lives on the stack, so it has to be unregistered before it is destroyed; being
    // declared later, this guard runs first.
    auto removeShift = OnScopeExit([this, &shiftTracker] { RemoveTracker(&shiftTracker); });
    // Picks and windows do not snap; polygon and fence points do, as every later request does.
    const bool osnapEnabled = IsOsnapCalculationEnabled();
    auto restoreOsnap = OnScopeExit([this, osnapEnabled] { EnableOsnapCalculation(osnapEnabled); });
    const int initialState = mode;
    int state = mode;
    bool singleFlag = single;
    bool multiple = false;
    // Snapshots of the ids, each taken just before a change. Picking A and then B leaves an empty
    // list and {A} on the stack, so the first _Undo brings back {A} and the second an empty
    // selection. The stack ends with this call.
    std::vector<std::vector<OdDbObjectId>> undoStack;
    auto pushUndo = [&] { undoStack.push_back(set->GetIdArray()); };

    const CFxKeywordArray selection = SelectionKeywords(keywordFlags);
    CFxKeywordsResolver selectionResolver;
    selectionResolver.SetKeywords(selection);
    // Read before the loop, because the first pass replaces m_keywords with this merged list;
    // later it could no longer be told which keywords were the caller's.
    const CFxKeywordArray merged = MergedKeywords(selection, m_keywords);
    const CFxInputHook rememberedHook = GetCurrentInputContext().inputHook;
    const OdResBufPtr chain = FilterChain(filter);
    std::vector<CFxTracker*> ownTrackers;
    if (!trackers)
        trackers = &ownTrackers;

    for (;;) {
        CFxUserIOContext& context = GetCurrentInputContext();
        const bool removing = set->IsRemoveMode();
        // In remove mode Shift has no effect, as picks take objects out anyway.
        set->SetToggleMode(!removing && shiftTracker.IsShiftPressed());
        const CFxString& passPrompt = removing ? removePrompt : prompt;

        std::vector<CFxString> declared;
        CFxKeywordsResolver promptResolver;
        const bool promptKeywords = CFxKeywordsResolver::GetKeywordsFromPrompt(passPrompt, declared, false);
        // Keywords written in the prompt itself take precedence over the stated ones in the
        // refusal message.
        if (promptKeywords)
            promptResolver.SetKeywords(declared, declared);

        CFxPickboxCursor pickboxCursor;
        CFxBigCrossCursor crossCursor;
        // Stated anew in each pass, because the group dialogue empties the list. Bit 128 of the
        // context's options is carried over, since this call overwrites them.
        SetKeywords(8 | (context.inputOptions & 128), merged);

        // A pick with the pickbox; an entity pick that starts in an area mode still asks for the
        // area's first point.
        const bool singlePick = (context.flags & kSingleEntitySelection) != 0;
        const bool areaState =
            state == 3 || state == 5 || state == 6 || state == 9 || state == 10 || state == 12;
        // A single-entity request in state 9, for instance, is no pick here: it shows the cross
        // cursor and asks for a first corner.
        const bool pick = state == 1 || state == 14 || (singlePick && !areaState);
        CFxString passText = passPrompt;
        CFxString message;
        CFxTracker* cursor = &crossCursor;
        if (pick) {
            cursor = &pickboxCursor;
            const CFxKeywordsResolver& keywordSource = promptKeywords ? promptResolver : m_keywords;
            const CFxString keywordPrompt = keywordSource.GetKeywordsPrompt(&m_customKeywordPrompt);
            message = InvalidSelectionMessage(keywordPrompt, singlePick);
        } else if (state == 3 || state == 9 || state == 12) {
            passText = BoldPrompt(Tr("Specify first corner"));
        } else if (state == 5 || state == 10) {
            passText = BoldPrompt(QStringLiteral("First polygon point"));
            context.polygonInput = true;
        } else if (state == 6) {
            context.polygonInput = true;
            passText = BoldPrompt(QStringLiteral("Specify crossline start point"));
        }

        PassTrackers passTrackers(trackers);
        // Set in each pass, since a keyword may have changed the state: switching from _Fence back
        // to a pick has to turn snapping off again.
        EnableOsnapCalculation(state == 5 || state == 6 || state == 10 ? osnapEnabled : false);
        passTrackers.Add(cursor);
        // Put back before each prompt, so a selection made in the previous pass cannot leave
        // another hook in its place.
        context.inputHook = rememberedHook;

        OdGePoint3d point;
        int status = kRTNORM;
        // The given first point serves the first pass; later passes ask for theirs.
        if (presetFirstPoint) {
            point = *presetFirstPoint;
            presetFirstPoint = nullptr;
        } else
            status = PointInputLoop(false, passText, nullptr, &point, nullptr, message, trackers);
        // The cursor goes before the next step, because SelectFromFirstPoint gets the same vector
        // and may ask for further points with it.
        passTrackers.Clear();

        // Tries the point as a pick first. State 14 ends here whether or not it hit something; a
        // single-entity pick ends only with a hit, and otherwise the point goes on below as the
        // first point of an area.
        if (status == kRTNORM && (state == 14 || (singlePick && state != 6))) {
            points->append(point);
            CFxView* view = m_document ? m_document->GetActiveFxView() : nullptr;
            set->SelectByPoint(point, GetPickboxSize(), view, chain.get(), true);
            if (set->GetFound() > 0 && set->GetTotal() == 0)
                ReportSelection(set);
            if (state == 14 || set->GetTotal() > 0)
                return kRTNORM;
        }
        if (status == kRTNORM) {
            // The snapshot has to come before the selection, or _Undo would restore the very
            // result it should take back.
            pushUndo();
            SelectFromFirstPoint(point, set, state, filter, points, trackers);
            // An area keyword holds for one selection only.
            state = initialState;
            ReportSelection(set);
            if (singleFlag) {
                const bool found = set->GetFound() > 0;
                m_inputText.empty();
                // A hit is reported as kRTKWORD without text, which GetSelectionSet reads as
                // finished; a miss ends the request with kRTNONE instead of asking again.
                return found ? kRTKWORD : kRTNONE;
            }
            continue;
        }
        if (status == kRTCAN) {
            set->Clear();
            return kRTCAN;
        }
        if (status == kRTERROR)
            return kRTERROR;
        if (status != kRTKWORD)
            continue;

        CFxString text;
        CopyInputText(text);
        // Plain Enter ends the selection.
        if (text.isEmpty())
            return kRTKWORD;
        // A caller keyword named in full stays the caller's, even where a selection keyword starts
        // with the same letters.
        if (!HasGlobal(selection, text) && HasGlobal(merged, text))
            return kRTKWORD;
        CFxString keyword;
        std::vector<int> matches;
        // A full name is accepted as it stands, so it is never taken for an abbreviation that
        // several keywords share.
        const bool exact = std::any_of(selection.begin(), selection.end(),
                                       [&](const auto& k) { return k.first.equalNoCase(text); });
        if (exact)
            keyword = text;
        else if (!selectionResolver.FindKeyword(text, keyword, matches))
            return kRTKWORD;
        else if (matches.size() > 1) {
            const int clarified = MatchKeyword(this, selectionResolver, matches, keyword);
            if (clarified == kRTCAN) {
                set->Clear();
                return kRTCAN;
            }
            if (clarified == kRTERROR) {
                WriteLine(message);
                continue;
            }
            return clarified;
        }

        if (const int next = StateOfKeyword(keyword)) {
            // Nothing is selected yet, so no snapshot is taken; the next pass asks for the first
            // point of the new state.
            state = next;
        } else if (Is(keyword, "_ADD")) {
            set->SetRemoveMode(false);
        } else if (Is(keyword, "_REMOVE")) {
            // The next pass reads this mode from the set and shows the remove prompt.
            set->SetRemoveMode(true);
        } else if (Is(keyword, "_LAST")) {
            pushUndo();
            set->SelectLast(m_document);
            ReportSelection(set);
            if (singleFlag)
                return kRTNORM;
        } else if (Is(keyword, "_ALL")) {
            pushUndo();
            const int flags = set->GetRemoveFlags();
            // Flag 4 is added for this one gathering only; the guard restores the flags at the end
            // of this branch, also after Escape.
            set->SetRemoveFlags(flags | 4);
            auto restoreFlags = OnScopeExit([set, flags] { set->SetRemoveFlags(flags); });
            if (!AnsweringStep([&] { set->SelectAll(chain.get()); }))
                return CancelSelection(set);
            ReportSelection(set);
            if (singleFlag)
                return kRTNORM;
        } else if (Is(keyword, "_GROUP")) {
            // Gets the undo stack itself, because only the dialogue knows whether a name led to a
            // change worth a snapshot.
            SelectGroupDialogue(set, filter, undoStack);
        } else if (Is(keyword, "_MULTIPLE")) {
            multiple = true;
        } else if (Is(keyword, "_PREVIOUS")) {
            pushUndo();
            int found = 0;
            if (!AnsweringStep([&] { found = set->SelectPrevious(m_document, chain.get()); }))
                return CancelSelection(set);
            if (found > 0)
                ReportSelection(set);
            else
                WriteLine(CFxString(Tr("\nNo previous selection set.")));
            if (singleFlag)
                return kRTNORM;
        } else if (Is(keyword, "_UNDO")) {
            if (undoStack.empty()) {
                WriteLine(CFxString(Tr("\nAll selections have been undone.")));
            } else {
                set->SetIdArray_obsolete(undoStack.back(), false, true);
                undoStack.pop_back();
            }
        } else if (Is(keyword, "_SINGLE")) {
            singleFlag = true;
        } else if (Is(keyword, "_SUBOBJECT") || Is(keyword, "_OBJECT")) {
            return kRTERROR;
        }
        // Reached after keywords only. Once _Multiple has been given it stays on for the rest of
        // this loop.
        set->SetDisableRedraw(multiple);
    }
}

// Clears the set so that no half-gathered selection is left, and returns the status its callers
// hand straight on.
int CFxUserIOImpl::CancelSelection(CFxSelectionSet* set) {
    if (CFxSystemServices* services = GetFxSystemServices())
        services->PrintLine(CFxString(u"*Cancel*"), m_document);
    set->Clear();
    return kRTCAN;
}

// Asks until a name is found, or Enter or Escape ends the dialogue. Escape leaves only the
// dialogue: what was selected before stays, and the selection loop goes on.
void CFxUserIOImpl::SelectGroupDialogue(CFxSelectionSet* set, const kvt_resbufW* filter,
                                        std::vector<std::vector<OdDbObjectId>>& undoStack) {
    const CFxString prompt = BoldPrompt(Tr("Specify EGroup name"));
    const OdResBufPtr chain = FilterChain(filter);
    for (;;) {
        // With the selection keywords still stated, a group called Last could be taken for the
        // keyword. The loop states them again in its next pass.
        ResetKeywords(8);
        CFxString name;
        // The first argument lets blanks belong to the answer, as group names may contain them.
        const int status = GetString(true, prompt, CFxString(), name, nullptr, nullptr);
        if (status == kRTCAN) {
            ReportSelection(set);
            return;
        }
        if (status != kRTNORM || name.isEmpty())
            return;
        CFxDatabase* database = m_document ? m_document->GetFxDatabase() : nullptr;
        if (!database)
            return;
        OdDbObjectPtr object = database->getGroupDictionaryId(true).openObject(OdDb::kForRead);
        OdDbDictionaryPtr groups = OdDbDictionary::cast(object);
        if (groups.isNull())
            throw OdError(eNotThatKindOfClass);
        // Lists the names in sorted order and asks again, without touching the selection.
        if (name.compare(CFxString(u"?")) == 0) {
            for (OdDbDictionaryIteratorPtr it = groups->newIterator(OdRx::kDictSorted); !it->done();
                 it->next())
                CFxUserIO::WriteToCommandLine(CFxString(it->name()));
            continue;
        }
        if (name.compare(CFxString(u"*")) == 0) {
            // One snapshot for all groups together, so a single _Undo takes them all back.
            undoStack.push_back(set->GetIdArray());
            for (OdDbDictionaryIteratorPtr it = groups->newIterator(OdRx::kDictSorted); !it->done();
                 it->next())
                set->SelectGroup(it->objectId(), chain.get());
            ReportSelection(set);
            return;
        }
        const OdDbObjectId groupId = groups->getAt(name.toOdString());
        if (groupId.isNull()) {
            WriteLine(CFxString(Tr("\nInvalid EGroup name.")));
            continue;
        }
        // Taken only once the name is known to exist, so a mistyped name leaves no empty undo
        // step.
        undoStack.push_back(set->GetIdArray());
        set->SelectGroup(groupId, chain.get());
        ReportSelection(set);
        return;
    }
}
