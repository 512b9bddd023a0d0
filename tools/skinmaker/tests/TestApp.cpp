// One application object for the whole test run: a QApplication where the
// window is built, a QGuiApplication where only pictures are (the game's side).
#include <QtGlobal>
#include <gtest/gtest.h>
#include <memory>

#ifdef QT_WIDGETS_LIB
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif

namespace {

class AppEnvironment : public testing::Environment {
  public:
    void SetUp() override { app_ = std::make_unique<TestApplication>(argc_, argv_); }
    void TearDown() override { app_.reset(); }

  private:
    int argc_ = 1;
    char name_[16] = "skinmaker_tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<TestApplication> app_;
};

[[maybe_unused]] testing::Environment* const kApp = testing::AddGlobalTestEnvironment(new AppEnvironment);

} // namespace
