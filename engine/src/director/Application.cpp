#include "eng/director/Application.h"

namespace eng {

namespace {
Application* g_application = nullptr;
}

Application::Application() {
    g_application = this;
}

Application::~Application() {
    if (g_application == this)
        g_application = nullptr;
}

Application* Application::instance() {
    return g_application;
}

int Application::run() {
    if (!launched_) {
        launched_ = true;
        launchResult_ = applicationDidFinishLaunching();
    }
    return launchResult_ ? 0 : 1;
}

} // namespace eng
