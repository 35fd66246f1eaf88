#include "FxFakeKvt.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace {

std::string Number(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

std::string PointText(const double* point, int count) {
    std::string text = "(";
    for (int i = 0; i < count; ++i)
        text += (i ? " " : "") + Number(point[i]);
    return text + ")";
}

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    const size_t last = text.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

std::string Key(const char* section, const char* key) {
    return std::string(section ? section : "") + "|" + (key ? key : "");
}

} // namespace

FxArgs& FxArgs::Short(int value) {
    Value v;
    v.record.restype = 5003;
    v.record.value.shortValue = short(value);
    m_values.push_back(v);
    return *this;
}

FxArgs& FxArgs::Long(int32_t value) {
    Value v;
    v.record.restype = 5010;
    v.record.value.longValue = value;
    m_values.push_back(v);
    return *this;
}

FxArgs& FxArgs::Real(double value) {
    Value v;
    v.record.restype = 5001;
    v.record.value.real = value;
    m_values.push_back(v);
    return *this;
}

FxArgs& FxArgs::Str(const std::string& value) {
    Value v;
    v.record.restype = 5005;
    v.text = value;
    m_values.push_back(v);
    return *this;
}

FxArgs& FxArgs::Point(double x, double y) {
    Value v;
    v.record.restype = 5002;
    v.record.value.point[0] = x;
    v.record.value.point[1] = y;
    m_values.push_back(v);
    return *this;
}

FxArgs& FxArgs::Point(double x, double y, double z) {
    Value v;
    v.record.restype = 5009;
    v.record.value.point[0] = x;
    v.record.value.point[1] = y;
    v.record.value.point[2] = z;
    m_values.push_back(v);
    return *this;
}

FxArgs& FxArgs::Name(int64_t id, short type) {
    Value v;
    v.record.restype = type;
    v.record.value.name[0] = 0;
    v.record.value.name[1] = id;
    m_values.push_back(v);
    return *this;
}

FxArgs& FxArgs::Type(short type) {
    Value v;
    v.record.restype = type;
    m_values.push_back(v);
    return *this;
}

FxFakeKvt& FxFakeKvt::Get() {
    static FxFakeKvt fake;
    return fake;
}

void FxFakeKvt::Reset() {
    for (auto& [record, live] : m_liveRecords)
        delete static_cast<const kvt_resbufA*>(record);
    for (auto& [text, live] : m_liveStrings)
        delete[] static_cast<const char*>(text);
    m_liveRecords.clear();
    m_liveStrings.clear();
    FxFakeKvt fresh;
    *this = fresh;
}

kvt_resbufA* FxFakeKvt::NewRecord(short type) {
    auto* record = new kvt_resbufA{};
    record->restype = type;
    m_liveRecords[record] = true;
    return record;
}

char* FxFakeKvt::NewString(const std::string& text) {
    char* copy = new char[text.size() + 1];
    std::memcpy(copy, text.c_str(), text.size() + 1);
    m_liveStrings[copy] = true;
    return copy;
}

kvt_resbufA* FxFakeKvt::CopyChain(const FxArgs& values) {
    kvt_resbufA* first = nullptr;
    kvt_resbufA** tail = &first;
    for (const FxArgs::Value& value : values.Values()) {
        kvt_resbufA* record = NewRecord(value.record.restype);
        record->value = value.record.value;
        if (value.record.restype == 5005)
            record->value.string = NewString(value.text);
        *tail = record;
        tail = &record->next;
    }
    return first;
}

kvt_resbufA* FxFakeKvt::CopyChain(const kvt_resbufA* chain) {
    kvt_resbufA* first = nullptr;
    kvt_resbufA** tail = &first;
    for (; chain; chain = chain->next) {
        kvt_resbufA* record = NewRecord(chain->restype);
        record->value = chain->value;
        if (chain->restype == 5005)
            record->value.string = NewString(chain->value.string ? chain->value.string : "");
        *tail = record;
        tail = &record->next;
    }
    return first;
}

void FxFakeKvt::ReleaseChain(kvt_resbufA* chain) {
    while (chain) {
        kvt_resbufA* next = chain->next;
        if (!m_liveRecords.erase(chain)) {
            faults.push_back("a record released that is not live");
            return;
        }
        if (chain->restype == 5005 && chain->value.string)
            FreeString(chain->value.string);
        delete chain;
        chain = next;
    }
}

void FxFakeKvt::FreeString(char* text) {
    if (!m_liveStrings.erase(text)) {
        faults.push_back("a string freed that is not live");
        return;
    }
    delete[] text;
}

void FxFakeKvt::SetResult(const std::string& text, int type) {
    result = text;
    resultType = type;
    ++resultCalls;
}

std::string FxFakeKvt::ChainText(const kvt_resbufA* chain) {
    std::string text;
    bool open = true;
    for (; chain; chain = chain->next) {
        std::string item;
        switch (chain->restype) {
        case 5001:
        case 5004:
            item = Number(chain->value.real);
            break;
        case 5002:
            item = PointText(chain->value.point, 2);
            break;
        case 5008:
        case 5009:
            item = PointText(chain->value.point, 3);
            break;
        case 5003:
            item = std::to_string(chain->value.shortValue);
            break;
        case 5010:
            item = std::to_string(chain->value.longValue);
            break;
        case 5005:
            item = "\"" + std::string(chain->value.string ? chain->value.string : "") + "\"";
            break;
        case 5006:
        case 5007:
            item = "<name " + std::to_string(chain->value.name[1]) + ">";
            break;
        case 5016:
            item = "(";
            break;
        case 5017:
            item = ")";
            break;
        case 5018:
            item = ".";
            break;
        case 5019:
            item = "nil";
            break;
        case 5021:
            item = "T";
            break;
        default:
            item = "<" + std::to_string(chain->restype) + ">";
        }
        if (!text.empty() && !open && item != ")")
            text += " ";
        text += item;
        open = item == "(";
    }
    return text;
}

void FxCallWith(int (*function)(), const FxArgs& args) {
    FxFakeKvt& fake = FxFakeKvt::Get();
    fake.args = args;
    fake.hasArgs = !args.Values().empty();
    fake.returned = function();
}

void FxCallWithout(int (*function)()) {
    FxCallWith(function, FxArgs());
}

// The kvt_ calls the plug-in makes.
extern "C" {

kvt_resbufA* kvt_getargs() {
    FxFakeKvt& fake = FxFakeKvt::Get();
    fake.calls.push_back("kvt_getargs");
    return fake.hasArgs ? fake.CopyChain(fake.args) : nullptr;
}

int kvt_relrb(kvt_resbufA* chain) {
    FxFakeKvt::Get().ReleaseChain(chain);
    return 5100;
}

kvt_resbufA* kvt_newrb(int type) {
    return FxFakeKvt::Get().NewRecord(short(type));
}

char* kvt_strmalloc(int length) {
    return length < 0 ? nullptr : FxFakeKvt::Get().NewString(std::string(size_t(length), '\0'));
}

kvt_resbufA* kvt_buildlist(int type, ...) {
    FxFakeKvt& fake = FxFakeKvt::Get();
    if (fake.buildListFails)
        return nullptr;
    va_list rest;
    va_start(rest, type);
    kvt_resbufA* first = nullptr;
    kvt_resbufA** tail = &first;
    for (; type != 0; type = va_arg(rest, int)) {
        kvt_resbufA* record = fake.NewRecord(short(type));
        switch (type) {
        case 5001:
        case 5004:
            record->value.real = va_arg(rest, double);
            break;
        case 5002:
        case 5008:
        case 5009:
            std::memcpy(record->value.point, va_arg(rest, const double*), sizeof(kvt_point));
            break;
        case 5003:
            record->value.shortValue = short(va_arg(rest, int));
            break;
        case 5010:
            record->value.longValue = va_arg(rest, int32_t);
            break;
        case 5005: {
            const char* text = va_arg(rest, const char*);
            record->value.string = fake.NewString(text ? text : "");
            break;
        }
        case 5006:
        case 5007:
            std::memcpy(record->value.name, va_arg(rest, const int64_t*), sizeof(kvt_name));
            break;
        default:
            break;
        }
        *tail = record;
        tail = &record->next;
    }
    va_end(rest);
    return first;
}

int kvt_retint(int value) {
    FxFakeKvt::Get().SetResult(std::to_string(short(value)), 5003);
    return 5100;
}

int kvt_retreal(double value) {
    FxFakeKvt::Get().SetResult(Number(value), 5001);
    FxFakeKvt::Get().resultReal = value;
    return 5100;
}

int kvt_retpoint(const double* point) {
    FxFakeKvt::Get().SetResult(PointText(point, 3), 5009);
    return 5100;
}

int kvt_usrbrk() {
    FxFakeKvt& fake = FxFakeKvt::Get();
    return ++fake.polls == fake.escapeAtPoll ? 1 : 0;
}

int kvt_retnil() {
    FxFakeKvt::Get().SetResult("nil", 5019);
    return 5100;
}

int kvt_rett() {
    FxFakeKvt::Get().SetResult("T", 5021);
    return 5100;
}

int kvt_retvoid() {
    FxFakeKvt::Get().SetResult("void", 5014);
    return 5100;
}

int kvt_retstr(const char* text) {
    FxFakeKvt::Get().SetResult("\"" + std::string(text ? text : "") + "\"", 5005);
    return 5100;
}

int kvt_retlist(const kvt_resbufA* chain) {
    FxFakeKvt::Get().SetResult(chain ? "(" + FxFakeKvt::ChainText(chain) + ")" : "nil",
                               chain ? chain->restype : 5019);
    return 5100;
}

int kvt_retval(const kvt_resbufA* chain) {
    if (!chain)
        return -5001;
    FxFakeKvt::Get().SetResult(FxFakeKvt::ChainText(chain), chain->restype);
    return 5100;
}

int kvt_getsym(const char* name, kvt_resbufA** value) {
    FxFakeKvt& fake = FxFakeKvt::Get();
    const auto found = fake.symbols.find(name);
    *value = found != fake.symbols.end() ? fake.CopyChain(found->second) : fake.NewRecord(5019);
    return 5100;
}

int kvt_register(const char* lispName, const char* exportName) {
    FxFakeKvt& fake = FxFakeKvt::Get();
    fake.calls.push_back(std::string("kvt_register ") + lispName + " " + exportName);
    const auto answer = fake.registerAnswers.find(lispName);
    return answer != fake.registerAnswers.end() ? answer->second : 5100;
}

int kvt_printf(const char* format, ...) {
    va_list rest;
    va_start(rest, format);
    char buffer[4096];
    std::vsnprintf(buffer, sizeof(buffer), format, rest);
    va_end(rest);
    FxFakeKvt::Get().printed += buffer;
    return 5100;
}

int kvt_alert(const char* text) {
    FxFakeKvt::Get().alerts.push_back(text ? text : "");
    return 5100;
}

// The configuration file as libKVT reports it: 5100 when a value was read, -5001 when none was;
// values are read with their outer blanks dropped, as the INI reader does.
int kvt_getconfstring(const char* section, const char* key, const char* defaultValue, char* buffer,
                      int size) {
    FxFakeKvt& fake = FxFakeKvt::Get();
    const auto found = fake.config.find(Key(section, key));
    const std::string value =
        found != fake.config.end() ? Trimmed(found->second) : (defaultValue ? defaultValue : "");
    const std::string cut = value.substr(0, size_t(size - 1));
    std::memcpy(buffer, cut.c_str(), cut.size() + 1);
    return cut.empty() ? -5001 : 5100;
}

int kvt_getconfint(const char* section, const char* key, int defaultValue) {
    FxFakeKvt& fake = FxFakeKvt::Get();
    fake.calls.push_back(std::string("kvt_getconfint ") + section + " " + key + " " +
                         std::to_string(defaultValue));
    const auto found = fake.config.find(Key(section, key));
    return found != fake.config.end() ? int(std::strtol(found->second.c_str(), nullptr, 10)) : defaultValue;
}

int kvt_setconfstring(const char* section, const char* key, const char* value) {
    FxFakeKvt& fake = FxFakeKvt::Get();
    if (!fake.configWritable)
        return -5001;
    fake.config[Key(section, key)] = value;
    return 5100;
}

int kvt_setconfint(const char* section, const char* key, int value) {
    FxFakeKvt& fake = FxFakeKvt::Get();
    if (!fake.configWritable)
        return -5001;
    fake.config[Key(section, key)] = std::to_string(value);
    return 5100;
}

int kvt_getenv(const char* name, const char*, const char*, int size, char* buffer) {
    FxFakeKvt& fake = FxFakeKvt::Get();
    const auto found = fake.environment.find(name);
    if (found == fake.environment.end())
        return -5001;
    std::snprintf(buffer, size_t(size), "%s", found->second.c_str());
    return 5100;
}

int kvt_cmd(const kvt_resbufA* chain) {
    FxFakeKvt& fake = FxFakeKvt::Get();
    fake.calls.push_back("kvt_cmd " + FxFakeKvt::ChainText(chain));
    return fake.cmdAnswer;
}

int kvt_getvar(const char* name, kvt_resbufA* value) {
    FxFakeKvt& fake = FxFakeKvt::Get();
    fake.calls.push_back(std::string("kvt_getvar ") + name);
    const auto variable = fake.variables.find(name);
    if (variable != fake.variables.end() && !variable->second.Values().empty()) {
        value->restype = variable->second.Values().front().record.restype;
        value->value = variable->second.Values().front().record.value;
        return 5100;
    }
    if (fake.getvarAnswer != 5100 || fake.dwgname.Values().empty())
        return fake.getvarAnswer != 5100 ? fake.getvarAnswer : -5001;
    const FxArgs::Value& held = fake.dwgname.Values().front();
    value->restype = held.record.restype;
    value->value = held.record.value;
    if (held.record.restype == 5005)
        value->value.string = fake.NewString(held.text);
    return 5100;
}

void kvt_strfree(char* text) {
    FxFakeKvt::Get().FreeString(text);
}

int kvt_zvkclose(int save) {
    FxFakeKvt& fake = FxFakeKvt::Get();
    fake.calls.push_back("kvt_zvkclose " + std::to_string(save));
    return fake.closeAnswer;
}

kvt_resbufA* kvt_input(const char* prompt, int mode) {
    FxFakeKvt& fake = FxFakeKvt::Get();
    fake.calls.push_back(std::string("kvt_input \"") + prompt + "\" " + std::to_string(mode));
    return fake.inputAnswers ? fake.CopyChain(fake.inputAnswer) : nullptr;
}

int kvt_init_dragmode(int mode, const kvt_resbufA* points) {
    FxFakeKvt& fake = FxFakeKvt::Get();
    fake.calls.push_back("kvt_init_dragmode " + std::to_string(mode) + " " + FxFakeKvt::ChainText(points));
    return fake.dragAnswer;
}

void kvt_exit_dragmode(void) {
    FxFakeKvt::Get().calls.push_back("kvt_exit_dragmode");
}

int kvt_activate_progress_bar(const char* text) {
    FxFakeKvt& fake = FxFakeKvt::Get();
    fake.calls.push_back(std::string("kvt_activate_progress_bar \"") + text + "\"");
    return fake.progressAnswer;
}

int kvt_set_progress_state(int value) {
    FxFakeKvt& fake = FxFakeKvt::Get();
    fake.calls.push_back("kvt_set_progress_state " + std::to_string(value));
    return fake.progressAnswer;
}

int kvt_hide_progress_bar() {
    FxFakeKvt::Get().calls.push_back("kvt_hide_progress_bar");
    return 5100;
}

int kvt_boundingbox(const int64_t* name, double* minimum, double* maximum) {
    FxFakeKvt& fake = FxFakeKvt::Get();
    fake.calls.push_back("kvt_boundingbox " + (name ? std::to_string(name[1]) : std::string("none")));
    std::memcpy(minimum, fake.boxMin, sizeof(fake.boxMin));
    std::memcpy(maximum, fake.boxMax, sizeof(fake.boxMax));
    return fake.boundingBoxAnswer;
}

int kvt_set3dview(int drawing, int viewport, const double* direction, const double* xDirection,
                  const double* centre, double height) {
    FxFakeKvt& fake = FxFakeKvt::Get();
    fake.calls.push_back("kvt_set3dview " + std::to_string(drawing) + " " + std::to_string(viewport) + " " +
                         PointText(direction, 3) + " " + PointText(xDirection, 3) + " " +
                         PointText(centre, 3) + " " + Number(height));
    return fake.set3dViewAnswer;
}

int kvt_poly2bspline(const int64_t* name, int segments) {
    FxFakeKvt& fake = FxFakeKvt::Get();
    fake.calls.push_back("kvt_poly2bspline " + std::to_string(name[1]) + " " + std::to_string(segments));
    return fake.curveAnswer;
}

int kvt_bspline2poly(const int64_t* name) {
    FxFakeKvt& fake = FxFakeKvt::Get();
    fake.calls.push_back("kvt_bspline2poly " + std::to_string(name[1]));
    return fake.curveAnswer;
}

int kvt_poly2catrom_2d(const int64_t* name, int step, double tension) {
    FxFakeKvt& fake = FxFakeKvt::Get();
    fake.calls.push_back("kvt_poly2catrom_2d " + std::to_string(name[1]) + " " + std::to_string(step) + " " +
                         Number(tension));
    return fake.curveAnswer;
}

int kvt_catrom2poly_2d(const int64_t* name) {
    FxFakeKvt& fake = FxFakeKvt::Get();
    fake.calls.push_back("kvt_catrom2poly_2d " + std::to_string(name[1]));
    return fake.curveAnswer;
}

int kvt_gethandle(kvt_hwnd* mainWindow, kvt_hwnd* view) {
    FxFakeKvt& fake = FxFakeKvt::Get();
    if (fake.handleAnswer != 5100)
        return fake.handleAnswer;
    *mainWindow = fake.mainWindow;
    *view = fake.drawingView;
    return 5100;
}

int kvt_getdesktopcolor(int kind, short* color) {
    FxFakeKvt& fake = FxFakeKvt::Get();
    const auto found = fake.desktopColors.find(kind);
    if (found == fake.desktopColors.end())
        return -5001;
    *color = found->second;
    return 5100;
}

int kvt_setdesktopcolor(int kind, int color) {
    FxFakeKvt& fake = FxFakeKvt::Get();
    fake.calls.push_back("kvt_setdesktopcolor " + std::to_string(kind) + " " + std::to_string(color));
    if (fake.setDesktopAnswer == 5100)
        fake.desktopColors[kind] = short(color);
    return fake.setDesktopAnswer;
}

int kvt_getcolorref(int index, int* colorRef) {
    FxFakeKvt& fake = FxFakeKvt::Get();
    const auto found = fake.colorRefs.find(index);
    if (found == fake.colorRefs.end())
        return -5001;
    *colorRef = found->second;
    return 5100;
}

int kvt_setcolorref(int index, int colorRef, int* result) {
    FxFakeKvt& fake = FxFakeKvt::Get();
    fake.calls.push_back("kvt_setcolorref " + std::to_string(index) + " " + std::to_string(colorRef));
    if (fake.setColorRefAnswer == 5100)
        *result = colorRef;
    return fake.setColorRefAnswer;
}

int kvt_getcurr_mousepos(double* point) {
    FxFakeKvt& fake = FxFakeKvt::Get();
    std::memcpy(point, fake.mouse, sizeof(fake.mouse));
    return fake.mouseAnswer;
}

int kvt_getcursor(int drawing, void* record) {
    FxFakeKvt& fake = FxFakeKvt::Get();
    fake.calls.push_back("kvt_getcursor " + std::to_string(drawing));
    if (fake.getCursorAnswer != 5100)
        return fake.getCursorAnswer;
    auto* bytes = static_cast<unsigned char*>(record);
    std::memcpy(bytes, &fake.cursorMode, 2);
    std::memcpy(bytes + 2, fake.cursorPoints, sizeof(fake.cursorPoints));
    return 5100;
}

int kvt_setcursor(int drawing, int w0, int w1, int w2, int w3, int w4, int w5, int w6, int w7, int w8, int w9,
                  int w10, int w11, int w12) {
    FxFakeKvt& fake = FxFakeKvt::Get();
    const int words[13] = {w0, w1, w2, w3, w4, w5, w6, w7, w8, w9, w10, w11, w12};
    unsigned char bytes[sizeof(words)];
    std::memcpy(bytes, words, sizeof(words));
    int16_t mode = 0;
    double points[6];
    std::memcpy(&mode, bytes, 2);
    std::memcpy(points, bytes + 2, sizeof(points));
    const auto number = [](double value) {
        std::ostringstream out;
        out << value;
        return out.str();
    };
    std::string call = "kvt_setcursor " + std::to_string(drawing) + " " + std::to_string(mode);
    for (int p = 0; p < 2; ++p)
        call += " (" + number(points[3 * p]) + " " + number(points[3 * p + 1]) + " " +
                number(points[3 * p + 2]) + ")";
    fake.calls.push_back(call);
    return fake.setCursorAnswer;
}

} // extern "C"
