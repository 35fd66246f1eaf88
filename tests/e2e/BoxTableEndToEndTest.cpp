// Every row of the program's table of boxes (platform/kernel/FxBoxRows.h), driven in the real
// program with the act that reaches it while a script runs: a command of the script itself (a
// batch, or the start-up and exit a batch drives), or an act of the person while a script they
// typed waits at a prompt for them. The test aid says who answered each box: a box the script's own
// command asked takes its default ("the script"), one the person's act asked is the person's.
// A row added to the table fails here until it has its act. That every box goes through the one
// place at all is checked in the program's object files (tests/sources/check_boxes.py).
#include "../../platform/kernel/FxBoxRows.h"
#include "../common/FxReadOnlyFolder.h"
#include "FxMenuFileRuns.h"
#include "FxOleFrameDrawing.h"
#include "FxProbeDialog.h"
#include "FxProgramHome.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <map>

namespace {

// The rows of the program's table, by name.
std::vector<std::string> BoxRows() {
#define FX_BOX_NAME(ID, ANSWERS) #ID,
    return {FX_BOXES(FX_BOX_NAME)};
#undef FX_BOX_NAME
}

// A web server on this machine that answers every request by asking for a name and password, on
// a thread of its own (the test waits for the program meanwhile).
class AskingWebServer {
public:
    AskingWebServer() {
        m_listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (m_listener < 0 || bind(m_listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            listen(m_listener, 8) != 0 ||
            getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { Serve(); });
    }
    ~AskingWebServer() {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_listener >= 0)
            close(m_listener);
    }
    int Port() const { return m_port; }

private:
    // Answers each request with "401" until stopped, looking at the stop every tenth of a second.
    void Serve() {
        while (!m_stop) {
            pollfd waiting{m_listener, POLLIN, 0};
            if (poll(&waiting, 1, 100) <= 0)
                continue;
            const int client = accept(m_listener, nullptr, nullptr);
            if (client < 0)
                continue;
            std::string request;
            char buffer[1024];
            while (request.find("\r\n\r\n") == std::string::npos) {
                pollfd reading{client, POLLIN, 0};
                const ssize_t got = poll(&reading, 1, 5000) > 0 ? read(client, buffer, sizeof(buffer)) : 0;
                if (got <= 0)
                    break;
                request.append(buffer, std::size_t(got));
            }
            const char answer[] = "HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"test\"\r\n"
                                  "Content-Length: 0\r\nConnection: close\r\n\r\n";
            [[maybe_unused]] const ssize_t written = write(client, answer, sizeof(answer) - 1);
            close(client);
        }
    }

    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

class BoxHome : public FxProgramHome {
public:
    bool Write(const QString& name, const QByteArray& bytes) const {
        QDir().mkpath(QFileInfo(Path(name)).path());
        return FxWriteBytes(Path(name), bytes);
    }
    // A run of a batch of these lines, with the test aid on (it names who answers each box).
    Run Batch(const QString& lines, const QStringList& arguments = {}) const {
        Write("batch.scr", lines.toUtf8());
        return Start(QStringList{"-nologo", "/b", "batch.scr"} + arguments,
                     WithTestEvents(Environment(), {}));
    }
};

enum class Who { kScript, kPerson };

// What reaches a row's box while a script runs.
struct BoxAct {
    Who answerer = Who::kScript;
    // Files and settings the act needs, made after a first run has made the profile; false when
    // they cannot be made here (the act is then skipped with the reason).
    std::function<bool(const BoxHome& home, QString& why)> prepare;
    // The script's own act: the batch's lines and the arguments after it.
    QString batch;
    QStringList arguments;
    // The person's act: the test aid's lines, played while a script the person typed waits at a
    // LINE prompt, and the start's switches.
    QStringList person;
    QStringList switches;
    // No act reaches the box in a running program here: why.
    const char* unreachable = nullptr;
    // Whether the act needs the first start of a fresh home (no run before it).
    bool firstStart = false;
    // Whether the act needs the asking web server, whose port fills the batch's "%1".
    bool webServer = false;
};

BoxAct Script(const QString& batch, QStringList arguments = {},
              std::function<bool(const BoxHome&, QString&)> prepare = nullptr) {
    BoxAct act;
    act.batch = batch;
    act.arguments = std::move(arguments);
    act.prepare = std::move(prepare);
    return act;
}

BoxAct Person(QStringList events, QStringList switches = {}) {
    BoxAct act;
    act.answerer = Who::kPerson;
    act.person = std::move(events);
    act.switches = std::move(switches);
    return act;
}

BoxAct FirstStart(BoxAct act) {
    act.firstStart = true;
    return act;
}

BoxAct WithWebServer(BoxAct act) {
    act.webServer = true;
    return act;
}

BoxAct Unreachable(const char* why) {
    BoxAct act;
    act.unreachable = why;
    return act;
}

// The profile names the customization file (relative to the home).
std::function<bool(const BoxHome&, QString&)> MenuFile(const QString& file,
                                                       std::function<bool(const BoxHome&)> write = nullptr) {
    return [file, write](const BoxHome& home, QString& why) {
        if (write && !write(home))
            why = "the customization files could not be written";
        else if (!FxUseMenuFile(home, home.Path(file)))
            why = "the profile names no customization file";
        return why.isEmpty();
    };
}

const std::map<std::string, BoxAct>& Acts() {
    static const QString loadTolvane = QStringLiteral("(loadext \"Tolvane.so\")\n");
    static const QString loadProbe = QStringLiteral("(loadext \"%1\")\n").arg(kFxProbeExtension);
    static const std::map<std::string, BoxAct> acts = {
        {"SaveChanges", Script("_LINE\n0,0\n5,5\n\n_QUIT\n", {"plan.dxf"})},
        {"Alert", Script(loadTolvane + "(Fx_CopyClip \"a\")\n_QUIT\n")},
        {"FolderPicker", Script(loadTolvane + "(Fx_GetDir)\n_QUIT\n")},
        {"ColorPicker", Script(loadProbe + "(kvtcolordialog 7)\n_QUIT\n")},
        // A support file named by its web address, on a server that asks for a name and password.
        {"ProxyDetails",
         WithWebServer(Script(loadProbe + "(kvtfindfile \"http://127.0.0.1:%1/x.shx\")\n_QUIT\n"))},
        {"DclDialog",
         Script(loadProbe + "(kvtdialog \"probe.dcl\" \"probe\" \"abc\")\n_QUIT\n", {},
                [](const BoxHome& home, QString&) { return home.Write("probe.dcl", kFxProbeDcl); })},
        {"PlotPreview", Script("_PREVIEW\n_QUIT\n")},
        // The drawing's text style names a font nobody has, and there is no alternate font.
        {"FontStyle", Script("_SETVAR\nFONTALT\n.\n_OPEN\nfont.dxf\n_ZOOM\n_E\n_QUIT\n", {},
                             [](const BoxHome& home, QString& why) {
                                 QByteArray drawing = FxReadText(home.Path("plan.dxf")).toUtf8();
                                 const int at = drawing.indexOf("ENTITIES\n");
                                 if (!drawing.contains("  3\ntxt\n") || at < 0) {
                                     why = "the drawing has no text style to change";
                                     return false;
                                 }
                                 drawing.replace("  3\ntxt\n", "  3\nnosuchfont.shx\n");
                                 drawing.insert(at + 9,
                                                "  0\nTEXT\n  8\n0\n100\nAcDbText\n 10\n0.0\n 20\n0.0\n 30\n"
                                                "0.0\n 40\n2.5\n  1\nHello\n  7\nStandard\n100\nAcDbText\n");
                                 return home.Write("font.dxf", drawing);
                             })},
        {"OleServerMissing", Script("_OLEOPEN\n0,5\n\n_QUIT\n", {"frame.dxf"},
                                    [](const BoxHome& home, QString&) {
                                        return home.Write("frame.dxf",
                                                          FxDrawingWithOleFrame(FxOleCompoundDocument()));
                                    })},
        {"CustomizationWarning", Script("_QUIT\n", {}, MenuFile("gone/my.cui"))},
        {"PartialCustomizationClash",
         Script("_QUIT\n", {},
                MenuFile("UI/main.xml",
                         [](const BoxHome& home) {
                             return home.Write("UI/extra.xml", R"(<ui><group name="Main"/></ui>)") &&
                                    home.Write("UI/main.xml",
                                               QStringLiteral("<ui><partial_file_list><partial_file "
                                                              "file_name=\"%1\"/></partial_file_list>"
                                                              "<group name=\"Main\"/></ui>")
                                                   .arg(home.Path("UI/extra.xml"))
                                                   .toUtf8());
                         }))},
        // The settings of the session, changed by the batch, cannot be written at its exit.
        {"SettingsNotSaved", Script("_SETVAR\nPICKBOX\n9\n_QUIT\n")},
        // An older version's folder of application data, met at the first start, which is a batch.
        {"UpdateAppData", FirstStart(Script("_QUIT\n", {},
                                            [](const BoxHome& home, QString&) {
                                                return QDir().mkpath(home.Path("config/TARVEKQT/0.9.0"));
                                            }))},
        {"CloseCommandWindow", Person({"close Command window"})},
        {"DeleteSheet", Person({"tab 1 right", "popup Delete"})},
        {"RenameSheet", Person({"tab 1 right", "popup Rename"})},
        {"MoveOrCopySheet", Person({"tab 1 right", "popup Move or Copy..."})},
        // Ctrl+Alt+T in the drawing, while the performance timers are on.
        {"PerformanceTimers", Person({"click 5,5", "key Ctrl+Alt+T"}, {"/perfmon"})},
        {"FileDialog", Person({"answer file cancel", "menu File/Open..."})},
        {"Password",
         Unreachable("only a drawing saved with a password asks for one, and the program saves none "
                     "with a password")},
        {"ShellMessage", Unreachable("the plug-in's own box says only that it ran out of memory")},
        {"AssertionFailed",
         Unreachable("an assertion fails only where the program has a defect, and asks only "
                     "while the custom assertion handler is on")},
        {"NetworkUnreachable",
         Unreachable("only a web request that the site and then the system's proxy both "
                     "leave unanswered past the watchdog (20 s each) reaches it")},
        {"DriverIncompatibility", Unreachable("no graphics driver is on the list of unstable drivers on this "
                                              "platform")},
        {"ModuleFailure", Unreachable("only an installation without the required modules reaches it")},
        {"StartupFailure", Unreachable("only a start-up that fails in the drawing code reaches it")},
        {"SheetNameRefused", Unreachable("it is asked inside the rename dialog, which shows no window on the "
                                         "offscreen platform; the dialog itself (RenameSheet) is driven")},
        {"TimersNotWritten",
         Unreachable("it is asked inside the timers dialog, which shows no window on the "
                     "offscreen platform; the dialog itself (PerformanceTimers) is driven")},
    };
    return acts;
}

class BoxTableEndToEnd : public ::testing::TestWithParam<std::string> {};

} // namespace

TEST_P(BoxTableEndToEnd, WhoeverActedAnswers) {
    const std::string row = GetParam();
    const auto found = Acts().find(row);
    ASSERT_NE(found, Acts().end()) << "the box " << row << " of the table has no act in this test";
    const BoxAct& act = found->second;
    if (act.unreachable)
        GTEST_SKIP() << act.unreachable;
    BoxHome home;
    // A first run makes the profile and a drawing of one line.
    if (!act.firstStart) {
        ASSERT_TRUE(
            home.Batch(QStringLiteral("_LINE\n0,0\n10,10\n\n_SAVEAS\n%1\n_QUIT\n").arg(home.Path("plan.dxf")))
                .finished);
    }
    QString why;
    if (act.prepare && !act.prepare(home, why))
        GTEST_SKIP() << why.toStdString();
    std::unique_ptr<ReadOnlyFolder> settings;
    if (row == "SettingsNotSaved") {
        settings = std::make_unique<ReadOnlyFolder>(home.Path("config/TARVEKQT/1.0.0/Profiles/Default"));
        if (!settings->Held())
            GTEST_SKIP() << "no way to make the settings folder read-only here";
    }
    std::unique_ptr<AskingWebServer> server = act.webServer ? std::make_unique<AskingWebServer>() : nullptr;
    FxProgramHome::Run run;
    if (act.answerer == Who::kScript) {
        run = home.Batch(server ? act.batch.arg(server->Port()) : act.batch, act.arguments);
    } else {
        // The person's script sets FILEDIA for the dialogs and leaves LINE waiting for a point.
        home.Write("waits.scr", "_SETVAR\nFILEDIA\n1\n_LINE 0,0\n");
        const QStringList events =
            FxTypedEntries({"_SETVAR", "FILEDIA", "0", "_SCRIPT", home.Path("waits.scr")}) +
            QStringList{"wait prompt prompt point&raquo;</b>"} + act.person +
            QStringList{"wait boxes boxes 1", "quit"};
        run = home.Start(QStringList{"-nologo"} + act.switches + QStringList{"plan.dxf"},
                         home.WithTestEvents(home.Environment(), events));
    }
    settings.reset();
    ASSERT_TRUE(run.finished) << run.output.toStdString() << run.errors.toStdString();
    const QString answered = QString::fromStdString("asked " + row + ": ");
    const QString expected = act.answerer == Who::kScript ? "the script" : "the person";
    EXPECT_TRUE(run.output.contains(answered + expected))
        << run.output.toStdString() << run.errors.toStdString();
    EXPECT_EQ(run.output.count(answered), run.output.count(answered + expected))
        << "another answered it too\n"
        << run.output.toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryBox, BoxTableEndToEnd, ::testing::ValuesIn(BoxRows()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });
