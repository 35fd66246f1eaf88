// Object linking and embedding: the records, constants and interfaces that an
// embedded object and its container exchange, the advise holders, saving and
// loading an object through a storage, the class's verbs and misc status from
// the registry, and the release of a storage medium.
#pragma once

#include "FxComTypes.h"
#include "FxGlobalMemory.h"
#include "FxMetafile.h"

#include <cstdint>

// Only pointers to these are used here, so this header does not pull in the storage interfaces.
// Code that calls through them, as ReleaseStgMedium does, includes FxStorage.h too.
class IStream;
class IStorage;
// The tag structs give each handle its own pointer type, so a window handle cannot be passed for a
// bitmap without a cast. FreeMedium has to cast for the same reason when it hands a bitmap to
// DeleteObject.
struct HBITMAP__;
using HBITMAP = HBITMAP__*;
struct HWND__;
using HWND = HWND__*;
struct MSG;
struct RECT;
struct LOGPALETTE;

using WORD = uint16_t;
using CLIPFORMAT = WORD;
using HMETAFILEPICT = HGLOBAL;

// As an object's extent this counts hundredths of a millimetre (HIMETRIC), 2540 to the inch, not
// pixels. A width of 100 pixels at 96 per inch is MulDiv(100, 2540, 96) = 2646, rounded from
// 2645.83.
struct SIZEL {
    LONG cx = 0;
    LONG cy = 0;
};
// Holds edges, not a size: the width is right minus left. In coordinates that grow upwards, top is
// the larger of the two vertical edges.
struct RECTL {
    LONG left = 0;
    LONG top = 0;
    LONG right = 0;
    LONG bottom = 0;
};

// Standard clipboard formats.
constexpr CLIPFORMAT CF_TEXT = 1;
// Programs exchange formats by number, so these values must stay as they are. Formats registered
// by name at run time are numbered from 0xC000 up and do not collide with them.
constexpr CLIPFORMAT CF_BITMAP = 2;
// Goes with TYMED_MFPICT: the handle is a global block holding a METAFILEPICT, not the metafile
// itself.
constexpr CLIPFORMAT CF_METAFILEPICT = 3;
constexpr CLIPFORMAT CF_SYLK = 4;
constexpr CLIPFORMAT CF_DIF = 5;
constexpr CLIPFORMAT CF_TIFF = 6;
constexpr CLIPFORMAT CF_OEMTEXT = 7;
constexpr CLIPFORMAT CF_DIB = 8;
constexpr CLIPFORMAT CF_PALETTE = 9;
constexpr CLIPFORMAT CF_PENDATA = 10;
constexpr CLIPFORMAT CF_RIFF = 11;
constexpr CLIPFORMAT CF_WAVE = 12;
constexpr CLIPFORMAT CF_UNICODETEXT = 13;
constexpr CLIPFORMAT CF_ENHMETAFILE = 14;
constexpr CLIPFORMAT CF_HDROP = 15;
constexpr CLIPFORMAT CF_LOCALE = 16;
constexpr CLIPFORMAT CF_DIBV5 = 17;

// Storage media.
constexpr DWORD TYMED_NULL = 0;
// Each medium is one bit, so FORMATETC::tymed can offer several: TYMED_HGLOBAL | TYMED_ISTREAM is
// 5. STGMEDIUM::tymed names just one, as FreeMedium switches on the exact value and would free
// nothing for 5.
constexpr DWORD TYMED_HGLOBAL = 1;
constexpr DWORD TYMED_FILE = 2;
constexpr DWORD TYMED_ISTREAM = 4;
constexpr DWORD TYMED_ISTORAGE = 8;
constexpr DWORD TYMED_GDI = 16;
constexpr DWORD TYMED_MFPICT = 32;
constexpr DWORD TYMED_ENHMF = 64;

// Aspects of an object's picture.
constexpr DWORD DVASPECT_CONTENT = 1;
// Single bits again, so a set of aspects fits in one DWORD, as in IViewObject::SetAdvise. A
// FORMATETC asks for one aspect at a time.
constexpr DWORD DVASPECT_THUMBNAIL = 2;
constexpr DWORD DVASPECT_ICON = 4;
constexpr DWORD DVASPECT_DOCPRINT = 8;

// Predefined verbs.
constexpr LONG OLEIVERB_PRIMARY = 0;
// Negative numbers are reserved for verbs with a meaning common to all objects; an object's own
// verbs are numbered from 0 up, with 0 as the one run by default.
constexpr LONG OLEIVERB_SHOW = -1;
constexpr LONG OLEIVERB_OPEN = -2;
constexpr LONG OLEIVERB_HIDE = -3;
constexpr LONG OLEIVERB_UIACTIVATE = -4;
constexpr LONG OLEIVERB_INPLACEACTIVATE = -5;
constexpr LONG OLEIVERB_DISCARDUNDOSTATE = -6;

// Menu flags and attributes of a verb.
constexpr DWORD MF_STRING = 0x0;
// MF_STRING is 0 and cannot be tested with a mask; it is simply the absence of other flags.
constexpr DWORD MF_GRAYED = 0x1;
constexpr DWORD MF_DISABLED = 0x2;
constexpr DWORD OLEVERBATTRIB_NEVERDIRTIES = 1;
constexpr DWORD OLEVERBATTRIB_ONCONTAINERMENU = 2;

// Alternatives to compare by value, not bits. OLECLOSE_SAVEIFDIRTY is 0, so a masked test would
// never find it.
constexpr DWORD OLECLOSE_SAVEIFDIRTY = 0;
constexpr DWORD OLECLOSE_NOSAVE = 1;
constexpr DWORD OLECLOSE_PROMPTSAVE = 2;

// Also plain alternatives: 3 is the full moniker, not a request for 1 and 2 together.
constexpr DWORD OLEWHICHMK_CONTAINER = 1;
constexpr DWORD OLEWHICHMK_OBJREL = 2;
constexpr DWORD OLEWHICHMK_OBJFULL = 3;

// Compare by value here as well; OLEGETMONIKER_UNASSIGN (3) would otherwise pass for ONLYIFTHERE
// combined with FORCEASSIGN.
constexpr DWORD OLEGETMONIKER_ONLYIFTHERE = 1;
constexpr DWORD OLEGETMONIKER_FORCEASSIGN = 2;
constexpr DWORD OLEGETMONIKER_UNASSIGN = 3;
constexpr DWORD OLEGETMONIKER_TEMPFORUSER = 4;

constexpr DWORD USERCLASSTYPE_FULL = 1;
constexpr DWORD USERCLASSTYPE_SHORT = 2;
constexpr DWORD USERCLASSTYPE_APPNAME = 3;

// From here on the values are bits of one status word, the one GetMiscStatus and
// OleRegGetMiscStatus answer. An object that is both INSIDEOUT (0x80) and ACTIVATEWHENVISIBLE
// (0x100) reports 0x180.
constexpr DWORD OLEMISC_RECOMPOSEONRESIZE = 0x1;
constexpr DWORD OLEMISC_ONLYICONIC = 0x2;
constexpr DWORD OLEMISC_INSERTNOTREPLACE = 0x4;
constexpr DWORD OLEMISC_STATIC = 0x8;
constexpr DWORD OLEMISC_CANTLINKINSIDE = 0x10;
constexpr DWORD OLEMISC_CANLINKBYOLE1 = 0x20;
constexpr DWORD OLEMISC_ISLINKOBJECT = 0x40;
constexpr DWORD OLEMISC_INSIDEOUT = 0x80;
constexpr DWORD OLEMISC_ACTIVATEWHENVISIBLE = 0x100;
constexpr DWORD OLEMISC_RENDERINGISDEVICEINDEPENDENT = 0x200;
constexpr DWORD OLEMISC_INVISIBLEATRUNTIME = 0x400;
constexpr DWORD OLEMISC_ALWAYSRUN = 0x800;
constexpr DWORD OLEMISC_ACTSLIKEBUTTON = 0x1000;
constexpr DWORD OLEMISC_ACTSLIKELABEL = 0x2000;
constexpr DWORD OLEMISC_NOUIACTIVATE = 0x4000;
constexpr DWORD OLEMISC_ALIGNABLE = 0x8000;
constexpr DWORD OLEMISC_SIMPLEFRAME = 0x10000;
constexpr DWORD OLEMISC_SETCLIENTSITEFIRST = 0x20000;
constexpr DWORD OLEMISC_IMEMODE = 0x40000;
constexpr DWORD OLEMISC_IGNOREACTIVATEWHENVISIBLE = 0x80000;
constexpr DWORD OLEMISC_WANTSTOMENUMERGE = 0x100000;
constexpr DWORD OLEMISC_SUPPORTSMULTILEVELUNDO = 0x200000;

// Advise flags.
constexpr DWORD ADVF_NODATA = 1;
// The ADVF and ADVFCACHE flags share one DWORD without overlapping, so they may be combined:
// ADVF_PRIMEFIRST | ADVF_ONLYONCE is 6, which asks for one notice at once and none after it.
constexpr DWORD ADVF_PRIMEFIRST = 2;
constexpr DWORD ADVF_ONLYONCE = 4;
constexpr DWORD ADVFCACHE_NOHANDLER = 8;
constexpr DWORD ADVFCACHE_FORCEBUILTIN = 16;
constexpr DWORD ADVFCACHE_ONSAVE = 32;
constexpr DWORD ADVF_DATAONSTOP = 64;

constexpr DWORD DATADIR_GET = 1;
constexpr DWORD DATADIR_SET = 2;

// Result codes.
constexpr HRESULT OLE_S_USEREG = 0x00040000;
// The OLE_S codes are positive and pass SUCCEEDED. A caller that cares about the difference from
// S_OK has to compare the value.
constexpr HRESULT OLE_S_STATIC = 0x00040001;
// The failures have the top bit set. 0x80040064 splits into that bit, facility 4
// (interface-specific) and code 0x64, so such a number has its meaning only together with the
// interface that returned it.
constexpr HRESULT OLE_E_OLEVERB = MakeHResult(0x80040000);
constexpr HRESULT OLE_E_ADVF = MakeHResult(0x80040001);
constexpr HRESULT OLE_E_ENUM_NOMORE = MakeHResult(0x80040002);
constexpr HRESULT OLE_E_ADVISENOTSUPPORTED = MakeHResult(0x80040003);
constexpr HRESULT OLE_E_NOTRUNNING = MakeHResult(0x80040005);
constexpr HRESULT OLE_E_NOCACHE = MakeHResult(0x80040006);
constexpr HRESULT OLE_E_BLANK = MakeHResult(0x80040007);
constexpr HRESULT OLE_E_CLASSDIFF = MakeHResult(0x80040008);
constexpr HRESULT OLE_E_CANT_GETMONIKER = MakeHResult(0x80040009);
constexpr HRESULT OLE_E_CANT_BINDTOSOURCE = MakeHResult(0x8004000A);
constexpr HRESULT OLE_E_STATIC = MakeHResult(0x8004000B);
constexpr HRESULT OLE_E_PROMPTSAVECANCELLED = MakeHResult(0x8004000C);
constexpr HRESULT OLE_E_INVALIDRECT = MakeHResult(0x8004000D);
constexpr HRESULT OLE_E_WRONGCOMPOBJ = MakeHResult(0x8004000E);
constexpr HRESULT OLE_E_INVALIDHWND = MakeHResult(0x8004000F);
constexpr HRESULT OLE_E_NOT_INPLACEACTIVE = MakeHResult(0x80040010);
constexpr HRESULT OLE_E_CANTCONVERT = MakeHResult(0x80040011);
constexpr HRESULT OLE_E_NOSTORAGE = MakeHResult(0x80040012);
constexpr HRESULT DV_E_FORMATETC = MakeHResult(0x80040064);
constexpr HRESULT DV_E_DVTARGETDEVICE = MakeHResult(0x80040065);
constexpr HRESULT DV_E_STGMEDIUM = MakeHResult(0x80040066);
constexpr HRESULT DV_E_STATDATA = MakeHResult(0x80040067);
constexpr HRESULT DV_E_LINDEX = MakeHResult(0x80040068);
constexpr HRESULT DV_E_TYMED = MakeHResult(0x80040069);
constexpr HRESULT DV_E_CLIPFORMAT = MakeHResult(0x8004006A);
constexpr HRESULT DV_E_DVASPECT = MakeHResult(0x8004006B);
// Another success code.
constexpr HRESULT DATA_S_SAMEFORMATETC = 0x00040130;
// Differs from OLEOBJ_E_NOVERBS only in the top bit, yet means something else. This one counts as
// success, so FAILED does not catch a verb the object did not know.
constexpr HRESULT OLEOBJ_S_INVALIDVERB = 0x00040180;
constexpr HRESULT OLEOBJ_E_NOVERBS = MakeHResult(0x80040180);
constexpr HRESULT OLEOBJ_E_INVALIDVERB = MakeHResult(0x80040181);
constexpr HRESULT CLIPBRD_E_CANT_OPEN = MakeHResult(0x800401D0);
constexpr HRESULT CLIPBRD_E_CANT_EMPTY = MakeHResult(0x800401D1);
constexpr HRESULT CLIPBRD_E_CANT_SET = MakeHResult(0x800401D2);
constexpr HRESULT CLIPBRD_E_BAD_DATA = MakeHResult(0x800401D3);
constexpr HRESULT CLIPBRD_E_CANT_CLOSE = MakeHResult(0x800401D4);
constexpr HRESULT CO_E_ALREADYINITIALIZED = MakeHResult(0x800401F1);

// A target device: sizes and offsets into the data that follows.
struct DVTARGETDEVICE {
    // Size of the whole record with the names that follow, not sizeof. tdData starts at byte 12
    // and runs on past its declared single element, so copying the struct by value loses the
    // names; copy tdSize bytes instead.
    DWORD tdSize = 0;
    // The offsets count from the start of the record, not from tdData; 0 means the item is absent.
    WORD tdDriverNameOffset = 0;
    WORD tdDeviceNameOffset = 0;
    WORD tdPortNameOffset = 0;
    WORD tdExtDevmodeOffset = 0;
    BYTE tdData[1] = {};
};

struct FORMATETC {
    CLIPFORMAT cfFormat = 0;
    // Null means no particular device. A copy of this struct shares the pointer, so whoever keeps
    // the copy longer must duplicate the target device too.
    DVTARGETDEVICE* ptd = nullptr;
    // The default 0 is none of the DVASPECT values, so a request has to set an aspect itself.
    DWORD dwAspect = 0;
    // -1 stands for the whole picture, the usual value, and it too differs from the default.
    LONG lindex = 0;
    DWORD tymed = 0;
};

// Data on a storage medium. With pUnkForRelease set, releasing the medium
// releases that object only; otherwise the medium's data is freed.
struct STGMEDIUM {
    DWORD tymed = TYMED_NULL;
    // The member to use is the one tymed names; reading another takes one kind of handle for a
    // different one. Each member is a pointer, so the null the constructor stores in hGlobal
    // covers the whole union.
    union {
        HBITMAP hBitmap;
        HMETAFILEPICT hMetaFilePict;
        HENHMETAFILE hEnhMetaFile;
        HGLOBAL hGlobal;
        LPOLESTR lpszFileName;
        IStream* pstm;
        IStorage* pstg;
    };
    // A provider sets this to keep ownership of the data. A stream or storage in the medium still
    // loses its own reference in ReleaseStgMedium before this object is released.
    IUnknown* pUnkForRelease = nullptr;

    STGMEDIUM() : hGlobal(nullptr) {}
};

// A metafile picture. 24 bytes in this 64-bit build: the metafile handle is
// pointer-sized (16 bytes with the 32-bit handle of the original design).
struct METAFILEPICT {
    LONG mm = 0;
    LONG xExt = 0;
    LONG yExt = 0;
    // The three 4-byte fields end at byte 12 and the handle is aligned to 16, which makes 24
    // bytes. The handle has meaning only in memory, so the record cannot be stored in a file as it
    // stands.
    HMETAFILE hMF = nullptr;
};

struct OLEVERB {
    LONG lVerb = 0;
    // An enumerator allocates the name with the COM task allocator; the caller of Next frees it
    // with CoTaskMemFree.
    LPOLESTR lpszVerbName = nullptr;
    DWORD fuFlags = 0;
    DWORD grfAttribs = 0;
};

class IAdviseSink;

struct STATDATA {
    // Entries handed out by an enumerator carry a target device to free and a sink reference to
    // release, both the caller's duty.
    FORMATETC formatetc;
    DWORD advf = 0;
    IAdviseSink* pAdvSink = nullptr;
    DWORD dwConnection = 0;
};

// Frees the medium's data (or releases pUnkForRelease) and empties the record.
void ReleaseStgMedium(STGMEDIUM* medium);
// number * numerator / denominator, rounded half away from zero; -1 when the
// denominator is 0 or the result does not fit in 32 bits.
int MulDiv(int number, int numerator, int denominator);

// A moniker names an object; this layer passes them on without looking inside.
class IMoniker : public IUnknown {
public:
    // Reads as {0000000F-0000-0000-C000-000000000046}. The interfaces below share this tail and
    // differ in the first number.
    static constexpr IID kIid = {0x0000000F, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

protected:
    // Protected and not virtual: deleting through an interface pointer does not compile, which
    // leaves Release as the way to end an object's life. The other interfaces here do the same.
    ~IMoniker() = default;
};

class IBindCtx;
class IEnumUnknown;

class IEnumFORMATETC : public IUnknown {
public:
    static constexpr IID kIid = {0x00000103, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
    // S_FALSE means fewer than count items were delivered, and fetched tells how many are valid.
    // The enumerators for verbs and advises follow the same rule.
    virtual HRESULT Next(ULONG count, FORMATETC* items, ULONG* fetched) = 0;
    virtual HRESULT Skip(ULONG count) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(IEnumFORMATETC** copy) = 0;

protected:
    ~IEnumFORMATETC() = default;
};

class IEnumOLEVERB : public IUnknown {
public:
    static constexpr IID kIid = {0x00000104, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
    virtual HRESULT Next(ULONG count, OLEVERB* items, ULONG* fetched) = 0;
    virtual HRESULT Skip(ULONG count) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(IEnumOLEVERB** copy) = 0;

protected:
    ~IEnumOLEVERB() = default;
};

class IEnumSTATDATA : public IUnknown {
public:
    static constexpr IID kIid = {0x00000105, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
    virtual HRESULT Next(ULONG count, STATDATA* items, ULONG* fetched) = 0;
    virtual HRESULT Skip(ULONG count) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(IEnumSTATDATA** copy) = 0;

protected:
    ~IEnumSTATDATA() = default;
};

class IAdviseSink : public IUnknown {
public:
    static constexpr IID kIid = {0x0000010F, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
    // The sink only borrows the medium during the call and must not release it. None of these
    // calls returns a result, so a sink cannot report a failure to the sender.
    virtual void OnDataChange(FORMATETC* format, STGMEDIUM* medium) = 0;
    virtual void OnViewChange(DWORD aspect, LONG lindex) = 0;
    virtual void OnRename(IMoniker* moniker) = 0;
    virtual void OnSave() = 0;
    virtual void OnClose() = 0;

protected:
    ~IAdviseSink() = default;
};

class IDataObject : public IUnknown {
public:
    static constexpr IID kIid = {0x0000010E, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
    // The object fills in the medium and the caller then owns it, to be freed with
    // ReleaseStgMedium.
    virtual HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) = 0;
    // Here the caller supplies the medium and the object writes into it, so ownership does not
    // move.
    virtual HRESULT GetDataHere(FORMATETC* format, STGMEDIUM* medium) = 0;
    virtual HRESULT QueryGetData(FORMATETC* format) = 0;
    virtual HRESULT GetCanonicalFormatEtc(FORMATETC* formatIn, FORMATETC* formatOut) = 0;
    // With release true, a successful call hands the medium to the object, and the caller must not
    // free it; after a failure it is still the caller's.
    virtual HRESULT SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) = 0;
    virtual HRESULT EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) = 0;
    virtual HRESULT DAdvise(FORMATETC* format, DWORD advf, IAdviseSink* sink, DWORD* connection) = 0;
    virtual HRESULT DUnadvise(DWORD connection) = 0;
    virtual HRESULT EnumDAdvise(IEnumSTATDATA** advises) = 0;

protected:
    ~IDataObject() = default;
};

class IOleAdviseHolder : public IUnknown {
public:
    static constexpr IID kIid = {0x00000111, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
    virtual HRESULT Advise(IAdviseSink* sink, DWORD* connection) = 0;
    virtual HRESULT Unadvise(DWORD connection) = 0;
    // FxOleAdviseHolder answers E_NOTIMPL and sets the pointer to null.
    virtual HRESULT EnumAdvise(IEnumSTATDATA** advises) = 0;
    virtual HRESULT SendOnRename(IMoniker* moniker) = 0;
    virtual HRESULT SendOnSave() = 0;
    virtual HRESULT SendOnClose() = 0;

protected:
    ~IOleAdviseHolder() = default;
};

class IDataAdviseHolder : public IUnknown {
public:
    static constexpr IID kIid = {0x00000110, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
    virtual HRESULT Advise(IDataObject* data, FORMATETC* format, DWORD advf, IAdviseSink* sink,
                           DWORD* connection) = 0;
    virtual HRESULT Unadvise(DWORD connection) = 0;
    virtual HRESULT EnumAdvise(IEnumSTATDATA** advises) = 0;
    virtual HRESULT SendOnDataChange(IDataObject* data, DWORD reserved, DWORD advf) = 0;

protected:
    ~IDataAdviseHolder() = default;
};

class IParseDisplayName : public IUnknown {
public:
    static constexpr IID kIid = {0x0000011A, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
    virtual HRESULT ParseDisplayName(IBindCtx* context, LPOLESTR name, ULONG* eaten, IMoniker** moniker) = 0;

protected:
    ~IParseDisplayName() = default;
};

class IOleContainer : public IParseDisplayName {
public:
    // Each derived interface needs its own kIid; without it the name would find the base's and
    // identify the wrong interface.
    static constexpr IID kIid = {0x0000011B, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
    virtual HRESULT EnumObjects(DWORD flags, IEnumUnknown** objects) = 0;
    virtual HRESULT LockContainer(BOOL lock) = 0;

protected:
    ~IOleContainer() = default;
};

class IOleClientSite : public IUnknown {
public:
    static constexpr IID kIid = {0x00000118, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
    virtual HRESULT SaveObject() = 0;
    virtual HRESULT GetMoniker(DWORD assign, DWORD whichMoniker, IMoniker** moniker) = 0;
    virtual HRESULT GetContainer(IOleContainer** container) = 0;
    virtual HRESULT ShowObject() = 0;
    virtual HRESULT OnShowWindow(BOOL show) = 0;
    virtual HRESULT RequestNewObjectLayout() = 0;

protected:
    ~IOleClientSite() = default;
};

class IOleObject : public IUnknown {
public:
    static constexpr IID kIid = {0x00000112, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
    virtual HRESULT SetClientSite(IOleClientSite* site) = 0;
    // The site comes back with a reference added, which the caller releases.
    virtual HRESULT GetClientSite(IOleClientSite** site) = 0;
    virtual HRESULT SetHostNames(LPCOLESTR containerApp, LPCOLESTR containerObject) = 0;
    virtual HRESULT Close(DWORD saveOption) = 0;
    virtual HRESULT SetMoniker(DWORD whichMoniker, IMoniker* moniker) = 0;
    virtual HRESULT GetMoniker(DWORD assign, DWORD whichMoniker, IMoniker** moniker) = 0;
    virtual HRESULT InitFromData(IDataObject* data, BOOL creation, DWORD reserved) = 0;
    virtual HRESULT GetClipboardData(DWORD reserved, IDataObject** data) = 0;
    // Takes an OLEIVERB value or a number from EnumVerbs.
    virtual HRESULT DoVerb(LONG verb, MSG* message, IOleClientSite* activeSite, LONG lindex, HWND parent,
                           const RECT* position) = 0;
    virtual HRESULT EnumVerbs(IEnumOLEVERB** verbs) = 0;
    virtual HRESULT Update() = 0;
    // S_OK means up to date and S_FALSE not, so SUCCEEDED cannot tell them apart.
    virtual HRESULT IsUpToDate() = 0;
    virtual HRESULT GetUserClassID(CLSID* clsid) = 0;
    virtual HRESULT GetUserType(DWORD formOfType, LPOLESTR* userType) = 0;
    virtual HRESULT SetExtent(DWORD drawAspect, SIZEL* size) = 0;
    virtual HRESULT GetExtent(DWORD drawAspect, SIZEL* size) = 0;
    virtual HRESULT Advise(IAdviseSink* sink, DWORD* connection) = 0;
    virtual HRESULT Unadvise(DWORD connection) = 0;
    virtual HRESULT EnumAdvise(IEnumSTATDATA** advises) = 0;
    virtual HRESULT GetMiscStatus(DWORD aspect, DWORD* status) = 0;
    virtual HRESULT SetColorScheme(LOGPALETTE* palette) = 0;

protected:
    ~IOleObject() = default;
};

class IViewObject : public IUnknown {
public:
    static constexpr IID kIid = {0x0000010D, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
    // metafileBounds counts only when drawDc is a metafile. keepDrawing may be null; when given,
    // it is called during long drawing and a zero answer stops it.
    virtual HRESULT Draw(DWORD drawAspect, LONG lindex, void* aspect, DVTARGETDEVICE* target, HDC targetDc,
                         HDC drawDc, const RECTL* bounds, const RECTL* metafileBounds,
                         BOOL (*keepDrawing)(ULONG_PTR), ULONG_PTR keepDrawingArgument) = 0;
    virtual HRESULT GetColorSet(DWORD drawAspect, LONG lindex, void* aspect, DVTARGETDEVICE* target,
                                HDC targetDc, LOGPALETTE** colorSet) = 0;
    virtual HRESULT Freeze(DWORD drawAspect, LONG lindex, void* aspect, DWORD* freeze) = 0;
    // Takes the key that Freeze gave out.
    virtual HRESULT Unfreeze(DWORD freeze) = 0;
    // A view holds one sink: a new call replaces the earlier one, and null removes it.
    virtual HRESULT SetAdvise(DWORD aspects, DWORD advf, IAdviseSink* sink) = 0;
    virtual HRESULT GetAdvise(DWORD* aspects, DWORD* advf, IAdviseSink** sink) = 0;

protected:
    ~IViewObject() = default;
};

class IViewObject2 : public IViewObject {
public:
    static constexpr IID kIid = {0x00000127, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
    virtual HRESULT GetExtent(DWORD drawAspect, LONG lindex, DVTARGETDEVICE* target, SIZEL* size) = 0;

protected:
    ~IViewObject2() = default;
};

class IPersist : public IUnknown {
public:
    static constexpr IID kIid = {0x0000010C, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
    virtual HRESULT GetClassID(CLSID* clsid) = 0;

protected:
    ~IPersist() = default;
};

class IPersistStorage : public IPersist {
public:
    static constexpr IID kIid = {0x0000010A, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
    // S_OK means changed and S_FALSE unchanged; testing with SUCCEEDED would call every object
    // dirty.
    virtual HRESULT IsDirty() = 0;
    // An object gets either InitNew or Load, once, before anything is saved.
    virtual HRESULT InitNew(IStorage* storage) = 0;
    virtual HRESULT Load(IStorage* storage) = 0;
    // After Save the object must not write to its storage until SaveCompleted. sameAsLoad tells
    // that the target is the storage it was loaded from.
    virtual HRESULT Save(IStorage* storage, BOOL sameAsLoad) = 0;
    virtual HRESULT SaveCompleted(IStorage* newStorage) = 0;
    // The object drops its storage and everything opened from it; SaveCompleted with a storage
    // gives it one again.
    virtual HRESULT HandsOffStorage() = 0;

protected:
    ~IPersistStorage() = default;
};

// Advise holders: keep the container's sinks by connection number and pass
// the object's notifications on to each of them.
HRESULT CreateOleAdviseHolder(IOleAdviseHolder** holder);
// The caller owns the new holder and releases it.
HRESULT CreateDataAdviseHolder(IDataAdviseHolder** holder);

// Writes the object's class into the storage, then the object's own data
// (IPersistStorage::Save). Committing the storage is the caller's.
HRESULT OleSave(IPersistStorage* object, IStorage* storage, BOOL sameAsLoad);
// Creates the object of the class the storage names, loads it from the
// storage, gives it the client site, and answers the interface asked for.
HRESULT OleLoad(IStorage* storage, REFIID iid, IOleClientSite* site, void** object);

// The class's verbs from its registry key "CLSID\{class}\Verb" (values
// "name,menu flags,attributes" under the verb numbers); OLEOBJ_E_NOVERBS
// without that key or with no verb in it.
HRESULT OleRegEnumVerbs(REFCLSID clsid, IEnumOLEVERB** verbs);
// The class's misc status for an aspect from "CLSID\{class}\MiscStatus" (its
// default value, or the subkey named by the aspect's number); 0 and S_OK
// when the class is registered without a status.
HRESULT OleRegGetMiscStatus(REFCLSID clsid, DWORD aspect, DWORD* status);
