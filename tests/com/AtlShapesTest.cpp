/*
 * Tests the ATL-style templates for objects, smart pointers, class factories, connection points
 * and enumerators through small COM classes built on them. The checks read what callers of COM
 * depend on: reference counts, the module's lock count, cookies, result codes and whether out
 * pointers are cleared. Objects come out of CreateInstance with a count of zero, so a test first
 * gives them an owner, either a smart pointer or an AddRef that it later matches with Release. The
 * counters in the globals run on from test to test and are therefore compared with a value taken
 * just before. Sinks may change the list of connections while it is being fired, which is the
 * least obvious behaviour covered here.
 */
#include "FxAtlConnections.h"
#include "FxAtlEnum.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

// The protected destructor keeps code from deleting an object through the interface; its life ends
// through Release. The other test interfaces do the same.
class IThing : public IUnknown {
public:
    static constexpr IID kIid = {0x11111111, 0x1, 0x1, {1, 2, 3, 4, 5, 6, 7, 8}};
    virtual int Value() = 0;

protected:
    ~IThing() = default;
};

class IOther : public IUnknown {
public:
    static constexpr IID kIid = {0x22222222, 0x2, 0x2, {1, 2, 3, 4, 5, 6, 7, 8}};
    virtual int Other() = 0;

protected:
    ~IOther() = default;
};

class ISink : public IUnknown {
public:
    static constexpr IID kIid = {0x33333333, 0x3, 0x3, {1, 2, 3, 4, 5, 6, 7, 8}};
    virtual void Fired() = 0;

protected:
    ~ISink() = default;
};

// Returned by FinalConstruct of CThing, so a test can make creation fail. It is shared by the
// tests and has to be set back to S_OK.
int g_finalConstructResult = S_OK;
// Goes up by one in each FinalRelease of a CThing, which shows a deletion without touching the
// deleted object.
int g_destroyed = 0;

// IThing and IOther each bring an IUnknown of their own. The first entry of the map decides which
// one is the object's identity, so changing the order of the entries changes that pointer. The
// connection point is not in the map, so QueryInterface does not find it and the test reaches it
// by conversion.
class CThing : public CComObjectRootEx<CComMultiThreadModel>,
               public IThing,
               public IOther,
               public IConnectionPointImpl<CThing, &ISink::kIid> {
public:
    BEGIN_COM_MAP(CThing)
    COM_INTERFACE_ENTRY(IThing)
    COM_INTERFACE_ENTRY(IOther)
    END_COM_MAP()

    HRESULT FinalConstruct() { return g_finalConstructResult; }
    void FinalRelease() { ++g_destroyed; }
    int Value() override { return 7; }
    int Other() override { return 8; }
};

const CLSID kClsidThing = {0x44444444, 0x4, 0x4, {1, 2, 3, 4, 5, 6, 7, 8}};
// Adds the class id and class object creation to CThing, for the test that goes through a class
// factory. The others create CThing directly.
class CThingClass : public CThing, public CComCoClass<CThingClass, &kClsidThing> {};

// A sink that counts its calls and may unadvise itself or another when called.
class CSink : public CComObjectRootEx<CComMultiThreadModel>, public ISink {
public:
    BEGIN_COM_MAP(CSink)
    COM_INTERFACE_ENTRY(ISink)
    END_COM_MAP()
    void Fired() override {
        ++calls;
        // The cookie is set to zero before Unadvise is called, so the sink drops a connection once
        // and a later firing only counts.
        if (point && cookieToDrop)
            point->Unadvise(std::exchange(cookieToDrop, 0));
    }
    int calls = 0;
    // Not counted, so the test has to keep the object behind it alive for as long as the sink may
    // be called.
    IConnectionPoint* point = nullptr;
    DWORD cookieToDrop = 0;
};

// Returns the sink with one reference that belongs to the caller. The tests release it last and
// some expect zero back, which shows that nobody else still holds the sink.
CSink* NewSink() {
    CComObject<CSink>* sink = nullptr;
    CComObject<CSink>::CreateInstance(&sink);
    sink->AddRef();
    return sink;
}

} // namespace

TEST(AtlObjectTest, CreateInstanceCountsLocksAndDeletesOnFailure) {
    // The module count may already be above zero, so only the change is checked: one more while
    // the object lives, none after its last Release.
    const LONG locks = AtlModuleLockCount();
    CComObject<CThing>* thing = nullptr;
    ASSERT_EQ(S_OK, CComObject<CThing>::CreateInstance(&thing));
    EXPECT_EQ(0, thing->m_dwRef.load()) << "the caller adds the first reference";
    EXPECT_EQ(locks + 1, AtlModuleLockCount());
    thing->AddRef();
    const int destroyed = g_destroyed;
    thing->Release();
    EXPECT_EQ(destroyed + 1, g_destroyed);
    EXPECT_EQ(locks, AtlModuleLockCount());

    // Creation now fails after the object has been allocated. The out pointer, still holding the
    // address of the deleted first object, must become null, and the lock count must return to its
    // start.
    g_finalConstructResult = E_OUTOFMEMORY;
    EXPECT_EQ(E_OUTOFMEMORY, CComObject<CThing>::CreateInstance(&thing));
    g_finalConstructResult = S_OK;
    EXPECT_EQ(nullptr, thing);
    EXPECT_EQ(locks, AtlModuleLockCount());
}

TEST(AtlObjectTest, InterfaceMapAndSmartPointers) {
    CComObject<CThing>* thing = nullptr;
    CComObject<CThing>::CreateInstance(&thing);
    CComPtr<IThing> first(thing);
    // The object has more than one IUnknown base, so a direct conversion would be ambiguous; going
    // through IThing picks one. The smart pointer then asks that IUnknown for IOther.
    CComQIPtr<IOther> other(static_cast<IUnknown*>(static_cast<IThing*>(thing)));
    ASSERT_TRUE(other);
    EXPECT_EQ(8, other->Other());
    CComPtr<IUnknown> a, b;
    ASSERT_EQ(S_OK, first.QueryInterface(&a.p));
    ASSERT_EQ(S_OK, other.QueryInterface(&b.p));
    EXPECT_EQ(a.p, b.p) << "one IUnknown, the map's first interface";
    // Starts as a value other than null, so that the null afterwards proves that the failed
    // QueryInterface cleared it.
    void* none = reinterpret_cast<void*>(1);
    EXPECT_EQ(E_NOINTERFACE, first->QueryInterface(ISink::kIid, &none));
    EXPECT_EQ(nullptr, none);
    // One reference each for first, other, a and b; the refused query added none.
    EXPECT_EQ(4, thing->m_dwRef.load());

    CComBSTR text(u"abc");
    // The copy gets a string of its own. With a shared one both destructors would free the same
    // memory.
    CComBSTR copy = text;
    EXPECT_NE(text.m_str, copy.m_str);
    EXPECT_EQ(3u, copy.Length());
    CComVariant value(u"42");
    EXPECT_EQ(S_OK, value.ChangeType(VT_I4));
    EXPECT_EQ(42, value.lVal);
    try {
        AtlThrow(E_FAIL);
    } catch (const CAtlException& error) {
        EXPECT_EQ(E_FAIL, static_cast<HRESULT>(error));
    }
}

TEST(AtlObjectTest, ClassFactoryAndAggregationIdentity) {
    CComPtr<IUnknown> classObject;
    ASSERT_EQ(S_OK, CThingClass::CreateClassObject(&classObject.p));
    CComQIPtr<IClassFactory> factory(classObject.p);
    ASSERT_TRUE(factory);
    // The class factory has to check the out pointer before writing to it.
    EXPECT_EQ(E_POINTER, factory->CreateInstance(nullptr, IThing::kIid, nullptr));

    // An outer object whose QueryInterface hands everything but IUnknown on.
    struct Outer : IUnknown {
        HRESULT QueryInterface(REFIID iid, void** object) override {
            if (iid == IID_IUnknown) {
                *object = this;
                AddRef();
                return S_OK;
            }
            return inner->QueryInterface(iid, object);
        }
        // The object lives on the stack, so the count starts at one for the test itself and zero
        // deletes nothing.
        ULONG AddRef() override { return ++refs; }
        ULONG Release() override { return --refs; }
        IUnknown* inner = nullptr;
        ULONG refs = 1;
    } outer;

    void* object = reinterpret_cast<void*>(1);
    // When aggregating, only IUnknown may be asked for, since the outer object needs the inner
    // one's own IUnknown to control its life. Another interface is refused and the out pointer
    // cleared.
    EXPECT_EQ(CLASS_E_NOAGGREGATION, factory->CreateInstance(&outer, IThing::kIid, &object));
    EXPECT_EQ(nullptr, object);
    ASSERT_EQ(S_OK, factory->CreateInstance(&outer, IID_IUnknown, reinterpret_cast<void**>(&outer.inner)));
    IThing* thing = nullptr;
    // Asked through its own IUnknown, the inner object hands out IThing, and the reference is
    // counted on the outer object, which goes from 1 to 2.
    ASSERT_EQ(S_OK, outer.inner->QueryInterface(IThing::kIid, reinterpret_cast<void**>(&thing)));
    EXPECT_EQ(7, thing->Value());
    EXPECT_EQ(2u, outer.refs) << "the contained object counts on the outer one";
    IUnknown* identity = nullptr;
    // The same question asked through IThing goes to the outer object, which answers with itself.
    thing->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity));
    EXPECT_EQ(static_cast<IUnknown*>(&outer), identity) << "the inner object answers with the outer identity";
    identity->Release();
    thing->Release();
    const int destroyed = g_destroyed;
    // The two releases above went to the outer object. This one drops the single reference on the
    // inner object's own count and so destroys it.
    outer.inner->Release();
    EXPECT_EQ(destroyed + 1, g_destroyed);

    const LONG locks = AtlModuleLockCount();
    factory->LockServer(TRUE);
    EXPECT_EQ(locks + 1, AtlModuleLockCount());
    factory->LockServer(FALSE);
    EXPECT_EQ(locks, AtlModuleLockCount());
}

TEST(ConnectionPointTest, SlotsCookiesGrowthAndUnadviseWhileFiring) {
    CComObject<CThing>* thing = nullptr;
    CComObject<CThing>::CreateInstance(&thing);
    CComPtr<IThing> keep(thing);
    IConnectionPoint* point = thing;
    std::vector<CSink*> sinks;
    std::vector<DWORD> cookies;
    // The first four sinks fill the initial slots and the fifth makes the list double to eight.
    // The cookies are the slot numbers counted from 1.
    for (int i = 0; i < 5; ++i) {
        sinks.push_back(NewSink());
        DWORD cookie = 0;
        ASSERT_EQ(S_OK, point->Advise(static_cast<ISink*>(sinks.back()), &cookie));
        cookies.push_back(cookie);
    }
    EXPECT_EQ((std::vector<DWORD>{1, 2, 3, 4, 5}), cookies);
    EXPECT_EQ(8, thing->m_vec.GetSize()) << "four slots, then doubled";
    EXPECT_EQ(S_OK, point->Unadvise(1));
    EXPECT_EQ(CONNECT_E_NOCONNECTION, point->Unadvise(1)) << "an empty slot";
    EXPECT_EQ(CONNECT_E_NOCONNECTION, point->Unadvise(99));
    DWORD reused = 0;
    // Slot 1 was emptied above and is the first free one, so the new connection gets its cookie
    // again. A cookie therefore identifies a connection only until it is unadvised.
    point->Advise(static_cast<ISink*>(sinks[0]), &reused);
    EXPECT_EQ(1u, reused);

    // Sink 2 drops itself and sink 3 when called: 3 is not called any more.
    sinks[1]->point = point;
    sinks[1]->cookieToDrop = cookies[2];
    // The slots are called in order, so the sink in slot 2 empties slot 3 before the firing gets
    // there; the sink in slot 5 is still called. The pointer handed in has to be cast to ISink
    // first and only then to CSink, because the stored IUnknown is the one belonging to ISink.
    thing->FireEach(
        [](IUnknown* sink) { static_cast<ISink*>(static_cast<CSink*>(static_cast<ISink*>(sink)))->Fired(); });
    EXPECT_EQ(1, sinks[0]->calls);
    EXPECT_EQ(1, sinks[1]->calls);
    EXPECT_EQ(0, sinks[2]->calls);
    EXPECT_EQ(1, sinks[4]->calls);

    CComObject<CThing>* notASink = nullptr;
    CComObject<CThing>::CreateInstance(&notASink);
    CComPtr<IThing> keepOther(notASink);
    DWORD cookie = 7;
    // The object has no ISink, so it is refused, and the cookie goes from 7 to 0 to keep the
    // caller from using an old value.
    EXPECT_EQ(CONNECT_E_CANNOTCONNECT, point->Advise(static_cast<IThing*>(notASink), &cookie));
    EXPECT_EQ(0u, cookie);
    // Cookie 3 is left out because the sink in slot 2 already dropped it during the firing.
    for (DWORD c : {1u, 2u, 4u, 5u})
        EXPECT_EQ(S_OK, point->Unadvise(c));
    for (CSink* sink : sinks)
        EXPECT_EQ(0u, sink->Release()) << "every reference the point took was given back";
}

namespace {

// Has no methods of its own; its id alone is needed, to give the source a second connection point.
class IOtherSink : public IUnknown {
public:
    static constexpr IID kIid = {0x55555555, 0x5, 0x5, {1, 2, 3, 4, 5, 6, 7, 8}};

protected:
    ~IOtherSink() = default;
};

// An object with two connection points in its container's map.
class CSource : public CComObjectRootEx<CComMultiThreadModel>,
                public IThing,
                public IConnectionPointContainerImpl<CSource>,
                public IConnectionPointImpl<CSource, &ISink::kIid>,
                public IConnectionPointImpl<CSource, &IOtherSink::kIid> {
public:
    BEGIN_COM_MAP(CSource)
    COM_INTERFACE_ENTRY(IThing)
    COM_INTERFACE_ENTRY(IConnectionPointContainer)
    END_COM_MAP()
    BEGIN_CONNECTION_POINT_MAP(CSource)
    CONNECTION_POINT_ENTRY(ISink::kIid)
    CONNECTION_POINT_ENTRY(IOtherSink::kIid)
    END_CONNECTION_POINT_MAP()

    int Value() override { return 1; }
    using SinkPoint = IConnectionPointImpl<CSource, &ISink::kIid>;
};

// A sink that advises another sink on its point when it is first called.
class CAdvisingSink : public CSink {
public:
    void Fired() override {
        CSink::Fired();
        // The pointer is set to null while advising, so only the first call adds a sink. The
        // cookie is thrown away; the test knows it from the slot number.
        if (point && late) {
            DWORD cookie = 0;
            point->Advise(static_cast<ISink*>(std::exchange(late, nullptr)), &cookie);
        }
    }
    // Not counted and null after its first use, so the test keeps its own pointer to the late
    // sink.
    CSink* late = nullptr;
};

} // namespace

TEST(ConnectionPointTest, ContainerFindsAndListsItsPointsAndEnumeratesSnapshots) {
    CComObject<CSource>* source = nullptr;
    CComObject<CSource>::CreateInstance(&source);
    CComPtr<IThing> keep(source);
    CComQIPtr<IConnectionPointContainer> container(keep.p);
    ASSERT_TRUE(container);

    CComPtr<IConnectionPoint> point;
    ASSERT_EQ(S_OK, container->FindConnectionPoint(ISink::kIid, &point.p));
    IID iid{};
    point->GetConnectionInterface(&iid);
    EXPECT_EQ(ISink::kIid, iid);
    CComPtr<IConnectionPoint> other;
    ASSERT_EQ(S_OK, container->FindConnectionPoint(IOtherSink::kIid, &other.p));
    other->GetConnectionInterface(&iid);
    EXPECT_EQ(IOtherSink::kIid, iid);
    CComPtr<IConnectionPoint> none;
    // The source does implement IThing, but no connection point is listed for it, and that is what
    // decides here.
    EXPECT_EQ(CONNECT_E_NOCONNECTION, container->FindConnectionPoint(IThing::kIid, &none.p));
    EXPECT_EQ(nullptr, none.p);
    CComPtr<IConnectionPointContainer> back;
    ASSERT_EQ(S_OK, point->GetConnectionPointContainer(&back.p));
    EXPECT_EQ(container.p, back.p);

    CComPtr<IEnumConnectionPoints> points;
    ASSERT_EQ(S_OK, container->EnumConnectionPoints(&points.p));
    IConnectionPoint* listed[3] = {};
    ULONG fetched = 0;
    // Three are asked for and two exist, so the result is S_FALSE with fetched at 2. The order is
    // that of the connection point map, and each pointer carries a reference that the caller
    // releases.
    EXPECT_EQ(S_FALSE, points->Next(3, listed, &fetched));
    ASSERT_EQ(2u, fetched);
    EXPECT_EQ(point.p, listed[0]);
    EXPECT_EQ(other.p, listed[1]);
    listed[0]->Release();
    listed[1]->Release();

    // Connections: sinks in cookies 1 and 3, slot 2 emptied.
    CSink* sinks[] = {NewSink(), NewSink(), NewSink()};
    DWORD cookies[3] = {};
    for (int i = 0; i < 3; ++i)
        point->Advise(static_cast<ISink*>(sinks[i]), &cookies[i]);
    point->Unadvise(cookies[1]);
    CComPtr<IEnumConnections> connections;
    // The snapshot leaves out the empty slot 2 and holds the connections with cookies 1 and 3,
    // with references of its own to both sinks.
    ASSERT_EQ(S_OK, point->EnumConnections(&connections.p));
    point->Unadvise(cookies[0]); // the snapshot is not changed by later unadvising
    CONNECTDATA data[3] = {};
    EXPECT_EQ(S_OK, connections->Next(1, data, &fetched));
    CComPtr<IEnumConnections> clone;
    // Cloned after one element was read, so both enumerators now stand before cookie 3, and
    // reading it from one must not move the other.
    ASSERT_EQ(S_OK, connections->Clone(&clone.p));
    // Written behind the first element; three are asked for, one is left.
    EXPECT_EQ(S_FALSE, connections->Next(3, data + 1, &fetched));
    ASSERT_EQ(1u, fetched);
    EXPECT_EQ(1u, data[0].dwCookie);
    EXPECT_EQ(3u, data[1].dwCookie);
    EXPECT_EQ(static_cast<IUnknown*>(static_cast<ISink*>(sinks[2])), data[1].pUnk);
    data[0].pUnk->Release();
    data[1].pUnk->Release();
    EXPECT_EQ(S_OK, clone->Next(1, data, &fetched)) << "the clone stands where the original stood";
    EXPECT_EQ(3u, data[0].dwCookie);
    data[0].pUnk->Release();
    EXPECT_EQ(S_FALSE, clone->Skip(1));

    // Both enumerators hold references to the sinks, so they have to go before the final counts
    // can be zero.
    connections.Release();
    clone.Release();
    point->Unadvise(cookies[2]);
    for (CSink* sink : sinks)
        EXPECT_EQ(0u, sink->Release()) << "the snapshots gave back their references";
}

TEST(ConnectionPointTest, ASinkAdvisedIntoANewSlotDuringAFiringIsNotCalledByIt) {
    CComObject<CSource>* source = nullptr;
    CComObject<CSource>::CreateInstance(&source);
    CComPtr<IThing> keep(source);
    // The source has two connection point bases, so a plain conversion to IConnectionPoint would
    // be ambiguous; the alias names the one for ISink.
    CSource::SinkPoint* point = source;
    CComObject<CAdvisingSink>* first = nullptr;
    CComObject<CAdvisingSink>::CreateInstance(&first);
    first->AddRef();
    // Exactly four sinks, to fill the initial slots. With fewer, the late sink would land in a
    // free slot and the list would not have to grow.
    std::vector<CSink*> sinks{first, NewSink(), NewSink(), NewSink()};
    DWORD cookie = 0;
    for (CSink* sink : sinks)
        point->Advise(static_cast<ISink*>(sink), &cookie);
    CSink* late = NewSink();
    first->point = point;
    first->late = late; // lands in slot 5: the list grows during the firing
    auto fire = [](IUnknown* sink) { static_cast<CSink*>(static_cast<ISink*>(sink))->Fired(); };
    point->FireEach(fire);
    EXPECT_NE(nullptr, point->m_vec.GetUnknown(5)) << "the late sink took slot 5";
    EXPECT_EQ(0, late->calls);
    // The first sink has no late sink left to add, so this firing runs over the five connections
    // as they are.
    point->FireEach(fire);
    EXPECT_EQ(1, late->calls) << "the next firing calls it";
    // The cookies equal the slots 1 to 5, the last being the late sink's. The connections have to
    // go before the test gives up its own references.
    for (DWORD c = 1; c <= 5; ++c)
        point->Unadvise(c);
    late->Release();
    for (CSink* sink : sinks)
        sink->Release();
}

namespace {

// The enumerator hands out its elements as IDispatch variants, so an item needs nothing more than
// that interface and a reference count.
class CItem : public CComObjectRootEx<CComMultiThreadModel>, public IDispatch {
public:
    BEGIN_COM_MAP(CItem)
    COM_INTERFACE_ENTRY(IDispatch)
    END_COM_MAP()
    HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID, REFIID, LCID, uint16_t, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return E_NOTIMPL;
    }
};

using ItemMap = std::map<int, IDispatch*>;

} // namespace

TEST(EnumeratorTest, NextSkipShortAndCloneOutliveTheCollection) {
    ItemMap items;
    for (int i = 0; i < 3; ++i) {
        CComObject<CItem>* item = nullptr;
        CComObject<CItem>::CreateInstance(&item);
        // The map holds plain pointers and counts nothing, so each item gets its reference by
        // hand; it is released by hand below.
        item->AddRef();
        items[i] = item;
    }
    using Holder = CComObject<CFxReferencingCollectionHolder<ItemMap>>;
    Holder* holder = nullptr;
    Holder::CreateInstance(&holder);
    // Has to come before the items are released. The holder takes its own copy of the map and its
    // own references, which from then on keep the items alive.
    holder->Hold(items);
    CComObject<CComEnumOnSTL<IEnumVARIANT, ItemMap>>* enumerator = nullptr;
    CComObject<CComEnumOnSTL<IEnumVARIANT, ItemMap>>::CreateInstance(&enumerator);
    // The enumerator walks the holder's copy, not the map of the test, and keeps the holder alive
    // through the unknown it is given. The test itself takes no reference to the holder.
    enumerator->Init(holder->GetUnknown(), holder->m_coll);
    CComPtr<IEnumVARIANT> list(enumerator);
    for (auto& item : items)
        item.second->Release(); // the collection is gone; the holder keeps them
    items.clear();

    // Left uninitialized: only the elements that Next reports as fetched hold a value, and only
    // those are cleared. Clearing one releases the item in it.
    VARIANT got[4];
    ULONG fetched = 0;
    ASSERT_EQ(S_OK, list->Next(1, got, &fetched));
    EXPECT_EQ(VT_DISPATCH, got[0].vt);
    VariantClear(&got[0]);
    CComPtr<IEnumVARIANT> clone;
    ASSERT_EQ(S_OK, list->Clone(&clone.p));
    // Four are asked for and two are left after the first read, so the result is S_FALSE with two
    // elements.
    EXPECT_EQ(S_FALSE, list->Next(4, got, &fetched));
    EXPECT_EQ(2u, fetched);
    VariantClear(&got[0]);
    VariantClear(&got[1]);
    // Two elements are left in the clone, so skipping five runs past the end.
    EXPECT_EQ(S_FALSE, clone->Skip(5)) << "the clone starts where the original stood";
    EXPECT_EQ(S_OK, clone->Reset());
    // Skipping exactly the three elements still succeeds and stops at the end; the Next after it
    // finds nothing and must report zero.
    EXPECT_EQ(S_OK, clone->Skip(3));
    EXPECT_EQ(S_FALSE, clone->Next(1, got, &fetched));
    EXPECT_EQ(0u, fetched);
}
