/*
 * Sets up documents, commands and input for the parser tests. SetUp installs the recording output
 * and the parser-fed user input before a test makes its document, and ReadyDocument adds the
 * drawing. Text then enters through Type, by the run-command entry, or through Process, straight
 * into a parser.
 */
#include "CommandParserFixture.h"

#include "OdRxObjectImpl.h"

void CommandParserTest::SetUp() {
    DocumentTest::SetUp();
    CFxDocumentOutput::Install(&out);
    GetFxDocumentPartFactories().userIO = [](CFxDocument*) { return std::make_unique<ParserUserIO>(); };
}

void CommandParserTest::TearDown() {
    // The commands capture this fixture, so they have to leave the command stack before it goes.
    odedRegCmds()->removeGroup(OdString("FX_PARSER_TEST"));
    DocumentTest::TearDown();
    // Documents were given raw pointers to these drawings, so they are released only after the
    // base class has cleaned up.
    drawings.clear();
}

CFxDocumentImpl* CommandParserTest::ReadyDocument() {
    CFxDocumentImpl* d = NewDocument();
    drawings.push_back(NewDrawing());
    d->AttachDatabase(drawings.back().get());
    return d;
}

void CommandParserTest::AddCommand(const char* name, OdInt32 flags,
                                   std::function<void(OdEdCommandContext*)> body) {
    const std::string recorded = name;
    odedRegCmds()->addCommand(OdRxObjectImpl<TestCommand>::createObject(
        name, flags, [this, recorded, body](OdEdCommandContext* context) {
            ran.push_back(recorded);
            if (body)
                body(context);
        }));
}

OdResBufPtr CommandParserTest::Type(CFxDocument* d, const char* line) {
    return RunCommandChain(true, d, nullptr, OdResBuf::newRb(1000, line));
}

OdResBufPtr CommandParserTest::Process(CFxDocument* d, const char* text, CFxExpressionParserData* options) {
    CFxCommandParser parser(d, OdResBufPtr());
    parser.ApplyOptions(options);
    OdResBufPtr result = OdResBuf::newRb(OdResBuf::kRtNone);
    parser.ProcessToken(OdResBuf::newRb(OdResBuf::kRtString, text), result);
    return result;
}

std::string CommandParserTest::Printed() const {
    std::string all;
    for (const std::string& line : out.printed)
        all += line;
    return all;
}
