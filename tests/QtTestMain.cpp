// Window tests run in process on Qt's offscreen platform, under one
// application object for the whole test program.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <cstdlib>

#include "Application.h"

namespace {
// The offscreen platform cannot raise windows and says so each time.
QtMessageHandler standardHandler = nullptr;
void QuietMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QLatin1String("This plugin does not support"))) return;
    if (standardHandler) standardHandler(type, context, message);
}
}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    standardHandler = qInstallMessageHandler(QuietMessages);
    forms::TApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
