/*
 * Carries text, message boxes and command chains from the system services to the user interface.
 * Text reaches the command window by way of the application object and its main window, and is
 * dropped when that way is broken; the print calls first ask whether the document's input is
 * quiet. Message boxes and chains that run at once go through the hooks returned by
 * GetFxMessageHooks, which supply the active document, its widgets and the parser. Posted chains
 * are handed to the application object instead. The class keeps no state of its own, so each call
 * looks up its targets afresh.
 */
#include "CFxMessageServices.h"

#include "CFxApplication.h"
#include "CFxCommandOutput.h"
#include "CFxExpressionParserData.h"
#include "CFxMainWindowImpl.h"
#include "CFxMessageBox.h"
#include "CFxScriptedAnswers.h"
#include "FxMessageBoxFlags.h"
#include "FxMessageHooks.h"
#include "FxRunCommand.h"

#include "OdRxObject.h"

#include <QCoreApplication>
#include <QCursor>
#include <QPointer>
#include <QWidget>

namespace {

// Result type of a string item, the same number that BuildChain accepts for a string.
constexpr int kTextLine = 1000;

// The command window of the application's main window, or null when any link
// of the way is missing.
CFxCommandOutput* CommandWindow() {
    CFxApplication* app = GetFxApplication();
    CFxMainWindowImpl* window = app ? app->GetMainWindow() : nullptr;
    return window ? window->GetCommandWindow() : nullptr;
}

void WriteOutput(const CFxString& text, CFxDocument* document) {
    if (CFxCommandOutput* output = CommandWindow())
        output->WriteOutput(text, document);
}

CFxString NewLine(const CFxString& text) {
    return CFxString(u"\n") + text;
}

// Gives the view the arrow cursor while a box is up, and its own cursor back after.
class ArrowCursorScope {
public:
    // A null view makes the whole scope do nothing, which is the case when no drawing is active.
    explicit ArrowCursorScope(QWidget* view) : m_view(view) {
        if (m_view) {
            m_saved = m_view->cursor();
            m_view->setCursor(Qt::ArrowCursor);
        }
    }
    ~ArrowCursorScope() {
        if (m_view)
            m_view->setCursor(m_saved);
    }
    ArrowCursorScope(const ArrowCursorScope&) = delete;
    ArrowCursorScope& operator=(const ArrowCursorScope&) = delete;

private:
    // Events run while the box is up, so the view can be destroyed meanwhile; the guarded pointer
    // then turns null and the destructor leaves the cursor alone.
    QPointer<QWidget> m_view;
    QCursor m_saved;
};

QWidget* MessageBoxParent(CFxDocument* active) {
    if (active)
        return GetFxMessageHooks().documentWindow(active);
    CFxApplication* app = GetFxApplication();
    return app ? app->GetMainWindow() : nullptr;
}

} // namespace

// The document is passed by reference on purpose: a null one is replaced here, and the caller then
// writes to that same document. With no document at all the answer is false, so the text is still
// written.
bool CFxMessageServices::IsQuiet(CFxCommandOutput& output, CFxDocument*& document) {
    if (!document)
        document = output.GetCurrentDocument();
    return document && GetFxMessageHooks().isCommandOutputSuppressed(document);
}

void CFxMessageServices::Print(const CFxString& text, CFxDocument* document) {
    CFxCommandOutput* output = CommandWindow();
    if (output && !IsQuiet(*output, document))
        output->WriteOutput(text, document);
}

void CFxMessageServices::PrintLine(const CFxString& text, CFxDocument* document) {
    CFxCommandOutput* output = CommandWindow();
    if (output && !IsQuiet(*output, document))
        output->WriteOutput(NewLine(text), document);
}

void CFxMessageServices::PrintWithPrompt(const CFxString& text, CFxDocument* document) {
    if (CFxCommandOutput* output = CommandWindow())
        output->WriteMessage(text, document);
}

void CFxMessageServices::WriteToCommandWindow(const CFxString& text, CFxDocument* document) {
    WriteOutput(text, document);
}

void CFxMessageServices::WriteLineToCommandWindow(const CFxString& text, CFxDocument* document) {
    WriteOutput(NewLine(text), document);
}

int CFxMessageServices::MessageBox(const CFxString& text, const CFxString& caption, int flags) {
    // The translation is looked up under this context and source text, so changing either one
    // loses the translated title.
    const QString title = caption.isEmpty() ? QCoreApplication::translate("CFxSystemServicesImpl", "Alert")
                                            : caption.toQString();
    // The flags are split by bit groups: 0x24, for example, has 4 in the button bits and 2 in the
    // icon bits.
    const FxMessageBoxStyle style = FxMessageBoxStyleFromFlags(flags);
    CFxDocument* active = GetFxMessageHooks().activeDocument();
    // Where no user can see a box (a headless run), its text goes to the command window of the
    // drawing the user works in, so that the reason for a failure is not lost.
    // Behind a script the box itself says its question and the answer taken.
    if (CFxScriptedAnswers::IsHeadless() && !CFxScriptedAnswers::IsUnattended())
        WriteOutput(NewLine(text), active);
    CFxMessageBox box(FxBox::Alert, MessageBoxParent(active));
    box.setText(text.toQString());
    box.setWindowTitle(title);
    box.setStandardButtons(style.buttons, style.defaultButton);
    if (style.icon != QMessageBox::NoIcon)
        box.setIcon(style.icon);
    int pressed;
    {
        // The inner block ends the scope as soon as the box closes, so the view has its own cursor
        // back before the result is worked out.
        ArrowCursorScope cursor(active ? GetFxMessageHooks().viewWidget(active) : nullptr);
        pressed = box.exec();
    }
    return FxMessageBoxResultFromButton(pressed);
}

// Passes true as the first argument even when the options are null, so a chain without options is
// still command input; RunMacro differs in just this point.
OdResBufPtr CFxMessageServices::RunCommandChain(const CFxExpressionParserData* options, OdResBufPtr chain) {
    const FxMessageHooks& hooks = GetFxMessageHooks();
    return hooks.runCommandChain(true, hooks.activeDocument(), options ? *options : CFxExpressionParserData(),
                                 chain);
}

OdResBufPtr CFxMessageServices::RunCommandVa(const CFxExpressionParserData* options, int firstType,
                                             va_list args) {
    return RunCommandChain(options, BuildChain(firstType, args));
}

OdResBufPtr CFxMessageServices::RunMacro(const CFxString& text, const CFxExpressionParserData* options) {
    CFxExpressionParserData macroOptions;
    // These options serve only when the caller gives none; the first argument below is then false,
    // which picks the menu-macro parser.
    macroOptions.Set(CFxExpressionParserData::kDefaultRecord, false);
    OdResBufPtr chain = OdResBuf::newRb(kTextLine, text.toOdString());
    const FxMessageHooks& hooks = GetFxMessageHooks();
    return hooks.runCommandChain(options != nullptr, hooks.activeDocument(),
                                 options ? *options : macroOptions, chain);
}

// Without an application object there is no queue, and the chain is dropped without a report.
void CFxMessageServices::PostCommandChain(OdResBufPtr chain) {
    if (CFxApplication* app = GetFxApplication())
        app->PostCommandChain(chain);
}

void CFxMessageServices::PostCommandVa(int firstType, va_list args) {
    PostCommandChain(BuildChain(firstType, args));
}

bool CFxMessageServices::PollUserBreak() {
    return GetFxMessageHooks().pollUserBreak();
}

// Reading the arguments uses up the list: after this call the caller may only end it with va_end,
// not read from it again.
OdResBufPtr CFxMessageServices::BuildChain(int firstType, va_list args) {
    return BuildResbufChainV(firstType, args);
}
