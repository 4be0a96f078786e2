// The program's application object: crisp pixels on high-density screens, one clear line without a display.
#pragma once

#include <QApplication>
#include <memory>

namespace tk {

class Window;

class Application {
public:
    // A one-line reason why no window can be opened here, or empty when a display is there.
    static QString missingDisplay();

    Application(int& argc, char** argv);
    ~Application();

    // Shows the main window and runs the event loop until it is closed.
    int run(Window& main);

private:
    std::unique_ptr<QApplication> app_;
};

} // namespace tk
