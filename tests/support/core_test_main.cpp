#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The tests of a room without widgets run on a core application, with settings of their own.
int main(int argc, char* argv[]) {
    const QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    testing::InitGoogleTest(&argc, argv);
    QCoreApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
