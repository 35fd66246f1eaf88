// The utility object of one document: unit conversions through the drawing's units formatter,
// coordinate translation, point arithmetic, typed arrays, output to the command window and the
// interactive input requests, which the document's user-input object answers.
#pragma once

#include "CComTypeInfoHolder.h"
#include "FxAcadArgumentChecks.h"
#include "FxAtlCom.h"
#include "QDAR_AC_X.h"

class CFxDocument;
class CFxUnitsFormatter;
class CFxUserIO;

class CFxAcadUtility : public CComObjectRootEx<CComMultiThreadModel>,
                       public IDispatchImpl<IAcadUtility, &IID_IAcadUtility, &LIBID_QDAR_AC_X,
                                            kQDAR_AC_XMajor, kQDAR_AC_XMinor> {
public:
    BEGIN_COM_MAP(CFxAcadUtility)
    COM_INTERFACE_ENTRY(IAcadUtility)
    COM_INTERFACE_ENTRY(IDispatch)
    END_COM_MAP()

    // Null unbinds; the utility never keeps the document alive.
    void SetDocument(CFxDocument* document) { m_document = document; }
    CFxDocument* GetDocument() const { return m_document; }

    // IAcadUtility
    HRESULT AngleToReal(BSTR Angle, AcAngleUnits Unit, double* Value) override;
    HRESULT AngleToString(double Angle, AcAngleUnits Unit, int precision, BSTR* bstrValue) override;
    HRESULT DistanceToReal(BSTR Distance, AcUnits Unit, double* Value) override;
    HRESULT RealToString(double Value, AcUnits Unit, int precision, BSTR* bstrValue) override;
    HRESULT TranslateCoordinates(VARIANT Point, AcCoordinateSystem FromCoordSystem,
                                 AcCoordinateSystem ToCoordSystem, int Displacement, VARIANT OCSNormal,
                                 VARIANT* transPt) override;
    HRESULT InitializeUserInput(int Bits, VARIANT KeyWordList) override;
    HRESULT GetInteger(VARIANT Prompt, int* Value) override;
    HRESULT GetReal(VARIANT Prompt, double* Value) override;
    HRESULT GetInput(BSTR* Value) override;
    HRESULT GetKeyword(VARIANT Prompt, BSTR* bstrKeyword) override;
    HRESULT GetString(int HasSpaces, VARIANT Prompt, BSTR* bstrValue) override;
    HRESULT GetAngle(VARIANT Point, VARIANT Prompt, double* Angle) override;
    HRESULT AngleFromXAxis(VARIANT StartPoint, VARIANT EndPoint, double* Angle) override;
    HRESULT GetCorner(VARIANT Point, VARIANT Prompt, VARIANT* corner) override;
    HRESULT GetDistance(VARIANT Point, VARIANT Prompt, double* dist) override;
    HRESULT GetOrientation(VARIANT Point, VARIANT Prompt, double* Angle) override;
    HRESULT GetPoint(VARIANT Point, VARIANT Prompt, VARIANT* inputPoint) override;
    HRESULT PolarPoint(VARIANT Point, double Angle, double Distance, VARIANT* inputPoint) override;
    HRESULT CreateTypedArray(VARIANT* varArr, int Type, SAFEARRAY* inArgs) override;
    HRESULT GetEntity(IDispatch** Object, VARIANT* PickedPoint, VARIANT Prompt) override;
    HRESULT Prompt(BSTR Message) override;
    HRESULT GetSubEntity(IDispatch** Object, VARIANT* PickedPoint, VARIANT* TransMatrix, VARIANT* ContextData,
                         VARIANT Prompt) override;
    HRESULT IsURL(BSTR URL, VARIANT_BOOL* IsValidURL) override;
    HRESULT GetRemoteFile(BSTR URL, BSTR* LocalFile, VARIANT_BOOL IgnoreCache) override;
    HRESULT PutRemoteFile(BSTR URL, BSTR LocalFile) override;
    HRESULT IsRemoteFile(BSTR LocalFile, BSTR* URL, VARIANT_BOOL* IsDownloadedFile) override;
    HRESULT LaunchBrowserDialog(BSTR* SelectedURL, BSTR DialogTitle, BSTR OpenButtonText, BSTR StartPageURL,
                                VARIANT_BOOL* success) override;

private:
    CFxUnitsFormatter* Formatter() const;
    CFxUserIO* UserIO() const;
    // Runs a member with an out value: E_FAIL without a document, E_INVALIDARG without out; an
    // error of the kernel or the drawing SDK becomes E_FAIL.
    template <class Body> HRESULT WithOut(const void* out, Body body);
    // A value formatted by format(formatter, text), which answers the formatter's status, as the
    // out string; a value the format cannot write is refused.
    template <class Format> HRESULT FormattedText(BSTR* out, Format format);
    // A text read by read(formatter, text, value) as the out number; what does not read as a finite
    // number is refused with words naming what it should be.
    template <class Read> HRESULT ReadText(BSTR text, double* out, const char16_t* what, Read read);
    // The value, unit and precision of a number to format, each checked.
    HRESULT CheckFormatArguments(double value, const char16_t* what, FxAcadArgument units, int unit,
                                 int precision) const;
    // The common frame of the requests with a prompt and an out value: request(prompt) runs guarded.
    template <class Request> HRESULT PromptRequest(const VARIANT& prompt, const void* out, Request request);
    // The frame every request that waits for input runs in: the command line claimed, the
    // document held and a parser for typed answers, request() guarded.
    template <class Request> HRESULT AskUser(Request request);
    // The common frame of the requests with a numeric out value and a base point.
    template <class Request>
    HRESULT BasePointRequest(const VARIANT& point, const VARIANT& prompt, void* out, Request request);
    HRESULT NotServed() const { return m_document ? E_NOTIMPL : E_FAIL; }

    CFxDocument* m_document = nullptr;
};
