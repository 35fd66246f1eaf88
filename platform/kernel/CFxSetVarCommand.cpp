/*
 * Shows a system variable and takes a new value for it from the user. FxModuleRunSetVar checks the
 * name, then creates the command and runs it at once. In execute, the current value decides
 * everything that follows: how it is shown, how the answer is read and which type ConvertAnswer
 * produces before FxSetSysVarByName stores it. The last two functions only pass text and help
 * topics to the system services, and do nothing when there are none.
 */
#include "CFxSetVarCommand.h"

#include "CFxSystemServices.h"
#include "CFxUserIO.h"
#include "FxSysVarByName.h"
#include "OdDbDatabase.h"
#include "OdEdCancel.h"
#include "OdError.h"
#include "OdGePoint3d.h"
#include "OdRxObjectImpl.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdint>

namespace {

QString Q(const OdString& text) {
    return CFxString(text).toQString();
}

OdString Od(const QString& text) {
    return CFxString(text).toOdString();
}

QString Tr(const char* text) {
    return QCoreApplication::translate("CFxSetVarCommand", text);
}

// Null for a missing context and for a database of another type; execute passes that null on to
// the variable functions instead of refusing it.
OdDbDatabase* DatabaseOf(OdEdCommandContext* context) {
    return context ? dynamic_cast<OdDbDatabase*>(context->baseDatabase()) : nullptr;
}

// The message is plain text; the command window reads HTML.
void Report(OdEdCommandContext* context, const QString& text) {
    // Without the encoding, a less-than sign in a text variable's value could be taken for the
    // start of a tag.
    const CFxString html = CFxString(text).EncodeHTML();
    CFxUserIO* io = context ? dynamic_cast<CFxUserIO*>(context->userIO()) : nullptr;
    if (io)
        io->Write(html);
    else
        CFxUserIO::WriteToCommandLine(html);
}

// Two or three coordinates separated by commas.
bool ParsePoint(const QString& text, OdGePoint3d& point) {
    // Empty parts are kept, so "1,,2" has three parts and fails at the middle one, while "1,2" is
    // a point with z 0. The output is assigned only once every part was read.
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() < 2 || parts.size() > 3)
        return false;
    double xyz[3] = {0.0, 0.0, 0.0};
    for (int i = 0; i < parts.size(); ++i) {
        bool ok = false;
        xyz[i] = parts[i].trimmed().toDouble(&ok);
        if (!ok)
            return false;
    }
    point = OdGePoint3d(xyz[0], xyz[1], xyz[2]);
    return true;
}

} // namespace

const OdString& CFxSetVarCommand::GroupName() {
    static const OdString group("FX_SETVAR");
    return group;
}

bool CFxSetVarCommand::IsVariable(const OdString& name) {
    return FxIsSysVarBound(Od(Q(name).toUpper()));
}

OdSmartPtr<OdEdCommand> CFxSetVarCommand::Create(const OdString& name) {
    // The name is not checked here. An unknown one shows up in execute, which throws eInvalidInput
    // when there is no current value.
    return OdRxObjectImpl<CFxSetVarCommand>::createObject(Od(Q(name).toUpper()));
}

// Numbers are read in the C locale. An integer answer travels in the narrowest buffer that holds
// it and the variable decides whether it fits its own type: a flag takes only 0 or 1, an unsigned
// 32-bit variable takes values up to 4294967295 that a signed one refuses.
OdResBufPtr CFxSetVarCommand::ConvertAnswer(const OdString& answer, const OdResBuf& current) {
    const QString text = Q(answer).trimmed();
    bool ok = false;
    OdResBufPtr value = OdResBuf::newRb(current.restype());
    switch (current.kind()) {
    case OdResBuf::kString:
        // A text is taken as typed, with the spaces at its ends; the other kinds read the trimmed
        // copy.
        value->setString(answer);
        return value;
    case OdResBuf::kDouble:
        value->setDouble(text.toDouble(&ok));
        break;
    case OdResBuf::kBool:
    case OdResBuf::kInt8:
    case OdResBuf::kInt16: {
        const int number = text.toInt(&ok);
        // The range must be tested on the int, before the cast cuts it to 16 bits: 40000 parses
        // but is refused. A 2 for a flag passes here and is left to the variable.
        ok = ok && number >= INT16_MIN && number <= INT16_MAX;
        value->setInt16(static_cast<OdInt16>(number));
        break;
    }
    case OdResBuf::kInt32: {
        const qlonglong number = text.toLongLong(&ok);
        ok = ok && number >= INT32_MIN && number <= static_cast<qlonglong>(UINT32_MAX);
        // 3000000000 is above the signed limit and travels as a 64-bit value, while 5000000000 has
        // already been refused by the range test.
        if (number <= INT32_MAX)
            value->setInt32(static_cast<OdInt32>(number));
        else
            value->setInt64(number);
        break;
    }
    case OdResBuf::kInt64:
        value->setInt64(text.toLongLong(&ok));
        break;
    case OdResBuf::kPoint: {
        OdGePoint3d point;
        ok = ParsePoint(text, point);
        value->setPoint3d(point);
        break;
    }
    // A kind without a case leaves ok false, so the answer is refused.
    default:
        break;
    }
    return ok ? value : OdResBufPtr();
}

OdString CFxSetVarCommand::FormatValue(const OdResBuf& value) {
    switch (value.kind()) {
    case OdResBuf::kString:
        return value.getString();
    case OdResBuf::kDouble:
        // Ten significant digits, so a third is shown as 0.3333333333. Pressing Enter in execute
        // stores nothing, so the rounding does not reach the variable.
        return Od(QString::number(value.getDouble(), 'g', 10));
    case OdResBuf::kBool:
        return OdString(value.getBool() ? "1" : "0");
    case OdResBuf::kInt8:
        return Od(QString::number(value.getInt8()));
    case OdResBuf::kInt16:
        return Od(QString::number(value.getInt16()));
    case OdResBuf::kInt32:
        return Od(QString::number(value.getInt32()));
    case OdResBuf::kInt64:
        return Od(QString::number(value.getInt64()));
    case OdResBuf::kPoint: {
        const OdGePoint3d p = value.getPoint3d();
        // The same comma form that ParsePoint reads, so a shown point can be typed back.
        return Od(QStringLiteral("%1,%2,%3").arg(p.x, 0, 'g', 10).arg(p.y, 0, 'g', 10).arg(p.z, 0, 'g', 10));
    }
    default:
        return OdString();
    }
}

OdString CFxSetVarCommand::FormatVariable(const OdString& name, const OdResBuf& value) {
    // A 32-bit buffer is signed: an unsigned variable that holds -1 there is shown as 4294967295,
    // a number that ConvertAnswer accepts.
    if (value.kind() == OdResBuf::kInt32 && FxIsSysVarUnsigned(name))
        return Od(QString::number(static_cast<quint32>(value.getInt32())));
    return FormatValue(value);
}

void CFxSetVarCommand::execute(OdEdCommandContext* context) {
    OdDbDatabase* db = DatabaseOf(context);
    const OdResBufPtr current = FxGetSysVarByName(m_name, db);
    if (current.isNull())
        throw OdError(eInvalidInput);
    const bool isText = current->kind() == OdResBuf::kString;
    const QString shown = Q(FormatVariable(m_name, *current));
    // Handled before user input is required, so a read-only value is reported even without a
    // context.
    if (!FxIsSysVarWritable(m_name)) {
        const QString value = isText ? QStringLiteral("\"%1\"").arg(shown) : shown;
        Report(context, Tr("%1 = %2 (read only)").arg(Q(m_name), value));
        return;
    }
    OdEdUserIO* io = context ? context->userIO() : nullptr;
    if (!io)
        throw OdEdCancel();
    const QString prompt = Tr("Enter new value for %1 <%2>: ").arg(Q(m_name), shown);
    const int options = isText ? OdEdUserIO::kGstAllowSpaces : OdEdUserIO::kInpDefault;
    OdString answer = io->getString(Od(prompt), options);
    // An empty answer (Enter) keeps the value; a lone period clears a text.
    if (Q(answer).trimmed().isEmpty())
        return;
    // This has to follow the test for an empty answer, or a cleared text would look like Enter and
    // keep the old value.
    if (isText && Q(answer).trimmed() == QLatin1String("."))
        answer = OdString();
    // An answer can fail twice: in the conversion, or when the variable refuses the converted
    // value. A null value is caught first and never reaches the setter.
    const OdResBufPtr value = ConvertAnswer(answer, *current);
    if (value.isNull() || !FxSetSysVarByName(m_name, value.get(), db))
        Report(context, Tr("Invalid value for %1.").arg(Q(m_name)));
}

// Checking the name first turns an unknown variable into a message instead of the error that
// execute would throw. A cancel or an error from execute itself still reaches the caller.
void FxModuleRunSetVar(OdEdCommandContext* context, const OdString& name) {
    if (!CFxSetVarCommand::IsVariable(name)) {
        Report(context, Tr("Unknown variable name."));
        return;
    }
    CFxSetVarCommand::Create(name)->execute(context);
}

void FxModulePrintLine(const OdString& text) {
    if (CFxSystemServices* services = GetFxSystemServices())
        services->PrintLine(CFxString(text).EncodeHTML(), nullptr);
}

void FxModuleOpenHelp(const OdString& topic) {
    if (CFxSystemServices* services = GetFxSystemServices())
        services->OpenHelp(CFxString(topic));
}
