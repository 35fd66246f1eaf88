// The host variables computed at each read (CDATE from the local clock, SCREENSIZE from the active
// drawing's surface), the time-stamp formatting under them, and the defaults of a new drawing.

#include "CFxHostAppServicesImpl.h"
#include "DatabaseVariablesFixture.h"
#include "FxHostVariableAccessors.h"

#include <QByteArray>
#include <clocale>
#include <cmath>
#include <string>

namespace {
// 5 March 2024 at the given time of day.
OdTimeStamp March5(short hour, short minute, short second, short msec) {
    OdTimeStamp stamp;
    stamp.setDate(3, 5, 2024);
    stamp.setTime(hour, minute, second, msec);
    return stamp;
}

// Switches the numeric locale for one scope; false when the system lacks it.
class NumericLocale {
public:
    explicit NumericLocale(const char* name) : m_old(std::setlocale(LC_NUMERIC, nullptr)) {
        m_ok = std::setlocale(LC_NUMERIC, name) != nullptr;
    }
    ~NumericLocale() { std::setlocale(LC_NUMERIC, m_old.c_str()); }
    bool ok() const { return m_ok; }

private:
    std::string m_old;
    bool m_ok = false;
};
} // namespace

class ComputedVariablesTest : public DatabaseVariablesTest {
protected:
    void SetUp() override {
        DatabaseVariablesTest::SetUp();
        InstallHostVariableImpls();
    }
    OdStaticRxObject<CFxHostAppServicesImpl> host;
};

TEST_F(ComputedVariablesTest, CdateIsTheLocalDateTimeWithTwoDigitsOfHundredths) {
    struct Case {
        OdTimeStamp stamp;
        double expected;
    };
    const Case cases[] = {
        {March5(14, 7, 9, 120), 20240305.14070912}, {March5(14, 7, 9, 50), 20240305.14070905},
        {March5(14, 7, 9, 500), 20240305.14070950}, {March5(23, 59, 59, 999), 20240305.23595999},
        {March5(0, 0, 0, 0), 20240305.0},
    };
    auto check = [&] {
        for (const Case& c : cases) {
            environment.localNow = c.stamp;
            const double value = host.getCDATE();
            EXPECT_EQ(value, c.expected) << c.stamp.msecsPastMidnight();
            EXPECT_EQ(std::floor(value), 20240305.0);
        }
    };
    check();
    // Under a decimal comma the time part must not be lost.
    NumericLocale german("de_DE.UTF-8");
    if (german.ok())
        check();
}

TEST_F(ComputedVariablesTest, CdateIsFreshAtEachReadAndNeverTheStoredValue) {
    environment.localNow = March5(14, 7, 9, 120);
    const double first = host.getCDATE();
    environment.localNow = March5(14, 7, 10, 120);
    EXPECT_NE(host.getCDATE(), first);
    host.setCDATE(1.5);
    EXPECT_EQ(host.getCDATE(), 20240305.14071012);
}

TEST(FormatTimeStamp, EmptyPatternsAndOverlongResultsLeaveTheOutputAlone) {
    OdString out("kept");
    FormatTimeStamp(March5(1, 2, 3, 4), OdString(), out);
    EXPECT_EQ(out, OdString("kept"));

    // A literal pattern whose result is 300 characters does not fit the 256-character buffer.
    FormatTimeStamp(March5(1, 2, 3, 4), OdString(std::string(300, 'x')), out);
    EXPECT_EQ(out, OdString("kept"));

    FormatTimeStamp(March5(1, 2, 3, 4), OdString("%Y-%m-%d %H:%M:%S"), out);
    EXPECT_EQ(out, OdString("2024-03-05 01:02:03"));
}

TEST(FormatTimeStamp, WeekdayFollowsTheJulianDay) {
    // Julian day 2460375 is Tuesday 5 March 2024; 2451545 is Saturday 1 January 2000.
    const struct {
        OdInt32 julianDay;
        const char* weekday;
    } cases[] = {{2460375, "2"}, {2460376, "3"}, {2460380, "0"}, {2451545, "6"}};
    for (const auto& c : cases) {
        OdString out;
        FormatTimeStamp(OdTimeStamp(c.julianDay, 0), OdString("%w"), out);
        EXPECT_EQ(out, OdString(c.weekday)) << c.julianDay;
    }
}

TEST_F(ComputedVariablesTest, ScreenSizeWithoutAnActiveDocumentIsZero) {
    EXPECT_EQ(host.getSCREENSIZE(), OdGePoint2d(0.0, 0.0));
    EXPECT_EQ(DrawingSurfaceSize(nullptr), OdGePoint2d(0.0, 0.0));
}

// The per-drawing defaults of a new drawing, before anything sets them.
TEST_F(ComputedVariablesTest, NewDrawingStartsWithTheDefaults) {
    const CFxDatabaseImplPtr fresh = newDatabase();
    EXPECT_EQ(fresh->getERRNO(), 0);
    EXPECT_EQ(fresh->getCIRCLERAD(), 0.0);
    EXPECT_EQ(fresh->getCMDECHO(), 1);
    EXPECT_EQ(fresh->getHPANG(), 0.0);
    EXPECT_EQ(fresh->getHPBOUND(), 1);
    EXPECT_EQ(fresh->getHPDOUBLE(), 0);
    EXPECT_EQ(fresh->getHPDRAWORDER(), 3);
    EXPECT_EQ(fresh->getHPNAME(), OdString("ANSI31"));
    EXPECT_EQ(fresh->getHPSCALE(), 1.0);
    EXPECT_EQ(fresh->getHPSPACE(), 1.0);
    EXPECT_TRUE(fresh->getINSNAME().isEmpty());
    EXPECT_TRUE(fresh->getLSPALOAD().isEmpty());
    EXPECT_EQ(fresh->getLASTPOINT(), OdGePoint3d(0, 0, 0));
    EXPECT_EQ(fresh->getOFFSETDIST(), 1.0);
    EXPECT_EQ(fresh->getDONUTID(), 0.5);
    EXPECT_EQ(fresh->getDONUTOD(), 1.0);
    EXPECT_EQ(fresh->getFILLETRAD3D(), 1.0);
    EXPECT_EQ(fresh->getUNDOCTL(), 21);
    EXPECT_EQ(fresh->getAREA(), 0.0);
    EXPECT_EQ(fresh->getDISTANCE(), 0.0);
    EXPECT_EQ(fresh->getHANDLES(), 1);
    EXPECT_EQ(fresh->getLASTANGLE(), 0.0);
    EXPECT_EQ(fresh->getLOGFILENAME(), OdString("output.log"));
    EXPECT_EQ(fresh->getPERIMETER(), 0.0);
    EXPECT_EQ(fresh->getVSMAX(), OdGePoint3d(0, 0, 0));
    EXPECT_EQ(fresh->getVSMIN(), OdGePoint3d(0, 0, 0));
    EXPECT_EQ(fresh->getWRITESTAT(), 1);
    EXPECT_EQ(fresh->getDBMOD(), 0);
}
