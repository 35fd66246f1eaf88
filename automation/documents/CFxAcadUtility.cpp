#include "CFxAcadUtility.h"

#include "CFxAcadSelectionSet.h"
#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxKeywordArray.h"
#include "CFxSelectionSet.h"
#include "CFxUnitsFormatter.h"
#include "CFxUserIO.h"
#include "FxAcadArgumentChecks.h"
#include "FxAcadGuarded.h"
#include "FxAcadPointConversions.h"
#include "FxErrorDescription.h"
#include "FxParameterParserScope.h"
#include "FxSafeArray.h"
#include "OdAbstractViewPE.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbLayout.h"
#include "OdDbSymbolTables.h"
#include "OdDbViewport.h"
#include "OdError.h"
#include "OdGeMatrix3d.h"

#include <cmath>
#include <cstring>
#include <memory>

namespace {

const int kRTNORM = 5100;
const int kRTCAN = -5002;
const int kEntityPickFlags = 2;
const int kEntityRemoveFlags = 121;

CFxString TextOf(BSTR text) {
    return text ? CFxString(text, static_cast<int>(SysStringLen(text))) : CFxString();
}

BSTR ToBstr(const CFxString& text) {
    return SysAllocStringLen(text.c_str(), static_cast<UINT>(text.length()));
}

// A request the user cancelled (Escape, or its client left) is a failure, so that no client takes
// the untouched value for an answer; Enter, a keyword or a refused entry answer S_FALSE.
HRESULT StatusToResult(int status) {
    if (status == kRTCAN)
        return E_ABORT;
    return status == kRTNORM ? S_OK : S_FALSE;
}

// The prompt of a request: exactly a VT_BSTR. Unlike a base point, the prompt is what the request
// shows, so a client that leaves it out (VT_ERROR) is refused before any request starts.
bool PromptOf(const VARIANT& prompt, CFxString& text) {
    if (prompt.vt != VT_BSTR)
        return false;
    text = TextOf(prompt.bstrVal);
    return true;
}

// The keywords of one text: its words, each standing for itself ("Yes No").
void AddKeywordsOf(const CFxString& text, CFxKeywordArray& keywords) {
    for (const QString& word : text.toQString().split(QLatin1Char(' '), Qt::SkipEmptyParts))
        keywords.push_back(CFxString(word), CFxString(word));
}

HRESULT KeywordListRefused() {
    return FxReportError(E_INVALIDARG,
                         u"a keyword list is a text of words (\"Yes No\") or an array of texts");
}

// The keyword list of InitializeUserInput: left out or empty gives none; a text gives its words;
// an array of texts, or of variants that hold texts, gives the words of each element in order.
HRESULT KeywordsOf(const VARIANT& list, CFxKeywordArray& keywords) {
    if (FxIsOmittedOrEmpty(list))
        return S_OK;
    if (list.vt == VT_BSTR) {
        AddKeywordsOf(TextOf(list.bstrVal), keywords);
        return S_OK;
    }
    if (list.vt != (VT_ARRAY | VT_BSTR) && list.vt != (VT_ARRAY | VT_VARIANT))
        return KeywordListRefused();
    if (!list.parray)
        return S_OK;
    LONG lower = 0, upper = -1;
    HRESULT hr = FxSafeArrayBounds(list.parray, 1, &lower, &upper);
    for (LONG i = lower; SUCCEEDED(hr) && i <= upper; ++i) {
        CComVariant element;
        if (list.vt == (VT_ARRAY | VT_BSTR)) {
            element.vt = VT_BSTR;
            hr = SafeArrayGetElement(list.parray, &i, &element.bstrVal);
        } else {
            hr = SafeArrayGetElement(list.parray, &i, &element);
        }
        if (SUCCEEDED(hr) && element.vt != VT_BSTR)
            return KeywordListRefused();
        if (SUCCEEDED(hr))
            AddKeywordsOf(TextOf(element.bstrVal), keywords);
    }
    return hr;
}

// The viewport the drawing shows: the current tile in model space, else the layout's viewport.
OdDbObjectPtr ActiveViewport(OdDbDatabase* db) {
    OdDbObjectId id;
    if (db->getTILEMODE()) {
        OdDbViewportTablePtr table = OdDbViewportTable::cast(db->getViewportTableId().safeOpenObject());
        id = table->getActiveViewportId();
    } else {
        OdDbBlockTableRecordPtr paper = OdDbBlockTableRecord::cast(db->getPaperSpaceId().safeOpenObject());
        OdDbLayoutPtr layout = OdDbLayout::cast(paper->getLayoutId().safeOpenObject());
        id = layout->activeViewportId();
    }
    return id.safeOpenObject();
}

OdGeMatrix3d EyeToWorld(const OdDbObjectPtr& viewport) {
    OdAbstractViewPEPtr pe = OdAbstractViewPE::cast(viewport.get());
    if (pe.isNull())
        throw OdError(eNotApplicable);
    return pe->eyeToWorld(viewport.get());
}

// C(s): the matrix from coordinates of the system to world coordinates.
HRESULT ToWorld(int system, OdDbDatabase* db, const OdGeVector3d& normal, OdGeMatrix3d& matrix) {
    matrix.setToIdentity();
    switch (system) {
    case acWorld:
        return S_OK;
    case acUCS: {
        const OdGeVector3d x = db->getUCSXDIR(), y = db->getUCSYDIR();
        matrix.setCoordSystem(db->getUCSORG(), x, y, x.crossProduct(y));
        return S_OK;
    }
    case acDisplayDCS:
        // Views of this drawing model have no offset from their target, so the display system
        // is the viewport's eye system.
        matrix = EyeToWorld(ActiveViewport(db));
        return S_OK;
    case acPaperSpaceDCS: {
        OdDbObjectPtr object = ActiveViewport(db);
        OdDbViewportPtr viewport = OdDbViewport::cast(object);
        if (viewport.isNull())
            throw OdError(eNotThatKindOfClass);
        if (viewport->number() == 1)
            return S_OK;
        if (viewport->height() == 0.0)
            throw OdError(eInvalidInput);
        OdGeMatrix3d scale, shift;
        scale.setToScaling(viewport->viewHeight() / viewport->height());
        shift.setToTranslation(-viewport->centerPoint().asVector());
        matrix = EyeToWorld(object) * scale * shift;
        return S_OK;
    }
    case acOCS:
        // A plane needs a direction: an absent or zero normal is refused.
        if (normal.isZeroLength())
            return FxReportError(E_INVALIDARG,
                                 u"the object coordinate system needs a normal that is not zero");
        matrix.setToPlaneToWorld(normal);
        return S_OK;
    default:
        return FxCheckArgument(FxAcadArgument::kCoordinateSystem, system);
    }
}

// The OCS normal: none (the zero vector) when left out or empty, else a point argument.
HRESULT NormalOf(const VARIANT& value, OdGeVector3d& normal) {
    normal.set(0, 0, 0);
    if (value.vt == VT_EMPTY || value.vt == VT_ERROR)
        return S_OK;
    OdGePoint3d point;
    const HRESULT hr = VariantToPoint3d(value, point);
    normal = point.asVector();
    return hr;
}

} // namespace

CFxUnitsFormatter* CFxAcadUtility::Formatter() const {
    CFxDatabase* database = m_document->GetFxDatabase();
    CFxUnitsFormatter* formatter = database ? database->GetUnitsFormatter() : nullptr;
    if (!formatter)
        throw OdError(eNotApplicable);
    return formatter;
}

CFxUserIO* CFxAcadUtility::UserIO() const {
    CFxUserIO* io = m_document->GetFxUserIO();
    if (!io)
        throw OdError(eNotApplicable);
    return io;
}

template <class Body> HRESULT CFxAcadUtility::WithOut(const void* out, Body body) {
    if (!m_document)
        return E_FAIL;
    if (!out)
        return E_INVALIDARG;
    return FxAcadGuarded(body);
}

// A number formatted in the drawing's units: the arguments are checked first, and a value the
// format cannot write (too large for the fractional forms) is refused, not answered with "".
template <class Format> HRESULT CFxAcadUtility::FormattedText(BSTR* out, Format format) {
    return WithOut(out, [&] {
        CFxString text;
        if (format(Formatter(), text) != kRTNORM)
            return FxReportError(E_INVALIDARG, u"the number cannot be written in that unit and precision");
        *out = ToBstr(text);
        return S_OK;
    });
}

// A text read as a number by the drawing's formatter: written to the caller only when it reads as a
// finite number, else refused with words naming the text.
template <class Read>
HRESULT CFxAcadUtility::ReadText(BSTR text, double* out, const char16_t* what, Read read) {
    return WithOut(out, [&] {
        double value = 0.0;
        if (read(Formatter(), TextOf(text), value) != kRTNORM || !std::isfinite(value))
            return FxRefuseUnreadText(what, text);
        *out = value;
        return S_OK;
    });
}

HRESULT CFxAcadUtility::AngleToReal(BSTR Angle, AcAngleUnits Unit, double* Value) {
    if (!m_document)
        return E_FAIL;
    if (const HRESULT refused = FxCheckArgument(FxAcadArgument::kAngleUnits, Unit); FAILED(refused))
        return refused;
    return ReadText(Angle, Value, u"an angle in that unit",
                    [&](CFxUnitsFormatter* formatter, const CFxString& text, double& value) {
                        return formatter->StringToAngle(value, text, Unit, nullptr, false);
                    });
}

HRESULT CFxAcadUtility::AngleToString(double Angle, AcAngleUnits Unit, int precision, BSTR* bstrValue) {
    if (const HRESULT refused =
            CheckFormatArguments(Angle, u"the angle", FxAcadArgument::kAngleUnits, Unit, precision);
        FAILED(refused))
        return refused;
    return FormattedText(bstrValue, [&](CFxUnitsFormatter* formatter, CFxString& text) {
        return formatter->AngleToString(text, Angle, Unit, precision, -1, false);
    });
}

// The text is read in any linear form the formatter knows; the unit is checked all the same.
HRESULT CFxAcadUtility::DistanceToReal(BSTR Distance, AcUnits Unit, double* Value) {
    if (!m_document)
        return E_FAIL;
    if (const HRESULT refused = FxCheckArgument(FxAcadArgument::kLinearUnits, Unit); FAILED(refused))
        return refused;
    return ReadText(Distance, Value, u"a distance",
                    [](CFxUnitsFormatter* formatter, const CFxString& text, double& value) {
                        return formatter->StringToReal(value, text, false, true);
                    });
}

HRESULT CFxAcadUtility::RealToString(double Value, AcUnits Unit, int precision, BSTR* bstrValue) {
    if (const HRESULT refused =
            CheckFormatArguments(Value, u"the value", FxAcadArgument::kLinearUnits, Unit, precision);
        FAILED(refused))
        return refused;
    return FormattedText(bstrValue, [&](CFxUnitsFormatter* formatter, CFxString& text) {
        return formatter->RealToString(text, Value, Unit, precision, -1);
    });
}

// The value, unit and precision of a number to format; an unbound utility answers E_FAIL first.
HRESULT CFxAcadUtility::CheckFormatArguments(double value, const char16_t* what, FxAcadArgument units,
                                             int unit, int precision) const {
    if (!m_document)
        return E_FAIL;
    HRESULT hr = FxCheckFinite(value, what);
    if (SUCCEEDED(hr))
        hr = FxCheckArgument(units, unit);
    if (SUCCEEDED(hr))
        hr = FxCheckArgument(FxAcadArgument::kPrecision, precision);
    return hr;
}

// Both coordinate systems are checked, and the point too, also when they are the same system.
HRESULT CFxAcadUtility::TranslateCoordinates(VARIANT Point, AcCoordinateSystem FromCoordSystem,
                                             AcCoordinateSystem ToCoordSystem, int Displacement,
                                             VARIANT OCSNormal, VARIANT* transPt) {
    if (!m_document)
        return E_FAIL;
    if (!transPt)
        return E_INVALIDARG;
    OdGePoint3d point;
    HRESULT hr = FxCheckArgument(FxAcadArgument::kCoordinateSystem, FromCoordSystem);
    if (SUCCEEDED(hr))
        hr = FxCheckArgument(FxAcadArgument::kCoordinateSystem, ToCoordSystem);
    if (SUCCEEDED(hr))
        hr = VariantToPoint3d(Point, point);
    OdGeVector3d normal(0, 0, 0);
    if (SUCCEEDED(hr))
        hr = NormalOf(OCSNormal, normal);
    if (FAILED(hr))
        return hr;
    if (FromCoordSystem == ToCoordSystem) {
        VariantInit(transPt);
        return Point3dToVariant(point.x, point.y, point.z, *transPt);
    }
    return FxAcadGuarded([&]() -> HRESULT {
        CFxDocument* active = ACTIVE_DOCUMENT();
        OdDbDatabase* db = active ? active->GetFxDatabase() : nullptr;
        if (!db)
            return E_FAIL;
        OdGeMatrix3d from, to;
        HRESULT converted = ToWorld(FromCoordSystem, db, normal, from);
        if (SUCCEEDED(converted))
            converted = ToWorld(ToCoordSystem, db, normal, to);
        if (FAILED(converted))
            return converted;
        const OdGeMatrix3d m = to.inverse() * from;
        OdGePoint3d moved = point;
        if (Displacement)
            moved = OdGePoint3d::kOrigin + point.asVector().transformBy(m);
        else
            moved.transformBy(m);
        VariantInit(transPt);
        return Point3dToVariant(moved.x, moved.y, moved.z, *transPt);
    });
}

HRESULT CFxAcadUtility::InitializeUserInput(int Bits, VARIANT KeyWordList) {
    if (!m_document)
        return E_FAIL;
    CFxKeywordArray keywords;
    if (const HRESULT hr = KeywordsOf(KeyWordList, keywords); FAILED(hr))
        return hr;
    // The keywords would change the request that waits: they belong to the command line's owner.
    if (const HRESULT busy = FxAcadClaimCommandLine(); FAILED(busy))
        return busy;
    return FxAcadGuarded([&] {
        UserIO()->SetKeywords(Bits, keywords);
        return S_OK;
    });
}

template <class Request>
HRESULT CFxAcadUtility::PromptRequest(const VARIANT& prompt, const void* out, Request request) {
    if (!m_document)
        return E_FAIL;
    CFxString text;
    if (!out || !PromptOf(prompt, text))
        return E_INVALIDARG;
    return AskUser([&] { return request(text); });
}

template <class Request> HRESULT CFxAcadUtility::AskUser(Request request) {
    if (const HRESULT busy = FxAcadClaimCommandLine(); FAILED(busy))
        return busy;
    // The drawing may be closed while the request waits (by another client, say): it stays alive
    // until the request has ended.
    const CFxDocumentPtr hold(m_document);
    // What the user types answers the request, also when no command runs.
    const FxRequestParserScope typed(m_document);
    return FxAcadGuarded(request);
}

HRESULT CFxAcadUtility::GetInteger(VARIANT Prompt, int* Value) {
    return PromptRequest(Prompt, Value, [&](const CFxString& prompt) {
        return StatusToResult(
            UserIO()->GetInteger(prompt, nullptr, Value, nullptr, nullptr, CFxString(), nullptr));
    });
}

HRESULT CFxAcadUtility::GetReal(VARIANT Prompt, double* Value) {
    return PromptRequest(Prompt, Value, [&](const CFxString& prompt) {
        return StatusToResult(
            UserIO()->GetReal(prompt, nullptr, Value, nullptr, nullptr, CFxString(), nullptr));
    });
}

HRESULT CFxAcadUtility::GetInput(BSTR* Value) {
    return WithOut(Value, [&] {
        CFxString text;
        if (UserIO()->CopyInputText(text) != kRTNORM)
            return S_FALSE;
        *Value = ToBstr(text);
        return S_OK;
    });
}

HRESULT CFxAcadUtility::GetKeyword(VARIANT Prompt, BSTR* bstrKeyword) {
    return PromptRequest(Prompt, bstrKeyword, [&](const CFxString& prompt) {
        CFxString result;
        const int status = UserIO()->GetKeyword(prompt, CFxString(), result, nullptr, nullptr);
        if (status == kRTNORM)
            *bstrKeyword = ToBstr(result);
        return StatusToResult(status);
    });
}

HRESULT CFxAcadUtility::GetString(int HasSpaces, VARIANT Prompt, BSTR* bstrValue) {
    return PromptRequest(Prompt, bstrValue, [&](const CFxString& prompt) {
        CFxString result;
        const int status = UserIO()->GetString(HasSpaces != 0, prompt, CFxString(), result, nullptr, nullptr);
        if (status == kRTNORM)
            *bstrValue = ToBstr(result);
        return StatusToResult(status);
    });
}

template <class Request>
HRESULT CFxAcadUtility::BasePointRequest(const VARIANT& point, const VARIANT& prompt, void* out,
                                         Request request) {
    if (!m_document)
        return E_FAIL;
    CFxString text;
    if (!out || !PromptOf(prompt, text))
        return E_INVALIDARG;
    // A base point the client left out is none: the request draws no rubber band.
    OdGePoint3d base;
    const bool hasBase = !FxIsOmitted(point);
    if (hasBase)
        if (const HRESULT hr = VariantToPoint3d(point, base); FAILED(hr))
            return hr;
    return AskUser([&] { return StatusToResult(request(UserIO(), text, hasBase ? &base : nullptr)); });
}

namespace {
// The requests for a real measured from a base point (angle, orientation, distance) share one
// parameter list.
using RealFromBase = int (CFxUserIO::*)(const CFxString&, const double*, const OdGePoint3d*, double*,
                                        const double*, CFxDWGDirectTracker*, const CFxString&, bool,
                                        std::vector<CFxTracker*>*, const OdGePlane*);

// The request for a real from the base point, without a default: Enter alone gives no value.
auto RealFromBaseRequest(RealFromBase ask, double* result) {
    return [ask, result](CFxUserIO* io, const CFxString& prompt, const OdGePoint3d* base) {
        return (io->*ask)(prompt, nullptr, base, result, nullptr, nullptr, CFxString(), false, nullptr,
                          nullptr);
    };
}
} // namespace

HRESULT CFxAcadUtility::GetAngle(VARIANT Point, VARIANT Prompt, double* Angle) {
    return BasePointRequest(Point, Prompt, Angle, RealFromBaseRequest(&CFxUserIO::GetAngle, Angle));
}

HRESULT CFxAcadUtility::GetOrientation(VARIANT Point, VARIANT Prompt, double* Angle) {
    return BasePointRequest(Point, Prompt, Angle, RealFromBaseRequest(&CFxUserIO::GetOrientation, Angle));
}

HRESULT CFxAcadUtility::GetDistance(VARIANT Point, VARIANT Prompt, double* dist) {
    return BasePointRequest(Point, Prompt, dist, RealFromBaseRequest(&CFxUserIO::GetDistance, dist));
}

HRESULT CFxAcadUtility::GetPoint(VARIANT Point, VARIANT Prompt, VARIANT* inputPoint) {
    return BasePointRequest(
        Point, Prompt, inputPoint, [&](CFxUserIO* io, const CFxString& prompt, const OdGePoint3d* base) {
            OdGePoint3d result;
            const int status =
                io->GetPoint(prompt, nullptr, base, &result, nullptr, CFxString(), false, nullptr, nullptr);
            if (status == kRTNORM) {
                VariantInit(inputPoint);
                Point3dToVariant(result.x, result.y, result.z, *inputPoint);
            }
            return status;
        });
}

HRESULT CFxAcadUtility::GetCorner(VARIANT Point, VARIANT Prompt, VARIANT* corner) {
    // The first corner is no optional argument: a rectangle needs it.
    if (m_document && FxIsOmitted(Point))
        return E_INVALIDARG;
    return BasePointRequest(
        Point, Prompt, corner, [&](CFxUserIO* io, const CFxString& prompt, const OdGePoint3d* base) {
            OdGePoint3d result;
            const int status =
                io->GetCorner(prompt, nullptr, *base, &result, nullptr, CFxString(), nullptr, nullptr);
            if (status == kRTNORM) {
                VariantInit(corner);
                Point3dToVariant(result.x, result.y, result.z, *corner);
            }
            return status;
        });
}

HRESULT CFxAcadUtility::AngleFromXAxis(VARIANT StartPoint, VARIANT EndPoint, double* Angle) {
    if (!m_document)
        return E_FAIL;
    if (!Angle)
        return E_INVALIDARG;
    OdGePoint3d start, end;
    HRESULT hr = VariantToPoint3d(StartPoint, start);
    if (SUCCEEDED(hr))
        hr = VariantToPoint3d(EndPoint, end);
    if (FAILED(hr))
        return hr;
    const OdGeVector3d direction = end - start;
    if (direction.isZeroLength() || !std::isfinite(direction.length()))
        return FxReportError(E_INVALIDARG,
                             u"the two points give no direction: they are the same point, or too "
                             u"far apart for a number");
    *Angle = direction.angleTo(OdGeVector3d(1, 0, 0));
    return S_OK;
}

HRESULT CFxAcadUtility::PolarPoint(VARIANT Point, double Angle, double Distance, VARIANT* inputPoint) {
    if (!m_document)
        return E_FAIL;
    if (!inputPoint)
        return E_INVALIDARG;
    HRESULT hr = FxCheckFinite(Angle, u"the angle");
    if (SUCCEEDED(hr))
        hr = FxCheckFinite(Distance, u"the distance");
    OdGePoint3d point;
    if (SUCCEEDED(hr))
        hr = VariantToPoint3d(Point, point);
    if (FAILED(hr))
        return hr;
    const double x = point.x + Distance * std::cos(Angle);
    const double y = point.y + Distance * std::sin(Angle);
    if (!std::isfinite(x) || !std::isfinite(y))
        return FxReportError(E_INVALIDARG, u"the point lies beyond the largest number");
    VariantInit(inputPoint);
    return Point3dToVariant(x, y, point.z, *inputPoint);
}

HRESULT CFxAcadUtility::CreateTypedArray(VARIANT* varArr, int Type, SAFEARRAY* inArgs) {
    if (!m_document)
        return E_FAIL;
    if (!varArr || !inArgs)
        return E_INVALIDARG;
    ULONG count = 1;
    const UINT dims = SafeArrayGetDim(inArgs);
    for (UINT dim = 1; dim <= dims; ++dim) {
        LONG lower = 0, upper = -1;
        HRESULT hr = FxSafeArrayBounds(inArgs, dim, &lower, &upper);
        if (FAILED(hr))
            return hr;
        count *= static_cast<ULONG>(upper - lower + 1);
    }
    if (Type != VT_I2 && Type != VT_BOOL && Type != VT_I4 && Type != VT_R4 && Type != VT_R8)
        return E_INVALIDARG;
    const auto type = static_cast<VARTYPE>(Type);
    VariantInit(varArr);
    varArr->vt = static_cast<VARTYPE>(type | VT_ARRAY);
    varArr->parray = SafeArrayCreateVector(type, 0, count);
    if (!varArr->parray)
        return E_FAIL;

    // Each element is converted to the type, not copied as raw bytes: the arguments are VARIANTs.
    VARTYPE sourceType = VT_EMPTY;
    SafeArrayGetVartype(inArgs, &sourceType);
    void* source = nullptr;
    void* target = nullptr;
    HRESULT hr = SafeArrayAccessData(inArgs, &source);
    if (FAILED(hr))
        return hr;
    hr = SafeArrayAccessData(varArr->parray, &target);
    if (FAILED(hr)) {
        SafeArrayUnaccessData(inArgs);
        return hr;
    }
    const ULONG sourceSize = SafeArrayGetElemsize(inArgs);
    const ULONG targetSize = SafeArrayGetElemsize(varArr->parray);
    for (ULONG i = 0; i < count && SUCCEEDED(hr); ++i) {
        const char* item = static_cast<const char*>(source) + i * sourceSize;
        VARIANT element;
        VariantInit(&element);
        if (sourceType == VT_VARIANT) {
            hr = VariantCopy(&element, reinterpret_cast<const VARIANT*>(item));
        } else if (sourceSize <= sizeof(element.llVal)) {
            element.vt = sourceType;
            std::memcpy(&element.llVal, item, sourceSize);
            VARIANT owned;
            VariantInit(&owned);
            hr = VariantCopy(&owned, &element); // strings and interfaces belong to inArgs
            element = owned;
        } else {
            hr = DISP_E_TYPEMISMATCH;
        }
        if (SUCCEEDED(hr))
            hr = VariantChangeType(&element, &element, 0, type);
        if (SUCCEEDED(hr))
            std::memcpy(static_cast<char*>(target) + i * targetSize, &element.llVal, targetSize);
        VariantClear(&element);
    }
    const HRESULT unlockTarget = SafeArrayUnaccessData(varArr->parray);
    const HRESULT unlockSource = SafeArrayUnaccessData(inArgs);
    if (FAILED(hr)) {
        VariantClear(varArr);
        return hr;
    }
    return FAILED(unlockTarget) ? unlockTarget : unlockSource;
}

HRESULT CFxAcadUtility::GetEntity(IDispatch** Object, VARIANT* PickedPoint, VARIANT Prompt) {
    if (!m_document)
        return E_FAIL;
    CFxString prompt;
    if (!Object || !PickedPoint || !PromptOf(Prompt, prompt))
        return E_INVALIDARG;
    return AskUser([&]() -> HRESULT {
        CFxUserIO* io = UserIO();
        // The temporary set is deleted on every path, an SDK error included.
        std::unique_ptr<CFxSelectionSet> set(m_document->CreateSelectionSet(false, false));
        if (!set)
            return E_FAIL;
        OdGePoint3d picked;
        bool pointValid = false;
        const int status = io->GetEntity(prompt, set.get(), nullptr, &picked, &pointValid, kEntityPickFlags,
                                         kEntityRemoveFlags, nullptr);
        if (status != kRTNORM)
            return StatusToResult(status);
        CComPtr<IDispatch> object;
        HRESULT hr =
            FxAutomationObjectOf(set->GetFirstObjectId(), IID_IDispatch, reinterpret_cast<void**>(&object));
        if (FAILED(hr))
            return hr;
        VARIANT point;
        VariantInit(&point);
        hr = Point3dToVariant(picked.x, picked.y, picked.z, point);
        if (FAILED(hr))
            return hr;
        VariantInit(PickedPoint);
        *PickedPoint = point;
        *Object = object.Detach();
        return S_OK;
    });
}

HRESULT CFxAcadUtility::Prompt(BSTR Message) {
    if (!m_document)
        return E_FAIL;
    // Written into another party's waiting prompt, the text would break its line.
    if (const HRESULT busy = FxAcadClaimCommandLine(); FAILED(busy))
        return busy;
    return FxAcadGuarded([&] {
        UserIO()->Write(TextOf(Message));
        return S_OK;
    });
}

HRESULT CFxAcadUtility::GetSubEntity(IDispatch**, VARIANT*, VARIANT*, VARIANT*, VARIANT) {
    return NotServed();
}
HRESULT CFxAcadUtility::IsURL(BSTR, VARIANT_BOOL*) {
    return NotServed();
}
HRESULT CFxAcadUtility::GetRemoteFile(BSTR, BSTR*, VARIANT_BOOL) {
    return NotServed();
}
HRESULT CFxAcadUtility::PutRemoteFile(BSTR, BSTR) {
    return NotServed();
}
HRESULT CFxAcadUtility::IsRemoteFile(BSTR, BSTR*, VARIANT_BOOL*) {
    return NotServed();
}
HRESULT CFxAcadUtility::LaunchBrowserDialog(BSTR*, BSTR, BSTR, BSTR, VARIANT_BOOL*) {
    return NotServed();
}
