// The one place every box of the program goes through before it shows: it names who answers the
// box (the person, or the running script or client whose act asked it) from the box's row in
// FxBoxRows.h and from who asks now.
#pragma once

#include "CFxScriptedAnswers.h"
#include "FxBoxRows.h"

#include <QString>

#include <functional>
#include <vector>

class QWidget;

enum class FxBox {
#define FX_BOX_ID(ID, ANSWERS) ID,
    FX_BOXES(FX_BOX_ID)
#undef FX_BOX_ID
};

// Who may answer a box while a script, a macro or a client's call runs (the ANSWERS column).
enum class FxBoxAnswers { Asker, Person };

class CFxBoxes {
public:
    struct Row {
        FxBox box;
        const char* name;
        FxBoxAnswers answers;
    };
    // Every row of the table, in its order.
    static const std::vector<Row>& Rows();
    static const Row& RowOf(FxBox box);

    // The box comes up with this question: returns who answers it, the asker of now. A box whose
    // row lets only the person answer, reached by a script or a client, is a box a person's act
    // should have reached: it is said on standard error, and the box still takes its default, so
    // that nothing waits for a person who is not there. The witness hears of every box.
    // The window is the box's own, when it is a window of the program's (a dialog or message box
    // asks before it shows).
    static FxAsker Ask(FxBox box, const QString& question, QWidget* window = nullptr);

    struct Asked {
        FxBox box;
        FxAsker answerer;
        QString question;
        QWidget* window = nullptr;
    };
    // Hears of every box as it comes up (the test aid reports them). Returns the one it replaces.
    using Witness = std::function<void(const Asked& asked)>;
    static Witness SetWitness(Witness witness);

    // "the person", "the script" or "the client".
    static QString AnswererName(FxAsker answerer);
};
