/*
 * Decides who answers a box and tells the one registered witness about it. Ask returns the asker
 * of the moment in every case: a mismatch with the box's row adds a warning but does not change
 * the answer. The table and the witness are function-local statics, created at first use.
 */
#include "CFxBoxes.h"

#include <QtGlobal>

#include <utility>

namespace {

CFxBoxes::Witness& CurrentWitness() {
    static CFxBoxes::Witness witness;
    return witness;
}

} // namespace

const std::vector<CFxBoxes::Row>& CFxBoxes::Rows() {
    static const std::vector<Row> rows = {
#define FX_BOX_ROW(ID, ANSWERS) {FxBox::ID, #ID, FxBoxAnswers::ANSWERS},
        FX_BOXES(FX_BOX_ROW)
#undef FX_BOX_ROW
    };
    return rows;
}

// The id serves directly as the index, which holds because FxBox and Rows both expand from
// FX_BOXES.
const CFxBoxes::Row& CFxBoxes::RowOf(FxBox box) {
    // The rows are in the order of the ids.
    return Rows()[std::size_t(box)];
}

FxAsker CFxBoxes::Ask(FxBox box, const QString& question, QWidget* window) {
    const FxAsker answerer = CFxScriptedAnswers::CurrentAsker();
    const Row& row = RowOf(box);
    if (row.answers == FxBoxAnswers::Person && answerer != FxAsker::kPerson)
        qWarning("The box %s, which only an act of the person should reach, was reached by %s: it takes its "
                 "default.",
                 row.name, qUtf8Printable(AnswererName(answerer)));
    // Copied first: the witness may replace itself.
    if (Witness witness = CurrentWitness())
        witness({box, answerer, question, window});
    return answerer;
}

// After the swap the parameter holds the previous witness, so the caller can put it back later; an
// empty function turns the reports off.
CFxBoxes::Witness CFxBoxes::SetWitness(Witness witness) {
    std::swap(CurrentWitness(), witness);
    return witness;
}

QString CFxBoxes::AnswererName(FxAsker answerer) {
    switch (answerer) {
    case FxAsker::kScript:
        return QStringLiteral("the script");
    case FxAsker::kClient:
        return QStringLiteral("the client");
    case FxAsker::kPerson:
        break;
    }
    return QStringLiteral("the person");
}
