// One refresh of the Properties palette (class filter and panel) over 10,000 selected lines with
// 20 properties, once with every value equal (the "varies" scan reads every object) and once
// with every value different (it stops at the second), against one refresh over a single line, in
// the same run. Prints both ratios: the equal case must grow linearly with the objects.
#include "CDeZurerevoziWindow.h"
#include "CFxDocumentImpl.h"
#include "CFxDocumentOutput.h"
#include "CFxHostAppServicesImpl.h"
#include "CFxSelectionSet.h"
#include "FxBenchTimings.h"
#include "FxBenchUiDocument.h"
#include "FxInputParts.h"
#include "FxUIParts.h"

#include "OdDbBlockTableRecord.h"
#include "OdDbLine.h"

#include <QApplication>
#include <QLineEdit>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kLines = 10000;
constexpr int kProperties = 20;

// A line with 20 real properties, each its start X plus the property's number.
class BenchPalette : public CDeZurerevoziWindow {
public:
    BenchPalette() {
        for (int k = 0; k < kProperties; ++k)
            m_rows.push_back(std::make_unique<CFxPropertyDescription>(
                CFxString(QStringLiteral("P%1").arg(k)), CFxString("Geometry"),
                CFxPropertyType(CFxVariant::kReal, CFxString()),
                [k](const OdDbObject* o, int) {
                    return CFxVariant::FromReal(static_cast<const OdDbLine*>(o)->startPoint().x + k);
                },
                [](OdDbObject*, const CFxVariant&, int) { return true; }));
        for (const auto& row : m_rows)
            m_pointers.push_back(row.get());
    }

protected:
    CFxPropertyBasePtr PropertyProtocol(const OdDbObject* object) const override {
        return object ? std::make_shared<CFxPropertyBase>(object->isA(), CFxString("Line"), m_pointers)
                      : nullptr;
    }

private:
    std::vector<std::unique_ptr<CFxPropertyDescription>> m_rows;
    std::vector<const CFxPropertyDescription*> m_pointers;
};

struct Palette : FxBenchUiDocument {
    Palette() {
        palette = new BenchPalette;
        palette->Connect();
        palette->show();
        OdDbBlockTableRecordPtr space =
            OdDbBlockTableRecord::cast(db->getModelSpaceId().safeOpenObject(OdDb::kForWrite));
        for (int i = 0; i < 2 * kLines + 1; ++i) {
            OdDbLinePtr line = OdDbLine::createObject();
            line->setDatabaseDefaults(db.get());
            // The first half all alike, the second half each different.
            line->setStartPoint(OdGePoint3d(i < kLines ? 0.0 : double(i), 0, 0));
            line->setEndPoint(OdGePoint3d(10, 10, 0));
            ids.push_back(space->appendOdDbEntity(line));
        }
    }
    // Selects the lines from..to (exclusive).
    void Select(int from, int to) {
        CFxSelectionSet* set = document->GetFxSelectionSet();
        set->Clear();
        for (int i = from; i < to; ++i)
            set->Append(ids[i], false);
    }
    BenchPalette* palette = nullptr;
    std::vector<OdDbObjectId> ids;
};

// Made once and kept to the end of the process: the widgets must not outlive the application.
Palette& bench() {
    static Palette* p = new Palette;
    return *p;
}

void Refresh(benchmark::State& state, int from, int to, const char* expected) {
    Palette& p = bench();
    p.Select(from, to);
    for (auto _ : state)
        p.palette->RefreshProperties();
    QWidget* first = p.palette->FindEditor(QStringLiteral("P0"));
    auto* editor = qobject_cast<QLineEdit*>(first);
    if (!editor || (expected && editor->text() != QString::fromUtf8(expected)))
        state.SkipWithError("the panel did not show the expected value");
}

void BM_RefreshOneLine(benchmark::State& state) {
    Refresh(state, 0, 1, "0.0000");
}

void BM_RefreshEqualLines(benchmark::State& state) {
    Refresh(state, 0, kLines, "0.0000");
}

void BM_RefreshDifferentLines(benchmark::State& state) {
    Refresh(state, kLines, 2 * kLines, nullptr);
}

BENCHMARK(BM_RefreshOneLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefreshEqualLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefreshDifferentLines)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    FxUseOffscreenPlatform();
    QApplication app(argc, argv);
    return FxRunBenchmarks(argc, argv, [](const FxTimingReporter& reporter) {
        FxTimingReporter::Times one, equal, different;
        if (!reporter.Find("BM_RefreshOneLine", one) || !reporter.Find("BM_RefreshEqualLines", equal) ||
            !reporter.Find("BM_RefreshDifferentLines", different))
            return;
        std::printf("%d lines, %d properties: one line %.2f ms; all equal %.1f ms, ratio %.1f; "
                    "all different %.1f ms, ratio %.1f\n",
                    kLines, kProperties, one.real * 1e3, equal.real * 1e3, equal.real / one.real,
                    different.real * 1e3, different.real / one.real);
    });
}
