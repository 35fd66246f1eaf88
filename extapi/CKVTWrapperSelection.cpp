// Selection by mode string, points and filter, and the filter test of one entity.
#include "CKVTWrapper.h"

#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxSelectionSet.h"
#include "CFxUnitsFormatter.h"
#include "CFxUserIO.h"
#include "FxSelectionFilter.h"
#include "FxSelectionModes.h"

#include <QCoreApplication>

#include <cmath>
#include <memory>

namespace {

constexpr int kRtKeyword = -5005;
constexpr int kPoint3d = 5009;
// What interactive selection leaves out of a set: locked, frozen and other unselectable entities.
constexpr int kInteractiveRemoveFlags = 0x79;

// The context string is part of the lookup key for translations, so changing it would leave the
// texts untranslated.
CFxString Tr(const char* text) {
    return CFxString(QCoreApplication::translate("CKVTWrapper", text));
}

// The points are held as the caller gave them until SsGetW converts them to world coordinates. The
// single flag is set when a point is missing or a chain breaks off, and is later joined with the
// mode's own flag.
struct SelectionInput {
    OdArray<OdGePoint3d> points;
    bool single = false;
};

void ReadCorner(const void* argument, SelectionInput& input) {
    OdGePoint3d point;
    if (argument && CFxAPI::GetPoint3D(static_cast<const double*>(argument), point) == 5100)
        input.points.append(point);
    else
        input.single = true;
}

// The points of a chain up to the first item that is no 3D point; a chain that stops early, or
// none at all, makes the selection a single step.
void ReadPointChain(const void* argument, SelectionInput& input) {
    const auto* item = static_cast<const kvt_resbufW*>(argument);
    if (!item)
        input.single = true;
    // Three 5009 items give three points and leave single unset; two of them followed by a 5005
    // item give two points and set it.
    for (; item; item = item->next) {
        if (item->restype != kPoint3d) {
            input.single = true;
            break;
        }
        input.points.append(OdGePoint3d(item->value.point[0], item->value.point[1], item->value.point[2]));
    }
}

SelectionInput ReadPoints(const FxSelectionMode& mode, const void* first, const void* second) {
    SelectionInput input;
    switch (mode.points) {
    case FxSelectionMode::kChain:
        ReadPointChain(first, input);
        break;
    case FxSelectionMode::kCorners:
        // Without a first corner the second is not looked at, and single stays unset. With a first
        // but no second corner, one point is stored and single is set.
        if (first) {
            ReadCorner(first, input);
            ReadCorner(second, input);
        }
        break;
    case FxSelectionMode::kOnePoint:
        ReadCorner(first, input);
        break;
    default:
        break;
    }
    return input;
}

// The two 8-bit prompts of ":$": select and remove.
void ReadPrompts(const void* argument, CFxString& selectPrompt, CFxString& removePrompt) {
    // The array must have two entries, as both are read. A null entry keeps the default prompt
    // that SsGetW has already put in place.
    const auto* prompts = static_cast<const char* const*>(argument);
    if (!prompts)
        return;
    if (prompts[0])
        selectPrompt = CFxString(prompts[0]);
    if (prompts[1])
        removePrompt = CFxString(prompts[1]);
}

} // namespace

int CKVTWrapper::SsGetA(const char* mode, const void* first, const void* second, const kvt_resbufA* filter,
                        int64_t* name) {
    if (!name)
        return RefuseNull();
    const CFxString wideMode = AnsiArgToString(mode);
    kvt_resbufW* wideFilter = filter ? ConvertToW(filter) : nullptr;
    kvt_resbufW* wideChain = nullptr;
    // What first points to depends on the mode: a chain, a corner or an array of prompts.
    // Converting it as a chain is right for the point-chain modes alone; otherwise the pointer is
    // passed on unchanged.
    if (first && NamesPointChainMode(wideMode.toQString()))
        wideChain = ConvertToW(static_cast<const kvt_resbufA*>(first));
    const int status =
        SsGetW(mode ? wideMode.c_str() : nullptr, wideChain ? wideChain : first, second, wideFilter, name);
    // The error code left by SsGetW is read before the two chains are freed and set again
    // afterwards, so the caller sees the result of the selection and not of the clean-up.
    const short error = GetDatabaseIfAny() ? GetDatabaseIfAny()->getERRNO() : 0;
    FreeResbufChainW(wideChain);
    FreeResbufChainW(wideFilter);
    SetErrno(error);
    return status;
}

int CKVTWrapper::SsGetW(const char16_t* mode, const void* first, const void* second,
                        const kvt_resbufW* filter, int64_t* name) {
    if (!name)
        return RefuseNull();
    ClearError();
    CFxDatabase* drawing = GetDatabaseIfAny();
    CFxUserIO* input = GetUserIO();
    if (!drawing || !input)
        return kRtError;
    // Upper case makes the mode string work in either case, and a null mode is handled as an empty
    // one.
    const QString modeString =
        QString::fromStdU16String(mode ? std::u16string(mode) : std::u16string()).toUpper();
    const FxSelectionMode selection = FindSelectionMode(modeString, first != nullptr);
    // Only the interactive modes ask at the command line.
    if ((selection.code == 1 || selection.prompts) && InputHeldElsewhere())
        return kRtError;
    // The set stays owned here until it is registered, so every early return below destroys it.
    std::unique_ptr<CFxSelectionSet> set(m_document->CreateSelectionSet(0, false));
    if (!set)
        return kRtError;
    set->SetHighlightEnabled(true);

    const int keywords = ParseSelectionOptions(modeString);
    CFxString selectPrompt = Tr("\nSelect entities: ");
    CFxString removePrompt = Tr("\nRemove entities: ");
    if (selection.prompts)
        ReadPrompts(first, selectPrompt, removePrompt);
    const int removeFlags = selection.code == 1 ? kInteractiveRemoveFlags : 0;
    if (selection.dropFilter)
        filter = nullptr;
    // In a prompting mode first holds the prompt array that ReadPrompts has just used, so it must
    // not be read as coordinates.
    SelectionInput points = selection.prompts ? SelectionInput() : ReadPoints(selection, first, second);
    // A corner or a polygon point that is not finite selects nothing anyone asked for.
    for (const OdGePoint3d& point : points.points)
        if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z))
            return RefuseWith(KVT_ERRNO_BAD_VALUE);
    CFxUnitsFormatter* units = drawing->GetUnitsFormatter();
    // The points are changed in place. The conversion writes to a separate variable, so a point
    // that cannot be converted, or a drawing without a formatter, keeps the coordinates it came
    // with.
    for (OdGePoint3d& point : points.points) {
        OdGePoint3d world;
        if (units && units->PointFromUCS(world, point) == kRtNorm)
            point = world;
    }

    const int status =
        input->GetSelectionSet(selection.code, set.get(), keywords, selectPrompt, removePrompt, filter,
                               &points.points, selection.single || points.single, removeFlags, nullptr);
    // The order of these tests matters: a keyword is reported even if nothing was selected, and an
    // empty set gives kRtError whatever other status came back.
    if (status == kRtKeyword)
        return kRtKeyword;
    if (set->GetCount() == 0)
        return kRtError;
    if (status != kRtNorm)
        return status;
    // From here the registry holds the set. It must be added before GetSSName is asked for its
    // name.
    CFxSelectionSet* registered = set.release();
    m_selectionSets.Add(registered);
    if (name)
        GetSSName(registered, name);
    registered->UnHighlight();
    return kRtNorm;
}

bool CKVTWrapper::MatchEntityFilter(const int64_t* name, const kvt_resbufW* filter) {
    // A null filter passes without a look at the entity, so even a name that stands for nothing
    // returns true here.
    if (!filter)
        return true;
    OdDbObjectId id;
    if (GetObjectId(name, id) != kRtNorm) {
        SetErrno(2);
        return false;
    }
    OdDbObjectPtr object = id.openObject(OdDb::kForRead);
    if (object.isNull())
        return false;
    // Every application's extended data, and the groups that hold default values.
    kvt_resbufW allApplications{};
    char16_t star[] = u"*";
    allApplications.restype = 5005;
    allApplications.value.string = star;
    kvt_resbufW* chain = nullptr;
    if (MatchEntityData(object, &allApplications, true, &chain) != kRtNorm || !chain) {
        SetErrno(73);
        return false;
    }
    FxFilterState state;
    const bool passes = FxEntityPassesFilter(filter, chain, state);
    FreeResbufChainW(chain);
    // The filter's own error is passed on through ERRNO. The return value alone does not tell an
    // entity that fails the test from a filter that could not be evaluated.
    if (state.error)
        SetErrno(state.error);
    return passes;
}
