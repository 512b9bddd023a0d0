// The widget tests need one QApplication that outlives every test and is gone
// before the program's static objects are torn down; this main replaces
// GoogleTest's own.
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
