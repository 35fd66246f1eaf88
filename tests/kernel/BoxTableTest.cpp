// The one place every box goes through: it names who answers a box from who asks now, and a box
// that a script or a client asked takes its default at once and says so.

#include "CFxBoxes.h"
#include "CFxDialog.h"
#include "CFxMessageBox.h"
#include "CFxScriptedAnswers.h"
#include "FxBoxWatch.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace {

class BoxTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        CFxScriptedAnswers::Clear();
        CFxBoxes::SetWitness([this](const CFxBoxes::Asked& asked) { m_asked.push_back(asked); });
    }
    void TearDown() override {
        CFxBoxes::SetWitness(nullptr);
        CFxScriptedAnswers::SetAsking({});
        CFxScriptedAnswers::Clear();
    }
    // Who asks, with a reporter that keeps what it was told.
    CFxScriptedAnswers::Asking AskingAs(FxAsker asker) {
        return {asker, [this](const QString& question, const QString& answer) {
                    m_reports << question + " " + answer;
                }};
    }

    std::vector<CFxBoxes::Asked> m_asked;
    QStringList m_reports;
};

TEST_F(BoxTableTest, EveryRowIsFoundByItsIdAndNamedOnce) {
    std::set<std::string> names;
    for (const CFxBoxes::Row& row : CFxBoxes::Rows()) {
        EXPECT_STREQ(CFxBoxes::RowOf(row.box).name, row.name);
        EXPECT_TRUE(names.insert(row.name).second) << row.name;
    }
    EXPECT_EQ(names.size(), CFxBoxes::Rows().size());
}

// Whoever's act asked answers: the person by default and during an act of theirs, a script or a
// client with the box's default, said through their reporter.
TEST_F(BoxTableTest, WhoeverAskedAnswers) {
    struct Case {
        const char* name;
        std::function<void(const std::function<void()>& ask)> around;
        FxAsker answerer;
        bool reported;
    };
    const Case cases[] = {
        {"nobody else asks", [](const auto& ask) { ask(); }, FxAsker::kPerson, false},
        {"a script asks",
         [this](const auto& ask) {
             const CFxAskingScope script(AskingAs(FxAsker::kScript));
             ask();
         },
         FxAsker::kScript, true},
        {"a client asks",
         [this](const auto& ask) {
             const CFxAskingScope client(AskingAs(FxAsker::kClient));
             ask();
         },
         FxAsker::kClient, true},
        {"the person acts while a script runs",
         [this](const auto& ask) {
             const CFxAskingScope script(AskingAs(FxAsker::kScript));
             const CFxPersonActScope person;
             ask();
         },
         FxAsker::kPerson, false},
        {"a script the person's act started",
         [this](const auto& ask) {
             const CFxPersonActScope person;
             const CFxAskingScope script(AskingAs(FxAsker::kScript));
             ask();
         },
         FxAsker::kScript, true},
    };
    for (const Case& c : cases) {
        m_asked.clear();
        m_reports.clear();
        std::optional<int> answer;
        c.around([&] {
            answer = CFxMessageBox::question(FxBox::Alert, nullptr, "T", "Proceed?",
                                             QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
        });
        ASSERT_EQ(m_asked.size(), 1u) << c.name;
        EXPECT_EQ(m_asked[0].box, FxBox::Alert) << c.name;
        EXPECT_EQ(m_asked[0].answerer, c.answerer) << c.name;
        EXPECT_EQ(m_asked[0].question, "Proceed?") << c.name;
        EXPECT_EQ(answer, QMessageBox::Yes) << c.name << ": the default";
        EXPECT_EQ(m_reports, c.reported ? QStringList{"Proceed? Yes"} : QStringList()) << c.name;
    }
    EXPECT_EQ(CFxScriptedAnswers::CurrentAsker(), FxAsker::kPerson) << "every scope gave back who asked";
}

// A box only a person's act should reach, reached by a script, does not wait for a person who is not
// there; a dialog a script reaches is cancelled and said.
TEST_F(BoxTableTest, WhatAScriptReachesNeverWaits) {
    const CFxAskingScope script(AskingAs(FxAsker::kScript));
    EXPECT_EQ(CFxMessageBox::warning(FxBox::CloseCommandWindow, nullptr, "Close Command Window", "Proceed?",
                                     QMessageBox::Yes | QMessageBox::No),
              QMessageBox::No);
    CFxDialog dialog(FxBox::Password);
    dialog.setWindowTitle("Password");
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    ASSERT_EQ(m_asked.size(), 2u);
    EXPECT_EQ(m_asked[0].answerer, FxAsker::kScript);
    EXPECT_EQ(m_asked[1].box, FxBox::Password);
    EXPECT_EQ(m_reports, (QStringList{"Proceed? No", "Password Cancel"}));
}

// What shows is seen, not how the code was written: a dialog or box of Qt's own class shows
// without asking and is caught; the program's dialog and message box ask first however they are
// shown (exec, open, show), and behind a script they do not show at all, and say so.
TEST_F(BoxTableTest, EveryWayOfShowingABoxIsSeenAskingFirst) {
    const struct {
        const char* name;
        std::function<QDialog*()> show;
        bool throughTheOnePlace;
    } rows[] = {
        {"Qt's dialog, shown",
         [] {
             auto* dialog = new QDialog;
             dialog->show();
             return dialog;
         },
         false},
        {"Qt's message box made with new, opened",
         [] {
             auto* box = new QMessageBox(QMessageBox::Warning, "T", "Proceed?");
             box->open();
             return box;
         },
         false},
        {"the program's dialog, exec()",
         [] {
             auto* dialog = new CFxDialog(FxBox::Alert);
             dialog->exec();
             return dialog;
         },
         true},
        {"the program's dialog, open()",
         [] {
             auto* dialog = new CFxDialog(FxBox::Alert);
             dialog->open();
             return dialog;
         },
         true},
        {"the program's dialog, show()",
         [] {
             auto* dialog = new CFxDialog(FxBox::Alert);
             dialog->show();
             return dialog;
         },
         true},
        {"the program's message box, open()",
         [] {
             auto* box = new CFxMessageBox(FxBox::Alert, QMessageBox::Warning, "T", "Proceed?");
             box->open();
             return box;
         },
         true},
        {"the program's message box, show()",
         [] {
             auto* box = new CFxMessageBox(FxBox::Alert, QMessageBox::Warning, "T", "Proceed?");
             static_cast<QWidget*>(box)->show();
             return box;
         },
         true},
    };
    for (const auto& row : rows) {
        for (const bool script : {false, true}) {
            SCOPED_TRACE(std::string(row.name) + (script ? ", a script asks" : ", the person asks"));
            m_reports.clear();
            std::optional<CFxAskingScope> asking;
            if (script)
                asking.emplace(AskingAs(FxAsker::kScript));
            const FxBoxWatch watch;
            const std::unique_ptr<QDialog> shown(row.show());
            if (!row.throughTheOnePlace) {
                EXPECT_EQ(watch.Unasked(), QStringList{shown->metaObject()->className()});
                continue;
            }
            EXPECT_TRUE(watch.Unasked().isEmpty()) << watch.Unasked().join(' ').toStdString();
            EXPECT_EQ(watch.Asks(), 1);
            // Offscreen nobody can answer a box, and behind a script nobody does: it never shows.
            EXPECT_FALSE(shown->isVisible());
            EXPECT_EQ(m_reports.size(), script ? 1 : 0) << m_reports.join('|').toStdString();
        }
    }
}

} // namespace
