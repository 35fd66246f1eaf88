#pragma once
// One running point modifier typed at a point prompt: a one-shot object snap, a point filter
// (.X ... .XYZ), FROm, M2P/MTP, TRAcking/TK or TT. Each asks its own points through the point
// loop, so modifiers nest; a process-wide stack of frames tells which ones are running. The
// object lives for one modifier: the outer request's keywords, input options, prompt and input
// modifier of the point manager are given back when it ends, also when an exception leaves.

#include "CFxString.h"

#include "OdGePoint3d.h"

#include <vector>

class assign;
class CFxTracker;
class CFxUserIOImpl;

class CFxGetPointModifier {
public:
    // A running modifier: kind 1 filter (value: the coordinate bits the current pick supplies),
    // 2 FROm, 3 M2P, 4 tracking, 5 TT, 6 object snap (extra: the snap mode).
    struct Frame {
        int kind;
        int value;
        int extra;
    };
    enum Kind { kFilter = 1, kFrom = 2, kMidBetween = 3, kTracking = 4, kTemporaryTracking = 5, kSnap = 6 };
    // Coordinate bits of the filters.
    enum { kX = 0x100, kY = 0x200, kZ = 0x400, kXYZ = 0x700 };

    // io and the trackers are the outer request's; extraTrackers and defaultAssigner may be null.
    CFxGetPointModifier(CFxUserIOImpl* io, CFxTracker* tracker, const std::vector<CFxTracker*>* extraTrackers,
                        assign* defaultAssigner);
    virtual ~CFxGetPointModifier();
    CFxGetPointModifier(const CFxGetPointModifier&) = delete;
    CFxGetPointModifier& operator=(const CFxGetPointModifier&) = delete;

    // Pushes a frame and saves the outer request's state; type is not kept.
    void BeginModifier(int type, int kind, int value, int extra);
    // Pops the frame, gives the outer state back and settles an RTKWORD answer against the outer
    // request: Enter takes its default, else RTNONE when it refuses empty input; a word that is
    // none of its keywords is RTERROR unless it accepts any text.
    void EndModifier(int* status);

    int GetPointFilter(int type, int bits, OdGePoint3d* result);
    int GetFromPoint(OdGePoint3d* result);
    int GetMidBetweenPoints(OdGePoint3d* result);
    // Enter after at least one point answers RTNORM with the last of them.
    int GetTrackingPoints(OdGePoint3d* result);
    // RTNONE with the point added for object tracking, so that the outer request asks again.
    int GetTemporaryTrackingPoint(int type, OdGePoint3d* result);
    // keyword: the global name of a snap keyword.
    int GetSnapPoint(const CFxString& keyword, OdGePoint3d* result);
    int GetOsnapPoint(int mode, OdGePoint3d* result);
    // INTersection (6) and APPint (12): the extended intersection of two curves.
    int GetIntersectionPoint(int mode, OdGePoint3d* result);

    // The snap mode whose global keyword starts with the keyword (case ignored): RTNORM when
    // exactly one does, else RTERROR.
    static int SnapModeFromKeyword(const CFxString& keyword, int* mode);
    static bool IsSnapKeyword(const CFxString& keyword, int* mode = nullptr);
    // The translated display name of a snap mode, "ESnaps" for an unknown one.
    static CFxString GetSnapModeName(int mode);
    // The innermost running modifier, or null.
    static Frame* TopFrame();
    static int FrameCount();
    // The modifier keywords offered for a text of n characters (without "_"), as global and
    // local names in list order.
    static void GetModifierKeywords(int n, std::vector<CFxString>& global, std::vector<CFxString>& local);

private:
    int AskPoint(int type, const CFxString& prompt, OdGePoint3d* result, CFxTracker* tracker);
    // Ends the frame when EndModifier did not run (an exception left the modifier).
    void RestoreOuterState();
    void ReportNotFound(int mode) const;

    CFxUserIOImpl* m_io;
    CFxTracker* m_tracker;
    std::vector<CFxTracker*> m_trackers;
    assign* m_defaultAssigner;
    bool m_begun = false;
    int m_savedOptions = 0;
    std::vector<CFxString> m_savedGlobal;
    std::vector<CFxString> m_savedLocal;
    CFxString m_savedPrompt;
    int m_savedModifierType = 0;
    int m_savedModifierMode = 0;
    bool m_savedOtrack = true;
};
