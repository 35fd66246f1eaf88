// Input, drag mode, progress bar, bounding box, 3D view and the curve conversions.
#include "FxTolvaneFixture.h"

TEST_F(TolvaneTest, InputPassesPromptAndModeAndGivesTheAnswerAsAList) {
    fake().inputAnswer = FxArgs().Str("abc").Short(2);
    EXPECT_EQ(Call(FxInput, FxArgs().Str("Name: ").Real(3.9)), "(\"abc\" 2)");
    EXPECT_TRUE(Called("kvt_input \"Name: \" 3"));
    fake().inputAnswers = false;
    EXPECT_EQ(Call(FxInput, FxArgs().Str("Name: ").Long(1)), "nil");
    struct Case {
        FxArgs args;
        int resultCalls;
    };
    const Case errors[] = {{FxArgs(), 0},
                           {FxArgs().Short(1).Short(1), 0},
                           {FxArgs().Str("p"), 0},
                           {FxArgs().Str("p").Str("1"), 1}};
    for (const Case& c : errors) {
        EXPECT_EQ(Call(FxInput, c.args), c.resultCalls ? "nil" : "");
        EXPECT_EQ(fake().printed, "\nError calling (Fx_input Str:Prompt Int:Mode)");
        EXPECT_EQ(fake().resultCalls, c.resultCalls);
    }
}

TEST_F(TolvaneTest, InitDragModePreparesTwoPoints) {
    fake().dragAnswer = 5100;
    EXPECT_EQ(Call(InitDrag, FxArgs().Short(3).Point(1, 2)), "3");
    EXPECT_EQ(fake().calls.back(), "kvt_init_dragmode 3 (1 2 0) (0 0 0)");
    EXPECT_EQ(Call(InitDrag, FxArgs().Long(4).Point(1, 2, 3).Point(4, 5)), "4");
    EXPECT_EQ(fake().calls.back(), "kvt_init_dragmode 4 (1 2 3) (4 5 0)");
    // A host that refuses ends the drag mode again.
    fake().dragAnswer = -5001;
    EXPECT_EQ(Call(InitDrag, FxArgs().Short(1)), "-1");
    EXPECT_EQ(fake().calls.back(), "kvt_exit_dragmode");
    Call(kvt_app_exit);
    EXPECT_TRUE(fake().calls.empty()) << "no drag mode left to end";

    EXPECT_EQ(Call(InitDrag), "0");
    EXPECT_EQ(fake().calls.back(), "kvt_exit_dragmode");
    EXPECT_EQ(Call(InitDrag, FxArgs().Short(0).Str("ignored")), "0");
    EXPECT_EQ(Call(ExitDrag), "nil");
    EXPECT_EQ(fake().calls.back(), "kvt_exit_dragmode");

    const struct {
        FxArgs args;
        const char* printed;
    } errors[] = {
        {FxArgs().Real(1),
         "\nError calling (Fx_InitDragMode int:mode [point:p1 [point:p2]): invalid 1st argument! "},
        {FxArgs().Short(1).Short(2),
         "\nError calling (Zvk_InitDragMode int:mode [point:p1 [point:p2]]): invalid 2nd argumant! "},
        {FxArgs().Short(1).Point(1, 2).Str("x"),
         "\nError calling (Zvk_InitDragMode int:mode [point:p1 [point:p2]]): invalid 3rd argumant! "},
    };
    for (const auto& c : errors) {
        EXPECT_EQ(Call(InitDrag, c.args), "nil");
        EXPECT_EQ(fake().printed, c.printed);
    }
}

TEST_F(TolvaneTest, ProgressBar) {
    EXPECT_EQ(Call(ActProgrBar), "T");
    EXPECT_TRUE(Called("kvt_activate_progress_bar \"\""));
    EXPECT_EQ(Call(ActProgrBar, FxArgs().Str("x")), "T");
    EXPECT_EQ(Call(ActProgrBar, FxArgs().Short(1)), "nil");
    EXPECT_EQ(fake().printed, "\nError: wrong argument type calling (Fx_ActProgrBar [MsgStr])! ");
    EXPECT_EQ(Call(SetProgrBar, FxArgs().Real(42.9)), "T");
    EXPECT_TRUE(Called("kvt_set_progress_state 42"));
    EXPECT_EQ(Call(SetProgrBar, FxArgs().Long(7)), "T");
    EXPECT_TRUE(Called("kvt_set_progress_state 7"));
    for (const FxArgs& bad : {FxArgs().Str("x"), FxArgs()}) {
        EXPECT_EQ(Call(SetProgrBar, bad), "nil");
        EXPECT_EQ(fake().printed,
                  "\nError: missing or wrong argument calling (Fx_SetProgrBar Val:Int|Real) ");
    }
    fake().progressAnswer = -5001;
    EXPECT_EQ(Call(SetProgrBar, FxArgs().Short(1)), "nil");
    EXPECT_EQ(Call(DelProgrBar), "");
    EXPECT_TRUE(Called("kvt_hide_progress_bar"));
    EXPECT_EQ(fake().resultCalls, 0);
}

TEST_F(TolvaneTest, BoundingBoxGivesTheTwoCorners) {
    fake().boxMin[0] = 1;
    fake().boxMax[1] = 5;
    EXPECT_EQ(Call(BoundBox), "((1 0 0) (0 5 0))");
    EXPECT_TRUE(Called("kvt_boundingbox none"));
    EXPECT_EQ(Call(BoundBox, FxArgs().Name(9, 5007)), "((1 0 0) (0 5 0))");
    EXPECT_TRUE(Called("kvt_boundingbox 9"));
    EXPECT_EQ(Call(BoundBox, FxArgs().Str("x")), "nil");
    EXPECT_EQ(fake().printed, "Error: Wrong argument type calling \"(fx_getboundbox [selset|entity])\"!");
    fake().boundingBoxAnswer = -5001;
    EXPECT_EQ(Call(BoundBox), "nil");
    EXPECT_EQ(fake().printed, "") << "failures print only with error texts";
    EnableErrorTexts();
    EXPECT_EQ(Call(BoundBox), "nil");
    EXPECT_EQ(fake().printed, " Warning: could not obtain the bounding box! ");
}

TEST_F(TolvaneTest, Set3DViewTakesExactlySixArguments) {
    const FxArgs six = FxArgs().Short(1).Short(2).Point(0, 0, 1).Point(1, 0, 0).Point(5, 5, 0).Real(10);
    EXPECT_EQ(Call(Set3DView, six), "nil") << "the host answers -5001 after setting the view";
    EXPECT_TRUE(Called("kvt_set3dview 1 2 (0 0 1) (1 0 0) (5 5 0) 10"));
    fake().set3dViewAnswer = 5100;
    EXPECT_EQ(Call(Set3DView, six), "T");
    const FxArgs wrong[] = {
        FxArgs().Short(1).Short(2).Point(0, 0, 1).Point(1, 0, 0).Point(5, 5, 0).Real(10).Short(7),
        FxArgs().Short(1).Short(2).Point(0, 0, 1).Point(1, 0, 0).Point(5, 5, 0),
        FxArgs().Short(1).Short(2).Point(0, 0).Point(1, 0, 0).Point(5, 5, 0).Real(10),
        FxArgs().Long(1).Short(2).Point(0, 0, 1).Point(1, 0, 0).Point(5, 5, 0).Real(10),
        FxArgs(),
    };
    for (const FxArgs& args : wrong) {
        EXPECT_EQ(Call(Set3DView, args), "nil");
        EXPECT_EQ(fake().printed,
                  "\nError: Invalid arguments calling (Fx_Set3DView DrwDBNo VpNo ZDir XDir Centr Hight)! ");
        EXPECT_FALSE(Called("kvt_set3dview 1 2 (0 0 1) (1 0 0) (5 5 0) 10"));
    }
}

TEST_F(TolvaneTest, CurveConversionsCheckTheirArguments) {
    struct Case {
        const char* name;
        int (*function)();
        FxArgs args;
        std::string result;
        std::string printed;
    };
    const Case cases[] = {
        {"to spline", HVQ_poly2bspline, FxArgs().Name(7).Short(0), "T", ""},
        {"to spline, none", HVQ_poly2bspline, FxArgs(), "nil", "Two parameters required.\n"},
        {"to spline, no name", HVQ_poly2bspline, FxArgs().Short(1).Short(0), "nil",
         "The first parameter is not an entity name.\n"},
        {"to spline, one", HVQ_poly2bspline, FxArgs().Name(7), "nil", "The second parameter is missing."},
        {"to spline, a long", HVQ_poly2bspline, FxArgs().Name(7).Long(0), "nil",
         "The second parameter is not an integer.\n"},
        {"decurve", HVQ_bspline2poly, FxArgs().Name(7), "T", ""},
        {"decurve, no name", HVQ_bspline2poly, FxArgs().Str("x"), "nil", "Entity name missing.\n"},
        {"cardinal", HVQ_poly2catrom2d, FxArgs().Name(7).Short(4).Real(0.5), "T", ""},
        {"cardinal, none", HVQ_poly2catrom2d, FxArgs(), "nil", "Three parameters required.\n"},
        {"cardinal, no real", HVQ_poly2catrom2d, FxArgs().Name(7).Short(4), "nil",
         "The third parameter is missing."},
        {"cardinal, an integer tension", HVQ_poly2catrom2d, FxArgs().Name(7).Short(4).Short(1), "nil",
         "The third parameter is not a real value.\n"},
        {"back", HVQ_catrom2poly2d, FxArgs().Name(7), "T", ""},
        {"back, none", HVQ_catrom2poly2d, FxArgs(), "nil", "Entity name missing.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Call(c.function, c.args), c.result);
        EXPECT_EQ(fake().printed, c.printed);
    }
    Call(HVQ_catrom2poly2d, FxArgs().Name(7));
    EXPECT_TRUE(Called("kvt_catrom2poly_2d 7"));
    Call(HVQ_poly2catrom2d, FxArgs().Name(7).Short(4).Real(0.5));
    EXPECT_TRUE(Called("kvt_poly2catrom_2d 7 4 0.5"));
    fake().curveAnswer = -5001;
    EXPECT_EQ(Call(HVQ_bspline2poly, FxArgs().Name(7)), "nil") << "the operation cannot convert it";
    fake().curveAnswer = -5000;
    EXPECT_EQ(Call(HVQ_bspline2poly, FxArgs().Name(7)), "T") << "only -5001 means failure";
}
