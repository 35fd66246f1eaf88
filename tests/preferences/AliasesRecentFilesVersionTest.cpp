// Command aliases of a profile, the recent-files list of the fixed profile, and the look at
// older application-data folders at start-up.
#include "SupportFilesFixture.h"

#include "../common/FxRacingChildren.h"
#include "../common/FxUnprivileged.h"

#include "CFxAppDataManager.h"
#include "CFxScriptedAnswers.h"
#include "CRaDuvuzarer.h"

#include <QMessageBox>
#include <QSet>

#include <functional>

namespace {
QByteArray AliasFile(const char* root, const QByteArray& records) {
    return QByteArray("<?xml version=\"1.0\"?>\n<") + root + ">" + records + "</" + root + ">\n";
}
} // namespace

class CommandAliases : public SupportFilesFixture {
protected:
    CFxString Resolve(const char* name) { return m_profile.ResolveCommandAlias(CFxString(name)); }
    void Reload(const QString& folder) {
        m_profile.GetSystemFilesImpl().SetAliasPath(CFxString(folder));
        m_profile.ReloadCommandAliases();
    }
    CFxProfileImpl m_profile{CFxString("Aliases"), false};
};

TEST_F(CommandAliases, NamesResolveThroughTheFilesOfTheAliasFolder) {
    const QString folder = Home("alias");
    Write(folder + "/a.xml", AliasFile("aliases", "<record alias=\"l\" command=\"line\"/>"
                                                  "<record alias=\"_ZZ\" command=\"zoom\"/>"
                                                  "<record alias=\"X\" command=\"first\"/>"
                                                  "<group><record alias=\"deep\" command=\"no\"/></group>"));
    Write(folder + "/B.xml", AliasFile("anything", "<record alias=\"x\" command=\"second\"/>"
                                                   "<record command=\"nameless\"/>"));
    Write(folder + "/c.xml", "<not xml");
    Write(folder + "/d.txt", AliasFile("aliases", "<record alias=\"T\" command=\"TEXT\"/>"));
    Reload(folder);
    const std::pair<const char*, const char*> cases[] = {
        {" l\n", "LINE"},       // blanks, then line feeds trimmed, then upper-cased
        {"zz", "ZOOM"},         // found with a leading "_"
        {"x", "SECOND"},        // the later file wins, whatever its root is named
        {"", "NAMELESS"},       // a record without an alias
        {"deep", "deep"},       // only children of the root count
        {"t", "t"},             // only "*.xml" files are read
        {"\n l", "\n l"},       // a blank after a line feed stays: no alias, back unchanged
        {" Nope\n", " Nope\n"}, // unmatched: the name as passed
    };
    for (const auto& c : cases)
        EXPECT_EQ(Resolve(c.first), CFxString(c.second)) << c.first;

    Reload(Home("no-such-folder"));
    EXPECT_EQ(Resolve("x"), CFxString("x")) << "the table is read afresh";
}

// A folder that cannot be listed (gone, a file in its place, a link loop, no permission) is named
// with why, and the program's own aliases serve: L still starts LINE.
TEST_F(CommandAliases, AFolderThatCannotBeReadIsNamedAndTheShippedAliasesServe) {
    const QString folder = Home("broken");
    const struct {
        const char* kind;
        std::function<bool()> make;
        const char* why;
    } cases[] = {
        {"gone", [] { return true; }, "the folder does not exist"},
        {"a file", [&] { return QFile(folder).open(QIODevice::WriteOnly); }, "it is a file, not a folder"},
        {"a link loop", [&] { return QFile::link(folder, folder); }, "Too many levels of symbolic links"},
        {"mode 000", [&] { return QDir().mkpath(folder) && QFile::setPermissions(folder, {}); },
         "Permission denied"},
    };
    Write(Install("Default Files/Alias/alias.xml"),
          AliasFile("aliases", "<record alias=\"L\" command=\"LINE\"/>"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::remove(folder);
        QDir(folder).removeRecursively();
        ASSERT_TRUE(c.make());
        // Read as an ordinary user, whom a mode stops, also when the tests run as root.
        ASSERT_TRUE(FxHandToUnprivileged(Home(QString())) && FxHandToUnprivileged(Install(QString())));
        bool failed = false;
        const QString seen = QString::fromStdString(FxRunUnprivileged(
            [&] {
                const std::string said = FxStandardErrorOf([&] { Reload(folder); });
                return Resolve("L").toQString().toStdString() + "\n" + said;
            },
            &failed));
        ASSERT_FALSE(failed);
        EXPECT_TRUE(seen.startsWith("LINE\n")) << seen.toStdString();
        EXPECT_TRUE(
            seen.contains(QStringLiteral("Command alias folder %1/ cannot be read (%2); the program's own "
                                         "aliases of ")
                              .arg(QDir::toNativeSeparators(folder), c.why)))
            << seen.toStdString();
    }
}

class RecentFiles : public SupportFilesFixture {
protected:
    void SetUp() override {
        SupportFilesFixture::SetUp();
        m_manager.Initialize(QString());
    }
    void TearDown() override {
        m_manager.Terminate();
        SupportFilesFixture::TearDown();
    }
    CFxRecentFiles& List() { return *m_manager.GetFixedProfile()->GetRecentFiles(); }
    QString Drawing(int n) {
        const QString path = Home(QStringLiteral("drawings/d%1.dwg").arg(n));
        Write(path, "x");
        return path;
    }
    std::vector<CFxString> Files(const QStringList& paths) {
        std::vector<CFxString> list;
        for (const QString& path : paths)
            list.emplace_back(QDir::toNativeSeparators(path));
        return list;
    }
    QString FixedFile() { return AppData("Profiles/profile_fixed.xml"); }
    static QStringList NativePaths(const QStringList& paths) {
        QStringList native;
        for (const QString& path : paths)
            native << QDir::toNativeSeparators(path);
        return native;
    }
    // The list as the file holds it now.
    QStringList FileList() {
        CFxSettingsImpl store(0, CFxString(FixedFile()), false);
        store.Open();
        QStringList files;
        for (int n = 1;
             store.Contains(CFxString("Recent Files"), CFxString(QStringLiteral("File %1").arg(n))); ++n)
            files << store.GetString(CFxString("Recent Files"), CFxString(QStringLiteral("File %1").arg(n)))
                         .toQString();
        store.Close();
        return files;
    }
};

TEST_F(RecentFiles, NewestFirstAtMostTenSavedAtOnce) {
    EXPECT_EQ(m_manager.FindProfile(CFxString("<<unnamed profile>>"))->GetRecentFiles(), nullptr)
        << "only the fixed profile keeps the list";
    List().AddFile(CFxString(Home("drawings/missing.dwg")));
    EXPECT_TRUE(List().GetFiles().empty()) << "a path without a file is ignored";
    const QString first = Drawing(1);
    const QString second = Drawing(2);
    List().AddFile(CFxString(first));
    List().AddFile(CFxString(second));
    List().AddFile(CFxString(first));
    EXPECT_EQ(List().GetFiles(), Files({first, second})) << "an entry again moves to the front";
    EXPECT_TRUE(Read(FixedFile()).contains("value=\"" + QDir::toNativeSeparators(first) + "\""));

    QString upper = first;
    upper.replace("d1.dwg", "D1.dwg");
    Write(upper, "x");
    List().AddFile(CFxString(upper));
    EXPECT_EQ(List().GetFiles().size(), 3u) << "letter case counts";

    QStringList expected;
    for (int n = 3; n <= 12; ++n) {
        List().AddFile(CFxString(Drawing(n)));
        expected.prepend(Home(QStringLiteral("drawings/d%1.dwg").arg(n)));
    }
    EXPECT_EQ(List().GetFiles(), Files(expected)) << "at ten the oldest goes";
}

// Two copies of the program that started on the same list each open a drawing, which writes the
// list at once: each write makes its session's drawing the head of the list the file holds at that
// moment, so that both are kept, newest first, with the drawings before them. The copies are
// processes of their own, forked from this session: first one after the other (the second read the
// file before the first wrote it), then round after round both at the same instant.
TEST_F(RecentFiles, TwoCopiesOpeningDrawingsAtOnceKeepBoth) {
    const auto opens = [this](const QString& path) {
        return [this, path] {
            List().AddFile(CFxString(path));
            const auto* store = static_cast<CFxSettingsImpl*>(m_manager.GetFixedProfile()->GetSettings());
            return store->WriteFailure().isEmpty() && FileList().value(0) != QString();
        };
    };
    int drawings = 0;
    const QString first = Drawing(++drawings);
    const QString second = Drawing(++drawings);
    {
        FxRacingChild one(opens(first));
        FxRacingChild other(opens(second));
        ASSERT_TRUE(one.WaitReady() && other.WaitReady());
        ASSERT_TRUE(one.Go() && one.Succeeded());
        ASSERT_TRUE(other.Go() && other.Succeeded());
    }
    EXPECT_EQ(FileList(), NativePaths({second, first}));

    constexpr int kRounds = 40;
    int lost = 0;
    for (int round = 0; round < kRounds; ++round) {
        const QStringList before = FileList();
        const QString a = Drawing(++drawings);
        const QString b = Drawing(++drawings);
        ASSERT_TRUE(FxRace({opens(a), opens(b)})) << "round " << round;
        const QStringList after = FileList();
        const bool both =
            after.size() >= 2 && QSet<QString>{after[0], after[1]} ==
                                     QSet<QString>{NativePaths({a, b})[0], NativePaths({a, b})[1]};
        if (!both || after.mid(2) != before.mid(0, CFxRecentFilesImpl::kMaxFiles - 2))
            ++lost;
    }
    EXPECT_EQ(lost, 0) << "of " << kRounds << " rounds";
    m_manager.Terminate();
    m_manager.Initialize(QString());
    EXPECT_EQ(List().GetFiles().size(), std::size_t(CFxRecentFilesImpl::kMaxFiles));
}

// The list reads "File 1", "File 2", ... up to the first gap, with no limit, and the drawings not
// written yet before them; adding trims only at exactly ten. A cleared list stays cleared at the next start.
TEST_F(RecentFiles, LoadUpToTheFirstGap) {
    auto& fixed = static_cast<CFxProfileImpl&>(*m_manager.GetFixedProfile());
    CFxSettings* settings = fixed.GetSettings();
    settings->Open();
    for (int n = 1; n <= 12; ++n)
        settings->SetString(CFxString("Recent Files"), CFxString(QStringLiteral("File %1").arg(n)),
                            CFxString(Drawing(n)));
    fixed.GetRecentFilesImpl().Load(*settings);
    EXPECT_EQ(List().GetFiles().size(), 12u);
    List().AddFile(CFxString(Drawing(13)));
    EXPECT_EQ(List().GetFiles().size(), 13u);
    settings->RemoveKey(CFxString("Recent Files"), CFxString("File 3"));
    fixed.GetRecentFilesImpl().Load(*settings);
    EXPECT_EQ(List().GetFiles(), Files({Drawing(13), Drawing(1), Drawing(2)}))
        << "the two before the gap, and the drawing not written yet (the store is held open)";
    settings->Close();

    List().Clear();
    List().AddFile(CFxString(Drawing(1)));
    settings->Open();
    fixed.GetRecentFilesImpl().Load(*settings);
    settings->Close();
    EXPECT_EQ(List().GetFiles(), Files({Drawing(1)})) << "no entry of the cleared list comes back";
}

TEST(VersionOrder, IsVersionGreater) {
    struct Case {
        const char* a;
        const char* b;
        bool greater;
    };
    const Case cases[] = {{"1.10.0", "1.9.5", true},   {"1.9.5", "1.10.0", false}, {"1.2.3", "1.2.3", false},
                          {"1.2.3.4", "1.2.3", false}, {"1.2.4.0", "1.2.3", true}, {"2", "1.9.9", true},
                          {"1.x.0", "1.0.1", false},   {"1.2b.0", "1.2.0", false}};
    for (const Case& c : cases)
        EXPECT_EQ(CFxProfileManagerImpl::IsVersionGreater(CFxString(c.a), CFxString(c.b)), c.greater)
            << c.a << " > " << c.b;
}

class AppDataVersion : public SupportFilesFixture {
protected:
    void TearDown() override {
        CFxScriptedAnswers::Clear();
        CRaDuvuzarer::clearFlagsOverride();
        CFxAppDataManager::Instance()->SetProgressEnabled(false);
        SupportFilesFixture::TearDown();
    }
    void MakeVersionFolders(const QStringList& names) {
        for (const QString& name : names)
            QDir().mkpath(AppDataBaseFolder() + "/" + QCoreApplication::applicationName() + "/" + name);
    }
    // The version the check settles on, and whether it asked.
    std::pair<QString, bool> Check() {
        const int pending = CFxScriptedAnswers::Pending();
        m_manager.CheckAppDataVersion();
        return {m_manager.GetAppDataVersion().toQString(), CFxScriptedAnswers::Pending() < pending};
    }
};

TEST_F(AppDataVersion, OnlyARealOlderFolderAsks) {
    struct Case {
        const char* name;
        QStringList folders;
        int answer;
        int flags;
        QString version;
        bool asked;
        bool progress;
    };
    const Case cases[] = {
        {"this version's folder exists", {"1.1.9", "1.2.3"}, QMessageBox::No, 0, "1.2.3", false, false},
        {"older only, No", {"1.1.9", "1.0.0", "2.0", "notes"}, QMessageBox::No, 0, "1.1.9", true, false},
        {"older only, Yes", {"1.1.9"}, QMessageBox::Yes, 0, "1.2.3", true, true},
        {"older only, no question", {"1.1.9"}, QMessageBox::No, 2, "1.2.3", false, true},
        {"newer only", {"1.3.0", "1.10.0"}, QMessageBox::No, 0, "1.2.3", false, false},
        {"parts compare as numbers", {"1.2.10", "1.2.2"}, QMessageBox::No, 0, "1.2.2", true, false},
        {"other names are no versions",
         {"1.1", "1.1.x", "a1.1.1", "1..1"},
         QMessageBox::No,
         0,
         "1.2.3",
         false,
         false},
        {"any text may follow a digit", {"1x.0y.9z"}, QMessageBox::No, 0, "1x.0y.9z", true, false},
    };
    for (const Case& c : cases) {
        QDir(AppDataBaseFolder()).removeRecursively();
        MakeVersionFolders(c.folders);
        CFxScriptedAnswers::Clear();
        CFxScriptedAnswers::Push(c.answer);
        CRaDuvuzarer::overrideFlags(c.flags);
        CFxAppDataManager::Instance()->SetProgressEnabled(false);
        const auto [version, asked] = Check();
        EXPECT_EQ(version, c.version) << c.name;
        EXPECT_EQ(asked, c.asked) << c.name;
        EXPECT_EQ(CFxAppDataManager::Instance()->IsProgressEnabled(), c.progress) << c.name;
    }
}
