/*
 * Builds the tree of history records and turns a record and its subtree into one line of text.
 * Inputs and children sit in two separate lists, so the text gives the inputs first, whatever
 * order they were added in. AppendText calls itself for the children, InputText words each input
 * by its type code, and AppendWord places the blanks.
 */
#include "CFxHistoryCommand.h"

#include "CFxUnitsFormatter.h"

namespace {
// One input as the user would type it again.
CFxString InputText(const OdResBuf& value, const CFxUnitsFormatter& formatter) {
    CFxString text;
    switch (value.restype()) {
    case 5001: // a real
    case 5004: // an angle
        formatter.RealToString(text, value.getDouble());
        break;
    case 5002: // a 2D point
    case 5009: // a 3D point
        formatter.PointToString(text, value.getPoint3d(), false, CFxUnitsFormatter::kUseDrawing,
                                CFxUnitsFormatter::kUseDrawing);
        break;
    case 5003: // a short
    case 5010: // a long
        // Both integer codes share this branch, so the code is looked at again to pick the getter
        // of the matching width.
        formatter.IntToString(text, value.restype() == 5003 ? value.getInt16() : value.getInt32());
        break;
    default:
        text = CFxString(value.getString());
        break;
    }
    return text;
}

void AppendWord(CFxString& text, const CFxString& word) {
    if (word.isEmpty())
        return;
    if (!text.isEmpty())
        text += CFxString(" ");
    text += word;
}
} // namespace

CFxHistoryCommand* CFxHistoryCommand::Create(const CFxString& localName, const CFxString& globalName,
                                             std::int32_t flags) {
    // The caller owns the record until it hands it to a parent's AddChild.
    return new CFxHistoryCommand(localName, globalName, flags);
}

CFxHistoryCommand::CFxHistoryCommand(const CFxString& localName, const CFxString& globalName,
                                     std::int32_t flags)
    : m_localName(localName), m_globalName(globalName), m_flags(flags) {}

CFxHistoryCommand::~CFxHistoryCommand() = default;

void CFxHistoryCommand::AddChild(CFxHistoryCommand* child) {
    // Each entry deletes its record, so a child may be added only once and to one parent.
    if (child)
        m_children.emplace_back(child);
}

CFxHistoryCommand* CFxHistoryCommand::GetChild(std::size_t index) const {
    return index < m_children.size() ? m_children[index].get() : nullptr;
}

void CFxHistoryCommand::AddInput(OdResBufPtr value) {
    m_inputs.emplace_back(std::move(value));
}

void CFxHistoryCommand::AppendText(CFxString& text, const CFxUnitsFormatter& formatter) const {
    CFxString line;
    AppendWord(line, m_localName);
    for (const CFxHistoryArg& input : m_inputs) {
        // AddInput also stores null values; they stay in GetInputs but give no word here.
        if (input.GetValue())
            AppendWord(line, InputText(*input.GetValue(), formatter));
    }
    for (const auto& child : m_children) {
        // The child's text is built apart so that a child with no text leaves no stray blank in
        // the line.
        CFxString inner;
        child->AppendText(inner, formatter);
        AppendWord(line, inner);
    }
    // No blank goes in front: a caller whose text already holds words must separate them itself.
    text += line;
}
