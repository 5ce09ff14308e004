#include "form1.h"
#include "quiet_start.h"
#include "random_source.h"
#include "walk_state.h"

#include <QApplication>
#include <memory>

int main(int argc, char* argv[]) {
    std::unique_ptr<QApplication> application;
    {
        QuietStart quiet;
        application = std::make_unique<QApplication>(argc, argv);
    }
    RandomSource random;
    WalkState state;
    Form1 window(state, random);
    window.show();
    return application->exec();
}
