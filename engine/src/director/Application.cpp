/*
 * Tracks the most recently constructed application and runs its launch step once.
 */
#include "eng/director/Application.h"

#include "eng/base/Reset.h"

namespace eng {

namespace {
Application* g_application = nullptr;
}

Application::Application() {
    g_application = this;
    // A reset forgets the launch, so the next run() launches again.
    addResetHook(&Application::forgetLaunch);
}

Application::~Application() {
    // An older application's destruction must not clear the pointer to a newer one.
    if (g_application == this)
        g_application = nullptr;
}

void Application::forgetLaunch() {
    if (g_application)
        g_application->launched_ = false;
}

Application* Application::instance() {
    return g_application;
}

// Later calls repeat the first launch's result, 0 for success and 1 for failure.
int Application::run() {
    if (!launched_) {
        launched_ = true;
        launchResult_ = applicationDidFinishLaunching();
    }
    return launchResult_ ? 0 : 1;
}

} // namespace eng
