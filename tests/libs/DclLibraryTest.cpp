// The DCL library: definitions read from files, dialogs made from them, tiles set and read, lists
// and images filled, actions run from the dialog's buttons, and every bad call refused.
#include "FxLayeredDcl.h"
#include "FxDclLibrary.h"
#include "FxDclReader.h"

#include "../common/FxHostileFiles.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// What the dlg_ calls return here: kRtNorm for success and kRtError for a refusal.
constexpr int kRtNorm = 5100;
constexpr int kRtError = -5001;

// In this raw string the \n inside the list stays two characters, a backslash and an n, which the
// DCL reader has to turn into line breaks. The dialog has five children: wide_edit, toggle, row,
// image and the ok_cancel cluster.
const char* const kProbeDcl = R"(// A prototype and a dialog that uses it.
wide_edit : edit_box { edit_width = 30; }
probe : dialog {
    label = "Probe";
    : wide_edit { key = "name"; label = "Name:"; value = "start"; }
    : toggle { key = "check"; label = "Check"; value = "1"; }
    : row {
        : list_box { key = "items"; list = "one\ntwo\nthree"; }
        : popup_list { key = "pick"; }
    }
    : image { key = "picture"; width = 10; height = 3; color = 1; }
    /* the closing buttons */
    ok_cancel;
}
)";

std::u16string U(const char* text) {
    return QString::fromUtf8(text).toStdU16String();
}

// Every test of this fixture begins with probe.dcl loaded under id and one dialog made from it
// under handle, not yet started. Starting it uses it up, so a test that runs a dialog twice makes
// a new one in between.
class DclLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        file = U(Write("probe.dcl", kProbeDcl).toUtf8().constData());
        // The library takes the address for its result as an integer, so id is passed as a cast
        // pointer and filled in by the call.
        ASSERT_EQ(dlg_load_dialog(file.c_str(), reinterpret_cast<intptr_t>(&id)), kRtNorm);
        ASSERT_EQ(dlg_new_dialogW(u"probe", id, 0, &handle), kRtNorm);
    }
    void TearDown() override {
        // Dialogs are ended before their file is unloaded. Neither result is checked, since a test
        // may already have done one or the other.
        dlg_term_dialog();
        dlg_unload_dialog(id);
    }
    QString Write(const char* name, const char* text) {
        const QString path = dir.filePath(QString::fromUtf8(name));
        // The file is closed when out goes out of scope, so the text is on disk by the time the
        // caller has the path.
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        out.write(text);
        return path;
    }
    std::u16string Tile(const char16_t* key, int size = 64) {
        // Filled with '#' so that a missing terminating zero shows: the text returned would then
        // run on into the filler.
        std::u16string buffer(static_cast<std::size_t>(size), u'#');
        if (dlg_get_tile(handle, key, buffer.data(), size) != kRtNorm)
            return u"(failed)";
        return buffer.substr(0, buffer.find(u'\0'));
    }
    // Runs the dialog while the step acts on it from inside its event loop; the status it ended with.
    int Run(std::function<void()> step) {
        // Starting the dialog blocks until it ends, so the step is queued beforehand. A timer of 0
        // fires once the dialog's event loop runs.
        QTimer::singleShot(0, step);
        // No dialog here ends with -99, so a status that was not written is told apart from a real
        // one.
        int status = -99;
        EXPECT_EQ(dlg_start_dialog(handle, reinterpret_cast<intptr_t>(&status)), kRtNorm);
        return status;
    }
    // The dialog now running. Outside Run there is none, so this is for use in a step.
    static QWidget* Shown() { return QApplication::activeModalWidget(); }

    QTemporaryDir dir;
    std::u16string file;
    int id = 0;
    int handle = 0;
};

TEST_F(DclLibraryTest, TilesStartWithTheirDefinitionsAndTakeNewValues) {
    EXPECT_EQ(Tile(u"name"), u"start");
    EXPECT_EQ(Tile(u"check"), u"1");
    // The list has three items but none is chosen, so its value is empty.
    EXPECT_EQ(Tile(u"items"), u"");
    // A button's value is its label.
    EXPECT_EQ(Tile(u"accept"), u"OK");
    EXPECT_EQ(dlg_set_tile(handle, u"name", u"changed"), kRtNorm);
    EXPECT_EQ(dlg_set_tile(handle, u"check", u"0"), kRtNorm);
    EXPECT_EQ(dlg_set_tile(handle, u"items", u"2"), kRtNorm);
    EXPECT_EQ(Tile(u"name"), u"changed");
    EXPECT_EQ(Tile(u"check"), u"0");
    // The value of a list is the index of the chosen item as text, counted from 0: "2" is "three".
    EXPECT_EQ(Tile(u"items"), u"2");
    // A buffer of 4 gets three characters and the terminating zero.
    EXPECT_EQ(Tile(u"name", 4), u"cha");
    char16_t attribute[16] = {};
    // The definition of "name" does not give edit_width itself; the 30 comes from its prototype
    // wide_edit.
    EXPECT_EQ(dlg_get_attr(handle, u"name", u"edit_width", attribute, 16), kRtNorm);
    EXPECT_EQ(std::u16string(attribute), u"30");
}

TEST_F(DclLibraryTest, ListsAreReplacedAppendedAndChanged) {
    // A failed read gives "(none)", so an index past the end can be compared like any other item.
    const auto item = [this](int index) {
        char16_t text[32] = {};
        return dlg_get_list_string(handle, u"pick", text, 32, index) == kRtNorm ? std::u16string(text)
                                                                                : std::u16string(u"(none)");
    };
    // Operation 3 starts a new list, 2 appends and 1 changes the item at the given index. The list
    // goes from a, b to a, b, c, and with item 1 changed to a, B, c.
    ASSERT_EQ(dlg_start_list(handle, u"pick", 3, 0), kRtNorm);
    dlg_add_list(u"a");
    dlg_add_list(u"b");
    ASSERT_EQ(dlg_end_list(), kRtNorm);
    ASSERT_EQ(dlg_start_list(handle, u"pick", 2, 0), kRtNorm);
    dlg_add_list(u"c");
    ASSERT_EQ(dlg_end_list(), kRtNorm);
    ASSERT_EQ(dlg_start_list(handle, u"pick", 1, 1), kRtNorm);
    dlg_add_list(u"B");
    ASSERT_EQ(dlg_end_list(), kRtNorm);
    EXPECT_EQ(item(0) + item(1) + item(2), u"aBc");
    EXPECT_EQ(item(3), u"(none)");
    // Changing an item that is not there, and list calls outside a start and end, fail.
    ASSERT_EQ(dlg_start_list(handle, u"pick", 1, 7), kRtNorm);
    dlg_add_list(u"x");
    // The bad index is accepted at the start and reported here, when the list is ended.
    EXPECT_EQ(dlg_end_list(), kRtError);
    // The failed end has closed the list all the same, so there is none left to add to.
    EXPECT_EQ(dlg_add_list(u"x"), kRtError);
    // An edit box has no list to fill.
    EXPECT_EQ(dlg_start_list(handle, u"name", 3, 0), kRtError);
}

TEST_F(DclLibraryTest, ImagesAreDrawnInDrawingColours) {
    int width = 0, height = 0;
    ASSERT_EQ(dlg_dimensions_tile(handle, u"picture", reinterpret_cast<intptr_t>(&width),
                                  reinterpret_cast<intptr_t>(&height)),
              kRtNorm);
    EXPECT_GT(width, 0);
    EXPECT_GT(height, 0);
    EXPECT_EQ(dlg_fill_image(0, 0, 1, 1, 3), kRtError) << "no image is being drawn";
    ASSERT_EQ(dlg_start_image(handle, u"picture"), kRtNorm);
    EXPECT_EQ(dlg_fill_image(0, 0, width, height, 5), kRtNorm);
    EXPECT_EQ(dlg_vector_image(0, 0, width, height, 2), kRtNorm);
    EXPECT_EQ(dlg_slide_image(0, 0, width, height, u"shape.sld"), kRtError);
    // The slide that failed does not end the drawing: the image is still open and closes normally.
    EXPECT_EQ(dlg_end_image(), kRtNorm);
    EXPECT_EQ(dlg_start_image(handle, u"name"), kRtError) << "an edit box is no image";
}

// A copy of the packet's fields, with strings of its own, to be looked at after the action has
// returned and the dialog has ended.
struct Seen {
    std::string key;
    std::string value;
    intptr_t data = 0;
    int reason = 0;
    int tile = 0;
};
// Global because an action is a plain function passed by its address and cannot carry a test's
// variables with it.
Seen g_seen;

void OnAcceptA(const dlg_packetA* packet) {
    g_seen = Seen{packet->key, packet->value, packet->client_data, packet->reason, packet->tile};
    // 7 here and 8 in the wide action: the status of the dialog tells which of the two ran.
    dlg_done_dialog(packet->dialog, 7);
}

void OnAcceptW(const dlg_packetW* packet) {
    // The wide texts are turned into UTF-8, so one set of expectations serves both packets.
    g_seen =
        Seen{QString::fromUtf16(packet->key).toStdString(), QString::fromUtf16(packet->value).toStdString(),
             packet->client_data, packet->reason, packet->tile};
    dlg_done_dialog(packet->dialog, 8);
}

TEST_F(DclLibraryTest, ButtonsEndTheDialogOrRunTheirActions) {
    // Without actions: OK ends with 1, Cancel with 0, the edit box has the focus with its text
    // selected, so that typing replaces it.
    EXPECT_EQ(Run([] {
                  // The widgets carry the keys of their tiles as object names, which is how the
                  // steps find them.
                  auto* edit = Shown()->findChild<QLineEdit*>("name");
                  EXPECT_TRUE(edit->hasSelectedText());
                  Shown()->findChild<QPushButton*>("accept")->click();
              }),
              1);
    // The first dialog ended with its run, so the next run needs a new one; handle is overwritten
    // with its number.
    ASSERT_EQ(dlg_new_dialogA(u"probe", id, 0, &handle), kRtNorm);
    EXPECT_EQ(Run([] { Shown()->findChild<QPushButton*>("cancel")->click(); }), 0);
    EXPECT_EQ(dlg_done_dialog(handle, 1), kRtError) << "the dialog is gone after its start";

    // The A entries hand the action an ANSI packet, the W entries a wide one.
    for (const bool ansi : {true, false}) {
        ASSERT_EQ(dlg_new_dialogA(u"probe", id, 0, &handle), kRtNorm);
        const intptr_t action =
            ansi ? reinterpret_cast<intptr_t>(&OnAcceptA) : reinterpret_cast<intptr_t>(&OnAcceptW);
        // Action and client data are set by entries of the same kind, both A or both W, before the
        // dialog starts.
        ASSERT_EQ((ansi ? dlg_action_tileA : dlg_action_tileW)(handle, u"accept", action), kRtNorm);
        ASSERT_EQ((ansi ? dlg_client_data_tileA : dlg_client_data_tileW)(handle, u"accept", 99), kRtNorm);
        // Cleared so that the second pass cannot succeed on what the first one left.
        g_seen = Seen();
        // With an action set, the click no longer ends the dialog with 1: the action ends it with
        // a status of its own.
        EXPECT_EQ(Run([] { Shown()->findChild<QPushButton*>("accept")->click(); }), ansi ? 7 : 8);
        EXPECT_EQ(g_seen.key, "accept");
        EXPECT_EQ(g_seen.value, "OK");
        EXPECT_EQ(g_seen.data, 99);
        EXPECT_EQ(g_seen.reason, DLG_CB_SELECTED);
    }
}

std::u16string g_tileKey;
std::u16string g_tileLabel;

// Reads the key and the label of the packet's tile while the dialog runs, then ends it.
void OnReadTile(const dlg_packetA* packet) {
    char16_t text[32] = {};
    // The packet gives a tile by number, not by dialog and key, and the number is asked about
    // while the dialog still runs.
    g_tileKey = dlg_get_tile_key(packet->tile, text, 32) == kRtNorm ? text : u"(failed)";
    g_tileLabel = dlg_get_attr_string(packet->tile, u"label", text, 32) == kRtNorm ? text : u"(failed)";
    dlg_done_dialog(packet->dialog, 2);
}

TEST_F(DclLibraryTest, TileNumbersOfPacketsGiveKeysAndAttributes) {
    ASSERT_EQ(dlg_action_tileA(handle, u"cancel", reinterpret_cast<intptr_t>(&OnReadTile)), kRtNorm);
    // The status 2 comes from OnReadTile; Cancel without an action would give 0.
    EXPECT_EQ(Run([] { Shown()->findChild<QPushButton*>("cancel")->click(); }), 2);
    EXPECT_EQ(g_tileKey, u"cancel");
    EXPECT_EQ(g_tileLabel, u"Cancel");
}

TEST_F(DclLibraryTest, TermDialogEndsARunningDialogWithZero) {
    // Called from inside the event loop, this has to let the blocked dlg_start_dialog return, with
    // the same status as Cancel.
    EXPECT_EQ(Run([] { dlg_term_dialog(); }), 0);
    EXPECT_EQ(dlg_set_tile(handle, u"name", u"x"), kRtError);
}

TEST_F(DclLibraryTest, BadCallsAreRefused) {
    int other = 0;
    char16_t text[8] = {};
    // Adding 1000 makes a number that was not given out, for dialogs here and for files below.
    EXPECT_EQ(dlg_set_tile(handle + 1000, u"name", u"x"), kRtError);
    EXPECT_EQ(dlg_set_tile(handle, u"nosuchkey", u"x"), kRtError);
    // A null key is refused like an unknown one.
    EXPECT_EQ(dlg_set_tile(handle, nullptr, u"x"), kRtError);
    EXPECT_EQ(dlg_get_attr(handle, u"name", u"nosuchattribute", text, 8), kRtError);
    EXPECT_EQ(dlg_new_dialogW(u"nosuchdialog", id, 0, &other), kRtError);
    EXPECT_EQ(dlg_new_dialogW(u"wide_edit", id, 0, &other), kRtError) << "a prototype is no dialog";
    EXPECT_EQ(dlg_new_dialogW(u"probe", id + 1000, 0, &other), kRtError);
    EXPECT_EQ(dlg_new_dialogW(u"probe", id, 0, nullptr), kRtError);
    EXPECT_EQ(dlg_start_dialog(handle + 1000, 0), kRtError);
    // The dialog exists but has not been started, so there is nothing to end.
    EXPECT_EQ(dlg_done_dialog(handle, 1), kRtError) << "not running";
    EXPECT_EQ(dlg_mode_tile(handle, u"name", 9), kRtError);
    EXPECT_EQ(dlg_unload_dialog(id + 1000), kRtError);
    int newId = 0;
    EXPECT_EQ(dlg_load_dialog(dir.filePath("missing.dcl").toStdU16String().c_str(),
                              reinterpret_cast<intptr_t>(&newId)),
              kRtError);
    EXPECT_EQ(dlg_load_dialog(nullptr, reinterpret_cast<intptr_t>(&newId)), kRtError);
    EXPECT_EQ(dlg_load_dialog(file.c_str(), 0), kRtError) << "nowhere to write the id";
    // The brace that closes the dialog is missing: the last one here closes the edit box.
    const QString broken = Write("broken.dcl", "broken : dialog { : edit_box { key = \"x\"; }");
    EXPECT_EQ(dlg_load_dialog(broken.toStdU16String().c_str(), reinterpret_cast<intptr_t>(&newId)), kRtError);
    // The failed loads have not written an id.
    EXPECT_EQ(newId, 0);
    // A dialog made from a file stays usable once the file is unloaded; new ones cannot be made.
    EXPECT_EQ(dlg_unload_dialog(id), kRtNorm);
    EXPECT_EQ(dlg_new_dialogW(u"probe", id, 0, &other), kRtError);
    EXPECT_EQ(dlg_set_tile(handle, u"name", u"still"), kRtNorm);
}

TEST(DclReader, ResolvesPrototypesAndRefusesBadText) {
    QMap<QString, FxDclTile> definitions;
    QString error;
    ASSERT_TRUE(FxDclReader().Read(QString::fromUtf8(kProbeDcl), definitions, error)) << error.toStdString();
    // value returns a copy; binding it to a const reference keeps that copy alive to the end of
    // the test.
    const FxDclTile& probe = definitions.value("probe");
    EXPECT_EQ(probe.type, "dialog");
    ASSERT_EQ(probe.children.size(), 5);
    EXPECT_EQ(probe.children[0].type, "edit_box");
    // From the prototype, while the key on the next line is the tile's own: the two sets of
    // attributes are merged.
    EXPECT_EQ(probe.children[0].Attribute("edit_width"), "30");
    EXPECT_EQ(probe.children[0].Attribute("key"), "name");
    EXPECT_EQ(probe.children[4].type, "row") << "ok_cancel is a row of two buttons";
    EXPECT_EQ(probe.children[4].children[1].Attribute("key"), "cancel");

    // Each text with a part of the message it must give. In the third, a is made from b and b from
    // a, so neither can be resolved.
    const struct {
        const char* text;
        const char* problem;
    } bad[] = {
        {"d : dialog { : edit_box { key = \"x\"; }", "a closing brace expected"},
        {"d : dialog { : nosuchtile { } }", "unknown tile type nosuchtile"},
        {"a : b { } b : a { }", "refer to each other"},
        {"d : dialog { label = ; }", "a value expected"},
        {"d : dialog { label = \"open }", "not closed"},
    };
    for (const auto& row : bad) {
        EXPECT_FALSE(FxDclReader().Read(QString::fromUtf8(row.text), definitions, error)) << row.text;
        EXPECT_TRUE(error.contains(row.problem)) << row.text << ": " << error.toStdString();
    }
    QString deep;
    // The braces are not closed either, but the limit on depth is met first, so the message speaks
    // of depth and not of a missing brace.
    for (int i = 0; i < 40; ++i)
        deep += ": column { ";
    EXPECT_FALSE(FxDclReader().Read("d : dialog { " + deep, definitions, error));
    EXPECT_TRUE(error.contains("too deep")) << error.toStdString();
}

// Collects what the library prints. The printers below append to it, so it is emptied before each
// row.
std::u16string g_printed;

// Loads of files that expand without bound, are not regular files or are too large: each answers
// -5001 at once with a line that names the file, and nothing is loaded.
TEST(DclHostileFiles, ExpansionAndSpecialFilesAreRefusedAtOnce) {
    FxHostileFiles files(4 << 20);
    dlg_set_message_printer([](const std::u16string& text) { g_printed += text + u"\n"; });
    const auto write = [&](const char* name, const QByteArray& text) {
        const QString path = files.Temporary(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text);
        return path;
    };
    // Eightfold growth over seven levels comes to 8 to the 7th, 2097152, against a limit of 20000
    // tiles, so the text is tiny but what it stands for is not.
    const QByteArray seven = FxLayeredDcl(7, 8);
    EXPECT_LT(seven.size(), 800) << "a few hundred bytes";
    // The row of 40 levels of 1 does not grow at all; it is refused for the length of its chain of
    // prototypes.
    const struct {
        const char* kind;
        QString path;
        const char* problem;
    } rows[] = {
        {"7 levels of 8", write("seven.dcl", seven), "more than 20000 tiles"},
        {"10 levels of 8", write("ten.dcl", FxLayeredDcl(10, 8)), "more than 20000 tiles"},
        {"40 levels of 1", write("deep.dcl", FxLayeredDcl(40, 1)), "refer to each other"},
        {"FIFO", files.Fifo(), "not a regular file"},
        {"character device", "/dev/zero", "not a regular file"},
        {"folder", files.Folder(), "not a regular file"},
        {"oversized file", files.Oversized(), "larger than"},
    };
    for (const auto& row : rows) {
        g_printed.clear();
        int id = 0;
        // Opening a FIFO that nobody writes to blocks and /dev/zero has no end, so the loads run
        // under a bound, where a hang counts as a failure.
        files.WithinBound(row.kind, [&] {
            EXPECT_EQ(dlg_load_dialog(row.path.toStdU16String().c_str(), reinterpret_cast<intptr_t>(&id)),
                      kRtError)
                << row.kind;
        });
        EXPECT_EQ(id, 0) << row.kind;
        const QString printed = QString::fromStdU16String(g_printed);
        // The message must name the file and give the reason, so a refusal for some other reason
        // does not pass.
        EXPECT_TRUE(printed.contains(row.path)) << row.kind << ": " << printed.toStdString();
        EXPECT_TRUE(printed.contains(row.problem)) << row.kind << ": " << printed.toStdString();
    }
    // Under the budget a layered file loads: 4 levels of 8 resolve to some 19000 tiles in all.
    int id = 0;
    const QString wide = write("wide.dcl", FxLayeredDcl(4, 8));
    EXPECT_EQ(dlg_load_dialog(wide.toStdU16String().c_str(), reinterpret_cast<intptr_t>(&id)), kRtNorm);
    int handle = 0;
    EXPECT_EQ(dlg_new_dialogW(u"bomb", id, 0, &handle), kRtNorm);
    dlg_term_dialog();
    dlg_unload_dialog(id);
    // The printer is shared by the process; left in place, it would go on collecting the messages
    // of later tests.
    dlg_set_message_printer(nullptr);
}

// @include reads the named file beside the including one: its definitions serve as prototypes;
// files that include each other are read once; a missing or special included file, or too long a
// chain of them, fails the load with a line that names it.
TEST(DclHostileFiles, IncludedFilesAreReadOnceAndBounded) {
    FxHostileFiles files;
    dlg_set_message_printer([](const std::u16string& text) { g_printed += text + u"\n"; });
    const auto write = [&](const QString& name, const QByteArray& text) {
        const QString path = files.Temporary(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text);
        return path;
    };
    // The folder must exist before base.dcl can be written into it.
    QDir().mkpath(files.Temporary("sub"));
    // The two files include each other, each by a path relative to its own folder: "../cycle.dcl"
    // from sub and "sub/base.dcl" from above it.
    write("sub/base.dcl", "@include \"../cycle.dcl\"\nwide : edit_box { edit_width = 40; }\n");
    write("cycle.dcl", "@include \"sub/base.dcl\"\nother : text { label = \"x\"; }\n");
    // chain0.dcl includes chain1.dcl and so on up to chain19.dcl, which includes chain20.dcl.
    for (int i = 0; i < 20; ++i)
        write(QStringLiteral("chain%1.dcl").arg(i),
              "@include \"chain" + QByteArray::number(i + 1) + ".dcl\"\n");
    // The chain ends in a real file, so the refusal comes from the limit of 15 and not from a
    // missing last link.
    write("chain20.dcl", "x : text { }\n");
    const struct {
        const char* kind;
        QByteArray text;
        const char* problem; // null: it loads
    } rows[] = {
        {"a prototype from an included file, in a cycle",
         "@include \"sub/base.dcl\"\nd : dialog { : wide { key = \"k\"; } : other { } ok_only; }\n", nullptr},
        {"a missing file", "@include \"none.dcl\"\nd : dialog { ok_only; }\n", "\"none.dcl\" is not found"},
        {"a FIFO", "@include \"fifo\"\nd : dialog { ok_only; }\n", "\"fifo\" is not a regular file"},
        {"a chain of 20 files", "@include \"chain0.dcl\"\nd : dialog { ok_only; }\n",
         "more than 15 included files"},
    };
    for (const auto& row : rows) {
        g_printed.clear();
        // Every row writes the same main.dcl anew; opening it for writing empties it first, so
        // nothing of a longer text before it remains.
        const QString path = write("main.dcl", row.text);
        int id = 0;
        files.WithinBound(row.kind, [&] {
            EXPECT_EQ(dlg_load_dialog(path.toStdU16String().c_str(), reinterpret_cast<intptr_t>(&id)),
                      row.problem ? kRtError : kRtNorm)
                << row.kind << ": " << QString::fromStdU16String(g_printed).toStdString();
        });
        // A refused file leaves no dialog to make, so these rows end with the check of the
        // message.
        if (row.problem) {
            EXPECT_TRUE(QString::fromStdU16String(g_printed).contains(row.problem))
                << row.kind << ": " << QString::fromStdU16String(g_printed).toStdString();
            continue;
        }
        int handle = 0;
        EXPECT_EQ(dlg_new_dialogW(u"d", id, 0, &handle), kRtNorm) << row.kind;
        char16_t width[8] = {};
        EXPECT_EQ(dlg_get_attr(handle, u"k", u"edit_width", width, 8), kRtNorm) << row.kind;
        // The width of 40 is set in sub/base.dcl alone, so it shows that the prototype came
        // through the include despite the cycle.
        EXPECT_EQ(std::u16string(width), u"40") << row.kind;
        dlg_term_dialog();
        dlg_unload_dialog(id);
    }
    dlg_set_message_printer(nullptr);
}

} // namespace
