// The Display section of the options for automation clients: the drawing windows, the command window, colours
// and raster display. Every property reads and writes its kernel store afresh; the rows below are the whole
// section.
#pragma once

#include "CComTypeInfoHolder.h"
#include "FxAtlCom.h"
#include "FxPreferenceProperty.h"
#include "QDAR_AC_X.h"

// X(Name, Type, Rule, Store): see FxPreferenceProperty.h.
#define FX_PREFERENCES_DISPLAY_PROPERTIES(X)                                                                 \
    X(LayoutDisplayMargins, VARIANT_BOOL, FxBool{}, FX_PREF_GROUP(Display, LayoutDisplayMargins))            \
    X(LayoutDisplayPaper, VARIANT_BOOL, FxBool{}, FX_PREF_GROUP(Display, LayoutDisplayPaper))                \
    X(LayoutDisplayPaperShadow, VARIANT_BOOL, FxBool{}, FX_PREF_GROUP(Display, LayoutDisplayPaperShadow))    \
    X(LayoutShowPlotSetup, VARIANT_BOOL, FxBool{}, FX_PREF_GROUP(Display, LayoutShowPlotSetup))              \
    X(LayoutCreateViewport, VARIANT_BOOL, FxBool{}, FX_PREF_GROUP(Display, LayoutCreateViewport))            \
    X(DisplayScrollBars, VARIANT_BOOL, FxBool{}, FX_PREF_GROUP(Display, DisplayScrollBars))                  \
    X(DisplayScreenMenu, VARIANT_BOOL, FxBool{}, FX_PREF_GROUP(Display, DisplayScreenMenu))                  \
    X(CursorSize, int, FxNumber{}, FX_PREF_HOST(CURSORSIZE))                                                 \
    X(DockedVisibleLines, int, FxNumber{}, FX_PREF_GROUP(Display, DockedVisibleLines))                       \
    X(ShowRasterImage, VARIANT_BOOL, FxBool{}, FX_PREF_HOST(RTDISPLAY))                                      \
    X(GraphicsWinModelBackgrndColor, OLE_COLOR, FxNumber{},                                                  \
      FX_PREF_GROUP(Display, GraphicsWinModelBackgrndColor))                                                 \
    X(ModelCrosshairColor, OLE_COLOR, FxNumber{}, FX_PREF_GROUP(Display, ModelCrosshairColor))               \
    X(GraphicsWinLayoutBackgrndColor, OLE_COLOR, FxNumber{},                                                 \
      FX_PREF_GROUP(Display, GraphicsWinLayoutBackgrndColor))                                                \
    X(TextWinBackgrndColor, OLE_COLOR, FxNumber{}, FX_PREF_GROUP(Display, TextWinBackgrndColor))             \
    X(TextWinTextColor, OLE_COLOR, FxNumber{}, FX_PREF_GROUP(Display, TextWinTextColor))                     \
    X(LayoutCrosshairColor, OLE_COLOR, FxNumber{}, FX_PREF_GROUP(Display, LayoutCrosshairColor))             \
    X(AutoTrackingVecColor, OLE_COLOR, FxNumber{}, FX_PREF_GROUP(Display, AutoTrackingVecColor))             \
    X(TextFont, BSTR, FxText{}, FX_PREF_GROUP(Display, TextFont))                                            \
    X(TextFontStyle, AcTextFontStyle, FxNumber{}, FX_PREF_GROUP(Display, TextFontStyle))                     \
    X(TextFontSize, int, FxNumber{}, FX_PREF_GROUP(Display, TextFontSize))                                   \
    X(HistoryLines, int, FxNumber{}, FX_PREF_GROUP(Display, HistoryLines))                                   \
    X(DisplayLayoutTabs, VARIANT_BOOL, FxBool{}, FX_PREF_GROUP(Display, DisplayLayoutTabs))                  \
    X(ImageFrameHighlight, VARIANT_BOOL, FxBool{}, FX_PREF_HOST(IMAGEHLT))                                   \
    X(TrueColorImages, VARIANT_BOOL, FxBool{}, FX_PREF_GROUP(Display, TrueColorImages))                      \
    X(XRefFadeIntensity, LONG, FxNumber{}, FX_PREF_HOST(XFADECTL))

// Exposes the rows above as COM properties and keeps no fields of its own; CFxAcadPreferences
// makes one in its FinalConstruct. The row list is expanded twice, here for the declarations and
// in the source file for the definitions, so a new property needs one new row and a matching
// member of IAcadPreferencesDisplay. The rule follows the type: FxBool for VARIANT_BOOL, FxText
// for BSTR and FxNumber for the integers, colours and the font style.
class CFxAcadPreferencesDisplay : public CComObjectRootEx<CComMultiThreadModel>,
                                  public IDispatchImpl<IAcadPreferencesDisplay, &IID_IAcadPreferencesDisplay,
                                                       &LIBID_QDAR_AC_X, kQDAR_AC_XMajor, kQDAR_AC_XMinor> {
public:
    // Both entries lead to the same interface pointer: IDispatch is reached through
    // IAcadPreferencesDisplay. A class that gained a second dispatch interface would still have to
    // name one path here, or the conversion to IDispatch would be ambiguous.
    BEGIN_COM_MAP(CFxAcadPreferencesDisplay)
    COM_INTERFACE_ENTRY2(IDispatch, IAcadPreferencesDisplay)
    COM_INTERFACE_ENTRY(IAcadPreferencesDisplay)
    END_COM_MAP()

    // IAcadPreferencesDisplay
    HRESULT get_Application(IAcadApplication** pAppObj) override;
    // Each row becomes the declarations of one property, and the store argument tells where its
    // value lives. Most rows use the Display group under the property's own name, but four use a
    // host variable: CursorSize uses CURSORSIZE, ShowRasterImage uses RTDISPLAY,
    // ImageFrameHighlight uses IMAGEHLT and XRefFadeIntensity uses XFADECTL. Renaming a property
    // therefore does not mean renaming its store.
    FX_PREFERENCES_DISPLAY_PROPERTIES(FX_PREFERENCE_PROPERTY_DECLARATION)
};
