// Dictionaries of the extension API: the named objects dictionary stepped in key order, search
// with set-next, entries added, removed and renamed, and what fails.
#include "CFxBagFilerImpl.h"
#include "FxApiTestFixture.h"
#include "FxDbExtensions.h"
#include "OdDbDictionary.h"
#include "OdDbXrecord.h"
#include "kvt_resbufW.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace {

using fxapitest::ApiDocumentTest;

// Runs the dictionary functions of the API on a real drawing, with objects addressed by a two-part
// name as the API passes it. NameOf turns an object id into such a name, and KeyOf goes the other
// way, from a returned chain to the key its object has in a dictionary, freeing the chain as it
// does so. SetUp attaches the document and puts a dictionary of three records under the named
// objects dictionary. Stepping keeps its position between calls, so the order of calls within a
// test matters.
struct Name {
    int64_t value[2] = {0, 0};
};

Name NameOf(const OdDbObjectId& id) {
    Name name;
    CFxAPI::GetEntityName(id, name.value);
    return name;
}

class DictionariesTest : public ApiDocumentTest {
protected:
    void SetUp() override {
        ApiDocumentTest::SetUp();
        // Registration outlives a single test while SetUp runs before each one, so the class is
        // registered only when it is not found.
        if (!odrxFindClass(OdString("CFxBagFilerImpl")))
            CFxBagFilerImpl::rxInit();
        api->AttachDocument(document.get());
        // Changed objects drop their cached chains, as in the program.
        InitDbExtensions();
        ASSERT_EQ(api->NamedObjDict(root.value), 5100);
        // A dictionary of three records under the named objects dictionary.
        OdDbDictionaryPtr named =
            OdDbDictionary::cast(db->getNamedObjectsDictionaryId().openObject(OdDb::kForWrite));
        OdDbDictionaryPtr mine = OdDbDictionary::createObject();
        dictionaryId = named->setAt(OdString("MINE"), mine);
        // Inserted out of key order on purpose: stepping must give A, B, C, and records[2] is the
        // record under "A".
        for (const char* key : {"B", "C", "A"})
            records.push_back(mine->setAt(OdString(key), OdDbXrecord::createObject()));
        dictionary = NameOf(dictionaryId);
    }
    // The key under which the chain's object sits in the dictionary, "null" for no chain.
    std::string KeyOf(kvt_resbufW* chain, const OdDbObjectId& in) {
        if (!chain)
            return "null";
        EXPECT_EQ(chain->restype, -1);
        // The second part of the name holds the object's stub pointer. It has to be read before
        // the chain is released on the next line.
        const OdDbObjectId id(reinterpret_cast<OdDbStub*>(chain->value.name[1]));
        api->RelRbW(chain);
        return OdDbDictionary::cast(in.openObject())->nameAt(id).toUtf8();
    }
    std::string Step(bool rewind) {
        return KeyOf(api->DictNextW(dictionary.value, rewind ? 1 : 0), dictionaryId);
    }

    Name root;
    Name dictionary;
    OdDbObjectId dictionaryId;
    std::vector<OdDbObjectId> records;
};

TEST_F(DictionariesTest, TheNamedObjectsDictionaryStepsInKeyOrderToNull) {
    std::vector<std::string> keys;
    // Only the first call rewinds. KeyOf frees each chain, and the next one comes from a new call
    // and not from a link in the old one.
    for (kvt_resbufW* chain = api->DictNextW(root.value, 1); chain; chain = api->DictNextW(root.value, 0))
        keys.push_back(KeyOf(chain, db->getNamedObjectsDictionaryId()));
    ASSERT_FALSE(keys.empty());
    std::vector<std::string> lower = keys;
    // Key order ignores case, so sorting is checked on a lowered copy, while the searches below
    // use the keys as stored.
    for (std::string& key : lower)
        std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
    EXPECT_TRUE(std::is_sorted(lower.begin(), lower.end()));
    EXPECT_NE(std::find(keys.begin(), keys.end(), "APPDATA"), keys.end());
    EXPECT_NE(std::find(keys.begin(), keys.end(), "MINE"), keys.end());
    EXPECT_EQ(api->DictNextW(root.value, 0), nullptr) << "stays at the end";
}

TEST_F(DictionariesTest, SteppingStartsWithRewindAndFollowsSetNext) {
    EXPECT_EQ(Step(false), "null") << "no step before a rewind";
    EXPECT_EQ(Step(true), "A");
    EXPECT_EQ(Step(false), "B");
    // The lower-case "b" finds the entry "B", so the search ignores case as well.
    EXPECT_EQ(KeyOf(api->DictSearchW(dictionary.value, u"b", 1), dictionaryId), "B");
    EXPECT_EQ(Step(false), "C");
    // The position is already past C, the last key. Had this search moved it, the next step would
    // give "B" and not null.
    EXPECT_EQ(KeyOf(api->DictSearchW(dictionary.value, u"A", 0), dictionaryId), "A");
    EXPECT_EQ(Step(false), "null") << "a search without set-next leaves the position";
    EXPECT_EQ(api->DictSearchW(dictionary.value, u"Z", 1), nullptr);
}

TEST_F(DictionariesTest, AddRemoveAndRename) {
    // Added with a null owner id, so the record sits in no dictionary until DictAddW puts it
    // there.
    OdDbObjectId loose = db->addOdDbObject(OdDbXrecord::createObject(), OdDbObjectId());
    const Name object = NameOf(loose);
    EXPECT_EQ(api->DictAddW(dictionary.value, u"a", object.value), -5001) << "key taken in another case";
    // The refused add must not replace the record already stored under "A".
    EXPECT_EQ(OdDbDictionary::cast(dictionaryId.openObject())->getAt(OdString("A")), records[2]);
    EXPECT_EQ(api->DictAddW(dictionary.value, u"D", object.value), 5100);
    EXPECT_EQ(KeyOf(api->DictSearchW(dictionary.value, u"D", 0), dictionaryId), "D");

    EXPECT_EQ(api->DictRenameW(dictionary.value, u"D", u"A"), -5001) << "new key taken";
    EXPECT_EQ(api->DictRenameW(dictionary.value, u"Q", u"R"), -5001) << "old key missing";
    EXPECT_EQ(api->DictRenameW(dictionary.value, u"D", u"E"), 5100);
    EXPECT_EQ(api->DictSearchW(dictionary.value, u"D", 0), nullptr);
    const Name line = NameOf(AddLine());
    // An object that is no dictionary gives 0 here, not the -5001 of a missing or taken key;
    // callers can tell the two apart.
    EXPECT_EQ(api->DictRenameW(line.value, u"D", u"E"), 0) << "no dictionary";

    Name removed;
    EXPECT_EQ(api->DictRemoveW(dictionary.value, u"E", removed.value), 5100);
    // The second part identifies the object, so comparing it shows that the removed entry is the
    // record added above.
    EXPECT_EQ(removed.value[1], object.value[1]);
    EXPECT_EQ(api->DictSearchW(dictionary.value, u"E", 0), nullptr);
    kvt_resbufW* still = api->EntGetW(removed.value, 0);
    EXPECT_NE(still, nullptr) << "the removed object stays readable";
    api->RelRbW(still);
    EXPECT_EQ(api->DictRemoveW(dictionary.value, u"E", removed.value), -5001);
    EXPECT_EQ(db->getERRNO(), 0) << "dictionary failures set no error number";
}

TEST_F(DictionariesTest, WhatIsNoDictionaryOrNoDrawingFails) {
    const Name line = NameOf(AddLine());
    // A name that belongs to no object in the drawing; the calls must refuse it with their usual
    // failure answers.
    const int64_t forged[2] = {0, 4242};
    Name out;
    EXPECT_EQ(api->DictNextW(line.value, 1), nullptr);
    EXPECT_EQ(api->DictSearchW(forged, u"A", 0), nullptr);
    EXPECT_EQ(api->DictAddW(line.value, u"K", line.value), -5001);
    EXPECT_EQ(api->DictRemoveW(forged, u"A", out.value), -5001);
    EXPECT_EQ(api->DictRenameW(forged, u"A", u"B"), -5001);
    // Never attached to a document, so even a valid name from another API object gets it nowhere.
    CKVTWrapper unbound;
    EXPECT_EQ(unbound.NamedObjDict(out.value), -5001);
    EXPECT_EQ(unbound.DictNextW(root.value, 1), nullptr);
    // The ANSI twins convert and give the same answers.
    kvt_resbufA* ansi = api->DictSearchA(dictionary.value, "C", 0);
    ASSERT_NE(ansi, nullptr);
    EXPECT_EQ(ansi->restype, -1);
    // Chains from the ANSI functions go back through RelRbA, those from the wide ones through
    // RelRbW.
    api->RelRbA(ansi);
    EXPECT_EQ(api->DictRenameA(dictionary.value, "C", "A"), -5001);
}

} // namespace
