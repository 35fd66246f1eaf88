#pragma once
// Drawings of the program's database class saved into a temporary folder, with a save
// environment that records what a save asks for and can make any one of its steps fail.

#include "CFxDatabaseImpl.h"
#include "CFxSaveEnvironment.h"
#include "OdDbHostAppServices.h"
#include "OdEditorImpl.h"
#include "OdRxObjectImpl.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// Readable texts in test messages.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

class FxSavingHostServices : public OdDbHostAppServices {
public:
    OdRxClass* databaseClass() const override { return CFxDatabaseImpl::desc(); }
};

// Records the calls of a save; failAt names the step that fails: "write" (the writer throws),
// "memory" (the writer runs out of memory),
// "short write" (half the bytes reach the file, then the writer throws), "disk full" (the writer
// fails as on a full disk, errno ENOSPC), "duplicate",
// "replace", "companion lost" (the written companion is gone before the move).
class FxRecordingSaveEnvironment : public CFxSaveEnvironment {
public:
    bool RasterPreview() override { return rasterPreview; }
    int DxfPrecision() override { return 16; }
    CFxString ProgramName() override { return CFxString("Tarvek"); }
    int MessageBox(const CFxString& text, const CFxString& caption, int flags) override;
    void WriteDrawing(OdDbDatabase* db, OdStreamBuf* stream, OdDb::SaveType type, OdDb::DwgVersion version,
                      bool thumbnail, int precision) override;
    bool CanWrite(const CFxString& fileName) override {
        return writable ? CFxSaveEnvironment::CanWrite(fileName) : false;
    }
    void PrintLine(const CFxString& text) override { lines.push_back(text.toQString()); }
    bool IsFile(const QString& path) override;
    bool Duplicate(const QString& from, const QString& to) override;
    bool Replace(const QString& from, const QString& to) override;

    std::string failAt;
    bool rasterPreview = true;
    bool writable = true; // false: every saved file counts as one that cannot be written again

    struct Message {
        QString text, caption;
        int flags;
    };
    std::vector<Message> messages;
    QStringList lines; // what the save said on the command line
    struct Write {
        int saveType;
        bool thumbnail;
        int version;
        QString writingName; // the database extension's name during the write
        bool writingFlag;
    };
    std::vector<Write> writes;
    bool companionLost = false;
    std::function<void()> onWrite; // called when the writer starts
};

// Hears the save notifications.
class FxSaveTraceReactor : public OdEditorReactor {
public:
    void beginSave(OdDbDatabase*, const OdString& name) override {
        trace.push_back("begin " + name.toUtf8());
    }
    void saveComplete(OdDbDatabase*, const OdString& name) override {
        trace.push_back("complete " + name.toUtf8());
    }
    void abortSave(OdDbDatabase*) override { trace.push_back("abort"); }
    std::vector<std::string> trace;
};

class SavingTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    CFxDatabaseImplPtr newDatabase();
    // A path in the temporary folder.
    QString path(const QString& name) const;
    // A file's bytes, or "(absent)".
    static std::string contents(const QString& fileName);
    static void writeText(const QString& fileName, const std::string& text);
    // The names in the temporary folder (or a folder in it) that a write left beside its targets:
    // its companions, "<file name>.XXXXXX.tmp".
    QStringList companions(const QString& folder = QString()) const;
    // The USERS1 mark of the drawing in the file; "(unreadable)" when the file does not open.
    std::string markOf(const QString& fileName);
    static void setMark(CFxDatabaseImpl* db, const char* mark);
    // Sets the own record of db to the file and type.
    static void name(CFxDatabaseImpl* db, const QString& fileName, int type = CFxFileData::kDwg);

    QTemporaryDir dir;
    OdStaticRxObject<FxSavingHostServices> services;
    FxRecordingSaveEnvironment env;
    OdSmartPtr<FxSaveTraceReactor> reactor;
    CFxDatabaseImplPtr db;
};
