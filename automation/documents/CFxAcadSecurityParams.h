// The creatable class AcadSecurityParams: the password and signature settings of the drawing
// that is active at the moment of each call. The object keeps none of them itself; every
// property reads the active drawing's security record and a put writes the whole record back.
// A drawing without a record makes every property fail with E_FAIL: there is no default record.
#pragma once

#include "CComTypeInfoHolder.h"
#include "FxAtlCom.h"
#include "QDAR_AC_X.h"

class OdDbDatabase;

#include "OdSecurityParams.h"
#include "OdSecuritySignature.h"

// The whole security record of a drawing: the password part and the signature part.
struct FxSecurityRecord {
    OdSecurityParams params;
    OdSecuritySignature signature;
};

class CFxAcadSecurityParams : public CComObjectRootEx<CComMultiThreadModel>,
                              public CComCoClass<CFxAcadSecurityParams, &CLSID_AcadSecurityParams>,
                              public IDispatchImpl<IAcadSecurityParams, &IID_IAcadSecurityParams,
                                                   &LIBID_QDAR_AC_X, kQDAR_AC_XMajor, kQDAR_AC_XMinor> {
public:
    BEGIN_COM_MAP(CFxAcadSecurityParams)
    COM_INTERFACE_ENTRY(IAcadSecurityParams)
    COM_INTERFACE_ENTRY(IDispatch)
    END_COM_MAP()

// Each property, in the order of the record: its name, its value type, the part of the record
// and the field there it stands for.
#define FX_SECURITY_PARAMS_PROPERTIES(X)                                                                     \
    X(Action, LONG, params, nFlags)                                                                          \
    X(Password, BSTR, params, password)                                                                      \
    X(ProviderType, LONG, params, nProvType)                                                                 \
    X(ProviderName, BSTR, params, provName)                                                                  \
    X(Algorithm, LONG, params, nAlgId)                                                                       \
    X(KeyLength, LONG, params, nKeyLength)                                                                   \
    X(Subject, BSTR, signature, certSubject)                                                                 \
    X(Issuer, BSTR, signature, certIssuer)                                                                   \
    X(SerialNumber, BSTR, signature, certSerialNum)                                                          \
    X(Comment, BSTR, signature, comment)                                                                     \
    X(TimeServer, BSTR, signature, timeServer)

#define FX_SECURITY_PARAMS_DECLARE(Name, Type, part, field)                                                  \
    HRESULT put_##Name(Type pVal) override;                                                                  \
    HRESULT get_##Name(Type* pVal) override;
    FX_SECURITY_PARAMS_PROPERTIES(FX_SECURITY_PARAMS_DECLARE)
#undef FX_SECURITY_PARAMS_DECLARE

    // The record of the active drawing; false when there is no active drawing or the drawing
    // has no record.
    static bool ReadActive(FxSecurityRecord& record);
    // Writes the whole record to the active drawing; false without one.
    static bool WriteActive(const FxSecurityRecord& record);
    // The record of a drawing, and the whole record set on it.
    static bool Read(const OdDbDatabase* database, FxSecurityRecord& record);
    static void Write(OdDbDatabase* database, const FxSecurityRecord& record);
};
