// The minimal user-interface manager hands the user-activity reset on to its monitor, so that a
// cleared user break (the input service resets activity through the manager) starts afresh.
#include "CFxUIImpl.h"
#include "CFxUIImplEventHandlerImpl.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <gtest/gtest.h>

TEST(UserInterfaceManagerTest, ResettingUserActivityClearsTheMonitor) {
    CFxUIImpl ui{std::unique_ptr<CFxUIImplEventHandler>(CreateUIImplEventHandler())};
    CFxUIImplEventHandler* monitor = ui.GetEventHandler();
    ASSERT_NE(monitor, nullptr);
    QWidget widget;
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(&widget, &key);
    ASSERT_TRUE(monitor->HasUserActivity(false, false, false, true));
    static_cast<CFxUI&>(ui).ResetUserActivity();
    EXPECT_FALSE(monitor->HasUserActivity(true, true, true, true));
}
